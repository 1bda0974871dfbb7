// Control moving between humans and buddies: the hand-over of a switch, a drop-in and a drop-out as
// the messages they send, the buddies a character finds, the health handed over, the mob's followed
// actor, and the per-player melee variables that follow the owner.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Network_MsgData.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_MobFollow.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Server.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Tests/Support/Test_Console.h"

namespace
{
constexpr u32 kuServerEntityPlayerOwnershipTovik = 2000, kuJorv_ServerEntityPlayerOwnership = 2001;
typedef Vand_ServerEntity_Player P_ServerEntityPlayerOwnership;

u32 F(f32 f) { return std::bit_cast<u32>(f); }

// The client half of a buddy, writing what reaches it into the trace.
class TracedClient : public Kelvo_PhysicalObjectTest_Twin
{
public:
	TracedClient(u32 uGuid, std::vector<std::string>& raxTrace)
		: Kelvo_PhysicalObjectTest_Twin(uGuid, Vand_ServerEntity_Actor::CLASSIFICATION), m_raxTrace(raxTrace)
	{
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		m_raxTrace.push_back("client " + Vand_ServerPlayerTest_Describe(pxMsg));
		return Kelvo_PhysicalObjectTest_Twin::HandleMessage(pxMsg);
	}
	std::vector<std::string>& m_raxTrace;
};

class Vand_ServerPlayerOwnership : public Vand_ServerPlayerTest
{
protected:
	void TearDown() override
	{
		Vand_Game_Core::g_bIsInitialising = false;
		Vand_Game_Core::SetLoadingCheckpointData(false);
		Vand_ServerPlayerTest::TearDown();
	}

