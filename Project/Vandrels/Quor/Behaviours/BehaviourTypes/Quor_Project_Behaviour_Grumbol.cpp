/*
 * Runs a boss character as a state machine: it patrols guard points, searches after a noise,
 * attacks by stomp or laser, and reacts to an open flap or a forced target. PerFrameUpdate first
 * lets the boss's own fields override the state, then runs the handler of the current state.
 * Handlers advance through m_uSubState and time their steps with m_fInStateTimer, both of which
 * restart at zero on a change of state. Walking is done by a single child behaviour, made in
 * Activate and then paused, rerouted and resumed rather than made anew. An open flap outranks a
 * forced target, and after a flap closes or is destroyed the boss moves to the other zone.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Grumbol.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_GuardZone.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_OrientedNode.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Grumbol.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Msg_Create_Movement_Behaviour.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Hearing.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"

namespace
{
constexpr f32 kfPi = 3.14159265f;
// An absent target, guard point or guard zone is marked by this value, not by zero.
constexpr u32 kuNoGuid = 999;
constexpr u16 MSG_MOVE_START = 0x8034;
constexpr u16 MSG_IMPULSE = 0x8041;
constexpr u16 kusPFXFlags = 15;
// The announcer's billboard-hit line.
constexpr int kiBillboardHitLine = 6;
} // namespace

Quor_Project_Behaviour_Grumbol::~Quor_Project_Behaviour_Grumbol() = default;

Vand_ServerActor_Grumbol* Quor_Project_Behaviour_Grumbol::GetBoss() const
{
	// Gives null when there is no actor or it is of another type, so callers test the result
	// before use.
	return dynamic_cast<Vand_ServerActor_Grumbol*>(m_pxBrain->m_pxMyServerActor);
}

// Without the walking child the behaviour can't start, so its failure is the failure of the
// activation.
bool Quor_Project_Behaviour_Grumbol::Activate() { return CreateGetToBehaviour(); }

void Quor_Project_Behaviour_Grumbol::Deactivate()
{
	// The pointer below refers to this same child, so it is cleared straight after; Stop and
	// GotoPosition treat null as having no child.
	DestroyChildWithType(Quor_Project_Behaviour_Shared_GetToPosition::TYPE);
	m_pxGetToBehaviour = nullptr;
	if (m_uCurrentGuardPoint != kuNoGuid)
		if (Kelvo_ServerEntity_Node* pxNode = Kelvo_ServerEntity_Node::FindNode(m_uCurrentGuardPoint))
			pxNode->m_uNodeFlags &= ~Kelvo_ServerEntity_Node::kuFlagOccupied;
	DestroyChildren();
}

const char* Quor_Project_Behaviour_Grumbol::GetDebugState() const
{
	// Indexed by m_eState, so the names must keep the order of the enum.
	static const char* const s_aszStates[] = {"Unset", "Guarding", "Attacking", "Alerted", "Flap open", "Swapping Zones", "Firing at billboard"};
	return m_eState < SAS_MAX ? s_aszStates[m_eState] : "unknown";
}

void Quor_Project_Behaviour_Grumbol::PerFrameUpdate(float fTimeslice)
{
	if (IsFinished())
		return;
	// Time is added before any switch below, so a state entered by an override runs its first step
	// in this same frame with the timer at zero.
	m_fInStateTimer += fTimeslice;
	Vand_ServerActor_Grumbol* pxBoss = GetBoss();
	if (pxBoss)
	{
		// Copied afresh each frame. The firing state ends its work by clearing the boss's field,
		// which reaches this copy on the next frame.
		m_uForcedTargetGuid = pxBoss->m_uCurrentSelectedTargetGuid;
		// The state test keeps the sequence from restarting on each frame the flap stays open.
		if (pxBoss->m_uFlapOpenState == Vand_ServerActor_Grumbol::kuFlapOpen && m_eState != GRUMS_FLAP_OPEN)
			SwitchToState(GRUMS_FLAP_OPEN);
	}
	// An open flap has already changed m_eState above, so a forced target has to wait until that
	// sequence is over.
	if (m_uForcedTargetGuid != kuNoGuid && m_eState != GRUMS_FIRE_AT_BILLBOARD && m_eState != GRUMS_FLAP_OPEN)
		SwitchToState(GRUMS_FIRE_AT_BILLBOARD);
	switch (m_eState)
	{
	case GRUMS_UNSET:
		// Guarding needs both a free character and a zone. Otherwise the state stays unset and the
		// test is repeated on the next frame.
		if (m_pxBrain->CanMove() && m_pxBrain->m_uCurrentGuardZone != kuNoGuid)
			SwitchToState(GRUMS_GUARDING);
		else
			Stop();
		break;
	case GRUMS_GUARDING:
		UpdateStateGuarding(fTimeslice);
		break;
	case GRUMS_ATTACKING:
		UpdateStateAttacking(fTimeslice);
		break;
	case GRUMS_ALERTED:
		UpdateStateAlerted(fTimeslice);
		break;
	case GRUMS_FLAP_OPEN:
		UpdateStateFlapOpen(fTimeslice);
		break;
	case GRUMS_SWAP_ZONES:
		UpdateStateSwapZones(fTimeslice);
		break;
	case GRUMS_FIRE_AT_BILLBOARD:
		UpdateStateFireAtBillboard(fTimeslice);
		break;
	default:
		SwitchToState(GRUMS_UNSET);
		break;
	}
}

void Quor_Project_Behaviour_Grumbol::SwitchToState(GrumbolState eState)
{
	// Timer and step are reset along with the state, because the handlers expect to begin at step
	// 0. Only the alerted and attacking states have a line to announce.
	m_eState = eState;
	m_fInStateTimer = 0.0f;
	m_uSubState = 0;
	if (Vand_ServerEntity_Actor* pxActor = m_pxBrain->m_pxMyServerActor)
	{
		if (eState == GRUMS_ALERTED)
			pxActor->PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAME_GRUM_SEARCH_MODE_START);
		else if (eState == GRUMS_ATTACKING)
			pxActor->PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAME_GRUM_SEARCH_ENDS);
	}
}

void Quor_Project_Behaviour_Grumbol::PlayAnim(u32 uAnimHash, u32 uCodeAnimFlags)
{
	if (Vand_ServerActor_NPC* pxNPC = GetNPC())
		pxNPC->m_uAnimToPlay = uAnimHash;
	// Old flags are dropped before the new ones are added, so flags of two animations never mix.
	m_pxBrain->ResetCodeAnimFlags();
	// Remembered for HasAnimFinished, which looks up the controller by this hash.
	m_uCurrentAnimHash = uAnimHash;
	m_pxBrain->AddCodeAnimFlag(uCodeAnimFlags);
}

bool Quor_Project_Behaviour_Grumbol::HasAnimFinished() const
{
	// The animation lives on the client entity with the same guid. If that entity, its animation
	// or the controller is missing, the answer is finished, so a sequence waiting on it moves on.
	const Vand_ClientActor_NPC* pxTwin = Vand_ClientActor_NPC::FindNPC(m_pxBrain->GetOwnerGuid());
	const Kelvo_Animation* pxAnimation = pxTwin ? pxTwin->GetShapeInstance().m_pxAnimation : nullptr;
	if (!pxAnimation)
		return true;
	Kelvo_AnimationController_Animation* const* ppxController =
		pxAnimation->m_xControllerAnimationContainer.GetDataByHash(m_uCurrentAnimHash, false);
	return !ppxController || !*ppxController || (*ppxController)->IsFinished();
}

u32 Quor_Project_Behaviour_Grumbol::GetTarget() const
{
	u32 uMask = 0;
	// The order gives the bits: kuJorv is bit 0 and kuTovik bit 1, which the switch below relies
	// on. Both valid gives 1 + 2 = 3.
	const u32 auMetas[2] = {kuJorv, kuTovik};
	for (u32 i = 0; i < 2; ++i)
	{
		const Quor_Knowledge* pxRecord = GetThreatKnowledgeOnMetaGuid(auMetas[i], true);
		if (!pxRecord)
			continue;
		const Vand_ServerEntity_Actor* pxActor = Vand_ServerEntity_Actor::FindEntity(pxRecord->m_uSourceGuid);
		// A candidate must be strictly nearer than the sense range and have more than the minimum
		// health.
		if (pxActor && pxRecord->m_fDistance < kfSenseRange && pxActor->m_fHealth > kfMinTargetHealth)
			uMask |= 1u << i;
	}
	switch (uMask)
	{
	case 1:
		return kuJorv;
	case 2:
		return kuTovik;
	case 3:
		// Bit 1 of the random number decides: 6 (binary 110) has it set and picks kuJorv, 5
		// (binary 101) picks kuTovik.
		return (Kelvo_Random::s_xSharedGenerator.Next() & 2) ? kuJorv : kuTovik;
	default:
		return kuNoGuid;
	}
}

bool Quor_Project_Behaviour_Grumbol::CreateGetToBehaviour()
{
	// The zero destination is only a filler; GotoPosition writes the real one before the child is
	// let go.
	const Quor_Msg_Create_Movement_Behaviour xCreate =
		Quor_Msg_Create_Movement_Behaviour::Make(Kelvo_Vector_3(0.0f, 0.0f, 0.0f), kfGetToRange, kuNoGuid, false, true);
	Kelvo_Message* pxMessage =
		Kelvo_Network::CreateMessage(Quor_Msg_Create_Movement_Behaviour::MSG_ID, sizeof(xCreate), 0, &xCreate);
	if (!pxMessage)
		return false;
	Quor_Behaviour* pxChild = m_pxBrain->CreateBehaviour(Quor_Project_Behaviour_Shared_GetToPosition::TYPE, pxMessage);
	Kelvo_Network::DestroyMessage(pxMessage);
	if (!pxChild)
		return false;
	auto* pxGetTo = dynamic_cast<Quor_Project_Behaviour_Shared_GetToPosition*>(pxChild);
	// The child is linked only after it has activated, so on failure it can be destroyed directly
	// and the parent never holds it.
	if (!pxGetTo || !pxChild->DoActivate())
	{
		m_pxBrain->DestroyBehaviour(pxChild);
		return false;
	}
	LinkChild(pxChild);
	m_pxGetToBehaviour = pxGetTo;
	// Paused at once, or it would set off for the filler destination.
	if (!m_pxGetToBehaviour->IsPaused())
		m_pxGetToBehaviour->DoPause();
	m_pxBrain->StandStill();
	m_pxBrain->ResetCodeAnimFlags();
	return true;
}

bool Quor_Project_Behaviour_Grumbol::GotoPosition(const Kelvo_Vector_3& xTo, bool bWalkDontRun)
{
	if (!m_pxGetToBehaviour)
		return false;
	// SetRoute takes no position, so the destination must be stored first. If no route is found,
	// the child keeps its paused or running state.
	m_pxGetToBehaviour->m_xFinalDestination = xTo;
	if (!m_pxGetToBehaviour->SetRoute())
		return false;
	if (m_pxGetToBehaviour->IsPaused())
		m_pxGetToBehaviour->DoUnpause();
	// Clears the outcome of the last trip; otherwise ChildDone would report the new one as over at
	// once.
	m_pxGetToBehaviour->SetFinished(false);
	m_pxGetToBehaviour->SetInError(false);
	m_pxGetToBehaviour->SetGetToFlag(Quor_Project_Behaviour_Shared_GetToPosition::kuWalkDontRun, bWalkDontRun);
	return true;
}

bool Quor_Project_Behaviour_Grumbol::GotoHere(u32 uGuid, bool bWalkDontRun)
{
	const Vand_ServerEntity_Actor* pxActor = Vand_ServerEntity_Actor::FindEntity(uGuid);
	return pxActor && GotoPosition(pxActor->GetPosition(), bWalkDontRun);
}

bool Quor_Project_Behaviour_Grumbol::GotoGuardPoint(bool bWalkDontRun)
{
	const Kelvo_ServerEntity_Node* pxNode = Kelvo_ServerEntity_Node::FindNode(m_uCurrentGuardPoint);
	return pxNode && GotoPosition(pxNode->m_xPosition, bWalkDontRun);
}

void Quor_Project_Behaviour_Grumbol::Stop()
{
	// Pausing keeps the child for the next GotoPosition. The flags are reset last, so callers that
	// want a flag must add it after Stop.
	if (m_pxGetToBehaviour && !m_pxGetToBehaviour->IsPaused())
		m_pxGetToBehaviour->DoPause();
	m_pxBrain->StandStill();
	m_pxBrain->ResetCodeAnimFlags();
}

bool Quor_Project_Behaviour_Grumbol::TakeFirstGuardPoint(const Vand_ServerNode_GuardZone& rxZone, bool bFurthestAway)
{
	const Vand_ServerEntity_Actor* pxActor = m_pxBrain->m_pxMyServerActor;
	const Vand_ServerNode_OrientedNode* pxPoint =
		pxActor ? rxZone.GetNearestGuardPoint(pxActor->GetPosition(), bFurthestAway) : nullptr;
	// The step stays at 0, so guarding looks again on the next frame.
	if (!pxPoint)
		return false;
	// The chosen point becomes the previous one and its second link the current one, which gives
	// the patrol a direction. A point P with links A and B gives previous P and current B; with
	// fewer than two links both are P.
	m_uPreviousGuardPoint = pxPoint->GetGuid();
	m_uCurrentGuardPoint = pxPoint->m_iNumLinkedGuardpoints > 1 && pxPoint->m_puLinkedGuardpointGuids
							   ? pxPoint->m_puLinkedGuardpointGuids[1]
							   : pxPoint->GetGuid();
	m_uSubState = 1;
	return true;
}

bool Quor_Project_Behaviour_Grumbol::ChildDone() const
{
	const Quor_Behaviour* pxChild = m_pxChild;
	// An error counts as done too, so a point that can't be reached doesn't hold up the state
	// waiting for it.
	return pxChild && (pxChild->IsFinished() || pxChild->IsInError());
}

f32 Quor_Project_Behaviour_Grumbol::ClosestThreatDistance(bool bVision) const
{
	const Quor_Project_Knowledge_System* pxKnowledge = m_pxBrain->m_pxKnowledgeSystem;
	const Quor_Knowledge* pxRecord = nullptr;
	if (pxKnowledge && bVision && pxKnowledge->m_pxProjectVision)
		pxRecord = pxKnowledge->m_pxProjectVision->GetClosestThreatKnowledge();
	else if (pxKnowledge && !bVision && pxKnowledge->m_pxProjectHearing)
		pxRecord = pxKnowledge->m_pxProjectHearing->GetClosestThreatKnowledge();
	// With no record the distance is huge, so the callers' range tests simply fail.
	return pxRecord ? pxRecord->m_fDistance : 1e30f;
}

void Quor_Project_Behaviour_Grumbol::UpdateStateGuarding(f32)
{
	// Sight comes before hearing, so a threat both seen and heard leads straight to the attack.
	if (ClosestThreatDistance(true) < kfSenseRange)
	{
		// GetTarget is stricter than the test above and may give kuNoGuid; step 0 of the attack
		// chooses again and falls back to alerted.
		m_pxBrain->SetCurrentTargetGuid(GetTarget());
		SwitchToState(GRUMS_ATTACKING);
		return;
	}
	if (ClosestThreatDistance(false) < kfSenseRange)
	{
		SwitchToState(GRUMS_ALERTED);
		return;
	}
	const Vand_ServerNode_GuardZone* pxZone = Vand_ServerNode_GuardZone::FindGuardZone(m_pxBrain->m_uCurrentGuardZone);
	if (!pxZone)
		return;
	// The steps are separate tests, so one frame can choose a point and set off. The last test
	// doesn't fire early, because GotoPosition has just cleared the child's outcome.
	if (m_uSubState == 0)
		TakeFirstGuardPoint(*pxZone, false);
	if (m_uSubState == 1 && GotoGuardPoint(true))
		m_uSubState = 2;
	if (m_uSubState == 2 && ChildDone())
	{
		if (m_pxGetToBehaviour && !m_pxGetToBehaviour->IsPaused())
			m_pxGetToBehaviour->DoPause();
		if (const Vand_ServerNode_OrientedNode* pxNext = pxZone->GetNextGuardPoint(m_uCurrentGuardPoint, m_uPreviousGuardPoint))
		{
			// The previous point must be saved before the current one is overwritten. With no next
			// point the step stays at 2 and the boss waits where it is.
			m_uPreviousGuardPoint = m_uCurrentGuardPoint;
			m_uCurrentGuardPoint = pxNext->GetGuid();
			m_uSubState = 1;
		}
	}
}

void Quor_Project_Behaviour_Grumbol::UpdateStateAlerted(f32)
{
	if (ClosestThreatDistance(true) < kfSenseRange)
	{
		m_pxBrain->SetCurrentTargetGuid(GetTarget());
		SwitchToState(GRUMS_ATTACKING);
		return;
	}
	if (m_uSubState == 0)
	{
		Stop();
		PlayAnim(kuAnimRest, kuCodeAnimRest);
		m_uSubState = 1;
	}
	else if (m_uSubState == 1)
	{
		// After the first wait a noise in range is enough to attack without sight. If the attack
		// finds no target, it comes back here with the timer at zero.
		if (m_fInStateTimer > kfAlertedToAttack && ClosestThreatDistance(false) < kfSenseRange)
			SwitchToState(GRUMS_ATTACKING);
		else if (m_fInStateTimer > kfAlertedToGuard)
			SwitchToState(GRUMS_GUARDING);
	}
}

f32 Quor_Project_Behaviour_Grumbol::BearingOf(const Kelvo_Vector_3& xDirection) const
{
	Kelvo_Euler_3 xAngles;
	xAngles.FromMatrix(m_pxBrain->GetActorOrientation());
	// The angle is zero along +z and grows towards +x; taking off the actor's yaw makes it
	// relative to where the boss faces. For direction +x and yaw -3pi/4 it is pi/2 + 3pi/4 =
	// 5pi/4, which the wrap below turns into -3pi/4, the shorter way round.
	f32 fBearing = std::atan2(xDirection.x, xDirection.z) - xAngles.y;
	if (fBearing < -kfPi)
		fBearing += 2.0f * kfPi;
	else if (fBearing > kfPi)
		fBearing -= 2.0f * kfPi;
	return fBearing;
}

bool Quor_Project_Behaviour_Grumbol::StartTurn(f32 fBearing, u32 uTurnStep)
{
	// Within 45 degrees of straight ahead no turn is needed and the caller goes on with its step.
	if (fBearing > -kfPi / 4.0f && fBearing <= kfPi / 4.0f)
		return false;
	u32 uAnim;
	// Beyond the front, 1.0 turns right, 2.0 right back, -1.0 left and -2.0 left back. Exactly 90
	// degrees to either side takes the back animation.
	if (fBearing >= kfPi / 2.0f)
		uAnim = kuAnimTurnRightBack;
	else if (fBearing > kfPi / 4.0f)
		uAnim = kuAnimTurnRight;
	else if (fBearing > -kfPi / 2.0f)
		uAnim = kuAnimTurnLeft;
	else
		uAnim = kuAnimTurnLeftBack;
	// Stop resets the code animation flags, so it must come before the busy flag is added.
	Stop();
	if (Vand_ServerActor_NPC* pxNPC = GetNPC())
		pxNPC->m_uAnimToPlay = uAnim;
	m_pxBrain->AddCodeAnimFlag(kuCodeAnimBusy);
	// Restarted so that UpdateTurn can measure the turn against kfLongestTurn.
	m_fInStateTimer = 0.0f;
	m_uSubState = uTurnStep;
	return true;
}

bool Quor_Project_Behaviour_Grumbol::UpdateTurn()
{
	m_pxBrain->AddCodeAnimFlag(kuCodeAnimBusy);
	const Vand_ClientActor_NPC* pxTwin = Vand_ClientActor_NPC::FindNPC(m_pxBrain->GetOwnerGuid());
	// The turn lasts while the client entity has a use guid, but no longer than the limit, so it
	// can't hold the boss for good. A missing client entity ends it at once.
	if (pxTwin && pxTwin->GetUseGuid() != 0 && m_fInStateTimer <= kfLongestTurn)
		return false;
	m_pxBrain->ResetCodeAnimFlags();
	PlayAnim(kuAnimRest, kuCodeAnimRest);
	// Going back to step 0 makes the caller measure the bearing again, and so turn once more if
	// the target has moved round.
	m_uSubState = 0;
	return true;
}

void Quor_Project_Behaviour_Grumbol::UpdateStateAttacking(f32 fTimeslice)
{
	Vand_ServerActor_Grumbol* pxBoss = GetBoss();
	switch (m_uSubState)
	{
	case 0:
	{
		const u32 uTarget = GetTarget();
		if (uTarget == kuNoGuid)
		{
			SwitchToState(GRUMS_ALERTED);
			return;
		}
		m_pxBrain->SetCurrentTargetGuid(uTarget);
		const Quor_Knowledge* pxRecord = GetThreatKnowledgeOnMetaGuid(uTarget, true);
		if (!pxRecord)
		{
			SwitchToState(GRUMS_ALERTED);
			return;
		}
		// A turn takes over the step, with 6 as its first; the attack itself is chosen once the
		// target lies ahead.
		if (StartTurn(BearingOf(pxRecord->m_xDirection), 6))
			return;
		// Step 1 begins the stomp for a near target, step 4 the laser volley for one further off.
		m_uSubState = pxRecord->m_fDistance < kfStompRange ? 1 : 4;
		return;
	}
	case 1:
		Stop();
		PlayAnim(kuAnimStomp, kuCodeAnimBusy);
		m_fInStateTimer = 0.0f;
		m_uSubState = 2;
		if (pxBoss)
			pxBoss->PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAME_GRUM_STOMP_WINDUP);
		return;
	case 2:
		// The blow lands part of the way through the animation, after the wind-up, and step 3 then
		// waits for the animation to end.
		if (m_fInStateTimer > kfStompWindUp)
		{
			Stomp();
			m_fInStateTimer = 0.0f;
			m_uSubState = 3;
		}
		return;
	case 3:
		if (HasAnimFinished())
		{
			PlayAnim(kuAnimRest, kuCodeAnimRest);
			m_fInStateTimer = 0.0f;
			m_uSubState = 0;
		}
		return;
	case 4:
		GotoHere(ConvertMetaGuid(m_pxBrain->GetCurrentTargetGuid()), true);
		m_fInStateTimer = 0.0f;
		// The first shot has a delay of its own; the later ones follow at kfShotInterval.
		m_fFireLaserTimer = kfFirstShotDelay;
		m_uSubState = 5;
		if (pxBoss)
			pxBoss->PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAME_GRUM_LAZER_WINDUP);
		return;
	case 5:
		// The target moves, so the route is set again on each frame of the volley.
		GotoHere(ConvertMetaGuid(m_pxBrain->GetCurrentTargetGuid()), true);
		m_fFireLaserTimer -= fTimeslice;
		if (m_fFireLaserTimer <= 0.0f)
		{
			// The interval is set, not added, so a long frame fires one shot at most. It restarts
			// even when no record gives a position to shoot at.
			m_fFireLaserTimer = kfShotInterval;
			if (const Quor_Knowledge* pxRecord = GetThreatKnowledgeOnMetaGuid(m_pxBrain->GetCurrentTargetGuid(), false); pxRecord && pxBoss)
				pxBoss->FireLaser(pxRecord->m_xPosition);
		}
		// The boss isn't stopped here: it walks on while step 0 chooses what to do next.
		if (m_fInStateTimer > kfVolleyLength)
		{
			m_fInStateTimer = 0.0f;
			m_uSubState = 0;
		}
		return;
	case 6:
		m_fInStateTimer = 0.0f;
		// Set before the call, because UpdateTurn puts the step back to 0 if the turn is already
		// over.
		m_uSubState = 7;
		UpdateTurn();
		return;
	case 7:
		UpdateTurn();
		return;
	default:
		return;
	}
}

void Quor_Project_Behaviour_Grumbol::Stomp()
{
	const Vand_ServerEntity_Actor* pxBoss = m_pxBrain->m_pxMyServerActor;
	if (!pxBoss)
		return;
	for (u32 uMeta : {kuJorv, kuTovik})
	{
		// Each pass makes the effect, so that a stomp shows it twice.
		Kelvo_PFX_Entity_Effect::Create(pxBoss->GetPosition(), Kelvo_Vector_3(1.0f, 0.0f, 0.0f), kuStompEffect, nullptr, kusPFXFlags);
		const Vand_ServerEntity_Actor* pxCharacter = Vand_ServerEntity_Actor::FindEntity(ConvertMetaGuid(uMeta));
		if (!pxCharacter)
			continue;
		Kelvo_Vector_3 d = pxCharacter->GetPosition() - pxBoss->GetPosition();
		// Height is tested on its own and then removed, so the reach is measured on the ground
		// plane alone.
		if (d.y > -kfStompHeight && d.y < kfStompHeight)
		{
			d.y = 0.0f;
			if (d.MagnitudeSquared() < kfStompReach * kfStompReach)
			{
				// A character exactly at the boss's position has no direction to normalise and is
				// pushed straight down.
				if (d.MagnitudeSquared() > 0.0f)
					d.Normalise();
				// Set after normalising, so the downward part is as strong as the outward one: an
				// offset of (3, 0, 4) becomes (0.6, -1, 0.8) before scaling.
				d.y = -1.0f;
				SendStomp(pxCharacter->GetGuid(), d * kfStompPush);
			}
		}
	}
}

void Quor_Project_Behaviour_Grumbol::SendStomp(u32 uTarget, const Kelvo_Vector_3& xPush) const
{
	Vand_Msg_Move_Start xStart;
	xStart.m_uMsgFlags = 0;
	xStart.m_uID = Kelvo_GetHashID("Vand_Move_HeavyFlinch");
	xStart.m_uStartFlags = Vand_Msg_Move_Start::kuForceAbort;
	xStart.m_xDirection.Set(xPush);
	xStart.m_xTargetPosition.Set(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	Vand_Msg_Impulse xImpulse;
	xImpulse.m_xVector.Set(xPush);
	xImpulse.m_uImpulseFlags = Vand_Msg_Impulse::kuKillMomentum;
	const struct
	{
		u16 m_usID;
		const void* m_pData;
		u32 m_uSize;
	} axMessages[] = {{MSG_MOVE_START, &xStart, sizeof(xStart)}, {MSG_IMPULSE, &xImpulse, sizeof(xImpulse)}};
	// Both messages carry the same push to the same target, the move first and the impulse second.
	// If one can't be created, the other is still sent.
	for (const auto& rxMessage : axMessages)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(rxMessage.m_usID, rxMessage.m_uSize, 0, rxMessage.m_pData);
		if (!pxMsg)
			continue;
		pxMsg->To = uTarget;
		pxMsg->From = m_pxBrain->GetOwnerGuid();
		pxMsg->UseGuaranteedDelivery();
		Kelvo_Network::Send(pxMsg, true, true);
	}
}

void Quor_Project_Behaviour_Grumbol::UpdateStateFlapOpen(f32)
{
	Vand_ServerActor_Grumbol* pxBoss = GetBoss();
	switch (m_uSubState)
	{
	case 0:
		Stop();
		PlayAnim(kuAnimFlapOpened, kuCodeAnimBusy);
		m_fInStateTimer = 0.0f;
		m_uSubState = 1;
		return;
	case 1:
		if (HasAnimFinished())
		{
			PlayAnim(kuAnimFlapWait, kuCodeAnimRest);
			m_uSubState = 2;
			m_fInStateTimer = 0.0f;
		}
		return;
	// Waits for as long as the boss reports the flap open. A closed or destroyed flap plays its
	// animation and leads to the zone swap; the last destroyed flap leads to death in step 4.
	case 2:
		if (!pxBoss)
			return;
		if (pxBoss->m_uFlapOpenState == Vand_ServerActor_Grumbol::kuNoFlapOpen)
		{
			PlayAnim(kuAnimFlapClosed, kuCodeAnimBusy);
			m_uSubState = 3;
		}
		else if (pxBoss->m_uFlapOpenState == Vand_ServerActor_Grumbol::kuFlapDestroyed)
		{
			PlayAnim(kuAnimFlapDestroyed, kuCodeAnimBusy);
			m_uSubState = 3;
		}
		else if (pxBoss->m_uFlapOpenState == Vand_ServerActor_Grumbol::kuLastFlapDestroyed)
		{
			m_fInStateTimer = 0.0f;
			m_uSubState = 4;
		}
		return;
	case 3:
		if (HasAnimFinished())
			SwitchToState(GRUMS_SWAP_ZONES);
		return;
	case 4:
		if (pxBoss)
			pxBoss->MakeDeadByMessage(nullptr);
		// Step 5 has no case of its own, so the death request is made only once.
		m_uSubState = 5;
		return;
	default:
		return;
	}
}

void Quor_Project_Behaviour_Grumbol::UpdateStateSwapZones(f32)
{
	if (m_uSubState == 0)
	{
		// From kuZoneA the boss goes to kuZoneB, and from anything else to kuZoneA.
		m_pxBrain->m_uCurrentGuardZone = m_pxBrain->m_uCurrentGuardZone == kuZoneA ? kuZoneB : kuZoneA;
		const Vand_ServerNode_GuardZone* pxZone = Vand_ServerNode_GuardZone::FindGuardZone(m_pxBrain->m_uCurrentGuardZone);
		if (!pxZone)
			return;
		// Starts at the point furthest from the boss, where guarding takes the nearest, and goes
		// there at a run.
		if (TakeFirstGuardPoint(*pxZone, true))
			m_fInStateTimer = 0.0f;
	}
	if (m_uSubState == 1 && GotoGuardPoint(false))
		m_uSubState = 2;
	if (m_uSubState == 2 && ChildDone())
	{
		Stop();
		// Unset leads into guarding on the next frame if the boss can move, and guarding then
		// patrols the new zone.
		m_eState = GRUMS_UNSET;
		m_fInStateTimer = 0.0f;
		m_uSubState = 0;
	}
}

void Quor_Project_Behaviour_Grumbol::UpdateStateFireAtBillboard(f32 fTimeslice)
{
	Vand_ServerActor_Grumbol* pxBoss = GetBoss();
	// Looked up on each frame, because the target may disappear during the volley.
	const Kelvo_ServerEntity_PhysicalObject* pxTarget = Kelvo_ServerEntity_PhysicalObject::FindEntity(m_uForcedTargetGuid);
	switch (m_uSubState)
	{
	case 0:
		if (!pxTarget)
		{
			// Clearing the boss's selection is what keeps PerFrameUpdate from forcing this state
			// again on the next frame.
			if (pxBoss)
				pxBoss->m_uCurrentSelectedTargetGuid = kuNoGuid;
			Stop();
			m_eState = GRUMS_SWAP_ZONES;
			m_fInStateTimer = 0.0f;
			m_uSubState = 0;
			return;
		}
		if (m_pxBrain->m_pxMyServerActor &&
			StartTurn(BearingOf(pxTarget->GetPosition() - m_pxBrain->m_pxMyServerActor->GetPosition()), 3))
			return;
		m_uSubState = 1;
		return;
	case 1:
		GotoHere(m_uForcedTargetGuid, true);
		m_fInStateTimer = 0.0f;
		m_fFireLaserTimer = kfFirstShotDelay;
		m_uSubState = 2;
		return;
	case 2:
		GotoHere(m_uForcedTargetGuid, true);
		m_fFireLaserTimer -= fTimeslice;
		if (m_fFireLaserTimer <= 0.0f)
		{
			m_fFireLaserTimer = kfShotInterval;
			// If the target has gone, no shot is fired, but the volley still runs its full length.
			if (pxTarget && pxBoss)
				pxBoss->FireLaser(pxTarget->GetPosition());
		}
		if (m_fInStateTimer > kfVolleyLength)
		{
			// The selection is cleared as the volley ends, hit or not, so that unset can lead back
			// to guarding.
			if (pxBoss)
				pxBoss->m_uCurrentSelectedTargetGuid = kuNoGuid;
			m_eState = GRUMS_UNSET;
			m_fInStateTimer = 0.0f;
			m_uSubState = 0;
			if (pxBoss)
				pxBoss->PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAMES(kiBillboardHitLine));
		}
		return;
	case 3:
		m_fInStateTimer = 0.0f;
		// As in the attack, the step is set first because UpdateTurn may return it to 0.
		m_uSubState = 4;
		UpdateTurn();
		return;
	case 4:
		UpdateTurn();
		return;
	default:
		return;
	}
}
