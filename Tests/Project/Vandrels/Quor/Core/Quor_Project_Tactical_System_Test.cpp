// The targets-being-attacked registry that melee attackers share: countdowns, refreshes, the ten
// entries and expiry in frame order.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

namespace
{
// Drives the static registry through its own calls and reads its two parallel arrays, GUIDs and
// timers, directly. Registry and game clock are both static, so the fixture saves the clock and
// makes the arrays before a test, then undoes both. Time moves on through Frame, which sets the
// clock and runs one countdown pass. The last test takes the arrays away first.
typedef Quor_Project_Tactical_System Tactics;

class Quor_TargetsBeingAttacked : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		Tactics::AllocateStaticArrays();
	}
	void TearDown() override
	{
		Tactics::DeleteStaticArrays();
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
	}
	// The value is the length of this one frame, not a running total: each call takes it off the
	// countdowns in full.
	static void Frame(f32 fGameTime)
	{
		Kelvo_Timers::s_fGameTime = fGameTime;
		Tactics::UpdateTargetBeingAttackedTimers();
	}
	f32 m_fSavedGameTime = 0.0f;
};

TEST_F(Quor_TargetsBeingAttacked, HeldUntilTheCountdownFallsBelowZero)
{
	Tactics::RegisterTargetBeingAttacked(2000, 0.5f);
	EXPECT_TRUE(Tactics::IsTargetBeingAttacked(2000));
	EXPECT_FALSE(Tactics::IsTargetBeingAttacked(2001));
	// 0.5 and 0.25 are exact in binary, so two frames land on 0 itself, without rounding.
	Frame(0.25f);
	Frame(0.25f); // exactly 0 left: still held
	EXPECT_TRUE(Tactics::IsTargetBeingAttacked(2000));
	Frame(0.01f);
	EXPECT_FALSE(Tactics::IsTargetBeingAttacked(2000));
	EXPECT_EQ(Tactics::s_iNumTargetGuids, 0);
}

TEST_F(Quor_TargetsBeingAttacked, RegisteringAgainRestartsTheCountdownInPlace)
{
	Tactics::RegisterTargetBeingAttacked(2000, 0.1f);
	Tactics::RegisterTargetBeingAttacked(2000, 2.0f);
	EXPECT_EQ(Tactics::s_iNumTargetGuids, 1);
	Frame(1.0f);
	EXPECT_TRUE(Tactics::IsTargetBeingAttacked(2000));
	// A shorter time also replaces the countdown.
	Tactics::RegisterTargetBeingAttacked(2000, 0.0f);
	// A countdown of 0 still holds the target, so a frame has to pass to bring it below zero.
	Frame(0.01f);
	EXPECT_FALSE(Tactics::IsTargetBeingAttacked(2000));
}

TEST_F(Quor_TargetsBeingAttacked, AnEleventhTargetIsNotHeldButHeldOnesRefresh)
{
	for (u32 u = 0; u < 10; ++u)
		Tactics::RegisterTargetBeingAttacked(3000 + u, 1.0f);
	Tactics::RegisterTargetBeingAttacked(4000, 1.0f);
	EXPECT_FALSE(Tactics::IsTargetBeingAttacked(4000));
	EXPECT_EQ(Tactics::s_iNumTargetGuids, 10);
	// A held GUID needs no free entry, so a full registry still refreshes it. After the frame 3009
	// has 3.0 left, while the other nine stand at -1.0 and go.
	Tactics::RegisterTargetBeingAttacked(3009, 5.0f);
	Frame(2.0f);
	EXPECT_TRUE(Tactics::IsTargetBeingAttacked(3009));
	EXPECT_FALSE(Tactics::IsTargetBeingAttacked(3000));
	// Room again once the others expired.
	Tactics::RegisterTargetBeingAttacked(4000, 1.0f);
	EXPECT_TRUE(Tactics::IsTargetBeingAttacked(4000));
}

TEST_F(Quor_TargetsBeingAttacked, EntriesExpiringTogetherAllLeaveAndTheRestCountDownOnce)
{
	Tactics::RegisterTargetBeingAttacked(1, 0.1f);
	Tactics::RegisterTargetBeingAttacked(2, 0.1f);
	Tactics::RegisterTargetBeingAttacked(3, 1.0f);
	Tactics::RegisterTargetBeingAttacked(4, 0.1f);
	// 1, 2 and 4 expire in one pass, on both sides of 3. Removal must neither skip the entry that
	// moves up nor count it down twice: 1.0 - 0.2 leaves 0.8, a second subtraction 0.6.
	Frame(0.2f);
	ASSERT_EQ(Tactics::s_iNumTargetGuids, 1);
	EXPECT_EQ(Tactics::s_puTargetsBeingAttacked[0], 3u);
	EXPECT_FLOAT_EQ(Tactics::s_pfBeingAttackedTimers[0], 0.8f);
}

TEST_F(Quor_TargetsBeingAttacked, UnregisterKeepsTheOrderOfTheRest)
{
	for (u32 u = 1; u <= 3; ++u)
		Tactics::RegisterTargetBeingAttacked(u, static_cast<f32>(u));
	// 3 moves from index 2 to index 1, and its timer must move with it because the arrays are
	// paired by index.
	Tactics::UnregisterTargetBeingAttacked(2);
	Tactics::UnregisterTargetBeingAttacked(99);
	ASSERT_EQ(Tactics::s_iNumTargetGuids, 2);
	EXPECT_EQ(Tactics::s_puTargetsBeingAttacked[1], 3u);
	EXPECT_FLOAT_EQ(Tactics::s_pfBeingAttackedTimers[1], 3.0f);
}
} // namespace

namespace
{
TEST_F(Quor_TargetsBeingAttacked, WithoutTheArraysEveryCallIsANoOp)
{
	Tactics::DeleteStaticArrays();
	EXPECT_EQ(Tactics::s_puTargetsBeingAttacked, nullptr);
	EXPECT_EQ(Tactics::s_pfBeingAttackedTimers, nullptr);
	Tactics::RegisterTargetBeingAttacked(2000, 1.0f);
	Tactics::UnregisterTargetBeingAttacked(2000);
	Frame(0.1f);
	EXPECT_FALSE(Tactics::IsTargetBeingAttacked(2000));
	EXPECT_EQ(Tactics::s_iNumTargetGuids, 0);
	// Made again, they start empty.
	Tactics::AllocateStaticArrays();
	Tactics::RegisterTargetBeingAttacked(2000, 1.0f);
	// Allocating over live arrays also empties the registry: the target registered just above is
	// lost.
	Tactics::AllocateStaticArrays();
	EXPECT_FALSE(Tactics::IsTargetBeingAttacked(2000));
}
} // namespace
