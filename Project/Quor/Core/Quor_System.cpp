#include "Project/Quor/Core/Quor_System.h"

void Quor_System::Initialise() {}
void Quor_System::Reset() {}
void Quor_System::Shutdown() {}
void Quor_System::PostLoadInitialise() {}
void Quor_System::Update() {}
