// The gamescene behaviour's state machine over still widgets, with a test owner that records its
// hooks and a recording brain that makes the get-to child: construction and deactivation, the
// messages (handled and not), stopping and passing through nodes, short links, the link choice
// (forced links, the remembered first links, random draws), locks and convoys, links to missing
// nodes, attractions and their failure, and completion.
#include "Tests/Project/Quor/Gamescene/Quor_GamesceneGraphTest.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Gamescene.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AStar_System.h"
#include "Tests/Project/Quor/Quor_TestBrain.h"
#include "Tests/Support/Test_Helpers.h"

namespace
{
typedef Quor_Behaviour_Gamescene B;
// The brain's GUID. Nodes the owner occupies and attractors it holds are expected to carry this
// number.
constexpr u32 kuOwner = 700;
// The type the brain is told about in SetUp. The same number begins the brain's log entries for
// the get-to child, as in 1003#3.
constexpr u32 kuGetTo = 1003;

// The owner's side reduced to what the state machine needs. Hooks whose calls or order matter are
// written to a log, the position is a plain variable, and the other queries give fixed answers:
// identity orientation, no animation velocity, no enemy and an actor distance of 1e30, so range
// conditions are not met by accident.
class Quor_TestGamescene : public Quor_Behaviour_Gamescene
{
public:
	explicit Quor_TestGamescene(Quor_TestBrain* pxBrain) : Quor_Behaviour_Gamescene(pxBrain), m_pxTestBrain(pxBrain) {}

	Quor_Behaviour* CreateGetToBehaviour(const GetToBehaviourParams& rxParams) override
	{
		// The parameters are copied so a test can look at them after the call. The child comes
		// from the brain, which counts what it makes and can be told to refuse; a refusal reaches
		// the behaviour as a missing child.
		m_xLastParams = rxParams;
		return m_pxTestBrain->CreateBehaviour(kuGetTo, nullptr);
	}
	void DestroyGetToBehaviour(Quor_Behaviour* pxBehaviour) override { m_pxTestBrain->DestroyBehaviour(pxBehaviour); }
	void SetOwnerPhysicsForGamescene() override { Log("ExternalControl"); }
	void ResetOwnerPhysicsAfterGamescene() override { Log("ActorPhysics"); }
	bool ShouldReEnterCover() const override { return m_bReEnterCover; }
	void GetOwnerPosition(Kelvo_Vector_3& rxPosition) const override { rxPosition = m_xPosition; }
	// Accepts each position, so a placement is never blocked here. Blocked moves need the other
	// test owner, which has a blocking callback.
	bool SetOwnerPosition(const Kelvo_Vector_3& rxPosition, bool) override
	{
		m_xPosition = rxPosition;
		return true;
	}
	void GetOwnerOrientation(Kelvo_Matrix_3x3& rxOrientation) const override { rxOrientation.Identity(); }
	void SetOwnerOrientation(const Kelvo_Matrix_3x3&, QUOR_ORIENTATION_MODES) override {}
	void GetOwnerAnimationVelocity(Kelvo_Vector_3& rxVelocity) const override { rxVelocity = Kelvo_Vector_3(0, 0, 0); }
	f32 GetDistanceToActor(u32) const override { return 1.0e30f; }
	void SetCrouched(bool) override {}
	void SetCoverAnimState(QUOR_COVER_ANIMATION) override {}
	void MakeFootStepSoundForAI() override {}
	bool GetEnemyPosition(Kelvo_Vector_3&) const override { return false; }
	void DisableNPCCollisions(bool bDisable) override { Log(bDisable ? "CollisionsOff" : "CollisionsOn"); }
	void ResetNPCCollisionsAfterGamescene() override { Log("CollisionsBack"); }

	void Log(const char* szHook) { m_axLog.push_back(szHook); }
	bool Logged(const char* szHook) const { return std::find(m_axLog.begin(), m_axLog.end(), szHook) != m_axLog.end(); }

