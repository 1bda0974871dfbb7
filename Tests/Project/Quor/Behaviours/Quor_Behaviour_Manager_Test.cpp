// The four managers over a brain whose factory makes recording children: the list they copy from
// message 41, the sequential loops, one-of scoring, the random shuffle, concurrent finishing, and the
// error and listless cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Project/Quor/Quor_TestBrain.h"

namespace
{
// Each test pushes a manager into the brain by message, then ends children by hand and steps the
// brain. What the manager did is read back from the brain's log, so the tests depend on when that
// log is cleared. The shared random generator is global state, so it is saved before each test and
// put back afterwards.
class Quor_Managers : public Kelvo_EntityTest
{
protected:
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		for (u32 uType : {100u, 101u, 102u})
			m_xBrain.Knows(uType);
		m_xBrain.Initialise();
		m_xSavedShared = Kelvo_Random::s_xSharedGenerator;
	}
	void TearDown() override
	{
		m_xBrain.Shutdown();
		Kelvo_Random::s_xSharedGenerator = m_xSavedShared;
		Kelvo_EntityTest::TearDown();
	}
	// Message 41 for the manager type with the list, loops and once-only flag; whether it was handled.
	bool Manager(u32 uType, std::vector<u32> auTypes, s32 iLoops = 0, bool bOnceOnly = false)
	{
		// Five header words come first: a zero, the manager type, the list length, the loops and
		// the flag. The flag is one byte at the front of its word, hence 0x01000000. Manager(3,
		// {101}, 0, true) makes six words, 24 bytes.
		std::vector<u32> auWords = {0, uType, u32(auTypes.size()), u32(iLoops), bOnceOnly ? 0x01000000u : 0u};
		auWords.insert(auWords.end(), auTypes.begin(), auTypes.end());
		std::vector<u8> aucBytes;
		// Words go out high byte first, whatever the host's byte order: 101 becomes 0, 0, 0, 101.
		for (u32 u : auWords)
			for (int i = 3; i >= 0; --i)
				aucBytes.push_back(u8(u >> (8 * i)));
		Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(41, u32(aucBytes.size()), 0, nullptr);
		std::memcpy(pxMessage->GetData(), aucBytes.data(), aucBytes.size());
		const bool bHandled = m_xBrain.HandleMessage(pxMessage);
		Kelvo_Network::DestroyMessage(pxMessage);
		// True means only that the message was handled. A manager that fails its activation still
		// gives true, so tests check m_pxFirstBehaviour as well.
		return bHandled;
	}
	// The names of the recording children that were activated, in order, from the log.
	std::vector<std::string> Activated()
	{
		std::vector<std::string> axNames;
		// The size test keeps size() - 9 from wrapping on short lines. The colon in the suffix
		// keeps ":Deactivate" lines out.
		for (const std::string& rxLine : m_xBrain.m_xLog)
			if (rxLine.size() > 9 && rxLine.compare(rxLine.size() - 9, 9, ":Activate") == 0)
				axNames.push_back(rxLine.substr(0, rxLine.find('#')));
		// Clearing the whole log makes the next call report only later activations, and drops the
		// other lines too.
		m_xBrain.m_xLog.clear();
		return axNames;
	}
	// Finishes the manager's first child and runs the brain's scheduled update.
	void FinishChildAndUpdate()
	{
		// A failed ASSERT here leaves this helper only; the calling test carries on.
		ASSERT_NE(m_xBrain.m_pxFirstBehaviour, nullptr);
		ASSERT_NE(m_xBrain.m_pxFirstBehaviour->m_pxChild, nullptr);
		m_xBrain.m_pxFirstBehaviour->m_pxChild->SetFinished(true);
		m_xBrain.DoBehaviourUpdate(0.1f);
	}

	Quor_TestBrain m_xBrain;
	Kelvo_RandomGenerator m_xSavedShared;
};

