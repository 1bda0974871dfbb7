// The framework brain over recording behaviours: its stack (push, pop, failures), the scheduled and
// per-frame updates with their queue, its messages (3, 4, 42, 41 and the gamescene messages), the
// callbacks, and its record.
#include <gtest/gtest.h>

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Quor/Brains/Quor_Msg_Brain.h"
#include "Project/Quor/Core/Quor_System.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Project/Quor/Quor_TestBrain.h"

namespace
{
// Every test drives one brain by direct calls, by messages or through the static scheduler. Its
// recording behaviours write each hook they receive into the brain's log as type#instance:hook, so
// 5#2 is the second behaviour made of type 5. Tests compare the whole log, which pins the order of
// the hooks as well as their presence.
class Quor_BrainTest : public Kelvo_EntityTest
{
protected:
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		// The test factory makes only types it has been told of. A test that needs a refusal uses
		// a type left out here or a brain of its own.
		for (u32 uType : {100u, 101u, 102u, 103u, Quor_Behaviour::TYPE_GAMESCENE})
			m_xBrain.Knows(uType);
	}
	void TearDown() override
	{
		// The reverse of SetUp: the brain goes down while the entity fixture it runs on still
		// stands.
		m_xBrain.Shutdown();
		Kelvo_EntityTest::TearDown();
	}
	// The brain owns the behaviour once it is pushed, so the returned pointer is good only until
	// that behaviour is popped or the stack destroyed.
	Quor_TestBehaviour* Push(u32 uType)
	{
		Quor_Behaviour* pxBehaviour = m_xBrain.CreateBehaviour(uType, nullptr);
		EXPECT_TRUE(m_xBrain.PushBehaviour(pxBehaviour));
		return static_cast<Quor_TestBehaviour*>(pxBehaviour);
	}
	// Copies the log and then clears it, so each comparison covers only what happened since the
	// last call. Tests also call it bare to drop the hooks of their set-up.
	Quor_TestLog TakeLog()
	{
		Quor_TestLog xLog = m_xBrain.m_xLog;
		m_xBrain.m_xLog.clear();
		return xLog;
	}
	// A message of the ID with the payload's bytes.
	static Kelvo_Message* Message(u16 usID, const std::vector<u8>& aucPayload = {})
	{
		Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(usID, u32(aucPayload.size()), 0, nullptr);
		// The message is created without source data, so the bytes go in afterwards. An empty
		// payload is skipped because the vector's data() may then be null.
		if (!aucPayload.empty())
			std::memcpy(pxMessage->GetData(), aucPayload.data(), aucPayload.size());
		return pxMessage;
	}
	// Goes straight to HandleMessage, past the queue of DoHandleMessage, so the result is the
	// brain's own answer to this message. The message stays the caller's and is destroyed here
	// either way.
	bool Handle(u16 usID, const std::vector<u8>& aucPayload = {})
	{
		Kelvo_Message* pxMessage = Message(usID, aucPayload);
		const bool bHandled = m_xBrain.HandleMessage(pxMessage);
		Kelvo_Network::DestroyMessage(pxMessage);
		return bHandled;
	}

	Quor_TestBrain m_xBrain;
};

TEST_F(Quor_BrainTest, PushPausesTheOldTopAndAFailedPushResumesIt)
{
	Quor_TestBehaviour* pxFirst = Push(100);
	EXPECT_EQ(TakeLog(), (Quor_TestLog{"100#1:Activate"})) << "nothing to pause on an empty stack";
	Quor_TestBehaviour* pxSecond = Push(101);
	EXPECT_EQ(TakeLog(), (Quor_TestLog{"100#1:Pause", "101#1:Activate"}));
	EXPECT_EQ(m_xBrain.m_pxFirstBehaviour, pxSecond);
	EXPECT_EQ(pxSecond->m_pxStackChild, pxFirst);

	// The old top is paused before the new behaviour is activated. When that activation fails, the
	// brain must deactivate the newcomer and unpause the old top, or the stack would be left with
	// a paused top.
	Quor_Behaviour* pxFailing = m_xBrain.CreateBehaviour(102, nullptr);
	static_cast<Quor_TestBehaviour*>(pxFailing)->m_bActivates = false;
	EXPECT_FALSE(m_xBrain.PushBehaviour(pxFailing));
	EXPECT_EQ(TakeLog(), (Quor_TestLog{"101#1:Pause", "102#1:Activate", "102#1:Deactivate", "101#1:Unpause"}));
	EXPECT_EQ(m_xBrain.m_pxFirstBehaviour, pxSecond);
	m_xBrain.DestroyBehaviour(pxFailing); // still the caller's
	EXPECT_FALSE(m_xBrain.PushBehaviour(nullptr));
}

