#pragma once
// Writes texture palettes (TPL files) as the console's texture library reads them: the 12-byte
// header, the descriptor table at offset 12, the image headers (36 bytes each) and palette headers
// (12 bytes each) after it, then each image's texels and each palette's entries at 32-byte aligned
// offsets. Texels and entries are written as given: the caller lays them out in the format's tiles.
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Tool_TPLImage
{
	u16 m_usWidth = 0;
	u16 m_usHeight = 0;
	u32 m_uFormat = 5; // RGB5A3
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
// The RGB5A3 texels of an image given as ARGB words row by row (uWidth x uHeight of them), laid out in
// 4x4 tiles of big-endian words, left to right and then top to bottom, the edge tiles padded with
// zero. An opaque pixel keeps five bits of each colour; any other three bits of alpha and four of
// each colour (the top bits).
std::vector<u8> Tool_TileRGB5A3(const std::vector<u32>& auARGB, u32 uWidth, u32 uHeight);
// Offsets of the parts of an image, for fixtures that break a file on purpose.
u32 Tool_TPLImageHeaderOffset(const std::vector<Tool_TPLImage>& rxImages, u32 uImage);
