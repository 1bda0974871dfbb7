// The server rules every playable character keeps: the use and revive target, the thought bubble,
// immunity, power and berserk mode, the damage filter and the health upgrade.
#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_ThoughtBubble.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_UsableObject.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"

namespace
{
// The current move of the client twin; null without a twin, a movement system or a move.
const Vand_Move* CurrentClientMove(const Vand_ClientEntity_Player* pxClient)
{
	const Vand_Movement_System* pxSystem = pxClient ? pxClient->GetMovementSystem() : nullptr;
	return pxSystem ? pxSystem->GetCurrentMove() : nullptr;
}

// The first actor of the list in list order that the saviour can revive, or null.
template <class T> T* FirstRevivable(Kelvo_Hashed_List<T>& rxList, const Vand_ServerEntity_Actor* pxSaviour)
{
	for (Kelvo_Hashed_List_It<T> xIt(rxList); !xIt.Done(); xIt.Next())
	{
		if (xIt.GetCurrent()->CanBeRevived(pxSaviour))
			return xIt.GetCurrent();
	}
	return nullptr;
}
} // namespace

void Vand_ServerEntity_Player::Update()
{
	Vand_ServerEntity_Actor::Update();
	const f32 fStep = Kelvo_Timers::s_fGameTime;
	if (m_fImmunityTimer > 0.0f)
		m_fImmunityTimer -= fStep;
	if (!IsActive())
		return;

	// The use target: the first object of the highest priority that accepts the character. The
	// needed character is one value for the whole walk, so the last refusal counts.
	m_uUseGuid = NO_GUID;
	u32 uBestPriority = 0;
	u32 uNeeded = 0;
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_UsableObject> xIt(Vand_ServerEntity_UsableObject::s_xList); !xIt.Done();
		 xIt.Next())
	{
		Vand_ServerEntity_UsableObject* pxObject = xIt.GetCurrent();
		if (!pxObject->CanUse(this, &uNeeded))
			continue;
		const u32 uPriority = pxObject->GetPriority();
		if (uPriority > uBestPriority)
		{
			m_uUseGuid = pxObject->GetGuid();
			uBestPriority = uPriority;
		}
	}

	// Reviving wins over using whenever an object refused the character; a downed partner wins over
	// a downed buddy, and the mob is looked at only when nothing else is found.
	if (m_uUseGuid == NO_GUID || uNeeded != 0)
	{
		if (const Vand_ServerActor_NPC* pxBuddy = FirstRevivable(Vand_ServerActor_NPC::s_xBuddies, this))
		{
			m_uUseGuid = pxBuddy->GetGuid();
			uNeeded = 0;
		}
		if (const Vand_ServerEntity_Player* pxPartner = FirstRevivable(s_xList, this))
		{
			m_uUseGuid = pxPartner->GetGuid();
			uNeeded = 0;
		}
		if (m_uUseGuid == NO_GUID)
		{
			if (const Vand_ServerActor_NPC* pxMember = FirstRevivable(Vand_ServerActor_NPC::s_xMob, this))
			{
				m_uUseGuid = pxMember->GetGuid();
				uNeeded = 0;
			}
		}
	}

	// The thought bubble is told only when the needed character changes.
	if (uNeeded != m_uUsableVandrelNeeded)
	{
		if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_ThoughtBubble::MSG_ID, sizeof(Vand_Msg_ThoughtBubble), 0, nullptr))
		{
			if (pxMsg->GetData())
				*pxMsg->GetPayloadToFill<Vand_Msg_ThoughtBubble>() = Vand_Msg_ThoughtBubble::ForNeededCharacter(uNeeded);
			Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
		}
		m_uUsableVandrelNeeded = uNeeded;
	}

	if (IsBerserk())
	{
		m_fPower -= s_fBerserkDischargeRate * fStep;
		if (m_fPower <= 0.0f)
		{
			m_fPower = 0.0f;
			SetPlayerFlag(kuBerserkModeActive, false);
		}
	}
	if (s_bFullPower)
		m_fPower = m_fInitialHealth;
}

