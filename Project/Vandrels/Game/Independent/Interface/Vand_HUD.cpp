#include "Project/Vandrels/Game/Independent/Interface/Vand_HUD.h"

#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"

void Vand_HUD::Initialise() { Vand_Menus::Initialise(); }

void Vand_HUD::Shutdown() { Vand_Menus::Shutdown(); }

void Vand_HUD::StartHUD() {}

void Vand_HUD::StopHUD() {}

void Vand_HUD::Update() { Vand_Menus::Update(); }
