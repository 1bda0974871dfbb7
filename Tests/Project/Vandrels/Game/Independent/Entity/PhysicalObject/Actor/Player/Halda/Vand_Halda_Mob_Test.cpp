// The fourth character's mob on her server half: who the recruit arc takes, which member an order
// moves and the lines said, the members carried over a level change, and members destroyed while
// in the mob.
#include <cmath>
#include <string>
#include <vector>

#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_TransitionData.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_Msg_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_MobAction.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Tests/Support/Test_NavGraph.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Tests/Support/Test_Console.h"

namespace
{
typedef Vand_ServerEntity_Halda Halda_HaldaMob;
typedef Vand_ServerActor_NPC NPC_HaldaMob;
constexpr u32 kuHaldaMobHaldaGuid = 2003;
constexpr f32 kfDegrees = 3.14159265f / 180.0f;

class Vand_HaldaMob : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		m_uSavedFlags = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
		m_uSavedLevel = Vand_PlayerUpgrades::m_uHaldaMobLevel;
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = PlayerUpgradeFlagsUnion::kuHaldaMobPermitted;
		Vand_PlayerUpgrades::m_uHaldaMobLevel = 1;
		m_pxHalda = new Halda_HaldaMob(kuHaldaMobHaldaGuid);
		SetUpActor(*m_pxHalda, VAND_CHARACTER_TYPE_HALDA, {0, 0, 0}, true);
		m_pxTwin = MakeTwin(kuHaldaMobHaldaGuid, VAND_CHARACTER_TYPE_HALDA);
		// Orders are carried out by the members' brains: their behaviours, one wide waypoint under
		// everyone and every straight path clear. Her side fights the enemies of the first type.
		m_pxHalda->m_aeAllegianceReaction[VAND_ALLEGIANCE_ENEMY_TYPE_1] = VAND_ALLEGIANCE_REACTION_HOSTILE;
		Quor_Project_Brain::DetermineLargestBehaviourSize();
		Quor_Project_Brain::InitialiseMempools();
		Quor_Project_Route_Manager::InitialiseRouteMempool();
		m_pxGraph = std::make_unique<Test_NavGraph>(std::vector<Test_NavGraph::Waypoint>{{{0, 0, 0}, {0}}}, 200.0f);
		m_pfnSavedSweep = Quor_Project_Behaviour_Shared_GetToPosition::s_pfnSweep;
		Quor_Project_Behaviour_Shared_GetToPosition::s_pfnSweep = [](const Kelvo_Physics_MovementQuery& rxQuery) -> Kelvo_Vector_3 {
			return (rxQuery.GetStartPosition() + rxQuery.GetDisplacement()).ToVector3();
		};
	}
	void TearDown() override
	{
		Quor_Project_Behaviour_Shared_GetToPosition::s_pfnSweep = m_pfnSavedSweep;
		Vand_ServerPlayerTest::TearDown(); // the members go, and their behaviours with them
		m_pxGraph.reset();
		Quor_Project_Route_Manager::ShutdownRouteMempool();
		Quor_Project_Brain::ShutdownMempools();
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = m_uSavedFlags;
		Vand_PlayerUpgrades::m_uHaldaMobLevel = m_uSavedLevel;
	}

	// A mobable character (transitional when asked) at the place, with a twin that hears its lines.
	NPC_HaldaMob* MakeMobable(const Kelvo_Vector_3& xPosition, bool bTransitional = false, u32 uSkin = 0)
	{
		auto* pxNPC = new NPC_HaldaMob(-1);
		SetUpActor(*pxNPC, VAND_CHARACTER_TYPE_GENERIC_ACTOR, xPosition, true);
		pxNPC->SetIsMobable(true);
		pxNPC->SetIsTransitionalMobMember(bTransitional);
		if (uSkin != 0)
			pxNPC->m_uSkinID = uSkin;
		m_apxTwins.push_back(new Kelvo_PhysicalObjectTest_Twin(pxNPC->GetGuid(), 0x8003));
		return pxNPC;
	}
	Kelvo_PhysicalObjectTest_Twin* TwinOf(const NPC_HaldaMob* pxNPC) const
	{
		for (Kelvo_PhysicalObjectTest_Twin* pxTwin : m_apxTwins)
			if (pxTwin->GetGuid() == pxNPC->GetGuid())
				return pxTwin;
		return nullptr;
	}
	// The request from the client half, as the server half receives it.
	bool Request(u16 usID, u32 uTarget = Kelvo_Entity::NO_GUID, bool bPayload = true)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, bPayload && usID == Halda_HaldaMob::MSG_MOB_ORDER ? 4 : 0, 0, nullptr);
		if (pxMsg->GetDataSize() == 4)
			pxMsg->GetPayloadToFill<Vand_Msg_HaldaMobOrder>()->m_uTargetGuid = uTarget;
		pxMsg->SetFromGuid(kuHaldaMobHaldaGuid);
		const bool bHandled = m_pxHalda->HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
		return bHandled;
	}
	// The lines her twin was sent, in order.
	std::vector<u32> HaldaLines() const
	{
		std::vector<u32> auLines;
		for (const Kelvo_PhysicalObjectTest_Received* pxReceived : m_pxTwin->Received(Vand_ServerEntity_Actor::MSG_DIALOGUE))
			auLines.push_back(u32(pxReceived->As<Kelvo_BE<u32>>()));
		return auLines;
	}
	std::vector<u32> Members() const
	{
		std::vector<u32> auGuids;
		for (const NPC_HaldaMob* pxMember : m_pxHalda->GetMobMembers())
			auGuids.push_back(pxMember->GetGuid());
		return auGuids;
	}
	// The member recalled as its object recalls it, then one behaviour update of its brain, which
	// drops the finished order.
	static void Recall(NPC_HaldaMob* pxMember)
	{
		pxMember->RecallToMob();
		Quor_Project_Brain& rxBrain = *pxMember->m_pxBrain;
		rxBrain.SetFlag(Quor_Brain::kuActive, true);
		rxBrain.DoBehaviourUpdate(0.0f);
	}
	// The target of the mob action on top of the member's brain; 999 when none is on top.
	static u32 OrderTarget(const NPC_HaldaMob* pxMember)
	{
		const auto* pxAction = dynamic_cast<const Quor_Project_Behaviour_MobAction*>(pxMember->m_pxBrain->m_pxFirstBehaviour);
		return pxAction ? pxAction->m_uTargetGuid : Kelvo_Entity::NO_GUID;
	}
	static Kelvo_Vector_3 At(f32 fDistance, f32 fDegreesOff) { return Kelvo_Vector_3(std::sin(fDegreesOff * kfDegrees), 0, std::cos(fDegreesOff * kfDegrees)) * fDistance; }

	Halda_HaldaMob* m_pxHalda = nullptr;
	Vand_ServerPlayerTest_Twin* m_pxTwin = nullptr;
	std::vector<Kelvo_PhysicalObjectTest_Twin*> m_apxTwins;
	u32 m_uSavedFlags = 0;
	u32 m_uSavedLevel = 1;
	std::unique_ptr<Test_NavGraph> m_pxGraph;
	Quor_Project_Behaviour_Shared_GetToPosition::SweepFn m_pfnSavedSweep = nullptr;
};
} // namespace

