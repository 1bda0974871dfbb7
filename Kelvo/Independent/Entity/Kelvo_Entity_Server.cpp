/*
 * Manages the life of a server entity in the shared lists and moves its event table between
 * memory, chunk buffers and chunk streams. The constructor settles the GUID and joins three lists,
 * which the destructor leaves again. Both loading paths check the event count against the data
 * that is really there and then meet in ReplaceEvents, which builds the table that
 * SendMessagesForEvent searches. The reading, writing and skipping functions must agree on one
 * layout, because a derived class's data starts where the common head ends.
 */
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_Handler.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

Kelvo_Combined_List<Kelvo_Entity_Server> Kelvo_Entity_Server::s_xList(Kelvo_Entity_Server::HASH_SIZE);
Kelvo_Classified_List<Kelvo_Entity_Server> Kelvo_Entity_Server::s_xUpdateableList;

Kelvo_Entity_Server::Kelvo_Entity_Server(u32 uGuid)
{
	// The GUID has to be final before the lists below are joined, since the registry files the
	// entity by it.
	if (uGuid == NO_GUID)
		Kelvo_Entity_System::RegisterServerEntity(this, true);
	else
		Guid = uGuid;
	s_xList.Add(this);
	Kelvo_Entity_System::s_xPeriodicClientUpdateList.AddToList(this);
	s_xUpdateableList.Add(this);
}

Kelvo_Entity_Server::~Kelvo_Entity_Server()
{
	Kelvo_Entity_System::s_xPeriodicClientUpdateList.RemoveFromList(this);
	delete[] m_pxEvents;
	s_xUpdateableList.Remove(this);
	s_xList.Remove(this);
}

bool Kelvo_Entity_Server::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != 2)
		return false;
	SetThisAndClientsAsDestroyed();
	return true;
}

void Kelvo_Entity_Server::SetThisAndClientsAsDestroyed()
{
	// Marked before the send, because delivery is synchronous and receivers may look at this
	// entity before Send returns. The mark also stands when no message can be made.
	SetAsDestroyed();
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(2, 0, 0, nullptr);
	if (!pxMsg)
		return;
	pxMsg->To = Kelvo_Network::TO_CLIENT_ENTITY;
	// A client entity is looked up by the sender's GUID, so this is what leads the message to the
	// twin.
	pxMsg->From = Guid;
	pxMsg->UseGuaranteedDelivery();
	Kelvo_Network::Send(pxMsg, true, true);
}

void Kelvo_Entity_Server::SetAlwaysUpdateClient(bool bAlways)
{
	Kelvo_Entity_System::s_xPeriodicClientUpdateList.SetAlwaysUpdate(this, bAlways);
}

void Kelvo_Entity_Server::SetNeverUpdateClient() { Kelvo_Entity_System::s_xPeriodicClientUpdateList.RemoveFromList(this); }

void Kelvo_Entity_Server::RequestClientUpdate() { Kelvo_Entity_System::s_xPeriodicClientUpdateList.UpdateNeeded(this); }

int Kelvo_Entity_Server::GetClientUpdateMode() const
{
	return Kelvo_Entity_System::s_xPeriodicClientUpdateList.GetUpdateMode(Guid);
}

void Kelvo_Entity_Server::SetNeverUpdates(bool bNever)
{
	if (bNever)
	{
		s_xUpdateableList.Remove(this);
		return;
	}
	// 999 means no GUID and identifies nobody, so such an entity is added without a search.
	if (Guid != NO_GUID)
	{
		s_xUpdateableList.FileUnclassified();
		const u32 uGuid = Guid;
		// A node marked destroyed does not count as present, so an entity that reuses its GUID can
		// still join.
		if (s_xUpdateableList.FindIf([uGuid](const Kelvo_Entity_Server& rxEntity) {
				return rxEntity.GetGuid() == uGuid && !rxEntity.IsReadyToBeDestroyed();
			}))
			return;
	}
	s_xUpdateableList.Add(this);
}

void Kelvo_Entity_Server::SendMessagesForEvent(int iEvent)
{
	for (s32 i = 0; i < m_iNumberOfEvents; ++i)
	{
		const Kelvo_EventAndMessage& rxRow = m_pxEvents[i];
		// Event IDs are unsigned 16-bit values compared as int, so a negative event matches no
		// row. Several rows may share an event, hence no early exit.
		if (rxRow.m_usEventID == iEvent && rxRow.m_usMessageBlockID != NO_MESSAGE_BLOCK)
			Kelvo_StaticMessage_System::s_xHandler.SendMessages(rxRow.m_usMessageBlockID, Guid, 0.0f);
	}
}

// Must equal what FillInChunkBuffer writes: three events need 8 + 4 * 3 = 20 bytes. An override
// that adds data has to grow both together.
u32 Kelvo_Entity_Server::GetChunkBufferSize() { return HEAD_SIZE + EVENT_ROW_SIZE * u32(m_iNumberOfEvents); }