	// The same brain the base class gets, kept under its test type for the get-to hooks. It is not
	// owned, so the brain has to outlive this object.
	Quor_TestBrain* m_pxTestBrain;
	GetToBehaviourParams m_xLastParams;
	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	std::vector<std::string> m_axLog;
	bool m_bReEnterCover = false;
};

// Most tests call EnterState_AtNode directly and then look at four things: the state, the current
// widget, the lock flags on the nodes and the occupant stored in them. Movement plays no part, so
// arriving somewhere is just another call to EnterState_AtNode.
class Quor_Gamescene_Behaviour : public Quor_GamesceneGraphTest
{
protected:
	void SetUp() override
	{
		Quor_GamesceneGraphTest::SetUp();
		// Released here and again in TearDown, so path data prepared over one test's graph is not
		// used with the nodes of the next.
		Quor_Gamescene_AStar_System::Release();
		m_pxBrain = std::make_unique<Quor_TestBrain>(kuOwner);
		m_pxBrain->Knows(kuGetTo);
		m_pxGs = std::make_unique<Quor_TestGamescene>(m_pxBrain.get());
	}
	void TearDown() override
	{
		// The behaviour goes first, because it keeps a raw pointer to the brain.
		m_pxGs.reset();
		m_pxBrain.reset();
		Quor_Gamescene_AStar_System::Release();
		Quor_GamesceneGraphTest::TearDown();
	}

	// Nodes 1, 2 and 3 along x, 5 m apart, joined by links 600 (1 to 2) and 601 (2 to 3).
	void MakeLine(u32 uNode2Flags = 0, f32 fLength601 = 5.0f)
	{
		// With the default flags node 1 is passed through at once, so entering it puts the owner
		// on link 600 with node 2 locked ahead. Node 3 has no links and stops the owner. The
		// members are overwritten by each call, so a test may reset the entities and build the
		// line again.
		m_pxNode1 = MakeNode(1, V(0, 0, 0), {600});
		m_pxNode2 = MakeNode(2, V(5, 0, 0), {601}, uNode2Flags);
		m_pxNode3 = MakeNode(3, V(10, 0, 0), {}, GNode::kuFlagStopHere);
		m_pxLink600 = MakeLink(600, 1, 2, 5.0f, V(0, 0, 0));
		m_pxLink601 = MakeLink(601, 2, 3, fLength601, V(5, 0, 0));
	}

	bool Send(u16 usID, const std::vector<u8>& aucPayload = {})
	{
		// The message goes straight to HandleMessage instead of through delivery, and the result
		// is whether the behaviour knew it. The caller destroys the message afterwards, since the
		// behaviour does not take it over. An empty payload is passed as null with size 0.
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, u32(aucPayload.size()), 0,
															aucPayload.empty() ? nullptr : aucPayload.data());
		const bool bHandled = m_pxGs->HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
		return bHandled;
	}
	static std::vector<u8> GuidPayload(u32 uGuid)
	{
		// A zero word first, then the GUID at byte 4, which makes 8 bytes.
		std::vector<u8> aucPayload = Word(0);
		const std::vector<u8> aucGuid = Word(uGuid);
		aucPayload.insert(aucPayload.end(), aucGuid.begin(), aucGuid.end());
		return aucPayload;
	}
	static std::vector<u8> PulsePayload(u32 uAttractor, f32 fSpeed)
	{
		std::vector<u8> aucPayload = GuidPayload(uAttractor);
		// The 8 bytes of the GUID payload are padded with zeros to 24, so the speed lies at byte
		// 24 and the payload is 28 bytes long.
		aucPayload.resize(24, 0);
		u32 uSpeed;
		// The float's bits are copied unchanged into an integer, so Word can write them like a
		// GUID.
		std::memcpy(&uSpeed, &fSpeed, 4);
		const std::vector<u8> aucSpeed = Word(uSpeed);
		aucPayload.insert(aucPayload.end(), aucSpeed.begin(), aucSpeed.end());
		return aucPayload;
	}
	// 999 is the value the behaviour uses for no GUID, so a missing widget compares like the other
	// empty GUID fields.
	u32 CurrentGuid() const { return m_pxGs->m_pxCurrentNavWidget ? m_pxGs->m_pxCurrentNavWidget->GetGuid() : 999; }
	static bool Locked(const GNode* pxNode) { return (pxNode->m_uGamesceneNodeFlags & GNode::kuFlagLockedDueToShare) != 0; }

	std::unique_ptr<Quor_TestBrain> m_pxBrain;
	std::unique_ptr<Quor_TestGamescene> m_pxGs;
	GNode* m_pxNode1 = nullptr;
	GNode* m_pxNode2 = nullptr;
	GNode* m_pxNode3 = nullptr;
	GLink* m_pxLink600 = nullptr;
	GLink* m_pxLink601 = nullptr;
};

