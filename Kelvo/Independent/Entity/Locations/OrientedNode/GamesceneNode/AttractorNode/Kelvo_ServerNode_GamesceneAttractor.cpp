/*
 * Draws actors to a node by sending them pulses. While nobody holds the lock, Update counts down
 * and SendAttractionPulse picks the targets by type; once an actor holds it, Update pulses that
 * actor alone. Unless the game's hook takes over the target, pulses pass through
 * SendAttractionPulseToEntity, which applies the health and range tests. The lock,
 * m_uLockedByGuid, is set by the AI and only cleared here: by HandleMessage on arrival and by
 * CancelAttraction on deactivation.
 */
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/AttractorNode/Kelvo_ServerNode_GamesceneAttractor.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
Kelvo_Entity_Server* CreateGamesceneAttractor(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_Node::CreateFromChunkBuffer<Kelvo_ServerNode_GamesceneAttractor>(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerNode_GamesceneAttractor::CLASSIFICATION,
							  CreateGamesceneAttractor);

Kelvo_ServerNode_GamesceneAttractor::AttractHook Kelvo_ServerNode_GamesceneAttractor::s_pfnProjectAttractServerEntity =
	nullptr;

Kelvo_ServerNode_GamesceneAttractor::Kelvo_ServerNode_GamesceneAttractor(u32 uGuid) : Kelvo_ServerNode_GamesceneNode(uGuid)
{
	// The first wait is a random share of 0.25 s, so attractors created together do not count down
	// in step.
	m_fCheckTimer = kfFirstPulseWindow * Kelvo_Random::s_xSharedGenerator.NextUnit();
	// This must follow the base constructors, each of which has stored its own classification in
	// the same field.
	Classification = CLASSIFICATION;
	SetNeverUpdates(false);
}

bool Kelvo_ServerNode_GamesceneAttractor::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != MSG_ARRIVED)
		return Kelvo_ServerNode_GamesceneNode::HandleMessage(pxMsg);
	// With the remain-active flag set the lock stays too, so Update pulses the same actor again if
	// it moves off.
	if (!(m_uAttractorFlags & kuFlagRemainActiveAfterArrival))
	{
		m_uLockedByGuid = NO_GUID;
		// The bit is cleared directly and the lock is already empty, so the arrived actor is sent
		// no message 64.
		m_uNodeFlags &= ~kuFlagActive;
	}
	return true;
}

void Kelvo_ServerNode_GamesceneAttractor::Update()
{
	if (!IsNodeActive())
		return;
	if (!IsLocked())
	{
		// The timer stands still while the node is inactive or locked, and goes on from the same
		// value afterwards.
		m_fCheckTimer -= Kelvo_Timers::s_fGameTime;
		if (m_fCheckTimer < 0.0f)
		{
			SendAttractionPulse();
			// The new wait replaces the timer and any overshoot is dropped, so a long frame gives
			// one pulse and not several: 0.01 s left and a 0.05 s frame give -0.04, one pulse,
			// then a full new wait.
			m_fCheckTimer = Kelvo_Random::s_xSharedGenerator.NextInRange(kfMinPulseInterval, kfMaxPulseInterval);
		}
		return;
	}
	const Kelvo_ServerEntity_PhysicalObject* pxLocked = Kelvo_ServerEntity_PhysicalObject::FindEntity(m_uLockedByGuid);
	// The limit is a squared distance: at 0.3 m the square is 0.09 and no pulse goes out, at 0.4 m
	// it is 0.16 and one does.
	if (pxLocked && (pxLocked->GetPosition() - m_xPosition).MagnitudeSquared() >= kfArrivedDistanceSquared)
		SendAttractionPulseToEntity(*pxLocked);
}

void Kelvo_ServerNode_GamesceneAttractor::SendAttractionPulse()
{
	if (m_uTargetType == kuTargetQuarters)
	{
		PulseQuarter();
		return;
	}
	if (m_uTargetType != kuTargetOne)
		return;
	// The hook comes before the lookup because the target GUID need not be that of a physical
	// object. When it returns false, the GUID is tried as an ordinary one.
	if (s_pfnProjectAttractServerEntity && s_pfnProjectAttractServerEntity(m_uTargetGuid, this))
		return;
	const Kelvo_ServerEntity_PhysicalObject* pxTarget = Kelvo_ServerEntity_PhysicalObject::FindEntity(m_uTargetGuid);
	if (pxTarget && pxTarget->m_fHealth > 0.0f)
		SendAttractionPulseToEntity(*pxTarget);
}

