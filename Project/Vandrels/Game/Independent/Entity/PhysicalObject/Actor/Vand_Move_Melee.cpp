/*
 * Turns the attack flag in the owner's animation into network messages that begin and end a melee
 * attack. Update spots the flag and sends the begin message, whose payload comes from a virtual
 * fill that derived attacks replace. The payload also decides whether an end message is owed, and
 * that debt is kept in one bool. Finish and Abort both settle it before the base class closes the
 * move.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Melee.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

Vand_Move* Vand_Move_Melee::Update()
{
	// While an end is owed, further flag crossings are ignored, so a second begin can't be sent
	// inside an attack that is still open.
	if (!m_bEndMeleeMessageNeeded && OwnerCrossedAnimFlags(kuAttackFlag))
	{
		if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_ServerEntity_Actor::MSG_BEGIN_MELEE,
																 sizeof(Vand_Message_Actor_BeginMeleeAttack), 0, nullptr))
		{
			auto* pxData = pxMsg->GetPayloadToFill<Vand_Message_Actor_BeginMeleeAttack>();
			FillInBeginMeleeMessageData(pxData);
			// Read back after the virtual fill, since a derived attack may clear it. The fill
			// below sets it to 1, so such an attack owes no end and may begin again at the next
			// crossing.
			if (!pxData->m_bEndImmediately)
				m_bEndMeleeMessageNeeded = true;
			pxMsg->SetToGuid(GetOwnerGuid());
			pxMsg->SetFromGuid(GetOwnerGuid());
			Kelvo_Network::Send(pxMsg, true, true);
		}
	}
	return Vand_Move::Update();
}

void Vand_Move_Melee::FillInBeginMeleeMessageData(Vand_Message_Actor_BeginMeleeAttack* pxData) const
{
	if (!pxData)
		return;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// A marker telling the server to take the damage from the weapon, not an amount.
	pxData->m_fDamage = Vand_ServerEntity_Actor::fMELEE_DAMAGE_USE_WEAPON_DATA;
	pxData->m_fRange = Quor_Project_Tactical_System::s_fMeleeRange;
	pxData->m_fHeight = Quor_Project_Tactical_System::s_fMeleeHeight;
	pxData->m_fHalfAngleWidth = Quor_Project_Tactical_System::s_fMeleeAttackAngle;
	pxData->m_uDamageFlags = 0u;
	// An owner that can't be found counts as not in a mob.
	pxData->m_eDamageType =
		u32(pxOwner && pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuIsInMob) ? VAND_DT_MOB : VAND_DT_NORMAL);
	pxData->m_fPowerCost = 0.0f;
	pxData->m_bEndImmediately = 1;
	pxData->m_aucPadding[0] = pxData->m_aucPadding[1] = pxData->m_aucPadding[2] = 0;
}

void Vand_Move_Melee::SendOwedEndMessage()
{
	if (!m_bEndMeleeMessageNeeded)
		return;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_ServerEntity_Actor::MSG_END_MELEE, 0, 0, nullptr);
	if (!pxMsg)
		return;
	// Cleared only once the message exists: if creation fails, the debt stands for a later call,
	// and once it is sent a second call does nothing.
	m_bEndMeleeMessageNeeded = false;
	pxMsg->SetToGuid(GetOwnerGuid());
	pxMsg->SetFromGuid(GetOwnerGuid());
	pxMsg->UseGuaranteedDelivery();
	Kelvo_Network::Send(pxMsg, true, true);
}

void Vand_Move_Melee::Finish()
{
	SendOwedEndMessage();
	Vand_Move::Finish();
}

void Vand_Move_Melee::Abort()
{
	SendOwedEndMessage();
	Vand_Move::Abort();
}
