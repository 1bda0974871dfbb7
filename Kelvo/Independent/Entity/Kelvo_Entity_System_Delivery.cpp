// Message delivery of Kelvo_Entity_System. The network players are real; server and client entities
// come with the entity framework, so until then no server entity is found and no client entity can
// be created from a message.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Player.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
bool IsLive(const Kelvo_Entity_Player& rxPlayer) { return !rxPlayer.IsReadyToBeDestroyed(); }

// Every player of the list, or every one but the sender.
void DeliverToPlayers(const Kelvo_Message* pxMsg, bool bSkipSender)
{
	for (Kelvo_Hashed_List_It<Kelvo_Entity_Player> xIt(Kelvo_Entity_Player::GetList()); !xIt.Done(); xIt.Next())
	{
		Kelvo_Entity_Player* pxPlayer = xIt.GetCurrent();
		if (!bSkipSender || pxPlayer->GetGuid() != pxMsg->From)
			pxPlayer->HandleMessage(pxMsg);
	}
}
} // namespace

bool Kelvo_Entity_System::DeliverMessageToServerEntity(const Kelvo_Message*)
{
	return false;
}

bool Kelvo_Entity_System::DeliverMessageToClientEntity(const Kelvo_Message* pxMsg)
{
	return !Kelvo_Network::Project_ShouldMessageBeHandledOnClient(pxMsg);
}

bool Kelvo_Entity_System::DeliverMessageToPlayerEntity(const Kelvo_Message* pxMsg)
{
	if (pxMsg->To == Kelvo_Network::NO_GUID)
		return false;
	Kelvo_Entity_Player* pxPlayer = Kelvo_Entity_Player::GetList().Find(pxMsg->To, IsLive);
	if (!pxPlayer)
		return false;
	pxPlayer->HandleMessage(pxMsg);
	return true;
}

bool Kelvo_Entity_System::DeliverMessageToAllPlayers(const Kelvo_Message* pxMsg)
{
	DeliverToPlayers(pxMsg, false);
	return true;
}

bool Kelvo_Entity_System::DeliverMessageToOtherPlayers(const Kelvo_Message* pxMsg)
{
	DeliverToPlayers(pxMsg, true);
	return true;
}

void Kelvo_Entity_System::GetClientUpdates(bool) {}
