// The mini-games' scores: the two records, negative scores only in the superfood game, gas held to
// 0..100, the hot-seat turns and the awards that follow them, the lead events, the active player and
// the add-score message.
#include <memory>
#include <vector>

#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"

namespace
{
typedef Vand_Score_System SS;
constexpr u32 kuP1 = 1000;
constexpr u32 kuP2 = 1001;

void NoHandler(const Kelvo_Message*) {}

class Vand_ScoreSystem : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		m_eSavedType = Vand_Settings::s_eGameType;
		m_uSavedPlayers = Vand_Settings::s_uNumberOfLocalPlayers;
		m_pfnSavedHandler = Kelvo_Network::s_pfnProject_ServerMessageHandler;
		SS::Initialise();
		for (VAND_INTERACTION eEvent : {VAND_INTERACTION_SCORE_PLAYER_1_TAKES_LEAD, VAND_INTERACTION_SCORE_PLAYER_2_TAKES_LEAD,
										VAND_INTERACTION_SCORE_BECOMES_DRAWN})
			m_apxLeadTriggers.push_back(std::make_unique<Vand_ServerEntity_InteractionTrigger>(900 + u32(eEvent), eEvent));
	}
	void TearDown() override
	{
		m_apxLeadTriggers.clear();
		SS::Initialise();
		Vand_Settings::s_eGameType = m_eSavedType;
		Vand_Settings::s_uNumberOfLocalPlayers = m_uSavedPlayers;
		Kelvo_Network::s_pfnProject_ServerMessageHandler = m_pfnSavedHandler;
		Vand_ServerPlayerTest::TearDown();
	}
	static void Game(VAND_GAMETYPES eType, u32 uPlayers, bool bLevelRunning = true)
	{
		Vand_Settings::s_eGameType = eType;
		Vand_Settings::s_uNumberOfLocalPlayers = uPlayers;
		Kelvo_Network::s_pfnProject_ServerMessageHandler = bLevelRunning ? NoHandler : nullptr;
	}
	// The lead events fired since the last call (76, 77, 78), in that order of ID.
	std::vector<u32> LeadEvents()
	{
		std::vector<u32> auFired;
		for (auto& rpxTrigger : m_apxLeadTriggers)
			if (rpxTrigger->IsTriggered())
				auFired.push_back(u32(rpxTrigger->m_eInteraction));
		return auFired;
	}
	static Vand_Msg_Add_Score Message(s32 iScore, s32 iGas, bool bPlayer2)
	{
		Vand_Msg_Add_Score xMsg;
		xMsg.m_iScore = iScore;
		xMsg.m_iGas = iGas;
		xMsg.m_uScoreFlags = bPlayer2 ? Vand_Msg_Add_Score::kuPlayer2 : 0u;
		return xMsg;
	}
	// An active player character of the local player.
	Vand_ServerEntity_Player* Player(u32 uGuid, u32 uOwner, bool bActive = true)
	{
		Vand_ServerEntity_Player* pxPlayer = MakePlayer(uGuid, VAND_CHARACTER_TYPE_TOVIK, 0x800A);
		pxPlayer->m_uOwnerGUID = uOwner;
		pxPlayer->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, bActive);
		return pxPlayer;
	}

	std::vector<std::unique_ptr<Vand_ServerEntity_InteractionTrigger>> m_apxLeadTriggers;
	VAND_GAMETYPES m_eSavedType = VAND_GAMETYPE_NORMAL;
	u32 m_uSavedPlayers = 1;
	Kelvo_Network::MessageHandler m_pfnSavedHandler = nullptr;
};
} // namespace

// Two records, claimed by the lower free one first; a third GUID is dropped; reading claims nothing.
TEST_F(Vand_ScoreSystem, TwoRecordsAreClaimedInOrderAndAThirdPlayerIsDropped)
{
	Game(VAND_GAMETYPE_NORMAL, 2);
	EXPECT_EQ(SS::GetGas(kuP2), 50) << "no record";
	EXPECT_EQ(SS::GetScore(kuP2), 0);
	EXPECT_EQ(SS::s_axScore[0].m_uPlayerGuid, 999u) << "reading claims no record";
	EXPECT_EQ(SS::FindScore(kuP2, false), nullptr);
	SS::AddScore(4, kuP2);
	SS::AddScore(6, kuP1);
	EXPECT_EQ(SS::s_axScore[0].m_uPlayerGuid, kuP2);
	EXPECT_EQ(SS::s_axScore[1].m_uPlayerGuid, kuP1);
	EXPECT_EQ(SS::GetScore(kuP1), 6);
	EXPECT_EQ(SS::GetScore(kuP2), 4);
	SS::AddScore(9, 1002);
	EXPECT_EQ(SS::FindScore(1002, true), nullptr);
	EXPECT_EQ(SS::GetScore(1002), 0);
	EXPECT_EQ(SS::GetGas(1002), 50);

	SS::s_iCurrentHotSeatPlayer = 1;
	SS::RequestRestart();
	EXPECT_EQ(SS::s_axScore[0].m_uPlayerGuid, 999u);
	EXPECT_EQ(SS::s_axScore[1].m_uPlayerGuid, 999u);
	EXPECT_EQ(SS::GetScore(kuP1), 0);
	EXPECT_EQ(SS::s_iCurrentHotSeatPlayer, 0);
}

