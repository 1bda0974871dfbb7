#pragma once
// Pictures compared with golden PNGs kept in Tests/Golden: a pixel matches when no channel differs by
// more than the tolerance (2), and a picture when at most a share of its pixels (0.05%) do not. On a
// failure the message gives the count of differing pixels and the worst one, and the picture and a
// difference image (differing pixels red over a dimmed copy of the golden) are written to the test's
// scratch folder. A missing golden fails.
//
// Rewriting goldens on purpose, after a reviewed change of the picture: `make golden`, which runs only
// the tests that compare goldens with VANDRELS_UPDATE_GOLDENS=1 in the environment; each golden they
// compare is written from the picture instead, and they pass. CI never sets it. Look at every golden
// so written before committing it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Test_Picture
{
	u32 m_uWidth = 0, m_uHeight = 0;
	std::vector<u8> m_xRGB; // packed 8-bit RGB, row by row

	// Pixel (x, y): its red, green and blue. Outside the picture (a region beyond its size, or a picture
	// never read because its file was not written) the running test fails and a black pixel stands in,
	// so that a missing screenshot fails its test instead of ending the whole test program.
	const u8* Pixel(u32 x, u32 y) const;
};

// The tolerance of every golden unless a test names its own.
inline constexpr u32 kuGoldenChannelTolerance = 2;
inline constexpr double kdGoldenPixelShare = 0.0005;

struct Test_GoldenTolerance
{
	u32 m_uChannel = kuGoldenChannelTolerance; // largest difference of a channel that counts as equal
	double m_dShare = kdGoldenPixelShare;	   // share of pixels that may differ by more
};

// Whether each channel of a pixel (RGB) is within the tolerance of the colour's (0xRRGGBB).
bool Test_PixelNear(const u8* pucRGB, u32 uRGB, u32 uTolerance = 8);

typedef std::vector<std::pair<u32, u32>> Test_PixelRuns;
// The runs [x0, x1) of row y whose pixels (RGB) the test accepts.
Test_PixelRuns Test_RunsOfRow(const Test_Picture& rxPicture, u32 y, const std::function<bool(const u8*)>& rxLit);

// The share of the pixels of [x0, x1) x [y0, y1) (RGB) that the test accepts.
double Test_PixelShare(const Test_Picture& rxPicture, u32 x0, u32 y0, u32 x1, u32 y1, const std::function<bool(const u8*)>& rxTest);

// A screenshot of an executable's run: the frame and the golden it is compared with.
struct Test_Shot
{
	u32 m_uFrame;
	const char* m_szGolden;
};
// "--screenshot FRAME:DIR/GOLDEN.png" for each shot.
void Test_AddScreenshots(std::vector<std::string>& axArgs, const std::string& xDir, const std::vector<Test_Shot>& axShots);
// Each shot read back from the folder and compared with its golden (a failure of the running test when
// it cannot be read or does not match), in order.
std::vector<Test_Picture> Test_CheckScreenshots(const std::string& xDir, const std::vector<Test_Shot>& axShots);

struct Test_ProgramResult;
// Runs the executable headless on virtual time on a level ("Menu.LoadNamedEpisode" of szLevel; from
// start-up's own front end when szLevel is null) for uFrames frames with the input script at xScript and the extra arguments, taking the shots into xDir;
// checks that it ended with status 0 and "Finished", read every line of the script and logged no load
// failure, then reads the shots back and compares them with their goldens (Test_CheckScreenshots).
// Gives back the run's result in rxResult and the shots (none when the run did not end normally).
std::vector<Test_Picture> Test_RunLevelWithScript(const std::string& xDir, const char* szLevel, const std::string& xScript,
												  u32 uFrames, const std::vector<Test_Shot>& axShots,
												  Test_ProgramResult& rxResult, const std::vector<std::string>& axExtra = {});

// Pixels of [x0, x1) x [y0, y1) whose three channels are all above ucAbove.
u32 Test_CountBrightPixels(const Test_Picture& rxPicture, u32 x0, u32 y0, u32 x1, u32 y1, u8 ucAbove);

// False (with the reason on standard error) when the file is not an 8-bit RGB PNG.
bool Test_ReadPNG(const std::string& xPath, Test_Picture& rxPicture);
// Frame N of a "--dump-frames" folder (frame_NNNNNN.png), a failure when it is not a 640 x 480 picture.
Test_Picture Test_ReadDumpedFrame(const std::string& xFolder, u32 uFrame);
// The "--screenshot" arguments that write frames auFrames into xFolder (made here) under the names a
// dump gives them, for Test_ReadDumpedFrame: a run whose checks look at a few of its frames takes only
// those, where "--dump-frames" would draw and write every frame of it.
std::vector<std::string> Test_ScreenshotsAsDumped(const std::string& xFolder, const std::vector<u32>& auFrames);
// The frame on screen after the next retrace: the display buffer as the video interface shows it,
// converted from its YUV layout.
Test_Picture Test_ShownFrame();
// Compares the picture with Tests/Golden/<xName>.png.
::testing::AssertionResult Test_MatchesGolden(const std::string& xName, const Test_Picture& rxPicture,
											  const Test_GoldenTolerance& rxTolerance = {});
// Compares the picture with an expected one the same way (xName names the files written on a failure).
::testing::AssertionResult Test_MatchesPicture(const std::string& xName, const Test_Picture& rxExpected,
											   const Test_Picture& rxPicture, const Test_GoldenTolerance& rxTolerance = {});
