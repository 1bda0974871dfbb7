/*
 * Drives one game character along scripted movement by answering the base behaviour's hooks
 * through the brain and its server actor. PerFrameUpdate decides whether the base's frame step
 * runs, while Update turns the present state into standing still or a walk or run flag. The two
 * meet in m_bPathBlocked: SetOwnerPosition sets it when a tested move is refused, and Update reads
 * it. UpdateExitConditions combines sight, alerts and health with the countdown in m_fTimer. Only
 * IsActorHeld tests the brain for null, so the other methods need a brain.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Gamescene.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/Kelvo_ServerNode_GamesceneNode.h"
#include "Kelvo/Independent/Entity/Locations/Spline/GamesceneSpline/Kelvo_ServerNode_GamesceneSpline.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Quor/Core/Quor_Sound_Registry.h"
#include "Project/Quor/Core/Quor_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Msg_Create_Movement_Behaviour.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"

Quor_Project_Behaviour_Gamescene::Quor_Project_Behaviour_Gamescene(Quor_Project_Brain* pxBrain)
	: Quor_Behaviour_Gamescene(pxBrain), m_pxProjectBrain(pxBrain)
{
}

bool Quor_Project_Behaviour_Gamescene::IsActorHeld() const
{
	// A missing brain gives a null actor, which counts as held. The two update methods test this
	// first, and that is what lets them use the brain afterwards without a check of their own.
	const Vand_ServerEntity_Actor* pxActor = m_pxProjectBrain ? m_pxProjectBrain->m_pxMyServerActor : nullptr;
	return !pxActor || pxActor->IsDazed() || pxActor->IsFlinching() || pxActor->m_fHealth <= 0.0f;
}

bool Quor_Project_Behaviour_Gamescene::IsOwnerHurt() const
{
	// Compares with the health the actor began with, so 99 of 100 already counts as hurt, and
	// healing back to 100 ends it.
	const Vand_ServerEntity_Actor* pxActor = m_pxProjectBrain->m_pxMyServerActor;
	return pxActor && pxActor->m_fHealth < pxActor->m_fInitialHealth;
}

void Quor_Project_Behaviour_Gamescene::PerFrameUpdate(float fTimeslice)
{
	// Returning here skips the base's whole frame step, so nothing in it advances until the
	// character is free again.
	if (IsActorHeld() || !m_pxProjectBrain->CanMove())
		return;
	Quor_Behaviour_Gamescene::PerFrameUpdate(fTimeslice);
}

void Quor_Project_Behaviour_Gamescene::Update(float)
{
	// The held test has to stay ahead of the CanMove call below, which uses the brain unchecked.
	if (IsActorHeld() || IsFinished())
		return;
	// A blocked path keeps the character standing until SetOwnerPosition accepts a move and clears
	// the flag.
	if (IsStopped() || m_bPathBlocked || !m_pxProjectBrain->CanMove())
	{
		m_pxProjectBrain->StandStill();
		return;
	}
	// The cast below checks nothing itself, so only the on-link state may reach it. While an
	// animation sequence runs, no locomotion flag is added.
	if (m_eAnimSequenceState != QUOR_ANIM_SEQUENCE_STATE_NONE || m_eGamesceneState != QUOR_GAMESCENE_STATE_ON_LINK)
		return;
	const Kelvo_ServerNode_GamesceneSpline* pxLink = static_cast<const Kelvo_ServerNode_GamesceneSpline*>(m_pxCurrentNavWidget);
	// A link that takes its speed from the animation gets no flag here, as there is no link speed
	// to choose it by.
	if (!pxLink || (pxLink->m_uGamesceneSplineFlags & Kelvo_ServerNode_GamesceneSpline::kuFlagTakeSpeedFromAnimation))
		return;
	// The speed is read at the present time on the link, so one link can change from walk to run.
	// A speed of 4.0 still walks; 4.1 runs.
	m_pxProjectBrain->AddCodeAnimFlag(pxLink->GetSpeedFromTime(m_fTimeOnLink) <= kfWalkSpeedLimit ? kuCodeAnimWalk : kuCodeAnimRun);
}

void Quor_Project_Behaviour_Gamescene::SetOwnerPhysicsForGamescene()
{
	// Avoidance is switched off here and on again in ResetOwnerPhysicsAfterGamescene, so the two
	// calls must come in pairs.
	Quor_Behaviour_Gamescene::SetOwnerPhysicsForGamescene();
	if (m_pxProjectBrain->m_pxTacticalSystem)
		m_pxProjectBrain->m_pxTacticalSystem->SetUseCharAvoid(false);
}

void Quor_Project_Behaviour_Gamescene::ResetOwnerPhysicsAfterGamescene()
{
	Quor_Behaviour_Gamescene::ResetOwnerPhysicsAfterGamescene();
	if (m_pxProjectBrain->m_pxTacticalSystem)
		m_pxProjectBrain->m_pxTacticalSystem->SetUseCharAvoid(true);
}

// The link and the speed of the parameters are not used: the character walks to the node.
Quor_Behaviour* Quor_Project_Behaviour_Gamescene::CreateGetToBehaviour(const GetToBehaviourParams& rxParams)
{
	if (!rxParams.m_pxNode)
		return nullptr;
	const Quor_Msg_Create_Movement_Behaviour xData =
		Quor_Msg_Create_Movement_Behaviour::Make(rxParams.m_pxNode->m_xPosition, kfGetToRange, kuNoGuid, true, false);
	Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(Quor_Msg_Create_Movement_Behaviour::MSG_ID, sizeof(xData), 0, &xData);
	if (!pxMessage)
		return nullptr;
	// The message is only the carrier of the creation data, and it is destroyed below whether or
	// not a behaviour came back. The caller must therefore expect null, and gives a created
	// behaviour back through DestroyGetToBehaviour.
	Quor_Behaviour* pxBehaviour = m_pxProjectBrain->CreateBehaviour(Quor_Project_Behaviour_Shared_GetToPosition::TYPE, pxMessage);
	Kelvo_Network::DestroyMessage(pxMessage);
	return pxBehaviour;
}

void Quor_Project_Behaviour_Gamescene::DestroyGetToBehaviour(Quor_Behaviour* pxBehaviour)
{
	m_pxProjectBrain->DestroyBehaviour(pxBehaviour);
}

bool Quor_Project_Behaviour_Gamescene::HasSpottedEnemy() const
{
	Quor_Project_Knowledge_System* pxKnowledge = m_pxProjectBrain->m_pxKnowledgeSystem;
	return pxKnowledge && pxKnowledge->m_pxProjectVision && pxKnowledge->m_pxProjectVision->GetClosestThreatKnowledge();
}

void Quor_Project_Behaviour_Gamescene::GetOwnerPosition(Kelvo_Vector_3& rxPosition) const
{
	// Without an actor the caller's vector keeps the value it came with.
	if (const Vand_ServerEntity_Actor* pxActor = m_pxProjectBrain->m_pxMyServerActor)
		rxPosition = pxActor->GetPosition();
}

bool Quor_Project_Behaviour_Gamescene::SetOwnerPosition(const Kelvo_Vector_3& rxPosition, bool bTest)
{
	// An untested move is applied as it is and also clears the blocked flag.
	if (bTest && !TestDynamicsPosition(rxPosition))
	{
		// The owner stays at its old position, and the next Update makes it stand still.
		m_bPathBlocked = true;
		return false;
	}
	m_pxProjectBrain->SetPosition(rxPosition);
	m_bPathBlocked = false;
	return true;
}

void Quor_Project_Behaviour_Gamescene::GetOwnerOrientation(Kelvo_Matrix_3x3& rxOrientation) const
{
	if (const Vand_ServerEntity_Actor* pxActor = m_pxProjectBrain->m_pxMyServerActor)
		rxOrientation = pxActor->GetOrientation();
}

void Quor_Project_Behaviour_Gamescene::SetOwnerOrientation(const Kelvo_Matrix_3x3& rxOrientation, QUOR_ORIENTATION_MODES)
{
	m_pxProjectBrain->SetOrientation(rxOrientation);
}

void Quor_Project_Behaviour_Gamescene::GetOwnerAnimationVelocity(Kelvo_Vector_3& rxVelocity) const
{
	// The velocity comes from the client entity with the owner's guid, not from the server actor
	// used elsewhere here.
	GetAnimationVelocity(Vand_ClientEntity_Actor::FindEntity(GetOwnerGuid()), rxVelocity);
}

void Quor_Project_Behaviour_Gamescene::MakeFootStepSoundForAI()
{
	const Vand_ServerEntity_Actor* pxActor = m_pxProjectBrain->m_pxMyServerActor;
	if (!Quor_System::s_pxSoundRegistry || !pxActor)
		return;
	Quor_System::s_pxSoundRegistry->RegisterSound(GetOwnerGuid(), pxActor->GetClassification(), pxActor->GetPosition(),
												   kfFootStepRange, kuFootStepSoundType);
}

f32 Quor_Project_Behaviour_Gamescene::GetDistanceToActor(u32 uActorGuid) const
{
	const Vand_ServerEntity_Actor* pxSelf = m_pxProjectBrain->m_pxMyServerActor;
	const Vand_ServerEntity_Actor* pxOther = Vand_ServerEntity_Actor::FindEntity(uActorGuid);
	// Zero is also returned when the owner has no actor, so callers can't tell a missing actor
	// from two actors at the same spot.
	if (!pxSelf || !pxOther)
		return 0.0f;
	return (pxOther->GetPosition() - pxSelf->GetPosition()).Magnitude();
}

void Quor_Project_Behaviour_Gamescene::DisableNPCCollisions(bool bDisable)
{
	const Vand_ServerEntity_Actor* pxActor = m_pxProjectBrain->m_pxMyServerActor;
	if (!pxActor || !pxActor->m_pxDynamicObject)
		return;
	// Both flags take the same value, so a later call with false undoes both.
	pxActor->m_pxDynamicObject->SetIgnoreDynamicObjects(bDisable);
	pxActor->m_pxDynamicObject->SetIgnoreExternalControlObjects(bDisable);
}

bool Quor_Project_Behaviour_Gamescene::CountDown()
{
	// Takes off a whole update slice per call, so call it at most once per update. With 0.05 left
	// and a slice of 0.1 the timer falls to -0.05 and the result is true; it stays true until the
	// timer is set again.
	m_fTimer -= m_fUpdateTimeSlice;
	return m_fTimer <= 0.0f;
}

void Quor_Project_Behaviour_Gamescene::UpdateExitConditions()
{
	// Once satisfied, the conditions are not tested again and the timer stops counting.
	if (HasGamesceneFlag(kuExitConditionsSatisfied) || !m_pxCurrentGamesceneBaseData)
		return;
	bool bSatisfied = false;
	// The order of the operands matters, because CountDown changes the timer and the right-hand
	// side is skipped once the left decides.
	switch (m_pxCurrentGamesceneBaseData->m_uExitConditions)
	{
	case kuExitAlertedOrWait:
		bSatisfied = HasBeenAlerted() || CountDown();
		break;
	case kuExitWaitWhileAlerted:
		bSatisfied = HasBeenAlerted() && CountDown();
		break;
	case kuExitSpottedOrWait:
		bSatisfied = HasSpottedEnemy() || CountDown();
		break;
	case kuExitWaitWhileSpotted:
		// Time counts only while an enemy is seen. With a wait of 2 seconds, 1 second seen, 3
		// unseen and 1 more seen satisfies it.
		bSatisfied = HasSpottedEnemy() && CountDown();
		break;
	case kuExitWaitThenAlerted:
		bSatisfied = CountDown() && HasBeenAlerted();
		break;
	case kuExitWaitThenSpotted:
		// Time counts whether or not an enemy is seen. The same 2 seconds run out first, and the
		// next sighting after that satisfies it.
		bSatisfied = CountDown() && HasSpottedEnemy();
		break;
	case kuExitHurt:
		bSatisfied = IsOwnerHurt();
		break;
	case kuExitHurtOrWait:
		bSatisfied = IsOwnerHurt() || CountDown();
		break;
	default:
		// The base deals with its own conditions, and the return keeps bSatisfied from overwriting
		// its result.
		Quor_Behaviour_Gamescene::UpdateExitConditions();
		return;
	}
	SetGamesceneFlag(kuExitConditionsSatisfied, bSatisfied);
}

// Touching boxes count as overlapping.
bool Quor_Project_Behaviour_Gamescene::TestDynamicsPosition(const Kelvo_Vector_3& rxPosition) const
{
	const Vand_ServerEntity_Actor* pxSelf = m_pxProjectBrain->m_pxMyServerActor;
	const Kelvo_Collision_Object* pxOwn =
		pxSelf && pxSelf->m_pxDynamicObject ? pxSelf->m_pxDynamicObject->m_pxCollisionObject : nullptr;
	// Without a collision object there is no box to test, so any position is accepted.
	if (!pxOwn)
		return true;
	const Kelvo_Bounding_Box& rxOwn = pxOwn->m_xBoundingBox;
	// The box is stored relative to the actor and shifted without rotation: from -0.5 to 0.5 at x
	// = 10 it spans 9.5 to 10.5.
	const f32 fMinX = rxOwn.MinX + rxPosition.x, fMaxX = rxOwn.MaxX + rxPosition.x;
	const f32 fMinY = rxOwn.MinY + rxPosition.y, fMaxY = rxOwn.MaxY + rxPosition.y;
	const f32 fMinZ = rxOwn.MinZ + rxPosition.z, fMaxZ = rxOwn.MaxZ + rxPosition.z;
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Actor> xIt(Vand_ServerEntity_Actor::s_xList); !xIt.Done(); xIt.Next())
	{
		const Vand_ServerEntity_Actor* pxOther = xIt.GetCurrent();
		// The owner has to be skipped, or its own box at the old position would refuse short
		// moves.
		if (pxOther == pxSelf || !pxOther->IsActive() || !pxOther->m_pxDynamicObject ||
			!pxOther->m_pxDynamicObject->m_pxCollisionObject)
			continue;
		const Kelvo_Bounding_Box& rxBox = pxOther->m_pxDynamicObject->m_pxCollisionObject->m_xBoundingBox;
		const Kelvo_Vector_3& rxAt = pxOther->GetPosition();
		// Boxes meet only if their spans meet on all three axes. An own span of 9.5 to 10.5 and
		// another of 10.6 to 11.6 are apart on x, whatever y and z say.
		if (rxBox.MaxX + rxAt.x >= fMinX && rxBox.MinX + rxAt.x <= fMaxX && rxBox.MaxY + rxAt.y >= fMinY &&
			rxBox.MinY + rxAt.y <= fMaxY && rxBox.MaxZ + rxAt.z >= fMinZ && rxBox.MinZ + rxAt.z <= fMaxZ)
			return false;
	}
	return true;
}
