// The demo level's enemy (4610) on its patrol over 15 s of the level played in process, as the
// executable starts it, with nobody at the controls: the guard behaviour that its grunt manager (the
// blueprint's behaviour manager) runs while nothing is sensed walks between the zone's three points on
// the waypoint ring round the zone's centre (-7, 0, 5) (4601 at (-10, 0, 5) facing -X, 4602 at
// (-7, 0, 2) facing -Z and 4603 at (-7, 0, 8) facing +X), linked 4601, 4602, 4603 and round, and waits
// 3 to 6 s at each, the waits drawn from the seeded generator, which the level start resets.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_ServerEntity_Node.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_BehaviourManager_Grunt.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Guard.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Helpers.h"

namespace
{
typedef Quor_Project_Behaviour_Guard Guard;
constexpr u32 kuGuard = 4610;

class Quor_GuardDemoLevel : public Vand_Game_CoreTest
{
protected:
	Test_LeaveOutDraws m_xLeftOut;

	Quor_GuardDemoLevel()
	{
		Test_UseDemoLevel(m_xDisc);
		Kelvo_Random::Initialise();
		Kelvo_Timers::HandlePrimaryTimer();
		StartLevel();
		Kelvo_Timers::HandlePrimaryTimer();
	}
	~Quor_GuardDemoLevel() override { EndLevel(); }
};

// One stretch of the patrol: the guard's state and point, from the tick it began.
struct Stretch
{
	f32 m_fFrom; // seconds
	u32 m_uState;
	u32 m_uPoint;
	f32 m_fWait;
	bool operator==(const Stretch& rx) const
	{
		return m_uState == rx.m_uState && m_uPoint == rx.m_uPoint && std::fabs(m_fFrom - rx.m_fFrom) < 0.05f &&
			   std::fabs(m_fWait - rx.m_fWait) < 1e-4f;
	}
};
std::ostream& operator<<(std::ostream& rxOut, const Stretch& rx)
{
	return rxOut << "{" << rx.m_fFrom << ", " << rx.m_uState << ", " << rx.m_uPoint << ", " << rx.m_fWait << "}";
}
} // namespace

// Each 0.1 s tick (six frames) the guard's state, point and wait; the stretches they make are pinned.
// At every point the guard stands within the arrival range of it and ends its wait facing the point's way.
TEST_F(Quor_GuardDemoLevel, TheGuardWalksTheRingAndWaitsAtEachPointFacingItsWay)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	Vand_ServerActor_NPC* pxNPC = Vand_ServerActor_NPC::s_xList.Find(kuGuard);
	ASSERT_NE(pxNPC, nullptr);
	ASSERT_NE(pxNPC->m_pxBrain, nullptr);
	Quor_Behaviour* pxTop = pxNPC->m_pxBrain->m_pxFirstBehaviour;
	ASSERT_NE(pxTop, nullptr);
	ASSERT_EQ(pxTop->GetType(), Quor_Project_BehaviourManager_Grunt::TYPE) << "the blueprint's behaviour manager";
	const Quor_Project_BehaviourManager_Grunt& rxGrunt = *static_cast<Quor_Project_BehaviourManager_Grunt*>(pxTop);
	// Each point's facing, from its angle about the vertical axis.
	const std::map<u32, Kelvo_Vector_3> axFacing = {{4601, {-1, 0, 0}}, {4602, {0, 0, -1}}, {4603, {1, 0, 0}}};

	std::vector<Stretch> axStretches;
	Kelvo_Vector_3 xLastFacing;
	for (int iTick = 1; iTick <= 120; ++iTick)
	{
		for (int i = 0; i < 6; ++i)
			Frame();
		ASSERT_EQ(rxGrunt.m_eState, Quor_Project_BehaviourManager_Grunt::GUARDING) << "nothing sensed, tick " << iTick;
		const Quor_Behaviour* pxChild = rxGrunt.m_pxChild;
		ASSERT_NE(pxChild, nullptr);
		ASSERT_EQ(pxChild->GetType(), Guard::TYPE);
		const Guard& rxGuard = *static_cast<const Guard*>(pxChild);
		const Stretch xNow{0.1f * f32(iTick), rxGuard.m_eState, rxGuard.m_uCurrentGuardPoint, rxGuard.m_fWaitTime};
		if (!axStretches.empty() && axStretches.back().m_uState == Guard::AT_GP && xNow.m_uState != Guard::AT_GP)
		{
			// The wait at the point just ended: the guard stood there facing the point's way.
			ASSERT_EQ(axFacing.count(axStretches.back().m_uPoint), 1u) << "at " << axStretches.back();
			EXPECT_GT(xLastFacing * axFacing.at(axStretches.back().m_uPoint), 0.99f) << "at " << axStretches.back();
		}
		if (xNow.m_uState == Guard::AT_GP)
		{
			const Kelvo_Vector_3 xPoint = Kelvo_ServerEntity_Node::FindNode(xNow.m_uPoint)->m_xPosition;
			const Kelvo_Vector_3 xOff = pxNPC->GetPosition() - xPoint;
			EXPECT_LT(xOff.x * xOff.x + xOff.z * xOff.z, 1.0f) << "at " << xNow;
		}
		xLastFacing = pxNPC->GetOrientation().GetColumn3();
		if (axStretches.empty() || axStretches.back().m_uState != xNow.m_uState ||
			axStretches.back().m_uPoint != xNow.m_uPoint)
			axStretches.push_back(xNow);
	}
	// The grunt manager makes its guard at its first update; the guard goes from the centre to a random
	// free point of the zone first (drawn from the seeded generator), then on along the links; the
	// generator's first draws after its reset lie near the top of its range. On its way north to its
	// first point it steps round the second guard, which stands at its own point beside that way, and
	// arrives 5.1 s in. Tovik stands at his start, outside both zones, so the guards sense nothing and
	// guard throughout.
	const std::vector<Stretch> axPinned = {{0.1f, Guard::UNSET, 999, 0.0f},
										   {0.2f, Guard::HEADING_TO_NEW_GP, 999, 0.0f},
										   {5.1f, Guard::AT_GP, 4603, 5.99927f},
										   {11.1f, Guard::UNSET, 4603, 5.99927f},
										   {11.2f, Guard::HEADING_TO_NEW_GP, 4603, 5.99927f}};
	EXPECT_EQ(axStretches, axPinned);
	for (const Stretch& rx : axStretches)
		if (rx.m_uState == Guard::AT_GP)
		{
			EXPECT_GE(rx.m_fWait, 3.0f);
			EXPECT_LT(rx.m_fWait, 6.0f);
		}
}

