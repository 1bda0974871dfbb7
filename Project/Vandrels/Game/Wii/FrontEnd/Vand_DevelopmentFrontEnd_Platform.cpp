// The development front end's platform half: the level files found on the disc, the header's names,
// and the network and movie-list hooks, which have nothing to do on this platform.
#include "Project/Vandrels/Game/Independent/FrontEnd/Vand_DevelopmentFrontEnd.h"
#include "Project/Vandrels/Game/Wii/Core/Vand_LevelFiles.h"

void Vand_DevelopmentFrontEnd::Platform_GetLevelFiles() { Vand_LevelFiles::Walk("Envs", AddLevelFile); }

const char* Vand_DevelopmentFrontEnd::Platform_GetShortPlatformName() { return "Wii"; }
const char* Vand_DevelopmentFrontEnd::Platform_GetShortBuildName() { return ""; }

bool Vand_DevelopmentFrontEnd::Platform_NeedToStartNetworkMode() { return false; }
bool Vand_DevelopmentFrontEnd::Platform_UpdateStartingNetworkMode() { return false; }
void Vand_DevelopmentFrontEnd::Platform_RenderStartingNetworkMode() {}
void Vand_DevelopmentFrontEnd::Platform_ShutdownNetworkMode() {}
