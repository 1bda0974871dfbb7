/*
 * Steps the ape through its fight: each Update adds to the state timer and runs the current
 * state's method, which may pick the next state. SwitchToState clears the timer, the sub-step and
 * the initialised flag that the states share, so a state does its entry work on its first update
 * and decides on later ones. UpdateGotBarrel leaves the chosen target in the brain, and
 * UpdateThrow reads it back from there to aim the barrel. Fetching is split into sub-steps because
 * the walks happen while this behaviour is paused.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_ZazizadoDed.h"

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_ZazizadoDed.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

namespace
{
constexpr u32 kuNoGuid = 999;
// Every animation change: its tween, start and end.
constexpr f32 kfAnimTween = 0.2f, kfAnimStart = 0.0f, kfAnimEnd = 1.0f;
constexpr int kiAnimLoop = 1, kiAnimOnce = 2;
} // namespace

Quor_Project_Behaviour_ZazizadoDed::~Quor_Project_Behaviour_ZazizadoDed() = default;

// Null when the brain has no actor or the actor is of another class, so callers test the result.
Vand_ServerActor_ZazizadoDed* Quor_Project_Behaviour_ZazizadoDed::GetApe() const
{
	return dynamic_cast<Vand_ServerActor_ZazizadoDed*>(m_pxBrain->m_pxMyServerActor);
}

void Quor_Project_Behaviour_ZazizadoDed::Deactivate() { DestroyChildren(); }

// Unlike SwitchToState this also drops the children. Going back to SAS_UNSET makes the next Update
// set the node GUIDs and clear the brain's target again.
void Quor_Project_Behaviour_ZazizadoDed::ResetState()
{
	DestroyChildren();
	m_eState = SAS_UNSET;
	m_uSubState = 0;
	m_bStateInitialised = false;
	m_fInStateTimer = 0.0f;
}

// The new state first runs on the next update, and by then Update has already added that timeslice
// to the zeroed timer.
void Quor_Project_Behaviour_ZazizadoDed::SwitchToState(ZazizadoDedState eState)
{
	m_eState = eState;
	m_uSubState = 0;
	m_bStateInitialised = false;
	m_fInStateTimer = 0.0f;
}

void Quor_Project_Behaviour_ZazizadoDed::PlayAnim(u32 uAnimHash, int iFlags) const
{
	if (Vand_ServerEntity_Actor* pxActor = m_pxBrain->m_pxMyServerActor)
		pxActor->ChangeAnim(uAnimHash, 0, iFlags, kfAnimTween, kfAnimStart, kfAnimEnd);
}

void Quor_Project_Behaviour_ZazizadoDed::StandStill() const
{
	m_pxBrain->StandStill();
	m_pxBrain->ResetCodeAnimFlags();
}

// The ape is both sender and receiver, as the order is meant for its own brain.
void Quor_Project_Behaviour_ZazizadoDed::GoToNode(u32 uNodeGuid) const
{
	const Quor_Msg_Gamescene_Go_To_Node xData{0u, uNodeGuid};
	Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(Quor_Brain::MSG_GAMESCENE_GO_TO_NODE, sizeof(xData), 0, &xData);
	if (!pxMessage)
		return;
	pxMessage->To = m_pxBrain->GetOwnerGuid();
	pxMessage->From = m_pxBrain->GetOwnerGuid();
	Kelvo_Network::Send(pxMessage, true, true);
}

void Quor_Project_Behaviour_ZazizadoDed::Update(float fTimeslice)
{
	m_fInStateTimer += fTimeslice;
	switch (m_eState)
	{
	case SAS_UNSET:
		m_uApeThrowingPointGuid = kuThrowingPointGuid;
		m_uApeAtBarrelsGuid = kuBarrelPileGuid;
		m_pxBrain->SetCurrentTargetGuid(kuNoGuid);
		SwitchToState(SAS_IDLE);
		break;
	case SAS_IDLE:
		UpdateIdle();
		break;
	case SAS_GETTING_BARREL:
		if (UpdateGettingBarrel())
			SwitchToState(SAS_GOT_BARREL);
		break;
	case SAS_GOT_BARREL:
		UpdateGotBarrel(fTimeslice);
		break;
	case SAS_TAUNT:
		UpdateTaunt();
		break;
	case SAS_THROW:
		UpdateThrow();
		break;
	// Nothing enters these two; they lead back to the fetching.
	case SAS_FLICKED:
		SwitchToState(SAS_DESTROY_HOG);
		break;
	case SAS_DESTROY_HOG:
		SwitchToState(SAS_GETTING_BARREL);
		break;
	default:
		break;
	}
}

void Quor_Project_Behaviour_ZazizadoDed::UpdateIdle()
{
	if (!m_bStateInitialised)
	{
		StandStill();
		PlayAnim(kuAnimIdle, kiAnimLoop);
		m_bStateInitialised = true;
	}
	// Only whether there is a target counts here; the GUID is not kept, and UpdateGotBarrel
	// chooses afresh.
	if (GetTarget() != kuNoGuid)
		SwitchToState(SAS_GETTING_BARREL);
}

// The ape turns towards its target while it holds the barrel, then throws or taunts. A target that
// is no character (a forced target that is no meta GUID, a character gone) has no threat record: the
// ape neither turns nor throws.
void Quor_Project_Behaviour_ZazizadoDed::UpdateGotBarrel(f32 fTimeslice)
{
	if (!m_bStateInitialised)
	{
		PlayAnim(kuAnimHolding, kiAnimLoop);
		m_bStateInitialised = true;
		return;
	}
	const u32 uTarget = GetTarget();
	// Stored before the decision below, so that UpdateThrow aims at the target chosen in this same
	// update. The value is a meta GUID, not an entity GUID. With both characters in range
	// GetTarget draws again on each call, so the target can change while the ape holds the barrel.
	m_pxBrain->SetCurrentTargetGuid(uTarget);
	if (m_fInStateTimer > m_fThrowDelay)
	{
		// The draw loses its lowest bit and the next two decide: 10 gives 5, then 1, a throw; 8
		// gives 4, then 0, a taunt. Without a target it is always a taunt.
		const bool bThrow = uTarget != kuNoGuid && ((Kelvo_Random::s_xSharedGenerator.Next() >> 1) & 3) != 0;
		SwitchToState(bThrow ? SAS_THROW : SAS_TAUNT);
		return;
	}
	const Quor_Knowledge* pxRecord = GetThreatKnowledgeOnMetaGuid(uTarget, true);
	const Vand_ServerEntity_Actor* pxActor = m_pxBrain->m_pxMyServerActor;
	if (pxRecord && pxActor && m_pxBrain->m_pxTacticalSystem)
		m_pxBrain->m_pxTacticalSystem->RotateToDirection(pxRecord->m_xPosition - pxActor->GetPosition(), fTimeslice,
														 kfAimTurnsPerSecond);
}

void Quor_Project_Behaviour_ZazizadoDed::UpdateTaunt()
{
	if (!m_bStateInitialised)
	{
		const bool bFirst = (Kelvo_Random::s_xSharedGenerator.Next() & 2) != 0;
		PlayAnim(bFirst ? kuAnimTauntA : kuAnimTauntB, kiAnimOnce);
		m_bStateInitialised = true;
		return;
	}
	// The ape still holds its barrel and decides again.
	if (m_fInStateTimer > kfTauntLength)
		SwitchToState(SAS_GOT_BARREL);
}

void Quor_Project_Behaviour_ZazizadoDed::UpdateThrow()
{
	if (!m_bStateInitialised)
	{
		PlayAnim(kuAnimThrow, kiAnimOnce);
		m_bStateInitialised = true;
		return;
	}
	if (m_fInStateTimer <= kfThrowRelease)
		return;
	Vand_ServerActor_ZazizadoDed* pxApe = GetApe();
	// The record is looked up at the moment of release, so the barrel goes to the latest sensed
	// position. When the record is gone nothing is launched, yet the ape still goes on to the next
	// fetch.
	if (const Quor_Knowledge* pxRecord = GetThreatKnowledgeOnMetaGuid(m_pxBrain->GetCurrentTargetGuid(), true); pxRecord && pxApe)
		pxApe->LaunchBarrel(pxRecord->m_xPosition);
	SwitchToState(SAS_GETTING_BARREL);
}

// Between steps 0 and 1, and again after step 4, the brain walks the ape under a gamescene behaviour
// and this behaviour is paused until the ape has arrived.
bool Quor_Project_Behaviour_ZazizadoDed::UpdateGettingBarrel()
{
	// A step that orders a walk stores its successor before returning, so the first update after
	// the pause carries on instead of ordering the same walk again.
	switch (m_uSubState)
	{
	case 0:
		GoToNode(m_uApeAtBarrelsGuid);
		m_uSubState = 1;
		return false;
	case 1:
		StandStill();
		PlayAnim(kuAnimAtPile, kiAnimOnce);
		m_fInStateTimer = 0.0f;
		m_uSubState = 2;
		return false;
	case 2:
		if (Vand_ServerActor_ZazizadoDed* pxApe = GetApe())
			pxApe->GrabBarrel();
		m_fInStateTimer = 0.0f;
		m_uSubState = 3;
		return false;
	case 3:
		m_uSubState = 4;
		return false;
	case 4:
		GoToNode(m_uApeThrowingPointGuid);
		m_uSubState = 5;
		return false;
	case 5:
		// Returning true makes Update switch state, which also puts the sub-step back to 0 for the
		// next fetch.
		StandStill();
		return true;
	default:
		return false;
	}
}

// The distance comes from the sense record but the health from the live entity. Both limits are
// strict: a target at exactly 35 m does not count.
bool Quor_Project_Behaviour_ZazizadoDed::IsInRange(u32 uMetaGuid) const
{
	const Quor_Knowledge* pxRecord = GetThreatKnowledgeOnMetaGuid(uMetaGuid, true);
	if (!pxRecord)
		return false;
	const Vand_ServerEntity_Actor* pxActor = Vand_ServerEntity_Actor::FindEntity(pxRecord->m_uSourceGuid);
	return pxActor && pxRecord->m_fDistance < kfTargetRange && pxActor->m_fHealth > kfMinTargetHealth;
}

u32 Quor_Project_Behaviour_ZazizadoDed::GetTarget() const
{
	// A forced target skips the range and health tests.
	if (const Vand_ServerActor_ZazizadoDed* pxApe = GetApe(); pxApe && pxApe->m_uCurrentSelectedTargetGuid != kuNoGuid)
		return pxApe->m_uCurrentSelectedTargetGuid;
	// Bit 0 stands for Jorv and bit 1 for Wenn, so 3 means both. A draw of 10 gives 5, and 5 % 3
	// is 2, which picks Jorv; 8 gives 4, remainder 1, which picks Wenn.
	const u32 uMask = (IsInRange(kuJorv) ? 1u : 0u) | (IsInRange(kuWenn) ? 2u : 0u);
	switch (uMask)
	{
	case 1:
		return kuJorv;
	case 2:
		return kuWenn;
	case 3:
		return (Kelvo_Random::s_xSharedGenerator.Next() >> 1) % 3 == 2 ? kuJorv : kuWenn;
	default:
		return kuNoGuid;
	}
}
