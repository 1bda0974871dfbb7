// The development front end driven by scripted remotes through the game's own main loop: the first-time
// question, the 0.75 s without input, the highlight skipping the lines mode 0 has not, the level list
// from the disc (sorted, walked into folders, an over-long path left out whole), levels that suit the
// game type, the players' wrap-around, and what "ACCEPT", "OK THEN" and "QUIT" leave in the settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/OS/Host_Time.h"
#include "Host/WPAD/Host_WPAD.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Project/Vandrels/Game/Independent/FrontEnd/Vand_DevelopmentFrontEnd.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_CoreTest.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
typedef Vand_DevelopmentFrontEnd FE;

class Vand_DevelopmentFrontEndTest : public Vand_CoreTest
{
protected:
	Vand_DevelopmentFrontEndTest() : m_uStart(0)
	{
		ResetFrontEnd();
		for (const char* szLevel : {"Envs/Frontend.wii", "Envs/Demo.wii", "Envs/wm_catapult.wii", "Envs/wm_superfood.wii",
									"Envs/Sub/Deep.wii"})
			WriteLevel(szLevel);
		m_xDisc.Write("Envs/readme.txt", {'h', 'i'});
		WriteLevel("Envs/" + std::string(60, 'x') + ".wii");
	}
	~Vand_DevelopmentFrontEndTest() override
	{
		Host_WPADUseScriptText(nullptr, 0);
		ResetFrontEnd();
	}

	static void ResetFrontEnd()
	{
		FE::g_bFirstTimeInDevFrontEnd = true;
		FE::s_eCurrentGameType = VAND_GAMETYPE_NORMAL;
		FE::s_eCurrentGameMode = 0;
		FE::s_bUsingDevFE = false;
		Vand_Menus::s_bDevMode = true;
	}
	void WriteLevel(const std::string& xPath) const
	{
		Tool_ChunkWriter xFile;
		m_xDisc.Write(xPath, xFile.Terminator().Data());
	}

	// Remote 0 presses each button for two frames at its script frame; script frame 0 is the next pass.
	void Script(const std::vector<std::pair<u32, const char*>>& axPresses)
	{
		std::string xText = "0 0 nunchuk=off\n";
		for (const auto& [uFrame, szButton] : axPresses)
			xText += std::to_string(uFrame) + " 0 buttons=" + szButton + "\n" + std::to_string(uFrame + 2) + " 0 buttons=none\n";
		m_uStart = Host_TimeFramesCompleted();
		Host_WPADUseScriptText(xText.c_str(), m_uStart);
	}
	// Main-loop passes, each ended as the program ends it, through script frame uFrame.
	void RunTo(u32 uFrame)
	{
		while (Host_TimeFramesCompleted() - m_uStart <= uFrame && Pass())
			Host_TimeEndOfFrame();
	}
	static std::string CurrentLevel()
	{
		const Kelvo_String* pxLevel = FE::GetLevelName(FE::g_iCurrentLevel);
		return pxLevel ? pxLevel->Buffer : "NULL";
	}

	u32 m_uStart;
};
} // namespace

TEST_F(Vand_DevelopmentFrontEndTest, TheFirstTimeAsksAndIgnoresInputForThreeQuartersOfASecond)
{
	Script({{40, "DOWN"}, {50, "DOWN"}, {60, "A"}});
	RunTo(2);
	ASSERT_EQ(Vand_Core::s_eGameState, VAND_GAMESTATE_FRONT_END_DEVELOPMENT);
	EXPECT_EQ(FE::s_eMenuMode, FE::MODE_FIRST_TIME);
	EXPECT_EQ(FE::s_eCurrentlyHighlitOption, FE::LINE_ACCEPT);
	EXPECT_TRUE(Vand_Menus::s_bDevMode);
	EXPECT_EQ(FE::GetNumLevels(), 0) << "the question needs no levels";
	RunTo(45);
	EXPECT_EQ(FE::s_eCurrentlyHighlitOption, FE::LINE_ACCEPT) << "a press within 0.75 s does nothing";
	RunTo(52);
	EXPECT_EQ(FE::s_eCurrentlyHighlitOption, FE::LINE_QUIT) << "the question has two lines";
	RunTo(62);
	EXPECT_EQ(FE::s_eMenuMode, FE::MODE_DEVELOPER_MENU) << "\"NO WAY\" shows the developer menu";
	EXPECT_EQ(FE::s_eCurrentlyHighlitOption, FE::LINE_MAP);
	EXPECT_FALSE(FE::s_bSetupComplete);
	RunTo(63);
	// The levels on the disc, walked into folders, sorted ignoring case; the over-long path is left
	// out with a line in the load log.
	ASSERT_EQ(FE::GetNumLevels(), 5);
	const char* aszSorted[] = {"Envs\\Demo.wii", "Envs\\Frontend.wii", "Envs\\Sub\\Deep.wii", "Envs\\wm_catapult.wii",
							   "Envs\\wm_superfood.wii"};
	for (s32 i = 0; i < 5; ++i)
		EXPECT_STREQ(FE::GetLevelName(i)->Buffer, aszSorted[i]);
	EXPECT_NE(m_xDisc.LoadLog().find("Level list: Envs\\" + std::string(60, 'x') + ".wii is longer than 63 characters; it is left out"),
			  std::string::npos);
}

