#pragma once
// Writes texture palettes (TPL files) as the console's texture library reads them: the 12-byte
// header, the descriptor table at offset 12, the image headers (36 bytes each) and palette headers
// (12 bytes each) after it, then each image's texels and each palette's entries at 32-byte aligned
// offsets. Texels and entries are written as given: Tool_TileTexels lays an image out in its format's
// tiles and Tool_EncodePalette makes a palette's entries.
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

// Texel formats as a file names them.
enum Tool_TPLFormat : u32
{
	TOOL_TPL_I4 = 0x0,
	TOOL_TPL_I8 = 0x1,
	TOOL_TPL_IA4 = 0x2,
	TOOL_TPL_IA8 = 0x3,
	TOOL_TPL_RGB565 = 0x4,
	TOOL_TPL_RGB5A3 = 0x5,
	TOOL_TPL_RGBA8 = 0x6,
	TOOL_TPL_C4 = 0x8,
	TOOL_TPL_C8 = 0x9,
	TOOL_TPL_C14X2 = 0xA,
	TOOL_TPL_CMPR = 0xE,
};

// Palette entry formats.
enum Tool_TPLPaletteFormat : u32
{
	TOOL_TPL_PALETTE_IA8 = 0,
	TOOL_TPL_PALETTE_RGB565 = 1,
	TOOL_TPL_PALETTE_RGB5A3 = 2,
};

struct Tool_TPLImage
{
	u16 m_usWidth = 0;
	u16 m_usHeight = 0;
	u32 m_uFormat = TOOL_TPL_RGB5A3;
	std::vector<u8> m_xTexels;
	u32 m_uWrapS = 0, m_uWrapT = 0;
	u32 m_uMinFilter = 1, m_uMagFilter = 1; // linear
	f32 m_fLODBias = 0.0f;
	u8 m_ucEdgeLOD = 0, m_ucMinLOD = 0, m_ucMaxLOD = 0;
	bool m_bHasPalette = false;
	u32 m_uPaletteFormat = 0;
	std::vector<u16> m_ausPalette;
};

std::vector<u8> Tool_WriteTPL(const std::vector<Tool_TPLImage>& rxImages);

// The texels of a uWidth x uHeight image laid out in its format's tiles: blocks of 32 bytes (64 for
// RGBA8) left to right and then top to bottom, the edge blocks padded with zero; 8x8 texels a block
// for the 4-bit formats and CMPR, 8x4 for the 8-bit ones, 4x4 for the 16- and 32-bit ones.
//
// auTexels holds the image row by row: ARGB words for the direct formats, palette indices for C4, C8
// and C14X2. Channels keep their top bits. The intensity formats take (299 R + 587 G + 114 B) / 1000,
// rounded, so a grey keeps its value. RGB5A3 stores an opaque pixel as RGB555 and any other with
// three bits of alpha and RGB444. CMPR codes each 4x4 quarter of a block by its two farthest
// colours and their 5/8-3/8 blends, or, when a pixel's alpha is below 128, by two colours, their
// mean and transparent black.
std::vector<u8> Tool_TileTexels(u32 uFormat, const std::vector<u32>& auTexels, u32 uWidth, u32 uHeight);
// The RGB5A3 tiles of an image given as ARGB words.
// A TPL file of one 1 x 1 image of one colour (RGB5A3), for tests that need a plain texture.
std::vector<u8> Tool_WriteOnePixelTPL(u32 uARGB = 0xFFFFFFFF);

inline std::vector<u8> Tool_TileRGB5A3(const std::vector<u32>& auARGB, u32 uWidth, u32 uHeight)
{
	return Tool_TileTexels(TOOL_TPL_RGB5A3, auARGB, uWidth, uHeight);
}
// A square RGB5A3 image of uSize texels a side, repeating in both directions, texel (x, y) the ARGB
// word fnTexel gives.
template <typename Texel> Tool_TPLImage Tool_RepeatingImage(u32 uSize, Texel fnTexel)
{
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = u16(uSize);
	xImage.m_uWrapS = xImage.m_uWrapT = 1;
	std::vector<u32> auTexels(uSize * uSize);
	for (u32 y = 0; y < uSize; ++y)
		for (u32 x = 0; x < uSize; ++x)
			auTexels[y * uSize + x] = fnTexel(x, y);
	xImage.m_xTexels = Tool_TileRGB5A3(auTexels, uSize, uSize);
	return xImage;
}
// The game look's tag gradient: one 256 x 256 RGBA8 image sampled nearest, texel (x, y) = (0, x, y, 255).
std::vector<u8> Tool_WriteGradientGBTPL();
// A palette's entries from ARGB words: IA8 alpha in the high byte and intensity in the low one,
// RGB565, or RGB5A3 as its texels.
std::vector<u16> Tool_EncodePalette(u32 uPaletteFormat, const std::vector<u32>& auARGB);

// Offsets of the parts of an image, for fixtures that break a file on purpose.
u32 Tool_TPLImageHeaderOffset(const std::vector<Tool_TPLImage>& rxImages, u32 uImage);
