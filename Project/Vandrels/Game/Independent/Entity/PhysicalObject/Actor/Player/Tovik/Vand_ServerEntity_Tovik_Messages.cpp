// The server half's side of the first character's messages: its client update, the command's tail,
// the resource message and the messages that end a ball form.
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Message_Tovik_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Msg_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

namespace
{
// A blast always costs this much gummi, whatever the client allowed it for.
constexpr f32 kfGummiBlastCost = 100.0f;
} // namespace

// Copies the values as they stand at the call, so a change must be made before the update is
// built, as MakeDeadByMessage does with the form.
void Vand_Message_Tovik_ClientUpdate::FillIn_Tovik(const Vand_ServerEntity_Tovik* pxTovik)
{
	m_fTovikCalories = pxTovik->m_fTovikCalories;
	m_fHelium = pxTovik->m_fHelium;
	m_fGummi = pxTovik->m_fGummi;
	m_eBallState = u32(pxTovik->m_eBallState);
	m_iTovikballToggleControl = pxTovik->m_iTovikballToggleControl;
	m_iTovikballSpeedControl = pxTovik->m_iTovikballSpeedControl;
	m_iTovikballCalorieControl = pxTovik->m_iTovikballCalorieControl;
	FillIn_Player(pxTovik);
}

void Vand_ServerEntity_Tovik::MakeClientUpdateMessage()
{
	// Sized for the derived struct, so the payload has room for the tail behind the player's part.
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Vand_Message_Tovik_ClientUpdate),
														GetClassification(), nullptr);
	if (!pxMsg)
		return;
	pxMsg->GetPayloadToFill<Vand_Message_Tovik_ClientUpdate>()->FillIn_Tovik(this);
	SendClientUpdate(pxMsg);
}

bool Vand_ServerEntity_Tovik::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_RESOURCE:
	{
		const auto* pxData = pxMsg->GetPayload<Vand_Msg_TovikResource>();
		// A message without a usable payload or amount still counts as handled and does not go on
		// to the player.
		if (!pxData)
			return true;
		// Spending never raises a resource, and a value that is not a number would spread into it.
		const f32 fAmount = pxData->m_fAmount;
		if (!std::isfinite(fAmount) || fAmount <= 0.0f)
			return true;
		// The form named in the message picks the resource, not the current one, so a cost that
		// arrives after a form change is still charged to the form that spent it.
		switch (u32(pxData->m_eBallState))
		{
		case VAND_TOVIK_FAT_BALL:
		case VAND_TOVIK_FIRE_BALL:
			// Calorie mode 2 makes spending free, as it does for damage in TakeBallDamage.
			if (m_iTovikballCalorieControl != 2)
			{
				m_fTovikCalories -= fAmount;
				if (m_fTovikCalories < 0.0f)
					m_fTovikCalories = 0.0f;
			}
			break;
		case VAND_TOVIK_HELIUM_BALL:
			m_fHelium -= fAmount;
			break;
		case VAND_TOVIK_GUMMI:
			m_fGummi -= fAmount;
			break;
		default:
			break;
		}
		return true;
	}
	case Vand_ClientEntity_Tovik_CommandMessage::MSG_ID:
	{
		typedef Vand_ClientEntity_Tovik_CommandMessage Command;
		const auto* pxData = pxMsg->GetPayload<Command>();
		if (!pxData)
			return true;
		HandlePlayerCommandMessage(pxData);
		// Each command overwrites all three bits, set or clear, so a request stands until the next
		// command; the form itself changes in Update.
		SetTovikFlag(kuTovikballRequested, pxData->HasTovikFlag(Command::kuBallToggle));
		SetTovikFlag(kuHeliumRequested, pxData->HasTovikFlag(Command::kuHeliumToggle));
		SetTovikFlag(kuGummiRequested, pxData->HasTovikFlag(Command::kuGummiToggle));
		// The blast is not stored as a flag: it goes off while the command is being handled.
		if (pxData->HasTovikFlag(Command::kuRequestGummiBlast))
			GummiBlast();
		return true;
	}
	case MSG_MOVE_START:
		if (m_eBallState != VAND_TOVIK_ON_FOOT)
		{
			const auto* pxData = pxMsg->GetPayload<Vand_Msg_Move_Start>();
			// In a ball form the death-volume move only puts him on foot. Returning true consumes
			// it, so the player's code does not start the move; on foot, or for any other move, it
			// does get the message.
			if (pxData && u32(pxData->m_uID) == Kelvo_GetHashID("Vand_Move_DeathVolume"))
			{
				ChangeBallState(VAND_TOVIK_ON_FOOT, true);
				return true;
			}
		}
		return Vand_ServerEntity_Player::HandleMessage(pxMsg);
	case MSG_DEACTIVATE:
		// Unlike the death-volume move this one is passed on, with the form already ended.
		if (m_eBallState != VAND_TOVIK_ON_FOOT)
			ChangeBallState(VAND_TOVIK_ON_FOOT, true);
		return Vand_ServerEntity_Player::HandleMessage(pxMsg);
	default:
		return Vand_ServerEntity_Player::HandleMessage(pxMsg);
	}
}

// The blast goes off a metre above the character and spares its own side.
void Vand_ServerEntity_Tovik::GummiBlast()
{
	// With 60 gummi left the blast still goes off and leaves 0, after which Update ends the gummi
	// form.
	m_fGummi -= kfGummiBlastCost;
	if (m_fGummi < 0.0f)
		m_fGummi = 0.0f;
	// Up is -Y, hence the -1 for a point above him.
	Vand_Damage_System::Explode(GetGuid(), GetPosition() + Kelvo_Vector_3(0.0f, -1.0f, 0.0f), s_fGummiBlastRadius,
								s_fGummiBlastDamage, VAND_DT_GUMMI, true);
}