// Only the superfood game lets a score go below 0.
TEST_F(Vand_ScoreSystem, OnlyTheSuperfoodGameKeepsNegativeScores)
{
	const struct
	{
		VAND_GAMETYPES m_eType;
		s32 m_iResult;
	} axCases[] = {
		{VAND_GAMETYPE_WIIMOMENT_SUPERFOOD, -2}, {VAND_GAMETYPE_WIIMOMENT_CATAPULT, 0},
		{VAND_GAMETYPE_WIIMOMENT_JORVWINGS, 0},	 {VAND_GAMETYPE_NORMAL, 0},
		{VAND_GAMETYPE_FREEFORALL, 0},
	};
	for (const auto& c : axCases)
	{
		SS::Initialise();
		Game(c.m_eType, 1);
		SS::AddScore(3, kuP1);
		SS::AddScore(-5, kuP1);
		EXPECT_EQ(SS::GetScore(kuP1), c.m_iResult) << c.m_eType;
	}
}

// The message's gas lands in 0..100 on the message's player, whose points then follow the score rules.
TEST_F(Vand_ScoreSystem, TheAddScoreMessageHoldsGasWithinItsRange)
{
	Game(VAND_GAMETYPE_WIIMOMENT_CATAPULT, 2);
	const struct
	{
		s32 m_iStart, m_iAdd, m_iResult;
	} axCases[] = {
		{95, 10, 100}, {3, -10, 0}, {50, 0, 50}, {40, 0x7FFFFFFF, 100}, {40, s32(0x80000000), 0},
	};
	for (const auto& c : axCases)
	{
		SS::Initialise();
		SS::FindScore(kuP2, true)->m_iGas = c.m_iStart;
		const Vand_Msg_Add_Score xMsg = Message(2, c.m_iAdd, true);
		SS::ProcessMessage(&xMsg);
		EXPECT_EQ(SS::GetGas(kuP2), c.m_iResult) << c.m_iStart << " + " << c.m_iAdd;
		EXPECT_EQ(SS::GetScore(kuP2), 2);
		EXPECT_EQ(SS::GetScore(kuP1), 0);
	}
	const Vand_Msg_Add_Score xFirst = Message(-1, 5, false);
	SS::ProcessMessage(&xFirst);
	EXPECT_EQ(SS::GetScore(kuP1), 0) << "never below 0 outside the superfood game";
	EXPECT_EQ(SS::GetGas(kuP1), 55) << "a new record starts at 50";
	SS::ProcessMessage(nullptr);
	EXPECT_EQ(SS::GetGas(kuP1), 55);
}

