/*
 * Keeps the server character registered in a static list for its lifetime and tracks the hand
 * power in use through one unowned pointer. Starting sets the pointer; an inactive hand, found at
 * the frame update, and death both clear it through the same stop routine. The client update
 * derives both hand fields from that pointer, so they agree.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_Message_Wenn_ClientUpdate.h"

Kelvo_Hashed_List<Vand_ServerEntity_Wenn> Vand_ServerEntity_Wenn::s_xList(Vand_ServerEntity_Wenn::kuHashSize);

Vand_ServerEntity_Wenn::Vand_ServerEntity_Wenn(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
	  Vand_ServerEntity_Player(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_Wenn::~Vand_ServerEntity_Wenn() { s_xList.Remove(this); }

void Vand_ServerEntity_Wenn::StartUsingHandOfZantor(Vand_ServerEntity_HandOfZantor* pxHand)
{
	m_pxHoZInstance = pxHand;
	PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_REACT_HOG_INITIAL);
}

void Vand_ServerEntity_Wenn::StopUsingHandOfZantor()
{
	// Death calls this whether or not a hand is held, so null must be accepted.
	if (!m_pxHoZInstance)
		return;
	m_pxHoZInstance->SetDeactivating(true);
	m_pxHoZInstance = nullptr;
}

void Vand_ServerEntity_Wenn::Update()
{
	// Runs before the player's frame, so that frame starts with an inactive hand already released.
	if (m_pxHoZInstance && !m_pxHoZInstance->IsHoZActive())
		StopUsingHandOfZantor();
	Vand_ServerEntity_Player::Update();
}

void Vand_ServerEntity_Wenn::MakeDeadByMessage(const Vand_Msg_Damage* pxDamage)
{
	StopUsingHandOfZantor();
	Vand_ServerEntity_Player::MakeDeadByMessage(pxDamage);
}

void Vand_Message_Wenn_ClientUpdate::FillIn_Wenn(const Vand_ServerEntity_Wenn* pxWenn)
{
	FillIn_Player(pxWenn);
	m_sCurrentHandOfZantorLevel = pxWenn->GetHandOfZantorLevel();
	m_bUsingHoZ = pxWenn->m_pxHoZInstance ? 1 : 0;
}

void Vand_ServerEntity_Wenn::MakeClientUpdateMessage()
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Vand_Message_Wenn_ClientUpdate),
														GetClassification(), nullptr);
	if (!pxMsg)
		return;
	auto* pxData = pxMsg->GetPayloadToFill<Vand_Message_Wenn_ClientUpdate>();
	*pxData = Vand_Message_Wenn_ClientUpdate{};
	// The fill leaves the padding byte alone, so the zeroing above decides what is sent there.
	pxData->FillIn_Wenn(this);
	SendClientUpdate(pxMsg);
}
