/*
 * Encodes ARGB texels or palette indices into tiled texture data and assembles images into a TPL
 * file. Tool_TileTexels walks the image block by block and hands each texel to PutTexel, or whole
 * blocks to the CMPR coder. Tool_WriteTPL reserves all the headers first, then appends texel and
 * palette data on 32-byte boundaries and fills in their offsets as they become known. Both the
 * tiling and the header code count on buffers that start zeroed.
 */
#include "Tools/Lib/Tool_TPLWriter.h"

#include <utility>

#include "Kelvo/Independent/Core/Kelvo_BE.h"

namespace
{
constexpr u32 HEADER_SIZE = 12, DESCRIPTOR_SIZE = 8, IMAGE_HEADER_SIZE = 36, PALETTE_HEADER_SIZE = 12;
constexpr u32 TPL_VERSION = 0x0020AF30;

// Rounds up to a multiple of 32: 33 gives 64, while 64 stays.
u32 AlignUp(u32 u) { return (u + 31) & ~31u; }

template <class T> void Put(std::vector<u8> &rxFile, u32 uOffset, T xValue)
{
	// Overwrites bytes in place, so the file must already reach past the value.
	Kelvo_Endian::Store<T>(&rxFile[uOffset], xValue);
}

u32 PaletteHeadersOffset(const std::vector<Tool_TPLImage>& rxImages)
{
	// The palette headers follow the file header, all the descriptors and all the image headers:
	// for two images at 12 + 2 x 44 = 100.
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
	// Growing the vector zeroes the gap before the data and may move its storage, which is why
	// positions are kept as offsets and not as pointers.
	rxFile.resize(uAt + uSize);
	for (size_t i = 0; i < uSize; ++i)
		rxFile[uAt + i] = pucBytes[i];
	return uAt;
}

struct BlockLayout
{
	// Width and height in texels, and the bytes such a block takes.
	u32 m_uWidth, m_uHeight, m_uBytes;
};

BlockLayout LayoutOf(u32 uFormat)
{
	switch (uFormat)
	{
	case TOOL_TPL_I4:
	case TOOL_TPL_C4:
	case TOOL_TPL_CMPR:
		// A block is 32 bytes at 4, 8 or 16 bits a texel, as 8x8, 8x4 or 4x4; only RGBA8 needs 64.
		return {8, 8, 32};
	case TOOL_TPL_I8:
	case TOOL_TPL_IA4:
	case TOOL_TPL_C8:
		return {8, 4, 32};
	case TOOL_TPL_RGBA8:
		return {4, 4, 64};
	default:
		return {4, 4, 32};
	}
}

u32 Channel(u32 uARGB, u32 uShift) { return (uARGB >> uShift) & 255; }
u32 Alpha(u32 uARGB) { return uARGB >> 24; }
u32 Intensity(u32 uARGB)
{
	// The weights add up to 1000 and the 500 rounds to nearest: white stays 255 and pure red gives
	// 76.
	return (299 * Channel(uARGB, 16) + 587 * Channel(uARGB, 8) + 114 * Channel(uARGB, 0) + 500) / 1000;
}

// Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFF8040 becomes 0xFC08.
u16 RGB565(u32 u) { return u16((Channel(u, 16) >> 3) << 11 | (Channel(u, 8) >> 2) << 5 | Channel(u, 0) >> 3); }
u16 RGB5A3(u32 u)
{
	// The top bit marks an opaque colour with 5 bits a channel. Any lower alpha keeps only 3 bits
	// of itself and 4 a channel, so alpha 254 is stored as 7.
	if (Alpha(u) == 255)
		return u16(0x8000 | (Channel(u, 16) >> 3) << 10 | (Channel(u, 8) >> 3) << 5 | Channel(u, 0) >> 3);
	return u16((Alpha(u) >> 5) << 12 | (Channel(u, 16) >> 4) << 8 | (Channel(u, 8) >> 4) << 4 | Channel(u, 0) >> 4);
}

// Texel (x, y) of a block whose bytes start at pucBlock.
void PutTexel(u32 uFormat, u8* pucBlock, u32 x, u32 y, u32 uValue)
{
	const u32 uAt = y * LayoutOf(uFormat).m_uWidth + x;
	switch (uFormat)
	{
	case TOOL_TPL_I4:
	case TOOL_TPL_C4:
	{
		// For C4 the value is a palette index rather than a colour, so it is only masked.
		const u32 uNibble = (uFormat == TOOL_TPL_I4 ? Intensity(uValue) >> 4 : uValue) & 15;
		// The even texel takes the high nibble. The OR keeps its neighbour, and needs the byte to
		// start at zero.
		pucBlock[uAt / 2] |= u8(uAt % 2 ? uNibble : uNibble << 4);
		break;
	}
	case TOOL_TPL_I8:
		pucBlock[uAt] = u8(Intensity(uValue));
		break;
	case TOOL_TPL_C8:
		pucBlock[uAt] = u8(uValue);
		break;
	case TOOL_TPL_IA4:
		pucBlock[uAt] = u8((Alpha(uValue) >> 4) << 4 | Intensity(uValue) >> 4);
		break;
	case TOOL_TPL_IA8:
		pucBlock[2 * uAt] = u8(Alpha(uValue));
		pucBlock[2 * uAt + 1] = u8(Intensity(uValue));
		break;
	case TOOL_TPL_RGB565:
		Kelvo_Endian::Store<u16>(pucBlock + 2 * uAt, RGB565(uValue));
		break;
	case TOOL_TPL_RGB5A3:
		Kelvo_Endian::Store<u16>(pucBlock + 2 * uAt, RGB5A3(uValue));
		break;
	case TOOL_TPL_C14X2:
		Kelvo_Endian::Store<u16>(pucBlock + 2 * uAt, u16(uValue & 0x3FFF));
		break;
	case TOOL_TPL_RGBA8:
		// The block is two halves of 32 bytes: alpha and red pairs first, then green and blue
		// pairs at the same texel positions.
		pucBlock[2 * uAt] = u8(Alpha(uValue));
		pucBlock[2 * uAt + 1] = u8(Channel(uValue, 16));
		pucBlock[32 + 2 * uAt] = u8(Channel(uValue, 8));
		pucBlock[33 + 2 * uAt] = u8(Channel(uValue, 0));
		break;
	default:
		break;
	}
}

// A 565 colour widened to 8 bits a channel by repeating its top bits, as ARGB.
u32 Widen565(u16 us)
{
	const u32 r = us >> 11, g = (us >> 5) & 63, b = us & 31;
	// Repeating the top bits makes the range reach both ends: a 5-bit 31 becomes 255 and 16
	// becomes 132.
	return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

u32 Blend(u32 uA, u32 uB, u32 uWeightA, u32 uWeightB, u32 uShift)
{
	// The weights must add up to 1 << uShift. Each channel is mixed by itself so that nothing
	// carries into the next, and the result is always opaque.
	u32 uOut = 0xFF000000u;
	for (u32 s : {0u, 8u, 16u})
		uOut |= ((uWeightA * Channel(uA, s) + uWeightB * Channel(uB, s)) >> uShift) << s;
	return uOut;
}

u32 Distance(u32 uA, u32 uB)
{
	// Sums the squared differences of red, green and blue; alpha plays no part.
	u32 uSum = 0;
	for (u32 s : {0u, 8u, 16u})
	{
		const int d = int(Channel(uA, s)) - int(Channel(uB, s));
		uSum += u32(d * d);
	}
	return uSum;
}

// One 4x4 quarter of a CMPR block: the pixels inside the image (apiPixels, -1 outside) coded by two
// colours, as the decoder reads them back.
void PutCompressedQuarter(u8* pucQuarter, const std::vector<u32>& auTexels, const int aiPixels[16])
{
	// A single pixel with alpha below 128 switches the whole quarter to the transparent mode.
	bool bTransparent = false;
	u32 uFirst = 0, uSecond = 0, uFarthest = 0;
	bool bAny = false;
	// Compares each pair of inside pixels and keeps the two farthest apart as end colours. If all
	// are alike, or there is just one, both ends stay the first pixel's colour.
	for (int i = 0; i < 16; ++i)
	{
		if (aiPixels[i] < 0)
			continue;
		const u32 uA = auTexels[size_t(aiPixels[i])];
		bTransparent |= Alpha(uA) < 128;
		if (!bAny)
			uFirst = uSecond = uA, bAny = true;
		for (int j = i + 1; j < 16; ++j)
			if (aiPixels[j] >= 0 && Distance(uA, auTexels[size_t(aiPixels[j])]) > uFarthest)
			{
				uFarthest = Distance(uA, auTexels[size_t(aiPixels[j])]);
				uFirst = uA, uSecond = auTexels[size_t(aiPixels[j])];
			}
	}
	u16 us0 = RGB565(uFirst), us1 = RGB565(uSecond);
	// Four colours when the first word is the larger, three and transparent otherwise.
	if ((us0 < us1) != bTransparent)
		std::swap(us0, us1);
	// The palette is built from the stored 16-bit colours, not the original ones, so that pixels
	// are matched against what is decoded.
	const u32 c0 = Widen565(us0), c1 = Widen565(us1);
	// Equal words count as three colours even in an opaque quarter.
	const bool bFour = us0 > us1;
	// The mixed colours lie at 5/8 and 3/8: between channel values 255 and 0 they are 159 and 95.
	// With three colours the one mix is the midpoint, and the last entry is only a filler that is
	// not searched.
	const u32 auPalette[4] = {c0, c1, bFour ? Blend(c0, c1, 5, 3, 3) : Blend(c0, c1, 1, 1, 1),
							  bFour ? Blend(c0, c1, 3, 5, 3) : 0};
	Kelvo_Endian::Store<u16>(pucQuarter, us0);
	Kelvo_Endian::Store<u16>(pucQuarter + 2, us1);
	for (int i = 0; i < 16; ++i)
	{
		// Pixels outside the image keep index 0.
		u32 uIndex = 0;
		if (aiPixels[i] >= 0)
		{
			const u32 uPixel = auTexels[size_t(aiPixels[i])];
			// Index 3 means transparent in the three-colour mode. The search for the others stops
			// before it, so an opaque pixel can't become transparent; ties go to the lower index.
			if (!bFour && Alpha(uPixel) < 128)
				uIndex = 3;
			else
				for (u32 k = 1, uBest = Distance(uPixel, auPalette[0]); k < (bFour ? 4u : 3u); ++k)
					if (Distance(uPixel, auPalette[k]) < uBest)
						uBest = Distance(uPixel, auPalette[k]), uIndex = k;
		}
		// One byte a row, the leftmost pixel in the top two bits: pixel 5 goes to byte 5, shifted
		// by 4. The OR relies on the bytes being zero beforehand.
		pucQuarter[4 + i / 4] |= u8(uIndex << (6 - 2 * (i % 4)));
	}
}

void PutCompressedBlock(u8* pucBlock, const std::vector<u32>& auTexels, u32 uWidth, u32 uHeight, u32 uLeft, u32 uTop)
{
	for (u32 q = 0; q < 4; ++q)
	{
		int aiPixels[16];
		for (u32 i = 0; i < 16; ++i)
		{
			// Quarters run left to right and then down, 8 bytes each: q = 3 covers columns 4 to 7
			// of rows 4 to 7.
			const u32 x = uLeft + (q % 2) * 4 + i % 4, y = uTop + (q / 2) * 4 + i / 4;
			aiPixels[i] = x < uWidth && y < uHeight ? int(y * uWidth + x) : -1;
		}
		PutCompressedQuarter(pucBlock + 8 * q, auTexels, aiPixels);
	}
}
} // namespace

std::vector<u8> Tool_TileTexels(u32 uFormat, const std::vector<u32>& auTexels, u32 uWidth, u32 uHeight)
{
	const BlockLayout xLayout = LayoutOf(uFormat);
	// Rounds up to whole blocks: a width of 10 takes two blocks of 8.
	const u32 uAcross = (uWidth + xLayout.m_uWidth - 1) / xLayout.m_uWidth;
	const u32 uDown = (uHeight + xLayout.m_uHeight - 1) / xLayout.m_uHeight;
	// The zeros are needed by the OR writes of nibbles and CMPR indices, and they also fill the
	// texels beyond the image's edge.
	std::vector<u8> aucTexels(size_t(uAcross) * uDown * xLayout.m_uBytes, 0);
	for (u32 by = 0; by < uDown; ++by)
		for (u32 bx = 0; bx < uAcross; ++bx)
		{
			u8* pucBlock = &aucTexels[(size_t(by) * uAcross + bx) * xLayout.m_uBytes];
			const u32 uLeft = bx * xLayout.m_uWidth, uTop = by * xLayout.m_uHeight;
			if (uFormat == TOOL_TPL_CMPR)
			{
				PutCompressedBlock(pucBlock, auTexels, uWidth, uHeight, uLeft, uTop);
				continue;
			}
			// Stops at the image's edge, so a partial block never reads past auTexels, which must
			// hold width x height values.
			for (u32 y = uTop; y < uTop + xLayout.m_uHeight && y < uHeight; ++y)
				for (u32 x = uLeft; x < uLeft + xLayout.m_uWidth && x < uWidth; ++x)
					PutTexel(uFormat, pucBlock, x - uLeft, y - uTop, auTexels[size_t(y) * uWidth + x]);
		}
	return aucTexels;
}

std::vector<u16> Tool_EncodePalette(u32 uPaletteFormat, const std::vector<u32>& auARGB)
{
	std::vector<u16> ausEntries;
	// Any format other than IA8 and RGB565 is coded as RGB5A3.
	for (u32 u : auARGB)
		ausEntries.push_back(uPaletteFormat == TOOL_TPL_PALETTE_IA8	   ? u16(Alpha(u) << 8 | Intensity(u))
							 : uPaletteFormat == TOOL_TPL_PALETTE_RGB565 ? RGB565(u)
																		 : RGB5A3(u));
	return ausEntries;
}

u32 Tool_TPLImageHeaderOffset(const std::vector<Tool_TPLImage>& rxImages, u32 uImage)
{
	// Image headers start after all the descriptors: with two images the second is at 12 + 16 + 36
	// = 64.
	return HEADER_SIZE + u32(rxImages.size()) * DESCRIPTOR_SIZE + uImage * IMAGE_HEADER_SIZE;
}

std::vector<u8> Tool_WriteTPL(const std::vector<Tool_TPLImage>& rxImages)
{
	u32 uPalettes = 0;
	// Palettes are counted beforehand because their headers must be reserved before any data is
	// appended.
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
		// The descriptor's second word; it stays 0 for an image without a palette.
		Put<u32>(xFile, HEADER_SIZE + i * DESCRIPTOR_SIZE + 4, uNextPaletteHeader);
		Put<u16>(xFile, uNextPaletteHeader, u16(rxImage.m_ausPalette.size()));
		Put<u32>(xFile, uNextPaletteHeader + 4, rxImage.m_uPaletteFormat);
		Put<u32>(xFile, uNextPaletteHeader + 8, uPaletteData);
		// Moves on only after an image with a palette, so the palette headers lie together without
		// gaps.
		uNextPaletteHeader += PALETTE_HEADER_SIZE;
	}
	return xFile;
}

std::vector<u8> Tool_WriteOnePixelTPL(u32 uARGB)
{
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = 1;
	xImage.m_xTexels = Tool_TileRGB5A3({uARGB}, 1, 1);
	return Tool_WriteTPL({xImage});
}

std::vector<u8> Tool_WriteGradientGBTPL()
{
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = 256;
	xImage.m_uFormat = TOOL_TPL_RGBA8;
	xImage.m_uMinFilter = xImage.m_uMagFilter = 0;
	std::vector<u32> auTexels(256 * 256);
	// Green follows x and blue follows y, with red 0 and full alpha: the texel at x 3, y 5 is
	// 0xFF000305.
	for (u32 y = 0; y < 256; ++y)
		for (u32 x = 0; x < 256; ++x)
			auTexels[y * 256 + x] = 0xFF000000u | x << 8 | y;
	xImage.m_xTexels = Tool_TileTexels(TOOL_TPL_RGBA8, auTexels, 256, 256);
	return Tool_WriteTPL({xImage});
}
