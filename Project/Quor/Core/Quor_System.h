#pragma once
// The AI system: brains, behaviours, knowledge and senses of non-player characters.

class Quor_Sound_Registry;

class Quor_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Once a level or a save has been loaded.
	static void PostLoadInitialise();
	// Once per in-game frame.
	static void Update();

	// The registry of the noises the AI hears; null while the AI system has made none.
	static Quor_Sound_Registry* s_pxSoundRegistry;
};
