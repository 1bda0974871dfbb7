#pragma once
// The creation message (32769) of the movement behaviours: where to go (or what to get away from),
// how near counts as there (or how far as away), the entity followed or fled (999 none), whether to
// stand still on arrival and whether to walk rather than run. A behaviour that wants movement fills
// one, has its brain make the movement behaviour with it and lets the message go.
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"

struct Quor_Msg_Create_Movement_Behaviour
{
	static constexpr u16 MSG_ID = 32769;

	Kelvo_BE_Vector_3 m_xPosition;
	Kelvo_BE<f32> m_fRange;
	Kelvo_BE<u32> m_uTargetGuid;
	u8 m_bStopAtEnd;	// bit 0
	u8 m_bWalkDontRun; // bit 0
	u8 m_aucPadding[2];

	// Every byte written, the padding zero.
	static Quor_Msg_Create_Movement_Behaviour Make(const Kelvo_Vector_3& xPosition, f32 fRange, u32 uTargetGuid,
												   bool bStopAtEnd, bool bWalkDontRun)
	{
		Quor_Msg_Create_Movement_Behaviour x;
		x.m_xPosition.Set(xPosition);
		x.m_fRange = fRange;
		x.m_uTargetGuid = uTargetGuid;
		x.m_bStopAtEnd = bStopAtEnd ? 1 : 0;
		x.m_bWalkDontRun = bWalkDontRun ? 1 : 0;
		x.m_aucPadding[0] = x.m_aucPadding[1] = 0;
		return x;
	}
};
static_assert(sizeof(Quor_Msg_Create_Movement_Behaviour) == 24);
