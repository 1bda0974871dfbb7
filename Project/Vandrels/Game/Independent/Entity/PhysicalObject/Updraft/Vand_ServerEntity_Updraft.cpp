/*
 * Answers how strongly rising air lifts at a point. Each updraft is an upright cylinder read from
 * a chunk record and kept in the shared list from construction to destruction; GetTotalInfluence
 * walks that list and sums what GetInfluence returns for each. The activation messages set or
 * clear the active bit, which GetInfluence tests itself, so the answer does not depend on the
 * updraft being updated.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Updraft/Vand_ServerEntity_Updraft.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

Kelvo_Hashed_List<Vand_ServerEntity_Updraft> Vand_ServerEntity_Updraft::s_xList(Vand_ServerEntity_Updraft::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateGameUpdraft(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerEntity_Updraft::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_Updraft::CLASSIFICATION,
							  CreateGameUpdraft);

Vand_ServerEntity_Updraft::Vand_ServerEntity_Updraft(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid)
{
	Classification = CLASSIFICATION;
	m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_STATIC);
	SetNeverUpdateClient();
	s_xList.Add(this);
}

Vand_ServerEntity_Updraft::~Vand_ServerEntity_Updraft() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_Updraft::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxUpdraft = new Vand_ServerEntity_Updraft(rxData.GetGuid());
	pxUpdraft->InitialiseFromChunkBuffer(rxData.Cursor());
	// Marked after the record is read, and only on this path: the constructor does not set it, so
	// code that builds an updraft directly has to do so itself.
	if (pxUpdraft->m_pxDynamicObject)
		pxUpdraft->m_pxDynamicObject->SetIgnore(true);
	return pxUpdraft;
}

void Vand_ServerEntity_Updraft::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	if (!ReadVersionAndPhysicalObject(rxCursor, kuChunkVersion))
		return;
	const u32 uFlags = rxCursor.ReadU32();
	const f32 fHeight = rxCursor.ReadF32(), fRadius = rxCursor.ReadF32(), fSpeed = rxCursor.ReadF32();
	// Nothing is stored until all four values have been read, so a short record keeps the default
	// column whole.
	if (rxCursor.Failed())
		return;
	m_uUpdraftFlags = uFlags;
	m_fHeight = fHeight;
	m_fRadius = fRadius;
	m_fSpeed = fSpeed;
}

void Vand_ServerEntity_Updraft::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuChunkVersion;
	Vand_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
	rxStream << m_uUpdraftFlags << m_fHeight << m_fRadius << m_fSpeed;
}

bool Vand_ServerEntity_Updraft::HandleMessage(const Kelvo_Message* pxMsg)
{
	const u16 usMsgID = pxMsg ? pxMsg->GetMsgID() : 0;
	if (usMsgID != MSG_ACTIVATE && usMsgID != MSG_DEACTIVATE)
		return Vand_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	const bool bActivate = usMsgID == MSG_ACTIVATE;
	// The old state must be compared before the flag word changes below; a repeated message then
	// fires no event.
	if (IsActive() != bActivate)
		SendMessagesForEvent(bActivate ? kiEventActivated : kiEventDeactivated);
	m_uUpdraftFlags = bActivate ? m_uUpdraftFlags | kuIsActive : m_uUpdraftFlags & ~kuIsActive;
	SetPhysicalObjectFlags(bActivate ? m_uPhysicalObjectFlags & ~kuFlagHidden : m_uPhysicalObjectFlags | kuFlagHidden);
	SetNeverUpdates(!bActivate);
	return true;
}

// Up is a smaller Y: the column runs from its foot at b.y up to b.y - height.
f32 Vand_ServerEntity_Updraft::GetInfluence(const Kelvo_Vector_3& p) const
{
	// Written as a negated test so that a height of zero, below zero or not a number all return
	// here, before the division by the height further down.
	if (!IsActive() || !(m_fHeight > 0.0f))
		return 0.0f;
	const Kelvo_Vector_3& b = GetPosition();
	// Both ends belong to the column: with the foot at y = 0 and a height of 10, points from y = 0
	// to y = -10 pass.
	if (p.y > b.y || p.y < b.y - m_fHeight)
		return 0.0f;
	// Only the horizontal distance counts, compared squared. With a radius of 2, a point at dx =
	// 2, dz = 0 gives 4 against 4 and is still inside.
	const f32 dx = b.x - p.x, dz = b.z - p.z;
	if (dx * dx + dz * dz > m_fRadius * m_fRadius)
		return 0.0f;
	// For a speed and height of 10 and the foot at y = 0, a point at y = -4 is 0.4 of the way up
	// and gets 10 * 0.6 = 6; the foot gets 10 and the top 0.
	return m_fSpeed * (1.0f - (b.y - p.y) / m_fHeight);
}

f32 Vand_ServerEntity_Updraft::GetTotalInfluence(const Kelvo_Vector_3& xSample)
{
	// Overlapping columns add up: influences of 6 and 3 give 9. With no updraft holding the point
	// the sum stays 0.
	f32 fTotal = 0.0f;
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Updraft> xIt(s_xList); !xIt.Done(); xIt.Next())
		if (const Vand_ServerEntity_Updraft* pxUpdraft = xIt.GetCurrent())
			fTotal += pxUpdraft->GetInfluence(xSample);
	return fTotal;
}
