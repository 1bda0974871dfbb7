// The picture helpers on a picture that is not there: a screenshot whose run was killed before it was
// written leaves an empty picture, and reading its pixels fails the test (once) instead of reading
// outside it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "Tests/Support/Test_Golden.h"

TEST(Test_Picture, AMissingScreenshotFailsTheTestOnceAndShowsNoPixels)
{
	Test_Picture xMissing;
	::testing::internal::CaptureStderr();
	EXPECT_FALSE(Test_ReadPNG("/nonexistent/frame_90.png", xMissing));
	::testing::internal::GetCapturedStderr();
	u32 uBright = 99;
	EXPECT_NONFATAL_FAILURE(uBright = Test_CountBrightPixels(xMissing, 305, 140, 365, 200, 235),
							"(305, 140) is outside the 0x0 picture (a picture that was never read)");
	EXPECT_EQ(uBright, 0u);
}

TEST(Test_Picture, PixelsBeyondItsEdgeFailTheTestAndCountAsBlack)
{
	Test_Picture xWhite;
	xWhite.m_uWidth = 4, xWhite.m_uHeight = 2;
	xWhite.m_xRGB.assign(4 * 2 * 3, 255);
	EXPECT_EQ(Test_CountBrightPixels(xWhite, 0, 0, 4, 2, 200), 8u);
	EXPECT_EQ(Test_RunsOfRow(xWhite, 1, [](const u8* puc) { return puc[0] == 255; }), (Test_PixelRuns{{0, 4}}));
	u32 uBright = 0;
	EXPECT_NONFATAL_FAILURE(uBright = Test_CountBrightPixels(xWhite, 2, 1, 6, 3, 200), "(4, 1) is outside the 4x2 picture");
	EXPECT_EQ(uBright, 2u);
}
