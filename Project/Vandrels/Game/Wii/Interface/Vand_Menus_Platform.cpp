// The game menus' platform half.
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"

const char* Vand_Menus::Platform_GetLevelExtension() { return "wii"; }
