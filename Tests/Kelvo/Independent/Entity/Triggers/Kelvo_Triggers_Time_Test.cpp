// The time, timeline and clock triggers, made by the factory from records of the fixture writer:
// countdowns, clocks of game time and readings of the date record, their messages and records.
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_TriggerTest.h"

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Time_System.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_ClockTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_TimeTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_TimelineTrigger.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"

namespace
{
typedef Kelvo_TriggerTest::Seen_t Seen_t;
typedef Kelvo_TriggerTest::W TriggersTimeW;

class Kelvo_TimeTriggers : public Kelvo_TriggerTest
{
protected:
	void TearDown() override
	{
		Kelvo_TriggerTest::TearDown();
		Kelvo_Render::s_bCutsceneHasCameraControl = false;
		Kelvo_Time_System::s_xTime = {};
		Kelvo_Physics_System::Reset();
	}
	// Blocks 1 to 5 for activation, deactivation, trigger, destruction and untrigger.
	static TriggersTimeW::Bytes Trigger(bool bActive = true)
	{
		return TriggersTimeW::Join({TriggersTimeW::ActivatableHead(3, bActive), TriggersTimeW::TriggerPart(4, {1, 2, 3, 4, 5})});
	}
	Kelvo_ServerEntity_TimeTrigger* Time(const TriggersTimeW::Time& rxTime, u32 uGuid = 340)
	{
		return Make<Kelvo_ServerEntity_TimeTrigger>(uGuid, 1, TriggersTimeW::Join({Trigger(), TriggersTimeW::TimePart(rxTime)}));
	}
	Kelvo_ServerEntity_TimelineTrigger* Timeline(const TriggersTimeW::Timeline& rxTimeline, u32 uGuid = 350)
	{
		return Make<Kelvo_ServerEntity_TimelineTrigger>(uGuid, 42,
														TriggersTimeW::Join({TriggersTimeW::ActivatableHead(3, true), TriggersTimeW::TimelinePart(rxTimeline)}));
	}
	Kelvo_ServerEntity_ClockTrigger* Clock(const TriggersTimeW::Clock& rxClock)
	{
		return Make<Kelvo_ServerEntity_ClockTrigger>(360, 36, TriggersTimeW::Join({Trigger(), TriggersTimeW::ClockPart(rxClock)}));
	}
	static void SetTime(u8 ucHour, u8 ucMinute, u8 ucSecond = 0)
	{
		Kelvo_Time_System::s_xTime.m_ucHour = ucHour;
		Kelvo_Time_System::s_xTime.m_ucMinute = ucMinute;
		Kelvo_Time_System::s_xTime.m_ucSecond = ucSecond;
	}
	static TriggersTimeW::Time Countdown(f32 fTime, f32 fRemaining, u32 uFlags)
	{
		TriggersTimeW::Time xTime;
		xTime.m_fTime = fTime;
		xTime.m_fRemaining = fRemaining;
		xTime.m_uFlags = uFlags;
		return xTime;
	}
};
} // namespace

// Repeating: the overshoot is carried (-0.25 of 2.0 rearms to 1.75); once: it fires, switches itself
// off without its deactivation block and holds its length again; flag 0x2 stands still in cutscenes.
TEST_F(Kelvo_TimeTriggers, CountdownsRepeatOnceAndPause)
{
	Kelvo_Timers::s_fGameTime = 0.5f;
	auto* pxRepeat = Time(Countdown(2.0f, 0.25f, 0x1));
	ASSERT_NE(pxRepeat, nullptr);
	Frames(1);
	EXPECT_EQ(Fired(), From(340, {3}));
	EXPECT_EQ(pxRepeat->m_fTimeRemaining, 1.75f);
	EXPECT_TRUE(pxRepeat->IsActive());
	Frames(3);
	EXPECT_EQ(Fired(), Seen_t{});
	Frames(1);
	EXPECT_EQ(Fired(), From(340, {3}));
	EXPECT_EQ(pxRepeat->m_fTimeRemaining, 1.75f);

	Kelvo_Timers::s_fGameTime = 0.25f;
	auto* pxOnce = Time(Countdown(0.5f, 0.5f, 0x2), 341);
	Deliver(*pxRepeat, 46);
	Frames(1);
	Kelvo_Render::s_bCutsceneHasCameraControl = true;
	Frames(4);
	EXPECT_EQ(pxOnce->m_fTimeRemaining, 0.25f) << "stands still while a cutscene has the camera";
	Kelvo_Render::s_bCutsceneHasCameraControl = false;
	Frames(1);
	EXPECT_EQ(Fired(), From(341, {3})) << "once, without the deactivation block";
	EXPECT_FALSE(pxOnce->IsActive());
	EXPECT_FALSE(Updates(*pxOnce));
	EXPECT_EQ(pxOnce->m_fTimeRemaining, 0.5f);
	Frames(4);
	EXPECT_EQ(Fired(), Seen_t{});
	EXPECT_EQ(pxRepeat->m_fTimeRemaining, 1.75f) << "paused by 46";
}

