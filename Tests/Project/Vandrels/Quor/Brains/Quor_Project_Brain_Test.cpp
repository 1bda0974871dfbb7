// The game brain bound to an actor: its defaults and callbacks, the behaviour pool and factory, its
// messages with and without payloads, the teleport to a gamescene node, the start after loading,
// mob orders, standing still, the guard-zone test and its record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Mempool.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/Kelvo_ServerNode_GamesceneNode.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager.h"
#include "Project/Quor/Core/Quor_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_GuardZone.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_Dazed.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Gamescene.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Tests/Project/Quor/Quor_TestBrain.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"

namespace
{
// Drives a real brain, its actor and the shared behaviour pool through messages and direct calls,
// then checks the brain's fields, the actor's position and the blocks still taken from the pool.
// The fixture makes the pool, then the actor, then the brain, and links the last two; teardown
// goes the other way. Messages go in through Handle, which wraps raw bytes and reports whether the
// brain took them. The pool, the brain list and the update schedulers are statics shared by the
// brains, so the tests compare counts and hand back the blocks they took. Two tests add brains
// without an owner to show what is shared and what a new brain starts with.
typedef Quor_Project_Brain Brain;

// A gamescene node that the test may mark as being destroyed.
struct Node : Kelvo_ServerNode_GamesceneNode
{
	using Kelvo_ServerNode_GamesceneNode::Kelvo_ServerNode_GamesceneNode;
	using Kelvo_Entity::MarkReadyToBeDestroyed;
};

// An actor that keeps the velocities it is given (an actor body takes them as a force effect, which
// its velocity shows only after a physics step).
class VelocityActor : public Vand_ServerEntity_Actor
{
public:
	explicit VelocityActor(u32 uGuid)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid)
	{
	}
	void SetLinVelocity(const Kelvo_Vector_3& xVelocity) override
	{
		// The list grows by one for each call, so its size also tells a test that no velocity was
		// sent at all.
		m_axVelocities.push_back(xVelocity);
		Vand_ServerEntity_Actor::SetLinVelocity(xVelocity);
	}
	std::vector<Kelvo_Vector_3> m_axVelocities;
};

class Quor_GameBrain : public Vand_ActorTest
{
protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		// The largest size has to be known before the pool is made, since a block must fit
		// whichever behaviour the factory puts in it.
		Brain::DetermineLargestBehaviourSize();
		Brain::InitialiseMempools();
		m_pxActor = new VelocityActor(300);
		SetUpActor(*m_pxActor, VAND_CHARACTER_TYPE_GENERIC_ACTOR, {1, 0, 2}, true);
		m_pxBrain = new Brain(m_pxActor);
		// The brain knows its actor from the constructor, but the actor learns of its brain here;
		// through this pointer the actor's deletion takes the brain with it.
		m_pxActor->m_pxBrain = m_pxBrain;
	}
	void TearDown() override
	{
		// Behaviours still on the brain's stack live in pool blocks, so the brain has to go while
		// the pool still exists.
		delete m_pxActor; // shuts its brain down and deletes it
		Brain::ShutdownMempools();
		Vand_ActorTest::TearDown();
	}
	bool Handle(u16 usID, const std::vector<u8>& aucPayload = {})
	{
		Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(usID, u32(aucPayload.size()), 0, nullptr);
		// An empty payload makes a message of length 0 and skips the copy, as the data pointer of
		// an empty vector may be null.
		if (!aucPayload.empty())
			std::memcpy(pxMessage->GetData(), aucPayload.data(), aucPayload.size());
		const bool bHandled = m_pxBrain->HandleMessage(pxMessage);
		// The message lives for this one call, so whatever a behaviour needs from it must be taken
		// before HandleMessage returns.
		Kelvo_Network::DestroyMessage(pxMessage);
		return bHandled;
	}
	// A sequential manager with the list pushed on the stack (the factory's own classes).
	Quor_Behaviour* PushManager(std::vector<u32> auTypes)
	{
		// The third word is the number of entries, and the entries follow the two zeros: the list
		// {1} becomes 0, 1, 1, 0, 0, 1.
		std::vector<u32> auWords = {0, 1, u32(auTypes.size()), 0, 0};
		auWords.insert(auWords.end(), auTypes.begin(), auTypes.end());
		std::vector<u8> aucBytes;
		// Each word goes out highest byte first, so 1 becomes the bytes 0, 0, 0, 1.
		for (u32 u : auWords)
			for (int i = 3; i >= 0; --i)
				aucBytes.push_back(u8(u >> (8 * i)));
		Handle(41, aucBytes);
		// This is whatever is on top after the message: null if the push was refused and the stack
		// was empty before.
		return m_pxBrain->m_pxFirstBehaviour;
	}
	static std::vector<u8> Bytes(const Kelvo_Chunk_Memory_Stream& rxStream)
	{
		// The write position is the length of the record; the rest of the buffer was never written
		// and must not be compared.
		return std::vector<u8>(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
	}

	VelocityActor* m_pxActor = nullptr;
	// Owned by the actor once SetUp has run, so a test must not delete it.
	Brain* m_pxBrain = nullptr;
};

