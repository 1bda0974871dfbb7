// The texture registry's platform half: texture files read whole into the second memory bank and
// bound as texture palettes (Kelvo_GX_Texture_Management holds what a slot keeps).
#include <climits>
#include <cstring>

#include "Host/OS/OSCache.h"
#include "Host/TPL/tpl.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"

namespace
{
// Far above any texture: two 1024 x 1024 RGBA8 images with all their levels take under 12 MB.
constexpr u32 kuMaxTextureFileBytes = 16u << 20;
// The path buffer holds 254 characters and the terminator.
constexpr u32 kuPathBufferSize = 255;

bool IsSlot(int iIndex) { return iIndex >= 0 && iIndex < Kelvo_Texture_Management::kiMaxTextures; }

// "graphics" + the name (with a backslash between them unless the name starts with one), the text
// after the last full stop replaced by "tpl" (".tpl" added when there is none), backslashes made
// forward slashes. False when the path does not fit the buffer: a shortened path would name another
// file.
bool TexturePath(const char* szName, char (&acPath)[kuPathBufferSize])
{
	const char* szSeparator = szName[0] == '\\' ? "" : "\\";
	const size_t uStem = std::strlen("graphics") + std::strlen(szSeparator) + std::strlen(szName);
	const char* pcDot = std::strrchr(szName, '.');
	const size_t uLength = pcDot ? uStem - std::strlen(pcDot + 1) + 3 : uStem + 4;
	if (uLength >= kuPathBufferSize)
		return false;
	std::strcpy(acPath, "graphics");
	std::strcat(acPath, szSeparator);
	std::strcat(acPath, szName);
	char* pcLastDot = std::strrchr(acPath, '.');
	std::strcpy(pcLastDot ? pcLastDot + 1 : acPath + std::strlen(acPath), pcLastDot ? "tpl" : ".tpl");
	for (char* pc = acPath; *pc; ++pc)
		if (*pc == '\\')
			*pc = '/';
	return true;
}
} // namespace

void Kelvo_Texture_Management::Platform_Initialise()
{
	for (int i = 0; i < kiMaxTextures; ++i)
	{
		Kelvo_GX_Texture_Management::s_apxTexturePaletteStorage[i] = nullptr;
		Kelvo_GX_Texture_Management::s_apxTextureStorage[i] = nullptr;
		Kelvo_GX_Texture_Management::s_axAlphaStorage[i] = Kelvo_GX_AlphaMap{nullptr, -1, Kelvo_Channel_Blue};
		Kelvo_GX_Texture_Management::s_axTextureFiles[i] = Kelvo_GX_TextureFile{};
	}
}

// The slot counts as loaded before the file is touched: a file that cannot be opened leaves it
// loaded without texture objects until it is destroyed.
void Kelvo_Texture_Management::Platform_LoadTexture(const Kelvo_String& xName, int iIndex)
{
	if (!IsSlot(iIndex) || Loaded[iIndex] > 0)
		return;
	Loaded[iIndex] = int(s_uCurResetGroup);
	const char* szName = xName.Buffer ? xName.Buffer : "";
	char acPath[kuPathBufferSize];
	if (!TexturePath(szName, acPath))
	{
		Kelvo_LogLoadFault(szName, 0, "texture refused: its path is longer than %u characters", kuPathBufferSize - 1);
		return;
	}
	// A file the disc cannot open or an empty one leaves the slot without texture objects, with a line.
	const int iFile = Kelvo_FileAccess::Open(acPath);
	if (iFile < 0)
	{
		Kelvo_LogLoadFault(acPath, 0, "texture not loaded: the file is missing");
		return;
	}
	const u32 uLength = Kelvo_FileAccess::Platform_GetFileLength(iFile);
	Platform_LoadTextureFromResource(iFile, uLength > u32(INT_MAX) ? INT_MAX : int(uLength), iIndex, 0);
	Kelvo_FileAccess::Close(iFile);
}

void Kelvo_Texture_Management::Platform_LoadTextureFromResource(int iFile, int iSize, int iIndex, unsigned int)
{
	if (!IsSlot(iIndex) || Kelvo_GX_Texture_Management::s_apxTexturePaletteStorage[iIndex])
		return;
	const char* szSource = Kelvo_FileAccess::GetFilename(iFile);
	const u32 uStart = Kelvo_FileAccess::GetFilePosition(iFile);
	if (iSize == 0)
	{
		Kelvo_LogLoadFault(szSource, uStart, "texture refused: it has no bytes");
		return;
	}
	if (iSize < 0 || u32(iSize) > kuMaxTextureFileBytes)
	{
		Kelvo_LogLoadFault(szSource, uStart, "texture refused: %d bytes is more than the %u a texture may take", iSize,
						   kuMaxTextureFileBytes);
		return;
	}
	const u32 uSize = u32(iSize);
	void* pvFile = Kelvo_Wii_MEM2::Allocate((uSize + 31) & ~31u, false);
	if (!pvFile)
	{
		Kelvo_LogLoadFault(szSource, uStart, "texture refused: no room for its %u bytes in the second memory bank", uSize);
		return;
	}
	if (!Kelvo_FileAccess::ReadData(iFile, pvFile, iSize))
	{
		Kelvo_LogLoadFault(szSource, uStart, "texture refused: the file ends before its %u bytes", uSize);
		Kelvo_Wii_MEM2::Free(pvFile);
		return;
	}
	DCFlushRange(pvFile, uSize);
	// A file of another version is refused here, where the console stopped.
	if (uSize < sizeof(u32) || Kelvo_Endian::Load<u32>(pvFile) != TPL_VERSION)
	{
		Kelvo_LogLoadFault(szSource, uStart, "texture refused: invalid version number for texture palette");
		Kelvo_Wii_MEM2::Free(pvFile);
		return;
	}
	Kelvo_GX_Texture_Management::s_apxTexturePaletteStorage[iIndex] = pvFile;
	if (!Kelvo_GX_Texture_Management::CreateTextureObjects(iIndex, uSize, szSource, uStart))
	{
		Kelvo_GX_Texture_Management::s_apxTexturePaletteStorage[iIndex] = nullptr;
		Kelvo_Wii_MEM2::Free(pvFile);
	}
}

void Kelvo_Texture_Management::Platform_DestroyTexture(int iIndex)
{
	if (!IsSlot(iIndex))
		return;
	Kelvo_GX_Texture_Management::DestroyTextureObjects(iIndex);
	Loaded[iIndex] = 0;
}

void Kelvo_Texture_Management::Platform_Reset() {}

void Kelvo_Texture_Management::Platform_Shutdown()
{
	for (int i = 0; i < kiMaxTextures; ++i)
		Platform_DestroyTexture(i);
}
