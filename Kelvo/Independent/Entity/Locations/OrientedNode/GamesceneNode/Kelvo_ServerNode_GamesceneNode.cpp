/*
 * Remembers which actor is at a stop and fires the node's message blocks as it comes and goes.
 * EnterNode and ExitNode change m_uCurrentActorGuid, and HandleMessage forwards to that GUID, so
 * both update it before they send a block. The constructor and destructor keep the registry in
 * step with the node's lifetime. Reader and writer must keep the same order: version, oriented
 * node, gamescene data, own fields.
 */
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/Kelvo_ServerNode_GamesceneNode.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_Handler.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
Kelvo_Entity_Server* CreateGamesceneNode(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_Node::CreateFromChunkBuffer<Kelvo_ServerNode_GamesceneNode>(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerNode_GamesceneNode::CLASSIFICATION,
							  CreateGamesceneNode);

Kelvo_Hashed_List<Kelvo_ServerNode_GamesceneNode> Kelvo_ServerNode_GamesceneNode::s_xGamesceneNodeList(kuHashSize);

Kelvo_ServerNode_GamesceneNode::Kelvo_ServerNode_GamesceneNode(u32 uGuid) : Kelvo_ServerNode_OrientedNode(uGuid)
{
	Classification = CLASSIFICATION;
	s_xGamesceneNodeList.Add(this);
}

Kelvo_ServerNode_GamesceneNode::~Kelvo_ServerNode_GamesceneNode() { s_xGamesceneNodeList.Remove(this); }

bool Kelvo_ServerNode_GamesceneNode::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return Kelvo_ServerNode_OrientedNode::HandleMessage(pxMsg);
	switch (pxMsg->GetMsgID())
	{
	case MSG_NEVER_STOP_HERE:
		// Message 59 both marks the node and, by falling through, goes on to the actor there. With
		// no actor it still counts as handled.
		m_uGamesceneNodeFlags |= kuFlagNeverStopHere;
		[[fallthrough]];
	case MSG_TO_CURRENT_ACTOR:
		if (m_uCurrentActorGuid != NO_GUID)
			Kelvo_Network::Forward(pxMsg, m_uCurrentActorGuid, Guid, false);
		return true;
	case MSG_STOP_HERE:
		// The two stop flags are exchanged in one step: 0x02000000 becomes 0x01000000, and the
		// emerge bits are kept.
		m_uGamesceneNodeFlags = (m_uGamesceneNodeFlags & ~kuFlagNeverStopHere) | kuFlagStopHere;
		return true;
	default:
		return Kelvo_ServerNode_OrientedNode::HandleMessage(pxMsg);
	}
}

void Kelvo_ServerNode_GamesceneNode::SendBlock(u16 usBlock) const
{
	if (usBlock != NO_MESSAGE_BLOCK)
		Kelvo_StaticMessage_System::s_xHandler.SendMessages(usBlock, Guid, 0.0f);
}

void Kelvo_ServerNode_GamesceneNode::EnterNode(u32 uActorGuid)
{
	// The GUID is stored first, so a message 76 set off by the arrival block finds the new actor.
	m_uCurrentActorGuid = uActorGuid;
	SendBlock(m_usNodeArrivalMessageBlock);
}

void Kelvo_ServerNode_GamesceneNode::ExitNode()
{
	// The GUID is cleared first, so a message 76 set off by the departure block is not forwarded
	// to the actor that has left.
	m_uCurrentActorGuid = NO_GUID;
	SendBlock(m_usNodeDepartureMessageBlock);
}

void Kelvo_ServerNode_GamesceneNode::GetShoveDirection(Kelvo_Vector_3& rxDirection) const
{
	// Zero angles give (0, 0, 1), a yaw of pi/2 gives (1, 0, 0), and a pitch of pi/2 gives (0, -1,
	// 0), so a positive pitch points down the y axis.
	const f32 fCosX = std::cos(m_fShoveOrientX);
	rxDirection = Kelvo_Vector_3(fCosX * std::sin(m_fShoveOrientY), -std::sin(m_fShoveOrientX),
								 fCosX * std::cos(m_fShoveOrientY));
}

void Kelvo_ServerNode_GamesceneNode::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	Kelvo_ServerNode_OrientedNode::ReadFromChunkStream(rxStream);
	Kelvo_Gamescene_Node_Base::ReadFromChunkStream(rxStream);
	// Both base records have been read by now whatever the version; another version only leaves
	// this class's own fields unchanged.
	if (iVersion != 0)
		return;
	rxStream >> m_uGamesceneNodeFlags >> m_fMaxCoverAngleClockwise >> m_fMaxCoverAngleAnticlockwise >> m_fShoveOrientX >>
		m_fShoveOrientY >> m_uShoveType >> m_uCurrentActorGuid >> m_usNodeArrivalMessageBlock >>
		m_usNodeDepartureMessageBlock;
}

void Kelvo_ServerNode_GamesceneNode::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiVersion;
	Kelvo_ServerNode_OrientedNode::WriteToChunkStream(rxStream);
	Kelvo_Gamescene_Node_Base::WriteToChunkStream(rxStream);
	rxStream << m_uGamesceneNodeFlags << m_fMaxCoverAngleClockwise << m_fMaxCoverAngleAnticlockwise << m_fShoveOrientX
			 << m_fShoveOrientY << m_uShoveType << m_uCurrentActorGuid << m_usNodeArrivalMessageBlock
			 << m_usNodeDepartureMessageBlock;
}