TEST_F(Quor_GameBrain, ANewBrainMovesByItsAnimationAndRegistersBothUpdates)
{
	EXPECT_EQ(m_pxBrain->GetOwnerGuid(), 300u);
	EXPECT_EQ(m_pxBrain->m_uProjectBrainFlags, Brain::kuUseAnimMovement | Brain::kuCanMove);
	EXPECT_FALSE(m_pxBrain->IsActive());
	EXPECT_EQ(Quor_System::s_xBrainList.GetHead()->m_pxObject, m_pxBrain) << "newest first";

	// Other entries may already be in these static schedulers, so the counts are compared with
	// their values before Initialise.
	const int iBehaviours = Quor_System::s_xBehaviourUpdateScheduler.GetNumEntries();
	const int iKnowledge = Quor_System::s_xKnowledgeUpdateScheduler.GetNumEntries();
	m_pxBrain->Initialise();
	EXPECT_TRUE(m_pxBrain->IsActive());
	EXPECT_EQ(Quor_System::s_xBehaviourUpdateScheduler.GetNumEntries(), iBehaviours + 1);
	EXPECT_EQ(Quor_System::s_xKnowledgeUpdateScheduler.GetNumEntries(), iKnowledge + 1);
	// A new scheduler entry is looked for at the tail, whereas a new brain is found at the head of
	// the brain list.
	EXPECT_EQ(Quor_System::s_xKnowledgeUpdateScheduler.GetQueue().GetTail()->m_pxObject->m_fMaxUpdatePeriod, 0.2f);
	// Teardown shuts the same brain down again, so Shutdown has to bear a second call, with both
	// handles already at -1.
	m_pxBrain->Shutdown();
	EXPECT_EQ(m_pxBrain->m_iBehaviourUpdateHandle, -1);
	EXPECT_EQ(m_pxBrain->m_iKnowledgeUpdateHandle, -1);
}

