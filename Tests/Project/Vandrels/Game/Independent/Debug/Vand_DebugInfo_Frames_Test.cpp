// The debug overlay end to end, in process: the demo disc's level started by the real level start
// and run by the in-game frame with its render pass, Tovik's game camera filming him from behind.
// The overlay is switched on by its console variable, and the test, as a caller in the game would,
// makes a red line across his path a little above the floor in front of Tovik, a green box turned by 45 degrees beyond it and
// a yellow text with a '%' above them, each for 2 seconds. Golden frames: all three at full strength,
// half faded half-way through their last second, and gone once their time has run out. The white box
// round Tovik in all three is the movement system's own request, made afresh every frame, in which it
// looks for attractors.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Box.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Line.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_System.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Text.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
typedef Kelvo_Vector_3 V;
constexpr u32 kuBoxID = 5;
constexpr u32 kuTextID = 6;

class Vand_DebugInfo_Frames : public Vand_Game_CoreTest
{
protected:
	Vand_DebugInfo_Frames()
	{
		Test_UseDemoLevel(m_xDisc);
		Kelvo_Random::Initialise();
		Kelvo_Timers::HandlePrimaryTimer();
		StartLevel();
		// The disc's three font files, loaded as the executable's start-up loads them (their page
		// pictures came with the level's), with the level's textures so that the level's end drops them.
		for (const char* szFont : {"graphics/tools_fonts.klvBE", "graphics/vandfont.klvBE", "graphics/DigiFont.klvBE"})
		{
			const std::string xBytes = Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/" + szFont);
			m_xDisc.Write(szFont, std::vector<u8>(xBytes.begin(), xBytes.end()));
			EXPECT_TRUE(Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup(szFont, Kelvo_Texture_Management::kuLevelResetGroup))
				<< szFont;
		}
		Kelvo_Timers::HandlePrimaryTimer();
	}
	~Vand_DebugInfo_Frames() override
	{
		EndLevel();
		Kelvo_Font_System::Shutdown();
		Vand_DebugInfo_System::s_bRenderingEnabled = false;
		Kelvo_Hierarchy_System::s_pxPos = nullptr;
		Kelvo_Hierarchy_System::s_pxOri = nullptr;
		Kelvo_Hierarchy_System::s_pxSkin = nullptr;
	}
	// The pixels of two pictures that differ by more than the golden tolerance in some channel.
	static u32 Differing(const Test_Picture& rxA, const Test_Picture& rxB)
	{
		u32 uCount = 0;
		for (size_t i = 0; i + 2 < rxA.m_xRGB.size(); i += 3)
			for (size_t c = 0; c < 3; ++c)
				if (std::abs(int(rxA.m_xRGB[i + c]) - int(rxB.m_xRGB[i + c])) > int(kuGoldenChannelTolerance))
				{
					++uCount;
					break;
				}
		return uCount;
	}
};
} // namespace

TEST_F(Vand_DebugInfo_Frames, ALineABoxAndATextShowFadeAndGoInTheDemoLevel)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	// Only the frames before a picture is taken are drawn: the others would be most of the test's time.
	Test_LeaveOutDraws xLeftOut;
	const auto Frames = [&](int iFrames)
	{
		for (int i = 0; i < iFrames; ++i)
		{
			xLeftOut.Drawing(iFrames - i <= 2);
			Frame();
		}
	};
	Frames(20);
	const Test_Picture xBefore = Test_ShownFrame();
	EXPECT_EQ(Vand_DebugInfo_Line::Create(V(-6, 0, 3), V(-4, 0, 3), Kelvo_RGBA(1, 0, 0, 1), 2.0f, 0), nullptr)
		<< "the overlay starts switched off";
	Test_ConsoleRun("Rendering.Vand_DebugInfo_System 1");
	ASSERT_TRUE(Vand_DebugInfo_System::s_bRenderingEnabled);

	// Tovik stands at (-5, 0, 0) facing +Z, up is -Y.
	ASSERT_NE(Vand_DebugInfo_Line::Create(V(-6.5f, -0.3f, 3), V(-3.5f, -0.3f, 3), Kelvo_RGBA(1, 0, 0, 1), 2.0f, 0), nullptr);
	Kelvo_OrientedVolume xBox;
	xBox.m_xBox = Kelvo_Bounding_Box(-0.5f, 0.5f, -1.0f, 0.0f, -0.5f, 0.5f);
	const f32 fHalfTurn = 0.5f * 0.78539816f;
	xBox.m_xOrient = Kelvo_Quat(0.0f, std::sin(fHalfTurn), 0.0f, std::cos(fHalfTurn));
	ASSERT_NE(Vand_DebugInfo_Box::Create(xBox, V(-5, 0, 5), Kelvo_RGBA(0, 1, 0, 1), 2.0f, kuBoxID), nullptr);
	ASSERT_NE(Vand_DebugInfo_Text::Create("Overlay 100%", V(-5, -2.2f, 4), Kelvo_RGBA(1, 1, 0, 1), 2.0f, kuTextID), nullptr);
	EXPECT_EQ(Vand_DebugInfo_System::GetNumEntries(), 3u);

	Frames(10);
	const Test_Picture xFull = Test_ShownFrame();
	EXPECT_TRUE(Test_MatchesGolden("debuginfo_demo_level_full", xFull));
	EXPECT_GT(Differing(xBefore, xFull), 300u) << "the line, the box and the text are drawn";

	// On to half a second left: half the alpha.
	const Vand_DebugInfo* pxBox = Vand_DebugInfo_System::Find(kuBoxID);
	ASSERT_NE(pxBox, nullptr);
	int iGuard = 0;
	while (pxBox->m_fRenderTime > 0.5f && ++iGuard < 600)
	{
		xLeftOut.Drawing(pxBox->m_fRenderTime < 0.55f);
		Frame();
	}
	EXPECT_NEAR(pxBox->m_xRenderColour.m_fA, pxBox->m_fRenderTime, 1e-5f);
	const Test_Picture xFading = Test_ShownFrame();
	EXPECT_TRUE(Test_MatchesGolden("debuginfo_demo_level_fading", xFading));
	EXPECT_GT(Differing(xFading, xFull), 100u) << "dimmer than at full strength";

	// The movement system's box, made afresh every frame, stays an entry: the wait runs to its bound.
	xLeftOut.Drawing(false);
	while (Vand_DebugInfo_System::GetNumEntries() != 0 && ++iGuard < 600)
		Frame();
	EXPECT_EQ(Vand_DebugInfo_System::Find(kuTextID), nullptr);
	xLeftOut.Drawing(true);
	Frame();
	EXPECT_TRUE(Test_MatchesGolden("debuginfo_demo_level_gone", Test_ShownFrame()));
}
