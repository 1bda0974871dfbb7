/*
 * Registers nodes, switches them on and off by message, and reads and writes their record. The
 * number of splines has no field of its own: it sits in m_uNodeFlags, so the flag word and the
 * spline array must be replaced together, as the read does once it knows that the GUIDs fit.
 */
#include "Kelvo/Independent/Entity/Locations/Kelvo_ServerEntity_Node.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_Gamescene_Resource.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
Kelvo_Entity_Server* CreateNode(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_Node::CreateFromChunkBuffer<Kelvo_ServerEntity_Node>(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_Node::CLASSIFICATION, CreateNode);

Kelvo_Hashed_List<Kelvo_ServerEntity_Node> Kelvo_ServerEntity_Node::s_xNodeList(kuHashSize);

Kelvo_ServerEntity_Node::Kelvo_ServerEntity_Node(u32 uGuid) : Kelvo_Entity_Server(uGuid)
{
	Classification = CLASSIFICATION;
	SetNeverUpdateClient();
	SetNeverUpdates(true);
	// Done in the base constructor, so nodes of derived classes are listed without any code of
	// their own.
	s_xNodeList.Add(this);
}

Kelvo_ServerEntity_Node::~Kelvo_ServerEntity_Node()
{
	FreeSplines();
	s_xNodeList.Remove(this);
}

void Kelvo_ServerEntity_Node::FreeSplines()
{
	Kelvo_Gamescene_Resource xTag;
	delete[] m_puSplines;
	// The count in m_uNodeFlags is left alone, so a caller that keeps the node must set the flags
	// next.
	m_puSplines = nullptr;
}

bool Kelvo_ServerEntity_Node::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg && pxMsg->GetMsgID() == MSG_ACTIVATE)
	{
		if (!IsNodeActive())
		{
			// The flag changes before the hook runs, so the hook sees the new state.
			m_uNodeFlags |= kuFlagActive;
			OnActivation();
		}
		return true;
	}
	if (pxMsg && pxMsg->GetMsgID() == MSG_DEACTIVATE)
	{
		if (IsNodeActive())
		{
			m_uNodeFlags &= ~kuFlagActive;
			OnDeactivation();
		}
		return true;
	}
	return Kelvo_Entity_Server::HandleMessage(pxMsg);
}

bool Kelvo_ServerEntity_Node::Holds(Kelvo_Chunk_Stream& rxStream, s64 iCount, u32 uRowSize)
{
	// The product is taken in 64 bits: 0x40000000 rows of 4 bytes would wrap to 0 in 32 bits and
	// pass. The sign is tested before the cast, which would turn -1 into a huge count.
	if (!rxStream.HasReadFailed() && iCount >= 0 && u64(iCount) * uRowSize <= rxStream.GetBytesLeft())
		return true;
	rxStream.MarkReadFailed();
	return false;
}

// A second read replaces the spline array of the first.
void Kelvo_ServerEntity_Node::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	if (iVersion > 0)
		Kelvo_Entity_Server::ReadFromChunkStream(rxStream);
	if (iVersion != 0 && iVersion != 1)
		return;
	u32 uFlags = 0;
	Kelvo_Vector_3 xPosition;
	rxStream >> uFlags >> xPosition;
	// Flags of 0x80340000 give 0x00300000 under the mask and 3 after the shift, so 12 bytes of
	// GUIDs must follow.
	const u32 uSplines = (uFlags & kuMaskNumberOfSplines) >> kuShiftNumberOfSplines;
	if (!Holds(rxStream, uSplines, 4))
		return;
	FreeSplines();
	m_uNodeFlags = uFlags;
	m_xPosition = xPosition;
	if (uSplines == 0)
		return;
	Kelvo_Gamescene_Resource xTag;
	m_puSplines = new u32[uSplines];
	for (u32 i = 0; i < uSplines; ++i)
		rxStream >> m_puSplines[i];
}

void Kelvo_ServerEntity_Node::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiVersion;
	Kelvo_Entity_Server::WriteToChunkStream(rxStream);
	rxStream << m_uNodeFlags << m_xPosition;
	for (u32 i = 0; i < GetNumberOfSplines(); ++i)
		rxStream << m_puSplines[i];
}