// The walk holds the registry, so that objects removed while a pulse is delivered are only marked.
void Kelvo_ServerNode_GamesceneAttractor::PulseQuarter()
{
	// The count moves on before the walk, so from 0 the pulses take GUIDs ending in 1, 2, 3 and
	// then 0 (3 + 1 = 4, masked to 0). Four pulses, about a second, cover all four groups.
	m_uEntityMaskingCount = (m_uEntityMaskingCount + 1) & 3;
	for (Kelvo_Hashed_List_It<Kelvo_ServerEntity_PhysicalObject> xWalk(Kelvo_ServerEntity_PhysicalObject::s_xList);
		 !xWalk.Done(); xWalk.Next())
	{
		const Kelvo_ServerEntity_PhysicalObject* pxObject = xWalk.GetCurrent();
		if ((pxObject->GetGuid() & 3) != m_uEntityMaskingCount)
			continue;
		SendAttractionPulseToEntity(*pxObject);
		// Delivering a pulse may lock the attractor at once. The walk then stops, so that no
		// further actor is called to a place already taken.
		if (IsLocked())
			return;
	}
}

void Kelvo_ServerNode_GamesceneAttractor::SendAttractionPulseToEntity(const Kelvo_ServerEntity_PhysicalObject& rxObject) const
{
	if (rxObject.m_fHealth <= 0.0f)
		return;
	// Squares are compared to avoid a root, and the edge counts as inside: with a range of 5, an
	// object 3 and 4 metres off on two axes gives 25 > 25, which is false, so it is pulsed.
	if (m_uTargetCondition == 0 &&
		(rxObject.GetPosition() - m_xPosition).MagnitudeSquared() > m_fTargetRange * m_fTargetRange)
		return;
	Kelvo_Message* pxMsg =
		Kelvo_Network::CreateMessage(MSG_ATTRACTION_PULSE, sizeof(Kelvo_MsgData_AttractionPulse), 0, nullptr);
	// Without a message record this pulse is dropped; the lock and timer are untouched here, so a
	// later Update tries again.
	if (!pxMsg)
		return;
	Kelvo_MsgData_AttractionPulse* pxPulse = pxMsg->GetPayloadToFill<Kelvo_MsgData_AttractionPulse>();
	pxPulse->m_uReserved = 0;
	pxPulse->m_uAttractorGuid = Guid;
	pxPulse->m_afPosition[0] = m_xPosition.x;
	pxPulse->m_afPosition[1] = m_xPosition.y;
	pxPulse->m_afPosition[2] = m_xPosition.z;
	pxPulse->m_uTargetCondition = m_uTargetCondition;
	pxPulse->m_fAttractionSpeed = m_fAttractionSpeed;
	Send(pxMsg, rxObject.GetGuid());
}

void Kelvo_ServerNode_GamesceneAttractor::CancelAttraction()
{
	if (!IsLocked())
		return;
	const Kelvo_ServerEntity_PhysicalObject* pxLocked = Kelvo_ServerEntity_PhysicalObject::FindEntity(m_uLockedByGuid);
	// A dead or vanished holder is sent nothing, but its lock is still cleared below.
	if (pxLocked && pxLocked->m_fHealth > 0.0f)
	{
		Kelvo_Message* pxMsg =
			Kelvo_Network::CreateMessage(MSG_ATTRACTION_CANCELLED, sizeof(Kelvo_MsgData_AttractionCancelled), 0, nullptr);
		if (!pxMsg)
			return;
		Kelvo_MsgData_AttractionCancelled* pxData = pxMsg->GetPayloadToFill<Kelvo_MsgData_AttractionCancelled>();
		pxData->m_uReserved = 0;
		pxData->m_uAttractorGuid = Guid;
		Send(pxMsg, pxLocked->GetGuid());
	}
	m_uLockedByGuid = NO_GUID;
}

void Kelvo_ServerNode_GamesceneAttractor::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	// The test comes before the base record is read, so a refused version leaves the whole node as
	// it was.
	if (iVersion < 0 || iVersion > kiVersion)
		return;
	Kelvo_ServerNode_GamesceneNode::ReadFromChunkStream(rxStream);
	rxStream >> m_uTargetType >> m_uTargetGuid >> m_uTargetCondition >> m_fTargetRange;
	if (iVersion == 2)
		rxStream >> m_fAttractionSpeed >> m_uAttractorFlags;
	else
	{
		// Older records carry no speed, so it is set here and not left at whatever the node held
		// before. Version 0 has no flags either, and those keep their value.
		m_fAttractionSpeed = 1.0f;
		if (iVersion == 1)
			rxStream >> m_uAttractorFlags;
	}
}

void Kelvo_ServerNode_GamesceneAttractor::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiVersion;
	Kelvo_ServerNode_GamesceneNode::WriteToChunkStream(rxStream);
	// The order must match the version 2 branch of the reader, with the speed before the flags.
	rxStream << m_uTargetType << m_uTargetGuid << m_uTargetCondition << m_fTargetRange << m_fAttractionSpeed
			 << m_uAttractorFlags;
}