	// The two characters on stage and their buddies as a one-human game has them: Tovik (2000) owned
	// by 1000 and active at (1, 0, 5), his buddy off stage at (7, 0, 7); Jorv (2001)
	// unowned and inactive, his buddy playing him at (4, 0, 2). Every client half writes into the
	// trace.
	struct Stage
	{
		P_ServerEntityPlayerOwnership* m_pxTovik;
		P_ServerEntityPlayerOwnership* m_pxJorv;
		Vand_ServerActor_NPC* m_pxTovikBuddy;
		Vand_ServerActor_NPC* m_pxJorvBuddy;
		Vand_ServerPlayerTest_Twin* m_pxTovikTwin;
		Vand_ServerPlayerTest_Twin* m_pxJorvTwin;
	};
	Stage MakeStage(u16 usFirst = P_ServerEntityPlayerOwnership::CLASSIFICATION_TOVIK, VAND_CHARACTER_TYPE eFirst = VAND_CHARACTER_TYPE_TOVIK,
					u16 usSecond = P_ServerEntityPlayerOwnership::CLASSIFICATION_JORV, VAND_CHARACTER_TYPE eSecond = VAND_CHARACTER_TYPE_JORV)
	{
		Stage x;
		x.m_pxTovik = MakePlayer(kuServerEntityPlayerOwnershipTovik, eFirst, usFirst, {1, 0, 5});
		x.m_pxTovik->m_uOwnerGUID = 1000;
		x.m_pxJorv = MakePlayer(kuJorv_ServerEntityPlayerOwnership, eSecond, usSecond, {9, 0, 9});
		x.m_pxJorv->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
		x.m_pxTovikBuddy = MakeNPC(eFirst, false, {7, 0, 7});
		x.m_pxTovikBuddy->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
		x.m_pxJorvBuddy = MakeNPC(eSecond, false, {4, 0, 2});
		x.m_pxTovikTwin = MakeTwin(kuServerEntityPlayerOwnershipTovik, eFirst);
		x.m_pxJorvTwin = MakeTwin(kuJorv_ServerEntityPlayerOwnership, eSecond);
		x.m_pxTovikTwin->m_paxTrace = &s_axServerTrace;
		x.m_pxJorvTwin->m_paxTrace = &s_axServerTrace;
		new TracedClient(x.m_pxTovikBuddy->GetGuid(), s_axServerTrace);
		new TracedClient(x.m_pxJorvBuddy->GetGuid(), s_axServerTrace);
		s_axServerTrace.clear();
		return x;
	}
	// The switch interactions armed since the triggers were made.
	struct SwitchTriggers
	{
		SwitchTriggers()
		{
			for (u32 i = 0; i < 5; ++i)
				m_apxTriggers[i] = new Vand_ServerEntity_InteractionTrigger(310000 + i, VAND_INTERACTION(15 + i));
		}
		~SwitchTriggers()
		{
			for (Vand_ServerEntity_InteractionTrigger* pxTrigger : m_apxTriggers)
				delete pxTrigger;
		}
		std::set<u32> Armed() const
		{
			std::set<u32> xArmed;
			for (u32 i = 0; i < 5; ++i)
				if (m_apxTriggers[i]->m_bTriggered)
					xArmed.insert(15 + i);
			return xArmed;
		}
		Vand_ServerEntity_InteractionTrigger* m_apxTriggers[5];
	};
	// Message 95 (connected) or 96 (disconnected) for the local player, as the engine sends it to the
	// game's server handler.
	static void Connection(u16 usID, u32 uPlayerGuid)
	{
		Kelvo_MsgData_PlayerDisconnected xData;
		xData.PlayerGuid = uPlayerGuid;
		xData.m_eReason = 1;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, usID == 95 ? 4 : 8, 0, &xData);
		pxMsg->SetToGuid(Kelvo_Network::TO_SERVER);
		Vand_Server::MessageHandler(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
	}
	// The trace without the client updates (90) that the actors send their client halves on every
	// activation and deactivation. A character's client half is told of its activation twice: the
	// player's forward, then the actor's own.
	static std::vector<std::string> HandOver()
	{
		std::vector<std::string> axHandOver;
		for (const std::string& xEntry : s_axServerTrace)
			if (xEntry.rfind("client 0x5a ", 0) != 0)
				axHandOver.push_back(xEntry);
		return axHandOver;
	}
	// The teleport a client half receives: the place, then the quaternion of an orientation facing +Z.
	static std::string Teleport(u32 uFrom, const Kelvo_Vector_3& xAt)
	{
		return "client " + Entry(Kelvo_ServerEntity_PhysicalObject::MSG_TELEPORT, Kelvo_Network::TO_CLIENT_ENTITY, uFrom,
								 Words({F(xAt.x), F(xAt.y), F(xAt.z), 0, 0, 0, F(1.0f)}));
	}
	static std::string Entry(u16 usID, u32 uTo, u32 uFrom, const std::string& xWords = "")
	{
		char acEntry[64];
		std::snprintf(acEntry, sizeof(acEntry), "%#x to %u from %u", usID, uTo, uFrom);
		return acEntry + (xWords.empty() ? "" : ": " + xWords);
	}
	static std::string Words(std::initializer_list<u32> auWords)
	{
		std::string x;
		for (u32 u : auWords)
			x += (x.empty() ? "" : " ") + std::to_string(u);
		return x;
	}
	// Whether the console holds the variable (a second registration of the name is refused).
	static bool IsRegistered(const std::string& xName)
	{
		const std::u16string xWide = Test_Widen(xName);
		f32 fProbe = 0.0f;
		if (!Kelvo_CommandConsole::AddVar(xWide.c_str(), &fProbe, 0.0f, 1.0f, Kelvo_CommandConsole::REMOVE_AT_RESET, 0))
			return true;
		Kelvo_CommandConsole::RemoveVar(xWide.c_str());
		return false;
	}
};

struct MeleeVarRow
{
	const char* m_szSuffix;
	f32 Vand_Player_Metrics::* m_pfField;
	f32 m_fMax;
};
const MeleeVarRow kaxMeleeVars[] = {
	{"NormalAttackDamage", &Vand_Player_Metrics::m_fNormalPunchDamage, 100.0f},
	{"NormalAttackRange", &Vand_Player_Metrics::m_fNormalPunchRange, 10.0f},
	{"NormalAttackHeight", &Vand_Player_Metrics::m_fNormalPunchHeight, 10.0f},
	{"NormalAttackAngle", &Vand_Player_Metrics::m_fNormalPunchHalfAngle, 3.2f},
	{"PowerAttackDamage", &Vand_Player_Metrics::m_fComboEndPunchDamage, 100.0f},
	{"PowerAttackRange", &Vand_Player_Metrics::m_fComboEndPunchRange, 10.0f},
	{"PowerAttackHeight", &Vand_Player_Metrics::m_fComboEndPunchHeight, 10.0f},
	{"PowerAttackAngle", &Vand_Player_Metrics::m_fComboEndPunchHalfAngle, 3.2f},
	{"UnblockableAttackDamage", &Vand_Player_Metrics::m_fComboEndJumpDamage, 100.0f},
	{"UnblockableAttackRange", &Vand_Player_Metrics::m_fComboEndJumpRange, 10.0f},
	{"UnblockableAttackHeight", &Vand_Player_Metrics::m_fComboEndJumpHeight, 10.0f},
	{"UnblockableAttackAngle", &Vand_Player_Metrics::m_fComboEndJumpHalfAngle, 3.2f},
	{"RadialAttackDamage", &Vand_Player_Metrics::m_fRadialAttackDamage, 100.0f},
	{"RadialAttackRange", &Vand_Player_Metrics::m_fRadialAttackRange, 10.0f},
	{"RadialAttackHeight", &Vand_Player_Metrics::m_fRadialAttackHeight, 10.0f},
	{"JumpAttackDamage", &Vand_Player_Metrics::m_fJumpAttackDamage, 100.0f},
	{"JumpAttackRange", &Vand_Player_Metrics::m_fJumpAttackRange, 10.0f},
	{"JumpAttackHeight", &Vand_Player_Metrics::m_fJumpAttackHeight, 10.0f},
	{"JumpAttackAngle", &Vand_Player_Metrics::m_fJumpAttackHalfAngle, 3.2f},
};
} // namespace