TEST_F(Quor_GameBrain, ThePoolHoldsOneHundredAndTwentyEightBehavioursOfEveryBrain)
{
	Kelvo_Mempool& rxPool = *Brain::s_pxBehaviourMempool;
	EXPECT_GE(u32(rxPool.GetSizeOfElement()), Quor_Behaviour_Manager::GetLargestSize());
	EXPECT_GE(u32(rxPool.GetSizeOfElement()), u32(sizeof(Quor_Project_Behaviour_Gamescene)));
	// None of these types gives a behaviour. The pool count is checked after each one, so a
	// refusal that kept its block would show at once.
	for (u32 uType : {0u, 6u, 999u, 1024u, 2000u})
	{
		EXPECT_EQ(m_pxBrain->CreateBehaviour(uType, nullptr), nullptr) << uType;
		EXPECT_EQ(rxPool.GetNumAllocated(), 0) << uType;
	}
	// A brain without an owner can still create behaviours, and it draws on the same static pool.
	Brain xOther(nullptr);
	std::vector<Quor_Behaviour*> axMade;
	// Even turns use the fixture's brain and odd turns the other one, while the types run 1, 2, 3,
	// 4 and round again; turn 5, for example, has the other brain make type 2.
	for (int i = 0; i < Brain::kiPoolBlocks; ++i)
		axMade.push_back((i % 2 ? static_cast<Brain&>(xOther) : *m_pxBrain).CreateBehaviour(1 + u32(i % 4), nullptr));
	EXPECT_EQ(std::count(axMade.begin(), axMade.end(), nullptr), 0);
	EXPECT_LT(static_cast<void*>(axMade[0]), static_cast<void*>(axMade[1])) << "blocks in address order";
	EXPECT_EQ(m_pxBrain->CreateBehaviour(1, nullptr), nullptr) << "the 129th";
	// The address is saved first because DestroyBehaviour sets the caller's pointer to null.
	// Number 57 is odd, so the other brain made it and this one frees it: a block does not belong
	// to the brain that took it.
	void* pFreed = axMade[57];
	m_pxBrain->DestroyBehaviour(axMade[57]);
	EXPECT_EQ(axMade[57], nullptr);
	// With the rest of the pool taken, the block just freed is the one place left, so the new
	// behaviour must have the same address.
	Quor_Behaviour* pxReused = m_pxBrain->CreateBehaviour(2, nullptr);
	EXPECT_EQ(static_cast<void*>(pxReused), pFreed);
	axMade[57] = pxReused;
	// Taken by reference, since DestroyBehaviour writes null back into the pointer it is given.
	for (Quor_Behaviour*& rpxMade : axMade)
		m_pxBrain->DestroyBehaviour(rpxMade);
	EXPECT_EQ(rxPool.GetNumAllocated(), 0);
}

// The dazed marker: a child of type 1012 made from the pool under the behaviour that owns the
// character, doing nothing and never finishing or failing by itself until its parent destroys it.
TEST_F(Quor_GameBrain, TheDazedMarkerOccupiesTheTreeUntilItsParentDestroysIt)
{
	Kelvo_Mempool& rxPool = *Brain::s_pxBehaviourMempool;
	// The parent is a local object and not a pool block, so the count of 1 below is the marker
	// alone.
	Quor_Project_Behaviour xParent(5000, m_pxBrain);
	ASSERT_TRUE(xParent.CreateChildWithType(Quor_Project_Behaviour_Shared_Dazed::TYPE, nullptr));
	Quor_Behaviour* pxDazed = Quor_Behaviour::GetChildWithType(&xParent, 1012, false);
	ASSERT_NE(dynamic_cast<Quor_Project_Behaviour_Shared_Dazed*>(pxDazed), nullptr);
	EXPECT_TRUE(pxDazed->IsActivated());
	EXPECT_EQ(rxPool.GetNumAllocated(), 1);
	// Thirty steps of 0.1 give the marker 3.0 of update time in which it could wrongly finish or
	// fail.
	for (int i = 0; i < 30; ++i)
	{
		pxDazed->PerFrameUpdate(0.1f);
		pxDazed->Update(0.1f);
	}
	EXPECT_FALSE(pxDazed->IsFinished() || pxDazed->IsInError());
	xParent.DestroyChildWithType(Quor_Project_Behaviour_Shared_Dazed::TYPE);
	EXPECT_EQ(Quor_Behaviour::GetChildWithType(&xParent, 1012, false), nullptr);
	EXPECT_EQ(rxPool.GetNumAllocated(), 0);
}

TEST_F(Quor_GameBrain, ACreationMessageIsReadBeforeActivation)
{
	// A list of two entries, types 1 and 2, in the layout that PushManager writes.
	const std::vector<u8> aucList = Words({0, 1, 2, 0, 0, 1, 2});
	Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(41, u32(aucList.size()), 0, nullptr);
	std::memcpy(pxMessage->GetData(), aucList.data(), aucList.size());
	Quor_Behaviour* pxWith = m_pxBrain->CreateBehaviour(1, pxMessage);
	Quor_Behaviour* pxWithout = m_pxBrain->CreateBehaviour(1, nullptr);
	// Destroyed before the checks, so the count of 2 below must have been taken from the message
	// during creation.
	Kelvo_Network::DestroyMessage(pxMessage);
	EXPECT_FALSE(pxWith->IsActivated());
	EXPECT_EQ(static_cast<Quor_Behaviour_Manager*>(pxWith)->m_iNumBehaviours, 2);
	EXPECT_FALSE(static_cast<Quor_Behaviour_Manager*>(pxWithout)->HasList());
	// Neither behaviour was pushed, so no stack will clean them up and their blocks have to be
	// given back here.
	m_pxBrain->DestroyBehaviour(pxWith);
	m_pxBrain->DestroyBehaviour(pxWithout);
}

