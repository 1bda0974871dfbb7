// The physical object's record in level data (chunk buffer, versions 9 to 16 read, 16 written) and in
// saves (the stream form), with the conversions made while loading older data.
//
// Level data, big-endian: the version word; from version 15 the common head; the record (76 bytes;
// 72 before version 14 and for 9, 10 and 12; 84 for 11); for versions 9 to 14 the event count and
// events after the record; from version 13 the record's link count of navigation connections as rows
// of (u16 waypoint, u16 connection). Everything is read through the bounded cursor: data cut short
// fails it, and the chunk's owner refuses the entity.
#include <initializer_list>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObject_Record.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"

namespace
{
constexpr u32 kuKeptFlags = Kelvo_ServerEntity_PhysicalObject::kuIsDestructible |
							Kelvo_ServerEntity_PhysicalObject::kuBlockedLinks;

typedef Kelvo_PhysicalObject_Record Record;

// The health, the model and its animation, the physical-object flags and the extents type.
void StoreModel(Kelvo_ServerEntity_PhysicalObject& rxObject, const Record& rxRecord)
{
	rxObject.m_fHealth = rxRecord.m_fHealth;
	rxObject.m_uFileID = rxRecord.m_uFileID;
	rxObject.m_uSkinID = rxRecord.m_uSkinID;
	rxObject.m_uAnimID = rxRecord.m_uAnimID;
	rxObject.m_uAnimFileID = rxRecord.m_uAnimFileID;
	rxObject.m_iAnimFlags = rxRecord.m_iAnimFlags;
	rxObject.m_uPhysicalObjectFlags = rxRecord.m_uPhysicalObjectFlags;
	rxObject.m_iBBIndex = rxRecord.m_iBBIndex;
}

// The writers' quaternion: the trace method's, normalised (a zero one stays as it is).
Kelvo_Quat StoredQuat(const Kelvo_Matrix_3x3& xOrientation)
{
	Kelvo_Quat xQuat = Kelvo_ServerEntity_PhysicalObject::QuatFromMatrix(xOrientation);
	xQuat.Normalise();
	return xQuat;
}

void StoreF32(char*& rpcCursor, f32 f)
{
	Kelvo_Endian::Store<f32>(rpcCursor, f);
	rpcCursor += 4;
}
template <typename T> void Store(char*& rpcCursor, T x)
{
	Kelvo_Endian::Store<T>(rpcCursor, x);
	rpcCursor += sizeof(T);
}
} // namespace

void Kelvo_ServerEntity_PhysicalObject::FreeLinksToBlock()
{
	delete[] m_pxLinksToBlock;
	m_pxLinksToBlock = nullptr;
	m_ucNumLinksToBlock = 0;
}

void Kelvo_ServerEntity_PhysicalObject::ReplaceLinksToBlock(u8 ucCount, const u8* pucRows)
{
	FreeLinksToBlock();
	if (ucCount == 0)
		return;
	m_pxLinksToBlock = new Kelvo_AI_NavConnection_Index[ucCount];
	m_ucNumLinksToBlock = ucCount;
	for (u32 i = 0; i < ucCount; ++i)
	{
		m_pxLinksToBlock[i].m_usWaypointIndex = Kelvo_Endian::Load<u16>(pucRows + kuLinkRowSize * i);
		m_pxLinksToBlock[i].m_usConnectionIndex = Kelvo_Endian::Load<u16>(pucRows + kuLinkRowSize * i + 2);
	}
}

void Kelvo_ServerEntity_PhysicalObject::PlaceFromRecord(const Kelvo_Vector_3& xPosition, const Kelvo_Quat& xOrientation)
{
	const Kelvo_Matrix_3x3 xMatrix = MatrixFromQuat(xOrientation);
	if (m_pxDynamicObject)
		m_pxDynamicObject->TeleportTo(xPosition);
	SetPosition(xPosition);
	SetOrientation(xMatrix);
}

void Kelvo_ServerEntity_PhysicalObject::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	if (uVersion >= 15)
		Kelvo_Entity_Server::InitialiseFromChunkBuffer(rxCursor);
	if (uVersion >= 13 && uVersion <= 16)
		ReadRecordFromChunkBuffer(rxCursor, uVersion);
	else if (uVersion >= 9 && uVersion <= 12)
		ReadOldRecordFromChunkBuffer(rxCursor, uVersion);
	if (rxCursor.Failed())
		return;
	m_uFlags &= kuKeptFlags;
	UpgradeFlags(uVersion);
	UpdateWaypointLinkBlocks(false);
}

