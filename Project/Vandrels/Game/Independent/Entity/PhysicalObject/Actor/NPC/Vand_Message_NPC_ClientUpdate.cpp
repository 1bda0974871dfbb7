/*
 * GetNPCPayload turns a raw message into a typed view of its payload, or null, and Extract_NPC
 * writes such a view into the client twin.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_Message_NPC_ClientUpdate.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"

const Vand_Message_NPC_ClientUpdate* Vand_Message_NPC_ClientUpdate::GetNPCPayload(const Kelvo_Message* pxMsg)
{
	// An actor-only payload of 140 bytes gives null, and so does one of 171; from 172 up the whole
	// record can be read.
	if (!pxMsg || !pxMsg->GetData() || pxMsg->GetDataSize() < sizeof(Vand_Message_NPC_ClientUpdate))
		return nullptr;
	return static_cast<const Vand_Message_NPC_ClientUpdate*>(pxMsg->GetData());
}

void Vand_Message_NPC_ClientUpdate::Extract_NPC(Vand_ClientActor_NPC* pxClient, f32 /*fTime*/) const
{
	pxClient->SetFlinchSoundEventHashID(m_uFlinchSoundHash);
	pxClient->m_uWeapon = m_uWeapon;
	pxClient->m_uRangedWeapon = m_uRangedWeapon;
	pxClient->m_uTool = m_uTool;
	pxClient->m_fSecondsSpentInKnockdown = m_fSecondsSpentInKnockdown;
	// With twin flags 0x80000005 and an update of 0x40000000, the mask leaves 0x00000005 and the
	// result is 0x40000005: a request absent from the update is cleared.
	pxClient->m_uNPCFlags = (pxClient->m_uNPCFlags & ~kuMobRequests) | (m_uNPCFlags & kuMobRequests);
	if (const u32 uAnim = m_uAnimToPlay)
		pxClient->m_uAnimToPlay = uAnim;
}

static_assert(Vand_Message_NPC_ClientUpdate::kuMobAttackRequested == Vand_ClientActor_NPC::kuMobAttackRequested &&
				  Vand_Message_NPC_ClientUpdate::kuMobBuildRequested == Vand_ClientActor_NPC::kuMobBuildRequested &&
				  Vand_Message_NPC_ClientUpdate::kuMobWaitRequested == Vand_ClientActor_NPC::kuMobWaitRequested &&
				  Vand_Message_NPC_ClientUpdate::kuMobRangedAttackRequested == Vand_ClientActor_NPC::kuMobRangedAttackRequested,
			  "the update carries the client's request bits where the client keeps them");
