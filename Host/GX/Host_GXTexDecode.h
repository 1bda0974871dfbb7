#pragma once
// Texel decoding (ours): the console's texture formats, read from their tiled big-endian layout into
// ARGB words.
//
// Every format stores its texels in blocks of a fixed size, left to right and then top to bottom;
// a level whose size is not a whole number of blocks is padded to one. Within a block texels run row
// by row:
//   I4      8x8 blocks, 4 bits a texel, the high nibble first: intensity (alpha = intensity)
//   I8      8x4 blocks, one byte: intensity (alpha = intensity)
//   IA4     8x4 blocks, one byte: alpha in the high nibble, intensity in the low
//   IA8     4x4 blocks, two bytes: alpha first, then intensity
//   RGB565  4x4 blocks, a big-endian 16-bit word
//   RGB5A3  4x4 blocks, a big-endian word: top bit set, RGB555 (opaque); clear, 3-bit alpha and
//           RGB444
//   RGBA8   4x4 blocks of 64 bytes: 16 alpha/red pairs, then 16 green/blue pairs
//   C4, C8  8x8 and 8x4 blocks of 4- and 8-bit palette indices; C14X2 4x4 blocks of big-endian words
//           whose low 14 bits are the index
//   CMPR    8x8 blocks of four 4x4 sub-blocks (top left, top right, bottom left, bottom right), each
//           two big-endian RGB565 colours and four bytes of 2-bit indices, one byte a row, the
//           leftmost texel in the top bits
// Channels narrower than 8 bits are widened by repeating their top bits (Host_GXColour.h).
//
// The component order of IA8 is fixed here once: the first byte is alpha, the second intensity, as
// in the console's format definition; palette entries in IA8 follow the same rule (alpha in the high
// byte of the big-endian word).
//
// CMPR's derived colours follow the console, not the thirds of the usual block compression: when the
// first colour's word is greater than the second's, colour 2 is (5 c0 + 3 c1) / 8 and colour 3 is
// (3 c0 + 5 c1) / 8 of each 8-bit channel, rounded down; otherwise colour 2 is their mean (rounded
// down) and colour 3 the same mean with alpha 0.
#include "Host/OS/Host_Types.h"

struct Host_GXTexLayout
{
	u32 m_uBlockWidth, m_uBlockHeight, m_uBlockBytes;
	bool m_bIndexed; // texels are palette indices
};

// The layout of a texel format; false for a format that cannot be sampled.
bool Host_GXTexFormatLayout(u32 uFormat, Host_GXTexLayout& rxLayout);
// Bytes one level of the given size takes in the tiled layout (0 for an unknown format, or beyond
// 32 bits).
u32 Host_GXTexLevelBytes(u32 uFormat, u32 uWidth, u32 uHeight);
// Decodes one level held in pucSource (Host_GXTexLevelBytes bytes) into puOut, uStride texels a row
// with uStride at least the width rounded up to the block width, and as many rows as the height
// rounded up to the block height. Indexed formats look their indices up in puPalette, whose entry
// count uPaletteEntries is a power of two that indices wrap at.
void Host_GXDecodeTexLevel(u32 uFormat, const u8* pucSource, u32 uWidth, u32 uHeight, u32 uStride, const u32* puPalette,
						   u32 uPaletteEntries, u32* puOut);
// One palette entry (a big-endian 16-bit word) of a palette format as ARGB.
u32 Host_GXDecodeTlutEntry(u32 uFormat, u16 usEntry);
// Decodes texels of a format of one or two bytes a texel (I8, IA4, IA8, RGB565, RGB5A3, C8, C14X2)
// from their bits (the byte, or the big-endian word as a number), exactly as the level decoder
// reads them; for RGBA8 the bits are the ARGB themselves. Null for the other formats.
typedef void (*Host_GXTexelsFn)(const u32* puBits, u32 uCount, const u32* puPalette, u32 uPaletteEntries, u32* puOut);
Host_GXTexelsFn Host_GXTexelDecoder(u32 uFormat);
