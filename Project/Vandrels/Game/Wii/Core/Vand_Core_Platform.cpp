#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"

u32 Vand_Core::Platform_GetLanguage() { return 0; }

const char* Vand_Core::Platform_GetLevelExtension() { return ".wii"; }
