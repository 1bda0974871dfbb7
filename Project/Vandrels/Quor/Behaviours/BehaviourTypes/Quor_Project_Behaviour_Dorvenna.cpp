/*
 * Steps one attack as a state machine with a timer per state. HandleMessage stores the target GUID
 * and the time; PerFrameUpdate then looks the target up afresh, runs the step of the current state
 * and adds the animation flags at the end. State changes go through SetState, and the new state's
 * step runs on the next update. DVS_UNSET is the hub: it picks the branch, the egg returns to it
 * with the time turned positive, and the other branches lead to DVS_BACK_TO_GAMESCENE, which
 * finishes the behaviour.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Dorvenna.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Dorvenna.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ClientEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

namespace
{
// The mob member of the GUID plays the line; nothing for anyone else.
void MobMemberSays(u32 uGuid, VAND_DIALOGUE_ACTIONNAMES eAction)
{
	if (const Vand_ServerActor_NPC* pxMember =
			Vand_ServerActor_NPC::s_xMob.Find(uGuid, [](const Vand_ServerActor_NPC& rx) { return !rx.IsReadyToBeDestroyed(); }))
		pxMember->PlayDialogueEvent(eAction);
}

// A damaged destructible object: the client one of the GUID has less health than it started with.
bool IsDamagedDestructible(const Kelvo_ClientEntity_PhysicalObject& rxTarget)
{
	if (rxTarget.GetClassification() != Quor_Project_Behaviour_Dorvenna::kusClassificationDestructible)
		return false;
	const Vand_ClientEntity_DestructibleObject* pxObject = Vand_ClientEntity_DestructibleObject::FindEntity(rxTarget.GetGuid());
	return pxObject && pxObject->m_fHealth < pxObject->m_fInitialHealth;
}
} // namespace

Quor_Project_Behaviour_Dorvenna::~Quor_Project_Behaviour_Dorvenna() = default;

bool Quor_Project_Behaviour_Dorvenna::HandleMessage(const Kelvo_Message* pxMessage)
{
	if (!pxMessage || pxMessage->GetMsgID() != Quor_Project_Brain::MSG_CREATE_BEHAVIOUR)
		return false;
	// A message without a payload is still accepted and leaves the fields as they were. With the
	// defaults, GUID 999 and time 0, the first update finds no target and goes on to
	// DVS_LOOK_AROUND.
	if (const auto* pxData = pxMessage->GetPayload<Quor_Msg_Create_Behaviour_WithGuid>())
	{
		m_uForcedTargetGuid = pxData->m_uGuid;
		m_fForcedTargetTime = pxData->m_fTime;
	}
	return true;
}

void Quor_Project_Behaviour_Dorvenna::Deactivate() { DestroyChildren(); }

const char* Quor_Project_Behaviour_Dorvenna::GetDebugState() const
{
	switch (m_eState)
	{
	case DVS_UNSET:
		return "Unset";
	case DVS_FLAME_TARGET_START:
		return "Flame Target Start";
	case DVS_FLAME_TARGET_FIRE1:
		return "Flame Target Fire 1";
	case DVS_FLAME_TARGET_FIRE2:
		return "Flame Target Fire 2";
	case DVS_FLAME_TARGET_WAIT:
		return "Flame Target Wait";
	case DVS_LOOK_AROUND:
		return "Look Around";
	case DVS_BACK_TO_GAMESCENE:
		return "Back to Gamescene";
	default:
		return "UNSET";
	}
}

// Zeroing the timer makes the time limits in PerFrameUpdate count from entry into the state. The
// sub-state must restart too, or a second egg would begin in the middle of its sequence.
void Quor_Project_Behaviour_Dorvenna::SetState(u32 eState)
{
	m_eState = eState;
	m_fInStateTimer = 0.0f;
	m_uSubState = 0;
}

void Quor_Project_Behaviour_Dorvenna::TakePose(u32 uAnim, u32 uCodeFlags) const
{
	if (Vand_ServerActor_NPC* pxNPC = GetNPC())
		pxNPC->m_uAnimToPlay = uAnim;
	m_pxBrain->StandStill();
	// Assigned, not OR-ed: flags left from the pose before are dropped, and what PerFrameUpdate
	// adds later in the frame comes on top.
	m_pxBrain->m_uCodeAnimFlags = uCodeFlags;
}

bool Quor_Project_Behaviour_Dorvenna::SendStartAttackLine() const
{
	const bool bTovik = (Kelvo_Random::s_xSharedGenerator.Next() & 2u) != 0;
	const u32 uEvent = Vand_Dialogue_Manager::FindDialogueEventHashForCharacterAction(bTovik ? "Tovik" : "Halda", "dorvenna_start_attack");
	// A hash of 0 means there is no line to send. That counts as success, so the caller carries on
	// with its frame.
	if (uEvent == 0)
		return true;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_DIALOGUE_EVENT, sizeof(Kelvo_BE<u32>), 0, nullptr);
	if (!pxMsg)
		return false;
	*pxMsg->GetPayloadToFill<Kelvo_BE<u32>>() = uEvent;
	pxMsg->To = bTovik ? kuTovikMetaGuid : kuHaldaMetaGuid;
	pxMsg->From = m_pxBrain->GetOwnerGuid();
	Kelvo_Network::Send(pxMsg, true, true);
	return true;
}

void Quor_Project_Behaviour_Dorvenna::PerFrameUpdate(float fTimeslice)
{
	if (IsFinished())
		return;
	m_fInStateTimer += fTimeslice;
	// Only the GUID is kept between frames. A target that has disappeared gives null here, and the
	// flame states before the wait then break off the attack.
	const Kelvo_ClientEntity_PhysicalObject* pxTarget =
		m_uForcedTargetGuid == kuNoGuid ? nullptr : Kelvo_ClientEntity_PhysicalObject::FindEntity(m_uForcedTargetGuid);
	Vand_ServerEntity_Actor* pxActor = m_pxBrain->m_pxMyServerActor;
	u32 uFlags = 0;
	switch (m_eState)
	{
	case DVS_UNSET:
		TakePose(kuAnimIdle, kuCodeAnimIdle);
		uFlags = kuCodeAnimIdle;
		// The sign of the time carries the request for an egg. With -6 the egg comes first, the
		// time becomes 6, and this step runs again and goes on to the target.
		if (m_fForcedTargetTime < 0.0f)
			SetState(DVS_LAY_AN_EGG);
		else if (!pxTarget)
			SetState(DVS_LOOK_AROUND);
		else if (IsDamagedDestructible(*pxTarget))
			SetState(DVS_WAIT_FOR_A_BIT);
		else
		{
			m_bTargetIsPlayer = false;
			SetState(DVS_FLAME_TARGET_START);
		}
		break;
	case DVS_FLAME_TARGET_START:
		uFlags = kuCodeAnimIdle;
		if (!pxTarget)
		{
			SetState(DVS_BACK_TO_GAMESCENE);
			break;
		}
		if (pxActor && m_pxBrain->m_pxTacticalSystem)
		{
			Kelvo_Vector_3 xDirection = pxTarget->GetCurrentPosition() - pxActor->GetPosition();
			if (xDirection.MagnitudeSquared() > 0.0f)
				xDirection.Normalise();
			m_pxBrain->m_pxTacticalSystem->RotateToDirection(xDirection, fTimeslice, kfTurnsPerSecond);
		}
		// The pose sets 0x100 and uFlags adds 0x80 at the end of the update, so an actor with a
		// use GUID ends this frame with 0x180.
		TakePose(kuAnimAttack, kuCodeAnimIdle);
		uFlags = kuCodeAnimAttack;
		SetState(DVS_FLAME_TARGET_FIRE1);
		MobMemberSays(pxTarget->GetGuid(), VAND_DIALOGUE_ACTIONNAME_DORVENNA_READY_4_ATTACK);
		break;
	case DVS_FLAME_TARGET_FIRE1:
		uFlags = kuCodeAnimAttack;
		if (!pxTarget)
			SetState(DVS_BACK_TO_GAMESCENE);
		else if (m_fInStateTimer >= kfFirstBlastTime)
		{
			// A server actor of another type, or none, fires nothing, yet the state still moves
			// on, so the sequence does not stall here.
			if (auto* pxDragon = dynamic_cast<Vand_ServerActor_Dorvenna*>(pxActor))
				pxDragon->Fire(pxTarget->GetCurrentPosition(), kuMarkerFirstBlast);
			SetState(DVS_FLAME_TARGET_FIRE2);
		}
		break;
	case DVS_FLAME_TARGET_FIRE2:
		uFlags = kuCodeAnimAttack;
		if (!pxTarget)
			SetState(DVS_BACK_TO_GAMESCENE);
		else if (m_fInStateTimer >= kfSecondBlastTime)
		{
			if (auto* pxDragon = dynamic_cast<Vand_ServerActor_Dorvenna*>(pxActor))
				pxDragon->Fire(pxTarget->GetCurrentPosition(), kuMarkerSecondBlast);
			SetState(DVS_FLAME_TARGET_WAIT);
			// Only a target that is an actor gets the reply line. The state is already
			// DVS_FLAME_TARGET_WAIT, so leaving early skips just this frame's flags and the blast
			// is not repeated.
			if (Vand_ServerEntity_Actor::FindEntity(pxTarget->GetGuid()) && !SendStartAttackLine())
				return;
		}
		break;
	case DVS_FLAME_TARGET_WAIT:
		uFlags = kuCodeAnimAttack;
		if (m_fInStateTimer > kfBackToIdleTime)
		{
			// The pose and uFlags must change together: with uFlags left at 0x80, an actor with a
			// use GUID would get the attack flag back at the end of the update.
			TakePose(kuAnimIdle, kuCodeAnimIdle);
			uFlags = kuCodeAnimIdle;
		}
		// The time runs only after both blasts, so a time of 3 s ends the episode about 4.15 s
		// after the attack pose began.
		m_fForcedTargetTime -= fTimeslice;
		if (m_fForcedTargetTime < 0.0f)
		{
			m_fForcedTargetTime = 0.0f;
			SetState(DVS_BACK_TO_GAMESCENE);
		}
		break;
	case DVS_LOOK_AROUND:
		uFlags = kuCodeAnimIdle;
		m_uForcedTargetGuid = GetPlayerTarget();
		MobMemberSays(m_uForcedTargetGuid, VAND_DIALOGUE_ACTIONNAME_DORVENNA_MOVING_2_NUBKINS);
		SetState(m_uForcedTargetGuid != kuNoGuid ? DVS_FLAME_TARGET_START : DVS_BACK_TO_GAMESCENE);
		break;
	case DVS_WAIT_FOR_A_BIT:
		uFlags = kuCodeAnimIdle;
		m_fForcedTargetTime -= fTimeslice;
		if (m_fForcedTargetTime < 0.0f)
		{
			m_fForcedTargetTime = 0.0f;
			SetState(DVS_BACK_TO_GAMESCENE);
		}
		break;
	case DVS_LAY_AN_EGG:
		switch (m_uSubState)
		{
		case 0:
			TakePose(kuAnimAttack, kuCodeAnimIdle);
			uFlags = kuCodeAnimAttack;
			// The sub-state is changed directly, without SetState, so the timer keeps running:
			// 0.067 s and 2 s are both measured from the start of the egg.
			m_uSubState = 1;
			break;
		case 1:
			uFlags = kuCodeAnimAttack;
			if (m_fInStateTimer >= kfEggAnimTime)
			{
				TakePose(0, 0);
				m_uSubState = 2;
			}
			break;
		case 2:
			if (m_fInStateTimer >= kfEggTime)
			{
				// The attack that follows gets the time as a positive one.
				m_fForcedTargetTime = -m_fForcedTargetTime;
				SetState(DVS_UNSET);
			}
			break;
		default:
			SetState(DVS_UNSET);
			break;
		}
		break;
	case DVS_BACK_TO_GAMESCENE:
		SetState(DVS_UNSET);
		TakePose(0, 0);
		SetFinished(true);
		break;
	default:
		SetState(DVS_UNSET);
		SetFinished(true);
		break;
	}
	if (pxActor && pxActor->m_uUseGuid != 0)
		m_pxBrain->m_uCodeAnimFlags |= uFlags;
}

u32 Quor_Project_Behaviour_Dorvenna::GetPlayerTarget() const
{
	const Vand_ServerEntity_Actor* pxDragon = m_pxBrain->m_pxMyServerActor;
	Kelvo_Vector_3 xCentre(0.0f, 0.0f, 0.0f);
	if (pxDragon)
		xCentre = pxDragon->GetPosition() + pxDragon->GetOrientation().GetColumn3() * kfSearchAhead;
	// Starting from 225, which is 15 squared, makes the radius the first distance to beat. An
	// actor 9 m from the centre scores 81 and is taken, one at 12 m scores 144 and then loses to
	// it; at exactly 15 m nobody is taken.
	f32 fBest = kfSearchRadiusSq;
	u32 uBest = kuNoGuid;
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Actor> xIt(Vand_ServerEntity_Actor::s_xList); !xIt.Done(); xIt.Next())
	{
		const Vand_ServerEntity_Actor& rxActor = *xIt.GetCurrent();
		if (!rxActor.IsActive() || rxActor.m_fHealth <= 0.0f || rxActor.IsReadyToBeDestroyed())
			continue;
		if (pxDragon && !pxDragon->IsHostileTowards(rxActor.m_eAllegiance))
			continue;
		const f32 fDistanceSq = (rxActor.GetPosition() - xCentre).MagnitudeSquared();
		if (fDistanceSq < fBest)
		{
			fBest = fDistanceSq;
			uBest = rxActor.GetGuid();
		}
	}
	return uBest;
}
