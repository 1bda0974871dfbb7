#include "Project/Vandrels/Game/Independent/FrontEnd/Vand_DevelopmentFrontEnd.h"

bool Vand_DevelopmentFrontEnd::s_bSetupComplete = false;
bool Vand_DevelopmentFrontEnd::s_bQuitRequested = false;

void Vand_DevelopmentFrontEnd::Initialise() {}

void Vand_DevelopmentFrontEnd::Shutdown() {}

bool Vand_DevelopmentFrontEnd::Update() { return s_bSetupComplete; }
