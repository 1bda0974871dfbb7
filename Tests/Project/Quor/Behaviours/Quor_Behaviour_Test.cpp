// The behaviour tree node: IDs and flags, the orders in which the driving operations visit a root,
// its child A and grandchild B, activation's corner cases, message delivery, the tree operations and
// the base record.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Project/Quor/Quor_TestBrain.h"

namespace
{
typedef Quor_TestBehaviour B_Behaviour;

// Most tests drive a three-level chain, root, then A, then B, whose nodes write each hook they run
// to one shared log. A test calls an operation on a node and compares the log, which shows both
// which nodes were visited and in what order. SetUp only links the nodes, so a test that needs
// them running calls ActivateAll first.
class Quor_BehaviourNode : public Kelvo_EntityTest
{
protected:
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		m_xRoot.LinkChild(&m_xA);
		m_xA.LinkChild(&m_xB);
	}
	void ActivateAll()
	{
		ASSERT_TRUE(m_xRoot.DoActivate());
		// Dropping the activation lines lets a test compare the log with just what it does next.
		m_xLog.clear();
	}

	// Declared before the nodes that write to it, so it is built first and destroyed last.
	Quor_TestLog m_xLog;
	B_Behaviour m_xRoot{100, "root", m_xLog};
	B_Behaviour m_xA{101, "A", m_xLog};
	B_Behaviour m_xB{102, "B", m_xLog};
};

TEST_F(Quor_BehaviourNode, IdsComeFromTheBrainsCounterAndTheConstructorSetsTheFlagWord)
{
	const u32 uBefore = Quor_Brain::s_uCurrentBehaviourID;
	B_Behaviour xFirst(7, "x", m_xLog);
	B_Behaviour xSecond(0x12345, "y", m_xLog);
	// The constructor raises the counter and takes the new value, so the first node gets uBefore +
	// 1.
	EXPECT_EQ(xFirst.GetID(), uBefore + 1);
	EXPECT_EQ(xSecond.GetID(), uBefore + 2);
	EXPECT_EQ(xFirst.m_uBehaviourFlags, Quor_Behaviour::kuDeprecated | 7u);
	// 0x12345 loses its bit 16 and leaves 0x2345, so a large type cannot spill into the flags.
	EXPECT_EQ(xSecond.GetType(), 0x2345u) << "the type keeps its low 16 bits";

	// The unused bits 16 to 26 keep what the storage held; every other bit is set afresh.
	alignas(B_Behaviour) unsigned char aucStorage[sizeof(B_Behaviour)];
	// Filling the storage with ones exposes the bits the constructor leaves alone: they stay set,
	// while a flag it clears reads as zero.
	std::memset(aucStorage, 0xFF, sizeof(aucStorage));
	B_Behaviour* pxReused = new (aucStorage) B_Behaviour(9, "z", m_xLog);
	EXPECT_EQ(pxReused->m_uBehaviourFlags, Quor_Behaviour::kuUnusedBits | Quor_Behaviour::kuDeprecated | 9u);
	EXPECT_EQ(pxReused->m_pxChild, nullptr);
	// Placement new needs an explicit destructor call; the storage itself is a local array.
	pxReused->~B_Behaviour();
}

TEST_F(Quor_BehaviourNode, DrivingOperationsVisitTheTreeInTheirOrders)
{
	EXPECT_TRUE(m_xRoot.DoActivate());
	EXPECT_EQ(m_xLog, (Quor_TestLog{"root:Activate", "A:Activate", "B:Activate"}));
	struct Case
	{
		const char* m_szName;
		void (*m_pfnDo)(Quor_Behaviour&);
		Quor_TestLog m_xExpected;
	};
	// The order of the cases matters, as each one starts from the state the last one left: the
	// resume must follow the pause before anything can update, and deactivation comes last. Pause,
	// both updates and deactivate go from the leaf up, the others from the root down.
	const Case axCases[] = {
		{"pause", [](Quor_Behaviour& rx) { rx.DoPause(); }, {"B:Pause", "A:Pause", "root:Pause"}},
		{"unpause", [](Quor_Behaviour& rx) { rx.DoUnpause(); }, {"root:Unpause", "A:Unpause", "B:Unpause"}},
		{"update", [](Quor_Behaviour& rx) { rx.DoUpdate(0.1f); }, {"B:Update", "A:Update", "root:Update"}},
		{"per frame", [](Quor_Behaviour& rx) { rx.DoPerFrameUpdate(0.1f); },
		 {"B:PerFrameUpdate", "A:PerFrameUpdate", "root:PerFrameUpdate"}},
		{"render", [](Quor_Behaviour& rx) { rx.DoRenderDebugInfo(); }, {"root:Render", "A:Render", "B:Render"}},
		{"deactivate", [](Quor_Behaviour& rx) { rx.DoDeactivate(); }, {"B:Deactivate", "A:Deactivate", "root:Deactivate"}},
	};
	for (const Case& rxCase : axCases)
	{
		m_xLog.clear();
		rxCase.m_pfnDo(m_xRoot);
		EXPECT_EQ(m_xLog, rxCase.m_xExpected) << rxCase.m_szName;
	}
	EXPECT_FALSE(m_xRoot.IsActivated() || m_xA.IsActivated() || m_xB.IsActivated());
}

