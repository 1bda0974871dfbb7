// Draws left out: they write no pixel, a clearing copy over their reach forgets them, and every way a
// later picture could read what they would have drawn (a drawn draw over them, a peek, a texture
// copied from them) stops the program instead.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "Host/GX/Host_GXLeftOut.h"
#include "Host/OS/Host_BE.h"
#include "Host/OS/Host_Exit.h"
#include "Host/OS/OSArena.h"
#include "Tests/Host/GX/GXTestScene.h"

namespace
{
bool s_bDraw = true;
bool Filter() { return s_bDraw; }

class GXLeftOutTest : public GXTestScene
{
protected:
	void SetUp() override
	{
		GXTestScene::SetUp();
		s_bDraw = true;
		m_pfnOld = Host_GXSetDrawFilter(Filter);
	}
	void TearDown() override
	{
		Host_GXSetDrawFilter(m_pfnOld);
		Host_GXLeftOutReset();
	}

	// A red rectangle left out, within the scissor box [0, 64) x [0, 32).
	static void LeaveOutARect()
	{
		GXSetScissor(0, 0, 64, 32);
		s_bDraw = false;
		Rect(0, 0, 64, 32, 0, 0xFF0000FFu);
		s_bDraw = true;
		GXSetScissor(0, 0, 640, 528);
	}

	static void CopyTexture(void* pDest, u16 usSize, GXBool bClear)
	{
		GXSetTexCopySrc(0, 0, usSize, usSize);
		GXSetTexCopyDst(usSize, usSize, GX_TF_RGB565, GX_FALSE);
		GXCopyTex(pDest, bClear);
	}

