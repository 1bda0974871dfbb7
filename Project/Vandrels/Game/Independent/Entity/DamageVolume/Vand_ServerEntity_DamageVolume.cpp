/*
 * Applies a damage volume's effects by sending messages to the actors concerned, without changing
 * their health directly. Each update first collects the GUIDs of affected players and NPCs, then
 * looks them up again and sends damage, camera or deactivation messages. Updates are enabled only
 * while the volume is active, a setting renewed after loading and after each switch message.
 * Reading and writing the record follow the same field order.
 */
#include "Project/Vandrels/Game/Independent/Entity/DamageVolume/Vand_ServerEntity_DamageVolume.h"

#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

namespace
{
typedef Vand_ServerEntity_DamageVolume DV;

Kelvo_Entity_Server* CreateGameDamageVolume(Kelvo_Entity_ChunkData& rxData) { return DV::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_DamageVolume::CLASSIFICATION,
							  CreateGameDamageVolume);

// Starts without updates. Loading a record or receiving a switch message enables them if the
// volume is then active.
Vand_ServerEntity_DamageVolume::Vand_ServerEntity_DamageVolume(u32 uGuid) : Kelvo_ServerEntity_DamageVolume(uGuid)
{
	SetNeverUpdates(true);
}

Kelvo_Entity_Server* Vand_ServerEntity_DamageVolume::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxVolume = new Vand_ServerEntity_DamageVolume(rxData.GetGuid());
	pxVolume->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxVolume;
}

bool Vand_ServerEntity_DamageVolume::HandleMessage(const Kelvo_Message* pxMsg)
{
	// The engine class goes first because it handles the switch, and IsActive() below has to give
	// the new state.
	const bool bHandled = Kelvo_ServerEntity_DamageVolume::HandleMessage(pxMsg);
	if (pxMsg && (pxMsg->GetMsgID() == MSG_ACTIVATE || pxMsg->GetMsgID() == MSG_DEACTIVATE))
		SetNeverUpdates(!IsActive());
	return bHandled;
}

void Vand_ServerEntity_DamageVolume::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	// The version word is read and dropped, which brings the cursor to the start of the engine's
	// record.
	rxCursor.ReadU32();
	Kelvo_ServerEntity_DamageVolume::InitialiseFromChunkBuffer(rxCursor);
	const u32 uFlags = rxCursor.ReadU32();
	// With a failed cursor the flag word is not to be relied on, so the old flags and update
	// setting stay.
	if (rxCursor.Failed())
		return;
	m_uAllVandDVFlags = uFlags;
	SetNeverUpdates(!IsActive());
}

void Vand_ServerEntity_DamageVolume::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuGameVersion;
	Kelvo_ServerEntity_DamageVolume::WriteToChunkStream(rxStream);
	rxStream << m_uAllVandDVFlags;
}

bool Vand_ServerEntity_DamageVolume::IsInside(const Vand_ServerEntity_Actor& rxActor) const
{
	Kelvo_Vector_3 xPoint = rxActor.GetPosition();
	// Y points down, so subtracting raises the point: an actor at y = 2.0 is tested at 1.9.
	xPoint.y -= kfTestRaise;
	return m_xVolume.Contains(xPoint);
}

void Vand_ServerEntity_DamageVolume::StopCamera(u32 uPlayer) const
{
	// If no message can be created, this request is dropped without further effect.
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_STOP_CAMERA, 0, 0, nullptr))
	{
		pxMsg->UseGuaranteedDelivery();
		Send(pxMsg, uPlayer);
	}
}