TEST_F(Quor_BrainTest, AScheduledUpdatePopsOneFinishedTopAndTheRootBelowRunsFromTheNext)
{
	// Initialise leaves the brain active and registered with the scheduler; without it
	// Quor_RunScheduled would not reach this brain.
	m_xBrain.Initialise();
	Push(100);
	Quor_TestBehaviour* pxTop = Push(101);
	pxTop->m_pfnOnUpdate = [](Quor_TestBehaviour& rx) { rx.SetFinished(true); };
	TakeLog();
	Quor_RunScheduled(Quor_System::s_xBehaviourUpdateScheduler, 0.1f);
	// The finished top is deactivated first, then the root below is unpaused, and only then is the
	// old top destroyed, which leaves pxTop dangling. The root below gets no Update until the next
	// scheduled run.
	EXPECT_EQ(TakeLog(), (Quor_TestLog{"101#1:Update", "101#1:Deactivate", "100#1:Unpause", "101#1:Destroyed"}));
	Quor_RunScheduled(Quor_System::s_xBehaviourUpdateScheduler, 0.1f);
	EXPECT_EQ(TakeLog(), (Quor_TestLog{"100#1:Update"}));

	// One in error is popped the same way; the brain's pause or inactivity stops the update.
	m_xBrain.m_pxFirstBehaviour->SetInError(true);
	// The flag is set directly instead of by message 42, so no Pause hook runs and only the check
	// inside DoBehaviourUpdate is tested. The error stays pending and takes effect once the flag
	// is cleared.
	m_xBrain.SetFlag(Quor_Brain::kuPaused, true);
	m_xBrain.DoBehaviourUpdate(0.1f);
	EXPECT_EQ(TakeLog(), Quor_TestLog{});
	m_xBrain.SetFlag(Quor_Brain::kuPaused, false);
	m_xBrain.DoBehaviourUpdate(0.1f);
	// The error was set before this update, yet the behaviour is still updated once before it is
	// popped. It was the last root, so nothing is unpaused.
	EXPECT_EQ(TakeLog(), (Quor_TestLog{"100#1:Update", "100#1:Deactivate", "100#1:Destroyed"}));
	EXPECT_EQ(m_xBrain.m_pxFirstBehaviour, nullptr);
}

// Messages that reach the brain while its top updates wait for the update's end, oldest first; a
// message 41 queued so carries its own list of types, whatever becomes of the sender's.
Quor_TestBrain* g_pxSending = nullptr;

