#pragma once
// The event lookup for code that names sound events by a fixed name hash.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Sound_Event;

class Kelvo_Sound_Event_Lookup
{
public:
	// The event store's event of the hash, or none; the flag is not used.
	static Kelvo_Sound_Event* FindEvent_CalledByMacro(u32 uHash, bool bUnused);
};