void Vand_ServerEntity_DamageVolume::Update()
{
	if (IsReadyToBeDestroyed() || !IsActive())
		return;
	// The messages sent may change the registries: the actors are gathered first.
	std::vector<u32> auPlayersInside, auDowned, auNPCsInside;
	if (m_uObjectTypeFlags & kuPlayers)
		for (Kelvo_Hashed_List_It<Vand_ServerEntity_Player> xIt(Vand_ServerEntity_Player::s_xList); !xIt.Done(); xIt.Next())
		{
			const Vand_ServerEntity_Player* pxPlayer = xIt.GetCurrent();
			if (pxPlayer->IsReadyToBeDestroyed())
				continue;
			if (pxPlayer->m_fHealth > 0.0f)
			{
				if (IsInside(*pxPlayer))
					auPlayersInside.push_back(pxPlayer->GetGuid());
			}
			else if (HasVandDVFlag(kuStopCamera))
				auDowned.push_back(pxPlayer->GetGuid());
		}
	if (m_uObjectTypeFlags & kuNPCs)
		for (Kelvo_Hashed_List_It<Vand_ServerEntity_Actor> xIt(Vand_ServerEntity_Actor::s_xList); !xIt.Done(); xIt.Next())
		{
			const Vand_ServerEntity_Actor* pxActor = xIt.GetCurrent();
			// The actor registry is not limited to NPCs, so the cast picks them out. Those without
			// health are left alone.
			if (!pxActor->IsReadyToBeDestroyed() && dynamic_cast<const Vand_ServerActor_NPC*>(pxActor) && pxActor->m_fHealth > 0.0f &&
				IsInside(*pxActor))
				auNPCsInside.push_back(pxActor->GetGuid());
		}
	// ApplyDamageToActor accepts null, which covers a player removed since the GUIDs were
	// gathered.
	for (const u32 uPlayer : auPlayersInside)
		ApplyDamageToActor(Vand_ServerEntity_Actor::FindEntity(uPlayer));
	for (const u32 uPlayer : auDowned)
		StopCamera(uPlayer);
	for (const u32 uNPC : auNPCsInside)
	{
		// Found again by GUID, because a message sent earlier in these loops may have removed the
		// NPC.
		const Vand_ServerEntity_Actor* pxNPC = Vand_ServerEntity_Actor::FindEntity(uNPC);
		if (!pxNPC)
			continue;
		// An NPC whose character type is a player character's is never switched off; it takes the
		// damage branch instead.
		if (HasVandDVFlag(kuDeactivateActor) && !Vand_ClientEntity_Actor::IsPlayerCharacter(pxNPC->m_eCharacterType))
		{
			if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_DEACTIVATE, 0, 0, nullptr))
				Send(pxMsg, uNPC);
		}
		else
			ApplyDamageToActor(pxNPC);
	}
}

void Vand_ServerEntity_DamageVolume::ApplyDamageToActor(const Vand_ServerEntity_Actor* pxActor) const
{
	// An instant kill goes on even when the damage per second is 0.
	if (!pxActor || (!IsInstantKill() && m_fDamagePerSec == 0.0f))
		return;
	u32 eType = VAND_DT_NORMAL;
	if (!IsInstantKill())
	{
		// Resisted types are masked out, then the lowest remaining bit gives the type. Volume
		// types 0b0110 against resistance 0b0010 leave 0b0100, so type 2 is sent. An instant kill
		// skips this and ignores resistance.
		const u32 uTypes = m_uDamageTypeFlags & ~pxActor->m_uResistance;
		if (uTypes == 0)
			return;
		for (u32 i = 0; i < VAND_NUM_DAMAGETYPES; ++i)
			if (uTypes & (1u << i))
			{
				eType = i;
				break;
			}
	}
	u32 uFlags = 0;
	if (IsInstantKill())
	{
		uFlags |= Vand_Msg_Damage::kuKill;
		if (HasVandDVFlag(kuStopCamera) && dynamic_cast<const Vand_ServerEntity_Player*>(pxActor))
			StopCamera(pxActor->GetGuid());
	}
	if (HasVandDVFlag(kuKnockBack))
		uFlags |= Vand_Msg_Damage::kuPush;
	Kelvo_Vector_3 xDirection = m_xVolume.GetCentre() - pxActor->GetPosition();
	// An actor exactly at the centre keeps a zero direction, since a zero vector has no length to
	// divide by.
	if (xDirection.MagnitudeSquared() != 0.0f)
		xDirection.Normalise();
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_Damage::MSG_ID, sizeof(Vand_Msg_Damage), 0, nullptr);
	if (!pxMsg)
		return;
	// Reset to defaults first, so that a field not set below does not carry leftover payload
	// bytes.
	auto* pxDamage = pxMsg->GetPayloadToFill<Vand_Msg_Damage>();
	*pxDamage = Vand_Msg_Damage{};
	pxDamage->m_xDirection.Set(xDirection);
	pxDamage->m_uFlags = uFlags;
	// Scaling by the frame's game time makes the total independent of the frame rate: 50 per
	// second over a 0.02 s frame is 1.
	pxDamage->m_fDamage = m_fDamagePerSec * Kelvo_Timers::s_fGameTime;
	pxDamage->m_eType = eType;
	pxDamage->m_uSourceEntity = GetGuid();
	pxDamage->m_iHitLocation = 0;
	pxDamage->m_uHitAttachment = 0u;
	pxDamage->m_xPosition.Set(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	pxMsg->UseGuaranteedDelivery();
	Send(pxMsg, pxActor->GetGuid());
}
