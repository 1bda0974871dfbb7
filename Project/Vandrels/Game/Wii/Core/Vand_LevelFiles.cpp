/*
 * Lists level files by walking the disc depth first, handing each path to the callback as soon as
 * it is found.
 */
#include "Project/Vandrels/Game/Wii/Core/Vand_LevelFiles.h"

#include <cstdio>

#include "Host/DVD/dvd.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"

namespace
{
constexpr const char* kszLevelExtension = ".wii";
// A listed level must fit the settings' level name, which a chosen level is copied into.
constexpr u32 kuPathChars = Vand_Settings::kuLevelNameSize;
} // namespace

void Vand_LevelFiles::Walk(const char* szFolder, void (*pfnAdd)(Kelvo_String* pxPath))
{
	DVDDir xDir;
	if (!DVDOpenDir(szFolder, &xDir))
		return;
	DVDDirEntry xEntry;
	while (DVDReadDir(&xDir, &xEntry))
	{
		char acPath[kuPathChars];
		const int iLength = std::snprintf(acPath, sizeof(acPath), "%s\\%s", szFolder, xEntry.name);
		// snprintf returns the length the whole path needs without its end mark, so a result equal
		// to the buffer's size is already cut. A folder that fails here is skipped with everything
		// below it.
		if (iLength < 0 || u32(iLength) >= sizeof(acPath))
		{
			Kelvo_LoadRefusal::Log("Level list: %s\\%s is longer than %u characters; it is left out", szFolder,
								   xEntry.name, kuPathChars - 1);
			continue;
		}
		// Tested before the extension, so a folder named "x.wii" is walked, not listed.
		if (xEntry.isDir)
			Walk(acPath, pfnAdd);
		else if (Kelvo_StringUtil::EndsWith(acPath, kszLevelExtension, true))
			pfnAdd(new Kelvo_String(acPath));
	}
	DVDCloseDir(&xDir);
}
