/*
 * Runs a power attack whose look and length depend on the character. Start puts on the costume or
 * instrument and sets flags by character type, HasFinished uses the loop flag to choose between a
 * timer and the base test, and Finish and Abort undo the costume before the base class ends the
 * move. The power cost is checked at the start and passed on in the begin message.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Radial_Attack.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ClientEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"

f32 Vand_Move_Radial_Attack::dbg_fWennRadialAttackTime = 1.5f;

Vand_Move_Radial_Attack::Vand_Move_Radial_Attack(Vand_Movement_System* pxParent)
	: Vand_Player_Move_Melee(pxParent, Kelvo_GetHashID("Vand_Move_Radial_Attack"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuPreventTarget, false);
}

bool Vand_Move_Radial_Attack::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	// Power equal to the cost is enough: with a cost of 50, 50 starts the attack and 49.9 does
	// not. Nothing is deducted here.
	if (!pxPlayer || !pxPlayer->IsPlayerRadialAttackRequested() ||
		!(pxPlayer->m_fPower >= pxPlayer->GetMetrics().m_fRadialAttackPowerCost))
		return false;
	return Vand_Player_Move_Melee::ShouldStart(pxMsg);
}

bool Vand_Move_Radial_Attack::Start(const Vand_Msg_Move_Start* pxMsg)
{
	// Runs before the base start, so the flags set per character are in place when the base class
	// begins the move.
	if (Vand_ClientEntity_Actor* pxOwner = GetOwner())
	{
		switch (pxOwner->m_eCharacterType)
		{
		case VAND_CHARACTER_TYPE_JORV:
			Vand_ClientEntity_Jorv::ForceUseV2Cape(pxOwner);
			Vand_ClientEntity_Jorv::RequestJorvman(pxOwner);
			m_bCostumeOn = true;
			break;
		case VAND_CHARACTER_TYPE_WENN:
			SetMoveFlag(kuPreventWeapon, false);
			// HasFinished reads this flag too, to time the attack.
			SetMoveFlag(kuLoopAnim, true);
			Vand_ClientEntity_Wenn::AttachSax(pxOwner, true);
			m_bCostumeOn = true;
			break;
		case VAND_CHARACTER_TYPE_HALDA:
			SetMoveFlag(kuPreventWeapon, false);
			Vand_ClientEntity_Halda::AttachHorn(pxOwner, true);
			m_bCostumeOn = true;
			break;
		default:
			break;
		}
	}
	return Vand_Player_Move_Melee::Start(pxMsg);
}

bool Vand_Move_Radial_Attack::HasFinished() const
{
	// A looping animation has no end of its own to wait for, so the lifetime decides.
	if (HasMoveFlag(kuLoopAnim))
		return m_fLifetimeTimer >= dbg_fWennRadialAttackTime;
	return Vand_Player_Move_Melee::HasFinished();
}

// Mirrors the switch in Start: a character type given a costume there needs its removal here. The
// bool makes a second call harmless, and it stays set if the owner can't be found.
void Vand_Move_Radial_Attack::UndoCostume()
{
	Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!m_bCostumeOn || !pxOwner)
		return;
	m_bCostumeOn = false;
	switch (pxOwner->m_eCharacterType)
	{
	case VAND_CHARACTER_TYPE_JORV:
		Vand_ClientEntity_Jorv::RestoreDefaultCape(pxOwner);
		break;
	case VAND_CHARACTER_TYPE_WENN:
		Vand_ClientEntity_Wenn::DetachSax(pxOwner, true);
		break;
	case VAND_CHARACTER_TYPE_HALDA:
		Vand_ClientEntity_Halda::DetachHorn(pxOwner, true);
		break;
	default:
		break;
	}
}

void Vand_Move_Radial_Attack::Finish()
{
	UndoCostume();
	Vand_Player_Move_Melee::Finish();
}

void Vand_Move_Radial_Attack::Abort()
{
	UndoCostume();
	Vand_Player_Move_Melee::Abort();
}

void Vand_Move_Radial_Attack::FillInBeginMeleeMessageData(Vand_Message_Actor_BeginMeleeAttack* pxData) const
{
	const Vand_ClientEntity_Player* pxPlayer = pxData ? GetOwnerPlayer() : nullptr;
	if (!pxPlayer)
	{
		Vand_Player_Move_Melee::FillInBeginMeleeMessageData(pxData);
		return;
	}
	const Vand_Player_Metrics& m = pxPlayer->GetMetrics();
	// The cost travels in the payload. The last argument is false, where the combo finishers pass
	// true, because this attack goes on hitting until the move ends. A half angle of pi covers the
	// full circle.
	FillPlayerAttack(*pxData, m.m_fRadialAttackDamage, m.m_fRadialAttackRange, m.m_fRadialAttackHeight, kfHalfAngle,
					 kuDamageFlags, m.m_fRadialAttackPowerCost, false);
}
