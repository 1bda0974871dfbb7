// The menus end to end, in process over the demo disc: the menu system starts and loads the disc's
// menu audio file (its cues); the pages of the disc's layouts are read through the chunk loader.
// Button 1 on the first remote, read through the menu control map that the focused loading page
// pushes, opens the debug-variable menu, drawn in the frame after the menu update; without a focused
// page the same press opens nothing. The back input on the focused options page backs out of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugRectangle.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Wii/LoadAndSave/PlayerProfile/Vand_Wii_LoadAndSave.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RemoteInput.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
typedef Kelvo_GUIMenu_System GUI;
typedef Kelvo_DebugVariableSystem DVS;
constexpr auto kRemove = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;

constexpr u32 kuLoadPage = Vand_Game_Core::kuLoadPageID;
constexpr u32 kuSavePage = Vand_Wii_LoadAndSave::kuChooseSaveSlotPageID;

// The remote presses a button at frame 2 and lets go at frame 4; the frames run the input, the
// control maps and the menu update. Answers the frame in which the debug-variable menu first showed,
// or -1, and the menu input words seen.
s32 Press(const char* szButton, std::vector<u32>* pauWords = nullptr)
{
	const std::string xScript = std::string("2 0 nunchuk=off buttons=") + szButton + "\n4 0 buttons=none\n";
	Test_RemoteInput xInput(xScript.c_str());
	s32 iShown = -1;
	for (u32 uFrame = 0; uFrame < 6; ++uFrame)
	{
		xInput.Frame();
		GUI::Update();
		if (pauWords)
			pauWords->push_back(GUI::s_uButtonInput);
		if (iShown < 0 && DVS::IsShown())
			iShown = s32(uFrame);
	}
	return iShown;
}

class Menus_Frames : public ::testing::Test
{
protected:
	Menus_Frames() : m_xDisc(std::string(Test_BinaryDir()) + "/disc")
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
	EXPECT_EQ(Kelvo_GUIMenu_Audio::s_uSoundEventHash[KELVO_GUIMENU_AUDIO_SELECT], Kelvo_GetHashID("ui_select"));
	EXPECT_EQ(Kelvo_GUIMenu_Audio::s_uSoundEventHash[KELVO_GUIMENU_AUDIO_CUE_3], 0u);
	EXPECT_TRUE(Kelvo_ChunkLoading_System::LoadKelvoFile("GUIMenu\\loadpage.guiBE", nullptr));
	EXPECT_EQ(m_xDisc.LoadLog(), "") << "the menu text, audio and loading page files load whole";

	EXPECT_EQ(Press("1"), -1) << "the menu map is read only while a page has the focus";
	EXPECT_EQ(GUI::s_uButtonInput, 0u);

	EXPECT_TRUE(GUI::OpenMenuPage(kuLoadPage, true, false));
	EXPECT_TRUE(GUI::s_bControlMapOnStack);
	EXPECT_EQ(Press("1"), 2);
	EXPECT_EQ(GUI::GetFocusedMenuByID(), kuLoadPage);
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

// The save page opens over the focused loading page remembering it; B is the back input, which the
// page (whose buttons take no back input) acts on: the loading page is no back stop (page flags 32),
// so the way back passes it and leads nowhere; the page closes as its flags say, and the focus goes.
TEST_F(Menus_Frames, TheBackInputBacksOutOfTheFocusedPageOfTheDisc)
{
	EXPECT_TRUE(Kelvo_ChunkLoading_System::LoadKelvoFile("GUIMenu\\loadpage.guiBE", nullptr));
	EXPECT_TRUE(Kelvo_ChunkLoading_System::LoadKelvoFile("GUIMenu\\wii.guiBE", nullptr));
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	GUI::OpenMenuPage(kuLoadPage, true, false);
	EXPECT_TRUE(GUI::OpenMenuPage(kuSavePage, true, true));
	Kelvo_GUIMenu_Menu_Page* pxSave = GUI::FindMenuPageByID(kuSavePage);
	ASSERT_NE(pxSave, nullptr);
	EXPECT_EQ(pxSave->GetBackMenuHash(true), kuLoadPage);

	std::vector<u32> auWords;
	Press("B", &auWords);
	EXPECT_EQ(auWords[2] & GUI::INPUT_BACK, GUI::INPUT_BACK) << "B is the back input";
	EXPECT_EQ(GUI::GetFocusedMenuByID(), 0u);
	EXPECT_FALSE(GUI::s_bControlMapOnStack);
	EXPECT_FALSE(GUI::IsMenuPageHashActive(kuSavePage));
	EXPECT_EQ(pxSave->m_uState, Kelvo_GUIMenu_Menu_Page::STATE_IDLE) << "closed: no animator";
	EXPECT_EQ(pxSave->GetBackMenuHash(true), 0u);
	EXPECT_TRUE(GUI::IsMenuPageHashActive(kuLoadPage));
}