// The arc: nearer than the radius (10 m at mob level 1, 16 m at 2), within 67.5 degrees of her facing,
// the height counting; only active, living, mobable characters in no mob and not transitional.
TEST_F(Vand_HaldaMob, TheRecruitArcTakesWhoStandsInItAndIsFree)
{
	const struct
	{
		const char* m_szCase;
		u32 m_uLevel;
		Kelvo_Vector_3 m_xAt;
		bool m_bJoins;
	} axCases[] = {
		{"9.99 m ahead", 1, At(9.99f, 0), true},
		{"10 m ahead", 1, At(10.0f, 0), false},
		{"10 m ahead at level 2", 2, At(10.0f, 0), true},
		{"15.99 m at level 2", 2, At(15.99f, 0), true},
		{"16 m at level 2", 2, At(16.0f, 0), false},
		{"67.5 degrees off", 1, At(5.0f, 67.5f), true},
		{"67.5 degrees off, left", 1, At(5.0f, -67.5f), true},
		{"68 degrees off", 1, At(5.0f, 68.0f), false},
		{"behind", 1, At(5.0f, 180.0f), false},
		{"above her", 1, Kelvo_Vector_3(0, 3, 0), false},
		{"below her", 1, Kelvo_Vector_3(0, -3, 0), false},
		{"on her spot", 1, Kelvo_Vector_3(0, 0, 0), false},
		{"ahead and 3 m up (25 degrees)", 1, Kelvo_Vector_3(0, 3, 6.4f), true},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		Vand_PlayerUpgrades::m_uHaldaMobLevel = c.m_uLevel;
		NPC_HaldaMob* pxNPC = MakeMobable(c.m_xAt);
		m_pxHalda->IssueMobRecruit();
		EXPECT_EQ(pxNPC->IsInMob(), c.m_bJoins);
		EXPECT_EQ(Members() == std::vector<u32>{pxNPC->GetGuid()}, c.m_bJoins);
		EXPECT_EQ(Halda_HaldaMob::s_fMobRecruitRadius, c.m_uLevel == 1 ? 10.0f : 16.0f);
		if (c.m_bJoins)
		{
			EXPECT_NE(NPC_HaldaMob::s_xMob.Find(pxNPC->GetGuid()), nullptr);
		}
		delete pxNPC;
		m_pxHalda->m_xMobList.clear();
	}

	// Who may not join, though standing right in front of her.
	NPC_HaldaMob* pxInactive = MakeMobable(At(2, 0));
	pxInactive->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	NPC_HaldaMob* pxDead = MakeMobable(At(2, 0));
	pxDead->m_fHealth = 0.0f;
	NPC_HaldaMob* pxNotMobable = MakeMobable(At(2, 0));
	pxNotMobable->SetIsMobable(false);
	NPC_HaldaMob* pxTransitional = MakeMobable(At(2, 0), true);
	m_pxHalda->IssueMobRecruit();
	EXPECT_TRUE(Members().empty());
	for (const NPC_HaldaMob* px : {pxInactive, pxDead, pxNotMobable, pxTransitional})
		EXPECT_FALSE(px->IsInMob());
}

