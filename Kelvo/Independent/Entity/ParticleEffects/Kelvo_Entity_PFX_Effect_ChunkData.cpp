/*
 * Moves the particle-effect record between a stream and its fields, and converts the orientation
 * between a matrix and a packed quaternion. Write has one form only, so its field order must match
 * what Read expects from version 8 on.
 */
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_Entity_PFX_Effect_ChunkData.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"

bool Kelvo_Entity_PFX_Effect_ChunkData::Read(Kelvo_Chunk_Stream& rxStream, u32 uVersion)
{
	Kelvo_Entity_PFX_Effect_ChunkData xRead;
	rxStream >> xRead.m_xPosition >> xRead.m_xOrientation >> xRead.m_uEffectTemplateHash;
	rxStream >> xRead.m_xCollisionPosition >> xRead.m_xCollisionDirection >> xRead.m_fTimeSinceLastActivateMessage;
	// Version 7 lacks these 8 bytes, the difference between 52 and 60. Both times then stay 0,
	// which the client entity takes as no retrigger pause.
	if (uVersion >= 8)
		rxStream >> xRead.m_fMinRetriggerTime >> xRead.m_fMaxRetriggerTime;
	rxStream >> xRead.m_uFlags;
	// One check after all the reads is enough, because they went into a temporary.
	if (rxStream.HasReadFailed())
		return false;
	*this = xRead;
	return true;
}

bool Kelvo_Entity_PFX_Effect_ChunkData::ReadFromChunkBuffer(Kelvo_BE_Cursor& rxCursor, u32 uVersion)
{
	if (!HasRecord(uVersion) || rxCursor.Failed())
		return false;
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	if (Read(xStream, uVersion))
		return true;
	rxCursor.Fail();
	return false;
}

void Kelvo_Entity_PFX_Effect_ChunkData::Write(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << m_xPosition << m_xOrientation << m_uEffectTemplateHash << m_xCollisionPosition << m_xCollisionDirection;
	rxStream << m_fTimeSinceLastActivateMessage << m_fMinRetriggerTime << m_fMaxRetriggerTime << m_uFlags;
}

Kelvo_Matrix_3x3 Kelvo_Entity_PFX_Effect_ChunkData::GetOrientation() const
{
	Kelvo_Quat xQuat;
	m_xOrientation.Decode(xQuat);
	Kelvo_Matrix_3x3 xOrientation;
	xQuat.ToMatrix(xOrientation);
	return xOrientation;
}

void Kelvo_Entity_PFX_Effect_ChunkData::SetOrientation(const Kelvo_Matrix_3x3& xOrientation)
{
	// A quaternion holds rotation only, so scale or shear in the matrix is not kept.
	m_xOrientation.uBits = Kelvo_Comp_Quat_Fast::Pack(Kelvo_Quat(xOrientation));
}
