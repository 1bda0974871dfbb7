#include "Project/Quor/Core/Quor_System.h"

Quor_Sound_Registry* Quor_System::s_pxSoundRegistry = nullptr;

void Quor_System::Initialise() {}
void Quor_System::Reset() {}
void Quor_System::Shutdown() {}
void Quor_System::PostLoadInitialise() {}
void Quor_System::Update() {}