// A character straight along a slanted facing can give a dot product a rounding above 1; it is still
// straight ahead and joins.
TEST_F(Vand_HaldaMob, ACharacterStraightAheadJoinsWhateverTheRounding)
{
	int iTried = 0;
	for (int i = 1; i < 400 && iTried < 5; ++i)
	{
		const f32 fHeading = f32(i) * 0.0137f, fPitch = f32(i % 7) * 0.05f;
		Kelvo_Vector_3 xForward(std::sin(fHeading) * std::cos(fPitch), std::sin(fPitch), std::cos(fHeading) * std::cos(fPitch));
		xForward.Normalise();
		const Kelvo_Vector_3 xAt = xForward * (1.0f + f32(i % 9));
		Kelvo_Vector_3 xDirection = xAt;
		xDirection.Normalise();
		if (!(xForward * xDirection > 1.0f))
			continue;
		++iTried;
		// Her orientation's third column is her facing; the first is level, the second completes them.
		Kelvo_Vector_3 xRight(xForward.z, 0, -xForward.x);
		xRight.Normalise();
		const Kelvo_Vector_3 xUp(xForward.y * xRight.z - xForward.z * xRight.y, xForward.z * xRight.x - xForward.x * xRight.z,
								 xForward.x * xRight.y - xForward.y * xRight.x);
		const Kelvo_Matrix_3x3 xOrientation(xRight.x, xUp.x, xForward.x, xRight.y, xUp.y, xForward.y, xRight.z, xUp.z, xForward.z);
		m_pxHalda->SetOrientation(xOrientation);
		NPC_HaldaMob* pxNPC = MakeMobable(xAt);
		m_pxHalda->IssueMobRecruit();
		EXPECT_TRUE(pxNPC->IsInMob()) << i;
		delete pxNPC;
		m_pxHalda->m_xMobList.clear();
	}
	EXPECT_GT(iTried, 0) << "no facing rounded past 1";
}