TEST_F(Quor_Gamescene_Behaviour, ConstructionAndDeactivation)
{
	EXPECT_EQ(m_pxGs->GetType(), Quor_Behaviour::TYPE_GAMESCENE);
	EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_UNSET);
	EXPECT_EQ(m_pxGs->m_uGamesceneBehaviourFlags, 0u);
	// All five GUID members start at 999, not 0.
	for (u32 uGuid : {m_pxGs->m_uLinkToTake, m_pxGs->m_uCurrentLockedNode, m_pxGs->m_uPendingLockedNode,
					  m_pxGs->m_uMyShareEndLinkGuid, m_pxGs->m_uCurrentPathfindTarget})
		EXPECT_EQ(uGuid, 999u);
	EXPECT_EQ(m_pxGs->m_eEmergeType, QUOR_COVER_EMERGE_LEFT);
	EXPECT_EQ(m_pxGs->m_xDesiredOrientation.e11, 1.0f);
	EXPECT_EQ(m_pxGs->m_xDesiredOrientation.e22, 1.0f);
	EXPECT_EQ(m_pxGs->m_xDesiredOrientation.e12, 0.0f);

	// At node 1 on the way to node 2: node 1 passed through, node 2 locked ahead.
	MakeLine();
	// One call does two steps: node 1 has no stop flag, so it is entered, left again and link 600
	// begun before the call returns.
	m_pxGs->EnterState_AtNode(m_pxNode1);
	ASSERT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_ON_LINK);
	EXPECT_TRUE(Locked(m_pxNode2));
	EXPECT_EQ(m_pxGs->m_uPendingLockedNode, 2u);
	EXPECT_TRUE(m_pxGs->Activate());
	EXPECT_TRUE(m_pxGs->Logged("ExternalControl"));

	// Sets one of the gamescene flags, so the check that Deactivate clears them to 0 has something
	// to clear.
	EXPECT_TRUE(Send(B::MSG_ALWAYS_STOP_AT_NODES));
	// Cleared so that the exact list below holds only what Deactivate calls, in its order.
	m_pxGs->m_axLog.clear();
	m_pxGs->Deactivate();
	// The owner never reached node 2. The lock taken ahead is given back all the same; if it
	// stayed, the node would be closed to other characters.
	EXPECT_FALSE(Locked(m_pxNode2));
	EXPECT_TRUE(m_pxGs->IsFinished()) << "the behaviour flags stay";
	EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_UNSET);
	EXPECT_EQ(m_pxGs->m_pxCurrentNavWidget, nullptr);
	EXPECT_EQ(m_pxGs->m_uGamesceneBehaviourFlags, 0u);
	EXPECT_EQ(m_pxGs->m_uPendingLockedNode, 999u);
	EXPECT_EQ(m_pxGs->m_axLog, (std::vector<std::string>{"ActorPhysics", "CollisionsBack"}));
}

TEST_F(Quor_Gamescene_Behaviour, PauseAndUnpauseSwitchPhysicsAndCollisions)
{
	// Node 2 has to stop the owner. Otherwise link 601 would become the current widget, and the
	// collision flag set on node 2 would not be the one consulted.
	MakeLine(GNode::kuFlagStopHere);
	m_pxNode2->m_uGamesceneBaseFlags |= Kelvo_Gamescene_Node_Base::kuFlagDisableActorCollisions;
	m_pxGs->EnterState_AtNode(m_pxNode2);
	m_pxGs->m_axLog.clear();
	m_pxGs->Pause();
	m_pxGs->Unpause();
	EXPECT_EQ(m_pxGs->m_axLog,
			  (std::vector<std::string>{"ActorPhysics", "CollisionsBack", "ExternalControl", "CollisionsOff"}));
}

// A level torn down destroys its widgets before its characters; a character's brain, shut down then,
// resumes its gamescene from under a behaviour pushed over it: the gone widget's data is not read, and
// collisions are not switched off for it.
TEST_F(Quor_Gamescene_Behaviour, UnpausedAfterItsWidgetIsGoneItReadsNothingOfIt)
{
	MakeLine();
	// The flag goes on the link, because entering node 1 leaves the owner on link 600 and Unpause
	// looks at the current widget.
	m_pxLink600->m_uGamesceneBaseFlags |= Kelvo_Gamescene_Node_Base::kuFlagDisableActorCollisions;
	m_pxGs->EnterState_AtNode(m_pxNode1);
	ASSERT_EQ(CurrentGuid(), 600u);
	m_pxGs->Pause();
	m_pxGs->m_axLog.clear();
	m_pxGs->Unpause();
	// The reference case: with the link present its flag is read and collisions go off. Only the
	// missing link changes this answer below.
	EXPECT_EQ(m_pxGs->m_axLog, (std::vector<std::string>{"ExternalControl", "CollisionsOff"})) << "the link standing";
	m_pxGs->Pause();
	// Destroyed while the behaviour is paused on it. The fixture's own pointer is cleared as well,
	// so nothing here can follow it.
	delete m_pxLink600;
	m_pxLink600 = nullptr;
	m_pxGs->m_axLog.clear();
	m_pxGs->Unpause();
	EXPECT_EQ(m_pxGs->m_axLog, (std::vector<std::string>{"ExternalControl", "CollisionsOn"})) << "the link gone";
}

