/*
 * Keeps one flag, whether a lift should stop at this node, which message 72 switches and the chunk
 * record saves. The constructor and destructor enter the node in the lift registry and take it out
 * again, so a lift's lookup by GUID finds it for as long as it exists.
 */
#include "Kelvo/Independent/Entity/Locations/OrientedNode/LiftNode/Kelvo_ServerNode_LiftNode.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
Kelvo_Entity_Server* CreateLiftNode(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_Node::CreateFromChunkBuffer<Kelvo_ServerNode_LiftNode>(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerNode_LiftNode::CLASSIFICATION,
							  CreateLiftNode);

Kelvo_Hashed_List<Kelvo_ServerNode_LiftNode> Kelvo_ServerNode_LiftNode::s_xNodeList(kuHashSize);

Kelvo_ServerNode_LiftNode::Kelvo_ServerNode_LiftNode(u32 uGuid) : Kelvo_ServerNode_OrientedNode(uGuid)
{
	Classification = CLASSIFICATION;
	s_xNodeList.Add(this);
}

Kelvo_ServerNode_LiftNode::~Kelvo_ServerNode_LiftNode() { s_xNodeList.Remove(this); }

bool Kelvo_ServerNode_LiftNode::HandleMessage(const Kelvo_Message* pxMsg)
{
	// A null message is refused here and is not passed to the base class.
	if (!pxMsg)
		return false;
	if (pxMsg->GetMsgID() != MSG_STOP_HERE)
		return Kelvo_ServerNode_OrientedNode::HandleMessage(pxMsg);
	if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_LiftNode_Stop>())
	{
		const u32 uStop = pxData->m_uStop;
		// Bit 30 is tested first, so it wins when both are set: 0xC0000000 clears the stop. A word
		// with neither bit changes nothing.
		if (uStop & 0x40000000u)
			m_uLiftNodeFlags &= ~kuFlagStopHere;
		else if (uStop & 0x80000000u)
			m_uLiftNodeFlags |= kuFlagStopHere;
	}
	return true;
}

void Kelvo_ServerNode_LiftNode::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	// The version is tested before the base record is read, so a greater one leaves the
	// orientation and node data unread as well.
	if (iVersion > kiVersion)
		return;
	Kelvo_ServerNode_OrientedNode::ReadFromChunkStream(rxStream);
	rxStream >> m_uLiftNodeFlags;
}

void Kelvo_ServerNode_LiftNode::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiVersion;
	Kelvo_ServerNode_OrientedNode::WriteToChunkStream(rxStream);
	rxStream << m_uLiftNodeFlags;
}
