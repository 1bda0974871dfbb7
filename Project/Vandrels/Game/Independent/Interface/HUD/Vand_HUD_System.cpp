#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"

void Vand_HUD_System::Initialise() {}

void Vand_HUD_System::Shutdown() {}

void Vand_HUD_System::Render() {}
