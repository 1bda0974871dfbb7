#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

unsigned int Vand_SpecialFX::s_uTranslucentPass = 0;
