// Texture sampling through the TEV: nearest and bilinear filtering, clamp, repeat and mirror, mip
// levels chosen by the level of detail with bias and range, palettes, manual coordinate scales, and
// the texture cache's invalidation rules. Each case runs through both evaluators.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "Host/Bink/binktextures.h"
#include "Host/DVD/dvd.h"
#include "Host/GX/Host_GXSampler.h"
#include "Host/GX/Host_GXTexCache.h"
#include "Host/NAND/nand.h"
#include "Host/OS/Host_Arena.h"
#include "Host/OS/OSArena.h"
#include "Host/OS/OSCache.h"
#include "Tests/Host/GX/GXTevHarness.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_NandFolder.h"

namespace
{
class GXTextureTest : public GXTevHarness
{
protected:
	void SetUp() override
	{
		GXTevHarness::SetUp();
		SampleMap0();
	}

	void Load(const std::vector<u8>& aucBytes, u16 usWidth, u16 usHeight, GXTexFmt eFormat, GXTexWrapMode eWrapS,
			  GXTexWrapMode eWrapT, GXTexFilter eFilter = GX_NEAR)
	{
		m_aucTexture = aucBytes;
		DCFlushRange(m_aucTexture.data(), static_cast<u32>(m_aucTexture.size())); // as the console's program must
		GXInitTexObj(&m_xObj, m_aucTexture.data(), usWidth, usHeight, eFormat, eWrapS, eWrapT, GX_FALSE);
		GXInitTexObjLOD(&m_xObj, eFilter, eFilter, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
		GXLoadTexObj(&m_xObj, GX_TEXMAP0);
	}

	// A 4x4 RGBA8 texture whose texel (x, y) has red 16 x and green 16 y.
	void LoadGrid(GXTexWrapMode eWrapS, GXTexWrapMode eWrapT, u16 usWidth = 4)
	{
		std::vector<u32> auTexels(usWidth * 4);
		for (u32 y = 0; y < 4; ++y)
			for (u32 x = 0; x < usWidth; ++x)
				auTexels[y * usWidth + x] = 0xFF000000u | (x * 16) << 16 | (y * 16) << 8;
		Load(Tool_TileTexels(TOOL_TPL_RGBA8, auTexels, usWidth, 4), usWidth, 4, GX_TF_RGBA8, eWrapS, eWrapT);
	}

	std::vector<u8> m_aucTexture;
	GXTexObj m_xObj;
};

s32 Clamp4(s32 k) { return k < 0 ? 0 : (k > 3 ? 3 : k); }
s32 Repeat(s32 k, s32 n) { return ((k % n) + n) % n; }
s32 Mirror4(s32 k)
{
	const s32 m = Repeat(k, 8);
	return m < 4 ? m : 7 - m;
}

// A coordinate in texels with 8 fraction bits: rounded to the nearest 1/256, halves up (also below
// zero), and held to +-2^30, a coordinate that is not a number at the low end.
TEST(GXTexelCoordTest, RoundsHalvesUpAndHoldsTheRange)
{
	constexpr f32 INF = std::numeric_limits<f32>::infinity();
	const struct
	{
		f32 m_fCoord, m_fScale;
		s32 m_iTexel;
	} axCases[] = {{0.0f, 4.0f, 0},
				   {2.5f / 1024.0f, 4.0f, 3},	   // 2.5 / 256 of a texel: the half goes up
				   {-2.5f / 1024.0f, 4.0f, -2},   // -2.5 / 256: up as well, towards zero
				   {-2.75f / 1024.0f, 4.0f, -3},  // below the half: down, away from zero
				   {-0.375f, 4.0f, -384},		   // -1.5 texels exactly
				   {0.5f, 640.0f, 320 * 256},
				   {1e20f, 1.0f, 1 << 30},
				   {INF, 1.0f, 1 << 30},
				   {-INF, 1.0f, -(1 << 30)},
				   {std::numeric_limits<f32>::quiet_NaN(), 1.0f, -(1 << 30)}};
	for (const auto& rxCase : axCases)
		EXPECT_EQ(Host_GXTexelCoord(rxCase.m_fCoord, rxCase.m_fScale), rxCase.m_iTexel) << rxCase.m_fCoord << " x " << rxCase.m_fScale;
}

// Pixel k samples column k and row 5 - k (each at a texel centre), for k from -6 to 9.
TEST_F(GXTextureTest, WrapModesInEachDirection)
{
	const struct
	{
		GXTexWrapMode m_eS, m_eT;
		u16 m_usWidth;
		s32 (*m_pfnS)(s32);
		s32 (*m_pfnT)(s32);
	} axCases[] = {
		{GX_CLAMP, GX_REPEAT, 4, Clamp4, [](s32 k) { return Repeat(k, 4); }},
		{GX_REPEAT, GX_MIRROR, 4, [](s32 k) { return Repeat(k, 4); }, Mirror4},
		{GX_MIRROR, GX_CLAMP, 4, Mirror4, Clamp4},
		{GX_REPEAT, GX_CLAMP, 3, [](s32 k) { return Repeat(k, 3); }, Clamp4}, // any width repeats
	};
	for (const auto& rxCase : axCases)
	{
		LoadGrid(rxCase.m_eS, rxCase.m_eT, rxCase.m_usWidth);
		for (s32 k = -6; k <= 9; ++k)
			Pixel(k + 6, 0, (k + 0.5f) / rxCase.m_usWidth, (5 - k + 0.5f) / 4.0f);
		const std::vector<u32> auOut = Run();
		for (s32 k = -6; k <= 9; ++k)
		{
			const u32 uExpected = 0xFF000000u | (rxCase.m_pfnS(k) * 16) << 16 | (rxCase.m_pfnT(5 - k) * 16) << 8;
			EXPECT_EQ(auOut[k + 6], uExpected) << "wrap " << rxCase.m_eS << "/" << rxCase.m_eT << " at " << k;
		}
	}
}

// A 2x1 I8 texture (0, 255) sampled at u = (x + 0.5) / 4 texels for x = 0..7: bilinear weights from
// u - 1/2 in 1/256, ((255 f 256) + 2^15) >> 16; clamped, the left edge stays 0; repeated, it
// blends with the far texel.
TEST_F(GXTextureTest, BilinearFilter)
{
	std::vector<u8> aucTexels = {0, 255};
	Load(Tile8(aucTexels, 2, 1), 2, 1, GX_TF_I8, GX_CLAMP, GX_CLAMP, GX_LINEAR);
	for (int x = 0; x < 8; ++x)
		Pixel(x, 0, (x + 0.5f) / 8.0f, 0.5f);
	const u32 auExpected[8] = {0, 0, 32, 96, 159, 0, 0, 255};
	std::vector<u32> auOut = Run();
	for (int x : {0, 1, 2, 3, 4, 7})
		EXPECT_EQ(auOut[x], auExpected[x] * 0x01010101u) << "x " << x;
	Load(Tile8(aucTexels, 2, 1), 2, 1, GX_TF_I8, GX_REPEAT, GX_CLAMP, GX_LINEAR);
	EXPECT_EQ(Run()[0], 96u * 0x01010101u);
	Load(Tile8(aucTexels, 2, 1), 2, 1, GX_TF_I8, GX_CLAMP, GX_CLAMP, GX_NEAR);
	auOut = Run();
	EXPECT_EQ(auOut[3], 0u);
	EXPECT_EQ(auOut[4], 0xFFFFFFFFu);
}

// An 8x8 I8 texture with four levels of one intensity each (10, 20, 30, 40); the level of detail is
// 16 log2(rho) in sixteenths, rho texels a pixel.
class GXMipTest : public GXTextureTest
{
protected:
	void LoadMips(GXTexFilter eMin, f32 fMinLod, f32 fMaxLod, f32 fBias)
	{
		m_aucTexture.clear();
		const u32 auSize[4] = {8, 4, 2, 1};
		for (u32 l = 0; l < 4; ++l)
		{
			std::vector<u8> aucLevel = Tile8(std::vector<u8>(auSize[l] * auSize[l], static_cast<u8>(10 * (l + 1))), auSize[l], auSize[l]);
			m_aucTexture.insert(m_aucTexture.end(), aucLevel.begin(), aucLevel.end());
		}
		GXInitTexObj(&m_xObj, m_aucTexture.data(), 8, 8, GX_TF_I8, GX_REPEAT, GX_REPEAT, GX_TRUE);
		GXInitTexObjLOD(&m_xObj, eMin, GX_NEAR, fMinLod, fMaxLod, fBias, GX_FALSE, GX_FALSE, GX_ANISO_1);
		GXLoadTexObj(&m_xObj, GX_TEXMAP0);
	}

