// The server half's side of the messages between the two halves of a character: the client update it
// sends, the messages it takes, and the command the client half sends every frame.
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Message_Player_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_Owner.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_UsableObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"

void Vand_ServerEntity_Player::MakeClientUpdateMessage()
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Vand_Message_Player_ClientUpdate),
														GetClassification(), nullptr);
	if (!pxMsg)
		return;
	pxMsg->GetPayloadToFill<Vand_Message_Player_ClientUpdate>()->FillIn_Player(this);
	SendClientUpdate(pxMsg);
}

bool Vand_ServerEntity_Player::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_ACTIVATE:
		ForwardToClientTwin(pxMsg);
		SyncFromBuddy();
		return Vand_ServerEntity_Actor::HandleMessage(pxMsg);
	case MSG_DEACTIVATE:
		ForwardToClientTwin(pxMsg);
		SyncToBuddy();
		SetPlayerFlag(kuBerserkModeActive, false);
		return Vand_ServerEntity_Actor::HandleMessage(pxMsg);
	case Vand_Msg_Owner::MSG_ID:
		if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_Owner>())
			TakeOwner(pxMsg, pxData->m_uOwnerGuid);
		return true;
	case MSG_IMPULSE:
		// The client half applies impulses to the body it drives.
		if (pxMsg->GetPayload<Vand_Msg_Impulse>())
			ForwardToClientTwin(pxMsg);
		return true;
	case Vand_ClientEntity_Player_CommandMessage::MSG_ID:
		if (const auto* pxData = pxMsg->GetPayload<Vand_ClientEntity_Player_CommandMessage>())
			HandlePlayerCommandMessage(pxData);
		return true;
	case MSG_CAMERA_DETACH:
		ForwardToClientTwin(pxMsg);
		return true;
	default:
		return Vand_ServerEntity_Actor::HandleMessage(pxMsg);
	}
}

void Vand_ServerEntity_Player::ForwardToClientTwin(const Kelvo_Message* pxMsg) const
{
	Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, GetGuid(), false);
}

// The owner is told to the client half, then the character activates itself for a human or
// deactivates itself for none.
void Vand_ServerEntity_Player::TakeOwner(const Kelvo_Message* pxMsg, u32 uOwnerGuid)
{
	m_uOwnerGUID = uOwnerGuid;
	ForwardToClientTwin(pxMsg);
	if (Kelvo_Message* pxActivation =
			Kelvo_Network::CreateMessage(uOwnerGuid != NO_GUID ? MSG_ACTIVATE : MSG_DEACTIVATE, 0, 0, nullptr))
		Send(pxActivation, GetGuid());
}

void Vand_ServerEntity_Player::HandlePlayerCommandMessage(const Vand_ClientEntity_Player_CommandMessage* pxMessage)
{
	typedef Vand_ClientEntity_Player_CommandMessage Command;
	Kelvo_Matrix_3x3 xOrientation;
	Kelvo_Euler_3(0.0f, pxMessage->m_fOrientY, 0.0f).ToMatrix(xOrientation);
	SetOrientation(xOrientation);
	SetPosition(pxMessage->m_xPosition.Get());
	if (pxMessage->HasFlag(Command::kuUse))
		UseOrRevive();
	if (pxMessage->HasFlag(Command::kuPlayerSwitch))
		SwitchToPartner();
	if (pxMessage->HasFlag(Command::kuPunchRequested))
		RequestPunch(true);
	if (pxMessage->HasFlag(Command::kuBerserkRequested))
		RequestBerserk();
}

// The use target the server chose: a usable object that takes this character is used; anything else
// under that GUID is revived when it can be.
void Vand_ServerEntity_Player::UseOrRevive()
{
	if (m_uUseGuid == NO_GUID)
		return;
	if (Vand_ServerEntity_UsableObject* pxUsable = Vand_ServerEntity_UsableObject::FindEntity(m_uUseGuid))
	{
		if (pxUsable->CanUse(this, nullptr))
		{
			pxUsable->Use(this);
			return;
		}
	}
	const Vand_ServerEntity_Actor* pxDowned = Vand_ServerEntity_Actor::FindEntity(m_uUseGuid);
	if (pxDowned && pxDowned->CanBeRevived(this))
		pxDowned->Revive(this);
}

// The partner of character 2000 is 2001; every other character's is 2000. A switch needs the partner
// unowned, and the buddy of another character type (the last such in list order) willing.
void Vand_ServerEntity_Player::SwitchToPartner()
{
	const u32 uPartnerGuid = GetGuid() == kuFirstPlayerGuid ? kuFirstPlayerGuid + 1 : kuFirstPlayerGuid;
	Vand_ServerEntity_Player* pxPartner = FindPlayer(uPartnerGuid);
	if (!pxPartner || pxPartner->m_uOwnerGUID != NO_GUID)
		return;
	const Vand_ServerActor_NPC* pxBuddy = FindOtherBuddy();
	if (pxBuddy && !pxBuddy->CanSwitch())
		return;
	pxPartner->SetUnderHumanControl(m_uOwnerGUID, this, true);
	pxPartner->PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_FROM_ACTIVEPC_CHAR_SWITCH);
}