TEST_F(Quor_GameBrain, GameMessagesWithAndWithoutTheirPayloads)
{
	// The first two fields are what is sent; the other three are the expected result and the guard
	// zone and flags expected afterwards.
	struct Case
	{
		u16 m_usID;
		std::vector<u8> m_aucPayload;
		bool m_bHandled;
		u32 m_uGuardZone;
		u32 m_uFlags;
	};
	const u32 kuNew = Brain::kuUseAnimMovement | Brain::kuCanMove;
	// Yes/no values are packed from the top bit down. For 32782, 0x40000000 reads as 0 then 1:
	// kuCanMove is cleared and kuCanStationaryFire set. 0x80000000 reads as 1 then 0, which is the
	// starting state again. A payload too short for its value is still reported as handled but
	// changes nothing: two zero bytes leave the guard zone at 999 and do not make it 0.
	const Case axCases[] = {
		{32780, Words({41}), true, 41, kuNew},
		{32780, {0, 0}, true, 999, kuNew},
		{32782, Words({0x40000000}), true, 999, Brain::kuUseAnimMovement | Brain::kuCanStationaryFire},
		{32782, Words({0x80000000}), true, 999, kuNew},
		{32782, {}, true, 999, kuNew},
		{32814, Words({0x80000000}), true, 999, kuNew | Brain::kuIgnoreAttractors},
		{32814, {1}, true, 999, kuNew},
		{32800, {}, true, 999, kuNew},
		{32800, Words({0, 1, 5, 0}), true, 999, kuNew}, // a manager without a list: refused, destroyed
		{32827, Words({0, 1022, 5, 0}), true, 999, kuNew},
		{32809, {}, false, 999, kuNew}, // the knowledge system handles nothing yet
		{57, {}, true, 999, kuNew}, // no gamescene top: handled without effect
	};
	for (const Case& rxCase : axCases)
	{
		// One brain serves the whole table, so both fields are put back before each message;
		// otherwise the 41 of the first case would show up in the next.
		m_pxBrain->m_uCurrentGuardZone = 999;
		m_pxBrain->m_uProjectBrainFlags = kuNew;
		EXPECT_EQ(Handle(rxCase.m_usID, rxCase.m_aucPayload), rxCase.m_bHandled) << rxCase.m_usID;
		EXPECT_EQ(m_pxBrain->m_uCurrentGuardZone, rxCase.m_uGuardZone) << rxCase.m_usID;
		EXPECT_EQ(m_pxBrain->m_uProjectBrainFlags, rxCase.m_uFlags) << rxCase.m_usID;
		// A refused push must leave neither a behaviour on the stack nor a block taken from the
		// pool.
		EXPECT_EQ(m_pxBrain->m_pxFirstBehaviour, nullptr) << rxCase.m_usID;
		EXPECT_EQ(Brain::s_pxBehaviourMempool->GetNumAllocated(), 0) << rxCase.m_usID;
	}
	// Set after the loop, as each pass there overwrites the flags.
	m_pxBrain->SetBrainFlag(Brain::kuIgnoreAttractors, true);
	EXPECT_TRUE(Handle(63)) << "swallowed";
}

