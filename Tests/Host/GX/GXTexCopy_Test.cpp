// Texture copies from the frame buffer: every copy format written and read back through the TEV as
// the engine reads it (the red copy through a palette, the green/blue copy as RGB5A3, the red/green
// and depth copies as IA8), against texels computed here from the formats' definitions; the bytes
// of the tiled layout; the 2x2 halving filter; the clear; the destination's bounds; and the depth
// lookup the engine builds on the depth copy, end to end.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Host/GX/Host_GXEfb.h"
#include "Host/GX/Host_GXTexCache.h"
#include "Host/GX/Host_GXTexDecode.h"
#include "Host/OS/OSCache.h"
#include "Tests/Host/GX/GXGameLook.h"
#include "Tests/Host/GX/GXTevHarness.h"

namespace
{
constexpr u8 CANARY = 0xA5;

u32 Expand(u32 u, u32 uBits)
{
	u32 uOut = 0;
	for (s32 iShift = 8 - static_cast<s32>(uBits); iShift > -static_cast<s32>(uBits); iShift -= static_cast<s32>(uBits))
		uOut |= iShift >= 0 ? u << iShift : u >> -iShift;
	return uOut & 255;
}

u32 ARGB(u32 a, u32 r, u32 g, u32 b) { return (a << 24) | (r << 16) | (g << 8) | b; }
u32 A(u32 u) { return u >> 24; }
u32 R(u32 u) { return (u >> 16) & 255; }
u32 G(u32 u) { return (u >> 8) & 255; }
u32 B(u32 u) { return u & 255; }

// The texture formats' readings of their texel bytes.
u32 FromIA8(u32 a, u32 i) { return ARGB(a, i, i, i); }
u32 FromRGB565(u32 w) { return ARGB(255, Expand(w >> 11, 5), Expand((w >> 5) & 63, 6), Expand(w & 31, 5)); }
u32 FromRGB5A3(u32 w)
{
	if (w & 0x8000)
		return ARGB(255, Expand((w >> 10) & 31, 5), Expand((w >> 5) & 31, 5), Expand(w & 31, 5));
	return ARGB(Expand((w >> 12) & 7, 3), Expand((w >> 8) & 15, 4), Expand((w >> 4) & 15, 4), Expand(w & 15, 4));
}
// The palette the red copy is read through: entry i is IA8 (alpha i, intensity 255 - i).
u32 FromPalette(u32 i) { return FromIA8(i, 255 - i); }

class GXTexCopyTest : public GXTevHarness
{
protected:
	void SetUp() override
	{
		GXTevHarness::SetUp();
		SampleMap0();
		for (u32 i = 0; i < 256; ++i)
			m_aucPalette[2 * i] = static_cast<u8>(i), m_aucPalette[2 * i + 1] = static_cast<u8>(255 - i);
		GXInitTlutObj(&m_xTlut, m_aucPalette, GX_TL_IA8, 256);
		GXLoadTlut(&m_xTlut, GX_TLUT0);
	}

	// Sets the frame buffer's colour (ARGB as stored) and depth in a rectangle directly.
	static void Fill(s32 x0, s32 y0, s32 x1, s32 y1, u32 uARGB, u32 uZ)
	{
		for (s32 y = y0; y < y1; ++y)
			for (s32 x = x0; x < x1; ++x)
				g_xHostGXEfb.m_aauColour[y][x] = uARGB, g_xHostGXEfb.m_aauZ[y][x] = uZ;
	}

	// Copies the source rectangle into a buffer holding the destination's tiled size and 64 canary
	// bytes beyond it.
	std::vector<u8> Copy(GXTexFmt eFormat, u32 uLayout, u16 usW, u16 usH, bool bMip = false, bool bClear = false,
						 u16 usSrcW = 0, u16 usSrcH = 0)
	{
		std::vector<u8> aucBytes(Host_GXTexLevelBytes(uLayout, usW, usH) + 64, CANARY);
		GXSetTexCopySrc(0, 0, usSrcW ? usSrcW : static_cast<u16>(usW << bMip), usSrcH ? usSrcH : static_cast<u16>(usH << bMip));
		GXSetTexCopyDst(usW, usH, eFormat, bMip);
		GXCopyTex(aucBytes.data(), bClear);
		return aucBytes;
	}