TEST_F(Quor_BehaviourNode, PausedOrInactiveSubtreesAreSkipped)
{
	ActivateAll();
	m_xA.DoPause();
	m_xLog.clear();
	m_xRoot.DoUpdate(0.1f);
	m_xRoot.DoRenderDebugInfo();
	EXPECT_EQ(m_xLog, (Quor_TestLog{"root:Update", "root:Render"})) << "A is paused: A and B are skipped";

	m_xLog.clear();
	m_xA.DoPause();
	// The root itself is not paused, so the call stops there and does not reach A, which stays
	// paused.
	m_xRoot.DoUnpause();
	EXPECT_EQ(m_xLog, Quor_TestLog{}) << "pausing a paused node, and resuming one that is not paused, do nothing";

	B_Behaviour xLoose(103, "loose", m_xLog);
	xLoose.DoPause();
	EXPECT_FALSE(xLoose.IsPaused()) << "a node that is not activated does not pause";
}

TEST_F(Quor_BehaviourNode, ActivationCornerCases)
{
	ActivateAll();
	// The repeated call still reports success, though no hook runs.
	EXPECT_TRUE(m_xRoot.DoActivate());
	EXPECT_EQ(m_xLog, Quor_TestLog{}) << "an activated node returns at once";

	// A failed Activate leaves the node marked activated, its children untouched; its deactivation
	// still runs its hook.
	Quor_TestLog xLog;
	B_Behaviour xFails(1, "fails", xLog), xChild(2, "child", xLog);
	xFails.LinkChild(&xChild);
	xFails.m_bActivates = false;
	// The node counts as activated even though the call returns false, so callers cannot take the
	// flag as proof of success.
	EXPECT_FALSE(xFails.DoActivate());
	EXPECT_TRUE(xFails.IsActivated());
	EXPECT_FALSE(xChild.IsActivated());
	xFails.DoDeactivate();
	EXPECT_EQ(xLog, (Quor_TestLog{"fails:Activate", "fails:Deactivate"}));

	// Finishing inside Activate does not stick.
	B_Behaviour xQuick(3, "quick", xLog);
	xQuick.m_bFinishInActivate = true;
	xQuick.SetInError(true);
	// Activation clears both flags: the error set before the call and the finish set inside the
	// hook.
	EXPECT_TRUE(xQuick.DoActivate());
	EXPECT_FALSE(xQuick.IsFinished() || xQuick.IsInError());

	// A child failing does not stop its siblings' activation, but the parent reports it.
	B_Behaviour xParent(4, "parent", xLog), xBad(5, "bad", xLog), xGood(6, "good", xLog);
	xParent.LinkChild(&xBad);
	xParent.LinkChild(&xGood);
	xBad.m_bActivates = false;
	// xBad is linked first, so xGood is reached only if the loop goes on after a failure. The
	// failure is remembered for the return value.
	EXPECT_FALSE(xParent.DoActivate());
	EXPECT_TRUE(xGood.IsActivated());
}