// Messages 14, 43, 44, 46, 47 and 87 on a countdown of 4.0 with 1.0 left.
TEST_F(Kelvo_TimeTriggers, TimeTriggerMessages)
{
	const struct
	{
		const char* m_szCase;
		u16 m_usID;
		f32 m_fValue;
		f32 m_fTime, m_fRemaining;
		bool m_bActive;
	} axCases[] = {
		{"44: a new length, the time elapsed kept", 44, 10.0f, 10.0f, 7.0f, true},
		{"43: the time elapsed", 43, 1.5f, 4.0f, 2.5f, true},
		{"87: time added", 87, 2.0f, 4.0f, 3.0f, true},
		{"87: not below 0", 87, -5.0f, 4.0f, 0.0f, true},
		{"14: restarted", 14, 0.0f, 4.0f, 4.0f, true},
		{"46: paused", 46, 0.0f, 4.0f, 1.0f, false},
	};
	u32 uGuid = 340;
	for (const auto& rxCase : axCases)
	{
		auto* pxTime = Time(Countdown(4.0f, 1.0f, 0), ++uGuid);
		ASSERT_NE(pxTime, nullptr);
		EXPECT_TRUE(Deliver(*pxTime, rxCase.m_usID, Words({Bits(rxCase.m_fValue)}))) << rxCase.m_szCase;
		EXPECT_EQ(pxTime->Time, rxCase.m_fTime) << rxCase.m_szCase;
		EXPECT_EQ(pxTime->m_fTimeRemaining, rxCase.m_fRemaining) << rxCase.m_szCase;
		EXPECT_EQ(pxTime->IsActive(), rxCase.m_bActive) << rxCase.m_szCase;
		EXPECT_EQ(Updates(*pxTime), rxCase.m_bActive) << rxCase.m_szCase;
	}
	EXPECT_EQ(Fired(), Seen_t{}) << "none fires its activation or deactivation block";
	Frames(1);
	EXPECT_EQ(Fired(), From(344, {3})) << "87 with -5.0 fires in the next frame's test";

	auto* pxResumed = Time(Countdown(4.0f, 1.0f, 0), 350);
	Deliver(*pxResumed, 46);
	pxResumed->m_fTimeRemaining = 0.5f;
	Deliver(*pxResumed, 47);
	EXPECT_TRUE(Updates(*pxResumed));
	EXPECT_EQ(pxResumed->m_fTimeRemaining, 0.5f) << "47 does not reset";
	EXPECT_EQ(Fired(), Seen_t{});
}

// Versions 0 to 4; written back as version 4, its size the trigger's plus 16; the save stream holds
// the trigger's stream part and the same fields.
TEST_F(Kelvo_TimeTriggers, TimeRecords)
{
	const struct
	{
		s32 m_iVersion;
		u8 m_ucRepeat;
		f32 m_fRemaining;
		u32 m_uFlags;
	} axCases[] = {{0, 0, 3.0f, 0}, {1, 0, 1.0f, 0}, {2, 0, 1.0f, 0}, {3, 0, 1.0f, 0}, {3, 7, 1.0f, 1}, {4, 0, 1.0f, 3}};
	u32 uGuid = 340;
	for (const auto& rxCase : axCases)
	{
		TriggersTimeW::Time xTime = Countdown(3.0f, 1.0f, 3);
		xTime.m_iVersion = rxCase.m_iVersion;
		xTime.m_ucRepeat = rxCase.m_ucRepeat;
		auto* pxTime = Time(xTime, ++uGuid);
		ASSERT_NE(pxTime, nullptr) << rxCase.m_iVersion;
		EXPECT_EQ(pxTime->m_fTimeRemaining, rxCase.m_fRemaining) << rxCase.m_iVersion;
		EXPECT_EQ(pxTime->m_uTimeTriggerFlags, rxCase.m_uFlags) << rxCase.m_iVersion;
	}
	auto* pxTime = Time(Countdown(3.0f, 1.0f, 1));
	EXPECT_FALSE(pxTime->IsFilledFromChunkBuffer());
	EXPECT_EQ(pxTime->GetChunkBufferSize(), 8u + 24 + 16);
	const TriggersTimeW::Bytes aucRecord = TriggersTimeW::Join({Trigger(), TriggersTimeW::TimePart(Countdown(3.0f, 1.0f, 1))});
	EXPECT_EQ(Filled(*pxTime), aucRecord);
	Kelvo_Chunk_Memory_Stream xOut(64);
	pxTime->WriteToChunkStream(xOut);
	EXPECT_EQ(TriggersTimeW::Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()), aucRecord);
}

