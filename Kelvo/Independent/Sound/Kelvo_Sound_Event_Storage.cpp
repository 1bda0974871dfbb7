#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"

Kelvo_Sound_Event_Handler Kelvo_Sound_Event_Storage::s_xHandler;
