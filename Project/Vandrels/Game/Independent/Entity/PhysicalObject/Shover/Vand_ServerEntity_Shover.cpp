/*
 * Pushes actors that overlap an oriented box, once per actor per frame. A registered creator
 * builds the object from a chunk record, and the activation messages flip one bit of its flag
 * word. While that bit is set, Update walks the actors' shared list, drops the distant ones
 * cheaply, tests the rest box against box and passes the GUID of each hit to Shove. Shove changes
 * no actor itself: it sends an impulse message and fires the object's own event. Reader and writer
 * must keep the same field order.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Shover/Vand_ServerEntity_Shover.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"

Kelvo_Hashed_List<Vand_ServerEntity_Shover> Vand_ServerEntity_Shover::s_xList(Vand_ServerEntity_Shover::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateGameShover(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerEntity_Shover::CreateFromChunkBuffer(rxData); }

Kelvo_AMatrix3x3 Aligned(const Kelvo_Matrix_3x3& xMatrix)
{
	Kelvo_AMatrix3x3 xOut;
	xOut.FromMat3(xMatrix);
	return xOut;
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_Shover::CLASSIFICATION,
							  CreateGameShover);

// The two bases named here are indirect ones, which C++ allows only for virtual bases. The most
// derived class constructs them, so the GUID has to be passed here and not through the direct
// base.
Vand_ServerEntity_Shover::Vand_ServerEntity_Shover(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid)
{
	Classification = CLASSIFICATION;
	m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_STATIC);
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetIgnore(true);
	SetNeverUpdateClient();
	s_xList.Add(this);
}

Vand_ServerEntity_Shover::~Vand_ServerEntity_Shover() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_Shover::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxShover = new Vand_ServerEntity_Shover(rxData.GetGuid());
	pxShover->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxShover;
}

// Every field is read into a local first and stored only once the cursor is known to be good, so a
// record cut short leaves all the shover's own defaults in place rather than a half-filled mix.
void Vand_ServerEntity_Shover::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	if (!ReadVersionAndPhysicalObject(rxCursor, kuChunkVersion))
		return;
	const u32 uFlags = rxCursor.ReadU32();
	f32 af[6];
	for (f32& rf : af)
		rf = rxCursor.ReadF32();
	// Declarators are evaluated left to right, so these reads follow the record's order. As
	// arguments of a single call their order would not be fixed.
	const f32 fLateral = rxCursor.ReadF32(), fVertical = rxCursor.ReadF32(), fAngle = rxCursor.ReadF32();
	if (rxCursor.Failed())
		return;
	m_uShoverFlags = uFlags;
	m_xBB = Kelvo_Bounding_Box(af[0], af[1], af[2], af[3], af[4], af[5]);
	m_fLateral = fLateral;
	m_fVertical = fVertical;
	m_fAngle = fAngle;
}

void Vand_ServerEntity_Shover::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The version word goes ahead of the base's record because ReadVersionAndPhysicalObject takes
	// both in that order before the shover's own fields are read.
	rxStream << kuChunkVersion;
	Vand_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
	rxStream << m_uShoverFlags << m_xBB.MinX << m_xBB.MaxX << m_xBB.MinY << m_xBB.MaxY << m_xBB.MinZ << m_xBB.MaxZ << m_fLateral
			 << m_fVertical << m_fAngle;
}

bool Vand_ServerEntity_Shover::HandleMessage(const Kelvo_Message* pxMsg)
{
	// A null message gets ID 0, which is neither activation ID, so it takes the base class's path.
	const u16 usMsgID = pxMsg ? pxMsg->GetMsgID() : 0;
	if (usMsgID != MSG_ACTIVATE && usMsgID != MSG_DEACTIVATE)
		return Vand_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	const bool bActivate = usMsgID == MSG_ACTIVATE;
	// Compared before the flag is written, since afterwards the two would always agree. A second
	// activation in a row therefore fires no event, yet still clears the hidden flag below.
	if (IsActive() != bActivate)
		SendMessagesForEvent(bActivate ? kiEventActivated : kiEventDeactivated);
	m_uShoverFlags = bActivate ? m_uShoverFlags | kuIsActive : m_uShoverFlags & ~kuIsActive;
	SetPhysicalObjectFlags(bActivate ? m_uPhysicalObjectFlags & ~kuFlagHidden : m_uPhysicalObjectFlags | kuFlagHidden);
	SetNeverUpdates(!bActivate);
	return true;
}

// The push along the heading turned by the angle, and up (a smaller Y); per second of game time when
// it adds to the actor's momentum, replacing the momentum otherwise.
void Vand_ServerEntity_Shover::Shove(u32 uActorGuid)
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_IMPULSE, sizeof(Vand_Msg_Impulse), 0, nullptr);
	if (pxMsg)
	{
		// With heading and angle both 0 the sine is 0 and the cosine 1, so the default strengths
		// of 10 and 5 give the vector (0, -5, 10): along +Z and up.
		const f32 a = GetOrientation().Heading() + m_fAngle;
		Kelvo_Vector_3 xVector(m_fLateral * std::sin(a), -m_fVertical, m_fLateral * std::cos(a));
		// An added impulse is repeated each frame the actor overlaps, so it is scaled by time: at
		// 0.02 s the default push becomes (0, -0.1, 0.2). A replacing one sets the momentum afresh
		// each time and must stay unscaled.
		if (AddsImpulse())
			xVector *= Kelvo_Timers::s_fGameTime;
		auto* pxData = pxMsg->GetPayloadToFill<Vand_Msg_Impulse>();
		pxData->m_xVector.Set(xVector);
		pxData->m_uImpulseFlags = AddsImpulse() ? 0u : Vand_Msg_Impulse::kuKillMomentum;
		Send(pxMsg, uActorGuid);
	}
	// Outside the null check, so the event goes out for each overlapping actor even when no
	// message could be created.
	SendMessagesForEvent(kiEventShoved);
}

void Vand_ServerEntity_Shover::Update()
{
	// Still needed although deactivation stops updates: a record can load with the active bit
	// clear, and reading it does not call SetNeverUpdates.
	if (IsActive())
	{
		const Kelvo_Vector_3& xPosition = GetPosition();
		const f32 fDoubleRadius = 2.0f * m_xBB.CalculateRadius();
		const f32 fDoubleRadSq = fDoubleRadius * fDoubleRadius;
		const Kelvo_OBB xBox(m_xBB, Kelvo_AVector3(xPosition), Aligned(GetOrientation()));
		for (Kelvo_Hashed_List_It<Vand_ServerEntity_Actor> xIt(Vand_ServerEntity_Actor::s_xList); !xIt.Done(); xIt.Next())
		{
			const Vand_ServerEntity_Actor* pxActor = xIt.GetCurrent();
			if (!pxActor || pxActor->IsReadyToBeDestroyed())
				continue;
			const Kelvo_Vector_3& xActorPosition = pxActor->GetPosition();
			// Squared lengths avoid a square root. For a radius of 1 the limit is 4, so an actor
			// exactly 2 m away is skipped. The negated comparison also skips a distance that is
			// not a number.
			if (!((xActorPosition - xPosition).MagnitudeSquared() < fDoubleRadSq))
				continue;
			// The actor body's box in its own space (its collision object's), axis-aligned at its place.
			const Kelvo_Collision_Object* pxCollision = pxActor->m_pxDynamicObject ? pxActor->m_pxDynamicObject->m_pxCollisionObject : nullptr;
			// Without a body or collision object the actor's box shrinks to the single point of
			// its position, and is still tested.
			const Kelvo_Bounding_Box xActorBB = pxCollision ? pxCollision->m_xBoundingBox : Kelvo_Bounding_Box(0, 0, 0, 0, 0, 0);
			if (xBox.Intersects(Kelvo_OBB(xActorBB, Kelvo_AVector3(xActorPosition))))
				Shove(pxActor->GetGuid());
		}
	}
	Vand_ServerEntity_PhysicalObject::Update();
}
