// The development front end's platform half: the level files found on the disc, the header's names,
// and the network and movie-list hooks, which have nothing to do on this platform.
#include <cstdio>

#include "Host/DVD/dvd.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Project/Vandrels/Game/Independent/FrontEnd/Vand_DevelopmentFrontEnd.h"

namespace
{
constexpr const char* kszLevelFolder = "Envs";
constexpr const char* kszLevelExtension = ".wii";
// A listed level must fit the settings' level name, which a chosen level is copied into.
constexpr u32 kuPathChars = Vand_Settings::kuLevelNameSize;

// Every file ending ".wii" below the folder, folders walked as they come; a path that does not fit
// is left out whole, never cut.
void WalkFolder(const char* szFolder)
{
	DVDDir xDir;
	if (!DVDOpenDir(szFolder, &xDir))
		return;
	DVDDirEntry xEntry;
	while (DVDReadDir(&xDir, &xEntry))
	{
		char acPath[kuPathChars];
		const int iLength = std::snprintf(acPath, sizeof(acPath), "%s\\%s", szFolder, xEntry.name);
		if (iLength < 0 || u32(iLength) >= sizeof(acPath))
		{
			Kelvo_LoadRefusal::Log("Level list: %s\\%s is longer than %u characters; it is left out", szFolder,
								   xEntry.name, kuPathChars - 1);
			continue;
		}
		if (xEntry.isDir)
			WalkFolder(acPath);
		else if (Kelvo_StringUtil::EndsWith(acPath, kszLevelExtension, true))
			Vand_DevelopmentFrontEnd::AddLevelFile(new Kelvo_String(acPath));
	}
	DVDCloseDir(&xDir);
}
} // namespace

void Vand_DevelopmentFrontEnd::Platform_GetLevelFiles() { WalkFolder(kszLevelFolder); }

const char* Vand_DevelopmentFrontEnd::Platform_GetShortPlatformName() { return "Wii"; }
const char* Vand_DevelopmentFrontEnd::Platform_GetShortBuildName() { return ""; }

bool Vand_DevelopmentFrontEnd::Platform_NeedToStartNetworkMode() { return false; }
bool Vand_DevelopmentFrontEnd::Platform_UpdateStartingNetworkMode() { return false; }
void Vand_DevelopmentFrontEnd::Platform_RenderStartingNetworkMode() {}
void Vand_DevelopmentFrontEnd::Platform_ShutdownNetworkMode() {}
