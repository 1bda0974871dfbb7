// The Grumbol boss's behaviour on the senses' small world: activation without its get-to child, the
// zone flip between the two fixed zones, the turns by bearing band towards a target object, and the
// reactions to its flaps up to the death after the last one, made once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_GuardZone.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_OrientedNode.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_Grumbol.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Grumbol.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Grumbol.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_RecordingBrainTest.h"

namespace
{
typedef Quor_Project_Behaviour_Grumbol Grum;
typedef Kelvo_Vector_3 V;
constexpr f32 kfDegree = 3.14159265f / 180.0f;

class Quor_Grumbol : public Quor_RecordingBrainTest
{
};
} // namespace

// Without its get-to child the behaviour does not start, so that the brain drops it.
TEST_F(Quor_Grumbol, ActivationFailsWithoutTheGetToChild)
{
	m_pxBrain->m_auStandIns = {Quor_Project_Behaviour_Shared_GetToPosition::TYPE};
	m_pxBrain->m_bRefuse = true;
	Grum* pxGrum = Make<Grum>(Grum::TYPE);
	ASSERT_NE(pxGrum, nullptr);
	EXPECT_FALSE(m_bLastActivated);
	EXPECT_EQ(pxGrum->m_pxGetToBehaviour, nullptr);
	m_pxBrain->m_bRefuse = false;
	m_pxBrain->m_auStandIns.clear();
	Grum* pxOther = Make<Grum>(Grum::TYPE);
	EXPECT_TRUE(m_bLastActivated);
	ASSERT_NE(pxOther->m_pxGetToBehaviour, nullptr);
	EXPECT_TRUE(pxOther->m_pxGetToBehaviour->IsPaused()) << "made paused";
}

// Swapping zones flips between 100232 and 100367; any other zone gives 100232.
TEST_F(Quor_Grumbol, SwappingZonesFlipsBetweenTheTwoFixedZones)
{
	Grum* pxGrum = Make<Grum>(Grum::TYPE);
	ASSERT_TRUE(m_bLastActivated);
	const struct
	{
		u32 m_uFrom, m_uTo;
	} axCases[] = {{100232, 100367}, {100367, 100232}, {5, 100232}, {999, 100232}};
	for (const auto& c : axCases)
	{
		Brain().m_uCurrentGuardZone = c.m_uFrom;
		pxGrum->SwitchToState(Grum::GRUMS_SWAP_ZONES);
		pxGrum->PerFrameUpdate(0.1f);
		EXPECT_EQ(Brain().m_uCurrentGuardZone, c.m_uTo) << c.m_uFrom;
		EXPECT_EQ(pxGrum->m_eState, Grum::GRUMS_SWAP_ZONES) << "no such zone: it waits";
	}
}

// A target object within 45 degrees either side (the left edge excluded) needs no turn; beyond, the
// turn of its band plays and the watching step follows.
TEST_F(Quor_Grumbol, TurnsTowardsATargetByBearingBand)
{
	Grum* pxGrum = Make<Grum>(Grum::TYPE);
	ASSERT_TRUE(m_bLastActivated);
	const struct
	{
		f32 m_fDegrees;
		u32 m_uAnim; // 0: no turn
	} axCases[] = {{0, 0},	  {45, 0},	{46, Grum::kuAnimTurnRight}, {89, Grum::kuAnimTurnRight}, {90, Grum::kuAnimTurnRightBack},
				   {170, Grum::kuAnimTurnRightBack}, {-44, 0}, {-45, Grum::kuAnimTurnLeft}, {-89, Grum::kuAnimTurnLeft},
				   {-90, Grum::kuAnimTurnLeftBack}, {-170, Grum::kuAnimTurnLeftBack}};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_fDegrees);
		const f32 a = c.m_fDegrees * kfDegree;
		Actor(301).SetPosition(V(5.0f * std::sin(a), 0.0f, 5.0f * std::cos(a)));
		m_pxSelf->m_uAnimToPlay = 0;
		pxGrum->m_uForcedTargetGuid = 301;
		pxGrum->SwitchToState(Grum::GRUMS_FIRE_AT_BILLBOARD);
		pxGrum->UpdateStateFireAtBillboard(0.1f);
		EXPECT_EQ(m_pxSelf->m_uAnimToPlay, c.m_uAnim);
		EXPECT_EQ(pxGrum->m_uSubState, c.m_uAnim ? 3u : 1u);
		if (c.m_uAnim)
		{
			EXPECT_TRUE(Brain().m_uCodeAnimFlags & Grum::kuCodeAnimBusy);
		}
	}
}

