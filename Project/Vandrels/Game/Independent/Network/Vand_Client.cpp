/*
 * Turns client messages into calls on the dialogue manager, the player entities and the HUD. The
 * handler picks a helper by message ID, and the helper fetches the typed payload and passes its
 * fields on. No state is kept between messages.
 */
#include "Project/Vandrels/Game/Independent/Network/Vand_Client.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_MsgData.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"

namespace
{
// The speaker is the sender.
void PlayDialogueEvent(const Kelvo_Message* pxMsg)
{
	// GetPayload gives null for a payload shorter than the record, so the test must come before
	// any field is read; the other helpers rely on the same check.
	if (const Vand_MsgData_Word* pxData = pxMsg->GetPayload<Vand_MsgData_Word>())
		Vand_Dialogue_Manager::PlayDialogueEvent(pxData->m_uValue, pxMsg->GetFromGuid());
}

void StartCameraShake(const Kelvo_Message* pxMsg)
{
	// The record holds the maximum distance before the source GUID, but the call takes the source
	// first, so the arguments do not follow the record's order.
	if (const Vand_MsgData_StartCameraShake* pxData = pxMsg->GetPayload<Vand_MsgData_StartCameraShake>())
		Vand_ClientEntity_Player::StartShakeForAllPlayers(pxData->m_fAmplitude, pxData->m_fFrequency, pxData->m_fDuration,
														  pxData->m_uSourceGuid, pxData->m_fMaxDist);
}

void SetupHUDTrigger(const Kelvo_Message* pxMsg)
{
	if (const Vand_MsgData_SetupHUDTrigger* pxData = pxMsg->GetPayload<Vand_MsgData_SetupHUDTrigger>())
		Vand_Player_HUD::SetupHUDTrigger(pxData->m_uTriggerGUID, pxData->m_iWidgetStyle);
}

void DisplayTutorialText(const Kelvo_Message* pxMsg)
{
	if (const Vand_MsgData_DisplayTutorialText* pxData = pxMsg->GetPayload<Vand_MsgData_DisplayTutorialText>())
		Vand_Player_HUD::DisplayTutorialText(pxData->m_uTextHashID, pxData->m_uFlags);
}
} // namespace

void Vand_Client::MessageHandler(const Kelvo_Message* pxMsg)
{
	switch (pxMsg->GetMsgID())
	{
	case 0x8023:
		PlayDialogueEvent(pxMsg);
		break;
	case 0x8025:
		StartCameraShake(pxMsg);
		break;
	case 0x802B:
		SetupHUDTrigger(pxMsg);
		break;
	case 0x802F:
		DisplayTutorialText(pxMsg);
		break;
	default:
		break;
	}
}
