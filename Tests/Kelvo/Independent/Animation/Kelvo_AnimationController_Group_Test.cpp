// Controller groups: the chain by priority, removal, the timer walk with its frame stamp, the bone
// and root passes with the chain weight, delta groups, messages, and copies, on the 5-bone rig.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
// Tests the group that holds controllers in a chain ordered by priority, with a blend between each
// pair of neighbours. Children are added through the instance, UpdateTimers walks them and removes
// finished ones, and the root and bone passes then mix their poses into the group's tween store,
// from which the tests read bones. Nested groups go through the same walk and passes. Blends hold
// the chain together as well as weighing it, so adding, removing and copying children are checked
// through the blends' links and weights. The frame number is static state that a test has to put
// back.
typedef Kelvo_AnimationController_Animation Controller;
typedef Kelvo_AnimationController_Group Group;
constexpr u32 kuAnimationControllerGroupActive = KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE;

class Kelvo_AnimationController_GroupTest : public ::testing::Test
{
protected:
	Kelvo_AnimationController_GroupTest()
	{
		// "still" holds bones 0 to 2 at rest; "turn" turns bones 1 and 3 a quarter; "bend" is additive
		// and turns bone 1 a quarter; "bare" has no keys but bone 0's.
		Tool_HierarchyWriter::Anim xBend = Test_AnimationRig::Clip("bend", {{{0, 0}}, {{0, 90}}, {}, {}, {}});
		xBend.m_bDelta = true;
		// The additive clip should bring a turn and nothing else. A position left in these keys
		// would be added on top of the parent's bone offset.
		for (Tool_HierarchyWriter::Track& rxTrack : xBend.m_axTracks)
			for (Tool_HierarchyWriter::Key& rxKey : rxTrack.m_axKeys)
				rxKey.m_xPosition = Kelvo_Vector_3(0, 0, 0);
		// Controllers look their clip up by hash when they are created, so the clips are loaded
		// before a test makes any.
		m_xRig.Load({Test_AnimationRig::Clip("still", {{{0, 0}}, {{0, 0}}, {{0, 0}}}),
					 Test_AnimationRig::Clip("turn", {{}, {{0, 90}}, {}, {{0, 90}}, {}}), xBend,
					 Test_AnimationRig::Clip("bare", {{{0, 0}}})});
	}

	// A null group means the root group, and a null blend replaces the children that the group
	// has. The flags given here stand in for the default instead of adding to it, so a caller that
	// passes its own must include the active flag.
	Controller* Clip(const char* szClip, u32 uHash, u32 uPriority, Kelvo_AnimationBlend* pxBlend, Group* pxGroup = nullptr,
					 u32 uFlags = kuAnimationControllerGroupActive)
	{
		return m_xAnim.CreateControllerAnimation(uHash, uFlags, uPriority, Kelvo_GetHashID(szClip), pxBlend, pxGroup);
	}
	// Lists the hashes from the first child on, following the links that run through the blends,
	// so a broken link shows up as a short or wrong list.
	std::vector<u32> Chain(const Group& rxGroup) const
	{
		std::vector<u32> auHashes;
		for (const Kelvo_AnimationController* px = rxGroup.m_pxFirstChildController; px; px = px->GetNextController())
			auHashes.push_back(px->m_uControllerHash);
		return auHashes;
	}
	// The root pass and the bone pass of the whole skeleton.
	void Evaluate()
	{
		m_xAnim.m_xRootControllerGroup.BlendBoundingBox(m_xRig.Skin(), 1.0f, nullptr);
		// This pass covers bones 1 to 4; bone 0 is left to the root pass above.
		m_xAnim.m_xRootControllerGroup.BlendBoneData(m_xRig.Skin(), 1, 4, 1.0f, nullptr);
	}
	// Refers straight into the root group's store, so it is read after Evaluate has filled it.
	const Kelvo_Hierarchy_Bone_RestFrame& Bone(u32 b) { return m_xAnim.GetTweenStore()->m_pxPosition[b]; }

	Test_AnimationRig m_xRig;
	// Declared after the rig, so the instance and its controllers are destroyed while the rig
	// still exists.
	Kelvo_Animation m_xAnim{Kelvo_GetHashID(Test_AnimationRig::kszSkin)};
	// Bound to a part of m_xAnim, so it has to be declared after it.
	Group& m_rxRoot = m_xAnim.m_xRootControllerGroup;
};

