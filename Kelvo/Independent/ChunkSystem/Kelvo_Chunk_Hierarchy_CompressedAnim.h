#pragma once
// "HCAN": a compressed animation, versions 0 to 5 (later ones are declined): its name, the bone
// table (16-bit entries with flag 0x20, else the old 32-bit entries), packed keys (in the old layout
// below version 5, converted as they are read), key times, bone offsets, then bone lengths, flag
// intervals and by version the box, loop point and sound triggers. An animation of a name already
// loaded is taken and skipped silently. The shared-delta flags are 0x200 and 0x400 here.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Hierarchy_CompressedAnim : Kelvo_Chunk_Header
{
	Kelvo_BE<u32> m_uNumberOfBones;
	Kelvo_BE<f32> m_fDuration;
	Kelvo_BE<f32> m_fSpeed;
	Kelvo_BE<f32> m_fDirection;
	Kelvo_BE<u32> m_uTotalNumberOfKeyFrames;
	Kelvo_BE<u32> m_uTotalNumberOfBoneOffsets;
	Kelvo_BE<u32> m_uNumberOfAnimationFlags;

	// True when the chunk was taken, false when it was declined or refused.
	bool Process(int iFileHandle) const;

	// An old packed key (sign bits of the direction in bits 31..29, angles A and B in 28..20 and
	// 19..11 in steps of pi/512, the scalar part in 10..0 in steps of 1/1024) as a key of today's
	// layout. A scalar part of 1 or more is the identity.
	static u32 ConvertOldKey(u32 uOldKey);
};
static_assert(sizeof(Kelvo_Chunk_Hierarchy_CompressedAnim) == 44, "the HCAN header");
