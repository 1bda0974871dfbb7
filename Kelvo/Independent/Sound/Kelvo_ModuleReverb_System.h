#pragma once
// The reverb of the level's modules, read from the level's "MRVB" chunk: each listener hears the reverb
// type of the module it is in, or the default type outside every module, in a module without a type of
// its own, and whenever the table no longer matches the level's module count. A level without the chunk
// has the default type 0 (no reverb) everywhere.
#include "Kelvo/Independent/Sound/Kelvo_ModuleReverb_Handler.h"

class Kelvo_Vector_3;

class Kelvo_ModuleReverb_System
{
public:
	static void Initialise() {}
	// The table freed, the default type 0.
	static void Reset() { s_xHandler.FreeModuleData(); }
	static void Shutdown() { s_xHandler.FreeModuleData(); }
	// The reverb at the position; null only for a null position.
	static const Kelvo_ModuleReverb* GetReverbSettings(const Kelvo_Vector_3* pxPosition);

	static Kelvo_ModuleReverb_Handler s_xHandler;
};