TEST_F(Quor_BehaviourNode, PausedButNotActivatedNodesResume)
{
	// A restored record can hold a paused node that is not activated: activation resumes it, and
	// deactivation resumes it first.
	m_xRoot.m_uBehaviourFlags |= Quor_Behaviour::kuIsPaused;
	m_xA.m_uBehaviourFlags |= Quor_Behaviour::kuIsPaused;
	// On a paused node the call only resumes and returns true. No Activate hook runs, and another
	// call is needed to activate the tree.
	EXPECT_TRUE(m_xRoot.DoActivate());
	EXPECT_EQ(m_xLog, (Quor_TestLog{"root:Unpause", "A:Unpause"})) << "B was not paused";
	EXPECT_FALSE(m_xRoot.IsActivated());

	m_xLog.clear();
	m_xRoot.m_uBehaviourFlags |= Quor_Behaviour::kuIsPaused;
	m_xRoot.DoDeactivate();
	EXPECT_EQ(m_xLog, (Quor_TestLog{"root:Unpause", "root:Deactivate"})) << "children not activated are left alone";
	EXPECT_FALSE(m_xRoot.IsPaused());

	m_xLog.clear();
	ActivateAll();
	// This time the root is activated as well as paused, unlike above, so deactivation goes
	// straight to the hooks and clears the paused flag on all three nodes.
	m_xRoot.DoPause();
	m_xLog.clear();
	m_xRoot.DoDeactivate();
	EXPECT_EQ(m_xLog, (Quor_TestLog{"B:Deactivate", "A:Deactivate", "root:Deactivate"})) << "no resume first";
	EXPECT_FALSE(m_xRoot.IsPaused() || m_xA.IsPaused() || m_xB.IsPaused());
}

TEST_F(Quor_BehaviourNode, MessagesReachEveryActivatedNode)
{
	B_Behaviour xSibling(104, "C", m_xLog);
	m_xRoot.LinkChild(&xSibling);
	ActivateAll();
	// This also deactivates B, so C is the only activated node left below the root.
	m_xA.DoDeactivate();
	m_xRoot.m_bHandles = true;
	m_xLog.clear();
	Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(77, 0, 0, nullptr);
	// The root handles the message and C still receives it: handling does not stop delivery, it
	// only sets the result.
	EXPECT_TRUE(m_xRoot.DoHandleMessage(pxMessage, false));
	EXPECT_EQ(m_xLog, (Quor_TestLog{"root:Message77", "C:Message77"})) << "A is not activated; its later sibling is";

	m_xLog.clear();
	m_xRoot.m_bHandles = false;
	xSibling.m_bHandles = true;
	EXPECT_TRUE(m_xRoot.DoHandleMessage(pxMessage, false)) << "a child's handling counts";

	m_xRoot.DoDeactivate();
	m_xLog.clear();
	EXPECT_FALSE(m_xRoot.DoHandleMessage(pxMessage, false));
	EXPECT_EQ(m_xLog, Quor_TestLog{});
	// Passing true lifts the activation check. The result is true because C still handles
	// messages.
	EXPECT_TRUE(m_xRoot.DoHandleMessage(pxMessage, true));
	EXPECT_EQ(m_xLog, (Quor_TestLog{"root:Message77", "A:Message77", "B:Message77", "C:Message77"}))
		<< "a creation message reaches every node";
	// Delivery does not take the message over: one message served four calls and is destroyed
	// here.
	Kelvo_Network::DestroyMessage(pxMessage);
}

