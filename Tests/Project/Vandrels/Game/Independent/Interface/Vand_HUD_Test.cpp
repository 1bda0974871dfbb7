// The HUD's front in a running level: the mini-games' pages opened once and closed again, the score,
// gas and hot-seat values mirrored from the score system by game type, and the superfood game's gas
// bars pushed to their widgets only when a value changes.
#include <string>
#include <vector>

#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_HUD.h"
#include "Tests/Project/Vandrels/Game/Independent/Interface/Vand_MenusTest.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
struct Pushed_HUD
{
	u32 m_uTo, m_uType, m_uData;
	bool operator==(const Pushed_HUD&) const = default;
};

class Vand_HUDFront : public Vand_MenusTest
{
protected:
	Vand_HUDFront()
	{
		m_eSavedType = Vand_Settings::s_eGameType;
		m_uSavedPlayers = Vand_Settings::s_uNumberOfLocalPlayers;
		Vand_Score_System::Initialise();
	}
	~Vand_HUDFront() override
	{
		Vand_HUD::StopHUD();
		Vand_Settings::s_eGameType = m_eSavedType;
		Vand_Settings::s_uNumberOfLocalPlayers = m_uSavedPlayers;
		Vand_Score_System::Initialise();
	}
	// The game's value pushes waiting in the menus' queue (the queue is drained).
	static std::vector<Pushed_HUD> TakePushes()
	{
		std::vector<Pushed_HUD> axPushed;
		while (const Kelvo_Message_GUIMenu_Notify* pxNotify = Kelvo_GUIMenu_MessagePump::GetNextMessage())
			if (pxNotify->uActionType == 0x10001u && pxNotify->uFromID == 0xFFFFFFFFu)
				axPushed.push_back({pxNotify->uToID, pxNotify->WidgetType, pxNotify->uData});
		return axPushed;
	}

	VAND_GAMETYPES m_eSavedType;
	u32 m_uSavedPlayers;
};
} // namespace

// Types 5, 7 and 8 load their layout and open their page once however often the HUD starts; the stop
// closes and destroys it. Type 6 and the other types have none.
TEST_F(Vand_HUDFront, EachMiniGameOpensItsOwnPageOnce)
{
	const struct
	{
		VAND_GAMETYPES m_eType;
		const char* m_szFile;
		u32 m_uPage;
	} axCases[] = {
		{VAND_GAMETYPE_WIIMOMENT_SUPERFOOD, "GUIMenu/Superfood_HUD.guiBE", 0xCA07710Bu},
		{VAND_GAMETYPE_WIIMOMENT_JORVWINGS, "GUIMenu/JorvWings_HUD.guiBE", 0x7241A7F7u},
		{VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING, "GUIMenu/TovikBowling_HUD.guiBE", 0xD775564Au},
	};
	for (const auto& c : axCases)
	{
		Tool_ChunkWriter xWriter;
		W::WriteMenuPage(xWriter, Page(c.m_uPage));
		m_xDisc.Write(c.m_szFile, xWriter.Terminator().Data());
	}
	Vand_HUD::StopHUD();
	for (const auto& c : axCases)
	{
		Vand_Settings::s_eGameType = c.m_eType;
		Vand_HUD::StartHUD();
		EXPECT_TRUE(Active(c.m_uPage)) << c.m_szFile;
		GUI::CloseMenuPage(c.m_uPage);
		Vand_HUD::StartHUD();
		EXPECT_FALSE(Active(c.m_uPage)) << "a second start does nothing";
		GUI::OpenMenuPage(c.m_uPage, false, true);
		Vand_HUD::StopHUD();
		EXPECT_FALSE(Active(c.m_uPage));
		EXPECT_EQ(GUI::GetMenuPageByID(c.m_uPage), nullptr) << "destroyed";
		Vand_HUD::StopHUD();
	}
	for (VAND_GAMETYPES eType : {VAND_GAMETYPE_WIIMOMENT_CATAPULT, VAND_GAMETYPE_NORMAL})
	{
		Vand_Settings::s_eGameType = eType;
		Vand_HUD::StartHUD();
		for (const auto& c : axCases)
			EXPECT_EQ(GUI::GetMenuPageByID(c.m_uPage), nullptr) << eType;
		Vand_HUD::StopHUD();
	}
	EXPECT_EQ("", m_xDisc.LoadLog());
}

