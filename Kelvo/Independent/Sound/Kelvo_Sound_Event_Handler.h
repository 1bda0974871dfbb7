#pragma once
// The store of the loaded sound events and their samples. The events come with their own data; until
// then the store holds none, and its reset point (set by the sound system's start-up after the core
// sounds load) has nothing to mark.

class Kelvo_Sound_Event_Handler
{
public:
	void SetResetPoint() {}
};