TEST_F(Vand_DevelopmentFrontEndTest, OkThenStartsTheFrontEndLevelWithDevelopmentModeOff)
{
	Script({{50, "A"}});
	RunTo(50);
	EXPECT_TRUE(FE::s_bSetupComplete);
	EXPECT_FALSE(FE::s_bQuitRequested);
	EXPECT_FALSE(Vand_Menus::s_bDevMode);
	EXPECT_EQ(LevelName(), "envs\\frontend.Wii");
	EXPECT_EQ(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_IN_GAME);
	EXPECT_TRUE(Vand_Core::s_bStartedFromDevMenu);
}

// In the developer menu: the map line moves through the levels that suit the game type; the game type
// steps over "Free for all"; the players wrap between 1 and 2; the highlight skips the server and movie
// lines; "ACCEPT" hands the choice to the settings, three players asked for as two.
TEST_F(Vand_DevelopmentFrontEndTest, TheDeveloperMenuChoosesALevelATypeAndPlayers)
{
	FE::g_bFirstTimeInDevFrontEnd = false;
	std::vector<std::pair<u32, const char*>> axPresses;
	u32 uFrame = 50;
	// The presses 4 frames apart; the frame of the last.
	auto Press = [&](const char* szButton, u32 uTimes = 1) {
		for (u32 i = 0; i < uTimes; ++i, uFrame += 4)
			axPresses.push_back({uFrame, szButton});
		return uFrame - 4;
	};
	const u32 uRight3 = Press("RIGHT", 3), uLeft = Press("LEFT"), uUp = Press("UP"), uType6 = Press("RIGHT", 6),
			  uType8 = Press("RIGHT", 2), uType0 = Press("RIGHT"), uBack8 = Press("LEFT"), uAgain0 = Press("RIGHT"),
			  uDown2 = Press("DOWN", 2), uPlayers = Press("RIGHT", 3), uDown = Press("DOWN"), uAccept = Press("A");
	Script(axPresses);
	RunTo(2);
	EXPECT_EQ(FE::s_eMenuMode, FE::MODE_DEVELOPER_MENU);
	EXPECT_EQ(FE::s_eCurrentlyHighlitOption, FE::LINE_MAP);
	EXPECT_EQ(CurrentLevel(), "Envs\\Demo.wii");
	RunTo(uRight3 - 4);
	EXPECT_EQ(CurrentLevel(), "Envs\\Sub\\Deep.wii");
	RunTo(uRight3);
	EXPECT_EQ(CurrentLevel(), "Envs\\Demo.wii") << "past the mini-game levels, round to the first";
	RunTo(uLeft);
	EXPECT_EQ(CurrentLevel(), "Envs\\Sub\\Deep.wii") << "backwards past the mini-game levels";
	RunTo(uUp);
	EXPECT_EQ(FE::s_eCurrentlyHighlitOption, FE::LINE_GAME_TYPE);
	RunTo(uType6 - 1);
	EXPECT_EQ(FE::s_eCurrentGameType, VAND_GAMETYPE_WIIMOMENT_SUPERFOOD);
	EXPECT_EQ(CurrentLevel(), "Envs\\wm_superfood.wii");
	RunTo(uType6);
	EXPECT_EQ(FE::s_eCurrentGameType, VAND_GAMETYPE_WIIMOMENT_CATAPULT);
	EXPECT_EQ(CurrentLevel(), "Envs\\wm_catapult.wii");
	RunTo(uType8);
	EXPECT_EQ(FE::s_eCurrentGameType, VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING);
	EXPECT_EQ(CurrentLevel(), "Envs\\wm_catapult.wii") << "no bowling level: the level stays";
	RunTo(uType0);
	EXPECT_EQ(FE::s_eCurrentGameType, VAND_GAMETYPE_NORMAL) << "over \"Free for all\"";
	EXPECT_EQ(CurrentLevel(), "Envs\\Demo.wii");
	RunTo(uBack8);
	EXPECT_EQ(FE::s_eCurrentGameType, VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING) << "backwards over \"Free for all\"";
	RunTo(uAgain0);
	EXPECT_EQ(FE::s_eCurrentGameType, VAND_GAMETYPE_NORMAL);
	RunTo(uDown2);
	EXPECT_EQ(FE::s_eCurrentlyHighlitOption, FE::LINE_PLAYERS);
	RunTo(uPlayers - 1);
	EXPECT_EQ(FE::s_iNumberOfPlayers, 1) << "2, then round to 1";
	RunTo(uPlayers);
	EXPECT_EQ(FE::s_iNumberOfPlayers, 2);
	RunTo(uDown);
	EXPECT_EQ(FE::s_eCurrentlyHighlitOption, FE::LINE_ACCEPT) << "the server and movie lines are skipped";
	FE::s_iNumberOfPlayers = 3;
	RunTo(uAccept);
	EXPECT_TRUE(FE::s_bSetupComplete);
	EXPECT_TRUE(FE::s_bUsingDevFE);
	EXPECT_EQ(LevelName(), "Envs\\Demo.wii");
	EXPECT_EQ(Vand_Settings::s_uNumberOfLocalPlayers, 2u);
	EXPECT_EQ(Vand_Settings::s_eGameType, VAND_GAMETYPE_NORMAL);
	EXPECT_TRUE(Vand_Settings::s_bIsServer);
	EXPECT_FALSE(Vand_Settings::s_bExternalNetwork);
	EXPECT_EQ(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_IN_GAME);
}