// Versions 13 to 16: the fields, the body's collision volume, (13 and 14) the events, the link rows,
// then the placement.
void Kelvo_ServerEntity_PhysicalObject::ReadRecordFromChunkBuffer(Kelvo_BE_Cursor& rxCursor, u32 uVersion)
{
	Record xRecord;
	if (!xRecord.Read(rxCursor, uVersion == 13 ? kuShortRecordSize : kuRecordSize))
		return;
	StoreModel(*this, xRecord);
	if (uVersion == 15 && (m_uPhysicalObjectFlags & kuFlagStatic))
		m_uPhysicalObjectFlags |= kuFlagBlockWaypointExpansion;
	ResetCollisionObject();
	m_uFlags = xRecord.m_uFlags & ~kuBlockedLinks;
	if (uVersion <= 14)
		ReadEventsFromChunkBuffer(rxCursor);
	m_fAnimTimer = xRecord.m_fAnimTimer;
	if (uVersion >= 14)
		m_fAnimEndTime = xRecord.m_fAnimEndTime;
	m_sTextureAnimationSpeed = xRecord.m_sTextureAnimationSpeed;
	m_ucTextureAnimationSequence = xRecord.m_ucTextureAnimationSequence;
	if (xRecord.m_ucNumLinks != 0)
	{
		const u8* pucRows = rxCursor.TakeArray(xRecord.m_ucNumLinks, kuLinkRowSize);
		if (!pucRows)
			return;
		ReplaceLinksToBlock(xRecord.m_ucNumLinks, pucRows);
	}
	PlaceFromRecord(xRecord.m_xPosition, xRecord.m_xOrientation);
}

// Versions 9 to 12: the placement first, then the fields and the events; no link rows.
void Kelvo_ServerEntity_PhysicalObject::ReadOldRecordFromChunkBuffer(Kelvo_BE_Cursor& rxCursor, u32 uVersion)
{
	Record xRecord;
	if (!xRecord.Read(rxCursor, uVersion == 11 ? kuVersion11RecordSize : kuShortRecordSize))
		return;
	PlaceFromRecord(xRecord.m_xPosition, xRecord.m_xOrientation);
	StoreModel(*this, xRecord);
	ResetCollisionObject();
	m_uFlags = xRecord.m_uFlags & ~kuBlockedLinks;
	ReadEventsFromChunkBuffer(rxCursor);
	m_fAnimTimer = xRecord.m_fAnimTimer;
	m_sTextureAnimationSpeed = xRecord.m_sTextureAnimationSpeed;
	m_ucTextureAnimationSequence = xRecord.m_ucTextureAnimationSequence;
}

// Older data's flags in today's places: before version 10 the bits 8 to 23 sat 8 lower; version 7
// brought the physics-object mark and version 8 the no-collisions bit.
void Kelvo_ServerEntity_PhysicalObject::UpgradeFlags(u32 uVersion)
{
	u32 uFlags = m_uPhysicalObjectFlags;
	if (uVersion < 10)
		uFlags = ((uFlags << 8) & 0xFFFF0000u) | (uFlags & 0xFFu);
	if (uVersion < 7)
		uFlags |= kuFlagPhysicsObject;
	if (uVersion < 8)
		uFlags &= ~kuFlagNoCollisions;
	m_uPhysicalObjectFlags = m_uSkinID != 0 ? uFlags | kuFlagHasSkin : uFlags & ~kuFlagHasSkin;
}

u32 Kelvo_ServerEntity_PhysicalObject::GetChunkBufferSize()
{
	return Kelvo_Entity_Server::GetChunkBufferSize() + 4 + kuRecordSize + kuLinkRowSize * m_ucNumLinksToBlock;
}

