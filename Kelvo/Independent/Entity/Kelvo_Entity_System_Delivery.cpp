// Message delivery of Kelvo_Entity_System: to server entities, to client entities (creating a twin
// for a server entity that has none) and to the network players, each bounded in its nesting.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/Entity/Glass/Kelvo_ClientEntity_Glass.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Player.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
u32 s_uDeliveryDepth = 0;

// One delivery in progress; a delivery beyond the bound is not entered and is reported.
class DeliveryScope
{
public:
	explicit DeliveryScope(const Kelvo_Message* pxMsg)
		: m_bEntered(s_uDeliveryDepth < Kelvo_Entity_System::MAX_DELIVERY_DEPTH)
	{
		if (m_bEntered)
			++s_uDeliveryDepth;
		else
			__Kelvo_OutputToDebugger("Message %u to %u from %u refused: deliveries are nested %u deep\n",
									 u32(pxMsg->GetMsgID()), pxMsg->To, pxMsg->From,
									 Kelvo_Entity_System::MAX_DELIVERY_DEPTH);
	}
	~DeliveryScope()
	{
		if (m_bEntered)
			--s_uDeliveryDepth;
	}
	DeliveryScope(const DeliveryScope&) = delete;
	DeliveryScope& operator=(const DeliveryScope&) = delete;

	bool Entered() const { return m_bEntered; }

private:
	bool m_bEntered;
};

template <class T> bool IsLive(const T& rxEntity) { return !rxEntity.IsReadyToBeDestroyed(); }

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

// The game's hook first (meta GUIDs), then the live server entity of the GUID To.
bool Kelvo_Entity_System::DeliverMessageToServerEntity(const Kelvo_Message* pxMsg)
{
	if (!Kelvo_Network::s_pfnProject_ServerMessageHandler)
		return false;
	const DeliveryScope xScope(pxMsg);
	if (!xScope.Entered())
		return false;
	if (s_pfnProjectDeliverMessageToServerEntity && s_pfnProjectDeliverMessageToServerEntity(pxMsg))
		return true;
	if (pxMsg->To == Kelvo_Entity::NO_GUID)
		return false;
	Kelvo_Entity_Server* pxEntity = Kelvo_Entity_Server::s_xList.Find(pxMsg->To, IsLive<Kelvo_Entity_Server>);
	if (!pxEntity)
		return false;
	pxEntity->HandleMessage(pxMsg);
	return true;
}

// The twin of the sending server entity (GUID From). A twin marked destroyed takes nothing more; a
// missing one is created from the message, taking From as its GUID, unless every entity is being
// deleted.
bool Kelvo_Entity_System::DeliverMessageToClientEntity(const Kelvo_Message* pxMsg)
{
	if (!Kelvo_Network::Project_ShouldMessageBeHandledOnClient(pxMsg))
		return true;
	if (Kelvo_Entity_Client::HasRecentlyBeenDestroyed(pxMsg->From))
		return false;
	const DeliveryScope xScope(pxMsg);
	if (!xScope.Entered())
		return false;
	Kelvo_Entity_Client* pxEntity =
		pxMsg->From == Kelvo_Entity::NO_GUID ? nullptr : Kelvo_Entity_Client::s_xList.Find(pxMsg->From);
	if (pxEntity)
	{
		if (!pxEntity->IsReadyToBeDestroyed())
			pxEntity->HandleMessage(pxMsg);
		return true;
	}
	if (g_bCurrentlyDestroyingAllEntities)
		return false;
	NextClientGuid = pxMsg->From;
	const bool bCreated = ClientCreateEntity(pxMsg);
	NextClientGuid = Kelvo_Entity::NO_GUID;
	return bCreated;
}

Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator> Kelvo_Entity_System::s_xClientCreatorsByMessage;

namespace
{
constexpr u16 CLASSIFICATION_LOOKAT_TRIGGER = 35;
// Activation messages (3, 4, 126) of these classes need no client twin.
constexpr u16 CLASSIFICATION_PFX_EFFECT = 33;
constexpr u16 CLASSIFICATION_TEN = 10;
} // namespace

bool Kelvo_Entity_System::ClientCreateEntity(const Kelvo_Message* pxMsg)
{
	if (Project_ClientCreateEntity(pxMsg))
		return true;
	const u16 usClassification = pxMsg->GetEntityClassification();
	switch (pxMsg->GetMsgID())
	{
	case 2:
	case 27:
	case 28:
	case 101:
	case 107:
		return true;
	case 3:
	case 4:
	case 126:
		return usClassification == CLASSIFICATION_PFX_EFFECT || usClassification == CLASSIFICATION_TEN;
	case 90:
		if (usClassification != CLASSIFICATION_LOOKAT_TRIGGER)
			return false;
		CreateAndHandMessage(pxMsg);
		return true;
	case 98:
	case 99:
		CreateAndHandMessage(pxMsg);
		return true;
	case 105:
		Kelvo_ClientEntity_Glass::Create(pxMsg);
		return true;
	default:
		return false;
	}
}

void Kelvo_Entity_System::CreateAndHandMessage(const Kelvo_Message* pxMsg)
{
	MessageCreator pfnCreate = s_xClientCreatorsByMessage.Get(pxMsg->GetMsgID());
	if (Kelvo_Entity_Client* pxEntity = pfnCreate ? pfnCreate(pxMsg) : nullptr)
		pxEntity->HandleMessage(pxMsg);
}

bool Kelvo_Entity_System::DeliverMessageToPlayerEntity(const Kelvo_Message* pxMsg)
{
	if (pxMsg->To == Kelvo_Network::NO_GUID)
		return false;
	const DeliveryScope xScope(pxMsg);
	if (!xScope.Entered())
		return false;
	Kelvo_Entity_Player* pxPlayer = Kelvo_Entity_Player::GetList().Find(pxMsg->To, IsLive<Kelvo_Entity_Player>);
	if (!pxPlayer)
		return false;
	pxPlayer->HandleMessage(pxMsg);
	return true;
}

bool Kelvo_Entity_System::DeliverMessageToAllPlayers(const Kelvo_Message* pxMsg)
{
	const DeliveryScope xScope(pxMsg);
	if (xScope.Entered())
		DeliverToPlayers(pxMsg, false);
	return xScope.Entered();
}

bool Kelvo_Entity_System::DeliverMessageToOtherPlayers(const Kelvo_Message* pxMsg)
{
	const DeliveryScope xScope(pxMsg);
	if (xScope.Entered())
		DeliverToPlayers(pxMsg, true);
	return xScope.Entered();
}