// A human on Tovik switches to Jorv: Tovik's buddy takes Tovik's place, Jorv's client half takes
// his buddy's, Tovik is given up (he deactivates and hands his health to his buddy) before Jorv is
// given the human (he activates and takes his buddy's health), then Jorv's buddy leaves the stage
// and Tovik's comes on, and the switch to Jorv is reported.
TEST_F(Vand_ServerPlayerOwnership, TheOneHumanSwitchIsOneOrderedHandOver)
{
	const Stage x = MakeStage();
	const SwitchTriggers xTriggers;
	x.m_pxTovik->m_fHealth = 40.0f;
	x.m_pxJorvBuddy->m_fHealth = 70.0f;
	const u32 uTovikBuddy = x.m_pxTovikBuddy->GetGuid(), uJorvBuddy = x.m_pxJorvBuddy->GetGuid();

	EXPECT_TRUE(x.m_pxJorv->SetUnderHumanControl(1000, x.m_pxTovik, true));

	const std::vector<std::string> axExpected = {
		Teleport(uTovikBuddy, {1, 0, 5}),
		Teleport(kuJorv_ServerEntityPlayerOwnership, {4, 0, 2}),
		Entry(0x8036, kuServerEntityPlayerOwnershipTovik, kuJorv_ServerEntityPlayerOwnership, "999"),
		"client " + Entry(0x8036, 2, kuServerEntityPlayerOwnershipTovik, "999"),
		Entry(4, kuServerEntityPlayerOwnershipTovik, kuServerEntityPlayerOwnershipTovik),
		"client " + Entry(4, 2, kuServerEntityPlayerOwnershipTovik), "client " + Entry(4, 2, kuServerEntityPlayerOwnershipTovik),
		Entry(0x8036, kuJorv_ServerEntityPlayerOwnership, kuJorv_ServerEntityPlayerOwnership, "1000"),
		"client " + Entry(0x8036, 2, kuJorv_ServerEntityPlayerOwnership, "1000"),
		Entry(3, kuJorv_ServerEntityPlayerOwnership, kuJorv_ServerEntityPlayerOwnership),
		"client " + Entry(3, 2, kuJorv_ServerEntityPlayerOwnership), "client " + Entry(3, 2, kuJorv_ServerEntityPlayerOwnership),
		Entry(4, uJorvBuddy, kuJorv_ServerEntityPlayerOwnership),
		"client " + Entry(4, 2, uJorvBuddy),
		Entry(3, uTovikBuddy, kuJorv_ServerEntityPlayerOwnership),
		"client " + Entry(3, 2, uTovikBuddy),
	};
	EXPECT_EQ(HandOver(), axExpected);
	EXPECT_EQ(x.m_pxTovik->m_uOwnerGUID, Kelvo_Network::NO_GUID);
	EXPECT_EQ(x.m_pxJorv->m_uOwnerGUID, 1000u);
	EXPECT_FALSE(x.m_pxTovik->IsActive());
	EXPECT_TRUE(x.m_pxJorv->IsActive());
	EXPECT_FALSE(x.m_pxJorvBuddy->IsActive());
	EXPECT_TRUE(x.m_pxTovikBuddy->IsActive());
	EXPECT_EQ(x.m_pxTovikBuddy->GetPosition(), Kelvo_Vector_3(1, 0, 5));
	EXPECT_EQ(x.m_pxTovikBuddy->m_fHealth, 40.0f);
	EXPECT_EQ(x.m_pxJorv->m_fHealth, 70.0f);
	EXPECT_EQ(xTriggers.Armed(), (std::set<u32>{15, 16}));
	EXPECT_EQ(x.m_pxJorvTwin->m_uActivePlayerCommandsGuid, Kelvo_Network::NO_GUID) << "the twin handles nothing";
	EXPECT_EQ(LiveMessages(), 0);
}

