/*
 * Links the port to the hand power and to the Wenn who used it. A use first leaves the actor's
 * GUID in a static of the hand power, then runs the interactive object's use, and last records
 * m_uUser if it is a live Wenn. The destroy message reads that record back to end the Wenn's hand
 * power before the port dies. Both the level loader's creator and the client's are registered
 * under the one classification.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_HandOfZantorPort.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ClientEntity_Interactive.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
Kelvo_Entity_Server* CreatePort(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ServerEntity_HandOfZantorPort::CreateFromChunkBuffer(rxData);
}
// The port's twin is a plain client interactive object.
Kelvo_Entity_Client* CreatePortTwin(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Interactive::Create(pxMsg); }

// The live Wenn with the GUID: entities being destroyed and nodes awaiting removal are passed over.
Vand_ServerEntity_Wenn* FindWenn(u32 uGuid)
{
	if (uGuid == Kelvo_Entity::NO_GUID)
		return nullptr;
	return Vand_ServerEntity_Wenn::s_xList.Find(uGuid, [](const Vand_ServerEntity_Wenn& rx) { return !rx.IsReadyToBeDestroyed(); });
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_HandOfZantorPort::CLASSIFICATION,
							  CreatePort);
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate,
							  Vand_ServerEntity_HandOfZantorPort::CLASSIFICATION, CreatePortTwin);

// The entity base is virtual, so the most derived class builds it; that is why the GUID is named
// to it here as well.
Vand_ServerEntity_HandOfZantorPort::Vand_ServerEntity_HandOfZantorPort(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Interactive(uGuid)
{
	Classification = CLASSIFICATION;
}

Kelvo_Entity_Server* Vand_ServerEntity_HandOfZantorPort::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxPort = new Vand_ServerEntity_HandOfZantorPort(rxData.GetGuid());
	pxPort->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxPort;
}

void Vand_ServerEntity_HandOfZantorPort::Use(Vand_ServerEntity_Actor* pxActor)
{
	if (!pxActor)
		return;
	// Written before the interactive object's use, so the GUID is already in place if that use
	// leads to the hand's start. It is set for any actor, Wenn or not.
	Vand_ServerEntity_HandOfZantor::s_uPlayerLastUsedAPortGuid = pxActor->GetGuid();
	Vand_ServerEntity_Interactive::Use(pxActor);
	// m_uUser is read only after the base use has run. A user who is not a Wenn leaves m_uWennUser
	// alone, so an earlier Wenn stays recorded.
	if (m_uUser != NO_GUID && FindWenn(m_uUser))
		m_uWennUser = m_uUser;
}

bool Vand_ServerEntity_HandOfZantorPort::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != MSG_DESTROY)
		return Vand_ServerEntity_Interactive::HandleMessage(pxMsg);
	if (m_uWennUser != NO_GUID)
	{
		if (Vand_ServerEntity_Wenn* pxWenn = FindWenn(m_uWennUser))
		{
			pxWenn->StopUsingHandOfZantor();
			m_uWennUser = NO_GUID;
		}
	}
	// Destruction does not go through the interactive object's handler, and the null argument
	// means no damage message caused the death.
	SetThisAndClientsAsDestroyed();
	MakeDeadByMessage(nullptr);
	return true;
}
