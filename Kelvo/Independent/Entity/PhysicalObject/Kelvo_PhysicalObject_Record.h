#pragma once
// The physical object's record in level data, read by the server physical object (versions 9 to 16)
// and by the client physical object (version 16): 72 bytes, 76 with the animation end time (versions
// 14 to 16), 84 for version 11 (12 more bytes carrying nothing read). Big-endian, in this order.
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

class Kelvo_BE_Cursor;

struct Kelvo_PhysicalObject_Record
{
	static constexpr u32 kuSize = 76;
	static constexpr u32 kuShortSize = 72;
	static constexpr u32 kuVersion11Size = 84;

	Kelvo_Vector_3 m_xPosition;
	Kelvo_Quat m_xOrientation;
	f32 m_fHealth;
	u32 m_uFileID, m_uSkinID, m_uAnimID, m_uAnimFileID;
	s32 m_iAnimFlags, m_iBBIndex;
	u32 m_uFlags, m_uPhysicalObjectFlags;
	f32 m_fAnimTimer;
	s16 m_sTextureAnimationSpeed;
	u8 m_ucTextureAnimationSequence;
	u8 m_ucNumLinks;
	f32 m_fAnimEndTime; // records of 76 bytes and more; 0 otherwise

	// A record of uSize bytes at the cursor; false, with the cursor failed, when fewer remain.
	bool Read(Kelvo_BE_Cursor& rxCursor, u32 uSize);
};