// The interactions name the character now controlled (none for Tillow); the mob follows Halda when
// she gets the human, and her buddy when she loses it.
TEST_F(Vand_ServerPlayerOwnership, TheSwitchReportsTheNewCharacterAndTheMobFollowsHaldaOrHerBuddy)
{
	typedef VAND_CHARACTER_TYPE T;
	const struct
	{
		const char* m_szCase;
		u16 m_usFrom;
		T m_eFrom;
		u16 m_usTo;
		T m_eTo;
		std::set<u32> m_xArmed;
		int m_iMobFollows; // 0 none, 1 the new character, 2 the previous character's buddy
	} axCases[] = {
		{"Jorv to Tovik", P_ServerEntityPlayerOwnership::CLASSIFICATION_JORV, VAND_CHARACTER_TYPE_JORV, P_ServerEntityPlayerOwnership::CLASSIFICATION_TOVIK,
		 VAND_CHARACTER_TYPE_TOVIK, {15, 17}, 0},
		{"Tovik to Wenn", P_ServerEntityPlayerOwnership::CLASSIFICATION_TOVIK, VAND_CHARACTER_TYPE_TOVIK, P_ServerEntityPlayerOwnership::CLASSIFICATION_WENN,
		 VAND_CHARACTER_TYPE_WENN, {15, 18}, 0},
		{"Tovik to Halda", P_ServerEntityPlayerOwnership::CLASSIFICATION_TOVIK, VAND_CHARACTER_TYPE_TOVIK, P_ServerEntityPlayerOwnership::CLASSIFICATION_HALDA,
		 VAND_CHARACTER_TYPE_HALDA, {15, 19}, 1},
		{"Halda to Tovik", P_ServerEntityPlayerOwnership::CLASSIFICATION_HALDA, VAND_CHARACTER_TYPE_HALDA, P_ServerEntityPlayerOwnership::CLASSIFICATION_TOVIK,
		 VAND_CHARACTER_TYPE_TOVIK, {15, 17}, 2},
		{"Tovik to Tillow", P_ServerEntityPlayerOwnership::CLASSIFICATION_TOVIK, VAND_CHARACTER_TYPE_TOVIK, P_ServerEntityPlayerOwnership::CLASSIFICATION_TILLOW,
		 VAND_CHARACTER_TYPE_TILLOW, {15}, 0},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		const Stage x = MakeStage(c.m_usFrom, c.m_eFrom, c.m_usTo, c.m_eTo);
		Vand_ServerActor_NPC* pxMember = MakeNPC(VAND_CHARACTER_TYPE_GENERIC_ACTOR, true);
		{
			const SwitchTriggers xTriggers;
			x.m_pxJorv->SetUnderHumanControl(1000, x.m_pxTovik, true);
			EXPECT_EQ(xTriggers.Armed(), c.m_xArmed);
		}
		const u32 auFollowed[] = {Kelvo_Network::NO_GUID, kuJorv_ServerEntityPlayerOwnership, x.m_pxTovikBuddy->GetGuid()};
		// The followed actor as the latest 0x803B to the member named it (in its third word).
		u32 uFollowed = Kelvo_Network::NO_GUID;
		for (const std::string& rxEntry : s_axServerTrace)
		{
			unsigned int uTo = 0, uFrom = 0, auWords[4] = {};
			if (std::sscanf(rxEntry.c_str(), "0x803b to %u from %u: %u %u %u %u", &uTo, &uFrom, &auWords[0], &auWords[1],
							&auWords[2], &auWords[3]) == 6 &&
				uTo == pxMember->GetGuid())
				uFollowed = auWords[2];
		}
		EXPECT_EQ(uFollowed, auFollowed[c.m_iMobFollows]);
		for (Kelvo_Entity* pxEntity : std::initializer_list<Kelvo_Entity*>{
				 x.m_pxTovik, x.m_pxJorv, x.m_pxTovikBuddy, x.m_pxJorvBuddy, x.m_pxTovikTwin, x.m_pxJorvTwin, pxMember})
			delete pxEntity;
	}
}

