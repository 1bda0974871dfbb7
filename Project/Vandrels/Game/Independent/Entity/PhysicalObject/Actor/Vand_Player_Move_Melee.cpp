/*
 * Supplies what the playable characters' punches have in common: whether a punch was asked for,
 * what the begin-attack message says, and when follow-up moves open. Damage, range, height and
 * half angle come from the owning player's metrics through one shared filler, while an owner that
 * is no player falls back to the base melee data.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Player_Move_Melee.h"

#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"

bool Vand_Player_Move_Melee::IsPunchRequestedBy(bool bIsBuddyAI, bool (Vand_ClientEntity_Player::*pfnRequested)() const) const
{
	// A companion ignores pfnRequested, so every punch asks it the same question; a missing owner
	// counts as no request.
	if (bIsBuddyAI)
	{
		const Vand_ClientEntity_Actor* pxOwner = GetOwner();
		return pxOwner && pxOwner->IsPunchRequested();
	}
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	return pxPlayer && (pxPlayer->*pfnRequested)();
}

void Vand_Player_Move_Melee::FillPlayerAttack(Vand_Message_Actor_BeginMeleeAttack& rxData, f32 fDamage, f32 fRange, f32 fHeight,
											  f32 fHalfAngle, u32 uDamageFlags, f32 fPowerCost, bool bEndImmediately)
{
	rxData.m_fDamage = fDamage;
	rxData.m_fRange = fRange;
	rxData.m_fHeight = fHeight;
	rxData.m_fHalfAngleWidth = fHalfAngle;
	rxData.m_uDamageFlags = uDamageFlags;
	rxData.m_eDamageType = u32(VAND_DT_NORMAL);
	rxData.m_fPowerCost = fPowerCost;
	rxData.m_bEndImmediately = bEndImmediately ? 1 : 0;
	// The padding is cleared so that no leftover bytes travel in the message.
	rxData.m_aucPadding[0] = rxData.m_aucPadding[1] = rxData.m_aucPadding[2] = 0;
}

void Vand_Player_Move_Melee::FillInBeginMeleeMessageData(Vand_Message_Actor_BeginMeleeAttack* pxData) const
{
	if (!pxData)
		return;
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	if (!pxPlayer)
	{
		Vand_Move_Melee::FillInBeginMeleeMessageData(pxData);
		return;
	}
	const Vand_Player_Metrics& rxMetrics = pxPlayer->GetMetrics();
	// The plain punch has no damage flags, costs no power and ends at once.
	FillPlayerAttack(*pxData, rxMetrics.m_fNormalPunchDamage, rxMetrics.m_fNormalPunchRange, rxMetrics.m_fNormalPunchHeight,
					 rxMetrics.m_fNormalPunchHalfAngle, 0u, 0.0f, true);
}

void Vand_Player_Move_Melee::OpenFollowUpsOnHit()
{
	// The flag is only ever set here, so it outlasts the frame in which the hit is crossed.
	if (OwnerCrossedAnimFlags(kuAttackFlag))
		SetMoveFlag(kuAlwaysCheckNextMoves, true);
}
