// The menus' widgets end to end, in process over the demo disc: the options page of
// "GUIMenu/wii.guiBE", read through the chunk loader and drawn by the renderer, opened with the focus.
// The first remote, read through the menu control map, moves the highlight from the first button to
// the check box and down to the slider, edits the slider four steps to the right (its variable read
// back through the console) and checks the check box; the game fills the progress bar. Each step's
// frame is compared with its golden picture.
#include <gtest/gtest.h>

#include <string>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_CheckBox.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Slider.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Project/Vandrels/Game/Wii/LoadAndSave/PlayerProfile/Vand_Wii_LoadAndSave.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RemoteInput.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
typedef Kelvo_GUIMenu_System GUI;
typedef Kelvo_Message_GUIMenu_Notify Notify;
constexpr auto kRemove_MenusWidgetFrames = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;
constexpr u32 kuOptionsPage = Vand_Wii_LoadAndSave::kuChooseSaveSlotPageID;

class Menus_Widget_Frames : public ::testing::Test
{
protected:
	Menus_Widget_Frames() : m_xDisc(std::string(Test_BinaryDir()) + "/disc")
	{
		Kelvo_Font_System::Shutdown();
		EXPECT_TRUE(Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup("graphics/tools_fonts.klvBE", 1));
		Kelvo_CommandConsole_VarRepository::RemoveAll();
		// The music volume, as the game menus register it.
		Kelvo_CommandConsole::AddVar(u"Menu.Audio.MusicVolume", &m_fMusic, 0.0f, 1.0f, kRemove_MenusWidgetFrames, 0);
		GUI::Initialise();
		EXPECT_TRUE(GUI::LoadMenuText("Wii", 0, 0, false));
	}
	~Menus_Widget_Frames() override
	{
		GUI::Shutdown();
		Kelvo_HashedLocalisedText::Shutdown();
		Kelvo_Font_System::Shutdown();
	}

	// Runs frames of the script (each frame: the input, the control maps, the menu update) up to the
	// script frame given.
	static void RunTo(Test_RemoteInput& rxInput, u32 uFrame)
	{
		while (rxInput.m_uFrame <= uFrame)
		{
			rxInput.Frame();
			GUI::Update();
		}
	}
	static Test_Picture Drawn()
	{
		return Test_Render::Drawn([] { GUI::Render(); });
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	f32 m_fMusic = 0.5f;
};
} // namespace

TEST_F(Menus_Widget_Frames, TheRemoteMovesEditsAndChecksOnTheOptionsPage)
{
	ASSERT_TRUE(Kelvo_ChunkLoading_System::LoadKelvoFile("GUIMenu\\wii.guiBE", nullptr));
	Kelvo_Texture_Management::LoadTextures();
	EXPECT_EQ(m_xDisc.LoadLog(), "") << "the options page loads whole";
	ASSERT_TRUE(GUI::OpenMenuPage(kuOptionsPage, true, false));
	Kelvo_GUIMenu_Menu_Page* pxPage = GUI::FindMenuPageByID(kuOptionsPage);
	ASSERT_NE(pxPage, nullptr);
	auto* pxSlider = dynamic_cast<Kelvo_GUIMenu_Widget_Slider*>(GUI::FindRootObjectByID(Kelvo_GetHashID("MusicSlider")));
	auto* pxBox = dynamic_cast<Kelvo_GUIMenu_Widget_CheckBox*>(GUI::FindRootObjectByID(Kelvo_GetHashID("SubtitlesBox")));
	ASSERT_TRUE(pxSlider && pxBox);

	// Right to the check box, down to the slider, A to edit it, right four times (a frame each), A
	// to end editing, up to the check box and A to check it.
	Test_RemoteInput xInput("0 0 on nunchuk=off\n"
							"10 0 buttons=RIGHT\n11 0 buttons=none\n"
							"20 0 buttons=DOWN\n21 0 buttons=none\n"
							"30 0 buttons=A\n31 0 buttons=none\n"
							"40 0 buttons=RIGHT\n41 0 buttons=none\n"
							"44 0 buttons=RIGHT\n45 0 buttons=none\n"
							"48 0 buttons=RIGHT\n49 0 buttons=none\n"
							"52 0 buttons=RIGHT\n53 0 buttons=none\n"
							"60 0 buttons=A\n61 0 buttons=none\n"
							"70 0 buttons=UP\n71 0 buttons=none\n"
							"80 0 buttons=A\n81 0 buttons=none\n");
	RunTo(xInput, 5);
	EXPECT_EQ(pxPage->m_uHashActiveWidget, Kelvo_GetHashID("ResumeButton"));
	EXPECT_FLOAT_EQ(pxSlider->m_fPosition, 0.5f) << "from the variable";
	// The game fills the progress bar to 60 of 100.
	Kelvo_GUIMenu_MessagePump::PostMessage(Kelvo_GetHashID("ProgressBar"), Notify::OUTSIDE_MENUS, 0x10001, 2008, 60);
	RunTo(xInput, 8);
	EXPECT_TRUE(Test_MatchesGolden("menus_options_first_button", Drawn()));

	RunTo(xInput, 25);
	EXPECT_EQ(pxPage->m_uHashActiveWidget, Kelvo_GetHashID("MusicSlider"));
	EXPECT_TRUE(Test_MatchesGolden("menus_options_slider_highlighted", Drawn()));

	RunTo(xInput, 56);
	EXPECT_EQ(pxSlider->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_EDITING));
	EXPECT_NEAR(pxSlider->m_fPosition, 0.9f, 1e-5f);
	EXPECT_NEAR(Kelvo_CommandConsole_VarRepository::GetFloatValue("Menu.Audio.MusicVolume"), 0.9f, 1e-5f);
	EXPECT_TRUE(Test_MatchesGolden("menus_options_slider_moved", Drawn()));

	RunTo(xInput, 90);
	EXPECT_EQ(pxSlider->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_DEFAULT));
	EXPECT_EQ(pxPage->m_uHashActiveWidget, Kelvo_GetHashID("SubtitlesBox"));
	EXPECT_TRUE(pxBox->m_bIsOn);
	EXPECT_TRUE(Test_MatchesGolden("menus_options_box_checked", Drawn()));
	EXPECT_NEAR(Kelvo_CommandConsole_VarRepository::GetFloatValue("Menu.Audio.MusicVolume"), 0.9f, 1e-5f);
}