TEST_F(Quor_BrainTest, MessagesDuringAnUpdateAreQueuedAndHandledInArrivalOrderAfterIt)
{
	m_xBrain.Initialise();
	// The update hook is a plain function pointer and its lambda can capture nothing, so the brain
	// is reached through this global.
	g_pxSending = &m_xBrain;
	Quor_TestBehaviour* pxTop = Push(100);
	pxTop->m_pfnOnUpdate = [](Quor_TestBehaviour& rx) {
		for (u16 usID : {71, 72})
		{
			Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(usID, 0, 0, nullptr);
			g_pxSending->DoHandleMessage(pxMessage);
			// The sender's message is destroyed right after sending, so the later delivery has to
			// come from the queue's own copy.
			Kelvo_Network::DestroyMessage(pxMessage);
		}
		rx.Log("sent");
	};
	TakeLog();
	m_xBrain.DoBehaviourUpdate(0.1f);
	EXPECT_EQ(TakeLog(), (Quor_TestLog{"100#1:Update", "100#1:sent", "100#1:Message71", "100#1:Message72"}));
	pxTop->m_pfnOnUpdate = nullptr;

	// Raising the flag by hand puts the brain in the state of a running update, so DoHandleMessage
	// queues instead of delivering.
	m_xBrain.SetFlag(Quor_Brain::kuUpdatingBehaviours, true);
	Kelvo_Message* pxManager = Message(41, Words({0, 1, 1, 1, 0, 103}));
	m_xBrain.DoHandleMessage(pxManager);
	// Wipes the sender's payload while the message waits. Had the queue shared these bytes, the
	// second word would read 0, a value the brain refuses, and 103 would not be pushed.
	std::memset(pxManager->GetData(), 0, pxManager->GetDataSize());
	Kelvo_Network::DestroyMessage(pxManager);
	EXPECT_EQ(m_xBrain.GetNumQueuedMessages(), 1);
	m_xBrain.SetFlag(Quor_Brain::kuUpdatingBehaviours, false);
	m_xBrain.DoPerFrameUpdate(0.02f);
	// The per-frame update empties the queue too, after the top has had its own per-frame hook.
	EXPECT_EQ(TakeLog(), (Quor_TestLog{"100#1:PerFrameUpdate", "100#1:Pause", "103#1:Activate"}));
	EXPECT_EQ(m_xBrain.GetNumQueuedMessages(), 0);
}

TEST_F(Quor_BrainTest, ACopyTheMessageLayerCannotMakeIsDropped)
{
	m_xBrain.Initialise();
	Push(100);
	// Every record of the message layer's pool taken: the copy cannot be made.
	std::vector<Kelvo_Message*> axHeld;
	while (Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(1, 0, 0, nullptr))
		axHeld.push_back(pxMessage);
	// One held message is reused under a new ID, since no further one can be created. The pool
	// stays full, so the copy for the queue fails.
	Kelvo_Message* pxLast = axHeld.back();
	axHeld.pop_back();
	pxLast->m_usMsgID = 71;
	m_xBrain.SetFlag(Quor_Brain::kuUpdatingBehaviours, true);
	m_xBrain.DoHandleMessage(pxLast);
	EXPECT_EQ(m_xBrain.GetNumQueuedMessages(), 0) << "no empty entry that would stop delivery for ever";
	m_xBrain.SetFlag(Quor_Brain::kuUpdatingBehaviours, false);
	// The records must go back to the pool before the next message can be created and copied.
	Kelvo_Network::DestroyMessage(pxLast);
	for (Kelvo_Message* pxMessage : axHeld)
		Kelvo_Network::DestroyMessage(pxMessage);

	// The next message queued is delivered as usual.
	m_xBrain.SetFlag(Quor_Brain::kuUpdatingBehaviours, true);
	Kelvo_Message* pxNext = Message(72);
	m_xBrain.DoHandleMessage(pxNext);
	Kelvo_Network::DestroyMessage(pxNext);
	m_xBrain.SetFlag(Quor_Brain::kuUpdatingBehaviours, false);
	TakeLog();
	m_xBrain.DoBehaviourUpdate(0.1f);
	EXPECT_EQ(TakeLog(), (Quor_TestLog{"100#1:Update", "100#1:Message72"}));
}

