#pragma once
// Dialogue playback: lines and events with subtitles, client side. Messages 74, 75, 80 and 128 play and
// clear lines; the playback comes with the sound system, and until then they are accepted and dropped.

class Kelvo_Message;

class Kelvo_Dialogue_System
{
public:
	// Called by the sound system; nothing to do while there are no playback objects.
	static void Initialise() {}
	static void Reset() {}
	static void Update() {}
	static void Shutdown() {}
	static void HandleMessage(const Kelvo_Message* pxMsg);
	// Stops every dialogue playback object; none exists yet.
	static void StopAll();
};
