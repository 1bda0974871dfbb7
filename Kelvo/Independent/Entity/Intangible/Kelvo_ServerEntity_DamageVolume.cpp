/*
 * Holds the state of a damage volume for a derived class to act on. Loading and the two switch
 * messages both write the flags word, which IsActive and its companions read. FillInChunkBuffer
 * and InitialiseFromChunkBuffer share one 40-byte layout, so a change to either needs the same
 * change in the other and in the size.
 */
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_DamageVolume.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

Kelvo_Hashed_List<Kelvo_ServerEntity_DamageVolume> Kelvo_ServerEntity_DamageVolume::s_xList(kuHashSize);

Kelvo_ServerEntity_DamageVolume::Kelvo_ServerEntity_DamageVolume(u32 uGuid) : Kelvo_Entity_Server(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
	SetNeverUpdateClient();
}

Kelvo_ServerEntity_DamageVolume::~Kelvo_ServerEntity_DamageVolume() { s_xList.Remove(this); }

bool Kelvo_ServerEntity_DamageVolume::HandleMessage(const Kelvo_Message* pxMsg)
{
	// A null message gets ID 0, which is neither switch, and so goes on to the server entity.
	const u16 usID = pxMsg ? pxMsg->GetMsgID() : 0;
	if (usID != MSG_ACTIVATE && usID != MSG_DEACTIVATE)
		return Kelvo_Entity_Server::HandleMessage(pxMsg);
	m_uDVFlags = usID == MSG_ACTIVATE ? m_uDVFlags | kuFlagActive : m_uDVFlags & ~kuFlagActive;
	return true;
}

// The 4 is the version word in front of the head; the sum must match how far FillInChunkBuffer
// moves the cursor.
u32 Kelvo_ServerEntity_DamageVolume::GetChunkBufferSize() { return Kelvo_Entity_Server::GetChunkBufferSize() + 4 + kuDataSize; }

void Kelvo_ServerEntity_DamageVolume::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_Endian::Store<s32>(rpcCursor, kiVersion);
	rpcCursor += 4;
	Kelvo_Entity_Server::FillInChunkBuffer(rpcCursor);
	for (u32 i = 0; i < 6; ++i)
		Kelvo_Endian::Store<f32>(rpcCursor + 4 * i, m_xVolume.m_fElement[i]);
	// The six bounds fill offsets 0 to 23, and the damage and three words the rest up to 40.
	Kelvo_Endian::Store<f32>(rpcCursor + 24, m_fDamagePerSec);
	Kelvo_Endian::Store<u32>(rpcCursor + 28, m_uDVFlags & (kuFlagInstantKill | kuFlagActive | kuFlagSilentKill));
	Kelvo_Endian::Store<u32>(rpcCursor + 32, m_uObjectTypeFlags);
	Kelvo_Endian::Store<u32>(rpcCursor + 36, m_uDamageTypeFlags);
	rpcCursor += kuDataSize;
}

// Nothing changes unless the whole record is there.
void Kelvo_ServerEntity_DamageVolume::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iVersion = rxCursor.ReadS32();
	// Older records have no head, so their box follows the version directly.
	if (iVersion >= 4)
		Kelvo_Entity_Server::InitialiseFromChunkBuffer(rxCursor);
	const u8* pucData = rxCursor.Take(kuDataSize);
	if (!pucData)
		return;
	for (u32 i = 0; i < 6; ++i)
		m_xVolume.m_fElement[i] = Kelvo_Endian::Load<f32>(pucData + 4 * i);
	m_fDamagePerSec = Kelvo_Endian::Load<f32>(pucData + 24);
	const u32 uRead = iVersion >= 3 ? kuFlagInstantKill | kuFlagActive | kuFlagSilentKill : kuFlagInstantKill | kuFlagActive;
	// Bits outside the mask keep their present value. With flags 0x20000000, a version 2 record
	// holding 0x40000000 gives 0x60000000: active is taken from the record and silent kill stays
	// as it was.
	m_uDVFlags = (m_uDVFlags & ~uRead) | (Kelvo_Endian::Load<u32>(pucData + 28) & uRead);
	m_uObjectTypeFlags = Kelvo_Endian::Load<u32>(pucData + 32);
	m_uDamageTypeFlags = Kelvo_Endian::Load<u32>(pucData + 36);
}

void Kelvo_ServerEntity_DamageVolume::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiVersion;
	Kelvo_Entity_Server::WriteToChunkStream(rxStream);
	for (f32 fBound : m_xVolume.m_fElement)
		rxStream << fBound;
	rxStream << m_fDamagePerSec << m_uDVFlags << m_uObjectTypeFlags << m_uDamageTypeFlags;
}