TEST_F(Kelvo_AnimationController_GroupTest, ChildrenKeepToPriorityAndAChildWithoutABlendReplacesThem)
{
	Clip("still", 5, 5, nullptr);
	Clip("still", 3, 3, new Kelvo_AnimationBlend(0.3f));
	Clip("still", 1, 1, new Kelvo_AnimationBlend(0.1f));
	// Between equal priorities the newcomer goes last: 33 lands behind 3 and in front of 1. Its
	// own blend of 0.33 joins it to 3, while the 0.1 that came with 1 stays in front of 1 and gets
	// 33 as its previous controller.
	Controller* pxNew = Clip("still", 33, 3, new Kelvo_AnimationBlend(0.33f));
	EXPECT_EQ(Chain(m_rxRoot), (std::vector<u32>{5, 3, 33, 1}));
	EXPECT_EQ(pxNew->m_pxBlendToPreviousController->GetWeight(), 0.33f);
	EXPECT_EQ(pxNew->GetBlendToNextController()->GetWeight(), 0.1f) << "the old blend to 1 leads from the new child";
	EXPECT_EQ(pxNew->GetBlendToNextController()->m_pxPreviousController, pxNew);
	EXPECT_EQ(m_rxRoot.GetNumChildControllers(), 4u);
	EXPECT_EQ(pxNew->m_uParentControllerHash, Kelvo_Animation::kuRootControllerHash);

	// The new first child has nothing before it, so its blend goes to the far side and joins it to
	// 5, which had none.
	Controller* pxTop = Clip("still", 9, 9, new Kelvo_AnimationBlend(0.9f));
	EXPECT_EQ(Chain(m_rxRoot), (std::vector<u32>{9, 5, 3, 33, 1}));
	EXPECT_EQ(pxTop->GetBlendToNextController()->GetWeight(), 0.9f) << "its blend weighs the old first child";
	EXPECT_EQ(pxTop->m_pxBlendToPreviousController, nullptr);

	// The missing blend decides here, not the priority: even at priority 0 this child clears the
	// whole chain.
	Clip("still", 7, 0, nullptr);
	EXPECT_EQ(Chain(m_rxRoot), std::vector<u32>{7});
	EXPECT_EQ(m_rxRoot.GetNumChildControllers(), 1u);
	EXPECT_EQ(m_xAnim.m_xControllerAnimationContainer.GetNumberOfNodes(), 1) << "replaced children leave the registry";

	Group* pxEmpty = m_xAnim.CreateControllerGroup(20, kuAnimationControllerGroupActive, 1, new Kelvo_AnimationBlend(0.5f), nullptr);
	Controller* pxOnly = Clip("still", 21, 1, new Kelvo_AnimationBlend(0.4f), pxEmpty);
	EXPECT_EQ(Chain(*pxEmpty), std::vector<u32>{21});
	EXPECT_EQ(pxOnly->m_pxBlendToPreviousController, nullptr) << "the blend from nothing is deleted";
	EXPECT_EQ(pxOnly->m_uParentControllerHash, 20u);
	EXPECT_FALSE(m_rxRoot.AddChildController(*m_rxRoot.m_pxFirstChildController, nullptr)) << "already in a chain";
}

TEST_F(Kelvo_AnimationController_GroupTest, AChildIsCutOutFromAnyPlace)
{
	// Adds from 6 down to 1, each child after the first with a weight of a tenth of its number, so
	// a weight tells whose blend it was.
	for (u32 u = 6; u >= 1; --u)
		Clip("still", u, u, u == 6 ? nullptr : new Kelvo_AnimationBlend(0.1f * f32(u)));
	EXPECT_TRUE(m_xAnim.DestroyController(4));
	EXPECT_EQ(Chain(m_rxRoot), (std::vector<u32>{6, 5, 3, 2, 1}));
	// The blend of 0.4 between 5 and 4 goes with 4, and the 0.3 between 4 and 3 now joins 5 to 3.
	EXPECT_NEAR(m_rxRoot.m_pxFirstChildController->GetNextController()->GetBlendToNextController()->GetWeight(), 0.3f, 1e-6f)
		<< "5 leads on by the blend that was 4's";
	EXPECT_TRUE(m_xAnim.DestroyController(6));
	EXPECT_EQ(Chain(m_rxRoot), (std::vector<u32>{5, 3, 2, 1}));
	// When the first child goes, the blend behind it goes too, because the new first child has
	// nothing to blend from.
	EXPECT_EQ(m_rxRoot.m_pxFirstChildController->m_pxBlendToPreviousController, nullptr);
	EXPECT_TRUE(m_xAnim.DestroyController(1));
	EXPECT_EQ(Chain(m_rxRoot), (std::vector<u32>{5, 3, 2}));
	// Cutting off the tail must move the last-child pointer back and clear the new tail's link
	// onwards.
	EXPECT_EQ(m_rxRoot.m_pxLastChildController->m_uControllerHash, 2u);
	EXPECT_EQ(m_rxRoot.m_pxLastChildController->GetBlendToNextController(), nullptr);
	EXPECT_EQ(m_rxRoot.GetNumChildControllers(), 3u);
	// Built on the stack and never added to a group, so the group must refuse it and leave its own
	// three children alone.
	Controller xStranger(77, 0, 0, 0);
	EXPECT_FALSE(m_rxRoot.DestroyChildController(&xStranger));
	EXPECT_EQ(m_xAnim.m_xControllerAnimationContainer.GetNumberOfNodes(), 3);
	m_xAnim.DestroyAllControllers();
	EXPECT_EQ(m_rxRoot.m_pxFirstChildController, nullptr);
	EXPECT_EQ(m_xAnim.m_xControllerAnimationContainer.GetNumberOfNodes(), 0);
}

