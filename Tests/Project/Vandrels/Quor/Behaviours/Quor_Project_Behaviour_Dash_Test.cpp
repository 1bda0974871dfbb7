// The dash attack on the senses' small world, its walker stood in for by a recording behaviour: the
// walk to the weapon's reach, the wind-up and the charge's time, the move starts its twin is sent with
// every byte, what the charge runs into (walls, any actor first met), the berserk end with and
// without a hit, the abort of a wind-up or charge left early, and the end when the target goes.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Dash.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_RecordingBrainTest.h"
#include "Tests/Support/Test_Particles.h"

namespace
{
typedef Quor_Project_Behaviour_Dash Dash;
typedef Kelvo_Vector_3 V;
constexpr u32 kuTarget = 301;
constexpr u32 kuWall = 700;

// The float's bits, as a described message shows a payload word.
std::string Word(f32 f) { return std::to_string(std::bit_cast<u32>(f)); }

class Quor_Dash : public Quor_RecordingBrainTest
{
protected:
	void SetUp() override
	{
		Quor_RecordingBrainTest::SetUp();
		m_pxBrain->m_auStandIns = {Quor_Project_Behaviour_Shared_GetToPosition::TYPE};
		m_pxTwin = MakeTwin(kuSelf, VAND_CHARACTER_TYPE_GENERIC_ACTOR);
		m_pxBrain->m_pxMyClientActor = m_pxTwin;
		// The dash reaches 5 m for 10, the berserk dash 4 m for 20; both minimums are ignored.
		SetWeapon(Vand_ServerActor_NPC::WEAPON_DASH, 4.5f, 5.0f);
		m_pxSelf->m_axWeaponData[Vand_ServerActor_NPC::WEAPON_BERSERK] = Vand_Weapon_Data{20.0f, 1.0f, 4.0f, 3.9f};
	}

	// A dash (berserk or not) made from the manager's message at actor 301 seen at the position.
	Dash* Dashing(const V& xTarget, bool bBerserk = false)
	{
		See(xTarget);
		std::vector<u8> aucPayload(16, 0);
		aucPayload[4] = bBerserk ? 1 : 0;
		Dash* pxDash = Make<Dash>(Dash::TYPE, true, Quor_Msg_Create_Dash_Behaviour::MSG_ID, aucPayload);
		EXPECT_TRUE(m_bLastActivated);
		return pxDash;
	}
	// Frames until the dash reaches the state (at most 100).
	static void RunTo(Dash* pxDash, Dash::State eState, f32 fTimeslice = 0.1f)
	{
		for (int i = 0; i < 100 && pxDash->m_eState != eState; ++i)
			Tick(pxDash, fTimeslice);
		ASSERT_EQ(pxDash->m_eState, eState);
	}
	// The dash's move starts the twin was sent, as move IDs (not those the character's own reactions
	// send, such as going down).
	std::vector<u32> Moves() const
	{
		std::vector<u32> auMoves;
		for (const Kelvo_PhysicalObjectTest_Received* pxReceived : m_pxTwin->Received(Vand_ServerEntity_Actor::MSG_MOVE_START))
		{
			const u32 uID = pxReceived->As<Vand_Msg_Move_Start>().m_uID;
			if (uID == Dash::s_uChargeMoveID || uID == Dash::s_uRunMoveID || uID == Dash::s_uHitMoveID || uID == Dash::s_uMissMoveID)
				auMoves.push_back(uID);
		}
		return auMoves;
	}
	Kelvo_Physics_RigidBodyInstance& Body(const Vand_ServerEntity_Actor& rxActor) const
	{
		return *rxActor.m_pxDynamicObject->m_pxRigidBodyInstance;
	}
	// The charging character runs into the body.
	void Bump(const Kelvo_Physics_Object& rxOther) const { Body(*m_pxSelf).AddObjectCollisionReport(rxOther.m_pxRigidBodyInstance); }
	// The damage messages (0x8040) delivered to the entity, described.
	static std::vector<std::string> DamageTo(u32 uGuid)
	{
		std::vector<std::string> axFound;
		const std::string xHead = "0x8040 to " + std::to_string(uGuid) + " ";
		for (const std::string& rx : s_axServerTrace)
			if (rx.rfind(xHead, 0) == 0)
				axFound.push_back(rx);
		return axFound;
	}
	// A wall: a physics object of its own, not an actor.
	Vand_PhysicalObjectTest_Object* Wall()
	{
		auto* pxWall = new Vand_PhysicalObjectTest_Object(kuWall);
		pxWall->GiveBody(KELVO_PHYSICS_OBJECT_STATIC, V(0, 0, 5));
		pxWall->m_pxDynamicObject->SetAssociatedEntityGuid(kuWall);
		return pxWall;
	}

