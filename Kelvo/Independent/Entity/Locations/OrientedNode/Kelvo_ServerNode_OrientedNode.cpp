/*
 * Adds an orientation to a node and stores it after the node's own record, behind a separate
 * version word, so that each derived class can nest this whole record inside its own.
 */
#include "Kelvo/Independent/Entity/Locations/OrientedNode/Kelvo_ServerNode_OrientedNode.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"

namespace
{
Kelvo_Entity_Server* CreateOrientedNode(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_Node::CreateFromChunkBuffer<Kelvo_ServerNode_OrientedNode>(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerNode_OrientedNode::CLASSIFICATION,
							  CreateOrientedNode);

Kelvo_ServerNode_OrientedNode::Kelvo_ServerNode_OrientedNode(u32 uGuid) : Kelvo_ServerEntity_Node(uGuid)
{
	// Derived constructors run after this one and replace the value with their own.
	Classification = CLASSIFICATION;
}

void Kelvo_ServerNode_OrientedNode::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	Kelvo_ServerEntity_Node::ReadFromChunkStream(rxStream);
	// The node's record is consumed for any version; one other than 0 leaves the orientation
	// unchanged.
	if (iVersion == 0)
		rxStream >> m_xOrientation;
}

void Kelvo_ServerNode_OrientedNode::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiVersion;
	Kelvo_ServerEntity_Node::WriteToChunkStream(rxStream);
	rxStream << m_xOrientation;
}