TEST_F(Quor_GameBrain, GamesceneMessagesReachOnlyAGamesceneTop)
{
	m_pxBrain->Initialise();
	Quor_Behaviour* pxManager = PushManager({1});
	ASSERT_EQ(pxManager, nullptr) << "a child manager without a list fails the push";
	// A recording gamescene behaviour pushed by hand gets 60; a manager on top does not.
	Quor_TestLog xLog;
	auto* pxGamescene = new Quor_TestBehaviour(Quor_Behaviour::TYPE_GAMESCENE, "gamescene", xLog);
	ASSERT_TRUE(m_pxBrain->PushBehaviour(pxGamescene));
	// The push itself may have been logged, so the log is emptied to hold the message deliveries
	// alone.
	xLog.clear();
	Handle(60);
	EXPECT_EQ(xLog, (Quor_TestLog{"gamescene:Message60", "gamescene:Message60"}))
		<< "unhandled by the top, it reaches it again through the framework";
	// Once the top behaviour says it handled the message, the second delivery through the
	// framework does not happen, so one log entry remains where there were two.
	pxGamescene->m_bHandles = true;
	xLog.clear();
	EXPECT_TRUE(Handle(60));
	EXPECT_EQ(xLog, (Quor_TestLog{"gamescene:Message60"}));
	// The brain would otherwise shut down a behaviour that came from new and not from the pool.
	// Taking it off the stack by hand means its deactivation has to be called by hand too, before
	// the delete.
	m_pxBrain->m_pxFirstBehaviour = nullptr; // not the pool's
	pxGamescene->DoDeactivate();
	delete pxGamescene;
}

TEST_F(Quor_GameBrain, TeleportToAGamesceneNodeMovesTheActor)
{
	auto* pxNode = new Node(450);
	pxNode->m_xPosition = Kelvo_Vector_3(5.0f, -1.0f, 7.0f);
	// A quarter turn, 1.5707964 radians, which the actor must take over as its heading. The node's
	// height of -1 is not compared below, only x, z and the heading.
	pxNode->m_xOrientation = Kelvo_Euler_3(0.0f, 1.5707964f, 0.0f);
	EXPECT_TRUE(Handle(62, Words({0, 450}))) << "the framework follows with a gamescene behaviour at the node";
	const auto* pxGamescene = dynamic_cast<const Quor_Project_Behaviour_Gamescene*>(m_pxBrain->m_pxFirstBehaviour);
	ASSERT_NE(pxGamescene, nullptr);
	EXPECT_EQ(pxGamescene->m_eGamesceneState, QUOR_GAMESCENE_STATE_AT_NODE);
	EXPECT_EQ(pxGamescene->m_pxCurrentNavWidget, pxNode);
	EXPECT_NEAR(m_pxActor->GetPosition().x, 5.0f, 1e-5f);
	EXPECT_NEAR(m_pxActor->GetPosition().z, 7.0f, 1e-5f);
	EXPECT_NEAR(m_pxActor->GetOrientation().Heading(), 1.5707964f, 1e-4f);

	pxNode->MarkReadyToBeDestroyed();
	// Moved away first, so that a teleport which still went through would show as x = 5.
	m_pxActor->SetPosition({0, 0, 0});
	Handle(62, Words({0, 450}));
	EXPECT_EQ(m_pxActor->GetPosition().x, 0.0f) << "a node being destroyed does not count";
	// The word with the node's guid is missing here, so there is no node to go to and the actor
	// stays at the origin.
	Handle(62, Words({0}));
	EXPECT_EQ(m_pxActor->GetPosition().x, 0.0f);
	delete pxNode;
}

