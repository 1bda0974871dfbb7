#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Handler.h"

void Kelvo_Dialogue_Handler::ResetInGameState() {}