// The request is acted on and passed back to the client half only while the mob is permitted; with
// nobody in the arc it is still passed back (the bullhorn reacts). Each recruit has the leader's line.
TEST_F(Vand_HaldaMob, RecruitRequestsArePassedBackOnlyWhileTheMobIsPermitted)
{
	NPC_HaldaMob* pxNear = MakeMobable(At(3, 10));
	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = 0;
	EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_RECRUIT));
	EXPECT_FALSE(pxNear->IsInMob());
	EXPECT_TRUE(m_pxTwin->Received(Halda_HaldaMob::MSG_MOB_RECRUIT).empty());

	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = PlayerUpgradeFlagsUnion::kuHaldaMobPermitted;
	NPC_HaldaMob* pxSecond = MakeMobable(At(4, -10));
	EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_RECRUIT));
	EXPECT_TRUE(pxNear->IsInMob());
	EXPECT_TRUE(pxSecond->IsInMob());
	ASSERT_EQ(m_pxTwin->Received(Halda_HaldaMob::MSG_MOB_RECRUIT).size(), 1u);
	EXPECT_EQ(m_pxTwin->Received(Halda_HaldaMob::MSG_MOB_RECRUIT)[0]->m_uFrom, kuHaldaMobHaldaGuid);
	EXPECT_EQ(HaldaLines(), (std::vector<u32>{Line(VAND_DIALOGUE_ACTIONNAME_MOBLEADER_GATHER), Line(VAND_DIALOGUE_ACTIONNAME_MOBLEADER_GATHER)}));

	// Both in the mob: nobody new, the message still passed back.
	EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_RECRUIT));
	EXPECT_EQ(Members().size(), 2u);
	EXPECT_EQ(m_pxTwin->Received(Halda_HaldaMob::MSG_MOB_RECRUIT).size(), 2u);
	EXPECT_EQ(HaldaLines().size(), 2u);
}

