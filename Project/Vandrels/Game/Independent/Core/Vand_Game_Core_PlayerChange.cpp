// A second player dropping in or out, as the frame carries it out. The server's side (giving the
// joining player a character, handing the leaving player's back to the AI) is the server message
// handler's, on messages 95 and 96.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Network/Kelvo_Network_MsgData.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core_Steps.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

namespace
{
typedef Kelvo_Hashed_List_It<Vand_ClientEntity_Player> ClientPlayerIt;

constexpr u32 kuSecondPlayerGuid = Vand_Game_Core::kuFirstLocalPlayerGuid + 1;
constexpr u32 KELVO_NDR_UNKNOWN = 1;

// The second player joins while the character in play may switch; a refused drop-in is dropped.
void DropIn()
{
	Vand_ClientEntity_Player* pxLastActive = nullptr;
	for (ClientPlayerIt xIt(Vand_ClientEntity_Player::s_xList); !xIt.Done(); xIt.Next())
	{
		if (xIt.GetCurrent()->IsActive())
			pxLastActive = xIt.GetCurrent();
	}
	if (!pxLastActive || !pxLastActive->CanSwitch())
		return;
	Vand_Player* pxPlayer = new Vand_Player(kuSecondPlayerGuid);
	pxPlayer->SetLocalPlayerIndex(1);
	pxPlayer->SendPlayerConnectedMsg();
	Vand_Settings::SetNumberOfLocalPlayers(2);
	Vand_ServerEntity_InteractionTrigger::Trigger(VAND_INTERACTION_GAME_SWITCHTOCOOP);
}

// Tells the server the player has gone (message 96); with the message pool used up nothing is sent,
// and the player leaves all the same.
void SendDisconnected(u32 uPlayerGuid)
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(96, sizeof(Kelvo_MsgData_PlayerDisconnected), 0, nullptr);
	if (!pxMsg)
		return;
	Kelvo_MsgData_PlayerDisconnected* pxData = pxMsg->GetPayloadToFill<Kelvo_MsgData_PlayerDisconnected>();
	pxData->PlayerGuid = uPlayerGuid;
	pxData->m_eReason = KELVO_NDR_UNKNOWN;
	pxMsg->SetToGuid(Kelvo_Network::TO_SERVER);
	pxMsg->UseGuaranteedDelivery();
	Kelvo_Network::Send(pxMsg, true, true);
}

// Only while both characters on stage (Tillow aside) may switch.
void DropOut()
{
	u32 uSwitchable = 0;
	for (ClientPlayerIt xIt(Vand_ClientEntity_Player::s_xList); !xIt.Done(); xIt.Next())
	{
		const Vand_ClientEntity_Player* pxPlayer = xIt.GetCurrent();
		if (pxPlayer->m_eCharacterType != VAND_CHARACTER_TYPE_TILLOW && pxPlayer->CanSwitch())
			++uSwitchable;
	}
	if (uSwitchable != 2)
		return;
	if (Vand_Player* pxPlayer = Vand_Player::FindPlayer(kuSecondPlayerGuid))
	{
		SendDisconnected(kuSecondPlayerGuid);
		delete pxPlayer;
	}
	Vand_Settings::SetNumberOfLocalPlayers(1);
	Vand_ServerEntity_InteractionTrigger::Trigger(VAND_INTERACTION_GAME_SWITCHTOSINGLE);
}
} // namespace

void Vand_Game_Core_Steps::ProcessPlayerChange()
{
	const PENDINGPLAYERCHANGE eChange = Vand_Game_Core::g_ePendingPlayerChange;
	Vand_Game_Core::g_ePendingPlayerChange = PENDINGPLAYERCHANGE_NONE;
	if (eChange == PENDINGPLAYERCHANGE_DROPIN)
		DropIn();
	else if (eChange == PENDINGPLAYERCHANGE_DROPOUT)
		DropOut();
}
