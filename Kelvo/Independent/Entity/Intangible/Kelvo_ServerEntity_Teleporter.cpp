/*
 * Switches a teleport on and off and carries it out on request. The registered creator makes the
 * entity and then fills it from the level record; from the constructor to the destructor it stands
 * in s_xList, where FindTeleporter looks. HandleMessage drives the rest: two messages flip the
 * active bit of the flags word, and the two teleport requests act only while that bit is set. The
 * player path looks the destination up when the trigger arrives, not at load, so the destination
 * may be created after the teleporter.
 */
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_Teleporter.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_ServerEntity_Node.h"
#include "Kelvo/Independent/Entity/Spawners/Kelvo_ServerEntity_TeleportDestination.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Teleport/Kelvo_Teleport_System.h"

namespace
{
Kelvo_Entity_Server* CreateTeleporter(Kelvo_Entity_ChunkData& rxData)
{
	Kelvo_ServerEntity_Teleporter* pxTeleporter = Kelvo_ServerEntity_Teleporter::Create(rxData.GetGuid());
	if (pxTeleporter)
		pxTeleporter->ReadFromChunkStream(rxData.Stream());
	return pxTeleporter;
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_Teleporter::CLASSIFICATION,
							  CreateTeleporter);

Kelvo_Hashed_List<Kelvo_ServerEntity_Teleporter> Kelvo_ServerEntity_Teleporter::s_xList(kuHashSize);

Kelvo_ServerEntity_Teleporter::Kelvo_ServerEntity_Teleporter(u32 uGuid) : Kelvo_Entity_Server(uGuid)
{
	Classification = CLASSIFICATION;
	SetNeverUpdateClient();
	s_xList.Add(this);
}

Kelvo_ServerEntity_Teleporter* Kelvo_ServerEntity_Teleporter::Create(u32 uGuid) { return new Kelvo_ServerEntity_Teleporter(uGuid); }

Kelvo_ServerEntity_Teleporter::~Kelvo_ServerEntity_Teleporter() { s_xList.Remove(this); }

Kelvo_ServerEntity_Teleporter* Kelvo_ServerEntity_Teleporter::FindTeleporter(u32 uGuid)
{
	return Kelvo_ServerEntity_Node::FindLive(s_xList, uGuid);
}

bool Kelvo_ServerEntity_Teleporter::SetActive(bool bActive)
{
	if (IsActive() == bActive)
		return false;
	// Only the top bit changes, so the fade choice survives switching: 0x40000000 becomes
	// 0xC0000000 when switched on and 0x40000000 again when switched off.
	m_uFlags = bActive ? m_uFlags | kuFlagActive : m_uFlags & ~kuFlagActive;
	return true;
}

bool Kelvo_ServerEntity_Teleporter::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return Kelvo_Entity_Server::HandleMessage(pxMsg);
	switch (pxMsg->GetMsgID())
	{
	case MSG_ACTIVATE:
		SetActive(true);
		// The answer means that the message was handled, so SetActive's own result, whether
		// anything changed, is dropped.
		return true;
	case MSG_DEACTIVATE:
		SetActive(false);
		return true;
	case MSG_TRIGGER:
		if (IsActive())
			BeginPlayerTeleport();
		return true;
	case MSG_TELEPORT_ENTITY:
		if (IsActive())
		{
			// Without a payload nothing moves, yet the message still counts as handled.
			if (const Kelvo_Message_TeleportEntity* pxData = pxMsg->GetPayload<Kelvo_Message_TeleportEntity>())
				Kelvo_Teleport_System::TeleportEntity(pxData->m_uEntityGuid, m_auDestinationGuids[0]);
		}
		return true;
	default:
		return Kelvo_Entity_Server::HandleMessage(pxMsg);
	}
}

void Kelvo_ServerEntity_Teleporter::BeginPlayerTeleport() const
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Kelvo_Teleport_System::MSG_BEGIN_PLAYER_TELEPORT,
														sizeof(Kelvo_Message_BeginPlayerTeleport), 0, nullptr);
	if (!pxMsg)
		return;
	Kelvo_Message_BeginPlayerTeleport* pxData = pxMsg->GetPayloadToFill<Kelvo_Message_BeginPlayerTeleport>();
	// Every field gets a value before the destination is looked up, so a message whose destination
	// is not found goes out with mask 0, the origin and the identity rotation.
	pxData->m_uMask = 0;
	// Without the fade flag the colour and both durations are sent as zero, whatever the record
	// held.
	const bool bFade = (m_uFlags & kuFlagPerformFade) != 0;
	pxData->m_uFadeColour = bFade ? m_uFadeColour : 0u;
	pxData->m_fFadeInDuration = bFade ? m_fFadeInDuration : 0.0f;
	pxData->m_fFadeOutDuration = bFade ? m_fFadeOutDuration : 0.0f;
	pxData->m_xPosition.Set(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	pxData->m_xOrientation.Set(Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f));
	if (const Kelvo_ServerEntity_TeleportDestination* pxDestination =
			Kelvo_ServerEntity_TeleportDestination::FindDestination(m_auDestinationGuids[0]))
	{
		pxData->m_uMask = Kelvo_Message_BeginPlayerTeleport::MASK_DESTINATION;
		pxData->m_xPosition.Set(pxDestination->m_xPosition);
		pxData->m_xOrientation.Set(pxDestination->m_xOrientation);
	}
	// This has to come before Send, which gives the message away: it returns to the pool
	// afterwards.
	pxMsg->UseGuaranteedDelivery();
	Send(pxMsg, Kelvo_Network::TO_ALL_CLIENTS);
}

void Kelvo_ServerEntity_Teleporter::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	if (uVersion != 0)
		return;
	s32 iCount = 0;
	rxStream >> m_uFlags >> m_fFadeOutDuration >> m_fFadeInDuration >> m_uFadeColour >> iCount;
	// The flags and fade values are already taken over when this check fails; only the destination
	// keeps its old value.
	if (!Kelvo_ServerEntity_Node::Holds(rxStream, iCount, 4))
		return;
	// A count of 0 therefore clears an earlier destination. With a count of 3 the first GUID is
	// kept and the other two are not read here.
	m_auDestinationGuids[0] = NO_GUID;
	if (iCount > 0)
		rxStream >> m_auDestinationGuids[0];
}

void Kelvo_ServerEntity_Teleporter::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The order mirrors ReadFromChunkStream, fade-out before fade-in. The count is 1 even without
	// a destination: 999 is then written and reads back as none.
	rxStream << u32(0) << m_uFlags << m_fFadeOutDuration << m_fFadeInDuration << m_uFadeColour << u32(1)
			 << m_auDestinationGuids[0];
}
