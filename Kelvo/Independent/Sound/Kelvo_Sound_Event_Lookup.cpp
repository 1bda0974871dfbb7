/*
 * Passes a hash straight to the shared store's handler and returns whatever that finds.
 */
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"

#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"

Kelvo_Sound_Event* Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(u32 uHash, bool)
{
	return Kelvo_Sound_Event_Storage::s_xHandler.FindEvent(uHash);
}
