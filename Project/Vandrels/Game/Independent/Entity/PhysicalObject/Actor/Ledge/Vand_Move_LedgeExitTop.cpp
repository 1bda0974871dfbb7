/*
 * Allows a climb when the player pushes into the wall and there is room at the end of the
 * animation. It overrides ShouldStart alone: the base test supplies the pending ledge, the stick
 * is measured against its normal, and the animation's end position is then tested with the owner's
 * own collision shape. No hang target is set, since the owner is leaving the ledge.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeExitTop.h"

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Box.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

Vand_Move_LedgeExitTop::Vand_Move_LedgeExitTop(Vand_Movement_System* pxParent)
	: Vand_Move_Ledge(pxParent, Kelvo_GetHashID("Vand_Move_LedgeExitTop"))
{
	m_uAnimID = 108;
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves, true);
	SetMoveFlag(kuUseVelocity, false);
	SetAttractorMoveFlag(kuLockCameraBehindPlayer, true);
}

bool Vand_Move_LedgeExitTop::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ledge::ShouldStart(pxMsg))
		return false;
	const Kelvo_Attractor_Compiled* pxLedge = GetPendingAttractor();
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	if (!pxLedge || !pxOwner || !pxPlayer)
		return false;
	Kelvo_Vector_3 d(0.0f, 0.0f, 0.0f);
	f32 c = 0.0f;
	pxPlayer->GetInputMovement(&d, nullptr, &c);
	Kelvo_Vector_3 n;
	pxLedge->GetNormal(n);
	// For a unit direction, 0.75 allows about 41 degrees off straight into the wall: 30 degrees
	// off gives 0.87 and passes, 45 gives 0.71 and fails. The zero start values also fail.
	if (c < 0.9f || -n * d < 0.75f)
		return false;
	Kelvo_Vector_3 E;
	// The end position comes from the animation this move will play, so a change of m_uAnimID
	// moves the place tested too.
	m_pxParentSystem->GetAnimEndPosition(E, m_uAnimID, pxOwner->GetCurrentPosition(), pxOwner->GetCurrentOrientation(), 1.0f);
	// Y grows downwards, so this lifts the tested place. Without it, contact with the ground at
	// the end position could refuse the climb.
	E.y -= 0.2f;
	const Kelvo_Physics_Object* pxBody = pxOwner->m_pxDynamicObject;
	const Kelvo_Collision_Object* pxShape = pxBody ? pxBody->m_pxCollisionObject : nullptr;
	// Without a shape the room cannot be tested, so the climb is refused.
	if (!pxShape)
		return false;
	if (Kelvo_Physics_System::CanPlaceObjectAt(E, pxOwner->GetCurrentOrientation(), *pxShape, kusIgnoredPolyFlags, -1, 0xFFFF,
											   false, false))
		return true;
	Vand_DebugInfo_Box::Create(pxShape->m_xBoundingBox, E, Kelvo_RGBA(1.0f, 0.0f, 0.0f, 1.0f), kfDebugRenderTime, 0);
	return false;
}
