#pragma once
// Attractors: compiled and entity-relative.

class Kelvo_Message;

class Kelvo_Attractor_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	// Message 140 sets flags of listed attractors. No attractor system object exists yet.
	void HandleMessage(const Kelvo_Message* pxMsg);

	static Kelvo_Attractor_System* s_pxInstance; // null until the system is built
};
