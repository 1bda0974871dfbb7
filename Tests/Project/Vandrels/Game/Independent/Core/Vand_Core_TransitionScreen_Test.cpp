// The transition screen by its pixels, with the demo disc's font 0: the transition pass draws two
// frames of the whole viewport in 0xFF00FFFF with "Level transition" centred on it in 0xFFFFCF3F, and
// the frame after the pass no longer shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Host/VI/vi.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_CoreTest.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
class Vand_Core_TransitionScreen : public Vand_CoreTest
{
protected:
	// Font 0 of the demo disc, loaded as the start-up loads it, and the white texture of quads.
	void LoadDemoFont()
	{
		const std::string xDemo = std::string(Test_BinaryDir()) + "/disc/";
		for (const char* szFile : {"graphics/tools_fonts.klvBE", "graphics/fonts/tools_fonts_0.tpl",
								   "graphics/fonts/tools_fonts_1.tpl", "graphics/white_pixel.tpl"})
		{
			const std::string xBytes = Test_ReadFile(xDemo + szFile);
			ASSERT_FALSE(xBytes.empty()) << szFile;
			m_xDisc.Write(szFile, std::vector<u8>(xBytes.begin(), xBytes.end()));
		}
		Kelvo_Font_System::Shutdown();
		ASSERT_TRUE(Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup("graphics\\tools_fonts.klvBE", 1));
		ASSERT_TRUE(Kelvo_Font_System::s_bAnyFontHasLoaded);
	}
};

// 0xFF00FFFF (ARGB) through the display's YUV.
bool IsCyan(const u8* puc) { return puc[0] < 6 && puc[1] > 250 && puc[2] > 250; }
} // namespace

TEST_F(Vand_Core_TransitionScreen, TwoFramesOfCyanWithTheTextCentredInYellow)
{
	LoadDemoFont();
	WriteEmptyLevels({"Envs/02_Hwy.wii", "Envs/03_Liba.wii"});
	EnterLevelFromFrontEnd("envs\\02_Hwy.wii");
	Vand_Settings::SetPendingLevelName("03_Liba");
	Vand_Core::RequestState(VAND_GAMESTATE_TRANSITION);
	Host_TimeEndOfFrame();
	const std::string xFolder = Test_ScratchDir(Test_CurrentTestName());
	const std::string xDuring = xFolder + "/during.png", xAfter = xFolder + "/after.png";
	Host_Options& rxOptions = Host_GetOptions();
	const Host_Options xSaved = rxOptions;
	const u32 uFrame = Host_TimeFramesCompleted();
	rxOptions.m_iNumScreenshots = 2;
	rxOptions.m_axScreenshots[0] = {uFrame + 1, xDuring.c_str()};
	rxOptions.m_axScreenshots[1] = {uFrame + 2, xAfter.c_str()};
	const u32 uFramesBefore = Kelvo_GX::s_uFramesQueued;
	EXPECT_TRUE(Pass());
	EXPECT_EQ(Kelvo_GX::s_uFramesQueued - uFramesBefore, 2u);
	// The pass's last frame goes on screen at the next retrace: the picture of the next frame.
	Host_TimeEndOfFrame();
	VIWaitForRetrace();
	Host_TimeEndOfFrame();
	EXPECT_TRUE(Pass());
	Host_TimeEndOfFrame();
	rxOptions = xSaved;

	Test_Picture xDuringPicture, xAfterPicture;
	ASSERT_TRUE(Test_ReadPNG(xDuring, xDuringPicture));
	ASSERT_TRUE(Test_ReadPNG(xAfter, xAfterPicture));
	// Every pixel cyan but the text's, whose box is centred on the viewport.
	u32 x0 = 640, y0 = 480, x1 = 0, y1 = 0, uText = 0, uBest = 0;
	const u8* pucYellowest = nullptr;
	for (u32 y = 0; y < 480; ++y)
		for (u32 x = 0; x < 640; ++x)
		{
			const u8* puc = xDuringPicture.Pixel(x, y);
			if (IsCyan(puc))
				continue;
			++uText;
			x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
			const u32 uYellow = 255u + puc[0] - puc[2];
			if (uYellow > uBest)
				uBest = uYellow, pucYellowest = puc;
		}
	const f32 fTextWidth = Kelvo_Font_System::GetWidthOfString(u"Level transition", 1.0f, ~0u);
	EXPECT_GT(uText, 1000u);
	EXPECT_NEAR((x0 + x1) * 0.5, 320.0, 2.0);
	EXPECT_NEAR((y0 + y1) * 0.5, 240.0, 6.0) << "the glyphs' ink sits in a line as high as the font";
	EXPECT_LE(x1 - x0, u32(fTextWidth) + 1);
	EXPECT_GE(x1 - x0, u32(fTextWidth) - 24) << "from the first glyph's ink to the last's";
	EXPECT_LE(y1 - y0, u32(Kelvo_Font_System::GetFontHeight()));
	ASSERT_NE(pucYellowest, nullptr);
	EXPECT_NEAR(pucYellowest[0], 0xFF, 6);
	EXPECT_NEAR(pucYellowest[1], 0xCF, 6);
	EXPECT_NEAR(pucYellowest[2], 0x3F, 6);
	EXPECT_FALSE(IsCyan(xAfterPicture.Pixel(10, 10))) << "the level's frame follows";
	EXPECT_TRUE(Test_MatchesGolden("transition_screen", xDuringPicture));
}