// Three free members: each order moves the newest free one, who says its line; with all busy the
// order goes silently to the newest. Orders for a destructible that is no mob target, or is dead, are
// dropped without a word; 999 orders nobody but is passed back.
TEST_F(Vand_HaldaMob, AnOrderMovesTheNewestFreeMemberThenTheNewestAtAll)
{
	NPC_HaldaMob* apxMembers[3];
	for (int i = 0; i < 3; ++i)
	{
		apxMembers[i] = MakeMobable(At(2.0f + f32(i), 0));
		m_pxHalda->IssueMobRecruit();
	}
	ASSERT_EQ(Members(), (std::vector<u32>{apxMembers[2]->GetGuid(), apxMembers[1]->GetGuid(), apxMembers[0]->GetGuid()}));
	auto* pxEnemy = MakeMobable(At(30, 0));
	pxEnemy->SetIsMobable(false);
	pxEnemy->m_eAllegiance = VAND_ALLEGIANCE_ENEMY_TYPE_1;
	const u32 uEnemy = pxEnemy->GetGuid();
	const size_t uLeaderLines = HaldaLines().size();

	EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_ORDER, uEnemy));
	EXPECT_EQ(OrderTarget(apxMembers[2]), uEnemy);
	EXPECT_TRUE(apxMembers[2]->IsCarringOutMobOrder());
	EXPECT_FALSE(apxMembers[1]->IsCarringOutMobOrder());
	// Its joining line, then the order's.
	EXPECT_EQ(Lines(*TwinOf(apxMembers[2])), (std::vector<u32>{Line(VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_JOIN),
															   Line(VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_GO_ATTACK_ENEMY)}));
	EXPECT_EQ(HaldaLines().back(), Line(VAND_DIALOGUE_ACTIONNAME_MOBLEADER_ATTACK_ENEMY));
	ASSERT_EQ(m_pxTwin->Received(Halda_HaldaMob::MSG_MOB_ORDER).size(), 1u);

	EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_ORDER, uEnemy));
	EXPECT_TRUE(apxMembers[1]->IsCarringOutMobOrder());
	EXPECT_FALSE(apxMembers[0]->IsCarringOutMobOrder());
	EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_ORDER, uEnemy));
	EXPECT_TRUE(apxMembers[0]->IsCarringOutMobOrder());

	// All busy: the newest takes a destructible's order, and nobody says a member's line.
	auto* pxCrate = new Vand_ServerEntity_DestructibleObject(4100);
	pxCrate->m_fHealth = 50.0f;
	pxCrate->m_uNumberOfMobAttractors = 3;
	pxCrate->m_pxMobAttractor = new Vand_MobAttractor[3];
	pxCrate->m_uMobTargetType = 1;
	pxCrate->SetDestructibleFlag(Vand_ServerEntity_DestructibleObject::kuRecallAllMobMembers, true);
	EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_ORDER, 4100));
	EXPECT_EQ(OrderTarget(apxMembers[2]), 4100u);
	EXPECT_EQ(OrderTarget(apxMembers[1]), uEnemy);
	EXPECT_EQ(Lines(*TwinOf(apxMembers[2])).size(), 2u);
	EXPECT_TRUE(pxCrate->HasDestructibleFlag(Vand_ServerEntity_DestructibleObject::kuRecallAllMobMembers));
	EXPECT_EQ(HaldaLines().back(), Line(VAND_DIALOGUE_ACTIONNAME_MOBLEADER_BUILD_OBJECT));

	// A free member takes a wait order with its line, and the object's recall mark is cleared.
	Recall(apxMembers[0]);
	pxCrate->m_uMobTargetType = 2;
	EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_ORDER, 4100));
	EXPECT_EQ(OrderTarget(apxMembers[0]), 4100u);
	EXPECT_EQ(Lines(*TwinOf(apxMembers[0])).back(), Line(VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_GO_WAIT));
	EXPECT_FALSE(pxCrate->HasDestructibleFlag(Vand_ServerEntity_DestructibleObject::kuRecallAllMobMembers));

	// Dropped: not a mob target, or dead; 999 passed back only.
	const size_t uLines = HaldaLines().size();
	for (int i = 0; i < 3; ++i)
		Recall(apxMembers[i]);
	pxCrate->SetDestructibleFlag(Vand_ServerEntity_DestructibleObject::kuIsMobTarget, false);
	EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_ORDER, 4100));
	pxCrate->SetDestructibleFlag(Vand_ServerEntity_DestructibleObject::kuIsMobTarget, true);
	pxCrate->m_fHealth = 0.0f;
	EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_ORDER, 4100));
	EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_ORDER, Kelvo_Entity::NO_GUID));
	EXPECT_EQ(HaldaLines().size(), uLines);
	for (int i = 0; i < 3; ++i)
		EXPECT_FALSE(apxMembers[i]->IsCarringOutMobOrder()) << i;
	EXPECT_EQ(m_pxTwin->Received(Halda_HaldaMob::MSG_MOB_ORDER).size(), 8u);
	EXPECT_GT(uLines, uLeaderLines);

	// Without a payload, or without permission: nothing, not passed back.
	EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_ORDER, uEnemy, false));
	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = 0;
	EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_ORDER, uEnemy));
	EXPECT_EQ(m_pxTwin->Received(Halda_HaldaMob::MSG_MOB_ORDER).size(), 8u);
	EXPECT_FALSE(apxMembers[2]->IsCarringOutMobOrder());
}