	Host_GXDrawFilter m_pfnOld = nullptr;
	static constexpr u32 GREEN = 0x00FF00FFu;
};

// The left-out rectangle writes nothing; its copy holds missing pixels, until a copy of drawn ones
// rewrites it. The display copy's clear covers its reach, so the frame after it draws and is read as
// if the rectangle had been drawn and cleared. A display copy of missing pixels writes none of its
// lines, which nothing may show, and still clears.
TEST_F(GXLeftOutTest, LeftOutDrawsWriteNothingAndAClearingCopyForgetsThem)
{
	std::vector<u8> aucXfb(640 * 480 * 2, 0xA5);
	LeaveOutARect();
	GXCopyDisp(aucXfb.data(), GX_TRUE);
	EXPECT_TRUE(Host_GXHoldsLeftOut(aucXfb.data()));
	EXPECT_TRUE(Host_GXHoldsLeftOut(aucXfb.data() + aucXfb.size() - 1));
	EXPECT_FALSE(Host_GXHoldsLeftOut(aucXfb.data() + aucXfb.size()));
	EXPECT_EQ(std::count(aucXfb.begin(), aucXfb.end(), u8(0xA5)), std::ptrdiff_t(aucXfb.size())) << "no line written";
	EXPECT_EQ(Count(BLACK), 640 * 480) << "nothing drawn, all cleared";
	Rect(0, 0, 32, 32, 0, GREEN);
	EXPECT_EQ(Count(ToARGB(GREEN)), 32 * 32);
	GXCopyDisp(aucXfb.data(), GX_TRUE);
	EXPECT_FALSE(Host_GXHoldsLeftOut(aucXfb.data()));
	EXPECT_EQ(std::count(aucXfb.begin(), aucXfb.end(), u8(0xA5)), 0) << "every line written from drawn pixels";

	// A copy without a clear, or one whose clear misses part of the reach, keeps it.
	LeaveOutARect();
	GXSetDispCopySrc(0, 0, 640, 16);
	GXCopyDisp(aucXfb.data(), GX_TRUE);
	EXPECT_TRUE(Host_GXHoldsLeftOut(aucXfb.data()));
	EXPECT_EXIT(Peek(10, 20), ::testing::ExitedWithCode(HOST_EXIT_PANIC), "a peek at \\(10, 20\\) meets pixels of draws left out");
	EXPECT_EQ(Peek(100, 20), BLACK) << "beyond the reach";
}

// After a left-out draw whose reach nothing cleared, a drawn draw whose scissor box meets the reach
// stops the program (wherever its primitive lies); one scissored beside it draws.
TEST_F(GXLeftOutTest, ADrawnDrawOverMissingPixelsStops)
{
	LeaveOutARect();
	GXSetScissor(64, 0, 576, 480);
	Rect(100, 0, 132, 32, 0, GREEN);
	EXPECT_EQ(Count(ToARGB(GREEN), 64), 32 * 32);
	GXSetScissor(0, 0, 640, 480);
	EXPECT_EXIT(Rect(100, 100, 110, 110, 0, GREEN), ::testing::ExitedWithCode(HOST_EXIT_PANIC),
				"a drawn draw meets pixels of draws left out \\(box 0, 0 to 64, 32\\)");
}

// A texture copied from missing pixels may be copied over, but not sampled by a drawn draw until a copy
// of drawn pixels rewrites it; its texels are not written (nothing may read them).
TEST_F(GXLeftOutTest, ATextureCopiedFromMissingPixelsIsNotSampled)
{
	alignas(32) static u8 s_aucTexture[32 * 32 * 2];
	std::fill(std::begin(s_aucTexture), std::end(s_aucTexture), u8(0xA5));
	LeaveOutARect();
	CopyTexture(s_aucTexture, 32, GX_FALSE);
	EXPECT_TRUE(Host_GXHoldsLeftOut(s_aucTexture));
	EXPECT_TRUE(Host_GXHoldsLeftOut(s_aucTexture + sizeof(s_aucTexture) - 1)) << "the whole texture";
	EXPECT_EQ(std::count(std::begin(s_aucTexture), std::end(s_aucTexture), u8(0xA5)), std::ptrdiff_t(sizeof(s_aucTexture)))
		<< "no texel written";
	GXSetDispCopySrc(0, 0, 640, 480);
	GXCopyDisp(nullptr, GX_TRUE); // the reach cleared
	GXTexObj xTexture;
	GXInitTexObj(&xTexture, s_aucTexture, 32, 32, GX_TF_RGB565, GX_CLAMP, GX_CLAMP, GX_FALSE);
	GXLoadTexObj(&xTexture, GX_TEXMAP0);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
	EXPECT_EXIT(Rect(100, 100, 110, 110, 0, GREEN), ::testing::ExitedWithCode(HOST_EXIT_PANIC),
				"a drawn draw samples a copy of pixels of draws left out \\(texture map 0\\)");
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
	Rect(0, 0, 32, 32, 0, GREEN);
	CopyTexture(s_aucTexture, 32, GX_FALSE);
	EXPECT_FALSE(Host_GXHoldsLeftOut(s_aucTexture)) << "copied again from drawn pixels";
	EXPECT_EQ(Host_Endian::Load<u16>(s_aucTexture), 0x07E0) << "green, written as RGB565";
}

// A left-out draw reads none of its vertices, yet its indexed reads outside their arrays are reported
// as a drawn draw's are: a triangle list naming a position past its memory bank's end twice (a
// repeated vertex reads again) reads outside it twice either way, and the drawn one draws.
TEST_F(GXLeftOutTest, ALeftOutDrawReportsItsReadsOutsideTheArraysAsADrawnOne)
{
	u8* pucArray = static_cast<u8*>(OSGetMEM2ArenaHi()) - 24; // room for positions 0 and 1 only
	const f32 afPoints[6] = {100.5f, 20.5f, 0, 100.5f, 100.5f, 0};
	for (int i = 0; i < 6; ++i)
		Host_Endian::Store<f32>(pucArray + 4 * i, afPoints[i]);
	GXSetVtxDesc(GX_VA_POS, GX_INDEX8);
	GXSetArray(GX_VA_POS, pucArray, 12);
	auto Draw = [](bool bDraw) {
		s_bDraw = bDraw;
		testing::internal::CaptureStderr();
		GXBegin(GX_TRIANGLES, GX_VTXFMT0, 6);
		for (const u8 ucIndex : {0, 1, 2, 2, 1, 0}) // (0, 0) where the reads fall outside
		{
			GXPosition1x8(ucIndex);
			GXColor1u32(GREEN);
		}
		GXEnd();
		s_bDraw = true;
		return testing::internal::GetCapturedStderr();
	};
	const std::string xLeftOut = Draw(false);
	EXPECT_NE(xLeftOut.find("GX: immediate: 2 indexed reads outside their arrays"), std::string::npos) << xLeftOut;
	GXCopyDisp(nullptr, GX_TRUE); // the reach cleared
	const std::string xDrawn = Draw(true);
	EXPECT_NE(xDrawn.find("GX: immediate: 2 indexed reads outside their arrays"), std::string::npos) << xDrawn;
	EXPECT_GT(Count(ToARGB(GREEN)), 1000);
}
} // namespace