TEST_F(Vand_DevelopmentFrontEndTest, QuitEndsTheProgramAndTheHighlightWrapsAround)
{
	FE::g_bFirstTimeInDevFrontEnd = false;
	Script({{50, "UP"}, {54, "UP"}, {58, "UP"}, {62, "DOWN"}});
	RunTo(58);
	EXPECT_EQ(FE::s_eCurrentlyHighlitOption, FE::LINE_QUIT) << "up from the map: game type, game mode, round to quit";
	RunTo(62);
	EXPECT_EQ(FE::s_eCurrentlyHighlitOption, FE::LINE_GAME_MODE);
	Script({{0, "UP"}, {4, "A"}});
	RunTo(4);
	EXPECT_TRUE(FE::s_bQuitRequested);
	EXPECT_EQ(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_SHUTTING_DOWN);
	EXPECT_FALSE(Pass()) << "the next pass quits";
}

// Without levels, "ACCEPT" marks the front end used and starts nothing; the map line stays at 0.
TEST_F(Vand_DevelopmentFrontEndTest, WithoutLevelsAcceptStartsNothing)
{
	FE::g_bFirstTimeInDevFrontEnd = false;
	FE::Platform_ClearFMVList();
	EXPECT_TRUE(FE::Platform_NeedToBuildFMVList());
	FE::OnAccept();
	EXPECT_TRUE(FE::s_bUsingDevFE);
	EXPECT_FALSE(FE::s_bSetupComplete) << "no level list yet";
	FE::s_eCurrentGameType = VAND_GAMETYPE_FREEFORALL;
	FE::Initialise();
	EXPECT_EQ(FE::s_eCurrentGameType, VAND_GAMETYPE_NORMAL) << "an unavailable type steps on";
	FE::AlterLevelSelection(true);
	EXPECT_EQ(FE::g_iCurrentLevel, 0);
	EXPECT_EQ(FE::GetLevelName(0), nullptr);
	FE::Shutdown();
}
