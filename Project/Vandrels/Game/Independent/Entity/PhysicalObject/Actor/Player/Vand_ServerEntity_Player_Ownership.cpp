// Control moving between humans and buddies: a character given to a human (or to its buddy), the
// buddies changing places with the characters, the health handed over between a character and its
// buddy, and the mob following Halda or whoever stands in for her.
#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_MobFollow.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_Owner.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

namespace
{
// The last buddy in list order whose character type is (bSame) or is not (!bSame) eType. The whole
// list is walked.
Vand_ServerActor_NPC* LastBuddy(VAND_CHARACTER_TYPE eType, bool bSame)
{
	Vand_ServerActor_NPC* pxFound = nullptr;
	for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(Vand_ServerActor_NPC::s_xBuddies); !xIt.Done(); xIt.Next())
	{
		if ((xIt.GetCurrent()->m_eCharacterType == eType) == bSame)
			pxFound = xIt.GetCurrent();
	}
	return pxFound;
}

// Reports the switch interaction of the character now controlled, by its classification; none for
// Tillow and any other.
void TriggerSwitchTo(u16 usClassification)
{
	switch (usClassification)
	{
	case Vand_ServerEntity_Player::CLASSIFICATION_JORV:
		Vand_ServerEntity_InteractionTrigger::Trigger(VAND_INTERACTION_SWITCHTO_JORV);
		break;
	case Vand_ServerEntity_Player::CLASSIFICATION_TOVIK:
		Vand_ServerEntity_InteractionTrigger::Trigger(VAND_INTERACTION_SWITCHTO_TOVIK);
		break;
	case Vand_ServerEntity_Player::CLASSIFICATION_WENN:
		Vand_ServerEntity_InteractionTrigger::Trigger(VAND_INTERACTION_SWITCHTO_WENN);
		break;
	case Vand_ServerEntity_Player::CLASSIFICATION_HALDA:
		Vand_ServerEntity_InteractionTrigger::Trigger(VAND_INTERACTION_SWITCHTO_HALDA);
		break;
	default:
		break;
	}
}

} // namespace

Vand_ServerActor_NPC* Vand_ServerEntity_Player::FindOwnBuddy() const { return LastBuddy(m_eCharacterType, true); }

Vand_ServerActor_NPC* Vand_ServerEntity_Player::FindOtherBuddy() const { return LastBuddy(m_eCharacterType, false); }

// The hand-over, in its order: the buddy of the other character takes the place of the character
// losing its human, this character's client half takes its own buddy's place, the owner messages
// (each receiver activates or deactivates itself and trades health with its buddy), this
// character's buddy leaves the stage, the other buddy comes on, the switch interactions, and the
// mob follows Halda or whoever stands in for her.
bool Vand_ServerEntity_Player::SetUnderHumanControl(u32 uNewOwnerGUID, const Vand_ServerEntity_Player* pxPreviousPlayerActor,
													 bool bMatchToBuddy) const
{
	const bool bGivenUp = uNewOwnerGUID == NO_GUID;
	const Vand_ServerEntity_Player* pxPrevious = bGivenUp ? this : pxPreviousPlayerActor;
	Vand_ServerActor_NPC* pxOldBuddy = bGivenUp ? nullptr : FindOwnBuddy();
	Vand_ServerActor_NPC* pxNewBuddy = bGivenUp ? FindOwnBuddy() : FindOtherBuddy();

	if (pxNewBuddy && pxPrevious)
		pxNewBuddy->TeleportTo(pxPrevious->GetPosition(), pxPrevious->GetOrientation(), true);

	if (pxOldBuddy && bMatchToBuddy)
	{
		if (Kelvo_Message* pxTeleport = Kelvo_Network::CreateMessage(MSG_TELEPORT, sizeof(Kelvo_MsgData_PhysicalObject_Teleport), 0, nullptr))
		{
			auto* pxData = pxTeleport->GetPayloadToFill<Kelvo_MsgData_PhysicalObject_Teleport>();
			pxData->m_xPosition.Set(pxOldBuddy->GetPosition());
			pxData->m_xOrientation.Set(QuatFromMatrix(pxOldBuddy->GetOrientation()));
			Send(pxTeleport, Kelvo_Network::TO_CLIENT_ENTITY);
		}
	}

	// One record serves both owner messages: the previous character's first, then this one's.
	if (Kelvo_Message* pxOwner = Kelvo_Network::CreateMessage(Vand_Msg_Owner::MSG_ID, sizeof(Vand_Msg_Owner), 0, nullptr))
	{
		pxOwner->SetFromGuid(GetGuid());
		if (pxPrevious && !bGivenUp)
		{
			pxOwner->GetPayloadToFill<Vand_Msg_Owner>()->m_uOwnerGuid = NO_GUID;
			pxOwner->SetToGuid(pxPrevious->GetGuid());
			Kelvo_Network::Send(pxOwner, false, true);
		}
		pxOwner->GetPayloadToFill<Vand_Msg_Owner>()->m_uOwnerGuid = uNewOwnerGUID;
		pxOwner->SetToGuid(GetGuid());
		Kelvo_Network::Send(pxOwner, true, true);
	}

	if (pxOldBuddy)
	{
		if (Kelvo_Message* pxDeactivate = Kelvo_Network::CreateMessage(MSG_DEACTIVATE, 0, 0, nullptr))
			Send(pxDeactivate, pxOldBuddy->GetGuid());
	}

	if (pxNewBuddy && pxPrevious && pxPrevious->m_uOwnerGUID == NO_GUID)
	{
		if (Kelvo_Message* pxActivate = Kelvo_Network::CreateMessage(MSG_ACTIVATE, 0, 0, nullptr))
			Send(pxActivate, pxNewBuddy->GetGuid());
		if (!bGivenUp)
		{
			Vand_ServerEntity_InteractionTrigger::Trigger(VAND_INTERACTION_SWITCHTO_CHARACTER);
			TriggerSwitchTo(GetClassification());
		}
	}

	if (GetClassification() == CLASSIFICATION_HALDA && !bGivenUp)
		SetMobToFollowActor(GetGuid());
	else if (pxNewBuddy && pxPrevious && pxPrevious->GetClassification() == CLASSIFICATION_HALDA)
		SetMobToFollowActor(pxNewBuddy->GetGuid());
	return true;
}

