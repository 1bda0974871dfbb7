/*
 * Reads, compares and measures pictures, and runs the game to take them. A picture comes from a
 * PNG or from the display buffer as packed RGB, and Test_MatchesGolden reads the golden and hands
 * both to Test_MatchesPicture, which does the comparison and writes the evidence of a mismatch.
 * Test_RunLevelWithScript joins the steps for a whole run: it builds the arguments, runs the
 * program, checks its output and passes the shots to Test_CheckScreenshots. The screenshot helpers
 * depend on writer and reader deriving the same file name, from the golden's name or from the
 * frame number.
 */
#include "Tests/Support/Test_Golden.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "Host/GX/Host_GXLeftOut.h"
#include "Host/VI/Host_PNG.h"
#include "Host/VI/Host_Xfb.h"
#include "Host/VI/vi.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
std::string GoldenPath(const std::string& xName) { return std::string(Test_SourceDir()) + "/Tests/Golden/" + xName + ".png"; }

bool Updating()
{
	// Just the exact value "1" switches updating on; with the variable unset or set to "0" goldens
	// are compared as usual.
	const char* szUpdate = std::getenv("VANDRELS_UPDATE_GOLDENS");
	return szUpdate && std::strcmp(szUpdate, "1") == 0;
}

bool Write(const std::string& xPath, const Test_Picture& rxPicture)
{
	return Host_PNGWriteRGB(xPath.c_str(), rxPicture.m_xRGB.data(), rxPicture.m_uWidth, rxPicture.m_uHeight) == nullptr;
}

// Differing pixels red, the rest the golden at a quarter of its brightness.
Test_Picture Difference(const Test_Picture& rxGolden, const Test_Picture& rxActual, u32 uTolerance)
{
	// Both pictures must have the same size, which Test_MatchesPicture checks before calling. A
	// matching channel of 200 comes out as 50, so the red stands out.
	Test_Picture xDiff = rxGolden;
	for (size_t i = 0; i < xDiff.m_xRGB.size(); i += 3)
	{
		bool bDiffers = false;
		for (size_t c = 0; c < 3; ++c)
			bDiffers |= u32(std::abs(int(rxGolden.m_xRGB[i + c]) - int(rxActual.m_xRGB[i + c]))) > uTolerance;
		for (size_t c = 0; c < 3; ++c)
			xDiff.m_xRGB[i + c] = bDiffers ? (c == 0 ? 255 : 0) : u8(rxGolden.m_xRGB[i + c] / 4);
	}
	return xDiff;
}
} // namespace

const u8* Test_Picture::Pixel(u32 x, u32 y) const
{
	const size_t uAt = (size_t(y) * m_uWidth + x) * 3;
	// x needs its own check: in a picture 640 wide, (640, 0) has the same offset as (0, 1) and
	// would quietly read the next row. The byte count is checked too, as the size fields and the
	// data are set separately.
	if (x < m_uWidth && y < m_uHeight && uAt + 3 <= m_xRGB.size())
		return &m_xRGB[uAt];
	// Once a test: a loop over a region of a missing picture would otherwise fail at every pixel.
	static const ::testing::TestInfo* s_pxReported = nullptr;
	const ::testing::TestInfo* pxTest = ::testing::UnitTest::GetInstance()->current_test_info();
	// Outside a running test there is nothing to compare with, so each bad access is reported.
	if (!pxTest || pxTest != s_pxReported)
	{
		s_pxReported = pxTest;
		ADD_FAILURE() << "pixel (" << x << ", " << y << ") is outside the " << m_uWidth << "x" << m_uHeight
					  << " picture" << (m_xRGB.empty() ? " (a picture that was never read)" : "");
	}
	// Static, so that the returned pointer stays valid after the call.
	static const u8 s_aucBlack[3] = {};
	return s_aucBlack;
}

