/*
 * Runs the patrol as a three-state cycle that Update advances by one step per call. UNSET makes a
 * walker child, HEADING_TO_NEW_GP polls it, and AT_GP waits and then frees the point. The chosen
 * point comes back from the walker's m_uCurrentGuardPoint, which has to be read before the walker
 * is destroyed.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Guard.h"

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToNewGuardPoint.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

Quor_Project_Behaviour_Guard::~Quor_Project_Behaviour_Guard() = default;

bool Quor_Project_Behaviour_Guard::Activate()
{
	return TakeGuardZoneWaits(m_fMinWaitTime, m_fMaxWaitTime);
}

void Quor_Project_Behaviour_Guard::Deactivate()
{
	DestroyChildren();
	if (m_eState == AT_GP)
	{
		FreeCurrentPoint();
		m_eState = UNSET;
		m_fStateTimer = 0.0f;
	}
}

void Quor_Project_Behaviour_Guard::Update(float fTimeslice)
{
	if (IsFinished())
		return;
	m_fStateTimer += fTimeslice;
	switch (m_eState)
	{
	case UNSET:
		StartWalking();
		break;
	case HEADING_TO_NEW_GP:
		UpdateWalking();
		break;
	case AT_GP:
		UpdateWaiting(fTimeslice);
		break;
	}
}

void Quor_Project_Behaviour_Guard::StartWalking()
{
	m_pxBrain->StandStill();
	if (!CreateGuardPointWalker(m_uCurrentGuardPoint, m_uPreviousGuardPoint))
		return;
	m_eState = HEADING_TO_NEW_GP;
	m_fStateTimer = 0.0f;
	// Set only after the walker has received the old pair; until arrival both fields name the
	// point being left.
	m_uPreviousGuardPoint = m_uCurrentGuardPoint;
}

void Quor_Project_Behaviour_Guard::UpdateWalking()
{
	auto* pxWalker = static_cast<Quor_Project_Behaviour_Shared_GetToNewGuardPoint*>(
		GetChildWithType(this, Quor_Project_Behaviour_Shared_GetToNewGuardPoint::TYPE, false));
	if (pxWalker && pxWalker->IsFinished())
	{
		m_uCurrentGuardPoint = pxWalker->m_uCurrentGuardPoint;
		DestroyChildWithType(Quor_Project_Behaviour_Shared_GetToNewGuardPoint::TYPE);
		// With waits of 3 and 6 seconds, a draw of 0.5 gives 3 + 3 * 0.5 = 4.5 seconds.
		m_fWaitTime = m_fMinWaitTime + (m_fMaxWaitTime - m_fMinWaitTime) * Kelvo_Random::s_xSeededGenerator.NextUnit();
		m_eState = AT_GP;
		m_fStateTimer = 0.0f;
	}
	else if (!pxWalker || pxWalker->IsInError())
	{
		// A failed walk leaves the current point number alone, so the next update tries again from
		// the same place.
		DestroyChildWithType(Quor_Project_Behaviour_Shared_GetToNewGuardPoint::TYPE);
		m_eState = UNSET;
		m_fStateTimer = 0.0f;
	}
}

void Quor_Project_Behaviour_Guard::UpdateWaiting(float fTimeslice)
{
	FaceGuardPoint(m_uCurrentGuardPoint, fTimeslice, kfTurnRate);
	if (m_fStateTimer >= m_fWaitTime)
	{
		m_eState = UNSET;
		m_fStateTimer = 0.0f;
		// The number is kept after freeing because StartWalking hands it to the next walker.
		FreeCurrentPoint();
	}
	else
		m_pxBrain->StandStill();
}

void Quor_Project_Behaviour_Guard::FreeCurrentPoint() const { FreeGuardPoint(m_uCurrentGuardPoint); }