TEST_F(Kelvo_AnimationController_GroupTest, TheTimerWalkRunsOnceAFrameAndDestroysFinishedChildren)
{
	Controller* pxFirst = Clip("still", 1, 1, nullptr);
	Controller* pxDone = Clip("still", 2, 1, new Kelvo_AnimationBlend(0.5f), nullptr,
							  kuAnimationControllerGroupActive | KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED);
	Controller* pxLast = Clip("bend", 3, 1, new Kelvo_AnimationBlend(0.5f), nullptr, kuAnimationControllerGroupActive | KELVO_ANIMATIONCONTROLLER_FLAG_SUBSET_OF_BONES);
	pxFirst->ChangeState(Controller::PLAYING);
	const u32 uFrame = Kelvo_Timers::s_uFrameNumber;
	// Moves to a new frame number so that the first walk is not taken for a repeat. The second
	// walk has the same number and adds nothing: the clock reads 0.25 and not 0.5.
	Kelvo_Timers::s_uFrameNumber = uFrame + 1;
	m_rxRoot.UpdateTimers(0.25f, false);
	m_rxRoot.UpdateTimers(0.25f, false);
	EXPECT_EQ(pxFirst->m_fParametricTimer, 0.25f) << "once a frame";
	m_rxRoot.UpdateTimers(0.25f, true);
	EXPECT_EQ(pxFirst->m_fParametricTimer, 0.5f) << "unless the stamp is ignored";
	// One additive child among others does not make the group additive, and one child on a subset
	// of bones does not put the group on a subset. Both hold only when they hold for every child.
	EXPECT_FALSE(m_rxRoot.IsDelta());
	EXPECT_FALSE(m_rxRoot.IsUsingSubsetOfBones());

	// Set directly, because the walk removes a child that is both finished and flagged for it.
	// After the next call pxDone points to a destroyed controller.
	pxDone->m_eCurrentState = Controller::FINISHED;
	m_rxRoot.UpdateTimers(0.25f, true);
	EXPECT_EQ(Chain(m_rxRoot), (std::vector<u32>{1, 3}));
	EXPECT_EQ(m_xAnim.m_xControllerAnimationContainer.GetDataByHash(2, false), nullptr);
	// The blend of the child behind the gap must now start from the child in front of it, or the
	// next pass would follow a link to a destroyed controller.
	EXPECT_EQ(pxLast->m_pxBlendToPreviousController->m_pxPreviousController, pxFirst);
	m_xAnim.DestroyController(1);
	m_rxRoot.UpdateTimers(0.25f, true);
	EXPECT_TRUE(m_rxRoot.IsDelta()) << "every child additive";
	EXPECT_TRUE(m_rxRoot.IsUsingSubsetOfBones());
	// Puts the static frame number back for other tests. The checks above are EXPECTs, which carry
	// on after a failure, so this line is still reached.
	Kelvo_Timers::s_uFrameNumber = uFrame;
}