bool Test_ReadPNG(const std::string& xPath, Test_Picture& rxPicture)
{
	png_image xImage;
	// libpng's simplified API wants the structure zeroed and its version set before the first
	// call.
	std::memset(&xImage, 0, sizeof(xImage));
	xImage.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&xImage, xPath.c_str()))
	{
		std::fprintf(stderr, "cannot read %s: %s\n", xPath.c_str(), xImage.message);
		return false;
	}
	// Set between the two read calls: it tells libpng to deliver three bytes a pixel, and
	// PNG_IMAGE_SIZE below works out the buffer from it. The row stride of 0 passed later means
	// rows without padding.
	xImage.format = PNG_FORMAT_RGB;
	rxPicture.m_uWidth = xImage.width;
	rxPicture.m_uHeight = xImage.height;
	rxPicture.m_xRGB.assign(PNG_IMAGE_SIZE(xImage), 0);
	if (!png_image_finish_read(&xImage, nullptr, rxPicture.m_xRGB.data(), 0, nullptr))
	{
		std::fprintf(stderr, "cannot read %s: %s\n", xPath.c_str(), xImage.message);
		return false;
	}
	return true;
}

namespace
{
std::string DumpedFrameName(u32 uFrame)
{
	char acName[32];
	// Frame 120 gives "/frame_000120.png"; the leading slash lets callers append the name straight
	// to a folder.
	std::snprintf(acName, sizeof(acName), "/frame_%06u.png", uFrame);
	return acName;
}
} // namespace

std::vector<std::string> Test_ScreenshotsAsDumped(const std::string& xFolder, const std::vector<u32>& auFrames)
{
	std::filesystem::create_directories(xFolder);
	std::vector<std::string> axArgs;
	for (u32 uFrame : auFrames)
		axArgs.insert(axArgs.end(), {"--screenshot", std::to_string(uFrame) + ":" + xFolder + DumpedFrameName(uFrame)});
	return axArgs;
}

Test_Picture Test_ReadDumpedFrame(const std::string& xFolder, u32 uFrame)
{
	const std::string xName = DumpedFrameName(uFrame);
	Test_Picture xPicture;
	// These checks do not stop the test: after a failed read the caller still gets a picture,
	// whose pixels Pixel() answers for.
	EXPECT_TRUE(Test_ReadPNG(xFolder + xName, xPicture)) << xFolder + xName;
	EXPECT_EQ(xPicture.m_uWidth * xPicture.m_uHeight, 640u * 480u) << xFolder + xName;
	return xPicture;
}

::testing::AssertionResult Test_MatchesGolden(const std::string& xName, const Test_Picture& rxPicture,
											  const Test_GoldenTolerance& rxTolerance)
{
	const std::string xGoldenPath = GoldenPath(xName);
	// Updating returns before any golden is read, so a golden that does not exist yet can be made
	// this way.
	if (Updating())
		return Write(xGoldenPath, rxPicture) ? ::testing::AssertionSuccess()
											 : ::testing::AssertionFailure() << "cannot write " << xGoldenPath;
	Test_Picture xGolden;
	if (!Test_ReadPNG(xGoldenPath, xGolden))
		return ::testing::AssertionFailure() << "no golden " << xGoldenPath;
	return Test_MatchesPicture(xName, xGolden, rxPicture, rxTolerance);
}