TEST_F(Quor_Gamescene_Behaviour, UnhandledMessages)
{
	// These are sent with no payload and before a node is entered. The result says only whether
	// the number is known, so a handled message must also cope with having neither data nor
	// widget.
	for (u16 usID : {56, 61, 65, 66, 70, 75, 77, 80, 82, 1000})
		EXPECT_FALSE(Send(usID)) << usID;
	for (u16 usID : {57, 58, 59, 60, 62, 63, 64, 76, 78, 79, 81})
		EXPECT_TRUE(Send(usID)) << usID;
}

TEST_F(Quor_Gamescene_Behaviour, MessagesAtANode)
{
	MakeLine(GNode::kuFlagStopHere);
	m_pxGs->EnterState_AtNode(m_pxNode2);
	ASSERT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_AT_NODE);
	ASSERT_TRUE(m_pxGs->IsStopped());

	// A leave request counts only when the GUID in it is that of the current node, here 2.
	Send(B::MSG_LEAVE_NODE, GuidPayload(3));
	EXPECT_FALSE(m_pxGs->HasGamesceneFlag(B::kuLeaveNodeDueToMessage)) << "60 naming another node";
	Send(B::MSG_LEAVE_NODE, GuidPayload(2));
	EXPECT_TRUE(m_pxGs->HasGamesceneFlag(B::kuLeaveNodeDueToMessage));

	// The two settings undo each other: always-stop also withdraws a leave request already made,
	// and never-stop, received at a node, makes one.
	Send(B::MSG_ALWAYS_STOP_AT_NODES);
	EXPECT_TRUE(m_pxGs->HasGamesceneFlag(B::kuAlwaysStopAtNodes));
	EXPECT_FALSE(m_pxGs->HasGamesceneFlag(B::kuLeaveNodeDueToMessage));
	Send(B::MSG_NEVER_STOP_AT_NODES);
	EXPECT_FALSE(m_pxGs->HasGamesceneFlag(B::kuAlwaysStopAtNodes));
	EXPECT_TRUE(m_pxGs->HasGamesceneFlag(B::kuLeaveNodeDueToMessage));

	// 64 at an ordinary node changes nothing.
	Send(B::MSG_ATTRACTOR_CANCEL, GuidPayload(5));
	EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_AT_NODE);
	EXPECT_FALSE(m_pxGs->HasGamesceneFlag(B::kuIsReadyForFreeAI));

	// 58: a reachable target is taken, an unknown one leaves it.
	Send(B::MSG_PATHFIND_TARGET, GuidPayload(3));
	EXPECT_EQ(m_pxGs->m_uCurrentPathfindTarget, 3u);
	// No node has the GUID 4444. The earlier target 3 stays instead of being reset to 999.
	Send(B::MSG_PATHFIND_TARGET, GuidPayload(4444));
	EXPECT_EQ(m_pxGs->m_uCurrentPathfindTarget, 3u);

	// 62 puts the character at the node: the old node is left, the new one entered.
	Send(B::MSG_TELEPORT_TO_NODE, GuidPayload(3));
	EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_AT_NODE);
	EXPECT_EQ(CurrentGuid(), 3u);
	// Entering writes the owner's GUID into the new node, and leaving puts 999 back into the old
	// one. The share lock moves along with it.
	EXPECT_EQ(m_pxNode3->m_uCurrentActorGuid, kuOwner);
	EXPECT_EQ(m_pxNode2->m_uCurrentActorGuid, 999u);
	EXPECT_TRUE(Locked(m_pxNode3));
	EXPECT_FALSE(Locked(m_pxNode2));

	Send(B::MSG_TELEPORTED);
	EXPECT_TRUE(m_pxGs->HasGamesceneFlag(B::kuIsReadyForFreeAI));
	EXPECT_FALSE(Locked(m_pxNode3));
}

