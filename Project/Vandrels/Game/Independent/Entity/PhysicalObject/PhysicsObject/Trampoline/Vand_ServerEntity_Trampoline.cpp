/*
 * Finds the actors landing on a trampoline, works out the launch that gives each the set height or
 * target, and sends it to them. A trampoline read from a chunk has collision reports switched on
 * for its body, and Update walks those reports each frame. An actor that passes the height and
 * velocity tests goes to Fling, which takes its gravity, asks GetBounceImpulse for the launch and
 * sends two messages. Nothing here moves the actor directly. Y grows downwards throughout, so
 * upward speeds are negative.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Trampoline/Vand_ServerEntity_Trampoline.h"

#include <cmath>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ObjectCollisionReport.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_MsgData_PhysicsObject_ClientUpdate.h"

// The constructor adds each trampoline and the destructor removes it, so the list holds no pointer
// to a deleted one.
Kelvo_Hashed_List<Vand_ServerEntity_Trampoline> Vand_ServerEntity_Trampoline::s_xList(Vand_ServerEntity_Trampoline::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateGameTrampoline(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ServerEntity_Trampoline::CreateFromChunkBuffer(rxData);
}
Kelvo_Entity_Client* CreateGameTrampolineTwin(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Trampoline::Create(pxMsg); }

constexpr u16 kusMsgMoveStart = 0x8034;
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_Trampoline::CLASSIFICATION,
							  CreateGameTrampoline);
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ServerEntity_Trampoline::CLASSIFICATION,
							  CreateGameTrampolineTwin);

Kelvo_Entity_Client* Vand_ClientEntity_Trampoline::Create(const Kelvo_Message* pxMsg)
{
	// The update is the plain physics object's, so the bounce, target and flags are not sent to
	// the twin.
	return Vand_CreateTwinFromUpdate<Vand_ClientEntity_Trampoline, Vand_MsgData_PhysicsObject_ClientUpdate>(pxMsg);
}

Vand_ServerEntity_Trampoline::Vand_ServerEntity_Trampoline(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_PhysicsObject(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_Trampoline::~Vand_ServerEntity_Trampoline() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_Trampoline::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxTrampoline = new Vand_ServerEntity_Trampoline(rxData.GetGuid());
	pxTrampoline->InitialiseFromChunkBuffer(rxData.Cursor());
	if (pxTrampoline->m_pxDynamicObject)
	{
		// Update finds landings only through these reports; a trampoline without a body has none
		// and flings nobody.
		pxTrampoline->m_pxDynamicObject->SetReportObjectCollisions(true);
		pxTrampoline->m_pxDynamicObject->TeleportTo(pxTrampoline->GetPosition());
	}
	return pxTrampoline;
}

// Read whole before anything is set: a record cut short changes none of the trampoline's fields.
void Vand_ServerEntity_Trampoline::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	Vand_ServerEntity_PhysicsObject::InitialiseFromChunkBuffer(rxCursor);
	const u32 uSound = rxCursor.ReadU32();
	Kelvo_Vector_3 xBounce(0.0f, 0.0f, 0.0f);
	// Version 0 holds one float, the height, so x and z stay 0; versions 1 and up hold three.
	// Reading the wrong number would shift every field after it.
	if (uVersion >= 1)
	{
		xBounce.x = rxCursor.ReadF32();
		xBounce.y = rxCursor.ReadF32();
		xBounce.z = rxCursor.ReadF32();
	}
	else
		xBounce.y = rxCursor.ReadF32();
	// Starting from the present values lets a record older than version 3 keep the target and
	// flags as they were.
	Kelvo_Vector_3 xTarget = m_xTarget;
	u32 uFlags = m_uTrampolineFlags;
	if (uVersion >= 3)
	{
		xTarget.x = rxCursor.ReadF32();
		xTarget.y = rxCursor.ReadF32();
		xTarget.z = rxCursor.ReadF32();
		uFlags = rxCursor.ReadU32();
	}
	if (rxCursor.Failed())
		return;
	m_uSoundEventOnHitHash = uSound;
	m_xBounce = xBounce;
	m_xTarget = xTarget;
	m_uTrampolineFlags = uFlags;
	if (uVersion <= 1)
		SetupPhysicsObject(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, false);
}

void Vand_ServerEntity_Trampoline::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The current version is written whatever version was read, so an old record is saved in the
	// new layout. The order below must match InitialiseFromChunkBuffer.
	rxStream << kuChunkVersion;
	Vand_ServerEntity_PhysicsObject::WriteToChunkStream(rxStream);
	rxStream << m_uSoundEventOnHitHash << m_xBounce.x << m_xBounce.y << m_xBounce.z << m_xTarget.x << m_xTarget.y << m_xTarget.z
			 << m_uTrampolineFlags;
}

// Up is a smaller Y. Where the flight cannot be timed (no height to rise, no gravity, a target out
// of reach or reached in no time) the bounce's horizontal values are sent as they stand.
Kelvo_Vector_3 Vand_ServerEntity_Trampoline::GetBounceImpulse(const Kelvo_Vector_3& xActor, f32 g) const
{
	// The launch speed for a height h is the root of 2gh, negative because up is. With a height of
	// 5 and g of 10 the product is 100 and y is -10.
	const f32 fProduct = 2.0f * m_xBounce.y * g;
	const f32 y = fProduct > 0.0f ? -std::sqrt(fProduct) : 0.0f;
	Kelvo_Vector_3 xImpulse(m_xBounce.x, y, m_xBounce.z);
	if (!HasTarget())
	{
		if (y != 0.0f)
		{
			// Time up and down again to the launch height: y of -10 and g of 10 give 2 seconds, so
			// a horizontal travel of 6 becomes a speed of 3. A y other than 0 means g is not 0, so
			// the division holds.
			const f32 T = -2.0f * y / g;
			xImpulse.x = m_xBounce.x / T;
			xImpulse.z = m_xBounce.z / T;
		}
		return xImpulse;
	}
	if (g == 0.0f)
		return xImpulse;
	// The flight solves y*t + g*t*t/2 = height difference, and D is its discriminant. With y of
	// -10 and g of 10, a target 3.2 above the actor gives 100 - 64 = 36, while one 6 above gives
	// -20 and cannot be reached. The negated test also turns away a NaN.
	const f32 D = y * y + 2.0f * g * (m_xTarget.y - xActor.y);
	if (!(D >= 0.0f))
		return xImpulse;
	// The later root is taken, where the actor comes down on the target: D of 36 gives (6 + 10) /
	// 10 = 1.6 seconds.
	const f32 t = (std::sqrt(D) - y) / g;
	// With no launch speed and a target level with the actor, t is 0 and the divisions below would
	// fail.
	if (!(t > 0.0f))
		return xImpulse;
	xImpulse.x = (m_xTarget.x - xActor.x) / t;
	xImpulse.z = (m_xTarget.z - xActor.z) / t;
	return xImpulse;
}

void Vand_ServerEntity_Trampoline::Fling(const Vand_ServerEntity_Actor& rxActor, const Kelvo_Physics_Object* pxBody)
{
	// An actor without a body counts as having a gravity scale of 1.
	const f32 g = (pxBody ? pxBody->GetGravityScale() : 1.0f) * Kelvo_Physics_System::GetGravityScalar();
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_IMPULSE, sizeof(Vand_Msg_Impulse), 0, nullptr))
	{
		auto* pxData = pxMsg->GetPayloadToFill<Vand_Msg_Impulse>();
		pxData->m_xVector.Set(GetBounceImpulse(rxActor.GetPosition(), g));
		pxData->m_uImpulseFlags = Vand_Msg_Impulse::kuKillMomentum | Vand_Msg_Impulse::kuLimitedImpulse;
		pxMsg->UseGuaranteedDelivery();
		Send(pxMsg, rxActor.GetGuid());
	}
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(kusMsgMoveStart, sizeof(Vand_Msg_Move_Flung_Start), 0, nullptr))
	{
		auto* pxData = pxMsg->GetPayloadToFill<Vand_Msg_Move_Flung_Start>();
		// Cleared first so that the fields not set below go out as zeros.
		std::memset(static_cast<void*>(pxData), 0, sizeof(*pxData));
		pxData->m_uID = Kelvo_GetHashID("Vand_Move_Flung");
		pxData->m_uStartFlags = Vand_Msg_Move_Start::kuForceAbort;
		pxData->m_bTarget = HasTarget() ? 1 : 0;
		pxData->m_xTarget.Set(HasTarget() ? m_xTarget : Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		pxMsg->UseGuaranteedDelivery();
		Send(pxMsg, rxActor.GetGuid());
	}
}

void Vand_ServerEntity_Trampoline::Update()
{
	if (m_pxDynamicObject)
	{
		Kelvo_AMatrix3x3 xOrientation;
		xOrientation.FromMat3(GetOrientation());
		// The body's box in its own space (its collision object's), turned and placed as the body is.
		const Kelvo_Collision_Object* pxCollision = m_pxDynamicObject->m_pxCollisionObject;
		// Without a collision object the box has no size, and the top is the object's own
		// position.
		const Kelvo_OBB xBox(pxCollision ? pxCollision->m_xBoundingBox : Kelvo_Bounding_Box(0, 0, 0, 0, 0, 0),
							 Kelvo_AVector3(GetPosition()), xOrientation);
		// Up is a smaller Y, so the top is the centre less the half extent, and the tolerance
		// lowers the limit. A centre of 2 and a half extent of 0.5 give 1.6: an actor at 1.55
		// bounces, one at 1.7 does not.
		const f32 fTop = xBox.GetCentre().m_fY - xBox.GetAxisAlignedHalfExtent().m_fY + kfTopTolerance;
		for (const Kelvo_Physics_ObjectCollisionReport* pxReport = m_pxDynamicObject->GetObjectCollisionReportList(); pxReport;
			 pxReport = pxReport->m_pxNextReport)
		{
			const Vand_ServerEntity_Actor* pxActor = Vand_ServerEntity_Actor::FindEntity(pxReport->m_uEntityGuid);
			if (!pxActor || !(pxActor->GetPosition().y <= fTop))
				continue;
			const Kelvo_Physics_Object* pxBody = pxActor->m_pxDynamicObject;
			// For a player found here, the client entity's body replaces the server's, for both
			// the velocity test and the gravity scale.
			if (const Vand_ClientEntity_Player* pxPlayer = Vand_ClientEntity_Player::FindPlayer(pxActor->GetGuid()))
				pxBody = pxPlayer->m_pxDynamicObject;
			if (pxBody)
			{
				Kelvo_Vector_3 xVelocity, xAngular;
				if (pxBody->m_eType == KELVO_PHYSICS_OBJECT_ACTOR)
					xVelocity = pxBody->GetActorJumpVelocity();
				else
					pxBody->GetVelocities(xVelocity, xAngular);
				// An actor already rising is passed over, so one just flung but still touching is
				// not flung again. An actor without a body skips this test.
				if (xVelocity.y < 0.0f)
					continue;
			}
			SendMessagesForEvent(kiEventBounce);
			PlaySoundEventOnClients(m_uSoundEventOnHitHash);
			Fling(*pxActor, pxBody);
			const u16 usClassification = pxActor->GetClassification();
			if (usClassification >= kusFirstPlayerClassification && usClassification <= kusLastPlayerClassification)
				Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_PLAYER_TRAMPOLINE);
		}
		SetPosition(GetPosition());
	}
	Vand_ServerEntity_PhysicsObject::Update();
}