void Vand_ServerEntity_Player::TakeDamageByMessage(const Vand_Msg_Damage* pxDamage)
{
	const Vand_Move* pxMove = CurrentClientMove(Vand_ClientEntity_Player::FindPlayer(GetGuid()));
	if (pxMove && pxMove->GetHash() == Kelvo_GetHashID("Vand_Move_Use"))
		return;
	const bool bPassesImmunity = pxDamage && (u32(pxDamage->m_uFlags) & Vand_Msg_Damage::kuKill) != 0;
	if (!bPassesImmunity && IsImmune())
		return;
	Vand_ServerEntity_Actor::TakeDamageByMessage(pxDamage);
}

void Vand_ServerEntity_Player::MakeDeadByMessage(const Vand_Msg_Damage* pxDamage)
{
	Vand_ServerEntity_Actor::MakeDeadByMessage(pxDamage);
	Vand_Game_Core::IncrementDeaths();
	SetPlayerFlag(kuBerserkModeActive, false);
}

bool Vand_ServerEntity_Player::IsImmune() const { return s_bImmuneToDamage || m_fImmunityTimer > 0.0f; }

void Vand_ServerEntity_Player::TriggerPowerUp()
{
	Vand_Player_HUD::DisplayInvincibilityInterrupt();
	m_fImmunityTimer = s_fImmunityPowerupDuration;
}

void Vand_ServerEntity_Player::AddPower(f32 fAmount)
{
	Vand_Player_HUD::DisplayPowerCollectionInterrupt();
	m_fPower += fAmount;
	if (m_fPower >= m_fInitialHealth)
		m_fPower = m_fInitialHealth;
}

void Vand_ServerEntity_Player::UsePower(f32 fAmount)
{
	m_fPower -= fAmount;
	if (m_fPower <= 0.0f)
		m_fPower = 0.0f;
}

void Vand_ServerEntity_Player::RequestBerserk()
{
	if (IsBerserk())
		return;
	const Vand_ClientEntity_Player* pxClient = Vand_ClientEntity_Player::FindPlayer(GetGuid());
	if (!pxClient)
		return;
	const Vand_Move* pxMove = CurrentClientMove(pxClient);
	if (pxMove && pxMove->GetHash() != Kelvo_GetHashID("Vand_Move_Melee_Idle"))
		return;
	if (m_fPower < 0.01f * s_fBerserkMinPowerPercent * m_fInitialHealth)
		return;

	// The mode is on even when no record is free to start the move.
	SetPlayerFlag(kuBerserkModeActive, true);
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_MOVE_START, sizeof(Vand_Msg_Move_Start), 0, nullptr);
	if (!pxMsg)
		return;
	if (!pxMsg->GetData())
	{
		Kelvo_Network::DestroyMessage(pxMsg);
		return;
	}
	auto* pxStart = pxMsg->GetPayloadToFill<Vand_Msg_Move_Start>();
	std::memset(static_cast<void*>(pxStart), 0, sizeof(*pxStart));
	pxStart->m_uID = Kelvo_GetHashID("Vand_Move_GoBerserk");
	pxStart->m_uStartFlags = Vand_Msg_Move_Start::kuForceAbort;
	pxMsg->SetToGuid(Kelvo_Network::TO_CLIENT_ENTITY);
	pxMsg->SetFromGuid(GetGuid());
	pxMsg->UseGuaranteedDelivery();
	Kelvo_Network::Send(pxMsg, true, true);
}

// Health keeps its share of the initial health. An initial health of 0 or less (blueprint data may
// give one) has no share to keep: the health becomes the new initial health rather than infinite or
// not a number.
namespace
{
f32 RescaledHealth(f32 fHealth, f32 fOldInitial, f32 fNewInitial)
{
	return fOldInitial > 0.0f ? fHealth * fNewInitial / fOldInitial : fNewInitial;
}
} // namespace

void Vand_ServerEntity_Player::RefreshFromUpgrades()
{
	const f32 fNew = m_pxMetrics->m_afHealthValues[Vand_PlayerUpgrades::GetHealthLevel()];
	if (IsActive())
	{
		SetHealth(RescaledHealth(m_fHealth, m_fInitialHealth, fNew));
		m_fInitialHealth = fNew;
		SetHUDHealth(m_fHealth);
		return;
	}
	m_fInitialHealth = fNew;
	if (Vand_ServerActor_NPC* pxBuddy = FindOwnBuddy())
	{
		pxBuddy->SetHealth(RescaledHealth(pxBuddy->m_fHealth, pxBuddy->m_fInitialHealth, fNew));
		pxBuddy->m_fInitialHealth = fNew;
	}
	SetHUDHealth(m_fHealth);
}
