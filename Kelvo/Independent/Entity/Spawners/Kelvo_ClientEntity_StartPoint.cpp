/*
 * Makes client start points from a chunk's stream and keeps each one in a hashed list from its
 * constructor to its destructor. The registered creator passes the chunk's GUID and stream through
 * Create, which builds the object with its defaults and then reads over them. After that,
 * HandleMessage changes a single bit of the flag word.
 */
#include "Kelvo/Independent/Entity/Spawners/Kelvo_ClientEntity_StartPoint.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_ServerEntity_Node.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
Kelvo_Entity_Client* CreateClientStartPoint(Kelvo_Entity_ChunkData& rxData) { return Kelvo_ClientEntity_StartPoint::CreateFromChunk(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xClientCreators, Kelvo_ClientEntity_StartPoint::CLASSIFICATION,
							  CreateClientStartPoint);

Kelvo_Hashed_List<Kelvo_ClientEntity_StartPoint> Kelvo_ClientEntity_StartPoint::s_xList(kuHashSize);

Kelvo_ClientEntity_StartPoint::Kelvo_ClientEntity_StartPoint(u32 uGuid) : Kelvo_Entity_Client(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Kelvo_ClientEntity_StartPoint::~Kelvo_ClientEntity_StartPoint() { s_xList.Remove(this); }

Kelvo_ClientEntity_StartPoint* Kelvo_ClientEntity_StartPoint::Create(u32 uGuid, Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_ClientEntity_StartPoint* pxStartPoint = new Kelvo_ClientEntity_StartPoint(uGuid);
	pxStartPoint->ReadFromChunkStream(rxStream);
	return pxStartPoint;
}

Kelvo_Entity_Client* Kelvo_ClientEntity_StartPoint::CreateFromChunk(Kelvo_Entity_ChunkData& rxData)
{
	return Create(rxData.GetGuid(), rxData.Stream());
}

Kelvo_ClientEntity_StartPoint* Kelvo_ClientEntity_StartPoint::FindStartPoint(u32 uGuid)
{
	return Kelvo_ServerEntity_Node::FindLive(s_xList, uGuid);
}

void Kelvo_ClientEntity_StartPoint::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	// Starts at -1 so that a read leaving it untouched matches neither known version.
	s32 iVersion = -1;
	rxStream >> iVersion;
	if (iVersion >= 1)
		Kelvo_Entity_Server::SkipDataInChunkStream(rxStream);
	// A version above 1 has its head skipped too, but then the defaults stay: origin, identity
	// orientation, active.
	if (iVersion != 0 && iVersion != 1)
		return;
	Kelvo_Vector_3 xPosition;
	Kelvo_Matrix_3x3 xOrientation;
	u32 uFlags = 0;
	rxStream >> xPosition >> xOrientation >> uFlags;
	// The locals keep a short read from leaving a half-set start point.
	if (rxStream.HasReadFailed())
		return;
	m_xPosition = xPosition;
	m_xOrientation = xOrientation;
	m_uStartPointFlags = uFlags;
}

bool Kelvo_ClientEntity_StartPoint::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || (pxMsg->GetMsgID() != 3 && pxMsg->GetMsgID() != 4))
		return false;
	// The other bits survive: 0x80000005 becomes 0x00000005 on message 4, and message 3 turns it
	// back.
	m_uStartPointFlags = pxMsg->GetMsgID() == 3 ? m_uStartPointFlags | kuFlagActive : m_uStartPointFlags & ~kuFlagActive;
	return true;
}