// Given up, a character hands its place and its health to its own buddy, which comes on stage;
// without a buddy only the owner message goes out. No switch is reported either way; Halda's mob
// follows her buddy.
TEST_F(Vand_ServerPlayerOwnership, GivingUpControlBringsTheOwnBuddyOnOrOnlyTellsTheOwner)
{
	P_ServerEntityPlayerOwnership* pxHalda = MakePlayer(kuServerEntityPlayerOwnershipTovik, VAND_CHARACTER_TYPE_HALDA, P_ServerEntityPlayerOwnership::CLASSIFICATION_HALDA, {3, 0, 3});
	Kelvo_Matrix_3x3 xFacingX;
	Kelvo_Euler_3(0.0f, 1.5707964f, 0.0f).ToMatrix(xFacingX);
	pxHalda->SetOrientation(xFacingX);
	pxHalda->m_uOwnerGUID = 1001;
	Vand_ServerPlayerTest_Twin* pxTwin = MakeTwin(kuServerEntityPlayerOwnershipTovik, VAND_CHARACTER_TYPE_HALDA);
	pxTwin->m_paxTrace = &s_axServerTrace;
	const SwitchTriggers xTriggers;

	EXPECT_TRUE(pxHalda->SetUnderHumanControl(Kelvo_Network::NO_GUID, nullptr, true));
	EXPECT_EQ(HandOver(), (std::vector<std::string>{Entry(0x8036, kuServerEntityPlayerOwnershipTovik, kuServerEntityPlayerOwnershipTovik, "999"),
														   "client " + Entry(0x8036, 2, kuServerEntityPlayerOwnershipTovik, "999"),
														   Entry(4, kuServerEntityPlayerOwnershipTovik, kuServerEntityPlayerOwnershipTovik), "client " + Entry(4, 2, kuServerEntityPlayerOwnershipTovik), "client " + Entry(4, 2, kuServerEntityPlayerOwnershipTovik)}));
	EXPECT_FALSE(pxHalda->IsActive());

	Vand_ServerActor_NPC* pxBuddy = MakeNPC(VAND_CHARACTER_TYPE_HALDA, false, {8, 0, 8});
	pxBuddy->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	MakeNPC(VAND_CHARACTER_TYPE_JORV, false, {6, 0, 6});
	Vand_ServerActor_NPC* pxMember = MakeNPC(VAND_CHARACTER_TYPE_GENERIC_ACTOR, true);
	pxHalda->m_uOwnerGUID = 1001;
	pxHalda->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
	pxHalda->m_fHealth = 30.0f;
	s_axServerTrace.clear();
	pxHalda->SetUnderHumanControl(Kelvo_Network::NO_GUID, nullptr, true);
	EXPECT_EQ(HandOver(),
			  (std::vector<std::string>{Entry(0x8036, kuServerEntityPlayerOwnershipTovik, kuServerEntityPlayerOwnershipTovik, "999"), "client " + Entry(0x8036, 2, kuServerEntityPlayerOwnershipTovik, "999"),
										Entry(4, kuServerEntityPlayerOwnershipTovik, kuServerEntityPlayerOwnershipTovik), "client " + Entry(4, 2, kuServerEntityPlayerOwnershipTovik), "client " + Entry(4, 2, kuServerEntityPlayerOwnershipTovik),
										Entry(3, pxBuddy->GetGuid(), kuServerEntityPlayerOwnershipTovik),
										Entry(Vand_Msg_MobFollow::MSG_ID, pxMember->GetGuid(), kuServerEntityPlayerOwnershipTovik,
											  Words({0, 0, pxBuddy->GetGuid(), 0}))}));
	EXPECT_EQ(pxBuddy->GetPosition(), Kelvo_Vector_3(3, 0, 3));
	const Kelvo_Matrix_3x3& xTurned = pxBuddy->GetOrientation();
	EXPECT_NEAR(xTurned.e11, xFacingX.e11, 1e-5f);
	EXPECT_NEAR(xTurned.e13, xFacingX.e13, 1e-5f);
	EXPECT_NEAR(xTurned.e31, xFacingX.e31, 1e-5f);
	EXPECT_TRUE(pxBuddy->IsActive());
	EXPECT_EQ(pxBuddy->m_fHealth, 30.0f);
	EXPECT_TRUE(xTriggers.Armed().empty());
	EXPECT_EQ(LiveMessages(), 0);
}