// A flap opening interrupts any state; its closing plays the closed reaction and sends the boss to
// the other zone; after the last flap the boss is made dead once and the behaviour stays put, even
// when a target object is named.
TEST_F(Quor_Grumbol, FlapsDriveTheReactionsAndTheLastOneKillsOnce)
{
	auto* pxBoss = new Vand_ServerActor_Grumbol(350);
	pxBoss->m_fHealth = 100.0f;
	Vand_PhysicalObjectTest_Object::SetEventsOf(*pxBoss, {{Kelvo_ServerEntity_PhysicalObject::kiEventDestroyed, 0}});
	AddBlocks(1);
	Quor_Project_Brain& rxBrain = *pxBoss->m_pxBrain;
	auto* pxGrum = static_cast<Grum*>(rxBrain.CreateBehaviour(Grum::TYPE, nullptr));
	ASSERT_NE(pxGrum, nullptr);
	ASSERT_TRUE(pxGrum->DoActivate());

	pxBoss->m_uFlapOpenState = Vand_ServerActor_Grumbol::kuFlapOpen;
	pxGrum->PerFrameUpdate(0.1f);
	EXPECT_EQ(pxGrum->m_eState, Grum::GRUMS_FLAP_OPEN);
	EXPECT_EQ(pxBoss->m_uAnimToPlay, Grum::kuAnimFlapOpened);
	pxGrum->PerFrameUpdate(0.1f);
	EXPECT_EQ(pxBoss->m_uAnimToPlay, Grum::kuAnimFlapWait) << "no twin: the reaction counts as played";
	pxGrum->PerFrameUpdate(0.1f);
	EXPECT_EQ(pxGrum->m_uSubState, 2u) << "waits while the flap is open";
	pxBoss->m_uFlapOpenState = Vand_ServerActor_Grumbol::kuNoFlapOpen;
	pxGrum->PerFrameUpdate(0.1f);
	EXPECT_EQ(pxBoss->m_uAnimToPlay, Grum::kuAnimFlapClosed);
	pxGrum->PerFrameUpdate(0.1f);
	EXPECT_EQ(pxGrum->m_eState, Grum::GRUMS_SWAP_ZONES);

	pxBoss->m_uFlapOpenState = Vand_ServerActor_Grumbol::kuFlapOpen;
	for (int i = 0; i < 3; ++i)
		pxGrum->PerFrameUpdate(0.1f);
	pxBoss->m_uFlapOpenState = Vand_ServerActor_Grumbol::kuLastFlapDestroyed;
	Clear();
	for (int i = 0; i < 5; ++i)
		pxGrum->PerFrameUpdate(0.1f);
	EXPECT_EQ(pxBoss->m_fHealth, 0.0f);
	EXPECT_EQ(Fired(), std::vector<u16>{0}) << "made dead once";
	pxBoss->m_uCurrentSelectedTargetGuid = 301;
	pxGrum->PerFrameUpdate(0.1f);
	EXPECT_EQ(pxGrum->m_eState, Grum::GRUMS_FLAP_OPEN);
	EXPECT_EQ(pxGrum->m_uSubState, 5u);
	EXPECT_EQ(Fired(), std::vector<u16>{0});

	pxGrum->DoDeactivate();
	Quor_Behaviour* pxMade = pxGrum;
	rxBrain.DestroyBehaviour(pxMade);
}

namespace
{
constexpr u32 kuJorvGuid = 2001, kuTovikGuid = 2002;

class Quor_GrumbolTargets : public Quor_Grumbol
{
protected:
	void SetUp() override
	{
		Quor_Grumbol::SetUp();
		m_pxJorv = MakePlayer(kuJorvGuid, VAND_CHARACTER_TYPE_JORV, 0x8009, V(0, 0, 50));
		m_pxTovik = MakePlayer(kuTovikGuid, VAND_CHARACTER_TYPE_TOVIK, 0x800A, V(0, 0, 50));
	}
	// The character at the place, seen there at the distance its place gives.
	void SeePlayer(Vand_ServerEntity_Actor& rxPlayer, const V& xAt) const
	{
		rxPlayer.SetPosition(xAt);
		Vision().AddKnowledge(&rxPlayer);
		Quor_Knowledge& rxRecord = *Vision().GetThreatKnowledgeOnGuid(rxPlayer.GetGuid());
		rxRecord.m_xPosition = xAt;
		rxRecord.m_fDistance = xAt.Magnitude();
		rxRecord.m_xDirection = xAt;
		rxRecord.m_xDirection.Normalise();
	}
	// The move starts sent to the character.
	static int MoveStartsTo(u32 uGuid)
	{
		int iCount = 0;
		const std::string xPrefix = "0x8034 to " + std::to_string(uGuid) + " ";
		for (const std::string& rxEntry : s_axServerTrace)
			iCount += rxEntry.rfind(xPrefix, 0) == 0;
		return iCount;
	}

