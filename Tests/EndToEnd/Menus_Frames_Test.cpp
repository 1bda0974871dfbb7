// The menu input end to end, in process over the demo disc: the menu system starts and loads the
// disc's menu audio file (its cues), and button 1 on the first remote, read through the
// menu control map while a focused page has it pushed, opens the debug-variable menu, drawn in the
// frame after the menu update. Without the map pushed the same press opens nothing.
#include <gtest/gtest.h>

#include <string>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugRectangle.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RemoteInput.h"
#include "Tests/Support/Test_Render.h"

namespace
{
typedef Kelvo_GUIMenu_System GUI;
typedef Kelvo_DebugVariableSystem DVS;
constexpr auto kRemove = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;

// The remote presses 1 at frame 2 and lets go at frame 4; the frames run the input, the control maps
// and the menu update. Answers the frame in which the debug-variable menu first showed, or -1.
s32 PressOne()
{
	Test_RemoteInput xInput("2 0 nunchuk=off buttons=1\n4 0 buttons=none\n");
	s32 iShown = -1;
	for (u32 uFrame = 0; uFrame < 6; ++uFrame)
	{
		xInput.Frame();
		GUI::Update();
		if (iShown < 0 && DVS::IsShown())
			iShown = s32(uFrame);
	}
	return iShown;
}

class Menus_Frames : public ::testing::Test
{
protected:
	Menus_Frames() : m_xDisc(std::string(VANDRELS_BINARY_DIR) + "/disc")
	{
		Kelvo_Font_System::Shutdown();
		EXPECT_TRUE(Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup("graphics/tools_fonts.klvBE", 1));
		Kelvo_CommandConsole_VarRepository::RemoveAll();
		Kelvo_CommandConsole::AddVar(u"Menu.Music Volume", &m_fMusic, 0.0f, 1.0f, kRemove, 0);
		Kelvo_CommandConsole::AddVar(u"Menu.Subtitles", &m_bSubtitles, kRemove, 0);
		Kelvo_CommandConsole::AddVar(u"HUD.Score", &m_iScore, 0, 999, kRemove, 0);
		DVS::s_wszSelectedPath[0] = 0;
		GUI::Initialise();
	}
	~Menus_Frames() override
	{
		DVS::Close();
		GUI::Shutdown();
		Kelvo_Font_System::Shutdown();
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	f32 m_fMusic = 0.5f;
	bool m_bSubtitles = true;
	int m_iScore = 12;
};
} // namespace

TEST_F(Menus_Frames, ButtonOneOnAFocusedPageOpensTheDebugVariableMenu)
{
	EXPECT_EQ(m_xDisc.LoadLog(), "") << "the menu audio file loads whole";
	EXPECT_EQ(Kelvo_GUIMenu_Audio::s_uSoundEventHash[KELVO_GUIMENU_AUDIO_SELECT], Kelvo_GetHashID("ui_select"));
	EXPECT_EQ(Kelvo_GUIMenu_Audio::s_uSoundEventHash[KELVO_GUIMENU_AUDIO_CUE_3], 0u);

	EXPECT_EQ(PressOne(), -1) << "the menu map is read only while it is pushed";
	EXPECT_EQ(GUI::s_uButtonInput, 0u);

	Kelvo_ControlManager::PushOverrideControls(&GUI::s_xMenuControlMap);
	GUI::s_bControlMapOnStack = true;
	EXPECT_EQ(PressOne(), 2);
	// Over mid-grey, so that the menu's darkened boxes show.
	const Test_Picture xPicture = Test_Render::Drawn([] {
		Kelvo_DrawDebugRectangle(0, 0, 640, 480, 0xFF808080, KELVO_TRANSLUCENCY_OFF);
		Kelvo_CommandConsole::Render();
		GUI::Render();
	});
	EXPECT_TRUE(Test_MatchesGolden("menus_button_one_debug_menu", xPicture));
	DVS::Close();
	GUI::SetFocusedMenuByID(0);
	EXPECT_FALSE(GUI::s_bControlMapOnStack);
}
