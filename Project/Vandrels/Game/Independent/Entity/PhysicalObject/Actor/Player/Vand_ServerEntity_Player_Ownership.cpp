// Control moving between humans and buddies: a character given to a human (or to its buddy), the
// buddies changing places with the characters, the health handed over between a character and its
// buddy, and the mob following Halda or whoever stands in for her.
#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_MobFollow.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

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

} // namespace

Vand_ServerActor_NPC* Vand_ServerEntity_Player::FindOwnBuddy() const { return LastBuddy(m_eCharacterType, true); }

Vand_ServerActor_NPC* Vand_ServerEntity_Player::FindOtherBuddy() const { return LastBuddy(m_eCharacterType, false); }

// Records the owner and whether the character is on stage, until the owner message's handling
// does the hand-over.
void Vand_ServerEntity_Player::SetUnderHumanControl(u32 uNewOwnerGUID, const Vand_ServerEntity_Player*, bool)
{
	m_uOwnerGUID = uNewOwnerGUID;
	SetChunkedFlag(kuIsActive, uNewOwnerGUID != NO_GUID);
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
