// A local player's control data, rebuilt each frame from a scripted remote: the general layout's bits
// and directions, the menu layout while paused, the mini-games' layouts, the objectives tap and the
// debug menu's hold, the gummi-blast switch and the drop-in request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_Console.h"

namespace
{
typedef Vand_Player_ControlData D;

class Vand_PlayerTest : public Vand_Game_CoreTest
{
protected:
	// The frame's input and control maps, then both local players' control data (when there are
	// two), as the in-game frame runs them.
	void InputFrame()
	{
		Kelvo_Input::Update();
		Kelvo_ControlManager::Update();
		for (u32 uPlayer : {1000u, 1001u})
		{
			if (Vand_Player* pxPlayer = Vand_Player::FindPlayer(uPlayer))
				pxPlayer->UpdateControlData();
		}
		Host_TimeEndOfFrame();
		Kelvo_Timers::HandlePrimaryTimer();
	}

	// Frames 0 to uFrames - 1 of the script: each frame's data of the player with uGuid.
	std::vector<D> Play(const std::string& xScript, u32 uFrames, u32 uGuid = 1000)
	{
		UseInputScript(xScript);
		std::vector<D> axData;
		for (u32 i = 0; i < uFrames; ++i)
		{
			InputFrame();
			axData.push_back(Vand_Player::FindPlayer(uGuid)->GetControlData());
		}
		return axData;
	}
};

// Remote 0 with its nunchuk presses the buttons at frame 1 and lets go at frame 2.
std::string Press(const std::string& xButtons, u32 uChannel = 0)
{
	const std::string xChannel = " " + std::to_string(uChannel) + " ";
	return "0" + xChannel + "on\n1" + xChannel + "buttons=" + xButtons + "\n2" + xChannel + "buttons=none\n";
}

// The hand's drop reads B inverted: it is set whenever B is not held.
TEST_F(Vand_PlayerTest, EachButtonSetsItsGameBitsOnItsPressAndTheDropRequestNever)
{
	const u32 kuIdle = D::kuHoZObjectDrop;
	const struct
	{
		const char* m_szButtons;
		u32 m_uPressed;
	} axCases[] = {
		{"A", D::kuUse | D::kuJump | D::kuHeliumJump | D::kuHoZToggle | D::kuTillowUse | kuIdle},
		{"B", D::kuSlingshot | D::kuPunch | D::kuPunch3 | D::kuCharge | D::kuGummiShoot | D::kuHoZObjectPickup | D::kuHUDGoBack},
		{"C", D::kuTovikball | D::kuHelium | kuIdle},
		{"Z", D::kuTarget | kuIdle},
		{"PLUS", D::kuTogglePlayer | kuIdle},
		{"2", D::kuPause | kuIdle},
		{"UP", kuIdle},
		{"MINUS", kuIdle},
	};
	StartLevel();
	for (const auto& c : axCases)
	{
		const std::vector<D> axData = Play(Press(c.m_szButtons), 3);
		EXPECT_EQ(axData[0].m_uControlFlags, kuIdle) << c.m_szButtons;
		EXPECT_EQ(axData[1].m_uControlFlags, c.m_uPressed) << c.m_szButtons;
		EXPECT_EQ(axData[2].m_uControlFlags, kuIdle) << c.m_szButtons;
		EXPECT_EQ(axData[1].m_uExtraControlFlags, 0u) << c.m_szButtons;
	}
	EXPECT_EQ(Vand_Game_Core::g_ePendingPlayerChange, PENDINGPLAYERCHANGE_NONE) << "control 22 has no key";
}

// The cross pad turns the looks (left and right the hand's too), the stick moves: target, direction
// and the hand's direction alike, and the next frame keeps the direction as last frame's.
TEST_F(Vand_PlayerTest, TheCrossPadLooksAndTheStickMoves)
{
	StartLevel();
	const std::vector<D> axLooks = Play("0 0 on\n1 0 buttons=UP,LEFT\n2 0 buttons=DOWN,RIGHT\n", 3);
	EXPECT_EQ(axLooks[1].m_fLookVertical, -1.0f);
	EXPECT_EQ(axLooks[1].m_fLookHorizontal, -1.0f);
	EXPECT_EQ(axLooks[1].m_fHoZLookHorizontal, -1.0f);
	EXPECT_EQ(axLooks[2].m_fLookVertical, 1.0f);
	EXPECT_EQ(axLooks[2].m_fLookHorizontal, 1.0f);
	EXPECT_EQ(axLooks[2].m_fHoZLookHorizontal, 1.0f);

	const std::vector<D> axStick = Play("0 0 on\n1 0 stick=0,1\n2 0 stick=-1,0\n", 3);
	EXPECT_EQ(axStick[1].m_xTargetDirection.x, 0.0f);
	EXPECT_EQ(axStick[1].m_xTargetDirection.y, 1.0f);
	EXPECT_EQ(axStick[1].m_xDirection.y, 1.0f);
	EXPECT_EQ(axStick[1].m_xHoZDirection.y, 1.0f);
	EXPECT_EQ(axStick[1].m_xDirectionLastFrame.y, 0.0f);
	EXPECT_EQ(axStick[2].m_xTargetDirection.x, -1.0f);
	EXPECT_EQ(axStick[2].m_xDirectionLastFrame.y, 1.0f);
}

// Menu controls while the game is paused (pause itself always reads), game controls during a HUD
// interruption though it pauses, and a cutscene with the camera leaves game controls only to a
// mini-game that forces them.
TEST_F(Vand_PlayerTest, TheLayoutFollowsPauseInterruptionAndCutscene)
{
	const u32 kuGameA = D::kuUse | D::kuJump | D::kuHeliumJump | D::kuHoZToggle | D::kuTillowUse | D::kuHoZObjectDrop;
	const struct
	{
		const char* m_szName;
		bool m_bPause, m_bInterrupt, m_bCutscene, m_bForce;
		VAND_GAMETYPES m_eType;
		const char* m_szButtons;
		u32 m_uPressed;
	} axCases[] = {
		{"paused, A", true, false, false, false, VAND_GAMETYPE_NORMAL, "A", D::kuMenuOK},
		{"paused, up and down", true, false, false, false, VAND_GAMETYPE_NORMAL, "UP,DOWN", D::kuMenuUp | D::kuMenuDown},
		{"paused, pause", true, false, false, false, VAND_GAMETYPE_NORMAL, "2", D::kuPause},
		{"interrupted", false, true, false, false, VAND_GAMETYPE_NORMAL, "A", kuGameA},
		{"cutscene", false, false, true, false, VAND_GAMETYPE_NORMAL, "A", D::kuMenuOK},
		{"cutscene, forcing in a story level", false, false, true, true, VAND_GAMETYPE_NORMAL, "A", D::kuMenuOK},
		{"cutscene in a mini-game", false, false, true, false, VAND_GAMETYPE_WIIMOMENT_CATAPULT, "A", D::kuMenuOK},
		{"cutscene, forcing in a mini-game", false, false, true, true, VAND_GAMETYPE_WIIMOMENT_CATAPULT, "A", kuGameA},
	};
	for (const auto& c : axCases)
	{
		Vand_Settings::s_eGameType = c.m_eType;
		StartLevel();
		Vand_Game_Core::s_bRequestPause = c.m_bPause;
		Vand_Game_Core::s_bRequestInterrupt = c.m_bInterrupt;
		Vand_Game_Core::g_bForceEnableControls = c.m_bForce;
		Kelvo_Render::s_bCutsceneHasCameraControl = c.m_bCutscene;
		EXPECT_EQ(Play(Press(c.m_szButtons), 2)[1].m_uControlFlags, c.m_uPressed) << c.m_szName;
		Kelvo_Render::s_bCutsceneHasCameraControl = false;
		EndLevel();
	}
}

// Button 1 tapped: objectives on the frame of its release; held for two seconds: the debug-variable
// menu's control, which the engine reads from the first player.
TEST_F(Vand_PlayerTest, ButtonOneTapsObjectivesAndHeldOpensTheDebugMenu)
{
	StartLevel();
	const std::vector<D> axTap = Play("0 0 on\n1 0 buttons=1\n11 0 buttons=none\n", 13);
	for (u32 i = 0; i < axTap.size(); ++i)
		EXPECT_EQ(axTap[i].IsObjectivesSet(), i == 11) << "frame " << i;

	UseInputScript("0 0 on\n1 0 buttons=1\n");
	Vand_Player* pxPlayer = Vand_Player::FindPlayer(1000);
	u32 uOpenedAt = 0;
	for (u32 i = 0; i < 200 && !uOpenedAt; ++i)
	{
		InputFrame();
		if (Kelvo_DebugVariableSystem::Project_ShouldOpen())
			uOpenedAt = i;
	}
	EXPECT_GE(uOpenedAt, 120u) << "two seconds of holding";
	EXPECT_LE(uOpenedAt, 122u);
	EXPECT_FALSE(pxPlayer->GetControlData().IsObjectivesSet()) << "a hold is no tap";
}

// The wings read the remote's tilt and charge only; the food mini-game reports each item pressed as
// the player's interaction, every item of a shared key at once.
TEST_F(Vand_PlayerTest, TheMiniGamesHaveTheirOwnLayouts)
{
	Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_JORVWINGS;
	StartLevel();
	const std::vector<D> axWings = Play("0 0 on\n1 0 buttons=A stick=0,1 acc=0,-1,1\n", 6);
	EXPECT_EQ(axWings[1].m_uControlFlags, D::kuCharge);
	EXPECT_EQ(axWings[1].m_xDirection.y, 0.0f);
	EXPECT_GT(axWings[5].m_xTiltDirection.y, 0.0f) << "the remote tipped forward";

	Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_SUPERFOOD;
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	StartLevel();
	ClearTrace();
	// Player 0: B, then a shake of the remote (the fourth spike, at frame 8); player 1: C.
	Play("0 0 on\n0 1 on\n1 0 buttons=B\n1 1 buttons=C\n2 0 buttons=none acc=2,-1,0\n2 1 buttons=none\n"
		 "3 0 acc=0,-1,0\n4 0 acc=2,-1,0\n5 0 acc=0,-1,0\n6 0 acc=2,-1,0\n7 0 acc=0,-1,0\n8 0 acc=2,-1,0\n"
		 "9 0 acc=0,-1,0\n",
		 10);
	EXPECT_EQ(Trace(), (std::vector<std::string>{"message 32840 for 28", "message 32840 for 74", "message 32840 for 35",
												 "message 32840 for 36", "message 32840 for 39"}));
}

// In the bowling and wings mini-games the one player reads the remote whose turn it is.
TEST_F(Vand_PlayerTest, TheHotSeatPlayerReadsTheRemoteWhoseTurnItIs)
{
	Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING;
	StartLevel();
	Vand_Score_System::s_iCurrentHotSeatPlayer = 1;
	const std::string xScript = "0 0 on\n0 1 on\n1 0 buttons=Z\n1 1 buttons=PLUS\n";
	EXPECT_EQ(Play(xScript, 2)[1].m_uControlFlags, D::kuTogglePlayer | D::kuHoZObjectDrop);
	Vand_Score_System::s_iCurrentHotSeatPlayer = 0;
	EXPECT_EQ(Play(xScript, 2)[1].m_uControlFlags, D::kuTarget | D::kuHoZObjectDrop);
}

// The switch takes effect from the next frame, for each player.
TEST_F(Vand_PlayerTest, TheGummiBlastSwitchMovesItToTheAButtonForBothPlayers)
{
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	StartLevel();
	Test_ConsoleRun("WiiControls.Experimental.UseGummiBlast true");
	const std::string xScript = "0 0 on\n0 1 on\n2 0 buttons=A\n2 1 buttons=A\n";
	EXPECT_TRUE(Play(xScript, 3, 1000)[2].IsSet(D::kuGummiBlast));
	Test_ConsoleRun("WiiControls.Experimental.UseGummiBlast false");
	Play("0 0 on\n", 1);
	EXPECT_FALSE(Play(xScript, 3, 1001)[2].IsSet(D::kuGummiBlast)) << "back on the shake";
	Test_ConsoleRun("WiiControls.Experimental.UseGummiBlast true");
	EXPECT_TRUE(Play(xScript, 3, 1001)[2].IsSet(D::kuGummiBlast)) << "the second player follows the switch too";
	Test_ConsoleRun("WiiControls.Experimental.UseGummiBlast false");
}

// A drop-in comes from the first player's control 22 while there is no second player.
TEST_F(Vand_PlayerTest, ControlTwentyTwoRequestsADropInWhileThereIsNoSecondPlayer)
{
	StartLevel();
	Vand_Player* pxPlayer = Vand_Player::FindPlayer(1000);
	pxPlayer->m_xControlMap.AddKeyMapping(Vand_Player::CONTROL_DROP_IN, 9, Kelvo_ControlMapping::ON_DEBOUNCED_PRESS, 1.0f);
	Play(Press("MINUS"), 2);
	EXPECT_EQ(Vand_Game_Core::g_ePendingPlayerChange, PENDINGPLAYERCHANGE_DROPIN);

	Vand_Game_Core::g_ePendingPlayerChange = PENDINGPLAYERCHANGE_NONE;
	Vand_Player xSecond(1001);
	xSecond.SetLocalPlayerIndex(1);
	Play(Press("MINUS"), 2);
	EXPECT_EQ(Vand_Game_Core::g_ePendingPlayerChange, PENDINGPLAYERCHANGE_NONE);
}
// A button held while a player's map is made (the A that chose Play, still down as the level starts,
// or the second player's drop-in press) is no press: the player jumps only once it is let go and
// pressed again.
TEST_F(Vand_PlayerTest, AButtonHeldAsThePlayerIsMadeIsNoPressUntilPressedAgain)
{
	StartLevel();
	UseInputScript("0 1 on\n0 1 buttons=A\n");
	Kelvo_Input::Update();
	Vand_Player xSecond(1001);
	xSecond.SetLocalPlayerIndex(1);
	const std::vector<D> axData = Play("0 1 on\n0 1 buttons=A\n3 1 buttons=none\n4 1 buttons=A\n", 5, 1001);
	for (u32 i = 0; i < 4; ++i)
		EXPECT_FALSE(axData[i].IsSet(D::kuJump)) << "frame " << i;
	EXPECT_TRUE(axData[4].IsSet(D::kuJump)) << "pressed again";
}
} // namespace