// A gamescene on top overrides the brain's flag: the animation carries the character while it walks
// to a node (message 79 sends the ape to its pile that way) and never while the gamescene holds it at
// a node.
TEST_F(Quor_GameBrain, AGamesceneOnTopDecidesWhetherTheAnimationMovesTheActor)
{
	m_pxBrain->SetBrainFlag(Brain::kuUseAnimMovement, true);
	EXPECT_TRUE(m_pxBrain->AnimationDrivesActor()) << "no gamescene: the flag";
	m_pxBrain->SetBrainFlag(Brain::kuUseAnimMovement, false);
	EXPECT_FALSE(m_pxBrain->AnimationDrivesActor());

	auto* pxNode = new Node(452);
	ASSERT_TRUE(Handle(62, Words({0, 452})));
	auto* pxGamescene = dynamic_cast<Quor_Project_Behaviour_Gamescene*>(m_pxBrain->m_pxFirstBehaviour);
	ASSERT_NE(pxGamescene, nullptr);
	ASSERT_EQ(pxGamescene->m_eGamesceneState, QUOR_GAMESCENE_STATE_AT_NODE);
	// The flag is set against the expected answer, here true where false is expected and for the
	// walk below false where true is expected, so the flag alone could give neither result.
	m_pxBrain->SetBrainFlag(Brain::kuUseAnimMovement, true);
	EXPECT_FALSE(m_pxBrain->AnimationDrivesActor()) << "at a node, whatever the flag";

	// The state is written directly, which tests the decision without having to walk the actor
	// anywhere.
	pxGamescene->m_eGamesceneState = QUOR_GAMESCENE_STATE_ATTRACTED_TO_NODE;
	m_pxBrain->SetBrainFlag(Brain::kuUseAnimMovement, false);
	EXPECT_TRUE(m_pxBrain->AnimationDrivesActor()) << "walking to a node, whatever the flag";
	pxGamescene->m_eGamesceneState = QUOR_GAMESCENE_STATE_ON_LINK;
	EXPECT_FALSE(m_pxBrain->AnimationDrivesActor()) << "along a link the gamescene places it";
	delete pxNode;
}

TEST_F(Quor_GameBrain, PostLoadInitialiseFillsAnEmptyStackAndStartsAtItsNode)
{
	m_pxBrain->PostLoadInitialise();
	EXPECT_FALSE(m_pxBrain->m_pxTacticalSystem->UseCharAvoid()) << "an inactive brain does nothing";

	m_pxBrain->Initialise();
	m_pxActor->m_uBehaviourManager = 1; // a sequential manager has no list: the stack stays empty
	auto* pxNode = new Kelvo_ServerNode_GamesceneNode(451);
	pxNode->m_xPosition = Kelvo_Vector_3(-3.0f, 0.0f, 4.0f);
	// The brain holds the node's guid and not a pointer, so the node has to exist when
	// PostLoadInitialise runs.
	m_pxBrain->m_uStartGamesceneNode = 451;
	m_pxBrain->PostLoadInitialise();
	ASSERT_NE(m_pxBrain->m_pxFirstBehaviour, nullptr) << "the start node's gamescene behaviour";
	EXPECT_EQ(m_pxBrain->m_pxFirstBehaviour->GetType(), Quor_Behaviour::TYPE_GAMESCENE);
	// One block, the gamescene's: the manager that could not start has given its own back.
	EXPECT_EQ(Brain::s_pxBehaviourMempool->GetNumAllocated(), 1);
	EXPECT_NEAR(m_pxActor->GetPosition().x, -3.0f, 1e-5f);
	EXPECT_TRUE(m_pxBrain->m_pxTacticalSystem->UseCharAvoid());
	delete pxNode;

	// Activation (message 3) of an inactive brain starts it the same way.
	Handle(4);
	// Cleared by hand, so the true below can only come from message 3 running the start again.
	m_pxBrain->m_pxTacticalSystem->SetUseCharAvoid(false);
	EXPECT_TRUE(Handle(3));
	EXPECT_TRUE(m_pxBrain->m_pxTacticalSystem->UseCharAvoid());
}

// After a saved game's load the character stays where the save put it: the start node is the level's
// start, not sent again (a character part-way along its gamescene would be thrown back to its start).
TEST_F(Quor_GameBrain, PostLoadInitialiseAfterASavesLoadLeavesTheStartNodeAlone)
{
	m_pxBrain->Initialise();
	auto* pxNode = new Kelvo_ServerNode_GamesceneNode(451);
	pxNode->m_xPosition = Kelvo_Vector_3(-3.0f, 0.0f, 4.0f);
	// Deliberately not the node's position: x stays 2 if the start node is left alone and would
	// become -3 if it were used.
	m_pxActor->SetPosition(Kelvo_Vector_3(2.0f, 0.0f, 1.0f));
	m_pxBrain->m_uStartGamesceneNode = 451;
	Quor_System::s_bLoadingSave = true;
	m_pxBrain->PostLoadInitialise();
	// This static is read by other brains too, so it is put back before the first check, where a
	// failure can no longer leave it set.
	Quor_System::s_bLoadingSave = false;
	EXPECT_EQ(m_pxBrain->m_pxFirstBehaviour, nullptr) << "no gamescene behaviour made";
	EXPECT_NEAR(m_pxActor->GetPosition().x, 2.0f, 1e-5f);
	EXPECT_EQ(m_pxBrain->m_uStartGamesceneNode, 451u) << "kept for the level's next start";
	EXPECT_TRUE(m_pxBrain->m_pxTacticalSystem->UseCharAvoid());
	delete pxNode;
}