TEST_F(Quor_BrainTest, ActivateDeactivateAndPauseMessages)
{
	Kelvo_Scheduler& rxScheduler = Quor_System::s_xBehaviourUpdateScheduler;
	// The scheduler is static and may hold entries of others, so counts are compared with this
	// starting value.
	const int iBefore = rxScheduler.GetNumEntries();
	EXPECT_TRUE(Handle(3));
	EXPECT_TRUE(m_xBrain.IsActive());
	EXPECT_EQ(rxScheduler.GetNumEntries(), iBefore + 1);
	const s32 iHandle = m_xBrain.m_iBehaviourUpdateHandle;
	EXPECT_TRUE(Handle(3)) << "again: handled, nothing registered twice";
	EXPECT_EQ(m_xBrain.m_iBehaviourUpdateHandle, iHandle);
	EXPECT_EQ(rxScheduler.GetNumEntries(), iBefore + 1);

	Push(100);
	TakeLog();
	// The fifth byte is the value: 1 pauses and 0 resumes. A payload of three bytes ends before
	// it.
	EXPECT_TRUE(Handle(42, {0, 0, 0, 0, 1}));
	EXPECT_TRUE(m_xBrain.IsPaused());
	// A handle of -1 means that no update is registered.
	EXPECT_EQ(m_xBrain.m_iBehaviourUpdateHandle, -1);
	EXPECT_FALSE(m_xBrain.HasFlag(Quor_Brain::kuCallbacksRegistered));
	EXPECT_TRUE(Handle(42, {0, 0, 0, 0, 1}));
	EXPECT_EQ(TakeLog(), (Quor_TestLog{"100#1:Pause"})) << "the same value again changes nothing";
	EXPECT_TRUE(Handle(42, {0, 0, 0}));
	EXPECT_TRUE(m_xBrain.IsPaused()) << "a short payload is consumed without effect";
	EXPECT_TRUE(Handle(42, {0, 0, 0, 0, 0}));
	EXPECT_EQ(TakeLog(), (Quor_TestLog{"100#1:Unpause"}));
	EXPECT_NE(m_xBrain.m_iBehaviourUpdateHandle, -1);

	EXPECT_TRUE(Handle(4));
	EXPECT_FALSE(m_xBrain.IsActive());
	EXPECT_EQ(m_xBrain.m_iBehaviourUpdateHandle, -1);
	// Deactivating the brain also empties its stack: the behaviour is destroyed, not kept for the
	// next activation.
	EXPECT_EQ(TakeLog(), (Quor_TestLog{"100#1:Deactivate", "100#1:Destroyed"}));
	EXPECT_TRUE(Handle(4)) << "an inactive brain: handled, nothing changes";
	EXPECT_TRUE(Handle(42, {0, 0, 0, 0, 1}));
	EXPECT_FALSE(m_xBrain.IsPaused()) << "an inactive brain is not paused";

	// Pausing an empty stack still takes the update off the scheduler.
	Handle(3);
	EXPECT_TRUE(Handle(42, {0, 0, 0, 0, 1}));
	EXPECT_EQ(m_xBrain.m_iBehaviourUpdateHandle, -1);
}

TEST_F(Quor_BrainTest, ManagerMessagesMakeAndPushAManager)
{
	struct Case
	{
		std::vector<u8> m_aucPayload;
		bool m_bHandled;
		bool m_bPushed;
	};
	// The second word picks the manager, with 1 and 4 accepted here and 0 and 5 refused. The third
	// is the number of types, which follow from the sixth word on. A manager that fails its
	// activation still counts as handled, hence the two separate results. The last payload names
	// manager 1 but holds only two of the five head words.
	const Case axCases[] = {
		{Words({0, 1, 2, 0, 0, 100, 101}), true, true},
		{Words({0, 4, 1, 0, 0, 100}), true, true},
		{Words({0, 1, 0, 0, 0}), true, false}, // no list: the manager fails its activation
		{Words({0, 1, 2, 0, 0, 100}), true, false}, // two types announced, one held
		{Words({0, 5, 1, 0, 0, 100}), false, false},
		{Words({0, 0, 1, 0, 0, 100}), false, false},
		{{0, 0, 0, 0, 0, 0, 0, 1}, false, false}, // too short for the head
	};
	for (const Case& rxCase : axCases)
	{
		// Each case starts from an empty stack, so a first behaviour found afterwards was pushed
		// by this case's message.
		m_xBrain.DestroyAllBehaviours();
		EXPECT_EQ(Handle(41, rxCase.m_aucPayload), rxCase.m_bHandled) << testing::PrintToString(rxCase.m_aucPayload);
		EXPECT_EQ(m_xBrain.m_pxFirstBehaviour != nullptr, rxCase.m_bPushed) << testing::PrintToString(rxCase.m_aucPayload);
	}
}