// Entries at 1.0 and 2.0 fired in [old, new): an entry at the new time fires in the next step; past
// the last entry a timeline without the loop switches itself off, still firing it; a looping one
// wraps and fires the entries it wrapped over.
TEST_F(Kelvo_TimeTriggers, TimelineSteps)
{
	TriggersTimeW::Timeline xOnce;
	xOnce.m_axEntries = {{0xA, 1.0f, 6, 0x8000}, {0xB, 2.0f, 7, 0x8000}};
	auto* pxOnce = Timeline(xOnce);
	ASSERT_NE(pxOnce, nullptr);
	const struct
	{
		f32 m_fTo;
		std::initializer_list<u32> m_auFired;
		bool m_bActive;
	} axSteps[] = {{0.9f, {}, true}, {1.1f, {6}, true}, {1.0f, {}, true}, {2.0f, {6}, true}, {2.1f, {7}, false}, {3.0f, {}, false}};
	for (const auto& rxStep : axSteps)
	{
		pxOnce->SetTimer(rxStep.m_fTo);
		EXPECT_EQ(Fired(), From(350, rxStep.m_auFired)) << rxStep.m_fTo;
		EXPECT_EQ(pxOnce->IsActive(), rxStep.m_bActive) << rxStep.m_fTo;
	}
	EXPECT_FALSE(Updates(*pxOnce));
	EXPECT_EQ(Fired(), Seen_t{}) << "no deactivation block";

	TriggersTimeW::Timeline xLoop;
	xLoop.m_fTimer = 1.9f;
	xLoop.m_uFlags = 0x1;
	xLoop.m_axEntries = {{0xA, 0.0f, 6, 0x8000}, {0xB, 2.0f, 7, 0x8000}};
	auto* pxLoop = Timeline(xLoop, 351);
	pxLoop->SetTimer(2.3f);
	EXPECT_EQ(Fired(), From(351, {7, 6}));
	EXPECT_NEAR(pxLoop->m_fTimer, 0.3f, 1e-6f);
	EXPECT_TRUE(pxLoop->IsActive());
	Frames(7);
	EXPECT_EQ(Fired(), From(351, {7, 6})) << "once round in seven frames of 0.25 s";
}

// Messages 14, 24, 25, 43, 45, 46 and 47; 45 moving an entry from 5.0 to 1.0 past the clock at 3.0
// fires it at once.
TEST_F(Kelvo_TimeTriggers, TimelineMessages)
{
	TriggersTimeW::Timeline xTimeline;
	xTimeline.m_fTimer = 3.0f;
	xTimeline.m_axEntries = {{0xA, 5.0f, 6, 0x8000}, {0xB, 6.0f, 7, 0x8000}};
	auto* pxTimeline = Timeline(xTimeline);
	ASSERT_NE(pxTimeline, nullptr);
	EXPECT_TRUE(Deliver(*pxTimeline, 45, Words({0xA, Bits(1.0f)})));
	EXPECT_EQ(Fired(), From(350, {6}));
	EXPECT_TRUE(Deliver(*pxTimeline, 45, Words({0xA, Bits(4.0f)})));
	EXPECT_EQ(Fired(), Seen_t{}) << "moved ahead of the clock";
	EXPECT_TRUE(Deliver(*pxTimeline, 25, Words({0xA})));
	EXPECT_TRUE(Deliver(*pxTimeline, 43, Words({Bits(5.5f)})));
	EXPECT_EQ(Fired(), Seen_t{}) << "entry A is off";
	EXPECT_TRUE(Deliver(*pxTimeline, 24, Words({0xA})));
	EXPECT_TRUE(Deliver(*pxTimeline, 46));
	EXPECT_FALSE(Updates(*pxTimeline));
	EXPECT_TRUE(Deliver(*pxTimeline, 43, Words({Bits(6.5f)})));
	EXPECT_EQ(Fired(), Seen_t{}) << "paused: the clock moves, nothing fires";
	EXPECT_EQ(pxTimeline->m_fTimer, 6.5f);
	EXPECT_TRUE(Deliver(*pxTimeline, 14));
	EXPECT_EQ(pxTimeline->m_fTimer, 0.0f);
	EXPECT_TRUE(pxTimeline->IsActive());
	EXPECT_TRUE(Updates(*pxTimeline));
	Frames(25);
	EXPECT_EQ(Fired(), From(350, {6, 7}));
	EXPECT_FALSE(pxTimeline->IsActive());
	EXPECT_TRUE(Deliver(*pxTimeline, 47));
	EXPECT_TRUE(pxTimeline->IsActive());
	EXPECT_EQ(pxTimeline->m_fTimer, 6.25f) << "47 does not restart";
}

