// The notification queue: the argument order of a post, the 128 records shared by everything posted
// between two complete drains, and posting before the queue exists or after it is freed.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"

#include <gtest/gtest.h>

#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"

namespace
{
// Each test works on the pump's static queue, which the fixture creates before the test body and
// frees after it, so records cannot carry over between tests. Records are posted, then taken one
// at a time through a pointer, in posting order, until a null ends the drain. After that null both
// indices stand at zero and posting starts again from an empty queue.
typedef Kelvo_GUIMenu_MessagePump Pump;

class Kelvo_GUIMenu_MessagePumpTest : public ::testing::Test
{
protected:
	Kelvo_GUIMenu_MessagePumpTest() { Pump::Initialise(); }
	~Kelvo_GUIMenu_MessagePumpTest() override { Pump::Shutdown(); }
};
} // namespace

TEST_F(Kelvo_GUIMenu_MessagePumpTest, PostsTakeToFromActionTypeDataAndDrainInOrder)
{
	ASSERT_TRUE(Pump::PostMessage(0x11, 0x22, 3, 2001, 7));
	// 0x10001 has a bit set above the low sixteen, so the action is compared below through
	// ACTION_MASK, which leaves 1.
	ASSERT_TRUE(Pump::PostMessage(0xFFFFFFFF, 0, 0x10001, 2008, 50));
	const Kelvo_Message_GUIMenu_Notify* pxFirst = Pump::GetNextMessage();
	ASSERT_NE(pxFirst, nullptr);
	EXPECT_EQ(pxFirst->uToID, 0x11u);
	EXPECT_EQ(pxFirst->uFromID, 0x22u);
	EXPECT_EQ(pxFirst->uActionType, 3u);
	EXPECT_EQ(pxFirst->WidgetType, 2001u);
	EXPECT_EQ(pxFirst->uData, 7u);
	const Kelvo_Message_GUIMenu_Notify* pxSecond = Pump::GetNextMessage();
	ASSERT_NE(pxSecond, nullptr);
	EXPECT_EQ(pxSecond->uActionType & Kelvo_Message_GUIMenu_Notify::ACTION_MASK, 1u);
	EXPECT_EQ(pxSecond->uData, 50u);
	EXPECT_EQ(Pump::GetNextMessage(), nullptr);
	EXPECT_EQ(Pump::m_uMessageIndexToProcess, 0u);
	EXPECT_EQ(Pump::m_uMessageIndexCanPostTo, 0u);
}

// Taking a record does not free its slot: only a complete drain does.
TEST_F(Kelvo_GUIMenu_MessagePumpTest, HoldsOneHundredAndTwentyEightRecordsBetweenCompleteDrains)
{
	for (u32 i = 0; i < Pump::MAX_MESSAGES; ++i)
		ASSERT_TRUE(Pump::PostMessage(i + 1, 0, 7, 0, i));
	// The loop filled slots 0 to 127, so this is the 129th post.
	EXPECT_FALSE(Pump::PostMessage(999, 0, 7, 0, 0));
	ASSERT_NE(Pump::GetNextMessage(), nullptr);
	EXPECT_FALSE(Pump::PostMessage(999, 0, 7, 0, 0));
	// Starts at 1 because record 0 was taken above. Each record's data is its posting number, so
	// ending at 128 also shows that the two refused posts queued nothing.
	u32 uTaken = 1;
	while (const Kelvo_Message_GUIMenu_Notify* pxNotify = Pump::GetNextMessage())
	{
		EXPECT_EQ(pxNotify->uData, uTaken);
		++uTaken;
	}
	EXPECT_EQ(uTaken, Pump::MAX_MESSAGES);
	EXPECT_TRUE(Pump::PostMessage(999, 0, 7, 0, 0));
}

TEST_F(Kelvo_GUIMenu_MessagePumpTest, ResetDropsQueuedRecordsAndNoQueueRefusesPosts)
{
	ASSERT_TRUE(Pump::PostMessage(1, 0, 7, 0, 0));
	Pump::Reset();
	EXPECT_EQ(Pump::GetNextMessage(), nullptr);

	Pump::Shutdown();
	EXPECT_FALSE(Pump::PostMessage(1, 0, 7, 0, 0));
	EXPECT_EQ(Pump::GetNextMessage(), nullptr);
	// Creates the queue again, which also leaves the fixture's destructor one to free.
	Pump::Initialise();
	EXPECT_TRUE(Pump::PostMessage(1, 0, 7, 0, 0));
}