TEST_F(Quor_Gamescene_Behaviour, MessagesWithoutAWidgetOrOnALink)
{
	MakeLine();
	Send(B::MSG_PATHFIND_TARGET, GuidPayload(3));
	EXPECT_EQ(m_pxGs->m_uCurrentPathfindTarget, 999u) << "58 without a current widget";
	m_pxGs->EnterState_AtNode(m_pxNode1);
	ASSERT_EQ(CurrentGuid(), 600u);
	// Asking to leave makes sense only at a node. A flag set on the link would still be there on
	// arrival and cancel the next stop.
	for (u16 usID : {B::MSG_LEAVE_CURRENT_NODE, B::MSG_LEAVE_CURRENT_NODE_STATIC, B::MSG_NEVER_STOP_AT_NODES})
	{
		Send(usID);
		EXPECT_FALSE(m_pxGs->HasGamesceneFlag(B::kuLeaveNodeDueToMessage)) << usID << " on a link";
	}
	// The GUID exists in the graph but belongs to a link, so the teleport has no node to go to and
	// changes nothing.
	Send(B::MSG_TELEPORT_TO_NODE, GuidPayload(600));
	EXPECT_EQ(CurrentGuid(), 600u) << "62 naming a link";
}

// Arriving at node 2 from node 1, by node 2's flags and the always-stop flag.
TEST_F(Quor_Gamescene_Behaviour, StoppingOrPassingThrough)
{
	struct Case
	{
		u32 uFlags;
		bool bAlwaysStop;
		u32 uTarget;
		bool bStops;
	};
	const u32 kuStop = GNode::kuFlagStopHere, kuNever = GNode::kuFlagNeverStopHere;
	// Read as node flags, always-stop, path target, expected stop. Never-stop beats the node's own
	// stop flag, always-stop beats never-stop, and a path target further on (3) makes the owner
	// pass a stop node.
	for (const Case& rxCase : {Case{0, false, 999, false}, Case{kuStop, false, 999, true}, Case{kuStop | kuNever, false, 999, false},
							   Case{kuStop | kuNever, true, 999, true}, Case{0, true, 999, true}, Case{kuStop, false, 3, false}})
	{
		MakeLine(rxCase.uFlags);
		m_pxGs->EnterState_AtNode(m_pxNode1);
		ASSERT_EQ(CurrentGuid(), 600u);
		// Sent only once the owner is on link 600. Set earlier, the flag would already have held
		// it at node 1.
		if (rxCase.bAlwaysStop)
			Send(B::MSG_ALWAYS_STOP_AT_NODES);
		m_pxGs->m_uCurrentPathfindTarget = rxCase.uTarget;
		// Off the node along all three axes, so the check can tell which are corrected: x goes
		// from 4 to 5 and z from 0.5 to 0, while y stays at -1.
		m_pxGs->m_xPosition = V(4.0f, -1.0f, 0.5f);
		m_pxGs->EnterState_AtNode(m_pxNode2);
		const std::string xCase = std::to_string(rxCase.uFlags) + (rxCase.bAlwaysStop ? " always" : "");
		if (rxCase.bStops)
		{
			EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_AT_NODE) << xCase;
			EXPECT_EQ(CurrentGuid(), 2u) << xCase;
			EXPECT_TRUE(m_pxGs->IsStopped()) << xCase;
			EXPECT_TRUE(Locked(m_pxNode2)) << xCase;
			// Placed on the node; the height kept, since the node follows the ground.
			ExpectNear(m_pxGs->m_xPosition, V(5.0f, -1.0f, 0.0f), xCase.c_str());
		}
		else
		{
			EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_ON_LINK) << xCase;
			EXPECT_EQ(CurrentGuid(), 601u) << xCase;
			EXPECT_FALSE(m_pxGs->IsStopped()) << xCase;
			EXPECT_EQ(m_pxNode2->m_uCurrentActorGuid, 999u) << xCase << ": entered and left";
			EXPECT_TRUE(Locked(m_pxNode3)) << xCase;
			EXPECT_FALSE(Locked(m_pxNode2)) << xCase;
		}
		// Deactivate comes before the reset because it gives up locks on nodes that must still
		// exist. The next case then makes the same GUIDs again, so the old entities and the path
		// data over them have to go.
		m_pxGs->Deactivate();
		Kelvo_Entity_System::Reset();
		Quor_Gamescene_AStar_System::Release();
	}
}

