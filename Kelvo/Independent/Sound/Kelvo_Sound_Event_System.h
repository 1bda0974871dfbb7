#pragma once
// The sound events: the service through which the game plays its sound events on a pool of event
// instances. The events come with their own data; until then the sound system starts, resets, updates
// and stops a service that has nothing to play.

class Kelvo_Sound_Event_System
{
public:
	static void Initialise() {}
	static void Reset() {}
	static void Update() {}
	static void Shutdown() {}
};