// Through the game's server handler: a player connecting while the level starts or a checkpoint
// loads takes its character where it stands; one connecting in play takes the first free character
// where its buddy stood; one leaving hands its character to the buddy; with every character owned,
// or for a player owning none, nothing changes.
TEST_F(Vand_ServerPlayerOwnership, PlayersDropInAndOutThroughTheServerHandler)
{
	const Stage x = MakeStage();
	const u32 uTovikBuddy = x.m_pxTovikBuddy->GetGuid(), uJorvBuddy = x.m_pxJorvBuddy->GetGuid();

	// The level start: 1001 takes 2001 (its GUID + 1000), not moved.
	Vand_Game_Core::g_bIsInitialising = true;
	Connection(95, 1001);
	Vand_Game_Core::g_bIsInitialising = false;
	EXPECT_EQ(HandOver(), (std::vector<std::string>{Entry(0x8036, kuJorv_ServerEntityPlayerOwnership, kuJorv_ServerEntityPlayerOwnership, "1001"),
														  "client " + Entry(0x8036, 2, kuJorv_ServerEntityPlayerOwnership, "1001"),
														  Entry(3, kuJorv_ServerEntityPlayerOwnership, kuJorv_ServerEntityPlayerOwnership), "client " + Entry(3, 2, kuJorv_ServerEntityPlayerOwnership), "client " + Entry(3, 2, kuJorv_ServerEntityPlayerOwnership),
														  Entry(4, uJorvBuddy, kuJorv_ServerEntityPlayerOwnership), "client " + Entry(4, 2, uJorvBuddy)}));
	EXPECT_EQ(x.m_pxJorv->m_uOwnerGUID, 1001u);
	EXPECT_TRUE(x.m_pxJorv->IsActive());

	// Both owned: a third player changes nothing; nor does one who owns nothing leaving.
	s_axServerTrace.clear();
	Connection(95, 1002);
	Connection(96, 1003);
	EXPECT_TRUE(HandOver().empty());

	// 1001 leaves: Jorv's buddy comes on where Jorv stands.
	x.m_pxJorvBuddy->SetPosition({4, 0, 2});
	Connection(96, 1001);
	EXPECT_EQ(HandOver(), (std::vector<std::string>{Teleport(uJorvBuddy, {9, 0, 9}), Entry(0x8036, kuJorv_ServerEntityPlayerOwnership, kuJorv_ServerEntityPlayerOwnership, "999"),
														  "client " + Entry(0x8036, 2, kuJorv_ServerEntityPlayerOwnership, "999"),
														  Entry(4, kuJorv_ServerEntityPlayerOwnership, kuJorv_ServerEntityPlayerOwnership), "client " + Entry(4, 2, kuJorv_ServerEntityPlayerOwnership), "client " + Entry(4, 2, kuJorv_ServerEntityPlayerOwnership),
														  Entry(3, uJorvBuddy, kuJorv_ServerEntityPlayerOwnership), "client " + Entry(3, 2, uJorvBuddy)}));
	EXPECT_EQ(x.m_pxJorv->m_uOwnerGUID, Kelvo_Network::NO_GUID);
	EXPECT_TRUE(x.m_pxJorvBuddy->IsActive());
	EXPECT_EQ(x.m_pxJorvBuddy->GetPosition(), Kelvo_Vector_3(9, 0, 9));

	// 1001 comes back in play: Jorv, the first free character, is placed where his buddy stood.
	x.m_pxJorvBuddy->SetPosition({2, 0, 6});
	s_axServerTrace.clear();
	Connection(95, 1001);
	EXPECT_EQ(HandOver(), (std::vector<std::string>{Teleport(kuJorv_ServerEntityPlayerOwnership, {2, 0, 6}), Entry(0x8036, kuJorv_ServerEntityPlayerOwnership, kuJorv_ServerEntityPlayerOwnership, "1001"),
														  "client " + Entry(0x8036, 2, kuJorv_ServerEntityPlayerOwnership, "1001"),
														  Entry(3, kuJorv_ServerEntityPlayerOwnership, kuJorv_ServerEntityPlayerOwnership), "client " + Entry(3, 2, kuJorv_ServerEntityPlayerOwnership), "client " + Entry(3, 2, kuJorv_ServerEntityPlayerOwnership),
														  Entry(4, uJorvBuddy, kuJorv_ServerEntityPlayerOwnership), "client " + Entry(4, 2, uJorvBuddy)}));
	EXPECT_EQ(x.m_pxJorv->m_uOwnerGUID, 1001u);
	EXPECT_FALSE(x.m_pxJorvBuddy->IsActive());
	EXPECT_FALSE(x.m_pxTovikBuddy->IsActive()) << uTovikBuddy;

	// A checkpoint load: the owner the load restored keeps the character, whatever its GUID.
	Connection(96, 1000);
	Connection(96, 1001);
	x.m_pxTovik->m_uOwnerGUID = 1001;
	x.m_pxTovik->SetPosition({5, 0, 5});
	Vand_Game_Core::SetLoadingCheckpointData(true);
	Connection(95, 1001);
	EXPECT_EQ(x.m_pxTovik->m_uOwnerGUID, 1001u);
	EXPECT_EQ(x.m_pxJorv->m_uOwnerGUID, Kelvo_Network::NO_GUID);
	EXPECT_TRUE(x.m_pxTovik->IsActive());
	EXPECT_EQ(x.m_pxTovikTwin->Received(Kelvo_ServerEntity_PhysicalObject::MSG_TELEPORT).size(), 0u) << "not moved";
	EXPECT_EQ(LiveMessages(), 0);
}

// A human leaving a character at 0.005 health leaves its buddy dazed and starting the forced
// knockdown-dazed move.
TEST_F(Vand_ServerPlayerOwnership, ACharacterHandedOverAtAlmostNoHealthLeavesADownedBuddy)
{
	const Stage x = MakeStage();
	x.m_pxTovik->m_fHealth = 0.005f;
	Connection(96, 1000);
	EXPECT_TRUE(x.m_pxTovikBuddy->IsDazed());
	EXPECT_EQ(x.m_pxTovikBuddy->m_fHealth, 0.005f);
	const std::string xKnockdown =
		Entry(Vand_ServerEntity_Actor::MSG_MOVE_START, x.m_pxTovikBuddy->GetGuid(), kuServerEntityPlayerOwnershipTovik,
			  Words({0, Kelvo_GetHashID("Vand_Move_KnockdownDazed"), 0x80000000u, 0, 0, 0, 0, 0, 0}));
	EXPECT_NE(std::find(s_axServerTrace.begin(), s_axServerTrace.end(), xKnockdown), s_axServerTrace.end());
	EXPECT_TRUE(x.m_pxTovikBuddy->IsActive());
}

