// Debug text and debug lines: blocks and their shared buffer, frame counts and identifiers, the
// limits; line sets and boxes; both drawn at the end of the frame, checked by their pixels.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugLineRender.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
class Kelvo_DebugText_Test : public ::testing::Test
{
protected:
	Kelvo_DebugText_Test() { Kelvo_DebugText::Reset(); }
	~Kelvo_DebugText_Test() override { Kelvo_DebugText::Reset(); }
};

TEST_F(Kelvo_DebugText_Test, BlocksLastTheirFramesAndAnIdentifierReusesItsBlock)
{
	Kelvo_DebugText::AddTextBlock(2, 3, 0xFFFFFFFF, 0, "one %u", 1u);
	Kelvo_DebugText::AddTextBlock(0, 0, 0xFF00FF00, 0x03000000, "three");
	Kelvo_DebugText::AddTextBlock(5, 5, 0xFFFFFFFF, 0x00070000, "old");
	Kelvo_DebugText::AddTextBlock(6, 6, 0xFFFFFFFF, 0x00070000, "new");
	ASSERT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 3u);
	EXPECT_STREQ(Kelvo_DebugText::GetBlock(0).szText, "one 1");
	EXPECT_EQ(Kelvo_DebugText::GetBlock(0).iFormatFlags, 0x01000000) << "a count of 0 means one frame";
	EXPECT_STREQ(Kelvo_DebugText::GetBlock(2).szText, "new");
	EXPECT_EQ(Kelvo_DebugText::GetBlock(2).uX, 6u);

	Kelvo_DebugText::AddTextBlock(7, 7, 0xFFFFFFFF, 0x02000000, "%s", "100%d%s");
	Kelvo_DebugText::RenderAll();
	ASSERT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 2u);
	EXPECT_STREQ(Kelvo_DebugText::GetBlock(0).szText, "three");
	EXPECT_STREQ(Kelvo_DebugText::GetBlock(1).szText, "100%d%s") << "a kept text is kept as it stands, never expanded again";
	EXPECT_EQ(Kelvo_DebugText::GetBlock(1).iFormatFlags, 0x01000000);
	EXPECT_EQ(Kelvo_DebugText::GetBlock(0).uColour, 0xFF00FF00u);
	Kelvo_DebugText::RenderAll();
	EXPECT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 1u);
	EXPECT_STREQ(Kelvo_DebugText::GetBlock(0).szText, "three");
	Kelvo_DebugText::RenderAll();
	EXPECT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 0u);
}

TEST_F(Kelvo_DebugText_Test, TheThirtyThirdBlockAndTextBeyondTheBufferAreDropped)
{
	for (u32 i = 0; i < 33; ++i)
		Kelvo_DebugText::AddTextBlock(0, i, 0xFFFFFFFF, 0, "%u", i);
	EXPECT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 32u);
	Kelvo_DebugText::Reset();

	const std::string xLong(700, 'x');
	Kelvo_DebugText::AddTextBlock(0, 0, 0xFFFFFFFF, 0, "%s", xLong.c_str());
	Kelvo_DebugText::AddTextBlock(0, 1, 0xFFFFFFFF, 0, "%s", xLong.c_str());
	EXPECT_EQ(std::string(Kelvo_DebugText::GetBlock(1).szText).size(), 1024u - 701u - 1u) << "cut to what is left";
	Kelvo_DebugText::AddTextBlock(0, 2, 0xFFFFFFFF, 0, "more");
	EXPECT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 2u);
}

