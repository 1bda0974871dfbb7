// The game's gamescene behaviour on the senses' small world: the factory's type 5, the dynamics
// position test (touching boxes refused, inactive actors ignored), a refused move marking the path
// blocked and the actor standing still, the per-frame gates, the walk and run flags by link speed,
// the exit conditions 1000 to 1007, the get-to child, avoidance while steering and footsteps.
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_BehaviourTest.h"

#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_Gamescene_Node_Base.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Gamescene.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/Kelvo_ServerNode_GamesceneNode.h"
#include "Kelvo/Independent/Entity/Locations/Spline/GamesceneSpline/Kelvo_ServerNode_GamesceneSpline.h"

namespace
{
typedef Quor_Project_Behaviour_Gamescene PG;

// The tests below call the behaviour's methods and set its fields directly instead of playing a
// gamescene through, so each one has to put the behaviour into the state it needs and take out
// whatever it lent it.
class Quor_Project_Gamescene : public Quor_BehaviourTest
{
protected:
	PG* MakeGamescene() { return Make<PG>(Quor_Behaviour::TYPE_GAMESCENE, false); }
	// The reference is to the actor's live collision box, not a copy. No pointer on the way is
	// checked, so the actor named must have a physics object with a collision object.
	const Kelvo_Bounding_Box& Box(u32 uGuid) const
	{
		return Actor(uGuid).m_pxDynamicObject->m_pxCollisionObject->m_xBoundingBox;
	}
};

TEST_F(Quor_Project_Gamescene, TheFactoryMakesTypeFive)
{
	PG* pxGamescene = MakeGamescene();
	ASSERT_NE(pxGamescene, nullptr);
	EXPECT_EQ(pxGamescene->GetType(), Quor_Behaviour::TYPE_GAMESCENE);
	EXPECT_EQ(pxGamescene->m_pxProjectBrain, &Brain());
	EXPECT_EQ(pxGamescene->m_pxOwnerPhyObj, m_pxSelf);
	EXPECT_FALSE(pxGamescene->m_bPathBlocked);
}

// The character's box put so that it just touches actor 301's along x, and a little further on.
TEST_F(Quor_Project_Gamescene, TouchingBoxesAreRefusedAndInactiveActorsIgnored)
{
	PG* pxGamescene = MakeGamescene();
	Actor(301).SetPosition(V(20.0f, 0.0f, 20.0f)); // away from the others
	const V xOther = Actor(301).GetPosition();
	// Puts the character's low x face exactly on 301's high x face. With boxes reaching 0.5 either
	// side and 301 at x = 20, that is 20 + 0.5 + 0.5 = 21. Taking y and z from 301 keeps the boxes
	// overlapping on those axes, so x alone decides.
	const f32 fTouchX = xOther.x + Box(301).MaxX - Box(kuSelf).MinX;
	const V xTouching(fTouchX, xOther.y, xOther.z);
	const V xClear(fTouchX + 0.01f, xOther.y, xOther.z);
	EXPECT_FALSE(pxGamescene->TestDynamicsPosition(xTouching));
	EXPECT_TRUE(pxGamescene->TestDynamicsPosition(xClear));

	// A refused tested move leaves the actor, marks the path blocked and makes it stand still.
	const V xStart = m_pxSelf->GetPosition();
	EXPECT_FALSE(pxGamescene->SetOwnerPosition(xTouching, true));
	EXPECT_EQ(m_pxSelf->GetPosition().x, xStart.x);
	EXPECT_TRUE(pxGamescene->m_bPathBlocked);
	// Cleared so that the idle flag found afterwards can only come from this update, which acts on
	// the block left by the refused move.
	Brain().m_uCodeAnimFlags = 0;
	pxGamescene->Update(0.1f);
	EXPECT_EQ(Brain().m_uCodeAnimFlags, Quor_Project_Brain::kuCodeAnimIdle);
	// An untested move goes through and clears the block.
	EXPECT_TRUE(pxGamescene->SetOwnerPosition(xTouching, false));
	EXPECT_EQ(m_pxSelf->GetPosition().x, fTouchX);
	EXPECT_FALSE(pxGamescene->m_bPathBlocked);

	// 301 still stands where it was, and the position refused earlier is now accepted.
	Actor(301).SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	EXPECT_TRUE(pxGamescene->TestDynamicsPosition(xTouching));
}

// The gates: a held actor neither advances its gamescene nor counts its exit wait.
TEST_F(Quor_Project_Gamescene, HeldActorsDoNotAdvance)
{
	struct Case
	{
		const char* szName;
		// Takes both the actor and its brain because the holds are spread over the two: the daze
		// flag and health on the actor, the permission to move on the brain.
		void (*pfnHold)(Vand_ServerEntity_Actor&, Quor_Project_Brain&);
	};
	// The free case is the control: without it the zeros expected of the others would also pass if
	// the time never advanced at all.
	const Case axCases[] = {
		{"free", [](Vand_ServerEntity_Actor&, Quor_Project_Brain&) {}},
		{"dazed", [](Vand_ServerEntity_Actor& rx, Quor_Project_Brain&) { rx.SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, true); }},
		{"no health", [](Vand_ServerEntity_Actor& rx, Quor_Project_Brain&) { rx.m_fHealth = 0.0f; }},
		{"cannot move", [](Vand_ServerEntity_Actor&, Quor_Project_Brain& rx) { rx.SetBrainFlag(Quor_Project_Brain::kuCanMove, false); }},
	};
	for (const Case& rxCase : axCases)
	{
		PG* pxGamescene = MakeGamescene();
		rxCase.pfnHold(*m_pxSelf, Brain());
		pxGamescene->m_fTimeOnThisNavWidget = 0.0f;
		pxGamescene->PerFrameUpdate(0.1f);
		// The expected time hangs on the name's first letter: only "free" starts with f, so a held
		// case added under a name with that initial would wrongly be expected to advance.
		EXPECT_EQ(pxGamescene->m_fTimeOnThisNavWidget, rxCase.szName[0] == 'f' ? 0.1f : 0.0f) << rxCase.szName;
		// The actor and brain are shared by the cases, so each hold is undone here; a daze left on
		// would hide whether the next gate works by itself.
		m_pxSelf->SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, false);
		m_pxSelf->m_fHealth = 100.0f;
		Brain().SetBrainFlag(Quor_Project_Brain::kuCanMove, true);
		Destroy(pxGamescene);
	}
}

