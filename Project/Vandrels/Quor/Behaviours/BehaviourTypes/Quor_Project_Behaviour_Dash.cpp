/*
 * Runs a charging attack as a sequence of steps, one per frame: walk into range if needed, wind
 * up, run, then hit or miss. PerFrameUpdate checks the target and calls the step of the current
 * state, and each step moves on through GoTo, which also restarts the shared timer. The moves are
 * started by message, while the timing and the hit are decided here, from the timer and the
 * collision reports of the character's body. Activate and Deactivate form a pair: the target and
 * the steering set by the first are undone by the second.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Dash.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ObjectCollisionReport.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

const u32 Quor_Project_Behaviour_Dash::s_uChargeMoveID = Kelvo_GetHashID("Vand_NPC_Move_DashAttackCharge");
const u32 Quor_Project_Behaviour_Dash::s_uRunMoveID = Kelvo_GetHashID("Vand_NPC_Move_DashAttackRun");
const u32 Quor_Project_Behaviour_Dash::s_uHitMoveID = Kelvo_GetHashID("Vand_NPC_Move_DashAttackHit");
const u32 Quor_Project_Behaviour_Dash::s_uMissMoveID = Kelvo_GetHashID("Vand_NPC_Move_DashAttackMiss");
const u32 Quor_Project_Behaviour_Dash::s_uBerserkExplodeEffect = Kelvo_GetHashID("Gen_explosion_E");

namespace
{
// Lets Weapon return a reference even when there is no NPC to take the data from.
const Vand_Weapon_Data kxNoWeapon{};
const Kelvo_Vector_3 kxZero(0.0f, 0.0f, 0.0f);
const Kelvo_Vector_3 kxUp(0.0f, -1.0f, 0.0f); // the world's Y axis points down
} // namespace

Quor_Project_Behaviour_Dash::~Quor_Project_Behaviour_Dash() = default;

const Vand_Weapon_Data& Quor_Project_Behaviour_Dash::Weapon() const
{
	const Vand_ServerActor_NPC* pxSelf = GetNPC();
	if (!pxSelf)
		return kxNoWeapon;
	return pxSelf->m_axWeaponData[m_bIsBerserk ? Vand_ServerActor_NPC::WEAPON_BERSERK : Vand_ServerActor_NPC::WEAPON_DASH];
}

// The berserk flag picks the weapon slot and the ending, so it should arrive before the first
// frame step. A message without a payload is still accepted and leaves the flag as it was.
bool Quor_Project_Behaviour_Dash::HandleMessage(const Kelvo_Message* pxMessage)
{
	if (pxMessage->GetMsgID() != Quor_Msg_Create_Dash_Behaviour::MSG_ID)
		return false;
	if (const auto* pxData = pxMessage->GetPayload<Quor_Msg_Create_Dash_Behaviour>())
		m_bIsBerserk = pxData->m_bIsBerserk != 0;
	return true;
}

// With no threat it returns before touching the brain or the steering, so a failed activation
// leaves nothing to undo.
bool Quor_Project_Behaviour_Dash::Activate()
{
	const Quor_Knowledge* pxThreat = FindClosestThreat(false);
	if (!pxThreat)
		return false;
	m_uTargetThreatGuid = pxThreat->m_uSourceGuid;
	m_pxBrain->SetCurrentTargetGuid(m_uTargetThreatGuid);
	m_pxBrain->m_pxTacticalSystem->SetUseCharAvoid(false);
	return true;
}

void Quor_Project_Behaviour_Dash::Deactivate()
{
	SetCollisionReports(false);
	m_pxBrain->SetCurrentTargetGuid(kuNoGuid);
	m_pxBrain->m_pxTacticalSystem->SetUseCharAvoid(true);
	// In FINISH the hit or miss move is left to play out. Before that, the current move is
	// compared by hash, so that only the wind-up or the run is aborted and not some other move of
	// the character.
	if (m_eState != FINISH && m_pxBrain->IsActive() && m_pxBrain->IsMoveInProgress())
	{
		const Vand_Movement_System* pxMovement = m_pxBrain->m_pxMyClientActor ? m_pxBrain->m_pxMyClientActor->GetMovementSystem() : nullptr;
		const Vand_Move* pxMove = pxMovement ? pxMovement->GetCurrentMove() : nullptr;
		if (pxMove && (pxMove->GetHash() == s_uChargeMoveID || pxMove->GetHash() == s_uRunMoveID))
		{
			const Vand_Msg_Move xAbort{0u};
			m_pxBrain->SendToOwner(Vand_ServerEntity_Actor::MSG_MOVE_ABORT, &xAbort, sizeof(xAbort));
		}
	}
	DestroyChildren();
}

void Quor_Project_Behaviour_Dash::Pause() { m_pxBrain->StandStill(); }

bool Quor_Project_Behaviour_Dash::CreateGetToBehaviour(const Kelvo_Vector_3& xActorPosition, u32 uTargetGuid)
{
	return Quor_Project_Behaviour_Shared_GetToPosition::CreateMovementChild(
		this, Quor_Project_Behaviour_Shared_GetToPosition::TYPE,
		Quor_Msg_Create_Movement_Behaviour::Make(xActorPosition, 1.0f, uTargetGuid, false, false));
}

// The walker lives only as long as HEADING_TOWARDS_TARGET. The old state is tested before it is
// overwritten, so entering that state keeps the walker just made and leaving it destroys it. The
// timer restart lets the wind-up and the run each count from zero.
void Quor_Project_Behaviour_Dash::GoTo(State eState)
{
	if (m_eState == HEADING_TOWARDS_TARGET)
		DestroyChildWithType(Quor_Project_Behaviour_Shared_GetToPosition::TYPE);
	m_eState = eState;
	m_fMoveTimer = 0.0f;
}

void Quor_Project_Behaviour_Dash::SendMove(u32 uMoveID) const
{
	Vand_Msg_Move_Target_Start xStart;
	xStart.m_uTargetGuid = m_uTargetThreatGuid;
	SendMoveStart(xStart, sizeof(xStart), uMoveID, kxZero);
}

// Reports are wanted only during the run, as ActorHit reads them there and nowhere else.
void Quor_Project_Behaviour_Dash::SetCollisionReports(bool bOn) const
{
	if (const Vand_ServerEntity_Actor* pxSelf = m_pxBrain->m_pxMyServerActor; pxSelf && pxSelf->m_pxDynamicObject)
		pxSelf->m_pxDynamicObject->SetReportObjectCollisions(bOn);
}

void Quor_Project_Behaviour_Dash::PerFrameUpdate(float fTimeslice)
{
	if (IsFinished())
		return;
	const Vand_ServerEntity_Actor* pxTarget = Vand_ServerEntity_Actor::FindEntity(m_uTargetThreatGuid);
	const Vand_ServerEntity_Actor* pxSelf = m_pxBrain->m_pxMyServerActor;
	// Checked every frame, so a target that dies, is dazed or disappears ends the attack even in
	// mid-charge, with no hit or miss move. The state is then not FINISH, so Deactivate can still
	// abort the running move.
	if (!pxTarget || !pxTarget->IsActive() || !(pxTarget->m_fHealth > 0.0f) || pxTarget->IsDazed() || !pxSelf)
	{
		SetFinished(true);
		return;
	}
	const Kelvo_Vector_3 xSelf = pxSelf->GetPosition();
	const Kelvo_Vector_3 xTarget = pxTarget->GetPosition();
	switch (m_eState)
	{
	case UNSET:
		StepUnset(xSelf, xTarget);
		break;
	case HEADING_TOWARDS_TARGET:
		StepHeading();
		break;
	case AIM:
		StepAim(fTimeslice, xSelf, xTarget);
		break;
	case CHARGE:
		StepCharge(fTimeslice);
		break;
	case FINISH:
		SetFinished(true);
		break;
	}
}

// Too far: walk to the point on the line from the target to the character at the weapon's maximum
// distance. The weapon's minimum distance plays no part: a nearer target is charged from where the
// character stands.
void Quor_Project_Behaviour_Dash::StepUnset(const Kelvo_Vector_3& xSelf, const Kelvo_Vector_3& xTarget)
{
	Kelvo_Vector_3 xDirection = xSelf - xTarget;
	const f32 fDistance = xDirection.Magnitude();
	// At distance zero the direction stays a zero vector, which avoids a division by zero.
	if (fDistance != 0.0f)
		xDirection = xDirection * (1.0f / fDistance);
	const f32 fMax = Weapon().m_fMaxDistance;
	// With a maximum of 8 and a target 12 m away, the goal lies 8 m from the target, a walk of 4
	// m. If no walker can be made the state stays UNSET with the error set, and the next frame
	// tries again.
	if (fDistance > fMax)
	{
		if (CreateGetToBehaviour(xTarget + xDirection * fMax, m_uTargetThreatGuid))
		{
			GoTo(HEADING_TOWARDS_TARGET);
			SetInError(false);
		}
		else
			SetInError(true);
		return;
	}
	SendMove(s_uChargeMoveID);
	GoTo(AIM);
}

// A lost or failed walker goes back to UNSET, where the distance is measured afresh. One that has
// arrived starts the wind-up directly, without another range check.
void Quor_Project_Behaviour_Dash::StepHeading()
{
	const Quor_Behaviour* pxWalker = GetChildWithType(this, Quor_Project_Behaviour_Shared_GetToPosition::TYPE, false);
	if (!pxWalker || pxWalker->IsInError())
		GoTo(UNSET);
	else if (pxWalker->IsFinished())
	{
		SendMove(s_uChargeMoveID);
		GoTo(AIM);
	}
}

void Quor_Project_Behaviour_Dash::StepAim(float fTimeslice, const Kelvo_Vector_3& xSelf, const Kelvo_Vector_3& xTarget)
{
	m_fMoveTimer += fTimeslice;
	if (!(m_fMoveTimer > kfAimTime))
		return;
	// The run's time is fixed once, from the distance at the end of the wind-up: 18.982 m at 9.491
	// m a second takes 2 s, plus 0.2 s of slack makes 2.2 s. A target that moves later does not
	// change it.
	m_fTimeToTarget = (xTarget - xSelf).Magnitude() / kfChargeSpeed + kfChargeSlack;
	SendMove(s_uRunMoveID);
	// Must be on before the first charge step, which looks for a hit in these reports.
	SetCollisionReports(true);
	GoTo(CHARGE);
}

void Quor_Project_Behaviour_Dash::StepCharge(float fTimeslice)
{
	m_fMoveTimer += fTimeslice;
	// The time is tested before the collisions, so an actor met in the frame the time runs out no
	// longer counts as hit.
	if (m_fMoveTimer > m_fTimeToTarget)
	{
		if (m_bIsBerserk)
			BerserkEnd();
		else
			SendMove(s_uMissMoveID);
	}
	else
	{
		// Whichever actor the charge meets first is hit, the target or not; walls and objects are run
		// through until the time is over.
		const Vand_ServerEntity_Actor* pxHit = ActorHit();
		if (!pxHit)
			return;
		SendMove(s_uHitMoveID);
		if (m_bIsBerserk)
			BerserkEnd();
		else
		{
			const Vand_ServerEntity_Actor& rxSelf = *m_pxBrain->m_pxMyServerActor;
			Kelvo_Vector_3 xDirection = pxHit->GetPosition() - rxSelf.GetPosition();
			// Dropping the height keeps the direction level: an offset of (3, -1, 4) becomes (3,
			// 0, 4), of length 5, and normalises to (0.6, 0, 0.8).
			xDirection.y = 0.0f;
			xDirection.Normalise();
			Vand_Damage_System::DealDamage(rxSelf.GetGuid(), pxHit->GetGuid(), xDirection, Weapon().m_fDamageDone, VAND_DT_NORMAL, 0,
										   0, kxZero, Vand_Msg_Damage::kuPush);
		}
	}
	// Hit and miss both end here, berserk or not. The next frame's FINISH step then marks the
	// behaviour finished.
	SetCollisionReports(false);
	GoTo(FINISH);
}

// Needs the server actor, which PerFrameUpdate has already checked. Reports whose GUID belongs to
// no actor are passed over, which is why walls and objects do not stop the charge.
Vand_ServerEntity_Actor* Quor_Project_Behaviour_Dash::ActorHit() const
{
	const Kelvo_Physics_Object* pxBody = m_pxBrain->m_pxMyServerActor->m_pxDynamicObject;
	if (!pxBody || !pxBody->HasHitSomething())
		return nullptr;
	for (const Kelvo_Physics_ObjectCollisionReport* pxReport = pxBody->GetObjectCollisionReportList(); pxReport;
		 pxReport = pxReport->m_pxNextReport)
		if (Vand_ServerEntity_Actor* pxActor = Vand_ServerEntity_Actor::FindEntity(pxReport->m_uEntityGuid))
			return pxActor;
	return nullptr;
}

// The explosion spares the character itself, which the blast then kills outright.
void Quor_Project_Behaviour_Dash::BerserkEnd() const
{
	// Position and damage are read before the explosion and the killing blow, so the effect still
	// appears where the character stood.
	const Vand_ServerEntity_Actor& rxSelf = *m_pxBrain->m_pxMyServerActor;
	const Kelvo_Vector_3 xPosition = rxSelf.GetPosition();
	const f32 fDamage = Weapon().m_fDamageDone;
	Vand_Damage_System::Explode(rxSelf.GetGuid(), xPosition, kfBerserkRange, fDamage, VAND_DT_EXPLOSIVE, true);
	// The kill comes from the flag and not from the amount, which is zero.
	Vand_Damage_System::DealDamage(rxSelf.GetGuid(), rxSelf.GetGuid(), kxUp, 0.0f, VAND_DT_EXPLOSIVE, 0, 0, kxZero,
								   Vand_Msg_Damage::kuKill | Vand_Msg_Damage::kuPush);
	// Up is negative Y, so a raise of 0.5 takes a height of 2 to 1.5, above the character's
	// position.
	Kelvo_PFX_Entity_Effect::Create(xPosition + kxUp * kfBerserkEffectRaise, kxUp, s_uBerserkExplodeEffect, nullptr,
									kusBerserkEffectFlags);
}
