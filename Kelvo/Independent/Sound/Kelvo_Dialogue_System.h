#pragma once
// Dialogue playback: lines and events with subtitles, client side. Messages 74, 75, 80 and 128 play and
// clear lines; the playback comes with the dialogue data, and until then 74, 75 and 80 are accepted
// and dropped, and of 128 (play an event with its speakers) the last request is kept with a count.
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Dialogue_Event;
class Kelvo_Message;

class Kelvo_Dialogue_System
{
public:
	// Called by the sound system; nothing to do while there are no playback objects.
	static void Initialise() {}
	static void Update() {}
	static void Shutdown() {}

	static constexpr u16 MSG_PLAY_EVENT = 128;

	// The last message 128 handled: its sender and payload, and how many have come since the reset.
	struct EventRequest
	{
		u32 m_uCount = 0;
		u32 m_uFrom = 999;
		std::vector<u8> m_aucPayload;
	};

	static void HandleMessage(const Kelvo_Message* pxMsg);
	// The dialogue event of that name hash in the dialogue store, or null.
	static Kelvo_Dialogue_Event* FindEvent(u32 uHashID);
	// Stops every dialogue playback object; none exists yet.
	static void StopAll();
	// Forgets the requests.
	static void Reset();

	static const EventRequest& GetLastEventRequest() { return s_xLastEventRequest; }

private:
	static EventRequest s_xLastEventRequest;
};
