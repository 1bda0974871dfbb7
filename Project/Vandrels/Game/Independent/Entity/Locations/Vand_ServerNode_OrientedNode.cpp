/*
 * Loads and saves guard points and keeps each one in the shared list for as long as it exists. The
 * registered creator builds a node from its chunk's GUID and has it read its record before handing
 * it on. Reading and writing go through the same fields in the same order, so a change to one
 * needs the same change in the other.
 */
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_OrientedNode.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_NodeRecord.h"

Kelvo_Hashed_List<Vand_ServerNode_OrientedNode> Vand_ServerNode_OrientedNode::s_xList(Vand_ServerNode_OrientedNode::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateGuardPoint(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerNode_OrientedNode::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerNode_OrientedNode::CLASSIFICATION,
							  CreateGuardPoint);

Vand_ServerNode_OrientedNode::Vand_ServerNode_OrientedNode(u32 uGuid) : Kelvo_ServerNode_OrientedNode(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerNode_OrientedNode::~Vand_ServerNode_OrientedNode()
{
	// Taken off the list first, so a lookup can't reach a node whose links are being freed.
	s_xList.Remove(this);
	delete[] m_puLinkedGuardpointGuids;
}

Kelvo_Entity_Server* Vand_ServerNode_OrientedNode::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxNode = new Vand_ServerNode_OrientedNode(rxData.GetGuid());
	pxNode->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxNode;
}

void Vand_ServerNode_OrientedNode::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	const u32 uVersion = Vand_NodeRecord::ReadGameVersion(rxCursor);
	Kelvo_ServerNode_OrientedNode::ReadFromChunkStream(xStream);
	if (uVersion == kuGameVersion && !xStream.HasReadFailed())
	{
		s32 iLinks = 0;
		xStream >> iLinks;
		// Each GUID takes 4 bytes, so 3 links need 12 more bytes in the record. A refused count
		// leaves the node with no links.
		if (!Holds(xStream, iLinks, 4))
			Kelvo_LoadRefusal::Log("Guard point %u: record refused: %d links do not fit its record\n", GetGuid(), iLinks);
		else if (iLinks > 0)
		{
			// Pointer and count are set together and only for a positive count, so a node without
			// links keeps a null array and 0.
			m_puLinkedGuardpointGuids = new u32[u32(iLinks)];
			m_iNumLinkedGuardpoints = iLinks;
			for (s32 i = 0; i < iLinks; ++i)
				xStream >> m_puLinkedGuardpointGuids[i];
		}
	}
	// Passes a failed read on to the cursor, which is the caller's; the node itself is still
	// returned by the creator.
	if (xStream.HasReadFailed())
		rxCursor.Fail();
}

void Vand_ServerNode_OrientedNode::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuGameVersion;
	Kelvo_ServerNode_OrientedNode::WriteToChunkStream(rxStream);
	// A null array is written as 0 links whatever the count says, so the loop below can't read
	// through null.
	const s32 iLinks = m_puLinkedGuardpointGuids ? m_iNumLinkedGuardpoints : 0;
	rxStream << iLinks;
	for (s32 i = 0; i < iLinks; ++i)
		rxStream << m_puLinkedGuardpointGuids[i];
}