TEST_F(Quor_BrainTest, GamesceneMessagesFindOrMakeAGamesceneBehaviour)
{
	// A sequential manager on top with a gamescene behaviour two levels down gets it.
	Handle(41, Words({0, 1, 1, 0, 0, 100}));
	Quor_Behaviour* pxManager = m_xBrain.m_pxFirstBehaviour;
	ASSERT_NE(pxManager, nullptr);
	auto* pxGamescene = static_cast<Quor_TestBehaviour*>(m_xBrain.CreateBehaviour(Quor_Behaviour::TYPE_GAMESCENE, nullptr));
	pxGamescene->m_bHandles = true;
	// Linking a child does not activate it as a push would, so it is done by hand.
	pxGamescene->DoActivate();
	pxManager->m_pxChild->LinkChild(pxGamescene);
	TakeLog();
	EXPECT_TRUE(Handle(62, Words({0, 55})));
	// The message goes down the tree: the manager's child sees it first and does not take it, then
	// the gamescene behaviour below does.
	EXPECT_EQ(TakeLog(), (Quor_TestLog{"100#1:Message62", "5#1:Message62"}));
	pxManager->m_pxChild->UnlinkChild(pxGamescene); // a recording parent does not destroy its children
	Quor_Behaviour* pxDone = pxGamescene;
	m_xBrain.DestroyBehaviour(pxDone);

	// On an empty stack the brain makes, pushes and feeds one.
	m_xBrain.DestroyAllBehaviours();
	TakeLog();
	EXPECT_TRUE(Handle(79, Words({0, 55})));
	EXPECT_EQ(TakeLog(), (Quor_TestLog{"5#2:Activate", "5#2:Message79"}));
	EXPECT_EQ(m_xBrain.m_pxFirstBehaviour->GetType(), Quor_Behaviour::TYPE_GAMESCENE);

	// A brain whose factory makes none leaves the message unhandled.
	Quor_TestBrain xOther(701);
	Kelvo_Message* pxMessage = Message(58);
	// This brain was told of no types, so it cannot make the gamescene behaviour. It is called
	// directly because Handle always addresses the fixture's brain.
	EXPECT_FALSE(xOther.HandleMessage(pxMessage));
	Kelvo_Network::DestroyMessage(pxMessage);
}

TEST_F(Quor_BrainTest, TheRecordRestoresThreeRootsWithoutActivatingThem)
{
	m_xBrain.Initialise();
	Push(100);
	Push(101);
	Push(102);
	m_xBrain.m_pxFirstBehaviour->SetFinished(true);
	Kelvo_Chunk_Memory_Stream xOut(256u);
	m_xBrain.WriteToChunkStream(xOut);
	const u32 uFlags = m_xBrain.m_uBrainFlags;
	// These flags go into the expected record, and the registered flag is what makes the restored
	// brain register again below.
	ASSERT_EQ(uFlags, Quor_Brain::kuActive | Quor_Brain::kuCallbacksRegistered);
	// Version, flags and number of roots, then the roots from the top down. The top's state word
	// differs from the other two because it is finished and running, while they are paused and
	// unfinished.
	const std::vector<u8> aucExpected = Words({4, uFlags, 3, 102, 1, 0xB0000000u | 102, 101, 1, 0xE0000000u | 101, 100, 1,
											   0xE0000000u | 100});
	ASSERT_EQ(std::vector<u8>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()), aucExpected);

	Quor_TestBrain xRestored(702);
	for (u32 uType : {100u, 101u, 102u})
		xRestored.Knows(uType);
	// Reads the expected bytes, not the writer's buffer; the assertion above has shown the two to
	// be equal.
	Kelvo_Chunk_Memory_Stream xIn(aucExpected.data(), u32(aucExpected.size()));
	xRestored.ReadFromChunkStream(xIn);
	EXPECT_FALSE(xIn.HasReadFailed());
	std::vector<u32> auTypes;
	for (Quor_Behaviour* pxRoot = xRestored.m_pxFirstBehaviour; pxRoot; pxRoot = pxRoot->m_pxStackChild)
		auTypes.push_back(pxRoot->GetType());
	EXPECT_EQ(auTypes, (std::vector<u32>{102, 101, 100}));
	EXPECT_TRUE(xRestored.m_pxFirstBehaviour->IsFinished());
	EXPECT_EQ(xRestored.m_xLog, Quor_TestLog{}) << "no hook runs";
	EXPECT_NE(xRestored.m_iBehaviourUpdateHandle, -1) << "registered at save time: registered again";
	// Reading has registered this local brain with the static scheduler, so it is shut down before
	// it leaves scope.
	xRestored.Shutdown();
}

