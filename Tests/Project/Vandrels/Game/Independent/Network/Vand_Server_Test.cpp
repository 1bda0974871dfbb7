// The game's server and client message handlers: each message acts only when its payload holds its
// record (a short one is refused with a line on the debugger output), and what each does.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"

namespace
{
// A payload as the level gives it: big-endian words.
std::vector<u8> Words(std::initializer_list<u32> auWords)
{
	std::vector<u8> aucBytes;
	for (u32 u : auWords)
		for (int iShift = 24; iShift >= 0; iShift -= 8)
			aucBytes.push_back(u8(u >> iShift));
	return aucBytes;
}
u32 F_Server(f32 f) { return std::bit_cast<u32>(f); }

// The characters and objects the handlers act on, gone with the test.
class Vand_ServerTest : public Vand_Game_CoreTest
{
protected:
	Vand_ServerTest()
	{
		StartLevel();
		m_pxFirst.reset(new Vand_ServerEntity_Player(2000));
		m_pxFirst->m_eCharacterType = VAND_CHARACTER_TYPE_TOVIK;
		m_pxSecond.reset(new Vand_ServerEntity_Player(2001));
		m_pxSecond->m_eCharacterType = VAND_CHARACTER_TYPE_JORV;
		// A third character, another human's, so that the connection messages pass it over.
		m_pxTovik.reset(new Vand_ServerEntity_Tovik(2002));
		m_pxTovik->m_uOwnerGUID = 1002;
		m_pxObject.reset(new Vand_ServerEntity_DestructibleObject());
	}
	~Vand_ServerTest() override { Vand_ServerEntity_Halda::s_fMobRecruitRadius = 10.0f; }

	// Sends the message from level data (From 999) to the server or the client handler, its payload
	// in a block of exactly its size; gives back what went to the debugger output.
	static std::string Send(u16 usID, const std::vector<u8>& aucPayload, u32 uTo = Kelvo_Network::TO_SERVER)
	{
		std::unique_ptr<u8[]> pucExact(aucPayload.empty() ? nullptr : new u8[aucPayload.size()]);
		std::copy(aucPayload.begin(), aucPayload.end(), pucExact.get());
		Kelvo_Message* pxMsg =
			Kelvo_Network::CreateMessage(usID, u32(aucPayload.size()), 0, aucPayload.empty() ? nullptr : pucExact.get());
		pxMsg->SetToGuid(uTo);
		::testing::internal::CaptureStderr();
		Kelvo_Network::Send(pxMsg, true, true);
		return ::testing::internal::GetCapturedStderr();
	}