TEST_F(Quor_Managers, SequentialRunsItsListLoopsTimesThenFinishes)
{
	ASSERT_TRUE(Manager(1, {100, 101}, 2));
	// Two types for two loops make four runs. The push activates the first child and these three
	// updates the rest.
	for (int i = 0; i < 3; ++i)
		FinishChildAndUpdate();
	EXPECT_EQ(Activated(), (std::vector<std::string>{"100", "101", "100", "101"}));
	EXPECT_FALSE(m_xBrain.m_pxFirstBehaviour->IsFinished());
	// The manager is updated directly, not through the brain, which would pop it before its
	// finished state could be checked.
	m_xBrain.m_pxFirstBehaviour->m_pxChild->SetFinished(true);
	m_xBrain.m_pxFirstBehaviour->DoUpdate(0.1f);
	EXPECT_TRUE(m_xBrain.m_pxFirstBehaviour->IsFinished());
	EXPECT_EQ(m_xBrain.m_pxFirstBehaviour->m_pxChild, nullptr) << "no new child after the last pass";
	m_xBrain.DoBehaviourUpdate(0.1f);
	EXPECT_EQ(m_xBrain.m_pxFirstBehaviour, nullptr) << "the brain pops it";

	// With 0 loops it never finishes.
	ASSERT_TRUE(Manager(1, {100, 101}, 0));
	for (int i = 0; i < 9; ++i)
		FinishChildAndUpdate();
	// One activation from the push and nine from the updates, which is five passes over the two
	// types.
	EXPECT_EQ(Activated().size(), 10u);
	EXPECT_FALSE(m_xBrain.m_pxFirstBehaviour->IsFinished());
}

TEST_F(Quor_Managers, AChildTheFactoryCannotMakePutsTheManagerInError)
{
	// The brain was not told of type 999. The push succeeds because 100 is made first, and the
	// error comes only when the manager moves on.
	ASSERT_TRUE(Manager(1, {100, 999}));
	Quor_Behaviour* pxManager = m_xBrain.m_pxFirstBehaviour;
	pxManager->m_pxChild->SetFinished(true);
	pxManager->DoUpdate(0.1f);
	EXPECT_TRUE(pxManager->IsInError());
	m_xBrain.DoBehaviourUpdate(0.1f);
	EXPECT_EQ(m_xBrain.m_pxFirstBehaviour, nullptr);

	// A first type that cannot be made fails the activation, and the push.
	EXPECT_TRUE(Manager(1, {999, 100}));
	EXPECT_EQ(m_xBrain.m_pxFirstBehaviour, nullptr);
}

TEST_F(Quor_Managers, ListlessManagersFailActivationAndDoNothing)
{
	for (u32 uType : {1u, 2u, 3u, 4u})
	{
		EXPECT_TRUE(Manager(uType, {}, 1)) << uType;
		EXPECT_EQ(m_xBrain.m_pxFirstBehaviour, nullptr) << uType;
		// Restored from a save: no list, no child; its update does nothing.
		Quor_Behaviour* pxRestored = m_xBrain.CreateBehaviour(uType, nullptr);
		auto* pxManager = static_cast<Quor_Behaviour_Manager*>(pxRestored);
		EXPECT_FALSE(pxManager->HasList());
		// The flag is set by hand because activation without a list fails, and the update has to
		// run on a node that counts as activated.
		pxRestored->m_uBehaviourFlags |= Quor_Behaviour::kuActivateCalled;
		pxRestored->DoUpdate(0.1f);
		EXPECT_EQ(pxRestored->m_pxChild, nullptr) << uType;
		EXPECT_FALSE(pxRestored->IsFinished() || pxRestored->IsInError()) << uType;
		pxRestored->DoDeactivate();
		// This node was not pushed, so the test must destroy it itself.
		m_xBrain.DestroyBehaviour(pxRestored);
	}
}

TEST_F(Quor_Managers, OneOfRunsTheBestScoringTypeAndReplacesItWhenAnotherWins)
{
	ASSERT_TRUE(Manager(2, {100, 101, 102}));
	EXPECT_EQ(Activated(), (std::vector<std::string>{"100"})) << "every score 0.0: the first type";
	// The ID tells the same child from a new one of the same type, which the type alone would not
	// show.
	const u32 uFirstID = m_xBrain.m_pxFirstBehaviour->m_pxChild->GetID();
	m_xBrain.DoBehaviourUpdate(0.1f);
	EXPECT_EQ(m_xBrain.m_pxFirstBehaviour->m_pxChild->GetID(), uFirstID) << "never replaced while it wins";

	// 101 and 102 tie at 3.0, and 101 stands earlier in the list. The running child has not
	// finished, so winning the score is enough to replace it.
	m_xBrain.m_xScores = {{100, 1.0f}, {101, 3.0f}, {102, 3.0f}};
	m_xBrain.DoBehaviourUpdate(0.1f);
	EXPECT_EQ(Activated(), (std::vector<std::string>{"101"})) << "the highest, the earlier on a tie";
	EXPECT_EQ(m_xBrain.m_pxFirstBehaviour->m_pxChild->m_pxSibling, nullptr) << "one child at a time";
}

