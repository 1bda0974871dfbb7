#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"

void Vand_Core::DrawTransitionScreen() {}
