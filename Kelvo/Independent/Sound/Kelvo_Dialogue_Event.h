#pragma once
// A dialogue event of the level's dialogue data: lines and their speakers, found by the hash of its
// name. Here the event's identity alone: made with its name, it files itself in the dialogue store
// and leaves it when destroyed; its lines, speakers and playback come with the dialogue data.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Dialogue_Event
{
public:
	explicit Kelvo_Dialogue_Event(const char* szName);
	~Kelvo_Dialogue_Event();
	Kelvo_Dialogue_Event(const Kelvo_Dialogue_Event&) = delete;
	Kelvo_Dialogue_Event& operator=(const Kelvo_Dialogue_Event&) = delete;

	u32 GetHashID() const { return m_uHashID; }

private:
	u32 m_uHashID;
};
