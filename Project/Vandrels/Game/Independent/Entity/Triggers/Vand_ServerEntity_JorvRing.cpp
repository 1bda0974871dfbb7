/*
 * Detects a flight through a ring, or past it, and closes the ring after either. TestActor
 * compares the previous and present places with the ring's plane: a hit only records the actor's
 * GUID, which IsTriggered then reports and OnTrigger turns into score, while a miss fires the
 * untrigger block at once. m_bAlreadyTriggered blocks further tests and firings until Reset.
 */
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_JorvRing.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"

Kelvo_Hashed_List<Vand_ServerEntity_JorvRing> Vand_ServerEntity_JorvRing::s_xList(Vand_ServerEntity_JorvRing::kuHashSize);
const Kelvo_Vector_3 Vand_ServerEntity_JorvRing::xJORV_RING_ENTITY_OFFSET(0.0f, -0.5f, 0.0f);

namespace
{
Kelvo_Entity_Server* CreateRing(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerEntity_JorvRing::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_JorvRing::CLASSIFICATION, CreateRing);

Vand_ServerEntity_JorvRing::Vand_ServerEntity_JorvRing(u32 uGuid) : Kelvo_ServerEntity_Trigger(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_JorvRing::~Vand_ServerEntity_JorvRing() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_JorvRing::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxRing = new Vand_ServerEntity_JorvRing(rxData.GetGuid());
	pxRing->InitialiseFromChunkBuffer(rxData.Cursor());
	pxRing->SetNeverUpdateClient();
	return pxRing;
}

void Vand_ServerEntity_JorvRing::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	ReadFromChunkStream(xStream);
	if (xStream.HasReadFailed())
		rxCursor.Fail();
}

void Vand_ServerEntity_JorvRing::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	Kelvo_ServerEntity_Trigger::ReadFromChunkStream(rxStream);
	rxStream >> m_xPosition.x >> m_xPosition.y >> m_xPosition.z >> m_iScore;
	// A version 0 record carries no orientation and leaves the matrix alone, which on a newly made
	// ring is the identity.
	if (uVersion >= 1)
	{
		Kelvo_Matrix_3x3& m = m_xOrientation;
		rxStream >> m.e11 >> m.e12 >> m.e13 >> m.e21 >> m.e22 >> m.e23 >> m.e31 >> m.e32 >> m.e33;
	}
}

void Vand_ServerEntity_JorvRing::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuVersion;
	Kelvo_ServerEntity_Trigger::WriteToChunkStream(rxStream);
	const Kelvo_Matrix_3x3& m = m_xOrientation;
	rxStream << m_xPosition.x << m_xPosition.y << m_xPosition.z << m_iScore << m.e11 << m.e12 << m.e13 << m.e21 << m.e22
			 << m.e23 << m.e31 << m.e32 << m.e33;
}

bool Vand_ServerEntity_JorvRing::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg && pxMsg->GetMsgID() == MSG_ACTIVATE)
	{
		// Hooks, update switch and forwarding run only on a real change, so a repeated activation
		// neither reruns OnActivation nor reaches the client twin again. It still counts as
		// handled.
		if (!IsActive())
		{
			OnActivation();
			SetActive(true);
			SetNeverUpdates(false);
			Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, GetGuid(), false);
		}
		return true;
	}
	if (pxMsg && pxMsg->GetMsgID() == MSG_DEACTIVATE)
	{
		if (IsActive())
		{
			OnDeactivation();
			SetActive(false);
			SetNeverUpdates(true);
			Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, GetGuid(), false);
		}
		return true;
	}
	return Kelvo_ServerEntity_Trigger::HandleMessage(pxMsg);
}

void Vand_ServerEntity_JorvRing::TestActor(const Vand_ServerEntity_Jorv* pxJorv)
{
	if (!pxJorv || !IsActive() || m_bAlreadyTriggered)
		return;
	const Kelvo_Vector_3 xNormal = GetNormal();
	const Kelvo_Vector_3 xTo = pxJorv->GetPosition() + xJORV_RING_ENTITY_OFFSET;
	// The vector product here is the dot product, so with a unit normal this is the signed
	// distance from the plane, its sign telling the side. Only the present place is held to the
	// range.
	const f32 fTo = (xTo - m_xPosition) * xNormal;
	if (std::fabs(fTo) > kfPlaneRange)
		return;
	const Kelvo_Vector_3 xFrom = pxJorv->m_xPrevPositionForJorvRing + xJORV_RING_ENTITY_OFFSET;
	const f32 fFrom = (xFrom - m_xPosition) * xNormal;
	// Across the plane, or onto it, from somewhere else: one staying in the plane never crosses it.
	if (fTo * fFrom > 0.0f || fTo == fFrom)
		return;
	// Interpolates to the point on the plane. With fFrom 2 and fTo -1 the fraction is 2 / 3 of the
	// way. The divisor cannot be zero, because two zero distances are equal and have already
	// returned.
	const Kelvo_Vector_3 xCrossing = xFrom + (xTo - xFrom) * (std::fabs(fFrom) / (std::fabs(fTo) + std::fabs(fFrom)));
	if ((xCrossing - m_xPosition).Magnitude() <= kfRadius)
	{
		// Only marks the ring; it stays open until OnTrigger runs, since closing it here would
		// make IsTriggered false and lose the score.
		m_uLastActorToTrigger = pxJorv->GetGuid();
		return;
	}
	OnUnTrigger();
	m_bAlreadyTriggered = true;
}

bool Vand_ServerEntity_JorvRing::IsTriggered() { return IsActive() && !m_bAlreadyTriggered && m_uLastActorToTrigger != NO_GUID; }

void Vand_ServerEntity_JorvRing::OnTrigger()
{
	Kelvo_ServerEntity_Trigger::OnTrigger();
	// Makes IsTriggered false from now on, so the score is given once even though the recorded
	// GUID stays until Reset.
	m_bAlreadyTriggered = true;
	Vand_Score_System::AddScoreToActivePlayer(m_iScore);
}

void Vand_ServerEntity_JorvRing::Reset()
{
	// Both fields must be cleared: reopening with the old GUID still set would let an active ring
	// fire without a new flight.
	m_bAlreadyTriggered = false;
	m_uLastActorToTrigger = NO_GUID;
}