	Vand_ServerEntity_Player* m_pxJorv = nullptr;
	Vand_ServerEntity_Player* m_pxTovik = nullptr;
};
} // namespace

// Straight ahead, 9.9 m is stomped at and 10.0 m fired at; the stomp reaches below 7 m on level
// ground and strictly within 0.5 m of height.
TEST_F(Quor_GrumbolTargets, StompOrLaserByRangeAndTheStompsReach)
{
	Grum* pxGrum = Make<Grum>(Grum::TYPE);
	ASSERT_TRUE(m_bLastActivated);
	for (const auto& c : {std::pair<f32, u32>{9.9f, 1u}, {10.0f, 4u}})
	{
		SeePlayer(*m_pxJorv, V(0, 0, c.first));
		pxGrum->SwitchToState(Grum::GRUMS_ATTACKING);
		pxGrum->UpdateStateAttacking(0.1f);
		EXPECT_EQ(pxGrum->m_uSubState, c.second) << c.first;
		EXPECT_EQ(Brain().GetCurrentTargetGuid(), 2011u);
	}
	const struct
	{
		V m_xAt;
		bool m_bHit;
	} axReach[] = {{V(6.9f, 0, 0), true}, {V(7.0f, 0, 0), false}, {V(0, 0.5f, 3), false}, {V(0, -0.5f, 3), false},
				   {V(0, 0.49f, 3), true}, {V(0, -0.49f, -3), true}};
	for (const auto& c : axReach)
	{
		SCOPED_TRACE(c.m_xAt.x + c.m_xAt.y + c.m_xAt.z);
		m_pxJorv->SetPosition(c.m_xAt);
		s_axServerTrace.clear();
		pxGrum->m_uSubState = 2;
		pxGrum->m_fInStateTimer = 1.0f;
		pxGrum->UpdateStateAttacking(0.1f);
		EXPECT_EQ(pxGrum->m_uSubState, 3u);
		EXPECT_EQ(MoveStartsTo(kuJorvGuid), c.m_bHit ? 1 : 0);
		EXPECT_EQ(MoveStartsTo(kuTovikGuid), 0) << "Tovik stands 50 m away";
	}
}

// Of two healthy characters in range, bit 1 of the shared draw picks Jorv; a character of health
// 0.01 or less is never picked; one 30 m away or more does not count.
TEST_F(Quor_GrumbolTargets, TheTargetIsPickedByBitOneOfTheDraw)
{
	Grum* pxGrum = Make<Grum>(Grum::TYPE);
	ASSERT_TRUE(m_bLastActivated);
	SeePlayer(*m_pxJorv, V(0, 0, 12));
	SeePlayer(*m_pxTovik, V(3, 0, 12));
	Kelvo_Random::s_xSharedGenerator.Seed(77, 88);
	int aiPicked[2] = {0, 0};
	for (int i = 0; i < 40; ++i)
	{
		Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
		const u32 uExpected = (xCopy.Next() & 2) ? 2011u : 2010u;
		const u32 uPicked = pxGrum->GetTarget();
		EXPECT_EQ(uPicked, uExpected);
		++aiPicked[uPicked == 2011u];
	}
	EXPECT_GT(aiPicked[0], 0);
	EXPECT_GT(aiPicked[1], 0);
	m_pxTovik->m_fHealth = 0.01f;
	EXPECT_EQ(pxGrum->GetTarget(), 2011u);
	m_pxTovik->m_fHealth = 50.0f;
	Vision().GetThreatKnowledgeOnGuid(kuJorvGuid)->m_fDistance = 30.0f;
	EXPECT_EQ(pxGrum->GetTarget(), 2010u);
	m_pxTovik->m_fHealth = 0.0f;
	EXPECT_EQ(pxGrum->GetTarget(), 999u);
}