	Vand_ServerPlayerTest_Twin* m_pxTwin = nullptr;
};
} // namespace

// Actor 301 at 8 m: the dash walks to the point 5 m from it on the line to the character, winds up
// for more than 3 s, then charges for the run's time at 9.491 m/s plus 0.2 s and misses.
TEST_F(Quor_Dash, WalksToItsReachWindsUpChargesAndMisses)
{
	Dash* pxDash = Dashing(V(0, 0, 8));
	EXPECT_EQ(pxDash->m_uTargetThreatGuid, kuTarget);
	EXPECT_EQ(Brain().GetCurrentTargetGuid(), kuTarget);
	EXPECT_FALSE(Brain().m_pxTacticalSystem->UseCharAvoid()) << "no steering round others while dashing";
	EXPECT_TRUE(pxDash->CanChangeAttack());

	Tick(pxDash);
	ASSERT_EQ(pxDash->m_eState, Dash::HEADING_TOWARDS_TARGET);
	ASSERT_NE(m_pxBrain->m_pxLastStandIn, nullptr);
	EXPECT_EQ(m_pxBrain->m_pxLastStandIn->m_usMsgID, Quor_Msg_Create_Movement_Behaviour::MSG_ID);
	const auto xWalk = Quor_Msg_Create_Movement_Behaviour::Make(V(0, 0, 3), 1.0f, kuTarget, false, false);
	EXPECT_EQ(m_pxBrain->m_pxLastStandIn->m_aucPayload,
			  std::vector<u8>(reinterpret_cast<const u8*>(&xWalk), reinterpret_cast<const u8*>(&xWalk) + sizeof(xWalk)));
	for (int i = 0; i < 5; ++i)
		Tick(pxDash);
	EXPECT_EQ(pxDash->m_eState, Dash::HEADING_TOWARDS_TARGET) << "still walking";
	EXPECT_TRUE(Moves().empty());

	PutSelf(V(0, 0, 3));
	m_pxBrain->m_pxLastStandIn->SetFinished(true);
	Tick(pxDash);
	EXPECT_EQ(pxDash->m_eState, Dash::AIM);
	EXPECT_EQ(pxDash->m_pxChild, nullptr);
	EXPECT_EQ(Log().back(), "1003 destroyed");
	EXPECT_EQ(Moves(), (std::vector<u32>{Kelvo_GetHashID("Vand_NPC_Move_DashAttackCharge")}));
	const auto apxStarts = m_pxTwin->Received(Vand_ServerEntity_Actor::MSG_MOVE_START);
	ASSERT_EQ(apxStarts.size(), 1u);
	const std::vector<u8> aucExpected = {0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
										 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x2D};
	std::vector<u8> aucPayload = apxStarts[0]->m_aucPayload;
	ASSERT_EQ(aucPayload.size(), 40u);
	EXPECT_EQ(u32(aucPayload[4]) << 24 | u32(aucPayload[5]) << 16 | u32(aucPayload[6]) << 8 | aucPayload[7],
			  Kelvo_GetHashID("Vand_NPC_Move_DashAttackCharge"));
	std::fill(aucPayload.begin() + 4, aucPayload.begin() + 8, 0); // the ID, checked above
	EXPECT_EQ(aucPayload, aucExpected) << "no flags, forced abort, no direction or target position, the target 301";
	EXPECT_EQ(apxStarts[0]->m_uFrom, kuSelf);
	EXPECT_TRUE(apxStarts[0]->m_bGuaranteed);

	// Six half seconds make exactly 3 s, which is not yet over the wind-up.
	for (int i = 0; i < 6; ++i)
		Tick(pxDash, 0.5f);
	EXPECT_EQ(pxDash->m_eState, Dash::AIM);
	EXPECT_TRUE(pxDash->CanChangeAttack());
	Tick(pxDash, 0.5f);
	EXPECT_EQ(pxDash->m_eState, Dash::CHARGE);
	EXPECT_FALSE(pxDash->CanChangeAttack()) << "the manager keeps the dash once it charges";
	EXPECT_FLOAT_EQ(pxDash->m_fTimeToTarget, 5.0f / 9.491f + 0.2f);
	EXPECT_TRUE(Body(*m_pxSelf).m_bReportObjectCollisions);
	EXPECT_EQ(Moves().back(), Kelvo_GetHashID("Vand_NPC_Move_DashAttackRun"));

	for (int i = 0; i < 7; ++i) // 0.7 s of 0.727
		Tick(pxDash);
	EXPECT_EQ(pxDash->m_eState, Dash::CHARGE);
	Tick(pxDash);
	EXPECT_EQ(pxDash->m_eState, Dash::FINISH);
	EXPECT_FALSE(Body(*m_pxSelf).m_bReportObjectCollisions);
	EXPECT_EQ(Moves(), (std::vector<u32>{Kelvo_GetHashID("Vand_NPC_Move_DashAttackCharge"), Kelvo_GetHashID("Vand_NPC_Move_DashAttackRun"),
										 Kelvo_GetHashID("Vand_NPC_Move_DashAttackMiss")}));
	EXPECT_FALSE(pxDash->IsFinished());
	Tick(pxDash);
	EXPECT_TRUE(pxDash->IsFinished());
	EXPECT_TRUE(DamageTo(kuTarget).empty());
}

