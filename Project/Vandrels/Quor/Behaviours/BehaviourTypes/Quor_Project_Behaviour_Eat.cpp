/*
 * Holds the character still on each update until the timer runs out or a hit ends the meal;
 * HandleMessage must have stored the food's GUID for a hit to put the food back.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Eat.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

Quor_Project_Behaviour_Eat::~Quor_Project_Behaviour_Eat() = default;

bool Quor_Project_Behaviour_Eat::HandleMessage(const Kelvo_Message* pxMessage)
{
	if (pxMessage->GetMsgID() != Quor_Project_Brain::MSG_CREATE_BEHAVIOUR)
		return false;
	if (const auto* pxData = pxMessage->GetPayload<Quor_Msg_Create_Behaviour_WithGuid>())
		m_uGuidOfPickupObject = pxData->m_uGuid;
	return true;
}

void Quor_Project_Behaviour_Eat::Update(float fTimeslice)
{
	if (IsFinished())
		return;
	m_pxBrain->StandStill();
	m_fTimer += fTimeslice;
	// The full meal is tested before the hit, so a flinch in the update that reaches 1 s no longer
	// returns the food.
	if (m_fTimer >= kfMealTime)
	{
		SetFinished(true);
		return;
	}
	const Vand_ServerEntity_Actor* pxSelf = m_pxBrain->m_pxMyServerActor;
	if (!pxSelf || !pxSelf->IsFlinching())
		return;
	SetFinished(true);
	// Food that can no longer be found is skipped; the meal has already been ended above.
	if (Vand_ServerEntity_PickupObject* pxFood = Vand_ServerEntity_PickupObject::FindEntity(m_uGuidOfPickupObject))
		pxFood->InstantRespawn();
}