void Kelvo_ServerEntity_PhysicalObject::FillInChunkBuffer(char*& rpcCursor)
{
	Store<u32>(rpcCursor, kuChunkVersion);
	Kelvo_Entity_Server::FillInChunkBuffer(rpcCursor);
	const Kelvo_Vector_3& rxPosition = GetPosition();
	const Kelvo_Quat xQuat = StoredQuat(GetOrientation());
	for (f32 f : {rxPosition.x, rxPosition.y, rxPosition.z, xQuat.x, xQuat.y, xQuat.z, xQuat.w, m_fHealth})
		StoreF32(rpcCursor, f);
	for (u32 u : {m_uFileID, m_uSkinID, m_uAnimID, m_uAnimFileID, u32(m_iAnimFlags), u32(m_iBBIndex), m_uFlags,
				  m_uPhysicalObjectFlags})
		Store<u32>(rpcCursor, u);
	StoreF32(rpcCursor, m_fAnimTimer);
	Store<s16>(rpcCursor, m_sTextureAnimationSpeed);
	Store<u8>(rpcCursor, m_ucTextureAnimationSequence);
	Store<u8>(rpcCursor, m_ucNumLinksToBlock);
	StoreF32(rpcCursor, m_fAnimEndTime);
	for (u32 i = 0; i < m_ucNumLinksToBlock; ++i)
	{
		Store<u16>(rpcCursor, m_pxLinksToBlock[i].m_usWaypointIndex);
		Store<u16>(rpcCursor, m_pxLinksToBlock[i].m_usConnectionIndex);
	}
}

// The stream form: the same fields one by one, the animation end time always, then padding to a
// multiple of 4 bytes of the chunk so far, then the link rows.
void Kelvo_ServerEntity_PhysicalObject::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << s32(kuChunkVersion);
	Kelvo_Entity_Server::WriteToChunkStream(rxStream);
	rxStream << GetPosition() << StoredQuat(GetOrientation()) << m_fHealth;
	rxStream << m_uFileID << m_uSkinID << m_uAnimID << m_uAnimFileID << m_iAnimFlags << m_iBBIndex;
	rxStream << m_uFlags << m_uPhysicalObjectFlags << m_fAnimTimer << m_sTextureAnimationSpeed;
	rxStream << m_ucTextureAnimationSequence << m_ucNumLinksToBlock << m_fAnimEndTime;
	rxStream.WritePadding(u32(4 - rxStream.GetChunkSize()) & 3, 0);
	for (u32 i = 0; i < m_ucNumLinksToBlock; ++i)
		rxStream << m_pxLinksToBlock[i].m_usWaypointIndex << m_pxLinksToBlock[i].m_usConnectionIndex;
}

// Whatever the version read, the fields are read in the order written. A stream that runs out is
// marked failed and leaves the object as it was from that point.
void Kelvo_ServerEntity_PhysicalObject::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	Kelvo_Entity_Server::ReadFromChunkStream(rxStream);
	Kelvo_Vector_3 xPosition(0.0f, 0.0f, 0.0f);
	Kelvo_Quat xOrientation(0.0f, 0.0f, 0.0f, 1.0f);
	u32 uFlags = 0;
	u8 ucNumLinks = 0;
	rxStream >> xPosition >> xOrientation >> m_fHealth;
	rxStream >> m_uFileID >> m_uSkinID >> m_uAnimID >> m_uAnimFileID >> m_iAnimFlags >> m_iBBIndex;
	if (rxStream.HasReadFailed())
		return;
	ResetCollisionObject();
	rxStream >> uFlags >> m_uPhysicalObjectFlags >> m_fAnimTimer >> m_sTextureAnimationSpeed;
	rxStream >> m_ucTextureAnimationSequence >> ucNumLinks >> m_fAnimEndTime;
	m_uFlags = uFlags & ~kuBlockedLinks;
	rxStream.SkipPadding(u32(4 - rxStream.GetChunkSize()) & 3);
	if (rxStream.HasReadFailed() || u64(ucNumLinks) * kuLinkRowSize > rxStream.GetBytesLeft())
	{
		rxStream.MarkReadFailed();
		return;
	}
	u8 aucRows[kuMaxLinksToBlock * kuLinkRowSize];
	if (ucNumLinks != 0 && rxStream.Read(ucNumLinks * kuLinkRowSize, aucRows) == 0)
		return;
	ReplaceLinksToBlock(ucNumLinks, aucRows);
	PlaceFromRecord(xPosition, xOrientation);
	UpdateWaypointLinkBlocks(false);
}