	// Copies again into a buffer of an earlier copy, whose texture may be cached.
	static void CopyAgain(std::vector<u8>& raucBytes, GXTexFmt eFormat, u16 usW, u16 usH)
	{
		GXSetTexCopySrc(0, 0, usW, usH);
		GXSetTexCopyDst(usW, usH, eFormat, GX_FALSE);
		GXCopyTex(raucBytes.data(), GX_FALSE);
	}

	static bool CanaryKept(const std::vector<u8>& aucBytes)
	{
		for (size_t i = aucBytes.size() - 64; i < aucBytes.size(); ++i)
			if (aucBytes[i] != CANARY)
				return false;
		return true;
	}

	// The texels of a copy read through the TEV in a texture format, nearest, row by row.
	std::vector<u32> ReadBack(const std::vector<u8>& aucBytes, u16 usW, u16 usH, u32 uFormat)
	{
		if (uFormat == GX_TF_C8)
			GXInitTexObjCI(&m_xObj, aucBytes.data(), usW, usH, GX_TF_C8, GX_CLAMP, GX_CLAMP, GX_FALSE, GX_TLUT0);
		else
			GXInitTexObj(&m_xObj, aucBytes.data(), usW, usH, static_cast<GXTexFmt>(uFormat), GX_CLAMP, GX_CLAMP, GX_FALSE);
		GXInitTexObjLOD(&m_xObj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
		GXLoadTexObj(&m_xObj, GX_TEXMAP0);
		std::vector<u32> auTexels;
		for (u32 y = 0; y < usH; ++y)
		{
			s_xSpan = Host_GXSpan{};
			for (u32 x = 0; x < usW; ++x)
				Pixel(static_cast<int>(x), 0, (x + 0.5f) / usW, (y + 0.5f) / usH);
			const std::vector<u32> auRow = Run();
			auTexels.insert(auTexels.end(), auRow.begin(), auRow.end());
		}
		return auTexels;
	}

	u8 m_aucPalette[512];
	GXTlutObj m_xTlut;
	GXTexObj m_xObj;
};

// Eight pixels in a row whose channels set and clear the bits each format keeps, with depths whose
// two top bytes differ.
const u32 s_auColours[8] = {0xFF12F0A5, 0xFF807F3C, 0x5A0FE081, 0xFFFFFFFF, 0x00000000, 0xE0C3417E, 0xFF08107F, 0x9F3CA5F0};
const u32 s_auDepths[8] = {0x123456, 0xFFFFFF, 0x000000, 0xABCDEF, 0x00FF80, 0xFF00FF, 0x7F8081, 0x010203};

// Pixel column i of the 8 x 4 source holds colour and depth i, or in the second round 7 - i.
void FillColumns(bool bSecond)
{
	for (s32 i = 0; i < 8; ++i)
		for (s32 y = 0; y < 4; ++y)
			g_xHostGXEfb.m_aauColour[y][i] = s_auColours[bSecond ? 7 - i : i], g_xHostGXEfb.m_aauZ[y][i] = s_auDepths[bSecond ? 7 - i : i];
}

// Each copy is read, then copied again over the same bytes with other pixels and read again: the
// second reading comes from the texels the copy wrote into the cached texture.
TEST_F(GXTexCopyTest, EachFormatReadsBackAsTheEngineReadsIt)
{
	const struct
	{
		const char* m_pszName;
		GXTexFmt m_eCopy;
		u32 m_uRead;
		u32 (*m_pfnExpected)(u32 uARGB, u32 uZ);
	} axCases[] = {
		{"R8 as C8", GX_CTF_R8, GX_TF_C8, [](u32 c, u32) { return FromPalette(R(c)); }},
		{"G8 as I8", GX_CTF_G8, GX_TF_I8, [](u32 c, u32) { return FromIA8(G(c), G(c)); }},
		{"B8 as I8", GX_CTF_B8, GX_TF_I8, [](u32 c, u32) { return FromIA8(B(c), B(c)); }},
		{"A8 as I8", GX_CTF_A8, GX_TF_I8, [](u32 c, u32) { return FromIA8(A(c), A(c)); }},
		{"RA8 as IA8", GX_CTF_RA8, GX_TF_IA8, [](u32 c, u32) { return FromIA8(A(c), R(c)); }},
		{"RG8 as IA8", GX_CTF_RG8, GX_TF_IA8, [](u32 c, u32) { return FromIA8(G(c), R(c)); }},
		{"GB8 as RGB5A3", GX_CTF_GB8, GX_TF_RGB5A3, [](u32 c, u32) { return FromRGB5A3(B(c) << 8 | G(c)); }},
		{"Z16 as IA8", GX_TF_Z16, GX_TF_IA8, [](u32, u32 z) { return FromIA8((z >> 8) & 255, z >> 16); }},
		{"RGB565", GX_TF_RGB565, GX_TF_RGB565,
		 [](u32 c, u32) { return FromRGB565((R(c) >> 3) << 11 | (G(c) >> 2) << 5 | B(c) >> 3); }},
		{"RGB5A3", GX_TF_RGB5A3, GX_TF_RGB5A3,
		 [](u32 c, u32) {
			 return FromRGB5A3(A(c) == 255 ? 0x8000 | (R(c) >> 3) << 10 | (G(c) >> 3) << 5 | B(c) >> 3
										   : (A(c) >> 5) << 12 | (R(c) >> 4) << 8 | (G(c) >> 4) << 4 | B(c) >> 4);
		 }},
		{"RGBA8", GX_TF_RGBA8, GX_TF_RGBA8, [](u32 c, u32) { return c; }},
	};
	for (const auto& rxCase : axCases)
	{
		const u32 uLayout = rxCase.m_uRead == GX_TF_C8 ? u32(GX_TF_I8) : rxCase.m_uRead;
		FillColumns(false);
		std::vector<u8> aucBytes = Copy(rxCase.m_eCopy, uLayout, 8, 4);
		EXPECT_TRUE(CanaryKept(aucBytes)) << rxCase.m_pszName;
		for (const bool bSecond : {false, true})
		{
			if (bSecond)
				FillColumns(true), CopyAgain(aucBytes, rxCase.m_eCopy, 8, 4);
			const std::vector<u32> auTexels = ReadBack(aucBytes, 8, 4, rxCase.m_uRead);
			for (u32 i = 0; i < 8; ++i)
				for (u32 y = 0; y < 4; ++y)
				{
					const u32 k = bSecond ? 7 - i : i;
					EXPECT_EQ(auTexels[y * 8 + i], rxCase.m_pfnExpected(s_auColours[k], s_auDepths[k]))
						<< rxCase.m_pszName << " texel " << i << (bSecond ? ", copied again" : "");
				}
		}
	}
}

// Hand-checked bytes: pixel (5, 2) of an 8 x 4 copy lies in the second 4x4 block of the two-byte
// layouts, at byte 32 + 2 (2 * 4 + 1) = 50, and in the first 8x4 block of the one-byte layout, at
// byte 2 * 8 + 5 = 21; the RGBA8 block puts its alpha/red pair at 64 + 18 and green/blue 32 later,
// also where a 6-wide copy fills only half of that block.
TEST_F(GXTexCopyTest, TexelsLieInTheTiledLayout)
{
	Fill(5, 2, 6, 3, 0x80C0E0F0u, 0x123456);
	const std::vector<u8> aucZ = Copy(GX_TF_Z16, GX_TF_IA8, 8, 4);
	EXPECT_EQ(aucZ[50], 0x34);
	EXPECT_EQ(aucZ[51], 0x12);
	const std::vector<u8> aucGB = Copy(GX_CTF_GB8, GX_TF_IA8, 8, 4);
	EXPECT_EQ(aucGB[50], 0xF0);
	EXPECT_EQ(aucGB[51], 0xE0);
	EXPECT_EQ(Copy(GX_CTF_R8, GX_TF_I8, 8, 4)[21], 0xC0);
	for (const u16 usWidth : {8, 6})
	{
		const std::vector<u8> aucRGBA = Copy(GX_TF_RGBA8, GX_TF_RGBA8, usWidth, 4);
		EXPECT_EQ((std::vector<u8>{aucRGBA[82], aucRGBA[83], aucRGBA[114], aucRGBA[115]}), (std::vector<u8>{0x80, 0xC0, 0xE0, 0xF0}));
		EXPECT_EQ(aucRGBA[86], usWidth == 8 ? 0xFF : CANARY); // pixel (7, 2) is copied only 8 wide
	}
}

// Each texel of a halved copy is the mean of its 2x2 source pixels, per channel, halves rounded up;
// depths likewise before they are cut to 16 bits.
TEST_F(GXTexCopyTest, HalvingFilterAveragesTwoByTwo)
{
	const u32 auQuads[4][4] = {{0x00, 0x00, 0x01, 0x01}, {0x01, 0x02, 0x02, 0x02}, {0xFF, 0xFF, 0xFF, 0xFE}, {10, 20, 30, 41}};
	const u32 auMean[4] = {1, 2, 255, 25};
	for (s32 q = 0; q < 4; ++q)
		for (s32 k = 0; k < 4; ++k)
		{
			const u32 v = auQuads[q][k];
			Fill(2 * q + (k & 1), k >> 1, 2 * q + (k & 1) + 1, (k >> 1) + 1, ARGB(255, v, 255 - v, 0), v << 15);
		}
	const std::vector<u8> aucRG = Copy(GX_CTF_RG8, GX_TF_IA8, 4, 1, true);
	EXPECT_TRUE(CanaryKept(aucRG));
	const std::vector<u8> aucZ = Copy(GX_TF_Z16, GX_TF_IA8, 4, 1, true);
	const std::vector<u32> auRG = ReadBack(aucRG, 4, 1, GX_TF_IA8), auZ = ReadBack(aucZ, 4, 1, GX_TF_IA8);
	for (u32 q = 0; q < 4; ++q)
	{
		const u32 uSum = auQuads[q][0] + auQuads[q][1] + auQuads[q][2] + auQuads[q][3];
		EXPECT_EQ(auRG[q], FromIA8((4 * 255 - uSum + 2) >> 2, auMean[q])) << "quad " << q;
		const u32 uZ16 = (((uSum << 15) + 2) >> 2) >> 8;
		EXPECT_EQ(auZ[q], FromIA8(uZ16 & 255, uZ16 >> 8)) << "quad " << q;
	}
}

// A copy with clear writes the frame as it was, then clears the whole source rectangle (colour and
// depth) and nothing else.
TEST_F(GXTexCopyTest, CopyWithClear)
{
	Fill(0, 0, 640, 480, 0xFF102030u, 0x010203);
	GXSetCopyClear(GXColor{1, 2, 3, 4}, 0xABCDEF);
	const std::vector<u8> aucBytes = Copy(GX_CTF_R8, GX_TF_I8, 16, 8, false, true);
	EXPECT_EQ(ReadBack(aucBytes, 16, 8, GX_TF_I8)[16 * 8 - 1], 0x10101010u);
	EXPECT_EQ(Peek(0, 0), 0xFF010203u);
	EXPECT_EQ(PeekZ(15, 7), 0xABCDEFu);
	EXPECT_EQ(Peek(16, 7), 0xFF102030u);
	EXPECT_EQ(PeekZ(15, 8), 0x010203u);
}

// The copy writes what the source rectangle holds (halved) within the destination's size; a
// smaller destination gets only its own texels, a larger one keeps the rest of its bytes, and an
// unknown format writes nothing.
TEST_F(GXTexCopyTest, CopyStaysWithinTheDestination)
{
	Fill(0, 0, 640, 480, 0xFF7F7F7Fu, 0);
	const std::vector<u8> aucSmall = Copy(GX_TF_RGB565, GX_TF_RGB565, 5, 3, false, false, 640, 480);
	EXPECT_TRUE(CanaryKept(aucSmall));
	const std::vector<u8> aucLarge = Copy(GX_CTF_R8, GX_TF_I8, 16, 4, false, false, 4, 4);
	EXPECT_EQ(aucLarge[3], 0x7F);
	EXPECT_EQ(aucLarge[4], CANARY); // column 4 of the first block lies outside the 4-wide source
	EXPECT_EQ(aucLarge[32], CANARY); // the second block
	const std::vector<u8> aucNone = Copy(GX_CTF_YUVA8, GX_TF_RGBA8, 4, 4);
	EXPECT_EQ(aucNone[0], CANARY);
}

// Every byte of copies of varied pixels, against the layout computed here texel by texel: whole
// block rows of whole blocks (stored a block at a time), a part block at the right edge and a block
// row of fewer than four rows (stored a row at a time), a copy narrower than its destination, halved
// (all four channels through RGBA8); the bytes of texels outside the copy keep theirs.
TEST_F(GXTexCopyTest, EveryByteLiesWhereTheLayoutPutsIt)
{
	for (s32 y = 0; y < 32; ++y)
		for (s32 x = 0; x < 48; ++x)
		{
			const u32 u = (u32(x) * 0x9E3779B1u) ^ (u32(y) * 0x85EBCA77u);
			Fill(x, y, x + 1, y + 1, u ^ (u >> 15), (u >> 7) & 0xFFFFFF);
		}
	const struct
	{
		GXTexFmt m_eCopy;
		u32 m_uLayout;
		u16 m_usW, m_usH, m_usDstW;
		bool m_bHalve;
	} axCases[] = {
		{GX_CTF_R8, GX_TF_I8, 48, 12, 48, false},	 {GX_CTF_R8, GX_TF_I8, 45, 11, 48, false},
		{GX_CTF_R8, GX_TF_I8, 16, 8, 40, false},	 {GX_CTF_GB8, GX_TF_IA8, 48, 12, 48, false},
		{GX_CTF_GB8, GX_TF_IA8, 22, 9, 24, false},	 {GX_TF_Z16, GX_TF_IA8, 44, 16, 44, false},
		{GX_TF_Z16, GX_TF_IA8, 43, 15, 44, false},	 {GX_CTF_RG8, GX_TF_IA8, 24, 16, 24, true},
		{GX_CTF_RG8, GX_TF_IA8, 12, 6, 16, true},	 {GX_TF_RGB565, GX_TF_RGB565, 20, 8, 28, false},
		{GX_TF_RGBA8, GX_TF_RGBA8, 20, 9, 24, true},
	};
	for (const auto& rxCase : axCases)
	{
		const u16 usDstH = u16(rxCase.m_usH + 3);
		std::vector<u8> aucBytes(Host_GXTexLevelBytes(rxCase.m_uLayout, rxCase.m_usDstW, usDstH), CANARY);
		const u32 uShift = rxCase.m_bHalve ? 1 : 0;
		GXSetTexCopySrc(0, 0, u16(rxCase.m_usW << uShift), u16(rxCase.m_usH << uShift));
		GXSetTexCopyDst(rxCase.m_usDstW, usDstH, rxCase.m_eCopy, rxCase.m_bHalve);
		GXCopyTex(aucBytes.data(), GX_FALSE);

		const bool bI8 = rxCase.m_uLayout == GX_TF_I8, bRGBA8 = rxCase.m_uLayout == GX_TF_RGBA8;
		const u32 uBlockW = bI8 ? 8 : 4, uSize = bI8 ? 1 : 2, uAcross = (rxCase.m_usDstW + uBlockW - 1) / uBlockW;
		const u32 uBlockBytes = bRGBA8 ? 64 : 32;
		std::vector<u8> aucExpected(aucBytes.size(), CANARY);
		for (u32 y = 0; y < rxCase.m_usH; ++y)
			for (u32 x = 0; x < rxCase.m_usW; ++x)
			{
				u32 c = g_xHostGXEfb.m_aauColour[y][x], z = g_xHostGXEfb.m_aauZ[y][x];
				if (rxCase.m_bHalve)
				{
					const u32 auC[4] = {g_xHostGXEfb.m_aauColour[2 * y][2 * x], g_xHostGXEfb.m_aauColour[2 * y][2 * x + 1],
										g_xHostGXEfb.m_aauColour[2 * y + 1][2 * x], g_xHostGXEfb.m_aauColour[2 * y + 1][2 * x + 1]};
					c = 0;
					for (u32 uShiftC = 0; uShiftC < 32; uShiftC += 8)
						c |= ((((auC[0] >> uShiftC) & 255) + ((auC[1] >> uShiftC) & 255) + ((auC[2] >> uShiftC) & 255) +
							   ((auC[3] >> uShiftC) & 255) + 2) >> 2) << uShiftC;
				}
				u8 aucTexel[4];
				switch (rxCase.m_eCopy)
				{
				case GX_TF_RGBA8: aucTexel[0] = u8(A(c)), aucTexel[1] = u8(R(c)), aucTexel[2] = u8(G(c)), aucTexel[3] = u8(B(c)); break;
				case GX_CTF_R8: aucTexel[0] = u8(R(c)); break;
				case GX_CTF_GB8: aucTexel[0] = u8(B(c)), aucTexel[1] = u8(G(c)); break;
				case GX_CTF_RG8: aucTexel[0] = u8(G(c)), aucTexel[1] = u8(R(c)); break;
				case GX_TF_Z16: aucTexel[0] = u8(z >> 8), aucTexel[1] = u8(z >> 16); break;
				default:
				{
					const u32 w = (R(c) >> 3) << 11 | (G(c) >> 2) << 5 | B(c) >> 3;
					aucTexel[0] = u8(w >> 8), aucTexel[1] = u8(w);
				}
				}
				// RGBA8's blocks keep the alpha/red pairs, then 32 bytes on the green/blue pairs.
				const size_t uOffset = ((y / 4) * uAcross + x / uBlockW) * uBlockBytes + ((y % 4) * uBlockW + x % uBlockW) * uSize;
				for (u32 k = 0; k < (bRGBA8 ? 4u : uSize); ++k)
					aucExpected[uOffset + (k < 2 ? k : 32 + k - 2)] = aucTexel[k];
			}
		size_t uFirst = 0;
		while (uFirst < aucBytes.size() && aucBytes[uFirst] == aucExpected[uFirst])
			++uFirst;
		EXPECT_EQ(uFirst, aucBytes.size()) << "format " << u32(rxCase.m_eCopy) << ", " << rxCase.m_usW << " x " << rxCase.m_usH
										   << (rxCase.m_bHalve ? " halved" : "") << ": first wrong byte";
	}
}

// A texture sampled before a copy rewrites its bytes is read anew at the next draw, without
// GXInvalidateTexAll: one colour, another, then two colours side by side (a program built for a
// texture of one texel throughout no longer serves it), two others, and one colour again.
TEST_F(GXTexCopyTest, NextDrawSeesTheCopy)
{
	const struct
	{
		u32 m_uLeft, m_uRight; // the red of the copy's left and right halves
	} axFills[] = {{0x40, 0x40}, {0x90, 0x90}, {0x90, 0x20}, {0x30, 0x21}, {0x30, 0x30}};
	std::vector<u8> aucBytes(Host_GXTexLevelBytes(GX_TF_I8, 8, 4), 0);
	GXSetTexCopySrc(0, 0, 8, 4);
	GXSetTexCopyDst(8, 4, GX_CTF_R8, GX_FALSE);
	for (const auto& rxFill : axFills)
	{
		Fill(0, 0, 4, 4, 0xFF000000u | rxFill.m_uLeft << 16, 0);
		Fill(4, 0, 8, 4, 0xFF000000u | rxFill.m_uRight << 16, 0);
		GXCopyTex(aucBytes.data(), GX_FALSE);
		const std::vector<u32> auTexels = ReadBack(aucBytes, 8, 4, GX_TF_I8);
		EXPECT_EQ(auTexels[9], rxFill.m_uLeft * 0x01010101u) << std::hex << rxFill.m_uLeft << " | " << rxFill.m_uRight;
		EXPECT_EQ(auTexels[14], rxFill.m_uRight * 0x01010101u) << std::hex << rxFill.m_uLeft << " | " << rxFill.m_uRight;
	}
}

// A copy into a cached texture leaves it up to date with all its bytes, those past the copy's rows
// included: after GXInvalidateTexAll it keeps its texels (and its stamp), and a byte the processor
// changes (and flushes) after the copy, wherever it lies, is seen.
TEST_F(GXTexCopyTest, CopiedTextureIsCheckedAgainstItsBytesAfterInvalidation)
{
	// I8 24 x 10: three blocks of 32 bytes a block row, 288 bytes (no whole number of 64-byte
	// steps); the copy writes rows 0-7, the bytes from 192 on keep theirs.
	constexpr u16 W = 24, H = 10;
	Fill(0, 0, W, H, 0xFF400000u, 0);
	std::vector<u8> aucBytes = Copy(GX_CTF_R8, GX_TF_I8, W, H);
	ReadBack(aucBytes, W, H, GX_TF_I8); // cached: the copies below write its texels directly
	Fill(0, 0, W, H, 0xFF900000u, 0);
	for (const u32 uByte : {10u, 100u, 200u, 270u})
	{
		GXSetTexCopySrc(0, 0, W, 8);
		GXSetTexCopyDst(W, H, GX_CTF_R8, GX_FALSE);
		GXCopyTex(aucBytes.data(), GX_FALSE);
		const u64 uStamp = Host_GXTexCacheGet(m_xObj)->m_uStamp;
		GXInvalidateTexAll();
		EXPECT_EQ(Host_GXTexCacheGet(m_xObj)->m_uStamp, uStamp) << "byte " << uByte << ": decoded again unchanged";
		aucBytes[uByte] ^= 0xFF;
		DCFlushRange(&aucBytes[uByte], 1);
		GXInvalidateTexAll();
		EXPECT_NE(Host_GXTexCacheGet(m_xObj)->m_uStamp, uStamp) << "byte " << uByte << ": change not seen";
	}
	EXPECT_EQ(ReadBack(aucBytes, W, H, GX_TF_I8)[0], 0x90909090u);
}

// The engine's depth fade: geometry drawn at several depths, the depth copied as Z16 and read as
// IA8 by an indirect stage whose matrix (0.5, 0, 0), (0, 0.5, 0) at exponent 1 turns its two bytes
// into a texel offset into the 256 x 256 depth-mapping table, built as the engine builds it. Every
// pixel must show the table's value for its own 16-bit depth (the top 16 bits of its 24).
class GXDepthLookupTest : public GXTestScene
{
protected:
	// The engine's table: texel (x, y) stands for the depth 256 y + x.
	static u8 Fade(u32 uZ16)
	{
		const f32 d = static_cast<f32>(65535u - uZ16) * 1.5259021893143654e-05f;
		const f32 fDistance = 500.0f / (0.25f + 1999.75f * d);
		const f32 f = std::clamp(fDistance / 150.0f, 0.0f, 1.0f);
		return static_cast<u8>(255.0f * f);
	}