// A player GUID no local player has connecting in play takes the free character: both halves take
// the owner, the character comes on stage, its client half registers the second player's melee
// variables and reads no input.
TEST_F(Vand_ServerPlayerOwnership, AnOwnerNoLocalPlayerHasActivatesACharacterThatReadsNoInput)
{
	P_ServerEntityPlayerOwnership* pxTovik = MakePlayer(kuServerEntityPlayerOwnershipTovik, VAND_CHARACTER_TYPE_TOVIK, P_ServerEntityPlayerOwnership::CLASSIFICATION_TOVIK);
	pxTovik->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	auto* pxClient = new Vand_ClientEntity_Player(kuServerEntityPlayerOwnershipTovik, VAND_CHARACTER_TYPE_TOVIK);
	pxClient->m_fHealth = 100.0f;
	Connection(95, 1005);
	EXPECT_EQ(pxTovik->m_uOwnerGUID, 1005u);
	EXPECT_TRUE(pxTovik->IsActive());
	EXPECT_EQ(pxClient->m_uOwnerGUID, 1005u);
	EXPECT_TRUE(pxClient->IsActive());
	EXPECT_EQ(pxClient->m_uActivePlayerCommandsGuid, 1005u);
	EXPECT_TRUE(IsRegistered("Player2.Melee.NormalAttackDamage"));
	EXPECT_EQ(pxClient->GetControlData(), nullptr);
	delete pxClient;
	EXPECT_EQ(LiveMessages(), 0);
}

// Each search walks the whole buddy list and keeps the last match in list order (buckets by GUID);
// the other buddy is one of any other type.
TEST_F(Vand_ServerPlayerOwnership, TheBuddiesAreTheLastMatchesInListOrder)
{
	P_ServerEntityPlayerOwnership* pxTovik = MakePlayer(kuServerEntityPlayerOwnershipTovik, VAND_CHARACTER_TYPE_TOVIK, P_ServerEntityPlayerOwnership::CLASSIFICATION_TOVIK);
	EXPECT_EQ(pxTovik->FindOwnBuddy(), nullptr);
	EXPECT_EQ(pxTovik->FindOtherBuddy(), nullptr);
	std::vector<Vand_ServerActor_NPC*> apxBuddies;
	for (VAND_CHARACTER_TYPE eType : {VAND_CHARACTER_TYPE_TOVIK, VAND_CHARACTER_TYPE_JORV, VAND_CHARACTER_TYPE_TOVIK,
									  VAND_CHARACTER_TYPE_HALDA})
		apxBuddies.push_back(MakeNPC(eType));
	Vand_ServerActor_NPC *pxLastTovik = nullptr, *pxLastOther = nullptr;
	for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(Vand_ServerActor_NPC::s_xBuddies); !xIt.Done(); xIt.Next())
		(xIt.GetCurrent()->m_eCharacterType == VAND_CHARACTER_TYPE_TOVIK ? pxLastTovik : pxLastOther) = xIt.GetCurrent();
	EXPECT_EQ(pxTovik->FindOwnBuddy(), pxLastTovik);
	EXPECT_EQ(pxTovik->FindOtherBuddy(), pxLastOther);
	EXPECT_NE(pxLastTovik, nullptr);
	EXPECT_NE(pxLastOther, nullptr);
}

// Handed to its buddy, a character gives it its initial health, health and last damage time; at
// 0.005 the buddy is dazed and sent the forced knockdown-dazed move. Taking it back, the character
// takes the health and time but keeps its own initial health.
TEST_F(Vand_ServerPlayerOwnership, HealthTravelsWithTheHandOverAndADownedCharacterLeavesADownedBuddy)
{
	P_ServerEntityPlayerOwnership* pxTovik = MakePlayer(kuServerEntityPlayerOwnershipTovik, VAND_CHARACTER_TYPE_TOVIK, P_ServerEntityPlayerOwnership::CLASSIFICATION_TOVIK);
	Vand_ServerActor_NPC* pxBuddy = MakeNPC(VAND_CHARACTER_TYPE_TOVIK);
	Vand_ServerActor_NPC* pxOther = MakeNPC(VAND_CHARACTER_TYPE_JORV);
	for (const f32 fHealth : {40.0f, 0.01f, 0.005f})
	{
		SCOPED_TRACE(fHealth);
		s_axServerTrace.clear();
		pxBuddy->SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, false);
		pxTovik->m_fInitialHealth = 125.0f;
		pxTovik->m_fHealth = fHealth;
		pxTovik->m_fLastDamageTime = 7.0f;
		pxTovik->SyncToBuddy();
		EXPECT_EQ(pxBuddy->m_fInitialHealth, 125.0f);
		EXPECT_EQ(pxBuddy->m_fHealth, fHealth);
		EXPECT_EQ(pxBuddy->m_fLastDamageTime, 7.0f);
		const bool bDowned = fHealth < 0.01f;
		EXPECT_EQ(pxBuddy->IsDazed(), bDowned);
		const std::vector<std::string> axExpected = {
			Entry(Vand_ServerEntity_Actor::MSG_MOVE_START, pxBuddy->GetGuid(), kuServerEntityPlayerOwnershipTovik,
				  Words({0, Kelvo_GetHashID("Vand_Move_KnockdownDazed"), 0x80000000u, 0, 0, 0, 0, 0, 0}))};
		EXPECT_EQ(s_axServerTrace, bDowned ? axExpected : std::vector<std::string>{});
	}
	EXPECT_EQ(pxOther->m_fHealth, 100.0f) << "another character's buddy";

	pxBuddy->m_fHealth = 60.0f;
	pxBuddy->m_fInitialHealth = 80.0f;
	pxBuddy->m_fLastDamageTime = 9.0f;
	pxTovik->SyncFromBuddy();
	EXPECT_EQ(pxTovik->m_fHealth, 60.0f);
	EXPECT_EQ(pxTovik->m_fLastDamageTime, 9.0f);
	EXPECT_EQ(pxTovik->m_fInitialHealth, 125.0f);
}