// Within the weapon's reach (its minimum plays no part) the wind-up starts in the first frame; no walker
// that can be made leaves the dash in error, where the manager resets it; a walker that fails, or is
// gone, starts the dash over.
TEST_F(Quor_Dash, StartsAtOnceWithinReachAndFailsWithoutAWalker)
{
	Dash* pxDash = Dashing(V(0, 0, 1));
	Tick(pxDash);
	EXPECT_EQ(pxDash->m_eState, Dash::AIM);
	EXPECT_TRUE(Log().empty()) << "no walk";
	EXPECT_EQ(Moves(), (std::vector<u32>{Kelvo_GetHashID("Vand_NPC_Move_DashAttackCharge")}));
	Destroy(pxDash);

	See(V(0, 0, 9));
	m_pxBrain->m_bRefuse = true;
	pxDash = Make<Dash>(Dash::TYPE);
	Tick(pxDash);
	EXPECT_TRUE(pxDash->IsInError());
	EXPECT_EQ(pxDash->m_eState, Dash::UNSET);
	m_pxBrain->m_bRefuse = false;
	Tick(pxDash);
	EXPECT_FALSE(pxDash->IsInError());
	ASSERT_EQ(pxDash->m_eState, Dash::HEADING_TOWARDS_TARGET);
	m_pxBrain->m_pxLastStandIn->SetInError(true);
	Tick(pxDash);
	EXPECT_EQ(pxDash->m_eState, Dash::UNSET);
	EXPECT_EQ(pxDash->m_pxChild, nullptr);
	EXPECT_EQ(Log().back(), "1003 destroyed");
}

// Walls and bodies of no entity do not stop the charge, which misses when its time is over; the first
// actor among the reports is hit, whether it is the target or not: the hit move, then its damage
// from the character (normal, pushed along the horizontal direction to it).
TEST_F(Quor_Dash, ChargeHitsTheFirstActorItMeetsAndRunsThroughWalls)
{
	Vand_PhysicalObjectTest_Object* pxWall = Wall();
	Dash* pxDash = Dashing(V(0, 0, 4));
	RunTo(pxDash, Dash::CHARGE, 0.5f);
	Bump(*pxWall->m_pxDynamicObject);
	Tick(pxDash);
	EXPECT_EQ(pxDash->m_eState, Dash::CHARGE) << "a wall is run through";
	RunTo(pxDash, Dash::FINISH);
	EXPECT_EQ(Moves().back(), Kelvo_GetHashID("Vand_NPC_Move_DashAttackMiss"));
	EXPECT_TRUE(DamageTo(kuWall).empty());
	Destroy(pxDash);

	// 302 stands level with the character, 3 m to its side: the push is along +X. Reports hang newest
	// first, so 302, bumped last, is met first; the target 301 is bumped too.
	m_pxTwin->m_axReceived.clear();
	Actor(302).SetPosition(V(3, -1, 0));
	pxDash = Dashing(V(0, 0, 4));
	RunTo(pxDash, Dash::CHARGE, 0.5f);
	Bump(*Actor(kuTarget).m_pxDynamicObject);
	Bump(*pxWall->m_pxDynamicObject);
	Bump(*Actor(302).m_pxDynamicObject);
	s_axServerTrace.clear();
	Tick(pxDash);
	EXPECT_EQ(pxDash->m_eState, Dash::FINISH);
	EXPECT_FALSE(Body(*m_pxSelf).m_bReportObjectCollisions);
	EXPECT_EQ(Moves(), (std::vector<u32>{Kelvo_GetHashID("Vand_NPC_Move_DashAttackCharge"), Kelvo_GetHashID("Vand_NPC_Move_DashAttackRun"),
										 Kelvo_GetHashID("Vand_NPC_Move_DashAttackHit")}));
	// Direction (1, 0, 0), flags 1, damage 10, normal, from 300, location 0, attachment 0, position zero.
	const std::string xBlow = "0x8040 to 302 from 999: " + Word(1.0f) + " 0 0 1 " + Word(10.0f) +
							  " 0 300 0 0 0 0 0";
	EXPECT_EQ(DamageTo(302), (std::vector<std::string>{xBlow}));
	EXPECT_TRUE(DamageTo(kuTarget).empty());
	EXPECT_FLOAT_EQ(Actor(302).m_fHealth, 90.0f);
}

