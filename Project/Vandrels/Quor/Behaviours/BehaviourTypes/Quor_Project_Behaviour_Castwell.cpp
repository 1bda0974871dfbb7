/*
 * Holds the character in its idle animation, standing still, by asking for both again every frame.
 * PerFrameUpdate does the work, while HandleMessage only answers whether a message is accepted.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Castwell.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

Quor_Project_Behaviour_Castwell::~Quor_Project_Behaviour_Castwell() = default;

bool Quor_Project_Behaviour_Castwell::HandleMessage(const Kelvo_Message* pxMessage)
{
	// Only the message ID is looked at, never the payload, and a null message is refused.
	return pxMessage && pxMessage->GetMsgID() == MSG_PROJECT_AI;
}

void Quor_Project_Behaviour_Castwell::Deactivate() { DestroyChildren(); }

void Quor_Project_Behaviour_Castwell::PerFrameUpdate(float fTimeslice)
{
	if (IsFinished())
		return;
	m_fInStateTimer += fTimeslice;
	u32 uFrameFlags = 0;
	if (m_eState == CWS_UNSET)
	{
		if (Vand_ServerActor_NPC* pxNPC = GetNPC())
			pxNPC->m_uAnimToPlay = kuIdleAnim;
		m_pxBrain->StandStill();
		// This assignment replaces whatever code animation flags the brain held before, so it has
		// to be repeated each frame.
		m_pxBrain->m_uCodeAnimFlags = kuCodeAnimFlag;
		uFrameFlags = kuCodeAnimFlag;
	}
	else
	{
		m_eState = CWS_UNSET;
		m_uSubState = 0;
		m_fInStateTimer = 0.0f;
		SetFinished(true);
	}
	const Vand_ServerEntity_Actor* pxActor = m_pxBrain->m_pxMyServerActor;
	if (pxActor && pxActor->m_uUseGuid != 0)
		m_pxBrain->m_uCodeAnimFlags |= uFrameFlags;
}