TEST_F(Quor_GameBrain, MobOrdersAndMembership)
{
	// The first order names the current target and is refused for that; 78 is a new target, but
	// the stack is empty.
	m_pxBrain->m_uCurrentTargetGuid = 77;
	EXPECT_FALSE(m_pxBrain->HandleMobOrder(77)) << "already its target";
	EXPECT_FALSE(m_pxBrain->HandleMobOrder(78)) << "no behaviour to take it";

	m_pxBrain->m_uCurrentGuardZone = 12;
	m_pxBrain->InitialiseMobMember(999);
	EXPECT_EQ(m_pxBrain->m_uCurrentGuardZone, 12u) << "no player of the fourth type: nothing at all";
	m_pxBrain->InitialiseMobMember(2001);
	EXPECT_EQ(m_pxBrain->m_uCurrentGuardZone, 12u) << "no such player";
}

TEST_F(Quor_GameBrain, StandStillAndTheEmptyStackOperations)
{
	// A new brain has kuUseAnimMovement set, and in that state StandStill sends the actor one zero
	// velocity.
	m_pxBrain->StandStill();
	EXPECT_EQ(m_pxBrain->m_uCodeAnimFlags, Brain::kuCodeAnimIdle);
	ASSERT_EQ(m_pxActor->m_axVelocities.size(), 1u);
	EXPECT_EQ(m_pxActor->m_axVelocities[0].x, 0.0f);
	EXPECT_EQ(m_pxActor->m_axVelocities[0].y, 0.0f);

	m_pxActor->SetIsInMob(true);
	// Two conditions change together: being in a mob selects the other idle flag, and the cleared
	// movement flag keeps the velocity count at 1.
	m_pxBrain->SetBrainFlag(Brain::kuUseAnimMovement, false);
	m_pxBrain->StandStill();
	EXPECT_EQ(m_pxBrain->m_uCodeAnimFlags, Brain::kuCodeAnimMobIdle);
	EXPECT_EQ(m_pxActor->m_axVelocities.size(), 1u) << "the animation does not move it: the velocity is the behaviours'";

	// Both calls meet an empty stack, which they must accept and leave empty.
	m_pxBrain->DoMeleeCombo();
	m_pxBrain->ResetBehaviourState();
	EXPECT_EQ(m_pxBrain->m_pxFirstBehaviour, nullptr);
}

TEST_F(Quor_GameBrain, TooFarOutsideItsGuardZone)
{
	auto* pxZone = new Vand_ServerNode_GuardZone(460);
	pxZone->m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	pxZone->m_fRadius = 2.0f;
	// The limit from the zone's centre is the radius plus this allowance, 2 + 3 = 5, so 4.9 is
	// still near enough and 5.1 is too far.
	m_pxActor->m_fAllowedDistanceFromGuardZone = 3.0f;
	struct Case
	{
		u32 m_uZone;
		f32 m_fX;
		bool m_bTooFar;
	};
	// 999 means no zone, and 461 is a guid with no node behind it; both answer false even at a
	// distance of 50.
	for (const Case& rxCase : {Case{999, 50, false}, Case{461, 50, false}, Case{460, 4.9f, false}, Case{460, 5.1f, true}})
	{
		m_pxBrain->m_uCurrentGuardZone = rxCase.m_uZone;
		m_pxActor->SetPosition({rxCase.m_fX, 0, 0});
		EXPECT_EQ(m_pxBrain->IsTooFarOutsideGuardZone(), rxCase.m_bTooFar) << rxCase.m_uZone << " " << rxCase.m_fX;
	}
	delete pxZone;
}

