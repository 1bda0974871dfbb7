/*
 * Ties membership of the player list to the lifetime of the player object, and can announce a new
 * player to the server.
 */
#include "Kelvo/Independent/Entity/Kelvo_Entity_Player.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Network/Kelvo_Network_MsgData.h"

Kelvo_Hashed_List<Kelvo_Entity_Player> Kelvo_Entity_Player::s_xList(4);

Kelvo_Entity_Player::Kelvo_Entity_Player(u32 uForcedGUID, bool bShouldSendPlayerConnectedMsg)
{
	// The GUID is settled before Add because the list picks its bucket from it: 1001 & 3 is 1, so
	// player 1001 goes into bucket 1.
	Guid = uForcedGUID != 999 ? uForcedGUID : Kelvo_Network::GetNewClientGuid(0);
	s_xList.Add(this);
	if (bShouldSendPlayerConnectedMsg)
		SendPlayerConnectedMsg();
}

Kelvo_Entity_Player::~Kelvo_Entity_Player() { s_xList.Remove(this); }

void Kelvo_Entity_Player::SendPlayerConnectedMsg()
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(95, sizeof(Kelvo_MsgData_PlayerConnected), 0, nullptr);
	if (!pxMsg)
		return;
	pxMsg->GetPayloadToFill<Kelvo_MsgData_PlayerConnected>()->PlayerGuid = Guid;
	pxMsg->SetToGuid(0);
	pxMsg->UseGuaranteedDelivery();
	Kelvo_Network::Send(pxMsg, true, true);
}
