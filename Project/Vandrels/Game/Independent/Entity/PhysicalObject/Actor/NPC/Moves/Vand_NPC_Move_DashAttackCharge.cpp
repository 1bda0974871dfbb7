/*
 * Keeps a charging character turned towards a target named in its start message. Start stores the
 * target's GUID, and Update looks the entity up again each frame, so no pointer is held to an
 * entity that may go away. Each update sets a new facing before the base update runs.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackCharge.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

Vand_NPC_Move_DashAttackCharge::Vand_NPC_Move_DashAttackCharge(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_NPC_Move_DashAttackCharge"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuUseVelocity | kuLoopAnim, true);
}

// Start casts the message to this record, so the size given here must match that type.
u32 Vand_NPC_Move_DashAttackCharge::GetStartMsgSize() const { return sizeof(Vand_Msg_Move_Target_Start); }

bool Vand_NPC_Move_DashAttackCharge::Start(const Vand_Msg_Move_Start* pxMsg)
{
	// A start without a message is refused, as there would be no target to face.
	if (!pxMsg || !Vand_Move::Start(pxMsg))
		return false;
	// The movement system hands over a start only when the payload holds this move's record.
	m_uTargetGuid = static_cast<const Vand_Msg_Move_Target_Start*>(pxMsg)->m_uTargetGuid;
	return true;
}

Vand_Move* Vand_NPC_Move_DashAttackCharge::Update()
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	const Vand_ClientEntity_Actor* pxTarget = Vand_ClientEntity_Actor::FindEntity(m_uTargetGuid);
	// If either entity is not found, no new facing is set and the charge goes on.
	if (pxOwner && pxTarget)
	{
		Kelvo_Vector_3 d = pxTarget->GetCurrentPosition() - pxOwner->GetCurrentPosition();
		// Height is ignored so the character stays upright. Directly above or below the target
		// this leaves a zero vector, which must not be normalised because its length is 0.
		d.y = 0.0f;
		if (d.MagnitudeSquared() != 0.0f)
			d.Normalise();
		Kelvo_Matrix_3x3 xFacing;
		Kelvo_Maths::OrientationFromDirection(xFacing, d);
		// The owner's own position is the target position, so the character turns without being
		// drawn towards its target.
		SetTargetPosAndOri(pxOwner->GetCurrentPosition(), xFacing);
	}
	return Vand_Move::Update();
}