// Two children, the second behind a blend of 0.25: a bone both write is 25% the second's over the
// first's; one only the second writes starts from the rest pose; bones nobody writes take the rest
// pose. An inactive first child writes nothing but its blend's weight still holds.
TEST_F(Kelvo_AnimationController_GroupTest, TheBonePassWeighsEachChildByTheChain)
{
	Controller* pxFirst = Clip("still", 1, 1, nullptr);
	Clip("turn", 2, 1, new Kelvo_AnimationBlend(0.25f));
	Evaluate();
	// Bone 1 is at 0 in the first clip and at 90 in the second, so a weight of 0.25 gives 22.5
	// degrees. Bone 2 has a key only in the first clip and stays at 0.
	EXPECT_TRUE(Test_Near(Bone(1).Quat, Test_AboutY(22.5f)));
	EXPECT_TRUE(Test_Near(Bone(2).Quat, Test_AboutY(0)));
	EXPECT_TRUE(Test_Near(Bone(3).Quat, Test_AboutY(22.5f)));
	EXPECT_TRUE(Test_Near(Bone(3).Position, Test_AnimationRig::RestOffset(3))) << "from the rest pose, not from nothing";
	EXPECT_TRUE(Test_Near(Bone(4).Position, Test_AnimationRig::RestOffset(4)));
	pxFirst->Deactivate();
	Evaluate();
	// With the first child inactive the second still counts for 0.25 over the rest pose; it does
	// not rise to full weight.
	EXPECT_TRUE(Test_Near(Bone(3).Quat, Test_AboutY(22.5f)));
	EXPECT_EQ(m_rxRoot.BlendBoneData(m_xRig.Skin(), 1, 4, 1.0f, nullptr), 1u);
}

// A delta group adds its store into its parent with its weight; a bone the parent lacks is copied
// from it unweighted.
TEST_F(Kelvo_AnimationController_GroupTest, ADeltaGroupAddsIntoItsParent)
{
	Clip("turn", 1, 1, nullptr);
	Group* pxDelta = m_xAnim.CreateControllerGroup(50, kuAnimationControllerGroupActive, 1, new Kelvo_AnimationBlend(0.5f), nullptr);
	Clip("bend", 51, 1, nullptr, pxDelta);
	// Brings the groups' additive state up to date without moving a clock. The stamp is ignored
	// because the frame number has not changed.
	m_rxRoot.UpdateTimers(0.0f, true);
	ASSERT_TRUE(pxDelta->IsDelta());
	Evaluate();
	// Bone 1: the quarter turn, then half the additive quarter turn (by the identity blend).
	const f32 fHalfBlend = 2.0f * std::atan2(0.5f * std::sin(0.785398f), 0.5f + 0.5f * std::cos(0.785398f)) * 57.29578f;
	// The half angle of the quarter turn is 45 degrees. Mixed evenly with the identity it is
	// atan2(0.3536, 0.8536) = 22.5, so the added turn is 45 and bone 1 ends at 135 degrees.
	EXPECT_TRUE(Test_Near(Bone(1).Quat, Test_AboutY(90 + fHalfBlend)));
	EXPECT_TRUE(Test_Near(Bone(1).Position, Test_AnimationRig::RestOffset(1)));
	EXPECT_EQ(Bone(0).Position, Kelvo_Vector_3(0, 0, 0)) << "bone 0 only the delta wrote, copied whole";
}

TEST_F(Kelvo_AnimationController_GroupTest, ALoopingGroupSwallowsTheStopMessages)
{
	Group* pxGroup = m_xAnim.CreateControllerGroup(50, kuAnimationControllerGroupActive | KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING, 1, nullptr, nullptr);
	Controller* pxChild = Clip("still", 51, 1, nullptr, pxGroup, kuAnimationControllerGroupActive | KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE);
	// True means that the message was dealt with, not that anything stopped: the child below has
	// no request waiting.
	EXPECT_TRUE(pxGroup->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP, nullptr));
	EXPECT_TRUE(pxGroup->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP_CHAIN, nullptr));
	EXPECT_EQ(pxChild->m_eNewState, Controller::INVALID);
	EXPECT_TRUE(pxGroup->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_PLAY, nullptr));
	EXPECT_EQ(pxChild->m_eNewState, Controller::PLAYING);
	EXPECT_TRUE(pxGroup->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_FINISH, nullptr));
	EXPECT_EQ(pxChild->m_eNewState, Controller::FINISHED);
	EXPECT_FALSE(pxGroup->HandleMessage(42, nullptr));
	// Without the looping flag the same message gets through. The child already has FINISHED
	// waiting from the step before, so the destroy flag is what shows that the stop arrived.
	pxGroup->m_uFlags &= ~KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING;
	EXPECT_TRUE(pxGroup->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP, nullptr));
	EXPECT_TRUE(pxChild->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED));
}