// At mob level 2 a member farther from the character it is sent at than its third weapon's minimum
// distance is asked for a ranged attack; at level 1, or nearer, not.
TEST_F(Vand_HaldaMob, RangedAttacksAreAskedForAtLevelTwoBeyondTheWeaponsMinimum)
{
	NPC_HaldaMob* pxMember = MakeMobable(At(2, 0));
	m_pxHalda->IssueMobRecruit();
	pxMember->m_axWeaponData[2].m_fMinDistance = 5.0f;
	NPC_HaldaMob* pxFar = MakeMobable(Kelvo_Vector_3(0, 0, 8));
	NPC_HaldaMob* pxNear = MakeMobable(Kelvo_Vector_3(0, 0, 6));
	pxFar->SetIsMobable(false);
	pxNear->SetIsMobable(false);
	pxFar->m_eAllegiance = pxNear->m_eAllegiance = VAND_ALLEGIANCE_ENEMY_TYPE_1;
	for (const auto& [uLevel, pxTarget, bRanged] : {std::tuple{1u, pxFar, false}, std::tuple{2u, pxFar, true}, std::tuple{2u, pxNear, false}})
	{
		Vand_PlayerUpgrades::m_uHaldaMobLevel = uLevel;
		Recall(pxMember);
		EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_ORDER, pxTarget->GetGuid()));
		EXPECT_EQ(pxMember->HasNPCFlag(Vand_ServerActor_NPC::kuMobRangedAttackRequested), bRanged) << uLevel;
		EXPECT_EQ(OrderTarget(pxMember), pxTarget->GetGuid());
	}
}

// A mob of ten is carried over as its newest eight skins. In the next level every transitional
// character of a saved skin not in a mob is activated and joins: two saved slots of one skin and
// three such characters give three members.
TEST_F(Vand_HaldaMob, TheTransitionCarriesTheNewestEightSkinsAndRecruitsEveryMatch)
{
	std::vector<NPC_HaldaMob*> apxOld;
	for (u32 i = 0; i < 10; ++i)
	{
		apxOld.push_back(MakeMobable(At(2.0f + 0.1f * f32(i), 0), false, 0x5000 + i));
		m_pxHalda->IssueMobRecruit();
	}
	Vand_TransitionData xData;
	xData.SaveData();
	for (u32 i = 0; i < Vand_TransitionData::kuNumMobSkins; ++i)
		EXPECT_EQ(xData.m_xMobSkinHashes[i], 0x5009 - i) << i;

	// The next level: the old characters gone, her mob empty again.
	for (NPC_HaldaMob* px : apxOld)
		delete px;
	m_pxHalda->m_xMobList.clear();
	const size_t uLinesBefore = HaldaLines().size();
	NPC_HaldaMob* apxNew[5];
	apxNew[0] = MakeMobable(At(50, 0), true, 0xAA);
	apxNew[1] = MakeMobable(At(60, 0), true, 0xAA);
	apxNew[2] = MakeMobable(At(70, 0), true, 0xAA);
	apxNew[3] = MakeMobable(At(5, 0), false, 0xAA); // not transitional
	apxNew[4] = MakeMobable(At(5, 0), true, 0xBB);	// another skin
	for (NPC_HaldaMob* px : apxNew)
		px->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	const u32 auSkins[8] = {0xAA, 0, 0xAA, 0, 0, 0, 0, 0};
	EXPECT_TRUE(m_pxHalda->HandleTransitionLoad(auSkins, 8));
	EXPECT_EQ(Members().size(), 3u);
	for (int i = 0; i < 5; ++i)
	{
		EXPECT_EQ(apxNew[i]->IsInMob(), i < 3) << i;
		EXPECT_EQ(apxNew[i]->IsActive(), i < 3) << i;
	}
	EXPECT_EQ(HaldaLines().size(), uLinesBefore) << "no dialogue";

	// The console's request: every transitional character left, whatever its skin, with its line.
	Kelvo_CommandConsole::EarlyInitialise();
	m_pxHalda->ActivateTransitionalMobMembers();
	EXPECT_TRUE(apxNew[4]->IsInMob());
	EXPECT_FALSE(apxNew[3]->IsInMob());
	EXPECT_EQ(Members().size(), 4u);
	const std::vector<std::string> axConsole = Test_ConsoleScrollBack();
	ASSERT_FALSE(axConsole.empty());
	EXPECT_EQ(axConsole.back(), "Transitional mob member " + std::to_string(apxNew[4]->GetGuid()) + " recruited");
}

