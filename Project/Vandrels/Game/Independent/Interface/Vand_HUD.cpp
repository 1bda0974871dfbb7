#include "Project/Vandrels/Game/Independent/Interface/Vand_HUD.h"

void Vand_HUD::Initialise() {}

void Vand_HUD::Shutdown() {}