	// The sample where a pixel step covers rho texels, given rho squared.
	u32 Sample(f32 fRho2)
	{
		Pixel(0, 0, 0.3f, 0.6f);
		Derivatives(0, std::sqrt(fRho2) / 8.0f, std::sqrt(fRho2) / 8.0f);
		return RunOne() & 255;
	}
};

// The level of detail is 8 log2(rho^2) rounded down.
TEST_F(GXMipTest, LevelsFollowTheLevelOfDetail)
{
	LoadMips(GX_NEAR_MIP_NEAR, 0.0f, 3.0f, 0.0f);
	EXPECT_EQ(Sample(1.0f), 10u);	// lod 0: magnification, level 0
	EXPECT_EQ(Sample(4.0f), 20u);	// lod 16
	EXPECT_EQ(Sample(6.9f), 20u);	// lod 22 rounds to level 1
	EXPECT_EQ(Sample(9.0f), 30u);	// lod 25 rounds to level 2
	EXPECT_EQ(Sample(64.0f), 40u);
	EXPECT_EQ(Sample(4096.0f), 40u); // beyond the range: the last level
	LoadMips(GX_LIN_MIP_LIN, 0.0f, 3.0f, 0.0f);
	EXPECT_EQ(Sample(8.2f), 25u);  // lod 24: levels 1 and 2 half each, (160 + 240 + 8) >> 4
	EXPECT_EQ(Sample(11.5f), 28u); // lod 28: (20 * 4 + 30 * 12 + 8) >> 4
	LoadMips(GX_NEAR_MIP_NEAR, 0.0f, 3.0f, 1.0f);
	EXPECT_EQ(Sample(4.0f), 30u); // bias one level
	LoadMips(GX_NEAR_MIP_NEAR, 0.0f, 3.0f, -1.6f);
	EXPECT_EQ(Sample(16.0f), 10u); // 32 - 26 = 6: rounds to level 0
	LoadMips(GX_NEAR_MIP_NEAR, 2.0f, 3.0f, 0.0f);
	EXPECT_EQ(Sample(4.0f), 30u); // the range's minimum
	LoadMips(GX_NEAR_MIP_NEAR, 0.0f, 1.0f, 0.0f);
	EXPECT_EQ(Sample(64.0f), 20u); // the range's maximum
	LoadMips(GX_LINEAR, 0.0f, 3.0f, 0.0f);
	EXPECT_EQ(Sample(64.0f), 10u); // a filter without mip levels stays on level 0
}

// Colour-indexed texels through each palette format; the palette is copied when it is loaded.
TEST_F(GXTextureTest, PalettesInEachFormat)
{
	static u8 s_aucTable[4 * 2];
	const std::vector<u8> aucIndices(32, 2);
	m_aucTexture = Tile8(aucIndices, 8, 4);
	GXInitTexObjCI(&m_xObj, m_aucTexture.data(), 8, 4, GX_TF_C8, GX_CLAMP, GX_CLAMP, GX_FALSE, GX_TLUT3);
	GXInitTexObjLOD(&m_xObj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
	GXLoadTexObj(&m_xObj, GX_TEXMAP0);
	Pixel(0, 0, 0.5f, 0.5f);
	const struct
	{
		GXTlutFmt m_eFormat;
		u16 m_usEntry;
		u32 m_uARGB;
	} axCases[] = {{GX_TL_IA8, 0x40C0, 0x40C0C0C0}, {GX_TL_RGB565, 0xF800, 0xFFFF0000}, {GX_TL_RGB5A3, 0x3A5C, 0x6DAA55CC}};
	for (const auto& rxCase : axCases)
	{
		s_aucTable[4] = static_cast<u8>(rxCase.m_usEntry >> 8);
		s_aucTable[5] = static_cast<u8>(rxCase.m_usEntry);
		GXTlutObj xTlut;
		GXInitTlutObj(&xTlut, s_aucTable, rxCase.m_eFormat, 4);
		GXLoadTlut(&xTlut, GX_TLUT3);
		EXPECT_EQ(RunOne(), rxCase.m_uARGB) << "palette format " << rxCase.m_eFormat;
		s_aucTable[4] ^= 0xFF; // the palette memory keeps the loaded copy
		EXPECT_EQ(RunOne(), rxCase.m_uARGB);
	}
}

// A palette loaded again reads its memory again: rewritten entries, the same words in another
// format, and the same words after the cache started over (which cleared the slots) all show.
TEST_F(GXTextureTest, PaletteLoadedAgainReadsItsMemoryAgain)
{
	static u8 s_aucTable[4 * 2];
	const std::vector<u8> aucIndices(32, 2);
	m_aucTexture = Tile8(aucIndices, 8, 4);
	GXInitTexObjCI(&m_xObj, m_aucTexture.data(), 8, 4, GX_TF_C8, GX_CLAMP, GX_CLAMP, GX_FALSE, GX_TLUT3);
	GXInitTexObjLOD(&m_xObj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
	GXLoadTexObj(&m_xObj, GX_TEXMAP0);
	Pixel(0, 0, 0.5f, 0.5f);
	auto Load = [](GXTlutFmt eFormat) {
		GXTlutObj xTlut;
		GXInitTlutObj(&xTlut, s_aucTable, eFormat, 4);
		GXLoadTlut(&xTlut, GX_TLUT3);
	};
	s_aucTable[4] = 0xF8, s_aucTable[5] = 0x00;
	Load(GX_TL_RGB565);
	EXPECT_EQ(RunOne(), 0xFFFF0000u);
	s_aucTable[4] = 0x07, s_aucTable[5] = 0xE0;
	Load(GX_TL_RGB565);
	EXPECT_EQ(RunOne(), 0xFF00FF00u);
	Load(GX_TL_IA8);
	EXPECT_EQ(RunOne(), 0x07E0E0E0u);
	Host_GXTexCacheReset();
	GXLoadTexObj(&m_xObj, GX_TEXMAP0);
	Load(GX_TL_IA8);
	EXPECT_EQ(RunOne(), 0x07E0E0E0u);
}

// Palette entries past the end of their memory bank load as zero, not as what the slot held before.
TEST_F(GXTextureTest, PaletteEntriesPastTheMemoryBankLoadZero)
{
	std::vector<u8> aucIndices(32);
	for (u32 i = 0; i < 32; ++i)
		aucIndices[i] = static_cast<u8>(i % 8); // column x holds index x
	m_aucTexture = Tile8(aucIndices, 8, 4);
	GXInitTexObjCI(&m_xObj, m_aucTexture.data(), 8, 4, GX_TF_C8, GX_CLAMP, GX_CLAMP, GX_FALSE, GX_TLUT3);
	GXInitTexObjLOD(&m_xObj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
	GXLoadTexObj(&m_xObj, GX_TEXMAP0);
	for (int k = 0; k < 4; ++k)
		Pixel(k, 0, (k + 0.5f) / 8.0f, 0.5f);
	static const u8 s_aucRed[4 * 2] = {0xF8, 0, 0xF8, 0, 0xF8, 0, 0xF8, 0};
	GXTlutObj xTlut;
	GXInitTlutObj(&xTlut, s_aucRed, GX_TL_RGB565, 4);
	GXLoadTlut(&xTlut, GX_TLUT3);
	ASSERT_EQ(Run(), std::vector<u32>(4, 0xFFFF0000u));

	u8* pucTable = static_cast<u8*>(OSGetMEM2ArenaHi()) - 4; // two of the four entries inside the bank
	const u8* pucEnd = nullptr;
	ASSERT_TRUE(Host_MemoryBankEnd(pucTable, &pucEnd));
	ASSERT_EQ(pucEnd, pucTable + 4);
	const u8 aucBlueGreen[4] = {0x00, 0x1F, 0x07, 0xE0};
	std::memcpy(pucTable, aucBlueGreen, sizeof(aucBlueGreen));
	GXInitTlutObj(&xTlut, pucTable, GX_TL_RGB565, 4);
	testing::internal::CaptureStderr();
	GXLoadTlut(&xTlut, GX_TLUT3);
	const std::string xLog = testing::internal::GetCapturedStderr();
	EXPECT_EQ(Run(), (std::vector<u32>{0xFF0000FFu, 0xFF00FF00u, 0u, 0u}));
	EXPECT_NE(xLog.find("(4 entries) reaches past its memory bank"), std::string::npos) << xLog;
}

// A texture found again while nothing changed is the same one; after each change that the cache
// must see between two lookups of one object (its bytes rewritten and invalidated either way, its
// entry dropped to make room for others or by a reset, another object at the same image), the second
// lookup finds what the object names as things then stand.
TEST_F(GXTextureTest, LookupAgainSeesEveryChangeSinceTheLast)
{
	constexpr u32 OLD = 0xFF112233u, NEW = 0xFF445566u;
	static constexpr auto Tiled = [](u32 uARGB) { return Tool_TileTexels(TOOL_TPL_RGBA8, std::vector<u32>(16, uARGB), 4, 4); };
	std::vector<u8> aucOthers(HOST_GX_TEX_CACHE_ENTRIES * 64);
	for (u32 i = 0; i < HOST_GX_TEX_CACHE_ENTRIES; ++i)
	{
		const std::vector<u8> auc = Tiled(0xFF000000u | i);
		std::memcpy(&aucOthers[64 * i], auc.data(), 64);
	}
	auto Rewrite = [this](bool bFlush) {
		const std::vector<u8> auc = Tiled(NEW);
		std::memcpy(m_aucTexture.data(), auc.data(), auc.size());
		if (bFlush)
			DCFlushRange(m_aucTexture.data(), static_cast<u32>(m_aucTexture.size()));
	};
	const struct
	{
		const char* m_pszChange;
		std::function<void()> m_fnChange;
		u32 m_uExpected; // 0: another object, found as a texture of its own
	} axCases[] = {
		{"nothing", [] {}, OLD},
		{"bytes written, flushed, all invalidated",
		 [&] {
			 Rewrite(true);
			 GXInvalidateTexAll();
		 },
		 NEW},
		{"bytes invalidated", [&] { Rewrite(false), Host_GXTexCacheInvalidate(m_aucTexture.data(), 64); }, NEW},
		{"entry dropped for others",
		 [&] {
			 Rewrite(false);
			 for (u32 i = 0; i < HOST_GX_TEX_CACHE_ENTRIES; ++i)
			 {
				 GXTexObj xOther;
				 GXInitTexObj(&xOther, &aucOthers[64 * i], 4, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
				 Host_GXTexCacheBeginUse();
				 ASSERT_NE(Host_GXTexCacheGet(xOther), nullptr);
			 }
		 },
		 NEW},
		{"cache reset", [&] { Rewrite(false), Host_GXTexCacheReset(); }, NEW},
		{"another object of the image", [&] { GXInitTexObj(&m_xObj, m_aucTexture.data(), 4, 4, GX_TF_RGB565, GX_CLAMP, GX_CLAMP, GX_FALSE); }, 0},
	};
	for (const auto& rxCase : axCases)
	{
		Host_GXTexCacheReset();
		Load(Tiled(OLD), 4, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP);
		Host_GXTexCacheBeginUse();
		const Host_GXTexture* pxFirst = Host_GXTexCacheGet(m_xObj);
		ASSERT_NE(pxFirst, nullptr);
		const u64 uFirstStamp = pxFirst->m_uStamp;
		rxCase.m_fnChange();
		Host_GXTexCacheBeginUse();
		const Host_GXTexture* pxAgain = Host_GXTexCacheGet(m_xObj);
		ASSERT_NE(pxAgain, nullptr) << rxCase.m_pszChange;
		if (!rxCase.m_uExpected)
		{
			EXPECT_NE(pxAgain, pxFirst) << rxCase.m_pszChange;
			continue;
		}
		ASSERT_TRUE(pxAgain->m_bUniform) << rxCase.m_pszChange; // before its texels are read
		EXPECT_EQ(pxAgain->m_uUniform, rxCase.m_uExpected) << rxCase.m_pszChange;
		EXPECT_EQ(pxAgain->m_axLevels[0].m_puTexels[5], rxCase.m_uExpected) << rxCase.m_pszChange;
		EXPECT_EQ(pxAgain->m_uStamp == uFirstStamp, rxCase.m_uExpected == OLD) << rxCase.m_pszChange;
	}
}

// Rewritten texels stay as first read until the cache is told: after GXInvalidateTexAll a texture
// whose bytes a flushed write reached is decoded again at its next use (a write never flushed stays
// in the console's data cache, unseen); Host_GXTexCacheInvalidate (a copy into texture memory)
// decodes again without it.
TEST_F(GXTextureTest, CacheSeesRewrittenTexelsOnlyAfterInvalidation)
{
	LoadGrid(GX_CLAMP, GX_CLAMP);
	Pixel(0, 0, 0.1f, 0.1f);
	EXPECT_EQ(RunOne(), 0xFF000000u);
	m_aucTexture[1] = 0x80; // red of texel (0, 0)
	DCFlushRange(m_aucTexture.data(), 2);
	EXPECT_EQ(RunOne(), 0xFF000000u);
	GXInvalidateTexAll();
	EXPECT_EQ(RunOne(), 0xFF800000u);
	m_aucTexture[1] = 0x60; // not flushed
	GXInvalidateTexAll();
	EXPECT_EQ(RunOne(), 0xFF800000u);
	DCFlushRange(m_aucTexture.data() + 64, 16); // past the texture
	GXInvalidateTexAll();
	EXPECT_EQ(RunOne(), 0xFF800000u);
	m_aucTexture[1] = 0x40;
	Host_GXTexCacheInvalidate(m_aucTexture.data() + 1, 1);
	EXPECT_EQ(RunOne(), 0xFF400000u);
	Host_GXTexCacheInvalidate(m_aucTexture.data() + 64, 16); // past the texture: nothing changes
	m_aucTexture[1] = 0x20;
	EXPECT_EQ(RunOne(), 0xFF400000u);
}

// Each way memory is written behind the processor's data cache (its flushes, disc and flash reads, a
// display copy, a movie frame) reaches a texture already decoded once GXInvalidateTexAll is issued:
// its next sample is what the texture's new bytes decode to, found afresh with the cache emptied.
TEST_F(GXTextureTest, EveryWritePathReachesADecodedTextureAfterInvalidation)
{
	const Test_Disc xDisc;
	const Test_NandFolder xFlash;
	std::vector<u8> aucNew(64);
	for (u32 i = 0; i < 64; ++i)
		aucNew[i] = static_cast<u8>(0x35 + 7 * i);
	xDisc.Write("texels.bin", aucNew);
	xFlash.Write("texels.bin", aucNew);
	const struct
	{
		const char* m_szPath;
		void (*m_pfnWrite)(u8* puc, const std::vector<u8>& aucNew);
	} axPaths[] = {
		{"DCFlushRange", [](u8* puc, const std::vector<u8>& auc) { std::memcpy(puc, auc.data(), 64), DCFlushRange(puc, 64); }},
		{"DCFlushRangeNoSync",
		 [](u8* puc, const std::vector<u8>& auc) { std::memcpy(puc, auc.data(), 64), DCFlushRangeNoSync(puc + 32, 1); }},
		{"DCStoreRange", [](u8* puc, const std::vector<u8>& auc) { std::memcpy(puc, auc.data(), 64), DCStoreRange(puc + 63, 1); }},
		{"disc read",
		 [](u8* puc, const std::vector<u8>&) {
			 DVDFileInfo xFile;
			 ASSERT_TRUE(DVDOpen("texels.bin", &xFile));
			 EXPECT_EQ(DVDReadPrio(&xFile, puc, 64, 0, 2), 64);
			 DVDClose(&xFile);
		 }},
		{"flash read",
		 [](u8* puc, const std::vector<u8>&) {
			 NANDFileInfo xFile;
			 ASSERT_EQ(NANDOpen("texels.bin", &xFile, NAND_ACCESS_READ), NAND_RESULT_OK);
			 EXPECT_EQ(NANDRead(&xFile, puc, 64), 64);
			 NANDClose(&xFile);
		 }},
		{"display copy",
		 [](u8* puc, const std::vector<u8>&) {
			 GXSetDispCopySrc(0, 0, 32, 1);
			 GXSetDispCopyDst(32, 1);
			 GXCopyDisp(puc, GX_FALSE);
		 }},
	};
	alignas(32) static u8 s_aucMemory[64];
	for (u32 x = 0; x < 4; ++x)
		Pixel(static_cast<int>(x), 0, (x + 0.5f) / 4.0f, 0.1f + 0.25f * x);
	for (const auto& rxPath : axPaths)
	{
		std::memset(s_aucMemory, 0xFF, sizeof(s_aucMemory));
		DCFlushRange(s_aucMemory, sizeof(s_aucMemory));
		Host_GXTexCacheReset();
		GXInitTexObj(&m_xObj, s_aucMemory, 4, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
		GXInitTexObjLOD(&m_xObj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
		GXLoadTexObj(&m_xObj, GX_TEXMAP0);
		const std::vector<u32> auBefore = Run();
		rxPath.m_pfnWrite(s_aucMemory, aucNew);
		GXInvalidateTexAll();
		const std::vector<u32> auAfter = Run();
		Host_GXTexCacheReset();
		GXLoadTexObj(&m_xObj, GX_TEXMAP0);
		const std::vector<u32> auFresh = Run();
		EXPECT_NE(auFresh, auBefore) << rxPath.m_szPath << " wrote nothing new";
		EXPECT_EQ(auAfter, auFresh) << rxPath.m_szPath;
	}
}

// A movie's frame written into its texture reaches the texture's next sample.
TEST_F(GXTextureTest, MovieFramesReachTheirDecodedTexture)
{
	BINKTEXTURESET xSet{};
	xSet.bink_buffers = BINKFRAMEBUFFERS{4, 4, 16, 64, nullptr};
	ASSERT_EQ(Create_Bink_textures(&xSet), 1);
	GXLoadTexObj(&xSet.m_xTexObj, GX_TEXMAP0);
	Pixel(0, 0, 0.1f, 0.1f);
	EXPECT_EQ(RunOne(), 0u);
	static const u8 s_aucPixel[4] = {0x10, 0x20, 0x30, 0xFF}; // red, green, blue, alpha
	std::memcpy(xSet.bink_buffers.Buffer, s_aucPixel, sizeof(s_aucPixel));
	Sync_Bink_textures(&xSet);
	EXPECT_EQ(RunOne(), 0xFF102030u);
	Free_Bink_textures(&xSet);
}

// A texture of one value but for a single texel is no fill: wherever that texel lies (the first row,
// a middle row, the last row, a row's last column), it samples as its own value and the others as
// theirs; a texture of one value throughout samples as that value.
TEST_F(GXTextureTest, OneDifferentTexelKeepsItsValueWhereverItLies)
{
	const struct
	{
		u32 m_uX, m_uY;
	} axSpots[] = {{7, 0}, {2, 1}, {3, 4}, {0, 7}, {7, 7}};
	auto Centre = [](u32 k) { return (f32(k) + 0.5f) / 8.0f; };
	for (const auto& rxSpot : axSpots)
	{
		std::vector<u8> aucTexels(64, 0x40);
		aucTexels[rxSpot.m_uY * 8 + rxSpot.m_uX] = 0xC0;
		Load(Tile8(aucTexels, 8, 8), 8, 8, GX_TF_I8, GX_CLAMP, GX_CLAMP);
		GXInvalidateTexAll();
		Pixel(0, 0, Centre(rxSpot.m_uX), Centre(rxSpot.m_uY));
		Pixel(1, 0, Centre(7 - rxSpot.m_uX), Centre(7 - rxSpot.m_uY));
		EXPECT_EQ(Run(), (std::vector<u32>{0xC0C0C0C0u, 0x40404040u})) << rxSpot.m_uX << ", " << rxSpot.m_uY;
	}
	Load(Tile8(std::vector<u8>(64, 0x40), 8, 8), 8, 8, GX_TF_I8, GX_CLAMP, GX_CLAMP);
	GXInvalidateTexAll();
	EXPECT_EQ(Run(), (std::vector<u32>{0x40404040u, 0x40404040u}));
}

// Texels reaching past the end of their memory bank read as zero.
TEST_F(GXTextureTest, TexelsPastTheMemoryBankReadZero)
{
	u8* pucTexture = static_cast<u8*>(OSGetMEM2ArenaHi()) - 32;
	const u8* pucEnd = nullptr;
	ASSERT_TRUE(Host_MemoryBankEnd(pucTexture, &pucEnd));
	ASSERT_EQ(pucEnd, pucTexture + 32);
	std::memset(pucTexture, 0x77, 32);
	GXInitTexObj(&m_xObj, pucTexture, 8, 8, GX_TF_I8, GX_CLAMP, GX_CLAMP, GX_FALSE); // 64 bytes
	GXInitTexObjLOD(&m_xObj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
	GXLoadTexObj(&m_xObj, GX_TEXMAP0);
	Pixel(0, 0, 0.5f, 0.1f);
	Pixel(1, 0, 0.5f, 0.9f);
	testing::internal::CaptureStderr();
	EXPECT_EQ(Run(), (std::vector<u32>{0x77777777u, 0u}));
	GXInvalidateTexAll();
	EXPECT_EQ(Run(), (std::vector<u32>{0x77777777u, 0u}));
	const std::string xLog = testing::internal::GetCapturedStderr();
	EXPECT_NE(xLog.find("(64 bytes) reaches past its memory bank"), std::string::npos) << xLog;
	EXPECT_EQ(xLog.find("reaches past"), xLog.rfind("reaches past")) << "said once: " << xLog;
}

// A manual scale gives texels directly; a map never loaded, or a stage with GX_TEX_DISABLE, reads 0.
TEST_F(GXTextureTest, ManualScaleAndMissingTextures)
{
	LoadGrid(GX_CLAMP, GX_CLAMP);
	Pixel(0, 0, 2.5f, 1.5f);
	GXSetTexCoordScaleManually(GX_TEXCOORD0, GX_TRUE, 1, 1);
	EXPECT_EQ(RunOne(), 0xFF201000u);
	GXSetTexCoordScaleManually(GX_TEXCOORD0, GX_FALSE, 0, 0);
	EXPECT_EQ(RunOne(), 0xFF303000u); // 2.5 and 1.5 of the size: clamped
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP5, GX_COLOR_NULL);
	EXPECT_EQ(RunOne(), 0u);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, static_cast<GXTexMapID>(GX_TEXMAP0 | GX_TEX_DISABLE), GX_COLOR_NULL);
	EXPECT_EQ(RunOne(), 0u);
	// Larger than the console's 1024 x 1024: refused, with a line saying so.
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
	GXInitTexObj(&m_xObj, m_aucTexture.data(), 2048, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
	GXLoadTexObj(&m_xObj, GX_TEXMAP0);
	testing::internal::CaptureStderr();
	EXPECT_EQ(RunOne(), 0u);
	EXPECT_NE(testing::internal::GetCapturedStderr().find("2048 x 4 texels is larger"), std::string::npos);
}
} // namespace