::testing::AssertionResult Test_MatchesPicture(const std::string& xName, const Test_Picture& rxExpected,
											   const Test_Picture& rxPicture, const Test_GoldenTolerance& rxTolerance)
{
	if (rxExpected.m_uWidth != rxPicture.m_uWidth || rxExpected.m_uHeight != rxPicture.m_uHeight)
		return ::testing::AssertionFailure() << xName << ": " << rxPicture.m_uWidth << "x" << rxPicture.m_uHeight
											 << " against " << rxExpected.m_uWidth << "x" << rxExpected.m_uHeight;
	// The loop below walks both buffers through raw pointers up to the expected one's size, so
	// equal byte counts are a precondition and not just a nicer message.
	if (rxExpected.m_xRGB.size() != rxPicture.m_xRGB.size())
		return ::testing::AssertionFailure() << xName << ": " << rxPicture.m_xRGB.size() << " bytes of pixels against "
											 << rxExpected.m_xRGB.size();
	// Read through pointers: the tests' code is built unoptimised, where a container or library call a
	// channel would cost more than the comparison.
	const u8* pucExpected = rxExpected.m_xRGB.data();
	const u8* pucPicture = rxPicture.m_xRGB.data();
	size_t uDiffering = 0, uWorst = 0;
	u32 uWorstDifference = 0;
	for (size_t i = 0; i < rxExpected.m_xRGB.size(); i += 3)
	{
		// A pixel's difference is that of its worst channel, not the sum: (10, 20, 30) against
		// (12, 25, 30) gives 5.
		u32 uDifference = 0;
		for (size_t c = 0; c < 3; ++c)
		{
			const int iDelta = int(pucExpected[i + c]) - int(pucPicture[i + c]);
			const u32 uDelta = u32(iDelta < 0 ? -iDelta : iDelta);
			uDifference = uDelta > uDifference ? uDelta : uDifference;
		}
		uDiffering += uDifference > rxTolerance.m_uChannel;
		if (uDifference > uWorstDifference)
			uWorstDifference = uDifference, uWorst = i / 3;
	}
	const size_t uPixels = size_t(rxExpected.m_uWidth) * rxExpected.m_uHeight;
	// At 640 x 480 the default share allows 153.6 pixels, so 153 differing pixels pass and 154
	// fail.
	if (double(uDiffering) <= rxTolerance.m_dShare * double(uPixels))
		return ::testing::AssertionSuccess();
	const std::string xFolder = Test_ScratchDir(Test_CurrentTestName() + "-golden");
	Write(xFolder + "/" + xName + "-actual.png", rxPicture);
	Write(xFolder + "/" + xName + "-diff.png", Difference(rxExpected, rxPicture, rxTolerance.m_uChannel));
	// uWorst counts pixels, not bytes: 1285 in a picture 640 wide is (5, 2).
	const u32 x = u32(uWorst % rxExpected.m_uWidth), y = u32(uWorst / rxExpected.m_uWidth);
	const u8* pucWas = rxExpected.Pixel(x, y);
	const u8* pucIs = rxPicture.Pixel(x, y);
	return ::testing::AssertionFailure() << xName << ": " << uDiffering << " of " << uPixels
										 << " pixels differ from what was expected; the worst, at (" << x << ", " << y
										 << "), is (" << int(pucIs[0]) << ", " << int(pucIs[1]) << ", " << int(pucIs[2])
										 << ") for (" << int(pucWas[0]) << ", " << int(pucWas[1]) << ", " << int(pucWas[2])
										 << "); see " << xFolder;
}

Test_Picture Test_ShownFrame()
{
	// Waiting comes first, so that the buffer asked for below is the one on screen after the
	// retrace.
	VIWaitForRetrace();
	Test_Picture xPicture;
	xPicture.m_uWidth = Kelvo_GX::s_xRenderModeObj.fbWidth;
	xPicture.m_uHeight = Kelvo_GX::s_xRenderModeObj.xfbHeight;
	xPicture.m_xRGB.assign(size_t(xPicture.m_uWidth) * xPicture.m_uHeight * 3, 0);
	const u8* pucXfb = static_cast<const u8*>(VIGetCurrentFrameBuffer());
	// Such a buffer does not hold the real picture, so the test fails and the result stays black,
	// as it also does when there is no buffer yet.
	if (pucXfb && Host_GXHoldsLeftOut(pucXfb))
		ADD_FAILURE() << "the shown frame was copied from a frame buffer whose draws were left out";
	else if (pucXfb)
		Host_XfbToRGB(pucXfb, xPicture.m_uWidth, xPicture.m_uHeight, xPicture.m_xRGB.data());
	return xPicture;
}

bool Test_PixelNear(const u8* pucRGB, u32 uRGB, u32 uTolerance)
{
	// The shifts are 16, 8 and 0, so 0x102030 is compared as 0x10, 0x20, 0x30. The first channel
	// too far off settles it.
	for (u32 c = 0; c < 3; ++c)
		if (u32(std::abs(int(pucRGB[c]) - int(uRGB >> (16 - 8 * c) & 0xFF))) > uTolerance)
			return false;
	return true;
}