// Guarding starts at the nearest point's second link; a point with one link or none is itself the
// first goal, and the point found is where the boss comes from.
TEST_F(Quor_Grumbol, GuardingHeadsForTheSecondLinkOfTheNearestPoint)
{
	const V axAt[] = {{0, 0, 4}, {8, 0, 0}, {-8, 0, 0}};
	for (u32 i = 0; i < 3; ++i)
	{
		auto* pxPoint = new Vand_ServerNode_OrientedNode(11 + i);
		pxPoint->m_xPosition = axAt[i];
	}
	auto* pxZone = new Vand_ServerNode_GuardZone(20);
	pxZone->m_puGuardPointGuids = new u32[3]{11, 12, 13};
	pxZone->m_iNumGuardPoints = 3;
	pxZone->m_fRadius = 20.0f;
	Vand_ServerNode_OrientedNode& rxNearest = *Vand_ServerNode_OrientedNode::FindGuardPoint(11);
	const struct
	{
		std::vector<u32> m_auLinks;
		u32 m_uGoal;
	} axCases[] = {{{12, 13}, 13}, {{12}, 11}, {{}, 11}};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_auLinks.size());
		delete[] rxNearest.m_puLinkedGuardpointGuids;
		rxNearest.m_puLinkedGuardpointGuids = c.m_auLinks.empty() ? nullptr : new u32[c.m_auLinks.size()];
		std::copy(c.m_auLinks.begin(), c.m_auLinks.end(), rxNearest.m_puLinkedGuardpointGuids);
		rxNearest.m_iNumLinkedGuardpoints = s32(c.m_auLinks.size());
		Grum* pxGrum = Make<Grum>(Grum::TYPE);
		ASSERT_TRUE(m_bLastActivated);
		Brain().m_uCurrentGuardZone = 20;
		pxGrum->PerFrameUpdate(0.1f);
		EXPECT_EQ(pxGrum->m_eState, Grum::GRUMS_GUARDING);
		pxGrum->PerFrameUpdate(0.1f);
		EXPECT_EQ(pxGrum->m_uPreviousGuardPoint, 11u);
		EXPECT_EQ(pxGrum->m_uCurrentGuardPoint, c.m_uGoal);
		EXPECT_GE(pxGrum->m_uSubState, 1u);
	}
}

namespace
{
// The boss keeping the laser launches it sends itself.
class Quor_GrumbolTest_Boss : public Vand_ServerActor_Grumbol
{
public:
	explicit Quor_GrumbolTest_Boss(u32 uGuid)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_Grumbol(uGuid)
	{
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg && pxMsg->GetMsgID() == Vand_Msg_CreateProjectile::MSG_ID)
		{
			++m_iLaunches;
			return true;
		}
		return Vand_ServerActor_Grumbol::HandleMessage(pxMsg);
	}
	int m_iLaunches = 0;
};
} // namespace

// A volley fires five shots in short frames (at 0.5, 0.9, 1.3, 1.7 and 2.1 s) and then chooses again;
// a target that vision does not hold is not shot at.
TEST_F(Quor_GrumbolTargets, AVolleyFiresFiveShotsAtASeenTarget)
{
	auto* pxBoss = new Quor_GrumbolTest_Boss(350);
	pxBoss->m_fHealth = 100.0f;
	const u32 uSkin = AddRiggedSkin("grumbol_volley", {Vand_ServerActor_Grumbol::kauEyeMarkers[0], Vand_ServerActor_Grumbol::kauEyeMarkers[1]});
	auto* pxTwin = new Vand_ClientActor_Grumbol(350);
	pxTwin->m_bClientControlsShapeSkinAndAnim = true;
	pxTwin->SetSkin(uSkin);
	Kelvo_Animation* pxModel = pxTwin->GetModelAnimation();
	ASSERT_NE(pxModel, nullptr);
	pxModel->UpdateTimers(-1.0f, false);
	pxModel->Render(V(0, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1),
					Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen | Kelvo_Hierarchy_System::kuRenderFlagBonesOnly);
	Quor_Project_Brain& rxBrain = *pxBoss->m_pxBrain;
	auto* pxGrum = static_cast<Grum*>(rxBrain.CreateBehaviour(Grum::TYPE, nullptr));
	ASSERT_NE(pxGrum, nullptr);
	ASSERT_TRUE(pxGrum->DoActivate());
	m_pxJorv->SetPosition(V(0, 0, 20));
	Quor_Project_Sense_Vision& rxVision = *rxBrain.m_pxKnowledgeSystem->m_pxProjectVision;

	for (bool bSeen : {true, false})
	{
		SCOPED_TRACE(bSeen);
		pxBoss->m_iLaunches = 0;
		rxBrain.SetCurrentTargetGuid(2011);
		if (bSeen)
			rxVision.AddKnowledge(m_pxJorv);
		pxGrum->SwitchToState(Grum::GRUMS_ATTACKING);
		pxGrum->m_uSubState = 4;
		int iFrames = 0;
		do
			pxGrum->PerFrameUpdate(1.0f / 60.0f);
		while (pxGrum->m_uSubState != 0 && ++iFrames < 1000);
		EXPECT_NEAR(iFrames / 60.0f, 2.3f, 0.05f);
		EXPECT_EQ(pxGrum->m_uSubState, 0u);
		EXPECT_EQ(pxBoss->m_iLaunches, bSeen ? 5 : 0);
		if (bSeen)
			rxVision.DestroyKnowledgeByGuid(kuJorvGuid);
	}
	pxGrum->DoDeactivate();
	Quor_Behaviour* pxMade = pxGrum;
	rxBrain.DestroyBehaviour(pxMade);
}
