#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_MsgData.h"

Kelvo_Hashed_List<Vand_ServerEntity_InteractionTrigger> Vand_ServerEntity_InteractionTrigger::s_xList(
	Vand_ServerEntity_InteractionTrigger::kuHashSize);

Vand_ServerEntity_InteractionTrigger::Vand_ServerEntity_InteractionTrigger(u32 uGuid, VAND_INTERACTION eInteraction)
	: m_uGuid(uGuid), m_eInteraction(eInteraction)
{
	s_xList.Add(this);
}

Vand_ServerEntity_InteractionTrigger::~Vand_ServerEntity_InteractionTrigger() { s_xList.Remove(this); }

bool Vand_ServerEntity_InteractionTrigger::IsTriggered()
{
	const bool bTriggered = m_bTriggered;
	m_bTriggered = false;
	return bTriggered;
}

void Vand_ServerEntity_InteractionTrigger::Trigger(VAND_INTERACTION eInteraction)
{
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_InteractionTrigger> xIt(s_xList); !xIt.Done(); xIt.Next())
	{
		Vand_ServerEntity_InteractionTrigger* pxTrigger = xIt.GetCurrent();
		if (pxTrigger->m_bActive && pxTrigger->m_eInteraction == eInteraction)
			pxTrigger->m_bTriggered = true;
	}
}

void Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION eInteraction)
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(kusMsgID, sizeof(Vand_MsgData_Word), 0, nullptr);
	if (!pxMsg)
		return;
	pxMsg->GetPayloadToFill<Vand_MsgData_Word>()->m_uValue = u32(eInteraction);
	pxMsg->SetToGuid(Kelvo_Network::TO_SERVER);
	Kelvo_Network::Send(pxMsg, true, true);
}
