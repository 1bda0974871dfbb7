// Feeds the texel decoder arbitrary texels of every texture format: the first four bytes pick the
// format (any number, unknown ones included), the width and height (1 to 256) and the palette's
// format and size, the rest are the texels (cut, or padded with zeros, to the level's length) and the
// palette. Each level is decoded whole, and its first texels also through the decoder of single
// texels where the format has one; the sanitizers catch any read past the texels, the palette or the
// output.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Fuzz/Fuzz_Folders.h"
#include "Host/GX/Host_GXTexDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	if (uSize < 4 || uSize > 1u << 20)
		return 0;
	const u32 uFormat = pucData[0] & 0x1F, uWidth = u32(pucData[1]) + 1, uHeight = u32(pucData[2]) + 1;
	const u32 uPaletteFormat = pucData[3] % 3, uPaletteEntries = 1u << (pucData[3] >> 4 & 0xF);
	Host_GXTexLayout xLayout;
	if (!Host_GXTexFormatLayout(uFormat, xLayout))
		return 0;
	const u32 uBytes = Host_GXTexLevelBytes(uFormat, uWidth, uHeight);
	const u8* pucRest = pucData + 4;
	const size_t uRest = uSize - 4;
	std::vector<u8> aucTexels(pucRest, pucRest + (uRest < uBytes ? uRest : uBytes));
	aucTexels.resize(uBytes, 0);
	std::vector<u32> auPalette(uPaletteEntries);
	for (u32 i = 0; i < uPaletteEntries; ++i)
	{
		const size_t uAt = uBytes + 2 * size_t(i);
		const u16 usEntry = uAt + 1 < uRest ? u16(pucRest[uAt] << 8 | pucRest[uAt + 1]) : u16(i);
		auPalette[i] = Host_GXDecodeTlutEntry(uPaletteFormat, usEntry);
	}
	const u32 uStride = (uWidth + xLayout.m_uBlockWidth - 1) / xLayout.m_uBlockWidth * xLayout.m_uBlockWidth;
	const u32 uRows = (uHeight + xLayout.m_uBlockHeight - 1) / xLayout.m_uBlockHeight * xLayout.m_uBlockHeight;
	std::vector<u32> auOut(size_t(uStride) * uRows);
	Host_GXDecodeTexLevel(uFormat, aucTexels.data(), uWidth, uHeight, uStride, auPalette.data(), uPaletteEntries,
						  auOut.data());
	if (Host_GXTexelsFn pfnDecode = Host_GXTexelDecoder(uFormat))
	{
		// A texel's bits as the level decoder reads them: its byte, or its bytes as a big-endian number.
		const u32 uTexelBytes = xLayout.m_uBlockBytes / (xLayout.m_uBlockWidth * xLayout.m_uBlockHeight);
		std::vector<u32> auBits(uTexelBytes ? uBytes / uTexelBytes : 0);
		auBits.resize(auBits.size() < 64 ? auBits.size() : 64);
		for (size_t i = 0; i < auBits.size(); ++i)
			for (u32 b = 0; b < uTexelBytes; ++b)
				auBits[i] = auBits[i] << 8 | aucTexels[i * uTexelBytes + b];
		std::vector<u32> auSingle(auBits.size());
		pfnDecode(auBits.data(), u32(auBits.size()), auPalette.data(), uPaletteEntries, auSingle.data());
	}
	return 0;
}
