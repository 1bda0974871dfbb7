#pragma once
// The record of a particle-effect entity's chunk data (classification 33), big-endian, 60 bytes:
// position (3 floats), orientation as a compressed quaternion word, the effect template's name hash,
// the collision plane's position and direction (3 floats each), the seconds since the effect was last
// switched on, the retrigger pause's shortest and longest, and the flag word (bit 31 active, 30
// ignore module linking, 29 sky-box effect, 28 water distorter). Chunks of version 7 hold the
// 52-byte form: the same first 48 bytes, then the flag word with bits 31 to 29 only.
//
// The chunk: the version word (7, 8 or 9; 9 is written), the server entity's head at version 9, the
// record, then the emission volume's record. Also the payload of message 126, the switch-on that
// starts that far into the effect.
#include "Kelvo/Independent/Animation/Kelvo_Comp_Quat_Fast.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_BE_Cursor;
class Kelvo_Chunk_Stream;

struct Kelvo_Entity_PFX_Effect_ChunkData
{
	static constexpr u32 kuSize = 60;
	static constexpr u32 kuV7Size = 52;
	static constexpr u32 kuChunkVersion = 9;

	// m_uFlags.
	static constexpr u32 kuActive = 0x80000000u;
	static constexpr u32 kuIgnoreModuleLinking = 0x40000000u;
	static constexpr u32 kuSkyboxEffect = 0x20000000u;
	static constexpr u32 kuWaterDistorterEffect = 0x10000000u;

	// The record of a chunk version (7: the short one); false when the stream failed, the record
	// then left as it was.
	bool Read(Kelvo_Chunk_Stream& rxStream, u32 uVersion);
	// The record at the cursor when the chunk's version has one; false for a version without one, and
	// for a record cut short, which fails the cursor.
	bool ReadFromChunkBuffer(Kelvo_BE_Cursor& rxCursor, u32 uVersion);
	// The 60-byte record.
	void Write(Kelvo_Chunk_Stream& rxStream) const;

	Kelvo_Matrix_3x3 GetOrientation() const;
	void SetOrientation(const Kelvo_Matrix_3x3& xOrientation);
	static bool HasRecord(u32 uVersion) { return uVersion >= 7 && uVersion <= 9; }

	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Comp_Quat_Fast m_xOrientation{0};
	u32 m_uEffectTemplateHash = 0;
	Kelvo_Vector_3 m_xCollisionPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xCollisionDirection = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	f32 m_fTimeSinceLastActivateMessage = 0.0f;
	f32 m_fMinRetriggerTime = 0.0f;
	f32 m_fMaxRetriggerTime = 0.0f;
	u32 m_uFlags = 0;
};

// Message 126.
struct Kelvo_MsgData_PFX_Effect_Start
{
	Kelvo_BE<f32> m_fTimeSinceLastActivateMessage;
};
static_assert(sizeof(Kelvo_MsgData_PFX_Effect_Start) == 4);
