#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicsObject.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

Kelvo_Hashed_List<Kelvo_ServerEntity_PhysicsObject> Kelvo_ServerEntity_PhysicsObject::s_xList(
	Kelvo_ServerEntity_PhysicsObject::kuHashSize);

namespace
{
// The settings written for an object without a body.
constexpr f32 kfDefaultGravityScale = 1.0f;
constexpr f32 kfDefaultElasticity = 1.0f;
constexpr f32 kfDefaultFriction = 0.2f;
constexpr f32 kfDefaultDrag = 0.001f;
constexpr f32 kfDefaultInvMass = 1.0f;
constexpr f32 kfDefaultAngularDrag = 0.01f;

// Reads the physical settings of versions 3 and up into the body; an inverse mass of 0 or less reads
// as 1.0. False, with the stream failed and a load-log line, for a proxy outside the four.
bool ReadSettings(Kelvo_Chunk_Stream& rxStream, u32 uVersion, u32 uGuid, Kelvo_Physics_Object& rxBody)
{
	s32 iProxy = 0;
	f32 fGravityScale = 0.0f, fElasticity = 0.0f, fFriction = 0.0f, fDrag = 0.0f, fInvMass = 0.0f;
	rxStream >> iProxy >> fGravityScale >> fElasticity >> fFriction >> fDrag >> fInvMass;
	if (rxStream.HasReadFailed())
		return false;
	if (iProxy < 0 || iProxy >= NUM_COLLISION_PROXIES)
	{
		Kelvo_LoadRefusal::Log("Physics object of GUID %u refused: its collision proxy %d is not 0 to 3\n", uGuid, iProxy);
		rxStream.MarkReadFailed();
		return false;
	}
	rxBody.SetCollisionProxy(COLLISION_PROXY(iProxy));
	rxBody.SetGravityScale(fGravityScale);
	rxBody.SetElasticity(fElasticity);
	rxBody.SetFriction(fFriction);
	rxBody.SetDrag(fDrag);
	rxBody.SetInvMass(fInvMass <= 0.0f ? 1.0f : fInvMass);
	if (uVersion >= 4)
	{
		f32 fAngularDrag = 0.0f;
		rxStream >> fAngularDrag;
		if (rxStream.HasReadFailed())
			return false;
		rxBody.SetAngularDrag(fAngularDrag);
	}
	return true;
}
} // namespace

Kelvo_ServerEntity_PhysicsObject::Kelvo_ServerEntity_PhysicsObject() : Kelvo_ServerEntity_PhysicalObject(-1)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
	m_uPhysicalObjectFlags |= kuFlagPhysicsObject;
}

Kelvo_ServerEntity_PhysicsObject::~Kelvo_ServerEntity_PhysicsObject() { s_xList.Remove(this); }

void Kelvo_ServerEntity_PhysicsObject::SetupPhysicsObject(KELVO_PHYSICS_OBJECT_TYPE eType, bool bUpdateWaypointBlocking)
{
	if (!m_pxDynamicObject || m_pxDynamicObject->m_eType != eType)
	{
		if (m_pxDynamicObject)
			m_pxDynamicObject->ChangeType(eType);
		else
			m_pxDynamicObject = Kelvo_Physics_Object::Create(eType);
		if (m_pxDynamicObject)
			m_pxDynamicObject->SetAssociatedEntityGuid(GetGuid());
		if (eType == KELVO_PHYSICS_OBJECT_STATIC)
		{
			m_uPhysicalObjectFlags |= kuFlagStatic;
			m_bClientUpdated = false;
			SetBlockWaypointExpansionFlag(true);
		}
		else
			m_uPhysicalObjectFlags &= ~kuFlagStatic;
	}
	if (bUpdateWaypointBlocking)
		SetBlockWaypointLinksFlag(eType == KELVO_PHYSICS_OBJECT_STATIC);
}

// Versions 0 and 1 make a static body, 2 to 4 a static or dynamic one by their flag, 5 and up any
// kind; the settings follow from version 3 on.
void Kelvo_ServerEntity_PhysicsObject::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	if (rxStream.HasReadFailed())
		return;
	if (uVersion <= 1)
	{
		SetupPhysicsObject(KELVO_PHYSICS_OBJECT_STATIC, uVersion == 0);
		return;
	}
	u32 uType = 0;
	rxStream >> uType;
	if (rxStream.HasReadFailed())
		return;
	if (uVersion < 5)
		uType = uType != 0 ? KELVO_PHYSICS_OBJECT_STATIC : KELVO_PHYSICS_OBJECT_DYNAMIC;
	else if (uType > KELVO_PHYSICS_OBJECT_EXTERNALCONTROL)
	{
		Kelvo_LoadRefusal::Log("Physics object of GUID %u refused: its physics type %u is not 0 to 3\n", GetGuid(), uType);
		rxStream.MarkReadFailed();
		return;
	}
	SetupPhysicsObject(KELVO_PHYSICS_OBJECT_TYPE(uType), false);
	if (uVersion >= 3 && m_pxDynamicObject)
		ReadSettings(rxStream, uVersion, GetGuid(), *m_pxDynamicObject);
}

void Kelvo_ServerEntity_PhysicsObject::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuBlockVersion;
	if (!m_pxDynamicObject)
	{
		const u32 uType = (m_uPhysicalObjectFlags & kuFlagStatic) ? KELVO_PHYSICS_OBJECT_STATIC : KELVO_PHYSICS_OBJECT_DYNAMIC;
		rxStream << uType << s32(COLLISION_PROXY_OBB) << kfDefaultGravityScale << kfDefaultElasticity;
		rxStream << kfDefaultFriction << kfDefaultDrag << kfDefaultInvMass << kfDefaultAngularDrag;
		return;
	}
	const Kelvo_Physics_Object& rxBody = *m_pxDynamicObject;
	rxStream << u32(rxBody.m_eType) << s32(rxBody.GetCollisionProxy()) << rxBody.GetGravityScale();
	rxStream << rxBody.GetElasticity() << rxBody.GetFriction() << rxBody.GetDrag() << rxBody.GetInvMass(false);
	rxStream << rxBody.GetAngularDrag();
}

// The block through a chunk-buffer stream over the cursor; a refusal or a short block fails the
// cursor, so that the chunk's owner refuses the entity. Both forms name this class's own stream
// operations: a deriving class with a block of its own (the lights) overrides them, and places its
// block beside this one.
void Kelvo_ServerEntity_PhysicsObject::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	Kelvo_ServerEntity_PhysicsObject::ReadFromChunkStream(xStream);
	if (xStream.HasReadFailed())
		rxCursor.Fail();
}

void Kelvo_ServerEntity_PhysicsObject::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rpcCursor, kuBlockSize);
	Kelvo_ServerEntity_PhysicsObject::WriteToChunkStream(xStream);
}

void Kelvo_ServerEntity_PhysicsObject::MakeClientUpdateMessage()
{
	if ((m_uPhysicalObjectFlags & kuFlagStatic) && m_bClientUpdated && m_fHealth != 0.0f &&
		!Kelvo_Network::s_bExternalNetworkActive)
		return;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Kelvo_MsgData_PhysicsObject_ClientUpdate),
														GetClassification(), nullptr);
	if (!pxMsg)
		return;
	m_bClientUpdated = true;
	FillClientUpdate(*pxMsg->GetPayloadToFill<Kelvo_MsgData_PhysicsObject_ClientUpdate>());
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}