	void BuildTable()
	{
		for (u32 y = 0; y < 256; ++y)
			for (u32 x = 0; x < 256; ++x)
				m_aucTable[((y / 4) * 32 + x / 8) * 32 + (y % 4) * 8 + x % 8] = Fade(256 * y + x);
	}

	void SetUpLookup()
	{
		GXInitTexObj(&m_xDepth, m_aucDepth.data(), 640, 480, GX_TF_IA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
		GXInitTexObjLOD(&m_xDepth, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
		GXInitTexObj(&m_xTable, m_aucTable, 256, 256, GX_TF_I8, GX_CLAMP, GX_CLAMP, GX_FALSE);
		GXInitTexObjLOD(&m_xTable, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
		GXLoadTexObj(&m_xDepth, GX_TEXMAP0);
		GXLoadTexObj(&m_xTable, GX_TEXMAP3);
		GXSetNumChans(0);
		GXSetNumTexGens(1);
		GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
		GXSetNumIndStages(1);
		GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD0, GX_TEXMAP0);
		const f32 aafM[2][3] = {{0.5f, 0, 0}, {0, 0.5f, 0}};
		GXSetIndTexMtx(GX_ITM_0, aafM, 1);
		GXSetNumTevStages(1);
		GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP3, GX_COLOR_NULL);
		GXSetTevIndirect(GX_TEVSTAGE0, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_0, GX_ITW_0, GX_ITW_0, GX_FALSE, GX_FALSE,
						 GX_ITBA_OFF);
		GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
		GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
		GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
	}

	std::vector<u8> m_aucDepth = std::vector<u8>(640 * 480 * 2);
	u8 m_aucTable[256 * 256];
	GXTexObj m_xDepth, m_xTable;
};

TEST_F(GXDepthLookupTest, DepthCopyAddressesTheFadeTable)
{
	const f32 afDepths[5] = {0.0f, 0.5f, 0.99f, 0.996f, 0.9999f};
	for (s32 i = 0; i < 5; ++i)
		Rect(128.0f * i, 0, 128.0f * (i + 1), 480, afDepths[i], 0xFFFFFFFFu);
	s32 aiZ16[5];
	for (s32 i = 0; i < 5; ++i)
		aiZ16[i] = static_cast<s32>(PeekZ(128 * i + 64, 240) >> 8);
	GXSetTexCopySrc(0, 0, 640, 480);
	GXSetTexCopyDst(640, 480, GX_TF_Z16, GX_FALSE);
	GXCopyTex(m_aucDepth.data(), GX_FALSE);
	GXInvalidateTexAll();
	BuildTable();
	SetUpLookup();
	GXGameLook::FullScreenQuad();
	s32 iFading = 0, iOrderMatters = 0;
	for (s32 i = 0; i < 5; ++i)
	{
		const u32 uFade = Fade(static_cast<u32>(aiZ16[i]));
		for (s32 y : {0, 239, 479})
			EXPECT_EQ(Peek(128 * i + 37, y), 0xFF000000u | uFade * 0x010101u) << "depth " << afDepths[i];
		iFading += uFade > 0 && uFade < 255;
		iOrderMatters += Fade(static_cast<u32>(((aiZ16[i] & 255) << 8) | (aiZ16[i] >> 8))) != uFade;
	}
	EXPECT_EQ(iFading, 2) << "two depths lie in the table's fading part";
	EXPECT_GE(iOrderMatters, 3) << "the swapped byte order would read other texels";
}
} // namespace
