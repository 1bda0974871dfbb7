// Debug text and debug lines: blocks and their shared buffer, frame counts and identifiers, the
// limits; line sets and boxes.
#include <gtest/gtest.h>

#include <string>

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugLineRender.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"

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

	Kelvo_DebugText::RenderAll();
	ASSERT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 1u);
	EXPECT_STREQ(Kelvo_DebugText::GetBlock(0).szText, "three");
	EXPECT_EQ(Kelvo_DebugText::GetBlock(0).uColour, 0xFF00FF00u);
	Kelvo_DebugText::RenderAll();
	EXPECT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 1u);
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
} // namespace