// Version 0 has no flags; version 1 is written back, its size the activatable's plus 20 and 12 an
// entry.
TEST_F(Kelvo_TimeTriggers, TimelineRecords)
{
	TriggersTimeW::Timeline xTimeline;
	xTimeline.m_iVersion = 0;
	xTimeline.m_fTimer = 0.5f;
	xTimeline.m_axEntries = {{0xA, 1.0f, 6, 0x8000}};
	xTimeline.m_uFlags = 1;
	xTimeline.m_uExtraBytes = 6;
	auto* pxOld = Timeline(xTimeline);
	ASSERT_NE(pxOld, nullptr);
	EXPECT_EQ(pxOld->m_uTimelineTriggerFlags, 0u);
	EXPECT_EQ(pxOld->m_fMaxTriggerTime, -1.0f);
	xTimeline.m_iVersion = 1;
	auto* pxNew = Timeline(xTimeline, 351);
	ASSERT_NE(pxNew, nullptr);
	EXPECT_EQ(pxNew->m_uTimelineTriggerFlags, 1u);
	EXPECT_EQ(pxNew->GetChunkBufferSize(), 8u + 8 + 20 + 12);
	xTimeline.m_uExtraBytes = 0;
	EXPECT_EQ(Filled(*pxNew), TriggersTimeW::Join({TriggersTimeW::ActivatableHead(3, true), TriggersTimeW::TimelinePart(xTimeline)}));
}

// Readings once a second of game time: quarter past, half past, quarter to and the specified time
// when the reading passes them, in table order; the same reading every time fires nothing.
TEST_F(Kelvo_TimeTriggers, ClockEvents)
{
	SetTime(9, 14, 59);
	TriggersTimeW::Clock xClock;
	xClock.m_iTriggerType = 0x1 | 0x2 | 0x4 | 0x10;
	xClock.m_iHour = 9;
	xClock.m_iMinute = 45;
	for (u16 i = 0; i < 6; ++i)
		xClock.m_ausBlocks[i] = u16(6 + i);
	auto* pxClock = Clock(xClock);
	ASSERT_NE(pxClock, nullptr);
	Frames(8);
	EXPECT_EQ(Fired(), Seen_t{}) << "the same reading";
	const struct
	{
		u8 m_ucMinute, m_ucSecond;
		std::initializer_list<u32> m_auFired;
	} axReadings[] = {{15, 0, {6}}, {16, 0, {}}, {29, 30, {}}, {30, 0, {7}}, {44, 59, {}}, {45, 0, {8, 11}}, {45, 1, {}}, {15, 0, {}}};
	for (const auto& rxReading : axReadings)
	{
		SetTime(9, rxReading.m_ucMinute, rxReading.m_ucSecond);
		Frames(4);
		EXPECT_EQ(Fired(), From(360, rxReading.m_auFired)) << int(rxReading.m_ucMinute);
	}
	SetTime(9, 44, 59);
	Frames(4);
	SetTime(9, 45, 0);
	Frames(3);
	EXPECT_EQ(Fired(), Seen_t{}) << "read once a second";
	Frames(1);
	EXPECT_EQ(Fired(), From(360, {8, 11}));
	EXPECT_TRUE(Deliver(*pxClock, 5));
	EXPECT_TRUE(Deliver(*pxClock, 10));
	EXPECT_EQ(Fired(), Seen_t{}) << "5 and 10 do nothing";
	Deliver(*pxClock, 4);
	SetTime(9, 15, 0);
	Frames(8);
	EXPECT_EQ(Fired(), From(360, {2})) << "inactive: no readings";
}