TEST_F(Quor_GameBrain, TheRecordAndItsOlderVersions)
{
	m_pxBrain->m_uStartGamesceneNode = 0x11;
	m_pxBrain->m_uCurrentGuardZone = 0x22;
	Kelvo_Chunk_Memory_Stream xOut(256u);
	m_pxBrain->WriteToChunkStream(xOut);
	// 0x3F800000 is 1.0 as a float, so each of the three modifiers is written as 0, 0, 1.0.
	const std::vector<u8> aucModifiers = Words({0, 0, 0x3F800000});
	// The record starts with its version, 3, and the start node and guard zone are its fifth and
	// sixth words. With the three modifiers and the tactical word it comes to 8 + 9 + 1 = 18
	// words, or 72 bytes.
	std::vector<u8> aucExpected = Words({3, 4, 0, 0, 0x11, 0x22, 1, 1});
	for (int i = 0; i < 3; ++i)
		aucExpected.insert(aucExpected.end(), aucModifiers.begin(), aucModifiers.end());
	const std::vector<u8> aucTactical = Words({0});
	aucExpected.insert(aucExpected.end(), aucTactical.begin(), aucTactical.end());
	EXPECT_EQ(Bytes(xOut), aucExpected);

	struct Case
	{
		std::vector<u32> m_auWords;
		u32 m_uStart;
		u32 m_uZone;
		// One more than the number of words left over: 1 means the record was read to its end, 2
		// that one word remains.
		u32 m_uUnread;
	};
	const std::vector<u32> auKnowledge = {1, 1, 0, 0, 0x3F800000, 0, 0, 0x3F800000, 0, 0, 0x3F800000};
	std::vector<u32> auV3 = {3, 4, 0, 0, 0x11, 0x22};
	// Version 2 has no guard zone, and version 1 below has no start node either; the knowledge
	// words follow straight after whatever is there.
	std::vector<u32> auV2 = {2, 4, 0, 0, 0x11};
	std::vector<u32> auV1 = {1, 4, 0, 0};
	for (auto* pau : {&auV3, &auV2, &auV1})
		pau->insert(pau->end(), auKnowledge.begin(), auKnowledge.end());
	// Version 0 has no knowledge words, yet its tactical word is still read. Version 4 is newer
	// than the one written: reading stops after four words, both fields keep 999 and the fifth
	// word is left, which is why its last value is 2.
	const Case axCases[] = {
		{auV3, 0x11, 0x22, 1}, {auV2, 0x11, 999, 1}, {auV1, 999, 999, 1}, {{0, 4, 0, 0}, 999, 999, 1},
		{{4, 4, 0, 0}, 999, 999, 2},
	};
	for (const Case& rxCase : axCases)
	{
		std::vector<u32> auWords = rxCase.m_auWords;
		auWords.push_back(0); // the tactical record
		std::vector<u8> aucRecord;
		for (u32 u : auWords)
			for (int i = 3; i >= 0; --i)
				aucRecord.push_back(u8(u >> (8 * i)));
		// A fresh brain for each record, so a field which that version lacks shows its default of
		// 999 and not a value from the case before.
		Brain xRead(nullptr);
		Kelvo_Chunk_Memory_Stream xIn(aucRecord.data(), u32(aucRecord.size()));
		xRead.ReadFromChunkStream(xIn);
		EXPECT_FALSE(xIn.HasReadFailed()) << rxCase.m_auWords[0];
		EXPECT_EQ(xRead.m_uStartGamesceneNode, rxCase.m_uStart) << rxCase.m_auWords[0];
		EXPECT_EQ(xRead.m_uCurrentGuardZone, rxCase.m_uZone) << rxCase.m_auWords[0];
		// Together with the failed-read check this pins the exact length: reading too little
		// leaves bytes over, and reading too much fails.
		EXPECT_EQ(xIn.GetBytesLeft(), 4 * (rxCase.m_uUnread - 1)) << rxCase.m_auWords[0];
	}
}
} // namespace