TEST(Kelvo_DebugLineRender, ABoxGivesItsTwelveEdgesTurnedAndPlacedWhileTheSetHasRoom)
{
	Kelvo_DebugLineRender::Initialise();
	Kelvo_DebugLineRender_LineSet* pxSet = Kelvo_DebugLineRender::s_pxOneShotLineSet;
	Kelvo_Matrix_3x3 I;
	I.Identity();
	EXPECT_EQ(pxSet->AddBoundingBox(Kelvo_Bounding_Box(0, 1, 0, 2, 0, 3), Kelvo_Vector_3(10, 0, 0), I, 0xFF123456), 12u);
	EXPECT_EQ(pxSet->m_pxSingleLines[0].m_xStart, Kelvo_Vector_3(10, 0, 0));
	EXPECT_EQ(pxSet->m_pxSingleLines[0].m_xEnd, Kelvo_Vector_3(10, 2, 0));
	EXPECT_EQ(pxSet->m_pxSingleLines[1].m_xEnd, Kelvo_Vector_3(11, 2, 0));
	pxSet->m_uNumLines = 1020;
	EXPECT_EQ(pxSet->AddBoundingBox(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1), Kelvo_Vector_3(0, 0, 0), I, 0), 4u);
	EXPECT_FALSE(pxSet->AddLine(Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(1, 1, 1), 0));
	Kelvo_DebugLineRender::Render();
	EXPECT_EQ(pxSet->m_uNumLines, 0u) << "one frame only";
	Kelvo_DebugLineRender::Shutdown();
	EXPECT_EQ(Kelvo_DebugLineRender::s_pxOneShotLineSet, nullptr);
}
// A test atlas (IA8): the glyph of 'A' (cell row 4, column 1) opaque white in its 10 x 14 texels, the
// rest of its cell opaque dark grey, every other cell clear; sampled nearest, as the demo disc's is.
std::vector<u8> TestAtlas()
{
	std::vector<u32> auARGB(256 * 256, 0x00000000);
	for (u32 y = 64; y < 80; ++y)
		for (u32 x = 16; x < 32; ++x)
			auARGB[y * 256 + x] = (x >= 17 && x < 27 && y >= 65 && y < 79) ? 0xFFFFFFFF : 0xFF404040;
	Tool_TPLImage xAtlas;
	xAtlas.m_usWidth = xAtlas.m_usHeight = 256;
	xAtlas.m_uFormat = TOOL_TPL_IA8;
	xAtlas.m_uMinFilter = xAtlas.m_uMagFilter = 0;
	xAtlas.m_xTexels = Tool_TileTexels(TOOL_TPL_IA8, auARGB, 256, 256);
	return Tool_WriteTPL({xAtlas});
}

typedef Test_PixelRuns PixelRuns;

// The runs [x0, x1) of a row whose green is above 128.
PixelRuns Runs(const Test_Picture& rxPicture, u32 y)
{
	return Test_RunsOfRow(rxPicture, y, [](const u8* puc) { return puc[1] > 128; });
}

// The rows in which anything is lit (any channel above 32).
std::pair<u32, u32> LitRows(const Test_Picture& rxPicture)
{
	u32 y0 = 480, y1 = 0;
	for (u32 y = 0; y < 480; ++y)
		for (u32 x = 0; x < 640; ++x)
			if (rxPicture.Pixel(x, y)[0] > 32 || rxPicture.Pixel(x, y)[1] > 32 || rxPicture.Pixel(x, y)[2] > 32)
			{
				y0 = std::min(y0, y);
				y1 = std::max(y1, y + 1);
			}
	return {y0, y1};
}

class Kelvo_DebugText_DrawTest : public ::testing::Test
{
protected:
	Kelvo_DebugText_DrawTest()
	{
		m_xDisc.WriteWhitePixel();
		m_xDisc.Write("graphics/tools/font.tpl", TestAtlas());
		Kelvo_DebugText::Initialise();
	}
	~Kelvo_DebugText_DrawTest() override { Kelvo_DebugText::Shutdown(); }

	Test_Disc m_xDisc;
	Test_Render m_xRender;
};
} // namespace

