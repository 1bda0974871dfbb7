#pragma once
// The payloads of the look-at trigger's messages, as big-endian records.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

// Message 121, server to client twin: the settings the client's camera test needs. Bytes marked
// unused are written 0.
struct Kelvo_Message_LookAtTrigger_Create
{
	u8 m_ucActive;
	u8 m_aucUnused0[3];
	Kelvo_BE<f32> m_fMaxDistance;
	Kelvo_BE<f32> m_fMinDistance;
	u8 m_ucUseScreenArea;
	u8 m_aucUnused1[3];
	// With the screen area the edge and centre dead zones, else the cosines of the largest and
	// smallest angle.
	Kelvo_BE<f32> m_fFirstFloat;
	Kelvo_BE<f32> m_fSecondFloat;
	u8 m_ucUseLOS;
	u8 m_ucTriggerOnNotLooking;
	u8 m_aucUnused2[2];
	Kelvo_BE<f32> m_fInwardConeCosMaxAngle;
	u8 m_ucAdjustForFOV;
	u8 m_aucUnused3[3];
	// n: the player of GUID 1000 + n alone; -1 any local player; -2 none.
	Kelvo_BE<s32> m_iSpecifiedPlayer;
	Kelvo_BE<f32> m_afPosition[3];
	Kelvo_BE<f32> m_afDirection[3];
};
static_assert(sizeof(Kelvo_Message_LookAtTrigger_Create) == 64);

// Message 122, client twin to server: its count of viewers changed.
struct Kelvo_Message_LookAtTrigger_Count
{
	Kelvo_BE<s32> m_iPrevious;
	Kelvo_BE<s32> m_iNew;
};
static_assert(sizeof(Kelvo_Message_LookAtTrigger_Count) == 8);

// Message 90, server to client twin: the client update, the active flag (0 or 1).
struct Kelvo_Message_LookAtTrigger_Update
{
	u8 m_ucActive;
};
static_assert(sizeof(Kelvo_Message_LookAtTrigger_Update) == 1);