Test_PixelRuns Test_RunsOfRow(const Test_Picture& rxPicture, u32 y, const std::function<bool(const u8*)>& rxLit)
{
	Test_PixelRuns axRuns;
	for (u32 x = 0; x < rxPicture.m_uWidth; ++x)
		if (rxLit(rxPicture.Pixel(x, y)))
		{
			// A run's end is exclusive, so a pixel continues the last run exactly when that end
			// equals x: lit pixels 3, 4, 5 and 9 give [3, 6) and [9, 10).
			if (axRuns.empty() || axRuns.back().second != x)
				axRuns.push_back({x, x + 1});
			else
				++axRuns.back().second;
		}
	return axRuns;
}

u32 Test_CountBrightPixels(const Test_Picture& rxPicture, u32 x0, u32 y0, u32 x1, u32 y1, u8 ucAbove)
{
	u32 uCount = 0;
	for (u32 y = y0; y < y1; ++y)
		for (u32 x = x0; x < x1; ++x)
		{
			const u8* puc = rxPicture.Pixel(x, y);
			// Strictly above in all three channels, so a saturated red does not count as bright.
			uCount += puc[0] > ucAbove && puc[1] > ucAbove && puc[2] > ucAbove;
		}
	return uCount;
}

double Test_PixelShare(const Test_Picture& rxPicture, u32 x0, u32 y0, u32 x1, u32 y1, const std::function<bool(const u8*)>& rxTest)
{
	u32 uCount = 0;
	for (u32 y = y0; y < y1; ++y)
		for (u32 x = x0; x < x1; ++x)
			uCount += rxTest(rxPicture.Pixel(x, y)) ? 1 : 0;
	// The divisor is the region's area, so the region must hold at least one pixel. Parts of it
	// outside the picture are tested as black and fail the test through Pixel().
	return double(uCount) / double((x1 - x0) * (y1 - y0));
}

void Test_AddScreenshots(std::vector<std::string>& axArgs, const std::string& xDir, const std::vector<Test_Shot>& axShots)
{
	for (const Test_Shot& rxShot : axShots)
	{
		axArgs.push_back("--screenshot");
		axArgs.push_back(std::to_string(rxShot.m_uFrame) + ":" + xDir + "/" + rxShot.m_szGolden + ".png");
	}
}

std::vector<Test_Picture> Test_CheckScreenshots(const std::string& xDir, const std::vector<Test_Shot>& axShots)
{
	// Sized up front, so that a shot that cannot be read leaves an empty picture in its place and
	// the others keep their indexes.
	std::vector<Test_Picture> axPictures(axShots.size());
	for (size_t i = 0; i < axShots.size(); ++i)
	{
		if (!Test_ReadPNG(xDir + "/" + axShots[i].m_szGolden + ".png", axPictures[i]))
		{
			ADD_FAILURE() << "no screenshot of frame " << axShots[i].m_uFrame;
			continue;
		}
		EXPECT_TRUE(Test_MatchesGolden(axShots[i].m_szGolden, axPictures[i]));
	}
	return axPictures;
}

std::vector<Test_Picture> Test_RunLevelWithScript(const std::string& xDir, const char* szLevel, const std::string& xScript,
												  u32 uFrames, const std::vector<Test_Shot>& axShots,
												  Test_ProgramResult& rxResult, const std::vector<std::string>& axExtra)
{
	std::vector<std::string> axArgs = {"--headless", "--virtual-time"};
	if (szLevel)
		axArgs.insert(axArgs.end(), {"--exec", std::string("Menu.LoadNamedEpisode ") + szLevel});
	// The caller's extra arguments go in ahead of the frame count, script and shots.
	axArgs.insert(axArgs.end(), axExtra.begin(), axExtra.end());
	axArgs.insert(axArgs.end(), {"--frames", std::to_string(uFrames), "--input", xScript});
	Test_AddScreenshots(axArgs, xDir, axShots);
	rxResult = Test_RunVandrels(axArgs);
	// A run that ended badly may have left shots out, so its error output is reported and no
	// goldens are compared or rewritten.
	if (rxResult.m_iExitStatus != 0)
	{
		ADD_FAILURE() << "exit status " << rxResult.m_iExitStatus << "\n" << rxResult.m_xStderr;
		return {};
	}
	// From here on failures are recorded without returning, so the shots are still compared and
	// one run shows all its problems.
	EXPECT_NE(rxResult.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(rxResult.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_EQ(Test_ReadFile(rxResult.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	return Test_CheckScreenshots(xDir, axShots);
}