TEST_F(Quor_Gamescene_Behaviour, PassingANodeWithNoUsableLinkStopsThere)
{
	for (bool bComplete : {false, true})
	{
		MakeLine();
		// Link 601 is the only way out of node 2, so with it disabled there is nothing to choose.
		m_pxLink601->m_uSplineFlags |= Kelvo_ServerNode_Spline::kuFlagLinkDisabled;
		if (bComplete)
			m_pxNode2->m_uGamesceneBaseFlags |= Kelvo_Gamescene_Node_Base::kuFlagCompleteBehaviourOnDeparture;
		m_pxGs->EnterState_AtNode(m_pxNode2);
		EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_AT_NODE);
		EXPECT_TRUE(m_pxGs->IsStopped());
		EXPECT_TRUE(m_pxGs->HasGamesceneFlag(B::kuExitConditionsSatisfied));
		// The first update acts on the satisfied exit conditions. Without the completion flag the
		// owner still has no link and stays as the node's occupant; with it the owner leaves the
		// node and becomes ready for free AI.
		m_pxGs->PerFrameUpdate(0.1f);
		EXPECT_EQ(m_pxGs->HasGamesceneFlag(B::kuIsReadyForFreeAI), bComplete);
		EXPECT_EQ(m_pxNode2->m_uCurrentActorGuid, bComplete ? 999u : kuOwner);
		// Ready for free AI: the next frame finds the owner a place and finishes.
		m_pxGs->PerFrameUpdate(0.1f);
		EXPECT_EQ(m_pxGs->IsFinished(), bComplete);
		m_pxGs->Deactivate();
		// The same behaviour object runs both cases, and Deactivate leaves the finished flag as it
		// is, so it is cleared by hand.
		m_pxGs->SetFinished(false);
		Kelvo_Entity_System::Reset();
	}
}

// A link under 0.1 m is skipped when leaving a stop, and walked when passing through.
TEST_F(Quor_Gamescene_Behaviour, ShortLinks)
{
	MakeLine(GNode::kuFlagStopHere, 0.05f);
	m_pxGs->EnterState_AtNode(m_pxNode2);
	ASSERT_TRUE(m_pxGs->IsStopped());
	Send(B::MSG_LEAVE_CURRENT_NODE);
	// Leaving node 2 chooses link 601, 0.05 m long and so under the 0.1 m limit. The owner is
	// placed at node 3 within this one update and is not seen on the link in between.
	m_pxGs->PerFrameUpdate(0.1f);
	EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_AT_NODE);
	EXPECT_EQ(CurrentGuid(), 3u);
	EXPECT_EQ(m_pxNode2->m_uCurrentActorGuid, 999u);
	EXPECT_FALSE(Locked(m_pxNode2));
	EXPECT_TRUE(Locked(m_pxNode3));
	m_pxGs->Deactivate();
	Kelvo_Entity_System::Reset();

	MakeLine(0, 0.05f);
	m_pxGs->EnterState_AtNode(m_pxNode2);
	EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_ON_LINK);
	EXPECT_EQ(CurrentGuid(), 601u);
}

TEST_F(Quor_Gamescene_Behaviour, ChooseLinkForcedAndRemembered)
{
	// Node 1 with 40 links to node 2; all but the ones a case enables are disabled.
	std::vector<u32> auLinks;
	// The GUIDs run from 600 to 639, so index i in the lists below is link 600 + i.
	for (u32 i = 0; i < 40; ++i)
		auLinks.push_back(600 + i);
	m_pxNode1 = MakeNode(1, V(0, 0, 0), auLinks);
	m_pxNode2 = MakeNode(2, V(5, 0, 0), {});
	std::vector<GLink*> apxLinks;
	for (u32 uGuid : auLinks)
		apxLinks.push_back(MakeLink(uGuid, 1, 2, 5.0f, V(0, 0, 0)));
	// Rewrites both flag words of all 40 links, so a case inherits nothing from the one before,
	// including the share end flags added by hand further down.
	const auto Enable = [&](std::set<u32> xUsable, u32 uFleeFlags = 0) {
		for (u32 i = 0; i < 40; ++i)
		{
			apxLinks[i]->m_uSplineFlags = xUsable.count(i) ? 0 : Kelvo_ServerNode_Spline::kuFlagLinkDisabled;
			apxLinks[i]->m_uGamesceneSplineFlags = xUsable.count(i) ? uFleeFlags : 0;
		}
	};
	// The widget is set directly, without entering the node, so ChooseLink is tested alone and no
	// link has been taken yet.
	m_pxGs->m_pxCurrentNavWidget = m_pxNode1;

	Enable({5});
	EXPECT_EQ(m_pxGs->ChooseLink(), apxLinks[5]);
	Enable({35});
	EXPECT_EQ(m_pxGs->ChooseLink(), nullptr) << "a usable link past the first 32 is never drawn";
	Enable({});
	EXPECT_EQ(m_pxGs->ChooseLink(), nullptr);

	// Flee links are forced when the owner would re-enter cover; the last of them wins.
	m_pxGs->m_bReEnterCover = true;
	Enable({3, 7, 20}, GLink::kuFlagIsFleeLink);
	EXPECT_EQ(m_pxGs->ChooseLink(), apxLinks[20]);
	m_pxGs->m_bReEnterCover = false;
	EXPECT_EQ(m_pxGs->ChooseLink(), nullptr) << "flee links are not usable otherwise";

	// The share end link this character is travelling towards is forced; another share end is not usable.
	Enable({2, 9, 12});
	apxLinks[9]->m_uSplineFlags |= Kelvo_ServerNode_Spline::kuFlagShareEnd;
	apxLinks[12]->m_uSplineFlags |= Kelvo_ServerNode_Spline::kuFlagShareEnd;
	// 609 is the GUID of the link at index 9. Link 2 is usable as well, so an even draw between
	// the two would pick 9 ten times running only once in 1024 runs; ten hits show that it is
	// forced.
	m_pxGs->m_uMyShareEndLinkGuid = 609;
	for (int i = 0; i < 10; ++i)
		EXPECT_EQ(m_pxGs->ChooseLink(), apxLinks[9]);

	// A random draw among the usable remembered links reaches each of them.
	m_pxGs->m_uMyShareEndLinkGuid = 999;
	Enable({1, 4, 30});
	std::set<const GLink*> xChosen;
	// With three links drawn evenly, the chance of missing a given one in 200 tries is (2/3)^200,
	// about 6e-36. Comparing whole sets also shows that neither null nor a disabled link was
	// returned.
	for (int i = 0; i < 200; ++i)
		xChosen.insert(m_pxGs->ChooseLink());
	EXPECT_EQ(xChosen, (std::set<const GLink*>{apxLinks[1], apxLinks[4], apxLinks[30]}));
}

