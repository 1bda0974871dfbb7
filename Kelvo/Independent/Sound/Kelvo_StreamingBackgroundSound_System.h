#pragma once
// The level's streamed background ambience. It comes with the streams; until then the sound system
// starts, resets, updates and stops a service with no ambience zones.

class Kelvo_StreamingBackgroundSound_System
{
public:
	static void Initialise() {}
	static void Reset() {}
	static void Update() {}
	static void Shutdown() {}
	// Music is starting (fading in or not): the ambience would make way; with no zones, nothing.
	static void NotifyMusicStarting(bool) {}
	// Stops every background stream; there are none yet.
	static void StopAll() {}
};
