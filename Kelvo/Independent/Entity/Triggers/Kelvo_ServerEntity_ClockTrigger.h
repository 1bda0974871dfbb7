#pragma once
// The clock trigger (classification 36): reads the date and time once a second of game time while
// active and fires blocks when the reading passes quarter past, half past, quarter to, a new hour
// (optionally followed by one dong per hour of a twelve-hour dial, the first after a delay and the
// others a fixed time apart) and a specified time of day; and turns the hour and minute hands, two
// physical objects, to the reading. Messages 5 and 10 do nothing; the activation, deactivation and
// destruction blocks of a trigger still fire.
//
// Its record follows the trigger's: a version (0 or 1; 1 written); for versions 0 and 1 the event
// bits, the hour-count byte and 3 bytes of padding, the dong delays, the specified hour, minute and
// second, the two hands' GUIDs (version 1; 999 before) and the six blocks. Another version keeps the
// defaults.
#include "Kelvo/Independent/Core/Kelvo_Time_System.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

class Kelvo_ServerEntity_ClockTrigger : public Kelvo_ServerEntity_Trigger
{
public:
	static constexpr u16 CLASSIFICATION = 36;
	static constexpr s32 kiVersion = 1;
	static constexpr u32 kuPartSize = 52;
	// m_iTriggerType bits and the blocks they fire.
	enum EVENT : u32
	{
		EVENT_QUARTER_PAST = 0,
		EVENT_HALF_PAST = 1,
		EVENT_QUARTER_TO = 2,
		EVENT_HOUR = 3,
		EVENT_DONG = 4,
		EVENT_SPECIFIED_TIME = 5,
		NUM_EVENTS = 6
	};
	enum HourRepeatState : u32
	{
		UNSET = 0,
		INITIAL_PAUSE = 1,
		MID_DONG_PAUSE = 2
	};
	// The hands' angles per hour and per minute (radians).
	static constexpr f32 kfRadiansPerHour = 0.5235988f;
	static constexpr f32 kfRadiansPerMinute = 0.10471977f;

	// Takes the first reading, then turns the hands to it.
	Kelvo_ServerEntity_ClockTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	void Update() override;
	void UpdateHourRepeat();
	bool IsTriggered() override { return false; }
	void OnTrigger() override {}
	void OnUnTrigger() override {}

	f32 m_fUpdateTimer = 0.0f;
	Kelvo_Time m_xPrevTime;
	HourRepeatState m_eHourRepeatState = UNSET;
	u8 m_ucNumHourRepeats = 0;
	f32 m_fHourRepeatTimer = 0.0f;
	s32 m_iTriggerType = 0;
	bool m_bIncludeHourCount = false;
	f32 m_fRepeatDelay = 0.0f;
	f32 m_fTimeBetweenRepeats = 0.0f;
	s32 m_iSpecifiedTimeHour = 0;
	s32 m_iSpecifiedTimeMinute = 0;
	s32 m_iSpecifiedTimeSecond = 0;
	u32 m_uHourHandObjectGuid = NO_GUID;
	u32 m_uMinuteHandObjectGuid = NO_GUID;
	u16 m_ausTriggerMessageBlocks[NUM_EVENTS];

	// Seconds of game time between readings.
	static f32 s_fUpdatePeriod;

private:
	void ReadClockPart(Kelvo_BE_Cursor& rxCursor);
	void FireEvents(const Kelvo_Time& rxNow);
	void TurnHands(const Kelvo_Time& rxNow, bool bHour, bool bMinute) const;
	static void TurnHand(u32 uGuid, f32 fAngle);
	bool IsSpecifiedTime(const Kelvo_Time& rxTime) const;
};