// The hour event with the hour count: at 15 o'clock three dongs, the first after the repeat delay and
// the others the time between apart; at 0 o'clock twelve.
TEST_F(Kelvo_TimeTriggers, ClockDongs)
{
	SetTime(14, 59, 59);
	TriggersTimeW::Clock xClock;
	xClock.m_iTriggerType = 0x8;
	xClock.m_bIncludeHourCount = true;
	xClock.m_fRepeatDelay = 0.5f;
	xClock.m_fTimeBetweenRepeats = 0.25f;
	xClock.m_ausBlocks[3] = 9;
	xClock.m_ausBlocks[4] = 10;
	auto* pxClock = Clock(xClock);
	ASSERT_NE(pxClock, nullptr);
	Frames(3);
	SetTime(15, 0, 0);
	std::vector<Seen_t> aaxFrames;
	for (int i = 0; i < 6; ++i)
	{
		Frames(1);
		aaxFrames.push_back(Fired());
	}
	const std::vector<Seen_t> aaxExpected = {From(360, {9}), From(360, {10}), From(360, {10}), From(360, {10}), {}, {}};
	EXPECT_EQ(aaxFrames, aaxExpected);
	EXPECT_EQ(pxClock->m_eHourRepeatState, Kelvo_ServerEntity_ClockTrigger::UNSET);

	SetTime(0, 0, 0);
	Frames(20);
	const Seen_t axFired = Fired();
	ASSERT_FALSE(axFired.empty());
	EXPECT_EQ(axFired.front(), "9<360");
	EXPECT_EQ(std::count(axFired.begin(), axFired.end(), "10<360"), 12);
}

// The hands: two physical objects turned about z to the reading at construction and when the hour or
// minute changes, each with a client update asked for; the other angles kept.
TEST_F(Kelvo_TimeTriggers, ClockHands)
{
	auto* pxHour = new Kelvo_PhysicalObjectTest_Object;
	auto* pxMinute = new Kelvo_PhysicalObjectTest_Object;
	pxHour->GiveBody(KELVO_PHYSICS_OBJECT_STATIC);
	pxMinute->GiveBody(KELVO_PHYSICS_OBJECT_STATIC);
	Kelvo_Matrix_3x3 xTilted;
	Kelvo_Euler_3 xTilt(0.25f, 0.0f, 0.0f);
	xTilt.ToMatrix(xTilted);
	pxHour->SetOrientation(xTilted);
	auto Angles = [](const Kelvo_ServerEntity_PhysicalObject& rxHand) {
		Kelvo_Euler_3 xAngles;
		xAngles.FromMatrix(rxHand.GetOrientation());
		return xAngles;
	};
	// Off the client-update list, so that a request shows as a burst.
	auto Unlist = [&] {
		for (auto* pxHand : {pxHour, pxMinute})
			Kelvo_Entity_System::s_xPeriodicClientUpdateList.RemoveFromList(pxHand);
	};
	const int iBurst = ClientUpdateList_UpdateMode_Burst;
	SetTime(15, 20, 0);
	Unlist();
	TriggersTimeW::Clock xClock;
	xClock.m_uHourHand = pxHour->GetGuid();
	xClock.m_uMinuteHand = pxMinute->GetGuid();
	auto* pxClock = Clock(xClock);
	ASSERT_NE(pxClock, nullptr);
	EXPECT_NEAR(Angles(*pxHour).z, 3 * 0.5235988f, 1e-5f);
	EXPECT_NEAR(Angles(*pxHour).x, 0.25f, 1e-5f) << "the other angles kept";
	EXPECT_NEAR(Angles(*pxMinute).z, 20 * 0.10471977f, 1e-5f);
	EXPECT_EQ(pxHour->GetClientUpdateMode(), iBurst);
	EXPECT_EQ(pxMinute->GetClientUpdateMode(), iBurst);

	Unlist();
	SetTime(15, 21, 0);
	Frames(4);
	EXPECT_NEAR(Angles(*pxMinute).z, 21 * 0.10471977f, 1e-5f);
	EXPECT_EQ(pxMinute->GetClientUpdateMode(), iBurst);
	EXPECT_EQ(pxHour->GetClientUpdateMode(), -1) << "the hour did not change";

	SetTime(0, 21, 0);
	Frames(4);
	EXPECT_NEAR(Angles(*pxHour).z, 0.0f, 1e-5f);
	EXPECT_EQ(pxHour->GetClientUpdateMode(), iBurst);
	(void)pxClock;
}