// Walking up to 4 m/s on a link, running above; nothing while a sequence plays or the link takes its
// speed from the animation.
TEST_F(Quor_Project_Gamescene, WalkOrRunByLinkSpeed)
{
	struct Case
	{
		f32 fSpeed;
		bool bFromAnimation;
		QUOR_ANIM_SEQUENCE_STATE eSequence;
		u32 uFlags;
	};
	auto* pxLink = new Kelvo_ServerNode_GamesceneSpline(901);
	PG* pxGamescene = MakeGamescene();
	for (const Case& rxCase : {Case{4.0f, false, QUOR_ANIM_SEQUENCE_STATE_NONE, PG::kuCodeAnimWalk},
							   Case{4.01f, false, QUOR_ANIM_SEQUENCE_STATE_NONE, PG::kuCodeAnimRun},
							   Case{6.0f, true, QUOR_ANIM_SEQUENCE_STATE_NONE, 0},
							   Case{6.0f, false, QUOR_ANIM_SEQUENCE_STATE_PLAYING, 0}})
	{
		// Every sample gets the same speed, so the result does not depend on how far along the
		// link the behaviour is.
		Kelvo_Graph<f32>& rxGraph = *pxLink->m_pxSpeedOverTimeGraph;
		for (u32 i = 0; i < rxGraph.m_uNumberOfDiscreteSamples; ++i)
			rxGraph.m_pxDiscreteSamples[i] = rxCase.fSpeed;
		// Assigns the whole flag word, so the animation flag of one case does not carry over into
		// the next.
		pxLink->m_uGamesceneSplineFlags = rxCase.bFromAnimation ? Kelvo_ServerNode_GamesceneSpline::kuFlagTakeSpeedFromAnimation : 0;
		pxGamescene->m_eGamesceneState = QUOR_GAMESCENE_STATE_ON_LINK;
		pxGamescene->m_pxCurrentNavWidget = pxLink;
		pxGamescene->m_eAnimSequenceState = rxCase.eSequence;
		Brain().m_uCodeAnimFlags = 0;
		pxGamescene->Update(0.1f);
		EXPECT_EQ(Brain().m_uCodeAnimFlags, rxCase.uFlags) << rxCase.fSpeed;
	}
	// The behaviour outlives the link, so it has to let go of the pointer before the link is
	// deleted.
	pxGamescene->m_pxCurrentNavWidget = nullptr;
	pxGamescene->m_eGamesceneState = QUOR_GAMESCENE_STATE_UNSET;
	delete pxLink;
}

