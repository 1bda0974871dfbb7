/*
 * Runs the server half of the hatch as a relay: state changes go down to the client twin and
 * projectile damage goes up to the parent. A flap comes either from Create, which sends the first
 * client update itself, or from a chunk record through the registered creator. Both ways lead
 * through the constructor, which files it in s_xList for FindEntity. GetTargetPoint reads the
 * client twin directly, by the GUID the two share.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Lift/Vand_ServerEntity_GrumbolFlap.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Lift/Vand_ClientEntity_GrumbolFlap.h"

Kelvo_Hashed_List<Vand_ServerEntity_GrumbolFlap> Vand_ServerEntity_GrumbolFlap::s_xList(Vand_ServerEntity_GrumbolFlap::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateGrumbolFlap(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerEntity_GrumbolFlap::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_GrumbolFlap::CLASSIFICATION,
							  CreateGrumbolFlap);

// The first two initialisers name virtual bases, which C++ leaves to the most derived class; those
// in the lift's own constructor are skipped when a flap is built.
Vand_ServerEntity_GrumbolFlap::Vand_ServerEntity_GrumbolFlap(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Lift(uGuid)
{
	Classification = CLASSIFICATION;
	m_fHealth = kfHealth;
	s_xList.Add(this);
}

Vand_ServerEntity_GrumbolFlap::~Vand_ServerEntity_GrumbolFlap() { s_xList.Remove(this); }

Vand_ServerEntity_GrumbolFlap* Vand_ServerEntity_GrumbolFlap::Create()
{
	auto* pxFlap = new Vand_ServerEntity_GrumbolFlap(NO_GUID);
	pxFlap->MakeClientUpdateMessage();
	return pxFlap;
}

Kelvo_Entity_Server* Vand_ServerEntity_GrumbolFlap::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxFlap = new Vand_ServerEntity_GrumbolFlap(rxData.GetGuid());
	pxFlap->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxFlap;
}

Vand_ServerEntity_GrumbolFlap* Vand_ServerEntity_GrumbolFlap::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_GrumbolFlap& rx) { return !rx.IsReadyToBeDestroyed(); });
}

bool Vand_ServerEntity_GrumbolFlap::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_ACTIVATE:
	case MSG_DEACTIVATE:
	{
		// The message has no payload: its ID says it all. If none can be made the twin is not
		// told, but the rest still runs.
		if (Kelvo_Message* pxForward = Kelvo_Network::CreateMessage(pxMsg->GetMsgID(), 0, GetClassification(), nullptr))
			Send(pxForward, Kelvo_Network::TO_CLIENT_ENTITY);
		if (pxMsg->GetMsgID() == MSG_DEACTIVATE)
			Kelvo_ServerEntity_Lift::SetActive(false, true);
		return true;
	}
	case Vand_Msg_Damage::MSG_ID:
	{
		const auto* pxDamage = pxMsg->GetPayload<Vand_Msg_Damage>();
		// Other damage, and a hit on a flap without a parent, ends here: true is returned and
		// m_fHealth stays as it was.
		if (pxDamage && u32(pxDamage->m_eType) == VAND_DT_PROJECTILE && m_uParentGuid != NO_GUID)
		{
			if (Kelvo_Message* pxForward =
					Kelvo_Network::CreateMessage(Vand_Msg_Damage::MSG_ID, sizeof(Vand_Msg_Damage), GetClassification(), nullptr))
			{
				*pxForward->GetPayloadToFill<Vand_Msg_Damage>() = *pxDamage;
				Send(pxForward, m_uParentGuid);
			}
		}
		return true;
	}
	default:
		return Vand_ServerEntity_Lift::HandleMessage(pxMsg);
	}
}

void Vand_ServerEntity_GrumbolFlap::GetTargetPoint(Kelvo_Vector_3& rxPoint) const
{
	const Kelvo_ClientEntity_PhysicalObject* pxTwin = Kelvo_ClientEntity_PhysicalObject::FindEntity(GetGuid());
	if (!pxTwin)
	{
		Vand_ServerEntity_PhysicalObject::GetTargetPoint(rxPoint);
		return;
	}
	rxPoint = pxTwin->GetCurrentPosition();
	const Kelvo_Animation* pxAnimation = pxTwin->GetShapeInstance().m_pxAnimation;
	if (pxAnimation && pxAnimation->GetSkin())
	{
		const Kelvo_Bounding_Box& rxBox = pxAnimation->GetSkin()->m_xBB;
		// The middle of each axis is half the sum of its ends: MinX -1 and MaxX 3 give an offset
		// of 1. Without an animation or skin the twin's bare position stands.
		rxPoint += Kelvo_Vector_3((rxBox.MinX + rxBox.MaxX) * 0.5f, (rxBox.MinY + rxBox.MaxY) * 0.5f, (rxBox.MinZ + rxBox.MaxZ) * 0.5f);
	}
}
