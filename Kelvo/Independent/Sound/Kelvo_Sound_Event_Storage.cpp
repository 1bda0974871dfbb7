/*
 * Holds the shared event handler; Reset spares the permanent events, while Shutdown deletes those
 * as well.
 */
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"

Kelvo_Sound_Event_Handler Kelvo_Sound_Event_Storage::s_xHandler;

void Kelvo_Sound_Event_Storage::Reset() { s_xHandler.DeleteNonPermanent(); }

void Kelvo_Sound_Event_Storage::Shutdown() { s_xHandler.DeleteAll(); }