TEST_F(Quor_Gamescene_Behaviour, LocksAndConvoys)
{
	// Another character holds node 2: the link to it is not usable, and node 1 stops the owner.
	MakeLine();
	// Set by hand, with no second character in the graph. The lock flag alone is enough to make
	// link 600 unusable.
	m_pxNode2->m_uGamesceneNodeFlags |= GNode::kuFlagLockedDueToShare;
	m_pxGs->EnterState_AtNode(m_pxNode1);
	EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_AT_NODE);
	EXPECT_TRUE(m_pxGs->HasGamesceneFlag(B::kuExitConditionsSatisfied));
	m_pxGs->Deactivate();
	Kelvo_Entity_System::Reset();

	// A convoy link takes no lock ahead, and its node is entered without one.
	MakeLine();
	m_pxLink600->m_uGamesceneSplineFlags |= GLink::kuFlagIsConvoyLink;
	// Node 2 stops the owner here, so the second part can check that even a stop takes no lock
	// while in a convoy.
	m_pxNode2->m_uGamesceneNodeFlags |= GNode::kuFlagStopHere;
	m_pxGs->EnterState_AtNode(m_pxNode1);
	EXPECT_EQ(CurrentGuid(), 600u);
	EXPECT_TRUE(m_pxGs->HasGamesceneFlag(B::kuIsInConvoy));
	EXPECT_EQ(m_pxGs->m_uPendingLockedNode, 999u);
	EXPECT_FALSE(Locked(m_pxNode2));
	EXPECT_FALSE(Locked(m_pxNode1));
	m_pxGs->EnterState_AtNode(m_pxNode2);
	EXPECT_FALSE(Locked(m_pxNode2));
	// 999 here means the behaviour does not believe it holds a lock, so it will not later release
	// one that another member of the convoy might rely on.
	EXPECT_EQ(m_pxGs->m_uCurrentLockedNode, 999u);
}

TEST_F(Quor_Gamescene_Behaviour, ALinkToAMissingNodeIsNotUsedAndReportedOnce)
{
	// Made before the graph, so a line logged while the nodes and links are built would be counted
	// too.
	const Test_LogCapture xLog;
	m_pxNode1 = MakeNode(1, V(0, 0, 0), {600});
	MakeLink(600, 1, 77, 5.0f, V(0, 0, 0));
	// The link is considered on entry, possibly again in the update, and once more in the direct
	// ChooseLink below. A single log line in total shows that the report is not repeated for each
	// look.
	m_pxGs->EnterState_AtNode(m_pxNode1);
	m_pxGs->PerFrameUpdate(0.1f);
	EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_AT_NODE);
	EXPECT_TRUE(m_pxGs->HasGamesceneFlag(B::kuExitConditionsSatisfied));
	EXPECT_EQ(m_pxGs->ChooseLink(), nullptr);
	ASSERT_EQ(xLog.Lines().size(), 1u);
	EXPECT_NE(xLog.Lines()[0].find("600"), std::string::npos);
}

