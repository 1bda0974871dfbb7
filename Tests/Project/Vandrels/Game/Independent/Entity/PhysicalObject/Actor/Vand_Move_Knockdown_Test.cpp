// The knockdown chain after a heavy hit: the landing, lying dazed for as long as the actor's state
// says (up again, downed, dead, a downed player waiting for a revive), fading the dead, the checkpoint
// when every player is down, and getting up with the health restored.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownDazed.h"

#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownGetUp.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownLand.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveReactionTest.h"

namespace
{
// A non-player character's client half, with its own moves.
class NPC : public Vand_ClientActor_NPC
{
public:
	explicit NPC(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientActor_NPC(uGuid) {}
};

class Vand_MoveKnockdown : public Vand_MoveReactionTest
{
protected:
	void TearDown() override
	{
		Vand_Game_Core::s_bRequestCheckpoint = false;
		Vand_Settings::s_uNumberOfLocalPlayers = m_uSavedPlayers;
		Vand_MoveReactionTest::TearDown();
	}
	// The chain land, dazed, get-up on the actor, its twin recording what it is sent.
	template <class T> static T& Chain(T& rxActor)
	{
		rxActor.SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
		rxActor.m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(kuTable);
		Vand_Movement_System* pxMoves = rxActor.m_pxMovementSystem;
		auto* pxLand = new Vand_Move_KnockdownLand(pxMoves);
		auto* pxDazed = new Vand_Move_KnockdownDazed(pxMoves);
		auto* pxGetUp = new Vand_Move_KnockdownGetUp(pxMoves);
		pxLand->SetNextMoves({pxDazed});
		pxDazed->SetNextMoves({pxGetUp});
		return rxActor;
	}
	// Starts the landing, then counts frames of 0.1 s until the dazed move is over (at most 200).
	static int DazedFrames(Vand_ClientEntity_Actor& rxActor)
	{
		EXPECT_TRUE(Deliver(rxActor, Vand_Move::MSG_MOVE_START, StartPayload(Kelvo_GetHashID("Vand_Move_KnockdownLand"), true)));
		int iFrames = 0;
		while (Name(rxActor) != "Vand_Move_KnockdownDazed" && iFrames++ < 20)
			Step(rxActor);
		int iDazed = 0;
		while (Name(rxActor) == "Vand_Move_KnockdownDazed" && iDazed < 200)
		{
			Step(rxActor);
			++iDazed;
		}
		return iDazed;
	}
	static std::string Name(const Vand_ClientEntity_Actor& rxActor)
	{
		const Vand_Move* pxMove = rxActor.GetMovementSystem()->GetCurrentMove();
		return pxMove ? pxMove->GetName() : "-";
	}
	static void Step(Vand_ClientEntity_Actor& rxActor)
	{
		Kelvo_Timers::s_fGameTime = 0.1f;
		rxActor.GetModelAnimation()->UpdateTimers(Kelvo_Timers::s_fGameTime, true);
		rxActor.m_pxMovementSystem->Update();
	}
	static std::vector<u16> Ids(const ServerTwin& rxTwin)
	{
		std::vector<u16> aus;
		for (const ServerTwin::Seen& rxSeen : rxTwin.m_axSeen)
			aus.push_back(rxSeen.m_usID);
		return aus;
	}
	u32 m_uSavedPlayers = Vand_Settings::s_uNumberOfLocalPlayers;
};
} // namespace

// An actor with health gets up after 2.0 s dazed, a downed one after 10 s (or its mob's knockdown time)
// with its health restored as it starts to get up; the dead fade with the dazed animation and are
// deactivated after 2.0 s; getting up clears the dazed state.
TEST_F(Vand_MoveKnockdown, LiesAsLongAsItsStateSaysThenGetsUp)
{
	const struct
	{
		const char* m_szCase;
		f32 m_fHealth;
		bool m_bCanDie, m_bInMob;
		int m_iDazedFrames;
		std::vector<u16> m_ausSent; // to the server twin, in order
	} axCases[] = {
		{"standing", 100.0f, true, false, 20, {Vand_ClientEntity_Actor::MSG_DAZED}},
		{"downed", 0.0001f, false, false, 100, {Vand_ServerEntity_PhysicalObject::MSG_RESTORE_HEALTH, Vand_ClientEntity_Actor::MSG_DAZED}},
		{"downed in a mob", 0.0001f, false, true, 30, {Vand_ServerEntity_PhysicalObject::MSG_RESTORE_HEALTH, Vand_ClientEntity_Actor::MSG_DAZED}},
		{"dead", 0.0f, true, false, 20, {Vand_ServerEntity_Actor::MSG_DEACTIVATE}},
	};
	u32 uGuid = 4300;
	for (const auto& rxCase : axCases)
	{
		NPC& rxNpc = Chain(*new NPC(++uGuid));
		auto* pxTwin = new ServerTwin(uGuid);
		rxNpc.m_fHealth = rxCase.m_fHealth;
		rxNpc.SetActorFlag(Vand_ClientEntity_Actor::kuCanDie, rxCase.m_bCanDie);
		rxNpc.SetActorFlag(Vand_ClientEntity_Actor::kuIsInMob, rxCase.m_bInMob);
		rxNpc.m_fSecondsSpentInKnockdown = 3.0f;
		const int iFrames = DazedFrames(rxNpc);
		EXPECT_GE(iFrames, rxCase.m_iDazedFrames) << rxCase.m_szCase;
		EXPECT_LE(iFrames, rxCase.m_iDazedFrames + 1) << rxCase.m_szCase;
		if (rxCase.m_fHealth > 0.0f)
		{
			EXPECT_EQ(Name(rxNpc), "Vand_Move_KnockdownGetUp") << rxCase.m_szCase;
			for (int i = 0; i < 10; ++i)
				Step(rxNpc);
			EXPECT_EQ(Name(rxNpc), "-") << rxCase.m_szCase;
		}
		else
			EXPECT_EQ(Name(rxNpc), "-") << "the dead do not get up";
		EXPECT_EQ(Ids(*pxTwin), rxCase.m_ausSent) << rxCase.m_szCase;
		if (!pxTwin->m_axSeen.empty() && pxTwin->m_axSeen.back().m_usID == Vand_ClientEntity_Actor::MSG_DAZED)
		{
			EXPECT_EQ(pxTwin->m_axSeen.back().m_aucPayload, std::vector<u8>{0}) << "no longer dazed";
		}
		EXPECT_EQ(rxNpc.GetModelAnimation()->m_xRGBA.m_fA, 1.0f) << rxCase.m_szCase;
	}

	// The dead fade: half way through the dazed second, about half there.
	NPC& rxDead = Chain(*new NPC(4399));
	rxDead.m_fHealth = 0.0f;
	rxDead.SetActorFlag(Vand_ClientEntity_Actor::kuCanDie, true);
	ASSERT_TRUE(Deliver(rxDead, Vand_Move::MSG_MOVE_START, StartPayload(Kelvo_GetHashID("Vand_Move_KnockdownDazed"), true)));
	for (int i = 0; i < 5; ++i)
		Step(rxDead);
	EXPECT_NEAR(rxDead.GetModelAnimation()->m_xRGBA.m_fA, 0.5f, 0.11f);
	EXPECT_LT(rxDead.GetModelAnimation()->m_xRGBA.m_fA, 1.0f);
	rxDead.m_pxMovementSystem->AbortCurrentMove(true);
	EXPECT_EQ(rxDead.GetModelAnimation()->m_xRGBA.m_fA, 1.0f) << "back at the abort";
}

// A downed player lies until its health is above a quarter of its initial health, asks for a switch
// after 2.0 s, and asks for the checkpoint when the other local player, or in a game of one the partner
// of the other character, is down too.
TEST_F(Vand_MoveKnockdown, ADownedPlayerWaitsForARevive)
{
	const struct
	{
		const char* m_szCase;
		u32 m_uPlayers;
		f32 m_fOtherHealth; // the other player's, or the partner NPC's; < 0: none
		VAND_CHARACTER_TYPE m_ePartnerType;
		bool m_bCheckpoint;
	} axCases[] = {
		{"two players, both down", 2, 0.005f, VAND_CHARACTER_TYPE_JORV, true},
		{"two players, the other standing", 2, 50.0f, VAND_CHARACTER_TYPE_JORV, false},
		{"two players, the other missing", 2, -1.0f, VAND_CHARACTER_TYPE_JORV, false},
		{"one player, the partner down", 1, 0.005f, VAND_CHARACTER_TYPE_JORV, true},
		{"one player, a partner of its own type down", 1, 0.005f, VAND_CHARACTER_TYPE_TOVIK, false},
		{"one player, the partner standing", 1, 50.0f, VAND_CHARACTER_TYPE_JORV, false},
	};
	new ServerTwin(2000);
	for (const auto& rxCase : axCases)
	{
		Vand_Game_Core::s_bRequestCheckpoint = false;
		Vand_Settings::s_uNumberOfLocalPlayers = rxCase.m_uPlayers;
		auto* pxPlayer = new Vand_ClientEntity_Player(2000, VAND_CHARACTER_TYPE_TOVIK);
		pxPlayer->m_bClientControlsShapeSkinAndAnim = true;
		pxPlayer->m_pxMovementSystem = new Vand_Movement_System(pxPlayer);
		static_cast<Vand_ClientEntity_Actor*>(pxPlayer)->m_eCharacterType = VAND_CHARACTER_TYPE_TOVIK;
		Chain(*pxPlayer);
		pxPlayer->m_fHealth = 0.005f;
		Vand_ClientEntity_Player* pxOther = nullptr;
		Vand_ServerActor_NPC* pxPartner = nullptr;
		if (rxCase.m_fOtherHealth >= 0.0f && rxCase.m_uPlayers == 2)
		{
			pxOther = new Vand_ClientEntity_Player(2001, VAND_CHARACTER_TYPE_JORV);
			pxOther->m_fHealth = rxCase.m_fOtherHealth;
		}
		else if (rxCase.m_fOtherHealth >= 0.0f)
		{
			pxPartner = new Vand_ServerActor_NPC(-1);
			pxPartner->m_eCharacterType = rxCase.m_ePartnerType;
			pxPartner->m_fHealth = rxCase.m_fOtherHealth;
			Vand_ServerActor_NPC::s_xNotBuddies.Remove(pxPartner);
			Vand_ServerActor_NPC::s_xBuddies.Add(pxPartner);
		}
		ASSERT_TRUE(Deliver(*pxPlayer, Vand_Move::MSG_MOVE_START, StartPayload(Kelvo_GetHashID("Vand_Move_KnockdownDazed"), true)));
		ASSERT_EQ(Name(*pxPlayer), "Vand_Move_KnockdownDazed") << rxCase.m_szCase;
		for (int i = 0; i < 19; ++i)
			Step(*pxPlayer);
		EXPECT_EQ(Vand_Game_Core::s_bRequestCheckpoint, rxCase.m_bCheckpoint) << rxCase.m_szCase;
		EXPECT_FALSE(pxPlayer->HasActorFlag(Vand_ClientEntity_Actor::kuPlayerSwitchRequested)) << "1.9 s";
		for (int i = 0; i < 3; ++i)
			Step(*pxPlayer);
		EXPECT_TRUE(pxPlayer->HasActorFlag(Vand_ClientEntity_Actor::kuPlayerSwitchRequested)) << "2.0 s";
		for (int i = 0; i < 100; ++i)
			Step(*pxPlayer);
		EXPECT_EQ(Name(*pxPlayer), "Vand_Move_KnockdownDazed") << "down until revived";
		pxPlayer->m_fHealth = 25.0f;
		Step(*pxPlayer);
		EXPECT_EQ(Name(*pxPlayer), "Vand_Move_KnockdownDazed") << "a quarter is not enough";
		pxPlayer->m_fHealth = 26.0f;
		Step(*pxPlayer);
		EXPECT_EQ(Name(*pxPlayer), "Vand_Move_KnockdownGetUp");
		delete pxPlayer;
		delete pxOther;
		delete pxPartner;
	}
}
