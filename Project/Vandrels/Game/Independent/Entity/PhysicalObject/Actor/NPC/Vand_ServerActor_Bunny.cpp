/*
 * Swaps a bunny between standing and lying dazed, a state spread over the actor's dazed flag, the
 * brain's animation-movement flag and whether the head pickup is active. MakeDeadByMessage starts
 * the daze and puts the head out, Update watches the head while the daze lasts, and the reformed
 * message withdraws it. The head is made once in the constructor and reused for each death.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Bunny.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

Kelvo_Hashed_List<Vand_ServerActor_Bunny> Vand_ServerActor_Bunny::s_xList(Vand_ServerActor_Bunny::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateBunny(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerActor_Bunny::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerActor_Bunny::CLASSIFICATION, CreateBunny);

Vand_ServerActor_Bunny::Vand_ServerActor_Bunny(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_NPC(uGuid, -1)
{
	Classification = CLASSIFICATION;
	// Creation can fail, so each use of the head tests the pointer; without a head, Update has no
	// way to end the bunny.
	m_pxBunnyHeadPickupObject = Vand_ServerEntity_PickupObject::Create();
	if (m_pxBunnyHeadPickupObject)
	{
		m_pxBunnyHeadPickupObject->m_fPickupRadius = kfHeadPickupRadius;
		m_pxBunnyHeadPickupObject->m_uSoundUseHash = kuHeadUseSound;
		m_pxBunnyHeadPickupObject->SetPhysicalObjectFlags(m_pxBunnyHeadPickupObject->m_uPhysicalObjectFlags |
														  kuHeadPhysicalObjectFlags);
	}
	m_uSkinID = kuSkin;
	SetPhysicalObjectFlags(m_uPhysicalObjectFlags | kuFlagHasSkin);
	ResetCollisionObject();
	s_xList.Add(this);
}

Vand_ServerActor_Bunny::~Vand_ServerActor_Bunny() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerActor_Bunny::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxBunny = new Vand_ServerActor_Bunny(rxData.GetGuid());
	pxBunny->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxBunny;
}

Vand_ServerActor_Bunny* Vand_ServerActor_Bunny::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	// A bunny stays listed until its destructor runs, so one already marked for destruction has to
	// be filtered out here.
	return s_xList.Find(uGuid, [](const Vand_ServerActor_Bunny& rx) { return !rx.IsReadyToBeDestroyed(); });
}

void Vand_ServerActor_Bunny::SendPlain(u16 usMsgID, u32 uTo) const
{
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, 0, 0, nullptr))
		Send(pxMsg, uTo);
}

void Vand_ServerActor_Bunny::SetUseAnimMovement(bool bSet)
{
	if (m_pxBrain)
		m_pxBrain->SetBrainFlag(Quor_Project_Brain::kuUseAnimMovement, bSet);
}

bool Vand_ServerActor_Bunny::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != MSG_REFORMED)
		return Vand_ServerActor_NPC::HandleMessage(pxMsg);
	// Update reads an inactive head on a dazed bunny as taken, so the daze must be over by the
	// time this takes effect.
	if (m_pxBunnyHeadPickupObject)
		SendPlain(MSG_DEACTIVATE, m_pxBunnyHeadPickupObject->GetGuid());
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetIgnore(false);
	SetUseAnimMovement(true);
	return true;
}

void Vand_ServerActor_Bunny::MakeDeadByMessage(const Vand_Msg_Damage* pxMsg)
{
	// The physical object's death: a bunny is never killed as a character is.
	Vand_ServerEntity_PhysicalObject::MakeDeadByMessage(pxMsg);
	SetActorFlag(kuIsDazed, true);
	SetUseAnimMovement(false);
	if (m_pxBunnyHeadPickupObject)
	{
		// The identity matrix lays the head down unturned, whichever way the bunny faced. It is
		// moved before the activation is sent, so it does not become active at its old place.
		m_pxBunnyHeadPickupObject->TeleportTo(GetPosition(), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), true);
		SendPlain(MSG_ACTIVATE, m_pxBunnyHeadPickupObject->GetGuid());
	}
	SendPlain(MSG_SHATTER, Kelvo_Network::TO_CLIENT_ENTITY);
}

void Vand_ServerActor_Bunny::Update()
{
	Vand_ServerActor_NPC::Update();
	if (!IsDazed())
		return;
	if (m_pxBunnyHeadPickupObject && !m_pxBunnyHeadPickupObject->IsActive())
	{
		// A player has taken the head: the bunny is ended.
		SendPlain(MSG_DEACTIVATE, GetGuid());
		SendMessagesForEvent(kiEventHeadTaken);
	}
	// This comes after the NPC's update, so a velocity set there is overwritten and the dazed body
	// does not drift.
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetLinVelocity(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
}

void Vand_ServerActor_Bunny::Respawn(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation)
{
	Vand_ServerActor_NPC::Respawn(xPosition, xOrientation);
	SetUseAnimMovement(true);
}
