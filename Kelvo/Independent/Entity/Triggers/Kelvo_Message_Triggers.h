#pragma once
// The payloads of the messages that the logic, counted, splitter, time, timeline and proxy triggers
// and the entity template take, as big-endian records.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

// Messages 20 and 21: the logic input switched on or off.
struct Kelvo_Message_LogicTrigger_Input
{
	Kelvo_BE<u32> m_uInputHash;
};
static_assert(sizeof(Kelvo_Message_LogicTrigger_Input) == 4);

// Messages 49 and 50: the count block switched on or off.
struct Kelvo_Message_CountedTrigger_MessageHash
{
	Kelvo_BE<u32> m_uMessageHash;
};
static_assert(sizeof(Kelvo_Message_CountedTrigger_MessageHash) == 4);

// Message 51: a count block's new threshold.
struct Kelvo_Message_CountedTrigger_SetTriggerCount
{
	Kelvo_BE<u32> m_uMessageHash;
	Kelvo_BE<s32> m_iTriggerCount;
};
static_assert(sizeof(Kelvo_Message_CountedTrigger_SetTriggerCount) == 8);

// Messages 6 and 7: a splitter output switched on or off.
struct Kelvo_Message_SplitterBlock_ActivateOutput
{
	Kelvo_BE<u32> m_uOutputIndex;
};
static_assert(sizeof(Kelvo_Message_SplitterBlock_ActivateOutput) == 4);

// Messages 24 and 25: a timeline entry switched on or off.
struct Kelvo_Message_TimelineTrigger
{
	Kelvo_BE<u32> m_uMessageHash;
};
static_assert(sizeof(Kelvo_Message_TimelineTrigger) == 4);

// Message 45: a timeline entry's new time.
struct Kelvo_Message_TimelineTrigger_SetTriggerTime
{
	Kelvo_BE<u32> m_uMessageHash;
	Kelvo_BE<f32> m_fTriggerTime;
};
static_assert(sizeof(Kelvo_Message_TimelineTrigger_SetTriggerTime) == 8);

// Messages 17 and 18: the template's signal by name hash.
struct Kelvo_Message_Template_Trigger
{
	Kelvo_BE<u32> m_uNameHash;
};
static_assert(sizeof(Kelvo_Message_Template_Trigger) == 4);

// A count (messages 48 and 86), a time in seconds (43, 44, 87) or a GUID (54 to 56).
struct Kelvo_MsgData_Count
{
	Kelvo_BE<s32> m_iValue;
};
static_assert(sizeof(Kelvo_MsgData_Count) == 4);

struct Kelvo_MsgData_Seconds
{
	Kelvo_BE<f32> m_fValue;
};
static_assert(sizeof(Kelvo_MsgData_Seconds) == 4);

struct Kelvo_MsgData_Guid
{
	Kelvo_BE<u32> m_uGuid;
};
static_assert(sizeof(Kelvo_MsgData_Guid) == 4);