// A member destroyed while in the mob is skipped: the next order goes to a live one and the save
// writes only the living.
TEST_F(Vand_HaldaMob, AMemberDestroyedInTheMobIsSkipped)
{
	NPC_HaldaMob* pxOld = MakeMobable(At(2, 0), false, 0x71);
	m_pxHalda->IssueMobRecruit();
	NPC_HaldaMob* pxNew = MakeMobable(At(3, 0), false, 0x72);
	m_pxHalda->IssueMobRecruit();
	ASSERT_EQ(Members().size(), 2u);
	delete pxNew;
	NPC_HaldaMob* pxDying = MakeMobable(At(20, 0), false, 0x73);
	pxDying->SetIsInMob(true);
	m_pxHalda->m_xMobList.insert(m_pxHalda->m_xMobList.begin(), pxDying->GetGuid());
	pxDying->SetAsDestroyed();

	auto* pxEnemy = MakeMobable(At(30, 0));
	pxEnemy->SetIsMobable(false);
	pxEnemy->m_eAllegiance = VAND_ALLEGIANCE_ENEMY_TYPE_1;
	EXPECT_TRUE(Request(Halda_HaldaMob::MSG_MOB_ORDER, pxEnemy->GetGuid()));
	EXPECT_TRUE(pxOld->IsCarringOutMobOrder());
	EXPECT_FALSE(pxDying->IsCarringOutMobOrder());
	u32 auSkins[8] = {};
	EXPECT_TRUE(m_pxHalda->HandleTransitionSave(auSkins, 8));
	EXPECT_EQ(auSkins[0], 0x71u);
	EXPECT_EQ(auSkins[1], 0u);
}

// The mob centre averages the members within 12 m of her: one member in range gives its own position,
// none gives the origin.
TEST_F(Vand_HaldaMob, TheMobCentreAveragesTheMembersNearHer)
{
	NPC_HaldaMob* pxNear = MakeMobable(At(4.0f, 0));
	NPC_HaldaMob* pxFar = MakeMobable(At(6.0f, 10.0f));
	m_pxHalda->IssueMobRecruit();
	ASSERT_TRUE(pxNear->IsInMob() && pxFar->IsInMob());
	Quor_Project_Route_Manager::UpdateMobCentre();
	const Kelvo_Vector_3 xBoth = (pxNear->GetPosition() + pxFar->GetPosition()) * 0.5f;
	EXPECT_NEAR((Quor_Project_Route_Manager::s_xMobCentre - xBoth).Magnitude(), 0.0f, 1e-5f);

	pxFar->SetPosition(Kelvo_Vector_3(0, 0, 12.01f));
	Quor_Project_Route_Manager::UpdateMobCentre();
	EXPECT_EQ(Quor_Project_Route_Manager::s_xMobCentre, pxNear->GetPosition()) << "one member in range";
	pxNear->SetPosition(Kelvo_Vector_3(0, 0, -13.0f));
	Quor_Project_Route_Manager::UpdateMobCentre();
	EXPECT_EQ(Quor_Project_Route_Manager::s_xMobCentre, Kelvo_Vector_3(0, 0, 0)) << "none in range";
}
