/*
 * Builds server start points from chunk data, writes them back as a chunk buffer or a stream, and
 * switches them by message. Reading and both writers must keep one field order: version,
 * server-entity head, position, orientation, flag word. A list holds each object from constructor
 * to destructor, and a handled message changes the server flag before going on to the client
 * entity.
 */
#include "Kelvo/Independent/Entity/Spawners/Kelvo_ServerEntity_StartPoint.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_ServerEntity_Node.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
Kelvo_Entity_Server* CreateStartPoint(Kelvo_Entity_ChunkData& rxData) { return Kelvo_ServerEntity_StartPoint::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_StartPoint::CLASSIFICATION,
							  CreateStartPoint);

Kelvo_Hashed_List<Kelvo_ServerEntity_StartPoint> Kelvo_ServerEntity_StartPoint::s_xList(kuHashSize);

Kelvo_ServerEntity_StartPoint::Kelvo_ServerEntity_StartPoint(u32 uGuid) : Kelvo_Entity_Server(uGuid)
{
	Classification = CLASSIFICATION;
	SetNeverUpdateClient();
	SetNeverUpdates(true);
	s_xList.Add(this);
}

Kelvo_ServerEntity_StartPoint::~Kelvo_ServerEntity_StartPoint() { s_xList.Remove(this); }

Kelvo_Entity_Server* Kelvo_ServerEntity_StartPoint::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	Kelvo_ServerEntity_StartPoint* pxStartPoint = new Kelvo_ServerEntity_StartPoint(rxData.GetGuid());
	// No result comes back from this call; data cut short show only as a failed cursor, and the
	// object is returned either way.
	pxStartPoint->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxStartPoint;
}

Kelvo_ServerEntity_StartPoint* Kelvo_ServerEntity_StartPoint::FindStartPoint(u32 uGuid)
{
	return Kelvo_ServerEntity_Node::FindLive(s_xList, uGuid);
}

// The data are taken only when read whole; of the flag word only the active bit.
void Kelvo_ServerEntity_StartPoint::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iVersion = rxCursor.ReadS32();
	if (iVersion >= 1)
		Kelvo_Entity_Server::InitialiseFromChunkBuffer(rxCursor);
	if (iVersion != 0 && iVersion != 1)
		return;
	// The stream works over the same cursor, so it continues where the version and the head ended.
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	Kelvo_Vector_3 xPosition;
	Kelvo_Matrix_3x3 xOrientation;
	u32 uFlags = 0;
	xStream >> xPosition >> xOrientation >> uFlags;
	if (xStream.HasReadFailed() || rxCursor.Failed())
	{
		// Failing the cursor passes a stream failure on to its owner, while the members keep their
		// earlier values.
		rxCursor.Fail();
		return;
	}
	m_xPosition = xPosition;
	m_xOrientation = xOrientation;
	// A stored 0x80000003 over the default gives 0x80000000; a stored 0x00000003 gives 0, an
	// inactive start point.
	m_uStartPointFlags = (m_uStartPointFlags & ~kuFlagActive) | (uFlags & kuFlagActive);
}

void Kelvo_ServerEntity_StartPoint::FillInChunkBuffer(char*& rpcCursor)
{
	// kuOwnDataSize counts this word: 4 bytes here, 12 of position, 36 of orientation and 4 of
	// flags make 56.
	Kelvo_Endian::Store<s32>(rpcCursor, kiVersion);
	rpcCursor += 4;
	Kelvo_Entity_Server::FillInChunkBuffer(rpcCursor);
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rpcCursor, kuOwnDataSize);
	xStream << m_xPosition << m_xOrientation << (m_uStartPointFlags & kuFlagActive);
}

void Kelvo_ServerEntity_StartPoint::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiVersion;
	Kelvo_Entity_Server::WriteToChunkStream(rxStream);
	// Unlike the chunk buffer, the stream gets the flag word unmasked.
	rxStream << m_xPosition << m_xOrientation << m_uStartPointFlags;
}

bool Kelvo_ServerEntity_StartPoint::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || (pxMsg->GetMsgID() != 3 && pxMsg->GetMsgID() != 4))
		return false;
	m_uStartPointFlags = pxMsg->GetMsgID() == 3 ? m_uStartPointFlags | kuFlagActive : m_uStartPointFlags & ~kuFlagActive;
	// A repeated 3 or 4 leaves the flag as it was but is still forwarded.
	Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, Guid, false);
	return true;
}
