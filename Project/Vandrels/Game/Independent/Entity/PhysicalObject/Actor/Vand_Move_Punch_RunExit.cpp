/*
 * Lets a player run on out of a punch while the combo can still be continued. A timer set to zero
 * by the start test drives it: Update counts it up and closes the follow-ups when the combo time
 * is reached, and from then on HasFinished also listens to punches and the stick.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_RunExit.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Melee.h"

f32 Vand_Move_Punch_RunExit::dbg_fPunchRunExitAllowedComboTime = 0.5f;

Vand_Move_Punch_RunExit::Vand_Move_Punch_RunExit(Vand_Movement_System* pxParent)
	: Vand_Move_Punch_RunExit(pxParent, Kelvo_GetHashID("Vand_Move_Punch_RunExit"), kuAnim, dbg_fPunchRunExitAllowedComboTime)
{
}

// Keeps a reference to the combo time, not a copy, so the value passed in must outlive the move;
// both callers pass statics.
Vand_Move_Punch_RunExit::Vand_Move_Punch_RunExit(Vand_Movement_System* pxParent, u32 uID, u32 uAnim, const f32& rfComboTime)
	: Vand_Move(pxParent, uID), m_rfComboTime(rfComboTime)
{
	m_uAnimID = uAnim;
	SetMoveFlag(kuAlwaysCheckNextMoves | kuUseOwnerOri, true);
	SetMoveFlag(kuPreventTarget, false);
}

bool Vand_Move_Punch_RunExit::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	const Vand_ClientEntity_Player* pxPlayer = Vand_ClientEntity_Player::FindPlayer(GetOwnerGuid());
	// Exactly 0.5 on the stick is not enough, and the flag must be crossed at the moment of the
	// test.
	if (!pxPlayer || !(pxPlayer->m_fControlSpeed > kfStartControlSpeed) || !OwnerCrossedAnimFlags(Vand_Move_Melee::kuAttackFlag))
		return false;
	// An expired timer left from an earlier run would count the combo as closed at once.
	m_fContinueComboTimer = 0.0f;
	SetMoveFlag(kuAlwaysCheckNextMoves, true);
	return Vand_Move::ShouldStart(pxMsg);
}

Vand_Move* Vand_Move_Punch_RunExit::Update()
{
	if (m_fContinueComboTimer < m_rfComboTime)
	{
		m_fContinueComboTimer += Kelvo_Timers::s_fGameTime;
		// With a combo time of 0.5 s and frames of 0.2 s the timer goes 0.2, 0.4, 0.6 and closes
		// on the third frame, then stops counting.
		if (m_fContinueComboTimer >= m_rfComboTime)
			SetMoveFlag(kuAlwaysCheckNextMoves, false);
	}
	return Vand_Move::Update();
}

bool Vand_Move_Punch_RunExit::HasFinished() const
{
	if (m_fContinueComboTimer >= m_rfComboTime)
		if (const Vand_ClientEntity_Player* pxPlayer = Vand_ClientEntity_Player::FindPlayer(GetOwnerGuid()))
			if (pxPlayer->IsPunchRequested() || pxPlayer->m_fControlSpeed < kfStopControlSpeed)
				return true;
	return Vand_Move::HasFinished();
}