void Kelvo_Entity_Server::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_Endian::Store<u32>(rpcCursor, 0);
	Kelvo_Endian::Store<u32>(rpcCursor + 4, u32(m_iNumberOfEvents));
	// The cursor is passed by reference, so a derived class can go on writing right behind the
	// head.
	rpcCursor += HEAD_SIZE;
	for (s32 i = 0; i < m_iNumberOfEvents; ++i)
	{
		Kelvo_Endian::Store<u16>(rpcCursor, m_pxEvents[i].m_usEventID);
		Kelvo_Endian::Store<u16>(rpcCursor + 2, m_pxEvents[i].m_usMessageBlockID);
		rpcCursor += EVENT_ROW_SIZE;
	}
}

void Kelvo_Entity_Server::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	rxCursor.Skip(4);
	ReadEventsFromChunkBuffer(rxCursor);
}

// A count whose rows are not in the buffer fails the cursor and leaves the entity without events.
void Kelvo_Entity_Server::ReadEventsFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uCount = rxCursor.ReadU32();
	const u8* pucRows = rxCursor.TakeArray(uCount, EVENT_ROW_SIZE);
	// The rows are checked before anything is allocated, so a corrupt count cannot cause a huge
	// allocation.
	if (!pucRows)
	{
		m_iNumberOfEvents = 0;
		return;
	}
	ReplaceEvents(uCount, pucRows);
}

void Kelvo_Entity_Server::ReplaceEvents(u32 uCount, const u8* pucRows)
{
	m_iNumberOfEvents = s32(uCount);
	// With a count of 0 the old array stays allocated but is not read, as the loops over the table
	// go by the count. The next non-zero count or the destructor frees it.
	if (uCount == 0)
		return;
	delete[] m_pxEvents;
	m_pxEvents = new Kelvo_EventAndMessage[uCount];
	for (u32 i = 0; i < uCount; ++i)
	{
		// Row i starts at byte 4 * i, so row 2 has its event at bytes 8 and 9 and its block at
		// bytes 10 and 11.
		m_pxEvents[i].m_usEventID = Kelvo_Endian::Load<u16>(pucRows + EVENT_ROW_SIZE * i);
		m_pxEvents[i].m_usMessageBlockID = Kelvo_Endian::Load<u16>(pucRows + EVENT_ROW_SIZE * i + 2);
	}
}

void Kelvo_Entity_Server::SkipDataInChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	rxCursor.Skip(4);
	const u32 uCount = rxCursor.ReadU32();
	// The rows are taken only to move the cursor past them; their content is not looked at.
	rxCursor.TakeArray(uCount, EVENT_ROW_SIZE);
}

void Kelvo_Entity_Server::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// Same layout as FillInChunkBuffer, as the stream reader hands its raw rows to the same
	// ReplaceEvents.
	rxStream << s32(0) << m_iNumberOfEvents;
	for (s32 i = 0; i < m_iNumberOfEvents; ++i)
		rxStream << m_pxEvents[i].m_usEventID << m_pxEvents[i].m_usMessageBlockID;
}

namespace
{
// The count of a common head in a stream, after its version value; -1, with the stream failed, for a
// negative count or one whose rows the stream does not hold.
s32 ReadHeadCount(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0, iCount = 0;
	rxStream >> iVersion >> iCount;
	// The product is formed in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits
	// and pass. The test for a negative count must come before the cast to u64.
	if (rxStream.HasReadFailed() || iCount < 0 ||
		u64(iCount) * Kelvo_Entity_Server::EVENT_ROW_SIZE > rxStream.GetBytesLeft())
	{
		rxStream.MarkReadFailed();
		return -1;
	}
	return iCount;
}
} // namespace

// The rows are read whole before the table is replaced; a bad count leaves the entity without events.
void Kelvo_Entity_Server::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	const s32 iCount = ReadHeadCount(rxStream);
	if (iCount <= 0)
	{
		m_iNumberOfEvents = iCount < 0 ? 0 : iCount;
		return;
	}
	u8* pucRows = new u8[size_t(iCount) * EVENT_ROW_SIZE];
	if (rxStream.Read(u32(iCount) * EVENT_ROW_SIZE, pucRows) == 0)
		m_iNumberOfEvents = 0;
	else
		ReplaceEvents(u32(iCount), pucRows);
	// ReplaceEvents has copied the values out, so the temporary rows are freed on success and
	// failure alike.
	delete[] pucRows;
}

void Kelvo_Entity_Server::SkipDataInChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	const s32 iCount = ReadHeadCount(rxStream);
	// For -1 the stream has already been marked as failed, and for 0 there are no rows to step
	// over.
	if (iCount > 0)
		rxStream.Skip(u32(iCount) * EVENT_ROW_SIZE);
}
