/*
 * Decides when an actor walks onto a ladder from below and aims that walk. The test adds height
 * and stick direction to the shared ladder test; the start turns the chosen ladder into a target
 * position and facing.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderEnter.h"

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

Vand_Move_LadderEnter::Vand_Move_LadderEnter(Vand_Movement_System* pxParent) : Vand_Move_Ladder(pxParent, kuID)
{
	m_uAnimID = 76;
	SetMoveFlag(kuIgnoreGravity | kuHoldAnimAtEnd, true);
	SetMoveFlag(kuUseVelocity, false);
	m_fMovementSpeed = 4.0f;
}

bool Vand_Move_LadderEnter::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ladder::ShouldStart(pxMsg))
		return false;
	const Kelvo_Attractor_Compiled* pxLadder = GetPendingAttractor();
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxLadder || !pxOwner)
		return false;
	const Kelvo_Vector_3& p = pxOwner->GetCurrentPosition();
	// Y points down, so a smaller value means the owner is already above the top limit.
	if (p.y < m_fUpperHeightLimit)
		return false;
	// Only the horizontal direction counts; with Y dropped, either node of an upright ladder gives
	// the same answer.
	Kelvo_Vector_3 o = pxLadder->m_axNodes[0].m_xPosition - p;
	o.y = 0.0f;
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	// Input stays zero for an owner that is not a player, which then fails the 0.1 test below.
	Kelvo_Vector_3 d(0.0f, 0.0f, 0.0f);
	f32 c = 0.0f;
	if (pxPlayer)
		pxPlayer->GetInputMovement(&d, nullptr, &c);
	if (c < 0.1f)
		return false;
	// For a ladder at offset (0, 0, 2), a push along (1, 0, 0) gives 0 and passes, while (0, 0,
	// -1) gives -2 and is refused.
	return d * o >= 0.0f;
}

bool Vand_Move_LadderEnter::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ladder::Start(pxMsg))
		return false;
	Kelvo_Matrix_3x3 R;
	// The facing is settled first, because the position that puts the marker on the axis depends
	// on it.
	GetFacingIntoLadder(R);
	Kelvo_Vector_3 T = m_xInitialPosition;
	AlignMarkerWithAttractor(kuLadderMarker, R, m_xInitialPosition, T);
	SetTargetPosAndOri(T, R);
	Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_PLAYER_LADDER);
	return true;
}