// A guard behaviour put on the enemy's brain's stack in place of its grunt manager, as a guard's
// blueprint names it: a save taken while the guard waits at its first point holds the guard on the
// brain's stack (its walker is not saved). Read back into the brain, the record writes the same bytes again; the guard
// restored in place of the old one starts its patrol afresh (the old one's point freed as it went),
// walks to a point and waits there.
TEST_F(Quor_GuardDemoLevel, TheSavedBrainHoldsTheGuardAndItsRecordRestoresAPatrol)
{
	Vand_ServerActor_NPC* pxNPC = Vand_ServerActor_NPC::s_xList.Find(kuGuard);
	ASSERT_NE(pxNPC, nullptr);
	Quor_Project_Brain& rxBrain = *pxNPC->m_pxBrain;
	rxBrain.DestroyAllBehaviours();
	ASSERT_TRUE(rxBrain.PushBehaviour(rxBrain.CreateBehaviour(Guard::TYPE, nullptr)));
	// Long enough to reach its first point, stepping round the second guard on the way.
	for (int i = 0; i < 6 * 60; ++i)
		Frame();
	ASSERT_EQ(static_cast<Guard*>(rxBrain.m_pxFirstBehaviour)->m_eState, Guard::AT_GP);
	const u32 uHeld = static_cast<Guard*>(rxBrain.m_pxFirstBehaviour)->m_uCurrentGuardPoint;
	const auto Saved = [&rxBrain]
	{
		Kelvo_Chunk_Memory_Stream xOut(256u);
		rxBrain.WriteToChunkStream(xOut);
		return std::vector<u8>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
	};
	std::vector<u8> aucRecord = Saved();
	// The game version, the framework's version and flags, one root: the guard, version 1, its flags.
	const std::vector<u8> aucHead = Test_Words({3, 4, rxBrain.m_uBrainFlags, 1, Guard::TYPE, 1,
												Quor_Behaviour::kuActivateCalled | Quor_Behaviour::kuDeprecated | Guard::TYPE});
	ASSERT_GE(aucRecord.size(), aucHead.size());
	EXPECT_EQ(std::vector<u8>(aucRecord.begin(), aucRecord.begin() + aucHead.size()), aucHead);

	rxBrain.DestroyAllBehaviours();
	EXPECT_EQ(Kelvo_ServerEntity_Node::FindNode(uHeld)->m_uNodeFlags & Kelvo_ServerEntity_Node::kuFlagOccupied, 0u)
		<< "the point the old guard held is free";
	Kelvo_Chunk_Memory_Stream xIn(aucRecord.data(), u32(aucRecord.size()));
	rxBrain.ReadFromChunkStream(xIn);
	ASSERT_FALSE(xIn.HasReadFailed());
	EXPECT_EQ(xIn.GetBytesLeft(), 0u);
	EXPECT_EQ(Saved(), aucRecord) << "the same bytes again";
	ASSERT_NE(rxBrain.m_pxFirstBehaviour, nullptr);
	ASSERT_EQ(rxBrain.m_pxFirstBehaviour->GetType(), Guard::TYPE);
	const Guard& rxRestored = *static_cast<Guard*>(rxBrain.m_pxFirstBehaviour);
	bool bWalked = false, bWaited = false;
	for (int i = 0; i < 8 * 60 && !bWaited; ++i)
	{
		Frame();
		bWalked = bWalked || rxRestored.m_eState == Guard::HEADING_TO_NEW_GP;
		bWaited = bWalked && rxRestored.m_eState == Guard::AT_GP;
	}
	EXPECT_TRUE(bWaited) << "walked to a point and waits there";
	EXPECT_GE(rxRestored.m_fWaitTime, 3.0f);
	EXPECT_LT(rxRestored.m_fWaitTime, 6.0f);
}