// Every member in the mob (and only those) is told the followed actor in bytes 8 to 11, the rest 0;
// the member's brain takes it, and a payload shorter than 16 bytes is still answered.
TEST_F(Vand_ServerPlayerOwnership, TheMobIsToldWhomToFollow)
{
	P_ServerEntityPlayerOwnership* pxHalda = MakePlayer(kuServerEntityPlayerOwnershipTovik, VAND_CHARACTER_TYPE_HALDA, P_ServerEntityPlayerOwnership::CLASSIFICATION_HALDA);
	Vand_ServerActor_NPC* pxMember = MakeNPC(VAND_CHARACTER_TYPE_GENERIC_ACTOR, true);
	Vand_ServerActor_NPC* pxLeft = MakeNPC(VAND_CHARACTER_TYPE_GENERIC_ACTOR, true);
	pxLeft->SetIsInMob(false);
	pxHalda->SetMobToFollowActor(4321);
	EXPECT_EQ(s_axServerTrace, (std::vector<std::string>{Entry(Vand_Msg_MobFollow::MSG_ID, pxMember->GetGuid(), kuServerEntityPlayerOwnershipTovik,
																Words({0, 0, 4321, 0}))}));

	const u8 aucShort[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x39, 0, 0, 0};
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_MobFollow::MSG_ID, sizeof(aucShort), 0, aucShort);
	EXPECT_TRUE(pxMember->HandleMessage(pxMsg));
	Kelvo_Network::DestroyMessage(pxMsg);
	EXPECT_TRUE(pxMember->CanSwitch());
}

// The nineteen variables point into the character's own metrics with their own maxima (minimum 0.1);
// registering again first removes the old names, so an owner change leaves none of the old prefix;
// "Player2." serves every owner but 1000; the variables go with the character.
TEST_F(Vand_ServerPlayerOwnership, TheMeleeVariablesFollowTheOwnerAndAreNeverRegisteredTwice)
{
	Vand_ServerPlayerTest_Twin* pxTwin = MakeTwin(kuServerEntityPlayerOwnershipTovik, VAND_CHARACTER_TYPE_TOVIK);
	pxTwin->AddActivePlayerCommands(1000);
	pxTwin->AddActivePlayerCommands(1000);
	EXPECT_EQ(pxTwin->m_uActivePlayerCommandsGuid, 1000u);
	f32 fValue = 0.2f;
	for (const MeleeVarRow& r : kaxMeleeVars)
	{
		const std::string xName = std::string("Player1.Melee.") + r.m_szSuffix;
		SCOPED_TRACE(xName);
		EXPECT_FALSE(IsRegistered(std::string("Player2.Melee.") + r.m_szSuffix));
		Test_ConsoleRun(xName + " " + std::to_string(fValue));
		EXPECT_FLOAT_EQ(pxTwin->m_xMetrics.*r.m_pfField, fValue);
		Test_ConsoleRun(xName + " " + std::to_string(r.m_fMax));
		EXPECT_FLOAT_EQ(pxTwin->m_xMetrics.*r.m_pfField, r.m_fMax);
		Test_ConsoleRun(xName + " " + std::to_string(r.m_fMax + 0.5f));
		Test_ConsoleRun(xName + " 0.05");
		EXPECT_FLOAT_EQ(pxTwin->m_xMetrics.*r.m_pfField, r.m_fMax) << "outside 0.1 to the maximum";
		fValue += 0.1f;
	}
	EXPECT_FALSE(IsRegistered("Player1.Melee.RadialAttackPowerCost"));
	EXPECT_FALSE(IsRegistered("Player2.Melee.RadialAttackPowerCost"));

	for (const u32 uOwner : {1001u, 1005u})
	{
		pxTwin->AddActivePlayerCommands(uOwner);
		EXPECT_FALSE(IsRegistered("Player1.Melee.NormalAttackDamage")) << uOwner;
		EXPECT_TRUE(IsRegistered("Player2.Melee.NormalAttackDamage")) << uOwner;
	}
	pxTwin->RemoveActivePlayerCommands();
	EXPECT_EQ(pxTwin->m_uActivePlayerCommandsGuid, Kelvo_Network::NO_GUID);
	EXPECT_FALSE(IsRegistered("Player2.Melee.JumpAttackAngle"));

	pxTwin->AddActivePlayerCommands(1000);
	delete pxTwin;
	EXPECT_FALSE(IsRegistered("Player1.Melee.JumpAttackAngle")) << "gone with the character";
}
