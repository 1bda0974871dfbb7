/*
 * Keeps an object's usable state in one flag word and changes it mostly through messages the
 * object sends to itself. A use sends a trigger; its handler fires the use event and sends a
 * deactivation, whose handler hides the object and then clears the active flag. Subclasses alter
 * these steps by overriding the hooks that HandleMessage calls. Objects join the static list in
 * the constructor and leave it in the destructor, and FindEntity searches that list. Loading and
 * saving must keep the same field order.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_UsableObject.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_MsgData_UsableObject_ClientUpdate.h"

Kelvo_Hashed_List<Vand_ServerEntity_UsableObject> Vand_ServerEntity_UsableObject::s_xList(Vand_ServerEntity_UsableObject::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateGameUsableObject(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ServerEntity_UsableObject::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_UsableObject::CLASSIFICATION,
							  CreateGameUsableObject);

Vand_ServerEntity_UsableObject::Vand_ServerEntity_UsableObject(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_PhysicsObject(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_UsableObject::~Vand_ServerEntity_UsableObject() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_UsableObject::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxObject = new Vand_ServerEntity_UsableObject(rxData.GetGuid());
	pxObject->InitialiseFromChunkBuffer(rxData.Cursor());
	// The body is looked at only after the record has been read, and there may be none.
	if (pxObject->m_pxDynamicObject)
		pxObject->m_pxDynamicObject->SetIgnore(true);
	// Loading sets the active flag without running OnActivation, and a later activate message does
	// nothing to an object already active, so the hidden flag has to be brought into line here.
	pxObject->SetShown(pxObject->IsActive());
	return pxObject;
}

Vand_ServerEntity_UsableObject* Vand_ServerEntity_UsableObject::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_UsableObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}

void Vand_ServerEntity_UsableObject::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	// Every later field depends on the version, so nothing else is read when this word is missing.
	const u32 uVersion = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	Vand_ServerEntity_PhysicsObject::InitialiseFromChunkBuffer(rxCursor);
	// The words are read into locals first, so a failed read leaves this class's defaults
	// standing. A version 4 record, for example, supplies flags and priority but takes kind 0.
	const u32 uFlags = uVersion >= 3 ? rxCursor.ReadU32() : 0u;
	const u32 uPriority = uVersion >= 3 ? rxCursor.ReadU32() : 1u;
	const s32 iType = uVersion >= 5 ? rxCursor.ReadS32() : 0;
	if (rxCursor.Failed())
		return;
	m_uUsableFlags = uFlags;
	m_uPriority = uPriority;
	m_iUsableObjectType = iType;
	// With flags 0 the object leaves the update list; with 0x20000000 it is inactive but stays on
	// it.
	if (!IsActive() && !GetUpdateWhileInactive())
		SetNeverUpdates(true);
}

void Vand_ServerEntity_UsableObject::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The current version is written whatever version was loaded, so the fields below must match
	// what the reader expects of it.
	rxStream << kuChunkVersion;
	Vand_ServerEntity_PhysicsObject::WriteToChunkStream(rxStream);
	rxStream << m_uUsableFlags << m_uPriority << m_iUsableObjectType;
}

void Vand_ServerEntity_UsableObject::MakeClientUpdateMessage()
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Vand_MsgData_UsableObject_ClientUpdate),
														GetClassification(), nullptr);
	if (!pxMsg)
		return;
	pxMsg->GetPayloadToFill<Vand_MsgData_UsableObject_ClientUpdate>()->FillUsable(this);
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

bool Vand_ServerEntity_UsableObject::HandleMessage(const Kelvo_Message* pxMsg)
{
	// A null message counts as ID 0 and so reaches the physics object's handler.
	switch (pxMsg ? pxMsg->GetMsgID() : 0)
	{
	case MSG_ACTIVATE:
		// A repeated activation is accepted but does not run the hook again. The hook runs before
		// the flag is set, so an override still sees IsActive() as false.
		if (!IsActive())
		{
			OnActivation();
			SetUsableFlag(kuActive, true);
		}
		return true;
	case MSG_DEACTIVATE:
		if (IsActive())
		{
			// The flag is cleared after the hook, so during OnDeactivation the object still counts
			// as active.
			OnDeactivation();
			SetUsableFlag(kuActive, false);
		}
		return true;
	case MSG_TRIGGER:
		if (IsActive())
			OnTrigger();
		return true;
	case MSG_UNTRIGGER:
		if (IsActive())
			OnUnTrigger();
		return true;
	default:
		return Vand_ServerEntity_PhysicsObject::HandleMessage(pxMsg);
	}
}

void Vand_ServerEntity_UsableObject::Use(Vand_ServerEntity_Actor*) { SendToSelf(MSG_TRIGGER); }

bool Vand_ServerEntity_UsableObject::CanUse(const Vand_ServerEntity_Actor* pxActor, u32*)
{
	IsInUseArea(pxActor);
	return false;
}

void Vand_ServerEntity_UsableObject::OnActivation()
{
	if (!GetUpdateWhileInactive())
		SetNeverUpdates(false);
	SetShown(true);
}

void Vand_ServerEntity_UsableObject::OnDeactivation()
{
	if (!GetUpdateWhileInactive())
		SetNeverUpdates(true);
	SetShown(false);
}

void Vand_ServerEntity_UsableObject::OnTrigger()
{
	SendMessagesForEvent(kusEventUsed);
	// The switch-off goes by message rather than by a direct call, so it takes the same path as
	// one from outside: the hook, then the flag.
	SendToSelf(MSG_DEACTIVATE);
}

void Vand_ServerEntity_UsableObject::SetActive(bool bActive)
{
	// The flag must change before the rule runs, because the rule reads it.
	SetUsableFlag(kuActive, bActive);
	ApplyUpdateListRule();
}

void Vand_ServerEntity_UsableObject::SetUpdateWhileInactive(bool bUpdate)
{
	SetUsableFlag(kuUpdateWhileInactive, bUpdate);
	ApplyUpdateListRule();
}

void Vand_ServerEntity_UsableObject::SendToSelf(u16 usMsgID) const
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, 0, GetClassification(), nullptr);
	if (pxMsg)
		Send(pxMsg, GetGuid());
}

void Vand_ServerEntity_UsableObject::SetShown(bool bShown)
{
	// Only the hidden bit differs in the word handed to the setter; the other physical-object
	// flags keep their values.
	const u32 uFlags = m_uPhysicalObjectFlags;
	SetPhysicalObjectFlags(bShown ? uFlags & ~kuFlagHidden : uFlags | kuFlagHidden);
}