// Cells of 10 x 14 pixels, placed at whole pixels less half a pixel: "A" at column 2, row 3 starts at
// (19.5, 41.5) and covers pixels 19 to 28 of rows 41 to 54, in the block's colour; each character
// moves on 10 pixels, a space or a glyph the atlas leaves clear draws nothing.
TEST_F(Kelvo_DebugText_DrawTest, TextIsDrawnInCellsFromTheAtlasAtItsAlignment)
{
	ASSERT_GE(Kelvo_DebugText::s_iFontTextureIndex, 0);
	EXPECT_GT(Kelvo_Texture_Management::Loaded[Kelvo_DebugText::s_iFontTextureIndex], 0) << "loaded with the persistent group";
	const struct
	{
		u32 m_uX, m_uY;
		s32 m_iFlags;
		const char* m_szText;
		PixelRuns m_axRuns;
	} axCases[] = {
		{2, 3, 0, "A", {{19, 29}}},
		{2, 3, 0, "AB A", {{19, 29}, {49, 59}}},
		{10, 3, 0x1, "AAA", {{69, 99}}},	   // right-aligned: ends at column 10
		{10, 3, 0x2, "AAA", {{84, 114}}},	   // centred on it
		{10, 3, 0x3, "AA", {{79, 99}}},		   // bit 0 wins
		{0, 3, 0x00050000, "A", {{0, 9}}},	   // an identifier changes nothing; the first half-pixel is off screen
	};
	for (const auto& rxCase : axCases)
	{
		const Test_Picture xPicture = Test_Render::Drawn(
			[&] { Kelvo_DebugText::AddTextBlock(rxCase.m_uX, rxCase.m_uY, 0xFF00FF00, rxCase.m_iFlags, "%s", rxCase.m_szText); });
		EXPECT_EQ(Runs(xPicture, 41), rxCase.m_axRuns) << rxCase.m_szText << " flags " << rxCase.m_iFlags;
		EXPECT_EQ(Runs(xPicture, 54), rxCase.m_axRuns) << rxCase.m_szText << " flags " << rxCase.m_iFlags;
		EXPECT_EQ(LitRows(xPicture), std::make_pair(41u, 55u)) << "nothing of the cell's margin shows";
		EXPECT_EQ(xPicture.Pixel(rxCase.m_axRuns[0].first + 2, 47)[0], 0) << "drawn in green";
	}
	EXPECT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 0u);
}

// A three-frame block is drawn at the end of three frames and gone from the fourth; the 33rd block
// of a frame is not drawn.
TEST_F(Kelvo_DebugText_DrawTest, BlocksAreDrawnForTheirFramesAndOnlyThirtyTwoAFrame)
{
	Kelvo_DebugText::AddTextBlock(0, 1, 0xFF00FF00, 0x03000000, " A");
	for (u32 uFrame = 0; uFrame < 4; ++uFrame)
	{
		const Test_Picture xPicture = Test_Render::Drawn([] {});
		EXPECT_EQ(Runs(xPicture, 20), (uFrame < 3 ? PixelRuns{{9, 19}} : PixelRuns{})) << "frame " << uFrame;
	}
	const Test_Picture xPicture = Test_Render::Drawn([] {
		for (u32 i = 0; i < 33; ++i)
			Kelvo_DebugText::AddTextBlock(2 * i, 10, 0xFF00FF00, 0, "A");
	});
	EXPECT_EQ(Runs(xPicture, 145).size(), 32u);
	EXPECT_EQ(Runs(xPicture, 145).back(), std::make_pair(619u, 629u));
}

// The one-shot set's lines are drawn through the renderer's line drawing at the end of the frame they
// were added in, and not again.
TEST(Kelvo_DebugLineRender_Draw, OneShotLinesAreDrawnAtTheEndOfTheirFrameOnly)
{
	Test_Disc xDisc;
	xDisc.WriteWhitePixel();
	Test_Render xRender;
	// Straight ahead at the camera's height: the row just above the screen's middle.
	auto Lit = [](const Test_Picture& rxPicture) { return Runs(rxPicture, 239); };
	const Test_Picture xFirst = Test_Render::Drawn([] {
		Kelvo_Render::ApplyCameraSettings();
		ASSERT_TRUE(Kelvo_DebugLineRender::s_pxOneShotLineSet->AddLine(Kelvo_Vector_3(-1, 0, 5), Kelvo_Vector_3(1, 0, 5), 0xFF00FF00));
	});
	ASSERT_EQ(Lit(xFirst).size(), 1u);
	EXPECT_LT(Lit(xFirst)[0].first, 320u);
	EXPECT_GT(Lit(xFirst)[0].second, 320u);
	EXPECT_EQ(Kelvo_DebugLineRender::s_pxOneShotLineSet->m_uNumLines, 0u);
	EXPECT_TRUE(Lit(Test_Render::Drawn([] { Kelvo_Render::ApplyCameraSettings(); })).empty()) << "one frame only";
}