	std::unique_ptr<Vand_ServerEntity_Player> m_pxFirst, m_pxSecond;
	std::unique_ptr<Vand_ServerEntity_Tovik> m_pxTovik;
	std::unique_ptr<Vand_ServerEntity_DestructibleObject> m_pxObject;
};

struct PayloadCase
{
	u16 m_usID;
	u32 m_uTo;
	std::vector<u8> m_aucPayload;
	std::function<bool()> m_fnActed; // null: nothing of it can be seen yet
};

// One byte short, the message is refused with a line and changes nothing; whole, it acts.
TEST_F(Vand_ServerTest, EachMessageActsOnlyWhenItsPayloadHoldsItsRecord)
{
	const u32 SERVER = Kelvo_Network::TO_SERVER, CLIENT = Kelvo_Network::TO_CLIENT_HANDLER;
	Vand_ServerEntity_Player* pxFirst = m_pxFirst.get();
	Vand_ServerEntity_Player* pxSecond = m_pxSecond.get();
	Vand_ServerEntity_Tovik* pxTovik = m_pxTovik.get();
	pxSecond->SetUnderHumanControl(1001, nullptr, false);
	// Owned by the entity system (the next level's reset frees it); no frame runs, so nothing polls it.
	const auto* pxTrigger = new Vand_ServerEntity_InteractionTrigger(300000, VAND_INTERACTION_GAME_PAUSE);
	Vand_Score_System::Initialise();
	const PayloadCase axCases[] = {
		{95, SERVER, Words({1000}), [=] { return pxFirst->m_uOwnerGUID == 1000; }},
		{96, SERVER, Words({1001, 1}), [=] { return pxSecond->m_uOwnerGUID == 999; }},
		{0x8007, SERVER, Words({5, 6}), [=] { return pxFirst->m_uRespawnGuid == 5 && pxSecond->m_uRespawnGuid == 6; }},
		{0x800D, SERVER, Words({2, 3, 4}),
		 [=] {
			 return pxTovik->m_iTovikballToggleControl == 2 && pxTovik->m_iTovikballSpeedControl == 3 &&
					pxTovik->m_iTovikballCalorieControl == 4;
		 }},
		{0x8015, SERVER, Words({0x80000000, 2, 2, 2, 2}), [] { return Vand_PlayerUpgrades::m_uHaldaMobLevel == 2; }},
		{0x8019, SERVER, Words({5}),
		 [] { return Vand_PlayerProfile::IsBitSet(Vand_Settings::GetPlayerProfile(0)->m_aucCliche, 5, 40); }},
		{0x801D, SERVER, Words({m_pxObject->GetGuid()}), [this] { return m_pxObject->HasDestructibleFlag(Vand_ServerEntity_DestructibleObject::kuRecallAllMobMembers); }},
		{0x801F, SERVER, Words({F_Server(50.0f), F_Server(80.0f)}), [=] { return pxTovik->m_fHelium == 0.5f; }},
		{0x8026, SERVER, Words({10}), nullptr}, // no active player here: the points test below
		{0x8027, SERVER, Words({10, 5, 0x80000000}), [] { return Vand_Score_System::GetGas(1001) == 55; }},
		{0x802C, SERVER, Words({3}), [] { return Vand_Settings::GetPlayerProfile(0)->LevelComplete(3); }},
		{0x802D, SERVER, Words({4}),
		 [] { return (Vand_Settings::GetPlayerProfile(0)->GetTutorialCompleteBitField() & (1u << 4)) != 0; }},
		{0x8048, SERVER, Words({VAND_INTERACTION_GAME_PAUSE}), [=] { return pxTrigger->m_bTriggered; }},
		{0x8023, CLIENT, Words({7}), nullptr},
		{0x8025, CLIENT, Words({F_Server(1.0f), F_Server(2.0f), F_Server(0.5f), F_Server(10.0f), 2000}), nullptr},
		{0x802B, CLIENT, Words({2000, 1}), nullptr},
		{0x802F, CLIENT, Words({0x1234, 0}), nullptr},
	};
	for (const PayloadCase& c : axCases)
	{
		SCOPED_TRACE("message " + std::to_string(c.m_usID));
		const std::vector<u8> aucShort(c.m_aucPayload.begin(), c.m_aucPayload.end() - 1);
		const std::string xRefusal = "Message " + std::to_string(c.m_usID) + " from 999 refused: payload of " +
									 std::to_string(aucShort.size()) + " bytes is shorter than its " +
									 std::to_string(c.m_aucPayload.size()) + "-byte layout";
		EXPECT_NE(Send(c.m_usID, aucShort, c.m_uTo).find(xRefusal), std::string::npos);
		if (c.m_fnActed)
		{
			EXPECT_FALSE(c.m_fnActed()) << "a short payload changes nothing";
		}
		EXPECT_EQ(Send(c.m_usID, c.m_aucPayload, c.m_uTo).find("refused"), std::string::npos);
		if (c.m_fnActed)
		{
			EXPECT_TRUE(c.m_fnActed());
		}
	}
}

// Points go to the active player's record, points and gas of 0x8027 to the player its flag names.
TEST_F(Vand_ServerTest, ScoreMessagesReachTheScoreRecords)
{
	Vand_Score_System::Initialise();
	m_pxFirst->m_uOwnerGUID = 1000;
	m_pxFirst->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
	Send(0x8026, Words({7}));
	EXPECT_EQ(Vand_Score_System::GetScore(1000), 7);
	Send(0x8027, Words({u32(-2), 60, 0}));
	EXPECT_EQ(Vand_Score_System::GetScore(1000), 5);
	EXPECT_EQ(Vand_Score_System::GetGas(1000), 100);
	EXPECT_EQ(Vand_Score_System::GetScore(1001), 0);
	m_pxFirst->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	Vand_Score_System::Initialise();
}

// A connecting player takes back its character while the level starts or a checkpoint loads (the
// one it owned, else its GUID + 1000), during play the first free character not on stage.
TEST_F(Vand_ServerTest, AConnectingPlayerTakesItsOwnCharacterWhileLoadingAndAFreeOneDuringPlay)
{
	Vand_Game_Core::SetLoadingCheckpointData(true);
	Send(95, Words({1001}));
	Vand_Game_Core::SetLoadingCheckpointData(false);
	EXPECT_EQ(m_pxSecond->m_uOwnerGUID, 1001u) << "GUID + 1000 while loading";
	EXPECT_EQ(m_pxFirst->m_uOwnerGUID, 999u);

	Send(96, Words({1001, 1}));
	m_pxFirst->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
	Send(95, Words({1001}));
	EXPECT_EQ(m_pxFirst->m_uOwnerGUID, 999u) << "the first free character is on stage: none";
	EXPECT_EQ(m_pxSecond->m_uOwnerGUID, 999u);
	m_pxFirst->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	Send(95, Words({1001}));
	EXPECT_EQ(m_pxFirst->m_uOwnerGUID, 1001u) << "during play the first free one";
}

// Levels other than 1 and 2 leave a power as it was; the flags, the ball control and the radius are
// set all the same.
TEST_F(Vand_ServerTest, UpgradesTakeLevelsOneAndTwoOnly)
{
	Vand_PlayerUpgrades::Initialise();
	Send(0x8015, Words({0, 0, 3, 2, 1}));
	EXPECT_EQ(Vand_PlayerUpgrades::m_xFlags.m_uAllFlags, 0u);
	EXPECT_EQ(Vand_PlayerUpgrades::m_uHaldaMobLevel, 1u);
	EXPECT_EQ(Vand_PlayerUpgrades::m_uJorvSlingshotLevel, 1u);
	EXPECT_EQ(Vand_PlayerUpgrades::m_uJorvGlideLevel, 2u);
	EXPECT_EQ(m_pxTovik->m_iTovikballToggleControl, 3) << "no ball permitted";
	EXPECT_EQ(Vand_ServerEntity_Halda::s_fMobRecruitRadius, 10.0f);
	Send(0x8015, Words({0x80000000, 2, 0, 0, 0}));
	EXPECT_EQ(m_pxTovik->m_iTovikballToggleControl, 1);
	EXPECT_EQ(Vand_ServerEntity_Halda::s_fMobRecruitRadius, 16.0f);
	Vand_PlayerUpgrades::Initialise();
}

// A cliché the 40-bit record cannot hold is refused; one already seen marks the profile changed again.
TEST_F(Vand_ServerTest, ClichesBeyondTheProfilesFortyAreRefused)
{
	Vand_PlayerProfile* pxProfile = Vand_Settings::GetPlayerProfile(0);
	pxProfile->m_bIsChanged = false;
	for (u32 uCliche : {40u, 0xFFFFFFFFu})
	{
		EXPECT_NE(Send(0x8019, Words({uCliche})).find("Message 0x8019 refused: cliche " + std::to_string(uCliche) +
													   " is beyond the profile's 40"),
				  std::string::npos);
		EXPECT_FALSE(pxProfile->m_bIsChanged);
	}
	Send(0x8019, Words({39}));
	EXPECT_TRUE(Vand_PlayerProfile::IsBitSet(pxProfile->m_aucCliche, 39, 40));
	pxProfile->m_bIsChanged = false;
	Send(0x8019, Words({39}));
	EXPECT_TRUE(pxProfile->m_bIsChanged);
}

// Helium: none without a payload; the ball is entered whatever the tank holds, and a full tank is not
// lowered. Fill: helium ball and a full tank. A recall names a live object other than 999.
TEST_F(Vand_ServerTest, HeliumAndRecallFollowTheirRules)
{
	EXPECT_EQ(Send(0x801F, {}), "");
	EXPECT_EQ(m_pxTovik->m_eBallState, VAND_TOVIK_ON_FOOT);
	m_pxTovik->m_fHelium = 0.9f;
	Send(0x801F, Words({F_Server(50.0f), F_Server(80.0f)}));
	EXPECT_EQ(m_pxTovik->m_eBallState, VAND_TOVIK_HELIUM_BALL);
	EXPECT_EQ(m_pxTovik->m_fHelium, 0.9f);
	m_pxTovik->ChangeBallState(VAND_TOVIK_ON_FOOT, true);
	EXPECT_EQ(m_pxTovik->m_fHelium, 0.0f) << "leaving the ball empties the tank";
	Send(0x800F, {});
	EXPECT_EQ(m_pxTovik->m_eBallState, VAND_TOVIK_HELIUM_BALL);
	EXPECT_EQ(m_pxTovik->m_fHelium, 1.0f);

	Send(0x801D, Words({999}));
	m_pxObject->SetAsDestroyed();
	Send(0x801D, Words({m_pxObject->GetGuid()}));
	EXPECT_FALSE(m_pxObject->HasDestructibleFlag(Vand_ServerEntity_DestructibleObject::kuRecallAllMobMembers));
}

// Results raise the game core's requests; IDs no row names change nothing.
TEST_F(Vand_ServerTest, ResultsRaiseRequestsAndUnknownIDsAreIgnored)
{
	Send(0x8005, Words({1}));
	Send(0x8024, Words({1}), Kelvo_Network::TO_CLIENT_HANDLER);
	EXPECT_FALSE(Vand_Game_Core::s_bRequestWin || Vand_Game_Core::s_bRequestFail);
	Send(0x8003, {});
	EXPECT_TRUE(Vand_Game_Core::s_bRequestWin);
	Send(0x8004, {});
	EXPECT_TRUE(Vand_Game_Core::s_bRequestFail);
}
} // namespace