// One player in a hot-seat game: over at once. Two: the second player's turn first, every award in
// between going to the second player whatever the caller named. Other games end at once.
TEST_F(Vand_ScoreSystem, TheHotSeatPassesTheTurnAndTheAwards)
{
	for (VAND_GAMETYPES eType : {VAND_GAMETYPE_WIIMOMENT_JORVWINGS, VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING})
	{
		SS::Initialise();
		Game(eType, 1);
		EXPECT_TRUE(SS::RequestWinFail(true));
		EXPECT_EQ(SS::s_iCurrentHotSeatPlayer, 0);

		SS::Initialise();
		Game(eType, 2);
		Player(2000, kuP1);
		SS::AddScoreToActivePlayer(3);
		EXPECT_EQ(SS::GetScore(kuP1), 3);
		EXPECT_FALSE(SS::RequestWinFail(false));
		EXPECT_EQ(SS::s_iCurrentHotSeatPlayer, 1);
		SS::AddScoreToActivePlayer(4);
		const Vand_Msg_Add_Score xMsg = Message(5, 0, false);
		SS::ProcessMessage(&xMsg);
		EXPECT_EQ(SS::GetScore(kuP2), 9) << "the second player's turn";
		EXPECT_EQ(SS::GetScore(kuP1), 3);
		EXPECT_EQ(SS::GetScoreForActivePlayer(), 9);
		EXPECT_TRUE(SS::RequestWinFail(true));
		EXPECT_EQ(SS::s_iCurrentHotSeatPlayer, 1) << "stays at the last player";
		Vand_ServerEntity_Player::FindEntity(2000)->SetAsDestroyed();
		Kelvo_Entity_System::Update();
	}
	for (VAND_GAMETYPES eType : {VAND_GAMETYPE_WIIMOMENT_SUPERFOOD, VAND_GAMETYPE_WIIMOMENT_CATAPULT})
	{
		Game(eType, 2);
		SS::s_iCurrentHotSeatPlayer = 1;
		EXPECT_TRUE(SS::RequestWinFail(false));
		EXPECT_EQ(SS::s_iCurrentHotSeatPlayer, 0);
	}
	Game(VAND_GAMETYPE_NORMAL, 2);
	SS::s_iCurrentHotSeatPlayer = 1;
	EXPECT_TRUE(SS::RequestWinFail(true));
	EXPECT_EQ(SS::s_iCurrentHotSeatPlayer, 1) << "outside the mini-games the turn is left alone";
}

// A change of lead fires its event once: 10 to 10, player 2 gains (77), player 1 gains (78, drawn),
// player 1 gains (76). None outside the mini-games, with one player in a hot-seat game, or while no
// level runs.
TEST_F(Vand_ScoreSystem, AChangeOfLeadFiresItsEvent)
{
	Game(VAND_GAMETYPE_WIIMOMENT_SUPERFOOD, 2);
	SS::AddScore(10, kuP1);
	EXPECT_EQ(LeadEvents(), std::vector<u32>{76});
	SS::AddScore(10, kuP2);
	EXPECT_EQ(LeadEvents(), std::vector<u32>{78});
	SS::AddScore(1, kuP2);
	EXPECT_EQ(LeadEvents(), std::vector<u32>{77});
	SS::AddScore(1, kuP1);
	EXPECT_EQ(LeadEvents(), std::vector<u32>{78});
	SS::AddScore(0, kuP1);
	EXPECT_TRUE(LeadEvents().empty()) << "no change";
	SS::AddScore(1, kuP1);
	EXPECT_EQ(LeadEvents(), std::vector<u32>{76});

	const struct
	{
		const char* m_szCase;
		VAND_GAMETYPES m_eType;
		u32 m_uPlayers;
		bool m_bLevelRunning;
	} axQuiet[] = {
		{"normal game", VAND_GAMETYPE_NORMAL, 2, true},
		{"bowling with one player", VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING, 1, true},
		{"wings with one player", VAND_GAMETYPE_WIIMOMENT_JORVWINGS, 1, true},
		{"no level running", VAND_GAMETYPE_WIIMOMENT_CATAPULT, 2, false},
	};
	for (const auto& c : axQuiet)
	{
		SS::Initialise();
		Game(c.m_eType, c.m_uPlayers, c.m_bLevelRunning);
		SS::AddScore(5, kuP1);
		SS::AddScore(9, kuP2);
		EXPECT_TRUE(LeadEvents().empty()) << c.m_szCase;
	}
	SS::Initialise();
	Game(VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING, 2);
	SS::AddScore(5, kuP1);
	EXPECT_EQ(LeadEvents(), std::vector<u32>{76}) << "bowling with two players";
}

// The active player is the first player entity that is active; without one nothing is added.
TEST_F(Vand_ScoreSystem, TheActivePlayersRecordTakesTheAwards)
{
	Game(VAND_GAMETYPE_WIIMOMENT_CATAPULT, 2);
	SS::AddScoreToActivePlayer(5);
	EXPECT_EQ(SS::s_axScore[0].m_uPlayerGuid, 999u) << "no active player";
	EXPECT_EQ(SS::GetScoreForActivePlayer(), 0);
	Player(2000, kuP1, false);
	Player(2001, kuP2, true);
	SS::AddScoreToActivePlayer(5);
	EXPECT_EQ(SS::GetScore(kuP2), 5);
	EXPECT_EQ(SS::GetScore(kuP1), 0);
	EXPECT_EQ(SS::GetScoreForActivePlayer(), 5);
}
