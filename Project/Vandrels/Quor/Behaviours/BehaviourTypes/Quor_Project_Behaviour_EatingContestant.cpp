/*
 * Runs a contestant as a state machine whose working states each rest on one child behaviour:
 * search, eat or melee. Update asks CheckForRival first and then runs the step of the current
 * state. The usual round is UNSET, search, eat and UNSET again, with fights entered from UNSET or
 * from the search. m_fOutOfCombatTimer decides when a fight is allowed and grows in the states
 * other than COMBAT. A state is entered only after its child has been made, because the steps find
 * that child again by its type.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_EatingContestant.h"

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Eat.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Melee.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_SearchFor_Food.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"

namespace
{
typedef Quor_Project_Behaviour_Eat Eat;
typedef Quor_Project_Behaviour_SearchFor_Food Search;
typedef Quor_Project_Behaviour_Melee Melee;

bool IsDone(const Quor_Behaviour* pxChild) { return pxChild && (pxChild->IsFinished() || pxChild->IsInError()); }
} // namespace

f32 Quor_Project_Behaviour_EatingContestant::m_fReactToOtherContestantsDialogueRepeatDelay = 5.0f;

// The random start puts the first fights at different times: a draw of 0.25 gives 3 s, leaving a
// little over 9 s before a rival is accepted.
Quor_Project_Behaviour_EatingContestant::Quor_Project_Behaviour_EatingContestant(Quor_Project_Brain* pxBrain)
	: Quor_Project_Behaviour(TYPE, pxBrain), m_fOutOfCombatTimer(kfOutOfCombatNeeded * Kelvo_Random::s_xSharedGenerator.NextUnit())
{
}

Quor_Project_Behaviour_EatingContestant::~Quor_Project_Behaviour_EatingContestant() = default;

u32 Quor_Project_Behaviour_EatingContestant::ChildType(s32 eState)
{
	switch (eState)
	{
	case COMBAT:
		return Melee::TYPE;
	case EATING:
		return Eat::TYPE;
	case SEARCHINGFOR_FOOD:
		return Search::TYPE;
	default:
		return 0;
	}
}

void Quor_Project_Behaviour_EatingContestant::Deactivate()
{
	DestroyChildren();
	m_eState = UNSET;
}

void Quor_Project_Behaviour_EatingContestant::Pause() { m_pxBrain->StandStill(); }

void Quor_Project_Behaviour_EatingContestant::ResetState()
{
	// The child type comes from the current state, so this must run before EnterState. UNSET gives
	// 0 and nothing is destroyed.
	if (const u32 uChild = ChildType(m_eState))
		DestroyChildWithType(uChild);
	m_pxBrain->StandStill();
	EnterState(UNSET);
}

const char* Quor_Project_Behaviour_EatingContestant::GetDebugState() const
{
	switch (m_eState)
	{
	case COMBAT:
		return "Combat";
	case EATING:
		return "Eating";
	case SEARCHINGFOR_FOOD:
		return "Searching";
	default:
		return "Unset";
	}
}

void Quor_Project_Behaviour_EatingContestant::EnterState(s32 eState)
{
	m_eState = eState;
	m_fStateTimer = 0.0f;
}

bool Quor_Project_Behaviour_EatingContestant::CheckForRival()
{
	const Vand_ServerEntity_Actor* pxSelf = m_pxBrain->m_pxMyServerActor;
	Quor_Project_Sense_Vision* pxVision = m_pxBrain->m_pxKnowledgeSystem ? m_pxBrain->m_pxKnowledgeSystem->m_pxProjectVision : nullptr;
	if (!(m_fOutOfCombatTimer > kfOutOfCombatNeeded) || !pxVision || !pxSelf)
		return false;
	const Quor_Knowledge* pxRival = pxVision->GetClosestThreatKnowledge();
	// Squares are compared, and the limit itself still counts: a rival 3 m away along one axis and
	// 4 m along another gives 9 + 16 = 25 and is accepted.
	if (!pxRival || (pxRival->m_xPosition - pxSelf->GetPosition()).MagnitudeSquared() > kfRivalRangeSq)
		return false;
	const f32 fNow = Kelvo_Timers::s_fServerAbsoluteTime;
	// After a line at 100 s of server time the next can come at 105 s. A rival in range is still
	// reported to the caller when the line is held back.
	if (fNow - m_fDialogueLastSpokenTime >= m_fReactToOtherContestantsDialogueRepeatDelay)
	{
		pxSelf->PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_REACT_OTHER_CONTESTANTS);
		m_fDialogueLastSpokenTime = fNow;
	}
	return true;
}

void Quor_Project_Behaviour_EatingContestant::Update(float fTimeslice)
{
	if (IsFinished())
		return;
	// This runs in every state, so the rival line can also be spoken during a meal or a fight; the
	// result is used only in UNSET and during the search.
	const bool bCanEnterCombat = CheckForRival();
	m_fStateTimer += fTimeslice;
	switch (m_eState)
	{
	case UNSET:
		UpdateUnset(fTimeslice, bCanEnterCombat);
		break;
	case COMBAT:
		UpdateCombat();
		break;
	case EATING:
	{
		m_fOutOfCombatTimer += fTimeslice;
		const Quor_Behaviour* pxEat = GetChildWithType(this, Eat::TYPE, false);
		if (pxEat && pxEat->IsFinished())
		{
			m_eState = UNSET;
			DestroyChildWithType(Eat::TYPE);
		}
		break;
	}
	case SEARCHINGFOR_FOOD:
		m_fOutOfCombatTimer += fTimeslice;
		UpdateSearching(bCanEnterCombat);
		break;
	default:
		break;
	}
}

void Quor_Project_Behaviour_EatingContestant::UpdateUnset(float fTimeslice, bool bCanEnterCombat)
{
	m_fOutOfCombatTimer += fTimeslice;
	if (!m_pxBrain->CanMove())
	{
		m_pxBrain->StandStill();
		return;
	}
	if (CreateChildWithType(Search::TYPE, nullptr))
		EnterState(SEARCHINGFOR_FOOD);
	else if (bCanEnterCombat)
	{
		if (CreateChildWithType(Melee::TYPE, nullptr))
			EnterState(COMBAT);
	}
	else
		m_pxBrain->StandStill();
}

void Quor_Project_Behaviour_EatingContestant::UpdateCombat()
{
	if (!m_pxBrain->CanMove())
	{
		// The out-of-combat timer is not drawn again on this path. It still stands above 12, so a
		// fight can be taken up again once the brain may move the character.
		DestroyChildWithType(Melee::TYPE);
		m_pxBrain->StandStill();
		m_eState = UNSET;
		return;
	}
	const Quor_Behaviour* pxMelee = GetChildWithType(this, Melee::TYPE, false);
	if (!pxMelee)
		EnterState(UNSET);
	else if (m_fStateTimer > kfMaxFightTime || IsDone(pxMelee))
	{
		DestroyChildWithType(Melee::TYPE);
		m_pxBrain->StandStill();
		EnterState(UNSET);
		// With a draw of 0.5 the timer restarts at 6, so more than 6 s outside combat must pass
		// before the next fight.
		m_fOutOfCombatTimer = kfOutOfCombatNeeded * Kelvo_Random::s_xSharedGenerator.NextUnit();
	}
}

void Quor_Project_Behaviour_EatingContestant::UpdateSearching(bool bCanEnterCombat)
{
	if (!m_pxBrain->CanMove())
	{
		DestroyChildWithType(Search::TYPE);
		m_pxBrain->StandStill();
		m_eState = UNSET;
		return;
	}
	if (bCanEnterCombat)
	{
		// The fight is made before the search is dropped. If it cannot be made, the search stays
		// linked and the state is unchanged.
		if (CreateChildWithType(Melee::TYPE, nullptr))
		{
			DestroyChildWithType(Search::TYPE);
			EnterState(COMBAT);
		}
		return;
	}
	const Quor_Behaviour* pxSearch = GetChildWithType(this, Search::TYPE, false);
	if (pxSearch && pxSearch->IsFinished())
		TryToEat();
}

void Quor_Project_Behaviour_EatingContestant::TryToEat()
{
	// Needs a linked search child, which UpdateSearching has just checked.
	const auto* pxSearch = static_cast<const Search*>(GetChildWithType(this, Search::TYPE, false));
	Vand_ServerEntity_Actor* pxSelf = m_pxBrain->m_pxMyServerActor;
	Vand_ServerEntity_PickupObject* pxFood = pxSearch->GetCurrentPickupObject();
	if (pxFood && pxSelf && pxFood->CanUse(pxSelf, nullptr))
	{
		const Quor_Msg_Create_Behaviour_WithGuid xData{0u, 0u, pxFood->GetGuid(), 0.0f};
		if (Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(Quor_Project_Brain::MSG_CREATE_BEHAVIOUR, sizeof(xData), 0, nullptr))
		{
			*pxMessage->GetPayloadToFill<Quor_Msg_Create_Behaviour_WithGuid>() = xData;
			// The food is used only once the meal's child exists, so a meal that fails to start
			// leaves the food untouched.
			if (CreateChildWithType(Eat::TYPE, pxMessage))
			{
				EnterState(EATING);
				pxSelf->SetActorFlag(Vand_ServerEntity_Actor::kuUseRequested, true);
				pxSelf->m_uUseGuid = pxFood->GetGuid();
				pxFood->Use(pxSelf);
			}
			// The message served only to create the child and was not sent, so it is freed here
			// whether or not that worked.
			Kelvo_Network::DestroyMessage(pxMessage);
		}
	}
	if (m_eState != EATING)
		EnterState(UNSET);
	DestroyChildWithType(Search::TYPE);
}
