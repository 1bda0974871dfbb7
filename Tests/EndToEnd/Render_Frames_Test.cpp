// The render front end end to end, in process: brought up headless on virtual time, 120 frames drawn
// through BeginFrame and EndFrame with a camera placed, debug lines and boxes and the statistics
// overlay on, the shown frames written through the PNG sink and looked at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
constexpr u32 kuFrames_RenderFrames = 120;
constexpr u32 kuRed = 0xFFFF0000u, kuGreen = 0xFF00FF00u, kuBlue = 0xFF4080FFu, kuYellow = 0xFFFFFF00u;

const Kelvo_Vector_3 kxLineStart(-3.0f, 0.0f, 6.0f), kxLineEnd(3.0f, 0.0f, 6.0f);
const Kelvo_Vector_3 kxUpStart(0.0f, -2.5f, 8.0f), kxUpEnd(0.0f, 0.5f, 8.0f);
const Kelvo_Bounding_Box kxBox(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
const Kelvo_Vector_3 kxBoxPosition(2.0f, -1.5f, 9.0f);
// Flat in y: draws nothing.
const Kelvo_Bounding_Box kxFlatBox(-1.0f, 1.0f, 0.5f, 0.5f, -1.0f, 1.0f);

// The frames shown during the run's main-loop frames 0 (black), 1 (the first drawing), 60 and 119.
const u32 kauShown[] = {0, 1, 60, 119};

struct RenderRun
{
	std::vector<Test_Picture> m_axFrames;
	Kelvo_Vector_3 m_xLineMidPixel;
};

void Draw()
{
	Kelvo_Render::ApplyCameraSettings();
	Kelvo_Render::RenderLine(kxLineStart, kxLineEnd, kuRed);
	Kelvo_Render::RenderLine(kxUpStart, kxUpEnd, kuGreen);
	Kelvo_Matrix_3x3 xTurn;
	xTurn.Identity();
	Kelvo_Render::RenderBB(kxBox, kxBoxPosition, xTurn, kuBlue);
	Kelvo_Render::RenderBB(kxFlatBox, Kelvo_Vector_3(-2.0f, 0.0f, 7.0f), xTurn, kuYellow);
}

RenderRun DrawRun(const std::string& xFolder)
{
	RenderRun xRun;
	Host_Options& rxOptions = Host_GetOptions();
	const Host_Options xSaved = rxOptions;
	std::vector<std::string> axFiles;
	const u32 uBase = Host_TimeFramesCompleted();
	for (u32 uShown : kauShown)
		axFiles.push_back(xFolder + "/frame_" + std::to_string(uShown) + ".png");
	rxOptions.m_iNumScreenshots = 0;
	for (size_t i = 0; i < axFiles.size(); ++i)
		rxOptions.m_axScreenshots[rxOptions.m_iNumScreenshots++] = {uBase + kauShown[i], axFiles[i].c_str()};
	{
		Test_Render xRender;
		EXPECT_TRUE(Test_Render::Console("Wii.ShowFPS 1"));
		EXPECT_TRUE(Test_Render::Console("Wii.ShowDebugInfo 1"));
		Kelvo_Matrix_3x3 xForward;
		xForward.Identity();
		Kelvo_Camera::SetPosition(Kelvo_Vector_3(0.0f, -1.0f, 0.0f));
		Kelvo_Camera::SetOrientation(xForward);
		for (u32 f = 0; f < kuFrames_RenderFrames; ++f)
			Test_Render::Frame(Draw);
		xRun.m_xLineMidPixel = (kxLineStart + kxLineEnd) * 0.5f;
		Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xRun.m_xLineMidPixel, true);
		// The overlay's switches outlive the console: off again for the tests after this one.
		EXPECT_TRUE(Test_Render::Console("Wii.ShowFPS 0"));
		EXPECT_TRUE(Test_Render::Console("Wii.ShowDebugInfo 0"));
	}
	rxOptions = xSaved;
	for (const std::string& rxFile : axFiles)
	{
		xRun.m_axFrames.emplace_back();
		EXPECT_TRUE(Test_ReadPNG(rxFile, xRun.m_axFrames.back())) << rxFile;
	}
	return xRun;
}

// The memory line (line 10) shows the heaps' state, which depends on what ran before: compared by
// region, it is left out.
Test_Picture WithoutMemoryLine(Test_Picture xPicture)
{
	for (u32 y = 16 * 10 - 12; y < 16 * 10 + 4; ++y)
		for (u32 x = 0; x < xPicture.m_uWidth; ++x)
			for (u32 c = 0; c < 3; ++c)
				xPicture.m_xRGB[(size_t(y) * xPicture.m_uWidth + x) * 3 + c] = 0;
	return xPicture;
}

bool IsBlack(const Test_Picture& rxPicture)
{
	for (u8 uc : rxPicture.m_xRGB)
		if (uc > 2)
			return false;
	return true;
}

// Bright pixels in the band of a text line whose baseline is at y (ascent 12, descent 4).
u32 BrightPixelsOfLine(const Test_Picture& rxPicture, u32 uBaseline)
{
	return Test_CountBrightPixels(rxPicture, 32, uBaseline - 12, 400, uBaseline + 4, 160);
}
} // namespace

TEST(Render_Frames, LinesBoxesAndStatisticsReachTheScreenTheSameEveryRun)
{
	const RenderRun xFirst = DrawRun(Test_ScratchDir("Render_Frames-first"));
	ASSERT_EQ(xFirst.m_axFrames.size(), 4u);
	for (const Test_Picture& rxFrame : xFirst.m_axFrames)
		ASSERT_EQ(rxFrame.m_uWidth * rxFrame.m_uHeight, 640u * 480u);
	EXPECT_TRUE(IsBlack(xFirst.m_axFrames[0])) << "the screen stays black until the first swap";
	EXPECT_FALSE(IsBlack(xFirst.m_axFrames[1]));

	const Test_Picture& rxLate = xFirst.m_axFrames[3];
	EXPECT_TRUE(Test_MatchesGolden("render_frames_119", WithoutMemoryLine(rxLate)));
	// The FPS line on y = 96 and the five debug lines under it; nothing on the line after them.
	for (u32 uLine = 6; uLine <= 11; ++uLine)
		EXPECT_GT(BrightPixelsOfLine(rxLate, 16 * uLine), 20u) << "line " << uLine;
	EXPECT_EQ(BrightPixelsOfLine(rxLate, 16 * 12), 0u);
	// The red line crosses the pixel its projection gives, in its colour.
	const u8* pucMid = rxLate.Pixel(u32(xFirst.m_xLineMidPixel.x), u32(xFirst.m_xLineMidPixel.y));
	EXPECT_GT(pucMid[0], 200);
	EXPECT_LT(pucMid[1], 60);
	EXPECT_LT(pucMid[2], 60);

	const RenderRun xSecond = DrawRun(Test_ScratchDir("Render_Frames-second"));
	ASSERT_EQ(xSecond.m_axFrames.size(), xFirst.m_axFrames.size());
	for (size_t i = 0; i < xFirst.m_axFrames.size(); ++i)
		EXPECT_EQ(WithoutMemoryLine(xFirst.m_axFrames[i]).m_xRGB, WithoutMemoryLine(xSecond.m_axFrames[i]).m_xRGB)
			<< "frame " << kauShown[i];
}
