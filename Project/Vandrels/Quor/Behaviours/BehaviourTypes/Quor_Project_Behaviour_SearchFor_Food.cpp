/*
 * Sends a character to a piece of food. Activate scores the food pickups, makes a walker to the
 * best one and succeeds only if that walker finds a route. Update then watches both the food and
 * the walker, and finishes when either is done.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_SearchFor_Food.h"

#include <algorithm>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_Pickup_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

namespace
{
typedef Quor_Project_Behaviour_Shared_GetToPosition GetTo;
typedef Vand_ServerEntity_PickupObject Pickup;
constexpr f32 kfNoScore = 1.0e30f;
} // namespace

Quor_Project_Behaviour_SearchFor_Food::~Quor_Project_Behaviour_SearchFor_Food() = default;

Vand_ServerEntity_PickupObject* Quor_Project_Behaviour_SearchFor_Food::GetCurrentPickupObject() const
{
	return Pickup::FindEntity(m_uCurrentPickupGuid);
}

bool Quor_Project_Behaviour_SearchFor_Food::Activate()
{
	const Vand_ServerEntity_Actor* pxSelf = m_pxBrain->m_pxMyServerActor;
	if (!pxSelf)
		return false;
	Pickup* pxChoice = nullptr;
	f32 fBest = kfNoScore;
	for (Kelvo_Hashed_List_It<Pickup> xIt(Pickup::s_xList); !xIt.Done(); xIt.Next())
	{
		Pickup* pxFood = xIt.GetCurrent();
		// Food that is inactive or about to be destroyed is passed over, as the walk would have no
		// goal.
		if (!pxFood->IsActive() || pxFood->m_eType != VAND_PU_FOOD || pxFood->IsReadyToBeDestroyed())
			continue;
		const f32 fDistance =
			std::clamp((pxSelf->GetPosition() - pxFood->GetPosition()).MagnitudeSquared() / kfDistanceScaleSq, 0.0f, kfMaxDistanceScore);
		// The lowest score wins. The random part shifts a score by up to half of kfJitter either
		// way, and a draw of 0.5 leaves it unchanged, so food at similar distances is not always
		// chosen in the same order. Beyond the clamp limit distance no longer counts and the
		// random part alone decides.
		const f32 fScore = fDistance - kfJitter * 0.5f + kfJitter * Kelvo_Random::s_xSeededGenerator.NextUnit();
		if (fScore < fBest)
		{
			fBest = fScore;
			pxChoice = pxFood;
		}
	}
	if (!pxChoice)
		return false;
	auto* pxWalker = static_cast<GetTo*>(GetTo::CreateMovementBehaviour(
		m_pxBrain, GetTo::TYPE,
		Quor_Msg_Create_Movement_Behaviour::Make(pxChoice->GetPosition(), kfArrivalRange, pxChoice->GetGuid(), true, false)));
	if (!pxWalker)
		return false;
	// The route is tried before the walker is linked as a child. Until LinkChild nothing else here
	// would clean it up, so a failure has to destroy it through the brain.
	if (!pxWalker->SetRoute())
	{
		Quor_Behaviour* pxGone = pxWalker;
		m_pxBrain->DestroyBehaviour(pxGone);
		return false;
	}
	LinkChild(pxWalker);
	m_uCurrentPickupGuid = pxChoice->GetGuid();
	return true;
}

void Quor_Project_Behaviour_SearchFor_Food::Update(float)
{
	if (IsFinished())
		return;
	// The food is looked up by GUID on each update, so one that has been removed meanwhile shows
	// as null and ends the search.
	const Pickup* pxFood = GetCurrentPickupObject();
	if (!pxFood || !pxFood->IsActive())
	{
		SetFinished(true);
		return;
	}
	const Quor_Behaviour* pxWalker = GetChildWithType(this, GetTo::TYPE, false);
	// Arrival and failure end the search alike; whoever reads the finished flag cannot tell them
	// apart from it.
	if (pxWalker && (pxWalker->IsFinished() || pxWalker->IsInError()))
	{
		SetFinished(true);
		m_pxBrain->StandStill();
	}
}
