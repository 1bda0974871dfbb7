#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_HandOfZantorPort.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

namespace
{
// The live Wenn with the GUID: entities being destroyed and nodes awaiting removal are passed over.
Vand_ServerEntity_Wenn* FindWenn(u32 uGuid)
{
	if (uGuid == Kelvo_Entity::NO_GUID)
		return nullptr;
	return Vand_ServerEntity_Wenn::s_xList.Find(uGuid, [](const Vand_ServerEntity_Wenn& rx) { return !rx.IsReadyToBeDestroyed(); });
}
} // namespace

Vand_ServerEntity_HandOfZantorPort::Vand_ServerEntity_HandOfZantorPort(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_UsableObject(uGuid)
{
	Classification = CLASSIFICATION;
	m_uPriority = 1;
}

bool Vand_ServerEntity_HandOfZantorPort::CanUse(const Vand_ServerEntity_Actor* pxActor, u32*)
{
	if (!pxActor)
		return false;
	Kelvo_Vector_3 d = pxActor->GetPosition() - GetPosition();
	d.y = 0.0f;
	return d.MagnitudeSquared() <= m_fUseRadius * m_fUseRadius;
}

void Vand_ServerEntity_HandOfZantorPort::Use(Vand_ServerEntity_Actor* pxActor)
{
	if (!pxActor)
		return;
	Vand_ServerEntity_HandOfZantor::s_uPlayerLastUsedAPortGuid = pxActor->GetGuid();
	StartUseMove(*pxActor);
	if (m_uUser != NO_GUID && FindWenn(m_uUser))
		m_uWennUser = m_uUser;
}

void Vand_ServerEntity_HandOfZantorPort::StartUseMove(Vand_ServerEntity_Actor& rxActor)
{
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_ServerEntity_Actor::MSG_MOVE_START,
															 sizeof(Vand_Msg_Move_Usable_Start), 0, nullptr))
	{
		auto* pxStart = pxMsg->GetPayloadToFill<Vand_Msg_Move_Usable_Start>();
		*pxStart = Vand_Msg_Move_Usable_Start{};
		pxStart->m_uID = Kelvo_GetHashID("Vand_Move_Use");
		pxStart->m_xDirection.Set(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		pxStart->m_xTargetPosition.Set(GetPosition());
		pxStart->m_uUsableGuid = GetGuid();
		pxMsg->SetToGuid(rxActor.GetGuid());
		pxMsg->SetFromGuid(GetGuid());
		pxMsg->UseGuaranteedDelivery();
		Kelvo_Network::Send(pxMsg, true, true);
	}
	m_uUser = rxActor.GetGuid();
}

bool Vand_ServerEntity_HandOfZantorPort::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != MSG_DESTROY)
		return Vand_ServerEntity_UsableObject::HandleMessage(pxMsg);
	if (m_uWennUser != NO_GUID)
	{
		if (Vand_ServerEntity_Wenn* pxWenn = FindWenn(m_uWennUser))
		{
			pxWenn->StopUsingHandOfZantor();
			m_uWennUser = NO_GUID;
		}
	}
	SetThisAndClientsAsDestroyed();
	MakeDeadByMessage(nullptr);
	return true;
}
