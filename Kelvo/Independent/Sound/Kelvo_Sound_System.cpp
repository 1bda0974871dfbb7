#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

void Kelvo_Sound_System::Initialise() {}
void Kelvo_Sound_System::Reset() {}
void Kelvo_Sound_System::Shutdown() {}

Kelvo_Handle_List* Kelvo_Sound_System::s_pxPlayingSoundHandleListWithEQ = nullptr;
Kelvo_Handle_List* Kelvo_Sound_System::s_pxPlayingSoundHandleListWithoutEQ = nullptr;
