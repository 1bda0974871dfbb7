#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"

Kelvo_Dialogue_Handler Kelvo_Dialogue_Storage::s_xHandler;