// Scores are mirrored in all four mini-games, gas bars pushed only in the superfood game and only on
// change; the hot seat needs types 7 or 8 and two players; outside the mini-games nothing moves.
TEST_F(Vand_HUDFront, TheMiniGamesValuesFollowTheScoreSystem)
{
	Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_SUPERFOOD;
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	Vand_HUD::Update();
	TakePushes();
	Vand_HUD::s_aiGas[0] = Vand_HUD::s_aiGas[1] = 50;
	Vand_Score_System::AddScore(3, 1000);
	Vand_Msg_Add_Score xMsg;
	xMsg.m_iScore = 2;
	xMsg.m_iGas = 30;
	xMsg.m_uScoreFlags = Vand_Msg_Add_Score::kuPlayer2;
	Vand_Score_System::ProcessMessage(&xMsg);
	Vand_HUD::Update();
	EXPECT_EQ(Vand_HUD::s_aiScore[0], 3);
	EXPECT_EQ(Vand_HUD::s_aiScore[1], 2);
	EXPECT_EQ(TakePushes(), (std::vector<Pushed_HUD>{{0x0849133Fu, 2008u, 80u}})) << "the second player's gas changed";
	Vand_HUD::Update();
	EXPECT_TRUE(TakePushes().empty()) << "no change, no push";
	EXPECT_FALSE(Vand_HUD::s_bIsHotSeatGame);
	EXPECT_EQ(Run("HUD.Score.Player2"), std::vector<std::string>{"HUD.Score.Player2: 2"});

	const struct
	{
		VAND_GAMETYPES m_eType;
		u32 m_uPlayers;
		bool m_bHotSeat;
	} axTypes[] = {
		{VAND_GAMETYPE_WIIMOMENT_CATAPULT, 2, false},		  {VAND_GAMETYPE_WIIMOMENT_JORVWINGS, 2, true},
		{VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING, 1, false}, {VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING, 2, true},
	};
	for (const auto& c : axTypes)
	{
		Vand_Settings::s_eGameType = c.m_eType;
		Vand_Settings::s_uNumberOfLocalPlayers = c.m_uPlayers;
		Vand_Score_System::s_iCurrentHotSeatPlayer = 1;
		xMsg.m_iGas = -10;
		Vand_Score_System::ProcessMessage(&xMsg);
		Vand_HUD::Update();
		EXPECT_TRUE(TakePushes().empty()) << "gas bars only in the superfood game: " << c.m_eType;
		EXPECT_EQ(Vand_HUD::s_bIsHotSeatGame, c.m_bHotSeat) << c.m_eType << " with " << c.m_uPlayers;
		EXPECT_EQ(Vand_HUD::s_iHotSeatPlayer, 1);
		EXPECT_EQ(Vand_HUD::s_aiScore[1], Vand_Score_System::GetScore(1001));
	}
	const s32 iScore = Vand_HUD::s_aiScore[1];
	Vand_Settings::s_eGameType = VAND_GAMETYPE_NORMAL;
	Vand_Score_System::AddScore(40, 1001);
	Vand_Score_System::s_iCurrentHotSeatPlayer = 0;
	Vand_HUD::Update();
	EXPECT_EQ(Vand_HUD::s_aiScore[1], iScore) << "kept outside the mini-games";
	EXPECT_EQ(Vand_HUD::s_iHotSeatPlayer, 1);
	EXPECT_TRUE(Vand_HUD::s_bIsHotSeatGame);
}