// The berserk dash never misses: at the end of its charge, hit or not, it explodes (3 m, its weapon's
// 20, explosive, sparing itself), kills itself with a blow of its own and leaves the explosion's effect
// half a metre above it; a hit sends the hit move first.
TEST_F(Quor_Dash, BerserkExplodesAtTheEndOfItsChargeHitOrMiss)
{
	Kelvo_PFX_System::Initialise();
	Kelvo_PFX_Effect_Template* pxExplosion = Test_AddEffectTemplate(Kelvo_GetHashID("Gen_explosion_E"));
	ASSERT_NE(pxExplosion, nullptr);
	for (bool bHit : {false, true})
	{
		SCOPED_TRACE(bHit ? "hit" : "missed");
		m_pxSelf->m_fHealth = 100.0f;
		m_pxSelf->SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, false);
		m_pxTwin->m_axReceived.clear();
		PutSelf(V(0, 0, 0));
		Actor(302).SetPosition(V(2, 0, 0)); // inside the blast
		Actor(303).SetPosition(V(0, 0, -6)); // outside it
		Dash* pxDash = Dashing(V(0, 0, 3), true);
		RunTo(pxDash, Dash::CHARGE, 0.5f);
		PutSelf(V(0, 0, 1)); // (a teleport clears the reports)
		if (bHit)
			Bump(*Actor(kuTarget).m_pxDynamicObject);
		s_axServerTrace.clear();
		RunTo(pxDash, Dash::FINISH);

		std::vector<u32> auMoves = {Kelvo_GetHashID("Vand_NPC_Move_DashAttackCharge"), Kelvo_GetHashID("Vand_NPC_Move_DashAttackRun")};
		if (bHit)
			auMoves.push_back(Kelvo_GetHashID("Vand_NPC_Move_DashAttackHit"));
		EXPECT_EQ(Moves(), auMoves) << "never the miss";
		ASSERT_EQ(DamageTo(302).size(), 1u);
		EXPECT_NE(DamageTo(302)[0].find(" 5 300 0 0 0 0 0"), std::string::npos) << "explosive, from the character: " << DamageTo(302)[0];
		EXPECT_LT(Actor(302).m_fHealth, 100.0f);
		EXPECT_TRUE(DamageTo(303).empty());
		EXPECT_EQ(DamageTo(kuTarget).size(), 1u) << "the target only in the blast";
		// Up (0, -1, 0), kill and push, no damage, explosive, from itself.
		const std::string xSelfBlow = "0x8040 to 300 from 999: 0 " + Word(-1.0f) + " 0 17 0 5 300 0 0 0 0 0";
		EXPECT_EQ(DamageTo(kuSelf), (std::vector<std::string>{xSelfBlow}));
		EXPECT_LT(m_pxSelf->m_fHealth, 0.01f) << "dead, or down for a character that cannot die";

		Kelvo_PFX_Entity_Effect* pxEffect = nullptr;
		for (u32 i = 0; i < Kelvo_PFX_System::s_xHandler.m_uNumEffects; ++i)
			if (auto* px = dynamic_cast<Kelvo_PFX_Entity_Effect*>(Kelvo_PFX_System::s_xHandler.m_ppxEffects[i]); px && px->m_pxTemplate == pxExplosion)
				pxEffect = px;
		ASSERT_NE(pxEffect, nullptr);
		EXPECT_EQ(pxEffect->m_xPosition, V(0, -0.5f, 1));
		EXPECT_EQ(pxEffect->m_usPFXFlags & 0xF, 15);
		Kelvo_PFX_System::s_xHandler.DestroyAllEffects();
		Destroy(pxDash);
	}
	Kelvo_PFX_System::Shutdown();
}

