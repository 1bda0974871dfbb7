// The menus' lists, flip-book and text box end to end, in process over the demo disc: the level list
// page of "GUIMenu/wii.guiBE", read through the chunk loader and drawn by the renderer, opened with the
// focus. Its text list is filled by "Menu.PopulateLevelList", registered here as the game menus
// register it (one line per level file of the disc's Envs folder); the game plays the flip-book. The
// first remote steps down the list (the view easing, a line clipped, the arrow flashing), holds down
// at the end, moves to the read-only text box, scrolls its note with A held and down, and backs out.
// The frames are compared with their golden pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_AnimatingImage.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_TextBox.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_TextListBox.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RemoteInput.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
typedef Kelvo_GUIMenu_System GUI;
typedef Kelvo_CommandConsole_VarRepository VarRepo;
constexpr auto kRemove_MenusListFrames = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;
// The game's level list page.
constexpr u32 kuLevelListPage = 0x605A9523;

std::vector<std::string>& Levels()
{
	static std::vector<std::string> s_axLevels;
	return s_axLevels;
}

// The game's command: the file name of level entry <index>, when there is one.
bool PopulateLevelList(u32 uIndex, bool, bool)
{
	if (uIndex < Levels().size())
		Kelvo_CommandConsole::Printf("%s", Levels()[uIndex].c_str());
	return true;
}

class Menus_List_Frames : public ::testing::Test
{
protected:
	Menus_List_Frames() : m_xDisc(std::string(Test_BinaryDir()) + "/disc")
	{
		Kelvo_Font_System::Shutdown();
		EXPECT_TRUE(Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup("graphics/tools_fonts.klvBE", 1));
		VarRepo::RemoveAll();
		Levels().clear();
		for (const auto& rxFile : std::filesystem::directory_iterator(std::string(Test_BinaryDir()) + "/disc/Envs"))
			if (rxFile.path().extension() == ".wii")
				Levels().push_back(rxFile.path().filename().string());
		std::sort(Levels().begin(), Levels().end());
		Kelvo_CommandConsole::AddCmd(u"Menu.PopulateLevelList", PopulateLevelList, kRemove_MenusListFrames, 0);
		GUI::Initialise();
		EXPECT_TRUE(GUI::LoadMenuText("Wii", 0, 0, false));
	}
	~Menus_List_Frames() override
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
};
} // namespace

TEST_F(Menus_List_Frames, TheRemoteStepsTheLevelListScrollsTheNoteAndBacksOut)
{
	ASSERT_GE(Levels().size(), 2u) << "the demo disc's levels";
	ASSERT_TRUE(Kelvo_ChunkLoading_System::LoadKelvoFile("GUIMenu\\wii.guiBE", nullptr));
	Kelvo_Texture_Management::LoadTextures();
	EXPECT_EQ(m_xDisc.LoadLog(), "") << "the pages load whole";
	ASSERT_TRUE(GUI::OpenMenuPage(kuLevelListPage, true, false));
	auto* pxLines = dynamic_cast<Kelvo_GUIMenu_Widget_TextListBox*>(GUI::FindRootObjectByID(Kelvo_GetHashID("LevelLines")));
	auto* pxSpinner =
		dynamic_cast<Kelvo_GUIMenu_Widget_AnimatingImage*>(GUI::FindRootObjectByID(Kelvo_GetHashID("DiscSpinner")));
	auto* pxBox = dynamic_cast<Kelvo_GUIMenu_Widget_TextBox*>(GUI::FindRootObjectByID(Kelvo_GetHashID("NoteBox")));
	ASSERT_TRUE(pxLines && pxSpinner && pxBox);
	// The game plays the flip-book's sequence, looping for ever.
	Kelvo_GUIMenu_MessagePump::PostMessage(Kelvo_GetHashID("DiscSpinner"), Kelvo_Message_GUIMenu_Notify::OUTSIDE_MENUS,
											0x10001, 2007, 0xFFFF0200);

	// Down once, held down from frame 20 to 124 (a step as it goes down, then after 0.5 s and every 0.2 s:
	// long enough for the disc's ten levels), right to the text box, A on it and held, down with it
	// from frame 138 to 148, then B.
	Test_RemoteInput xInput("0 0 on nunchuk=off\n"
							"10 0 buttons=DOWN\n11 0 buttons=none\n"
							"20 0 buttons=DOWN\n124 0 buttons=none\n"
							"126 0 buttons=RIGHT\n127 0 buttons=none\n"
							"136 0 buttons=A\n138 0 buttons=A,DOWN\n149 0 buttons=none\n"
							"156 0 buttons=B\n157 0 buttons=none\n");
	RunTo(xInput, 8);
	ASSERT_EQ(pxLines->m_uEntryCount, Levels().size());
	EXPECT_EQ(std::u16string(pxLines->m_pxEntries[0].GetText()),
			  std::u16string(Levels()[0].begin(), Levels()[0].end()));
	EXPECT_EQ(pxLines->m_uSelectedIndex, 0u);
	EXPECT_EQ(pxSpinner->m_uCurrentFrame, 0u) << "the first frame for a quarter of a second";
	EXPECT_TRUE(Test_MatchesGolden("menus_level_list_first_line", Drawn()));

	// Three frames into the easing both lines show, clipped, and the down arrow flashes.
	RunTo(xInput, 13);
	EXPECT_EQ(pxLines->m_uSelectedIndex, 1u);
	EXPECT_GT(pxLines->m_fDisplayTargetOffsetY, 0.0f);
	EXPECT_LT(pxLines->m_fDisplayTargetOffsetY, 1.0f);
	EXPECT_GT(pxLines->m_fIncFlashTimerCountdown, 0.0f);
	EXPECT_TRUE(Test_MatchesGolden("menus_level_list_clipped_line", Drawn()));

	RunTo(xInput, 124);
	EXPECT_EQ(pxLines->m_uSelectedIndex, Levels().size() - 1) << "held down at the last line";
	EXPECT_EQ(pxSpinner->m_uCurrentFrame, 0u) << "125 frames of 1/60 s: eight steps of a quarter of a second";

	RunTo(xInput, 131);
	EXPECT_EQ(pxLines->m_fDisplayTargetOffsetY, f32(Levels().size() - 1)) << "eased onto the last line";
	EXPECT_EQ(pxBox->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_HILIGHTED));
	ASSERT_NE(pxBox->m_pxActiveTextElement, nullptr);
	EXPECT_EQ(pxBox->m_uTextEntryMaxChars, 0u) << "a note to read, no entry";
	EXPECT_LT(pxBox->m_fOffsetYLimit, -10.0f) << "the note is taller than its box";
	// A selects the box (no text input: nothing to enter) and, held alone, scrolls nothing; held with
	// down it scrolls the note a unit a frame. The menus see a script frame's buttons two updates on.
	RunTo(xInput, 135);
	EXPECT_EQ(GUI::s_uTextInputID, 0u);
	EXPECT_EQ(pxBox->m_pxActiveTextElement->m_fOffsetY, 0.0f);
	RunTo(xInput, 148);
	EXPECT_EQ(pxBox->m_pxActiveTextElement->m_fOffsetY, -11.0f) << "eleven frames of A and down";
	EXPECT_EQ(pxSpinner->m_uCurrentFrame, 2u) << "150 frames of the spinner's time: ten steps, two past the first disc";
	EXPECT_TRUE(Test_MatchesGolden("menus_level_list_text_box", Drawn()));

	RunTo(xInput, 166);
	EXPECT_FALSE(GUI::IsMenuPageHashActive(kuLevelListPage)) << "backed out";
}
