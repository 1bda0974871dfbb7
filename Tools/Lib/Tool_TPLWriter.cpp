#include "Tools/Lib/Tool_TPLWriter.h"

#include "Kelvo/Independent/Core/Kelvo_BE.h"

namespace
{
constexpr u32 HEADER_SIZE = 12, DESCRIPTOR_SIZE = 8, IMAGE_HEADER_SIZE = 36, PALETTE_HEADER_SIZE = 12;
constexpr u32 TPL_VERSION = 0x0020AF30;

u32 AlignUp(u32 u) { return (u + 31) & ~31u; }

template <class T> void Put(std::vector<u8> &rxFile, u32 uOffset, T xValue)
{
	Kelvo_Endian::Store<T>(&rxFile[uOffset], xValue);
}

u32 PaletteHeadersOffset(const std::vector<Tool_TPLImage>& rxImages)
{
	return HEADER_SIZE + u32(rxImages.size()) * (DESCRIPTOR_SIZE + IMAGE_HEADER_SIZE);
}

void PutImageHeader(std::vector<u8>& rxFile, u32 uAt, const Tool_TPLImage& rxImage, u32 uDataOffset)
{
	Put<u16>(rxFile, uAt, rxImage.m_usHeight);
	Put<u16>(rxFile, uAt + 2, rxImage.m_usWidth);
	Put<u32>(rxFile, uAt + 4, rxImage.m_uFormat);
	Put<u32>(rxFile, uAt + 8, uDataOffset);
	Put<u32>(rxFile, uAt + 12, rxImage.m_uWrapS);
	Put<u32>(rxFile, uAt + 16, rxImage.m_uWrapT);
	Put<u32>(rxFile, uAt + 20, rxImage.m_uMinFilter);
	Put<u32>(rxFile, uAt + 24, rxImage.m_uMagFilter);
	Put<f32>(rxFile, uAt + 28, rxImage.m_fLODBias);
	rxFile[uAt + 32] = rxImage.m_ucEdgeLOD;
	rxFile[uAt + 33] = rxImage.m_ucMinLOD;
	rxFile[uAt + 34] = rxImage.m_ucMaxLOD;
	rxFile[uAt + 35] = 0; // packed: offsets, not pointers
}

// Appends bytes at the next 32-byte boundary and returns where they start.
u32 AppendAligned(std::vector<u8>& rxFile, const u8* pucBytes, size_t uSize)
{
	const u32 uAt = AlignUp(u32(rxFile.size()));
	rxFile.resize(uAt + uSize);
	for (size_t i = 0; i < uSize; ++i)
		rxFile[uAt + i] = pucBytes[i];
	return uAt;
}
} // namespace

std::vector<u8> Tool_TileRGB5A3(const std::vector<u32>& auARGB, u32 uWidth, u32 uHeight)
{
	constexpr u32 TILE = 4, TILE_BYTES = TILE * TILE * 2;
	const u32 uTilesAcross = (uWidth + TILE - 1) / TILE, uTilesDown = (uHeight + TILE - 1) / TILE;
	std::vector<u8> aucTexels(size_t(uTilesAcross) * uTilesDown * TILE_BYTES, 0);
	for (u32 y = 0; y < uHeight; ++y)
		for (u32 x = 0; x < uWidth; ++x)
		{
			const u32 u = auARGB[size_t(y) * uWidth + x];
			const u32 a = u >> 24, r = (u >> 16) & 255, g = (u >> 8) & 255, b = u & 255;
			const u16 usTexel = a == 255 ? u16(0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
										 : u16((a >> 5) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
			const size_t uTile = size_t(y / TILE) * uTilesAcross + x / TILE;
			Put<u16>(aucTexels, u32(uTile * TILE_BYTES + ((y % TILE) * TILE + x % TILE) * 2), usTexel);
		}
	return aucTexels;
}

u32 Tool_TPLImageHeaderOffset(const std::vector<Tool_TPLImage>& rxImages, u32 uImage)
{
	return HEADER_SIZE + u32(rxImages.size()) * DESCRIPTOR_SIZE + uImage * IMAGE_HEADER_SIZE;
}

std::vector<u8> Tool_WriteTPL(const std::vector<Tool_TPLImage>& rxImages)
{
	u32 uPalettes = 0;
	for (const Tool_TPLImage& rxImage : rxImages)
		uPalettes += rxImage.m_bHasPalette ? 1 : 0;
	std::vector<u8> xFile(PaletteHeadersOffset(rxImages) + uPalettes * PALETTE_HEADER_SIZE, 0);
	Put<u32>(xFile, 0, TPL_VERSION);
	Put<u32>(xFile, 4, u32(rxImages.size()));
	Put<u32>(xFile, 8, HEADER_SIZE);
	u32 uNextPaletteHeader = PaletteHeadersOffset(rxImages);
	for (u32 i = 0; i < rxImages.size(); ++i)
	{
		const Tool_TPLImage &rxImage = rxImages[i];
		const u32 uImageHeader = Tool_TPLImageHeaderOffset(rxImages, i);
		Put<u32>(xFile, HEADER_SIZE + i * DESCRIPTOR_SIZE, uImageHeader);
		const u32 uTexels = AppendAligned(xFile, rxImage.m_xTexels.data(), rxImage.m_xTexels.size());
		PutImageHeader(xFile, uImageHeader, rxImage, uTexels);
		if (!rxImage.m_bHasPalette)
			continue;
		std::vector<u8> xEntries(rxImage.m_ausPalette.size() * 2);
		for (size_t e = 0; e < rxImage.m_ausPalette.size(); ++e)
			Kelvo_Endian::Store<u16>(&xEntries[e * 2], rxImage.m_ausPalette[e]);
		const u32 uPaletteData = AppendAligned(xFile, xEntries.data(), xEntries.size());
		Put<u32>(xFile, HEADER_SIZE + i * DESCRIPTOR_SIZE + 4, uNextPaletteHeader);
		Put<u16>(xFile, uNextPaletteHeader, u16(rxImage.m_ausPalette.size()));
		Put<u32>(xFile, uNextPaletteHeader + 4, rxImage.m_uPaletteFormat);
		Put<u32>(xFile, uNextPaletteHeader + 8, uPaletteData);
		uNextPaletteHeader += PALETTE_HEADER_SIZE;
	}
	return xFile;
}