void Vand_ServerEntity_Player::SetMobToFollowActor(u32 uGuid) const
{
	for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(Vand_ServerActor_NPC::s_xMob); !xIt.Done(); xIt.Next())
	{
		const Vand_ServerActor_NPC* pxMember = xIt.GetCurrent();
		if (!pxMember->IsInMob())
			continue;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_MobFollow::MSG_ID, sizeof(Vand_Msg_MobFollow), 0, nullptr);
		if (!pxMsg)
			continue;
		if (pxMsg->GetData())
		{
			auto* pxFollow = pxMsg->GetPayloadToFill<Vand_Msg_MobFollow>();
			*pxFollow = Vand_Msg_MobFollow{};
			pxFollow->m_uFollowGuid = uGuid;
		}
		Send(pxMsg, pxMember->GetGuid());
	}
}

// The buddy takes over the character's health; a character handed over below 0.01 leaves a buddy
// that starts downed.
void Vand_ServerEntity_Player::SyncToBuddy()
{
	Vand_ServerActor_NPC* pxBuddy = FindOwnBuddy();
	if (!pxBuddy)
		return;
	pxBuddy->m_fInitialHealth = m_fInitialHealth;
	pxBuddy->SetHealth(m_fHealth);
	pxBuddy->m_fLastDamageTime = m_fLastDamageTime;
	if (m_fHealth >= kfRevivableHealth)
		return;
	pxBuddy->SetActorFlag(kuIsDazed, true);
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_MOVE_START, sizeof(Vand_Msg_Move_Start), 0, nullptr);
	if (!pxMsg)
		return;
	if (pxMsg->GetData())
	{
		auto* pxStart = pxMsg->GetPayloadToFill<Vand_Msg_Move_Start>();
		std::memset(static_cast<void*>(pxStart), 0, sizeof(*pxStart));
		pxStart->m_uID = Kelvo_GetHashID("Vand_Move_KnockdownDazed");
		pxStart->m_uStartFlags = Vand_Msg_Move_Start::kuForceAbort;
	}
	pxMsg->SetToGuid(pxBuddy->GetGuid());
	pxMsg->SetFromGuid(GetGuid());
	pxMsg->UseGuaranteedDelivery();
	Kelvo_Network::Send(pxMsg, true, true);
}

// The character takes its buddy's health; its initial health stays its own.
void Vand_ServerEntity_Player::SyncFromBuddy()
{
	const Vand_ServerActor_NPC* pxBuddy = FindOwnBuddy();
	if (!pxBuddy)
		return;
	SetHealth(pxBuddy->m_fHealth);
	SetHUDHealth(m_fHealth);
	m_fLastDamageTime = pxBuddy->m_fLastDamageTime;
}