TEST_F(Quor_Managers, RandomOnceOnlyRunsEveryTypeOncePerPassMovingEachEntry)
{
	ASSERT_TRUE(Manager(3, {100, 101, 102}, 2, true));
	auto* pxManager = static_cast<Quor_Behaviour_Manager*>(m_xBrain.m_pxFirstBehaviour);
	// This holds for any random state: with three types the only orders allowed are 101, 102, 100
	// and 102, 100, 101.
	for (s32 i = 0; i < 3; ++i)
		EXPECT_NE(pxManager->m_puBehaviourTypes[i], u32(100 + i)) << "the shuffle moves every entry";
	for (int i = 0; i < 5; ++i)
		FinishChildAndUpdate();
	const std::vector<std::string> axRun = Activated();
	ASSERT_EQ(axRun.size(), 6u);
	for (int iPass = 0; iPass < 2; ++iPass)
	{
		// Pass 0 is entries 0 to 2 and pass 1 entries 3 to 5. They are sorted because the order
		// within a pass is random.
		std::vector<std::string> axPass(axRun.begin() + 3 * iPass, axRun.begin() + 3 * iPass + 3);
		std::sort(axPass.begin(), axPass.end());
		EXPECT_EQ(axPass, (std::vector<std::string>{"100", "101", "102"})) << "pass " << iPass;
	}
	// Its passes run, it finishes and its brain pops it.
	FinishChildAndUpdate();
	EXPECT_EQ(m_xBrain.m_pxFirstBehaviour, nullptr);

	// One type: the same type on every pass.
	ASSERT_TRUE(Manager(3, {101}, 0, true));
	for (int i = 0; i < 3; ++i)
		FinishChildAndUpdate();
	// A single entry has nowhere to move, yet the manager must still run it on every pass.
	EXPECT_EQ(Activated(), (std::vector<std::string>{"101", "101", "101", "101"}));
}

TEST_F(Quor_Managers, RandomDrawsFromTheSharedGenerator)
{
	Kelvo_Random::s_xSharedGenerator.Seed(12, 34);
	// The copy is taken after seeding and before the push, so it yields the same numbers without
	// advancing the shared generator.
	Kelvo_RandomGenerator xExpected = Kelvo_Random::s_xSharedGenerator;
	ASSERT_TRUE(Manager(3, {100, 101, 102}));
	// The types are consecutive, so 100 plus the remainder is the type at that index: a draw of 7
	// gives 101. One draw is made at activation and one per finished child, so an extra draw
	// anywhere would break the match.
	std::vector<std::string> axExpected = {std::to_string(100 + xExpected.Next() % 3)};
	for (int i = 0; i < 4; ++i)
	{
		FinishChildAndUpdate();
		axExpected.push_back(std::to_string(100 + xExpected.Next() % 3));
	}
	EXPECT_EQ(Activated(), axExpected);
}

TEST_F(Quor_Managers, ConcurrentRunsAllAndFinishesWithItsFirstFinishedChild)
{
	ASSERT_TRUE(Manager(4, {100, 101, 102}));
	EXPECT_EQ(Activated(), (std::vector<std::string>{"100", "101", "102"}));
	Quor_Behaviour* pxManager = m_xBrain.m_pxFirstBehaviour;
	// The first child fails and the second finishes, which shows that the manager looks past the
	// failed one.
	pxManager->m_pxChild->SetInError(true);
	m_xBrain.DoBehaviourUpdate(0.1f);
	EXPECT_EQ(m_xBrain.m_pxFirstBehaviour, pxManager) << "a child in error is not looked at";
	pxManager->m_pxChild->m_pxSibling->SetFinished(true);
	pxManager->DoUpdate(0.1f);
	EXPECT_TRUE(pxManager->IsFinished());
	EXPECT_NE(pxManager->m_pxChild->m_pxSibling->m_pxSibling, nullptr) << "the others still run";

	// One type it cannot make fails it; the children made so far are removed.
	m_xBrain.DestroyAllBehaviours();
	m_xBrain.m_xLog.clear();
	EXPECT_TRUE(Manager(4, {100, 999}));
	EXPECT_EQ(m_xBrain.m_pxFirstBehaviour, nullptr);
	// Child 100 was made and then destroyed without an Activate line, so the list is built in full
	// before its children are activated.
	EXPECT_EQ(m_xBrain.m_xLog, (Quor_TestLog{"100#2:Destroyed"}));
}
} // namespace
