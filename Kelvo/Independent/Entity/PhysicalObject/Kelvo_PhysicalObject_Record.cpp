/*
 * Decodes a physical object's record field by field; the order of the reads is the file layout and
 * must not change.
 */
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObject_Record.h"

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

bool Kelvo_PhysicalObject_Record::Read(Kelvo_BE_Cursor& rxCursor, u32 uSize)
{
	// The sub-cursor limits the reads below to this record's uSize bytes.
	Kelvo_BE_Cursor xRecord = rxCursor.Sub(uSize);
	if (xRecord.Failed())
		return false;
	m_xPosition.x = xRecord.ReadF32();
	m_xPosition.y = xRecord.ReadF32();
	m_xPosition.z = xRecord.ReadF32();
	m_xOrientation.x = xRecord.ReadF32();
	m_xOrientation.y = xRecord.ReadF32();
	m_xOrientation.z = xRecord.ReadF32();
	m_xOrientation.w = xRecord.ReadF32();
	m_fHealth = xRecord.ReadF32();
	m_uFileID = xRecord.ReadU32();
	m_uSkinID = xRecord.ReadU32();
	m_uAnimID = xRecord.ReadU32();
	m_uAnimFileID = xRecord.ReadU32();
	m_iAnimFlags = xRecord.ReadS32();
	m_iBBIndex = xRecord.ReadS32();
	m_uFlags = xRecord.ReadU32();
	m_uPhysicalObjectFlags = xRecord.ReadU32();
	m_fAnimTimer = xRecord.ReadF32();
	m_sTextureAnimationSpeed = xRecord.ReadS16();
	m_ucTextureAnimationSequence = xRecord.ReadU8();
	m_ucNumLinks = xRecord.ReadU8();
	// The fields above take 72 bytes, so a short record has nothing left here and gets 0.
	m_fAnimEndTime = uSize >= kuSize ? xRecord.ReadF32() : 0.0f;
	return true;
}
