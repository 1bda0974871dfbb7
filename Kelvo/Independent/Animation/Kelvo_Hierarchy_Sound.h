#pragma once
// A sound definition of a skin or an animation: what an animation sound id plays, and how. A table
// of them is kept ascending by id; several entries with one id are variants chosen at random each
// time the sound plays.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_Hierarchy_Sound
{
	s32 m_iAnimSoundID = 0;
	u32 m_uSoundHash = 0;
	f32 m_fVolume = 1.0f;
	f32 m_fInnerRadius = 1.0f;
	f32 m_fOuterRadius = 10.0f;
	f32 m_fPitch = 1.0f;
	u32 m_uSoundEvent = 0;

	// The definition for an id in a table sorted by id, found by bisection; a run of equal ids gives
	// one of them picked by the shared random generator (one draw per lookup of a run). Null when the
	// id is absent or the table empty.
	static const Kelvo_Hierarchy_Sound* Find(const Kelvo_Hierarchy_Sound* pxTable, s32 iCount, s32 iAnimSoundID);
};
