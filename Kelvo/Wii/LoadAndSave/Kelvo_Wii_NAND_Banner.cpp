// The save banner of Kelvo_Wii_NAND: two texts and the first image of two texture palettes on the
// disc, written as "banner.bin" in the program's home directory.
#include <cstring>
#include <new>

#include "Host/DVD/dvd.h"
#include "Host/NAND/nand.h"
#include "Host/TPL/Host_TPL.h"
#include "Host/TPL/tpl.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Wii/LoadAndSave/Kelvo_Wii_NAND.h"

namespace
{
constexpr u32 BANNER_FLAG = 16;
constexpr s32 READ_PRIORITY = 2;
constexpr u16 FIRST_ICON_SPEED_MASK = 3;
constexpr std::align_val_t FILE_ALIGNMENT{32};

alignas(32) NANDBanner g_xBanner;

// The first image of the palette in the file image, when it holds at least uBytes bytes.
bool CopyFirstImage(const char* szPath, const u8* pucFile, u32 uLength, void* pDest, u32 uBytes)
{
	TPLPalette xPalette;
	if (!TPLBind(&xPalette, pucFile, uLength))
	{
		Kelvo_LogLoadFault(szPath, 0, "not a texture palette");
		return false;
	}
	const TPLDescriptor* pxDescriptor = TPLGet(&xPalette, 0);
	const TPLHeader* pxImage = pxDescriptor ? pxDescriptor->textureHeader : nullptr;
	const bool bFits = pxImage && pxImage->m_uImageSize >= uBytes;
	if (bFits)
		std::memcpy(pDest, pxImage->data, uBytes);
	else
		Kelvo_LogLoadFault(szPath, 0, "the first image does not hold the banner's %u bytes", uBytes);
	Host_TPLUnbind(&xPalette);
	return bFits;
}

// Reads the whole file (its length rounded up to 32) into a 32-byte aligned block and copies its
// first image. False when the file cannot be opened or read, or holds no such image.
bool ReadFirstImage(const char* szPath, void* pDest, u32 uBytes)
{
	DVDFileInfo xInfo;
	if (!szPath || !DVDOpen(szPath, &xInfo))
		return false;
	const u32 uLength = DVDGetLength(&xInfo);
	const u64 uRounded = (u64(uLength) + 31) & ~u64(31);
	u8* pucFile = uRounded && uRounded <= 0x7FFFFFFF
					  ? static_cast<u8*>(::operator new(size_t(uRounded), FILE_ALIGNMENT, std::nothrow))
					  : nullptr;
	const bool bRead = pucFile && DVDReadPrio(&xInfo, pucFile, s32(uRounded), 0, READ_PRIORITY) >= s32(uLength);
	DVDClose(&xInfo);
	const bool bCopied = bRead && CopyFirstImage(szPath, pucFile, uLength, pDest, uBytes);
	::operator delete(pucFile, FILE_ALIGNMENT);
	return bCopied;
}
} // namespace

bool Kelvo_Wii_NAND::WriteBanner(const char16_t* wszTitle, const char16_t* wszDesc, const char* szBannerTexture,
								 const char* szIconTexture, bool bOverwrite)
{
	if (!ChangeToHomeDirectory())
		return Fail(KELVO_WII_NAND_RESULT_FAILED);
	NANDInitBanner(&g_xBanner, BANNER_FLAG, wszTitle, wszDesc);
	if (!ReadFirstImage(szBannerTexture, g_xBanner.bannerTexture, NAND_BANNER_TEXTURE_SIZE) ||
		!ReadFirstImage(szIconTexture, g_xBanner.iconTexture[0], NAND_BANNER_ICON_SIZE))
		return Fail(KELVO_WII_NAND_RESULT_NOT_FOUND);
	g_xBanner.iconSpeed = u16(g_xBanner.iconSpeed & ~FIRST_ICON_SPEED_MASK);
	static_assert(NAND_BANNER_SIZE(1) == BANNER_FILE_SIZE);
	return WriteFile(szBANNER_FILENAME, &g_xBanner, BANNER_FILE_SIZE, bOverwrite, false);
}