TEST_F(Quor_BehaviourNode, TreeOperations)
{
	B_Behaviour xC(101, "C", m_xLog); // a second child of type 101
	B_Behaviour xD(105, "D", m_xLog); // a child of type 105 after a grandchild of type 105 under A
	B_Behaviour xDeep(105, "deep", m_xLog);
	m_xRoot.LinkChild(&xC);
	m_xRoot.LinkChild(&xD);
	m_xA.LinkChild(&xDeep);
	// LinkChild appends at the end. The root now has A, C and D as children, and A has B and deep.
	EXPECT_EQ(m_xA.m_pxSibling, &xC);
	EXPECT_EQ(xC.m_pxSibling, &xD);

	EXPECT_EQ(Quor_Behaviour::GetChildWithType(&m_xRoot, 102, false), nullptr) << "B is a grandchild";
	EXPECT_EQ(Quor_Behaviour::GetChildWithType(&m_xRoot, 102, true), &m_xB);
	// The walk from the root would meet deep, under A, before D if it went depth first. Direct
	// children are tested before any descent.
	EXPECT_EQ(Quor_Behaviour::GetChildWithType(&m_xRoot, 105, true), &xD) << "a direct child before a deeper match";
	EXPECT_EQ(Quor_Behaviour::GetChildWithType(&m_xRoot, 100, true), nullptr) << "the start is not tested";
	EXPECT_EQ(m_xA.GetSiblingWithType(101), &xC) << "the node itself is not tested";
	EXPECT_EQ(m_xA.GetSiblingWithType(100), nullptr);

	B_Behaviour xStranger(106, "stranger", m_xLog);
	EXPECT_FALSE(m_xRoot.UnlinkChild(&xStranger));
	EXPECT_EQ(m_xRoot.m_pxChild, &m_xA);

	EXPECT_TRUE(m_xRoot.UnlinkChild(&xDeep)) << "found under a child";
	EXPECT_EQ(m_xB.m_pxSibling, nullptr);
	// A is the first child, so the root's child pointer must move on to C. A's own sibling pointer
	// is cleared, or linking A again below would bring C along.
	EXPECT_TRUE(m_xRoot.UnlinkChild(&m_xA));
	EXPECT_EQ(m_xRoot.m_pxChild, &xC);
	EXPECT_EQ(m_xA.m_pxSibling, nullptr);
	EXPECT_EQ(m_xA.m_pxChild, &m_xB) << "its own children stay with it";

	EXPECT_EQ(xC.UnlinkSiblingWithType(105), &xD);
	EXPECT_EQ(xC.m_pxSibling, nullptr);
	// A goes in after C, so the root's children are now C, then A with B below it.
	m_xRoot.LinkChild(&m_xA);
	EXPECT_EQ(Quor_Behaviour::UnlinkChildWithType(&m_xRoot, 102, false), nullptr);
	EXPECT_EQ(Quor_Behaviour::UnlinkChildWithType(&m_xRoot, 102, true), &m_xB);
	EXPECT_EQ(m_xA.m_pxChild, nullptr);
	// B was just taken out of the tree, so there is nothing to unlink and the call reports false.
	EXPECT_FALSE(xC.UnlinkSibling(&m_xB));
}

TEST_F(Quor_BehaviourNode, TheBaseRecordCarriesTheWholeWord)
{
	// The unused bits are cleared first because the constructor leaves them as they were, which
	// would make the expected bytes vary. 0x00050000 then puts a known value there.
	m_xRoot.m_uBehaviourFlags = (m_xRoot.m_uBehaviourFlags & ~Quor_Behaviour::kuUnusedBits) | Quor_Behaviour::kuActivateCalled |
								Quor_Behaviour::kuIsFinished | 0x00050000u;
	Kelvo_Chunk_Memory_Stream xOut(64u);
	m_xRoot.WriteToChunkStream(xOut);
	// A version word of 1, then the flag word, both high byte first. 0xB0 holds the deprecated,
	// activated and finished flags, 0x05 the unused bits, and 100 is the type.
	const u8 aucExpected[] = {0, 0, 0, 1, 0xB0, 0x05, 0x00, 100};
	ASSERT_EQ(xOut.GetPosition(), sizeof(aucExpected));
	EXPECT_EQ(std::memcmp(xOut.GetBuffer(), aucExpected, sizeof(aucExpected)), 0);

	B_Behaviour xRestored(100, "restored", m_xLog);
	Kelvo_Chunk_Memory_Stream xIn(aucExpected, u32(sizeof(aucExpected)));
	xRestored.ReadFromChunkStream(xIn);
	// The whole word is replaced, unused bits included, so the node reads as activated though its
	// Activate hook has not run.
	EXPECT_EQ(xRestored.m_uBehaviourFlags, m_xRoot.m_uBehaviourFlags);
	EXPECT_NE(xRestored.GetID(), m_xRoot.GetID()) << "an ID is never saved";
	EXPECT_EQ(m_xLog, Quor_TestLog{}) << "no hook runs";

	// The word after version 2 is all ones, so reading it by mistake would change the flags
	// visibly.
	const u8 aucOtherVersion[] = {0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF};
	B_Behaviour xOther(100, "other", m_xLog);
	Kelvo_Chunk_Memory_Stream xOtherIn(aucOtherVersion, u32(sizeof(aucOtherVersion)));
	xOther.ReadFromChunkStream(xOtherIn);
	// The unused bits are masked out because construction does not set them.
	EXPECT_EQ(xOther.m_uBehaviourFlags & ~Quor_Behaviour::kuUnusedBits, Quor_Behaviour::kuDeprecated | 100u)
		<< "the word as constructed";
	EXPECT_EQ(xOtherIn.GetPosition(), 4u) << "another version reads nothing more";
}
} // namespace