TEST_F(Quor_Gamescene_Behaviour, AttractionsAndTheirEnd)
{
	MakeLine();
	// The last argument makes MakeNode build an attractor, which is what permits the cast.
	GAttractor* pxAttractor = static_cast<GAttractor*>(MakeNode(5, V(20, 0, 0), {}, 0, true));
	m_pxGs->EnterState_AtNode(m_pxNode1);
	ASSERT_TRUE(m_pxGs->Activate());
	// Activate was called directly above, so the flag recording that call is set by hand. The
	// get-to child is expected to be activated as soon as it is made.
	m_pxGs->SetFlag(Quor_Behaviour::kuActivateCalled, true);

	Send(B::MSG_ATTRACTOR_PULSE, PulsePayload(5, 2.5f));
	EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_ATTRACTED_TO_NODE);
	EXPECT_EQ(m_pxGs->m_xLastParams.m_eContents, B::GetToBehaviourParams::NODE_ONLY);
	EXPECT_EQ(m_pxGs->m_xLastParams.m_pxNode, pxAttractor);
	EXPECT_EQ(m_pxGs->m_xLastParams.m_fSpeed, 2.5f);
	EXPECT_EQ(pxAttractor->m_uLockedByGuid, kuOwner);
	EXPECT_TRUE(Locked(pxAttractor));
	EXPECT_TRUE(Locked(m_pxNode2)) << "the lock ahead is kept until the owner stops at a node";
	ASSERT_NE(m_pxGs->m_pxChild, nullptr);
	EXPECT_TRUE(m_pxGs->m_pxChild->IsActivated());

	// The holding attractor's pulse does not restart the pull; another node's does.
	Send(B::MSG_ATTRACTOR_PULSE, PulsePayload(5, 2.5f));
	EXPECT_EQ(m_pxBrain->m_xMade[kuGetTo], 1);
	// Node 3 is an ordinary node, yet its pulse replaces the pull: a second child is made and
	// attractor 5 is unlocked. Going back to 5 by message makes the third.
	Send(B::MSG_ATTRACTOR_PULSE, PulsePayload(3, 1.0f));
	EXPECT_EQ(m_pxBrain->m_xMade[kuGetTo], 2);
	EXPECT_FALSE(Locked(pxAttractor));
	Send(B::MSG_GO_TO_NODE, GuidPayload(5));
	EXPECT_EQ(m_pxBrain->m_xMade[kuGetTo], 3);

	// The get-to child finishing ends the attraction at the node.
	m_pxBrain->m_pxLastMade->SetFinished(true);
	// The last child made is the third, which is why the destruction is looked for under 1003#3.
	// The update notices that it has finished, destroys it once and enters node 5 as an ordinary
	// arrival.
	m_pxGs->PerFrameUpdate(0.1f);
	EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_AT_NODE);
	EXPECT_EQ(CurrentGuid(), 5u);
	EXPECT_EQ(m_pxGs->m_pxChild, nullptr);
	// Node 2 was locked for the walk along link 600, which the attraction broke off. The lock goes
	// only now that the owner has stopped somewhere else.
	EXPECT_FALSE(Locked(m_pxNode2));
	EXPECT_TRUE(Locked(pxAttractor));
	EXPECT_EQ(std::count(m_pxBrain->m_xLog.begin(), m_pxBrain->m_xLog.end(), "1003#3:Destroyed"), 1);

	// 64 at an attractor hands the character to free AI.
	Send(B::MSG_ATTRACTOR_CANCEL, GuidPayload(5));
	EXPECT_TRUE(m_pxGs->HasGamesceneFlag(B::kuIsReadyForFreeAI));
	EXPECT_EQ(pxAttractor->m_uLockedByGuid, 999u);
	EXPECT_FALSE(Locked(pxAttractor));
}

TEST_F(Quor_Gamescene_Behaviour, AnAttractionWithoutAGetToChildFails)
{
	MakeLine(GNode::kuFlagStopHere);
	m_pxGs->EnterState_AtNode(m_pxNode2);
	// From here on the brain makes no behaviours, so the get-to hook has no child to return.
	m_pxBrain->m_iRefuseAfter = 0;
	Send(B::MSG_GO_TO_NODE, GuidPayload(3));
	EXPECT_TRUE(m_pxGs->IsInError());
	EXPECT_TRUE(m_pxGs->IsFinished());
	EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_FINISHED);
	// A failure must leave no locks behind, neither on the target just claimed nor on the node the
	// owner was standing at.
	EXPECT_FALSE(Locked(m_pxNode3));
	EXPECT_FALSE(Locked(m_pxNode2));
	// One more update shows that the failed state is final and the attraction is not tried again.
	m_pxGs->PerFrameUpdate(0.1f);
	EXPECT_EQ(m_pxGs->m_eGamesceneState, QUOR_GAMESCENE_STATE_FINISHED);
}
} // namespace