// Left before it ends (the manager resets), the dash stops its reports, lets the target go, steers
// round others again and aborts the twin's move (0x8035 to itself) only while the twin runs the
// wind-up or the charge.
TEST_F(Quor_Dash, LeftEarlyAbortsTheWindUpOrTheCharge)
{
	struct Case
	{
		const char* m_szCase;
		Dash::State m_eState;
		const char* m_szTwinMove; // null: no move in progress
		bool m_bAbort;
	} axCases[] = {
		{"walking", Dash::HEADING_TOWARDS_TARGET, "Vand_NPC_Move_Walk", false},
		{"winding up", Dash::AIM, "Vand_NPC_Move_DashAttackCharge", true},
		{"charging", Dash::CHARGE, "Vand_NPC_Move_DashAttackRun", true},
		{"charging, the twin on another move", Dash::CHARGE, "Vand_NPC_Move_DashAttackHit", false},
		{"winding up, no move", Dash::AIM, nullptr, false},
		{"finished", Dash::FINISH, "Vand_NPC_Move_DashAttackRun", false},
	};
	for (const Case& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		Dash* pxDash = Dashing(V(0, 0, c.m_eState == Dash::HEADING_TOWARDS_TARGET ? 9.0f : 4.0f));
		RunTo(pxDash, c.m_eState, 0.5f);
		m_pxTwin->SetMove(c.m_szTwinMove);
		s_axServerTrace.clear();
		Destroy(pxDash);
		std::vector<std::string> axAborts;
		for (const std::string& rx : s_axServerTrace)
			if (rx.rfind("0x8035 ", 0) == 0)
				axAborts.push_back(rx);
		EXPECT_EQ(axAborts, c.m_bAbort ? std::vector<std::string>{"0x8035 to 300 from 300: 0"} : std::vector<std::string>{});
		EXPECT_FALSE(Body(*m_pxSelf).m_bReportObjectCollisions);
		EXPECT_EQ(Brain().GetCurrentTargetGuid(), 999u);
		EXPECT_TRUE(Brain().m_pxTacticalSystem->UseCharAvoid());
		EXPECT_TRUE(m_pxBrain->m_axLive.empty()) << "the walker handed back";
		m_pxTwin->SetMove(nullptr);
	}
}

// The dash ends (finished) as soon as its target is gone, switched off, dead or dazed; it is made
// only for a threat the senses report, from message 32826 alone.
TEST_F(Quor_Dash, EndsWhenTheTargetGoesAndNeedsAThreat)
{
	const struct
	{
		const char* m_szCase;
		void (*m_pfnDo)(Vand_ServerEntity_Actor&);
	} axCases[] = {
		{"switched off", [](Vand_ServerEntity_Actor& rx) { rx.SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false); }},
		{"dead", [](Vand_ServerEntity_Actor& rx) { rx.m_fHealth = 0.0f; }},
		{"dazed", [](Vand_ServerEntity_Actor& rx) { rx.SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, true); }},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		Dash* pxDash = Dashing(V(0, 0, 4));
		RunTo(pxDash, Dash::AIM);
		Vand_ServerEntity_Actor& rxTarget = Actor(kuTarget);
		const f32 fHealth = rxTarget.m_fHealth;
		c.m_pfnDo(rxTarget);
		Tick(pxDash);
		EXPECT_TRUE(pxDash->IsFinished());
		EXPECT_EQ(pxDash->m_eState, Dash::AIM);
		Destroy(pxDash);
		rxTarget.SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		rxTarget.m_fHealth = fHealth;
		rxTarget.SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, false);
	}

	Dash* pxDash = Dashing(V(0, 0, 4));
	RunTo(pxDash, Dash::AIM);
	Vision().DestroyKnowledgeByGuid(kuTarget);
	delete &Actor(kuTarget);
	Tick(pxDash);
	EXPECT_TRUE(pxDash->IsFinished()) << "gone";
	Destroy(pxDash);

	Make<Dash>(Dash::TYPE);
	EXPECT_FALSE(m_bLastActivated) << "nothing to dash at";
	Dash xDash(&Brain());
	const Kelvo_Message* pxOther = Kelvo_Network::CreateMessage(32825, 0, 0, nullptr);
	EXPECT_FALSE(xDash.HandleMessage(pxOther));
	Kelvo_Network::DestroyMessage(const_cast<Kelvo_Message*>(pxOther));
	const Kelvo_Message* pxBare = Kelvo_Network::CreateMessage(Quor_Msg_Create_Dash_Behaviour::MSG_ID, 0, 0, nullptr);
	EXPECT_TRUE(xDash.HandleMessage(pxBare));
	EXPECT_FALSE(xDash.m_bIsBerserk);
	Kelvo_Network::DestroyMessage(const_cast<Kelvo_Message*>(pxBare));
}