TEST_F(Quor_BrainTest, OlderRecordsAndARootThatCannotBeMade)
{
	struct Case
	{
		const char* m_szName;
		std::vector<u8> m_aucRecord;
		std::vector<u32> m_auRoots;
		bool m_bPaused;
		bool m_bFails;
	};
	// Versions 3 and 4 hold a flags word before the number of roots, while versions 1 and 2 go
	// straight to the number. A record that fails part way leaves no roots at all: 100 is dropped
	// along with the unknown 999. An unknown version is ignored without failing the stream.
	const Case axCases[] = {
		{"version 3, paused word", Words({3, 7, 1, 100, 1, 0x20000000 | 100}), {100}, true, false},
		{"version 3, running", Words({3, 0, 1, 100, 1, 0x20000000 | 100}), {100}, false, false},
		{"version 2", Words({2, 2, 100, 1, 100, 101, 1, 101}), {100, 101}, false, false},
		{"version 1 with a sibling", Words({1, 1, 100, 1, 100, 1, 101, 1, 101}), {100}, false, false},
		{"version 5 reads nothing", Words({5, 1, 100}), {}, false, false},
		{"an unknown second root", Words({4, 0, 2, 100, 1, 100, 999, 1, 999}), {}, false, true},
		{"cut short", Words({4, 0, 2, 100, 1, 100}), {}, false, true},
	};
	std::vector<std::string> axRefusals;
	// Static, because the output hook takes a lambda without captures, which can still name a
	// static local.
	static std::vector<std::string>* s_paxRefusals;
	s_paxRefusals = &axRefusals;
	const Kelvo_LoadRefusal::OutputFunction pfnSaved = Kelvo_LoadRefusal::s_pfnOutput;
	Kelvo_LoadRefusal::s_pfnOutput = [](const char* szLine) { s_paxRefusals->push_back(szLine); };
	for (const Case& rxCase : axCases)
	{
		Quor_TestBrain xBrain(703);
		xBrain.Knows(100);
		xBrain.Knows(101);
		Kelvo_Chunk_Memory_Stream xIn(rxCase.m_aucRecord.data(), u32(rxCase.m_aucRecord.size()));
		xBrain.ReadFromChunkStream(xIn);
		std::vector<u32> auRoots;
		for (Quor_Behaviour* pxRoot = xBrain.m_pxFirstBehaviour; pxRoot; pxRoot = pxRoot->m_pxStackChild)
			auRoots.push_back(pxRoot->GetType());
		EXPECT_EQ(auRoots, rxCase.m_auRoots) << rxCase.m_szName;
		EXPECT_EQ(xBrain.IsPaused(), rxCase.m_bPaused) << rxCase.m_szName;
		EXPECT_EQ(xIn.HasReadFailed(), rxCase.m_bFails) << rxCase.m_szName;
		// Words are stored high byte first, so byte 3 is the low byte of the version and this
		// picks out the version 1 record. Its second behaviour comes back as a sibling of the
		// root, not as a root of its own.
		if (rxCase.m_aucRecord[3] == 1)
		{
			ASSERT_NE(xBrain.m_pxFirstBehaviour, nullptr);
			ASSERT_NE(xBrain.m_pxFirstBehaviour->m_pxSibling, nullptr);
			EXPECT_EQ(xBrain.m_pxFirstBehaviour->m_pxSibling->GetType(), 101u);
			Quor_Behaviour* pxSibling = xBrain.m_pxFirstBehaviour->m_pxSibling;
			// Unlinked before it is destroyed, so that the root keeps no pointer to it.
			xBrain.m_pxFirstBehaviour->UnlinkSibling(pxSibling);
			xBrain.DestroyBehaviour(pxSibling);
		}
	}
	Kelvo_LoadRefusal::s_pfnOutput = pfnSaved;
	// Of the two failing records only the unknown type writes a line; the one cut short just fails
	// its stream.
	EXPECT_EQ(axRefusals.size(), 1u) << "the unknown type is named in the load log";
}
} // namespace