TEST_F(Quor_Project_Gamescene, ExitConditions)
{
	struct Case
	{
		u32 uCondition;
		bool bHurt;
		f32 fTimer;
		bool bSatisfied;
		f32 fTimerAfter;
	};
	// The frame is 0.1 s; no enemy is in view and nothing alerts the game's characters.
	const Case axCases[] = {
		{1000, false, 0.1f, true, 0.0f},   {1000, false, 0.5f, false, 0.4f}, {1001, false, 0.0f, false, 0.0f},
		{1002, false, 0.05f, true, -0.05f}, {1003, false, 0.0f, false, 0.0f}, {1004, false, 0.0f, false, -0.1f},
		{1005, false, 0.0f, false, -0.1f},  {1006, false, 0.0f, false, 0.0f}, {1006, true, 5.0f, true, 5.0f},
		{1007, false, 0.1f, true, 0.0f},    {1007, true, 5.0f, true, 5.0f},
	};
	for (const Case& rxCase : axCases)
	{
		PG* pxGamescene = MakeGamescene();
		Kelvo_Gamescene_Node_Base xBase;
		xBase.m_uExitConditions = rxCase.uCondition;
		pxGamescene->m_pxCurrentGamesceneBaseData = &xBase;
		// Set by hand because the exit check is called directly, and this is the step it takes off
		// the timer.
		pxGamescene->m_fUpdateTimeSlice = 0.1f;
		pxGamescene->m_fTimer = rxCase.fTimer;
		// Half a point below 100 already counts as hurt.
		m_pxSelf->m_fHealth = rxCase.bHurt ? 99.5f : 100.0f;
		pxGamescene->UpdateExitConditions();
		EXPECT_EQ(pxGamescene->HasGamesceneFlag(Quor_Behaviour_Gamescene::kuExitConditionsSatisfied), rxCase.bSatisfied)
			<< rxCase.uCondition << (rxCase.bHurt ? " hurt" : "");
		// Compared with a tolerance because differences such as 0.05 - 0.1 are not exact in
		// floating point.
		EXPECT_NEAR(pxGamescene->m_fTimer, rxCase.fTimerAfter, 1e-6f) << rxCase.uCondition;
		// The base data is a local of this pass, so it is detached before the behaviour is
		// destroyed.
		pxGamescene->m_pxCurrentGamesceneBaseData = nullptr;
		Destroy(pxGamescene);
	}
}

TEST_F(Quor_Project_Gamescene, GetToChildAvoidanceAndFootsteps)
{
	PG* pxGamescene = MakeGamescene();
	Quor_Behaviour_Gamescene::GetToBehaviourParams xParams;
	EXPECT_EQ(pxGamescene->CreateGetToBehaviour(xParams), nullptr) << "no node";

	auto* pxNode = new Kelvo_ServerNode_GamesceneNode(900);
	pxNode->m_xPosition = V(3.0f, 0.0f, 4.0f);
	xParams.m_eContents = Quor_Behaviour_Gamescene::GetToBehaviourParams::NODE_ONLY;
	xParams.m_pxNode = pxNode;
	Quor_Behaviour* pxGetTo = pxGamescene->CreateGetToBehaviour(xParams);
	ASSERT_NE(pxGetTo, nullptr);
	EXPECT_EQ(pxGetTo->GetType(), Quor_Project_Behaviour_Shared_GetToPosition::TYPE);
	pxGamescene->DestroyGetToBehaviour(pxGetTo);

	// Switched on first, so that the off seen next is the work of the physics setup and the on
	// after it that of the reset. The two calls form a pair around a gamescene.
	Brain().m_pxTacticalSystem->SetUseCharAvoid(true);
	pxGamescene->SetOwnerPhysicsForGamescene();
	EXPECT_FALSE(Brain().m_pxTacticalSystem->UseCharAvoid());
	EXPECT_EQ(m_pxSelf->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	pxGamescene->ResetOwnerPhysicsAfterGamescene();
	EXPECT_TRUE(Brain().m_pxTacticalSystem->UseCharAvoid());
	EXPECT_EQ(m_pxSelf->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_ACTOR);

	pxGamescene->MakeFootStepSoundForAI();
	// Only the head of the registry's list is read, so the footstep has to be found there.
	const auto* pxEntry = m_xRegistry.m_xEntryList.GetHead();
	ASSERT_NE(pxEntry, nullptr);
	EXPECT_EQ(pxEntry->m_pxObject->m_uSourceGuid, kuSelf);
	EXPECT_EQ(pxEntry->m_pxObject->m_fRange, 10.0f);
	EXPECT_EQ(pxEntry->m_pxObject->m_uSoundType, 0u);

	// An unknown actor gives distance 0, so the value alone does not tell it from an actor on the
	// same spot.
	EXPECT_EQ(pxGamescene->GetDistanceToActor(12345), 0.0f);
	EXPECT_NEAR(pxGamescene->GetDistanceToActor(301), (Actor(301).GetPosition() - m_pxSelf->GetPosition()).Magnitude(), 1e-5f);
	EXPECT_FALSE(pxGamescene->HasSpottedEnemy());
	V xEnemy;
	EXPECT_FALSE(pxGamescene->GetEnemyPosition(xEnemy));
	// Freed only after the get-to child made for it has been destroyed.
	delete pxNode;
}
} // namespace