TEST_F(Kelvo_AnimationController_GroupTest, DeactivatingKeepsTheStoreOnlyWithTheReversedBit)
{
	// The root group has no children here, yet the pass still gives its store a bone array.
	Evaluate();
	ASSERT_NE(m_xAnim.GetTweenStore()->m_pxPosition, nullptr);
	m_rxRoot.Deactivate();
	EXPECT_FALSE(m_rxRoot.IsActive());
	EXPECT_NE(m_xAnim.GetTweenStore()->m_pxPosition, nullptr) << "the root group keeps its store";
	Group* pxGroup = m_xAnim.CreateControllerGroup(50, kuAnimationControllerGroupActive, 1, nullptr, nullptr);
	// Sizes the store by hand so that there is something to release. Pointers into a group's store
	// do not outlive its deactivation.
	pxGroup->m_xTweenStore.SetNumberOfBones(5);
	pxGroup->Deactivate();
	EXPECT_EQ(pxGroup->m_xTweenStore.m_pxPosition, nullptr);
	EXPECT_EQ(pxGroup->m_xTweenStore.GetNumberOfBones(), 0u);
}

TEST_F(Kelvo_AnimationController_GroupTest, AGroupCopiesIntoAnotherInstanceWithItsChildren)
{
	Group* pxGroup = m_xAnim.CreateControllerGroup(50, kuAnimationControllerGroupActive, 7, nullptr, nullptr);
	Clip("still", 51, 2, nullptr, pxGroup);
	Clip("turn", 52, 1, new Kelvo_AnimationBlend(0.25f), pxGroup);
	// A value that a fresh group would not have by chance, so finding it in the copy shows that it
	// was carried over.
	pxGroup->m_uFrameNumberStamp = 1234;
	// Fills the source group's store first; otherwise the null store in the copy would prove
	// nothing.
	Evaluate();
	Kelvo_Animation xCopy(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
	pxGroup->Duplicate(&xCopy);
	Group* const* ppxCopy = xCopy.m_xControllerGroupContainer.GetDataByHash(50, false);
	ASSERT_NE(ppxCopy, nullptr);
	EXPECT_EQ((*ppxCopy)->m_uFrameNumberStamp, 1234u);
	EXPECT_EQ((*ppxCopy)->m_uPriority, 7u);
	EXPECT_EQ(Chain(**ppxCopy), (std::vector<u32>{51, 52}));
	EXPECT_EQ((*ppxCopy)->m_pxFirstChildController->GetBlendToNextController()->GetWeight(), 0.25f);
	EXPECT_EQ((*ppxCopy)->m_xTweenStore.m_pxPosition, nullptr) << "the store is not copied here";
	(*ppxCopy)->CloneTweenStore(*pxGroup);
	// The copy has had no pass of its own, so the 22.5 degrees, a quarter of the 90 in the second
	// child, can only come from the cloned store.
	EXPECT_TRUE(Test_Near((*ppxCopy)->m_xTweenStore.m_pxPosition[1].Quat, Test_AboutY(22.5f)));
}

TEST_F(Kelvo_AnimationController_GroupTest, TheDebugPrintIndentsEachGroup)
{
	Kelvo_DebugText::Reset();
	Group* pxGroup = m_xAnim.CreateControllerGroup(0x50, kuAnimationControllerGroupActive, 7, nullptr, nullptr);
	Clip("still", 0x51, 2, nullptr, pxGroup);
	Clip("turn", 0x52, 1, new Kelvo_AnimationBlend(0.25f), pxGroup);
	// Both are passed by reference: the row keeps moving on, while each group undoes its indent,
	// so the column is back at 0 afterwards. One line for each of the two groups, two for each
	// clip and one for the blend make 7 rows.
	u32 uRow = 0, uCol = 0;
	m_rxRoot.PrintDebugInfo(uRow, uCol);
	EXPECT_EQ(uCol, 0u);
	EXPECT_EQ(uRow, 7u);
	ASSERT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 7u);
	// A null text marks a line whose wording is not compared; its row and column still are.
	const struct
	{
		u32 m_uCol;
		const char* m_szText;
	} axLines[] = {{0, "Pri 16384, Controller Group 0x003580e2"},
				   {1, "Pri 7, Controller Group 0x00000050"},
				   {2, "Pri 2, Controller Animation 0x00000051:"},
				   {2, nullptr},
				   {2, "> Blend (weight: 0.25)"},
				   {2, "Pri 1, Controller Animation 0x00000052:"},
				   {2, nullptr}};
	for (u32 i = 0; i < 7; ++i)
	{
		EXPECT_EQ(Kelvo_DebugText::GetBlock(i).uX, axLines[i].m_uCol) << i;
		EXPECT_EQ(Kelvo_DebugText::GetBlock(i).uY, i);
		if (axLines[i].m_szText)
		{
			EXPECT_STREQ(Kelvo_DebugText::GetBlock(i).szText, axLines[i].m_szText);
		}
	}
	Kelvo_DebugText::Reset();
}
} // namespace
