/*
 * Keeps the server side of a physical object: its physics body, health, animation state, flags and
 * link to a parent. The pose lives in the body, and the getters and setters pass through to it.
 * Changes reach the client twin in two ways, as single messages for events such as a teleport or a
 * link, and as the full record that FillClientUpdate writes from the current state. Messages enter
 * at HandleMessage, which tries its own cases, then the link messages, then the base entity. A
 * link is opened by StartLink and closed by UnlinkFromParent, and an object has one parent at a
 * time.
 */
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicalObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"

Kelvo_Hashed_List<Kelvo_ServerEntity_PhysicalObject> Kelvo_ServerEntity_PhysicalObject::s_xList(
	Kelvo_ServerEntity_PhysicalObject::kuHashSize);

namespace
{
const Kelvo_Vector_3 g_xZeroVector(0.0f, 0.0f, 0.0f);
const Kelvo_Matrix_3x3 g_xIdentity(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);

// Whether the shape of the hash is marked as colliding with nothing (no shape for 0).
bool ShapeHasNoCollision(u32 uShapeHash)
{
	if (uShapeHash == 0)
		return false;
	const Kelvo_Shape* pxShape = Kelvo_Shape_System::s_xHandler.m_xShapeTree.GetDataByHash(uShapeHash, true);
	return pxShape && (pxShape->m_uFlags & Kelvo_Shape::kuFlagNoCollision) != 0;
}

// The speed of message 26 in hundredths: rounded half away from zero, within the 16 bits it is kept
// in (a value beyond them, or not a number, takes the nearer end).
s16 SpeedInHundredths(f32 fSpeed)
{
	// A speed of 1.5 becomes 150 and -1.256 becomes -126, while 400 would be 40000 and is held at
	// 32767.
	const f32 fHundredths = std::round(fSpeed * 100.0f);
	// Written as a negated test because comparisons with a NaN are false, so a NaN is caught here
	// and does not reach the cast, which is undefined for values that do not fit.
	if (!(fHundredths > -32768.0f))
		return -32768;
	if (fHundredths > 32767.0f)
		return 32767;
	return s16(fHundredths);
}
} // namespace

Kelvo_ServerEntity_PhysicalObject::Kelvo_ServerEntity_PhysicalObject(int iBBIndex, u32 uGuid)
	: Kelvo_Entity_Server(uGuid), m_iBBIndex(iBBIndex)
{
	// The base constructor has already run with the GUID, by which FindEntity looks entities up in
	// this list.
	s_xList.Add(this);
}

Kelvo_ServerEntity_PhysicalObject::~Kelvo_ServerEntity_PhysicalObject()
{
	// Leaving the registry comes first, so lookups cannot return this object while its body and
	// links are being released.
	s_xList.Remove(this);
	Kelvo_Physics_Object::Destroy(m_pxDynamicObject);
	m_pxDynamicObject = nullptr;
	// The links are unblocked before the list of them is freed.
	BlockLinks(false);
	FreeLinksToBlock();
}

Kelvo_ServerEntity_PhysicalObject* Kelvo_ServerEntity_PhysicalObject::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	// An entity marked for destruction can still be registered; it is passed over here, whereas
	// Update searches the list directly to find such a parent.
	return s_xList.Find(uGuid, [](const Kelvo_ServerEntity_PhysicalObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}

Kelvo_Matrix_3x3 Kelvo_ServerEntity_PhysicalObject::MatrixFromQuat(const Kelvo_Quat& xQuat)
{
	Kelvo_Matrix_3x3 xMatrix;
	xQuat.ToMatrix(xMatrix);
	return xMatrix;
}

Kelvo_Quat Kelvo_ServerEntity_PhysicalObject::QuatFromMatrix(const Kelvo_Matrix_3x3& xMatrix)
{
	return Kelvo_Quat(xMatrix);
}

// An object without a body reads as standing at the origin, unrotated and with no impulse, and the
// setters below drop what they are given. The reference returned is to the body's own value or to
// a constant, so it must not be kept beyond the body's life.
const Kelvo_Vector_3& Kelvo_ServerEntity_PhysicalObject::GetPosition() const
{
	return m_pxDynamicObject ? m_pxDynamicObject->GetPosition() : g_xZeroVector;
}

const Kelvo_Matrix_3x3& Kelvo_ServerEntity_PhysicalObject::GetOrientation() const
{
	return m_pxDynamicObject ? m_pxDynamicObject->GetOrientation() : g_xIdentity;
}

const Kelvo_Vector_3& Kelvo_ServerEntity_PhysicalObject::GetImpulse() const
{
	return m_pxDynamicObject ? m_pxDynamicObject->GetLinImpulse() : g_xZeroVector;
}

void Kelvo_ServerEntity_PhysicalObject::SetLinImpulse(const Kelvo_Vector_3& xImpulse)
{
	if (m_pxDynamicObject)
		m_pxDynamicObject->ApplyImpulse(xImpulse, true);
}

void Kelvo_ServerEntity_PhysicalObject::SetLinVelocity(const Kelvo_Vector_3& xVelocity)
{
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetLinVelocity(xVelocity);
}

void Kelvo_ServerEntity_PhysicalObject::SetPosition(const Kelvo_Vector_3& xPosition)
{
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetPosition(xPosition);
}

void Kelvo_ServerEntity_PhysicalObject::SetOrientation(const Kelvo_Matrix_3x3& xOrientation)
{
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetOrientation(xOrientation);
}

void Kelvo_ServerEntity_PhysicalObject::InitialisePosition(const Kelvo_Vector_3& xInitialPosition)
{
	if (m_pxDynamicObject)
		m_pxDynamicObject->TeleportTo(xInitialPosition);
	SetPosition(xInitialPosition);
}

void Kelvo_ServerEntity_PhysicalObject::TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
												   bool bInformClients)
{
	// The body moves whether or not clients are told, and clients are told even when there is no
	// body. If no message can be created, the server's move still stands.
	if (m_pxDynamicObject)
	{
		m_pxDynamicObject->TeleportTo(xPosition);
		m_pxDynamicObject->SetOrientation(xOrientation);
	}
	if (!bInformClients)
		return;
	Kelvo_Message* pxMsg =
		Kelvo_Network::CreateMessage(MSG_TELEPORT, sizeof(Kelvo_MsgData_PhysicalObject_Teleport), 0, nullptr);
	if (!pxMsg)
		return;
	auto* pxData = pxMsg->GetPayloadToFill<Kelvo_MsgData_PhysicalObject_Teleport>();
	pxData->m_xPosition.Set(xPosition);
	pxData->m_xOrientation.Set(QuatFromMatrix(xOrientation));
	pxMsg->To = Kelvo_Network::TO_CLIENT_ENTITY;
	pxMsg->From = GetGuid();
	// A teleport is a single event, so its message asks for guaranteed delivery.
	pxMsg->UseGuaranteedDelivery();
	Kelvo_Network::Send(pxMsg, true, true);
}

// The object is not marked destroyed here, in contrast to the destroy message, which sends the
// same event and then marks it and its clients.
void Kelvo_ServerEntity_PhysicalObject::MakeDead()
{
	m_fHealth = 0.0f;
	SendMessagesForEvent(kiEventDestroyed);
}

// A linked object whose body the physics world ignores (a link without physics) follows its parent's
// position; the parent is found even when it is marked destroyed.
void Kelvo_ServerEntity_PhysicalObject::Update()
{
	// The timer is not wrapped or stopped at the end time here; it is the running value that the
	// client update carries.
	if (m_uAnimID != 0)
		m_fAnimTimer += Kelvo_Timers::s_fGameTime;
	if (m_uParentGuid != NO_GUID && m_pxDynamicObject && m_pxDynamicObject->IsIgnore())
	{
		if (const Kelvo_ServerEntity_PhysicalObject* pxParent = s_xList.Find(m_uParentGuid))
			SetPosition(pxParent->GetPosition());
	}
	Kelvo_Entity::Update();
}

bool Kelvo_ServerEntity_PhysicalObject::LOSTest(const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput) const
{
	// Hidden objects and those with collisions switched off are still tested; just the two flags
	// named here take an object out. The cheap checks come before the geometry test.
	if (pxInput->m_uEntityToIgnore == GetGuid() ||
		(m_uPhysicalObjectFlags & (kuFlagNoModelNoCollision | kuFlagIgnoredByLOS)) != 0 || !m_pxDynamicObject ||
		!m_pxDynamicObject->m_pxCollisionObject)
		return false;
	if (!m_pxDynamicObject->m_pxCollisionObject->LOSTest(GetPosition(), GetOrientation(), *pxInput, *pxOutput))
		return false;
	// The entity is written on a hit, so a miss leaves an earlier hit's GUID in the output as far
	// as this method goes.
	pxOutput->m_uHitEntity = GetGuid();
	return true;
}

// The two halves run in opposite order around the client update. Showing turns client updates back
// on and then sends the state, while hiding sends the state with the hidden flag set before it
// turns them off, so the twin is told of the change in both cases.
void Kelvo_ServerEntity_PhysicalObject::ShowAndUpdate(bool bShow, bool bSendMessages)
{
	if (bShow)
	{
		SetPhysicalObjectFlags(m_uPhysicalObjectFlags & ~kuFlagHidden);
		SetAlwaysUpdateClient(true);
		SetNeverUpdates(false);
		if (bSendMessages)
			MakeClientUpdateMessage();
		if (m_pxDynamicObject && m_pxDynamicObject->IsIgnore())
			m_pxDynamicObject->SetIgnore(false);
		return;
	}
	SetPhysicalObjectFlags(m_uPhysicalObjectFlags | kuFlagHidden);
	if (bSendMessages)
		MakeClientUpdateMessage();
	SetNeverUpdateClient();
	SetNeverUpdates(true);
	if (m_pxDynamicObject && !m_pxDynamicObject->IsIgnore())
		m_pxDynamicObject->SetIgnore(true);
}

void Kelvo_ServerEntity_PhysicalObject::SetPhysicalObjectFlags(u32 uFlags)
{
	const u32 uChanged = m_uPhysicalObjectFlags ^ uFlags;
	// The has-skin bit is worked out from the skin ID and the caller's value for it is overridden:
	// passing 0 for a skinned object still leaves that bit set.
	m_uPhysicalObjectFlags = m_uSkinID != 0 ? uFlags | kuFlagHasSkin : uFlags & ~kuFlagHasSkin;
	if ((uChanged & kuFlagNoCollisions) && m_pxDynamicObject)
	{
		// Switching collisions off makes the world ignore the body at once. Switching them on
		// wakes it only if no other reason remains, which is the no-model flag or a shape marked
		// as colliding with nothing. A skinned object passes 0, so its shape is not consulted.
		if (m_uPhysicalObjectFlags & kuFlagNoCollisions)
			m_pxDynamicObject->SetIgnore(true);
		else if (!(m_uPhysicalObjectFlags & kuFlagNoModelNoCollision) &&
				 !ShapeHasNoCollision(m_uSkinID == 0 ? m_uFileID : 0))
			m_pxDynamicObject->SetIgnore(false);
	}
	// A change of this flag is sent right away and does not wait for the next regular update.
	if (uChanged & kuFlagNoModelNoCollisionPushed)
	{
		ForceUpdateMessage();
		MakeClientUpdateMessage();
	}
}

void Kelvo_ServerEntity_PhysicalObject::SetBBIndex(int iBBIndex)
{
	m_iBBIndex = iBBIndex;
	ResetCollisionObject();
}

// Chooses the collision object anew from the index, the shape or skin and the game's handler. It
// must run after any of these change, as SetBBIndex does. It can set the body to ignored but does
// not clear that state.
void Kelvo_ServerEntity_PhysicalObject::ResetCollisionObject()
{
	if (!m_pxDynamicObject)
		return;
	// A skin takes the place of the shape: hash 0 makes the extents search skip the shape and look
	// up the skin through the GUID.
	const u32 uShapeHash = m_uSkinID == 0 ? m_uFileID : 0;
	if ((m_uPhysicalObjectFlags & (kuFlagNoModelNoCollision | kuFlagNoModelNoCollisionPushed | kuFlagNoCollisions)) ||
		ShapeHasNoCollision(uShapeHash))
		m_pxDynamicObject->SetIgnore(true);
	m_pxDynamicObject->SetCollisionObject(Kelvo_Dynamic_Extents::GetCollisionObject(m_iBBIndex, uShapeHash, GetGuid()));
}

// The ID, flags and end time are stored for later client updates, while the file ID, tween
// duration and start time travel in the message alone. The stored state changes even if no message
// can be created.
void Kelvo_ServerEntity_PhysicalObject::ChangeAnim(u32 uAnimID, u32 uAnimFileID, int iAnimFlags, f32 fTweenDuration,
												   f32 fStartTime, f32 fEndTime)
{
	m_uAnimID = uAnimID;
	m_iAnimFlags = iAnimFlags;
	m_fAnimTimer = 0.0f;
	m_fAnimEndTime = fEndTime;
	Kelvo_Message* pxMsg =
		Kelvo_Network::CreateMessage(MSG_CHANGE_ANIMATION, sizeof(Kelvo_Message_PhysicalObject_ChangeAnimation), 0, nullptr);
	if (!pxMsg)
		return;
	auto* pxData = pxMsg->GetPayloadToFill<Kelvo_Message_PhysicalObject_ChangeAnimation>();
	pxData->m_uAnimID = uAnimID;
	pxData->m_uAnimFileID = uAnimFileID;
	pxData->m_iFlags = iAnimFlags;
	pxData->m_fTweenDuration = fTweenDuration;
	pxData->m_fStartTime = fStartTime;
	pxData->m_fEndTime = fEndTime;
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

void Kelvo_ServerEntity_PhysicalObject::HideForCutscene(bool bHide)
{
	Kelvo_Message* pxMsg =
		Kelvo_Network::CreateMessage(MSG_HIDE_FOR_CUTSCENE, sizeof(Kelvo_MsgData_PhysicalObject_Switch), 0, nullptr);
	if (pxMsg)
	{
		pxMsg->GetPayloadToFill<Kelvo_MsgData_PhysicalObject_Switch>()->m_ucValue = bHide ? 1 : 0;
		pxMsg->To = Kelvo_Network::TO_CLIENT_ENTITY;
		pxMsg->From = GetGuid();
		Kelvo_Network::Send(pxMsg, true, true);
	}
	// The server applies the change itself, even when no message could be created. A received
	// message 102 leads to this same call, without a new message to the clients.
	HandleHideForCutscene(bHide);
}

void Kelvo_ServerEntity_PhysicalObject::FillClientUpdate(Kelvo_Message_PhysicalObject_ClientUpdate& rxUpdate) const
{
	rxUpdate.m_xOrientation.Set(QuatFromMatrix(GetOrientation()));
	rxUpdate.m_xPosition.Set(GetPosition());
	rxUpdate.m_fHealth = m_fHealth;
	// One field carries either hash; the has-skin bit in the flags sent below tells the two apart.
	rxUpdate.m_uShapeFileID = m_uSkinID != 0 ? m_uSkinID : m_uFileID;
	rxUpdate.m_uAnimID = m_uAnimID;
	rxUpdate.m_iAnimFlags = m_uAnimID != 0 ? m_iAnimFlags : 0;
	rxUpdate.m_fAnimTimer = m_fAnimTimer;
	rxUpdate.m_fAnimEndTime = m_fAnimEndTime;
	rxUpdate.m_uPhysicalObjectFlags = m_uPhysicalObjectFlags;
	rxUpdate.m_uParentGuid = m_uParentGuid;
	rxUpdate.m_uParentMarkerHashID = m_uParentMarkerHashID;
	rxUpdate.m_sTextureAnimSpeed = m_sTextureAnimationSpeed;
	rxUpdate.m_ucTextureAnimSequence = m_ucTextureAnimationSequence;
	// Set so that the record holds no leftover byte.
	rxUpdate.m_ucPadding = 0;
}

// Every handled message answers true. A payload shorter than its record counts as none: the message
// changes nothing and is still handled.
bool Kelvo_ServerEntity_PhysicalObject::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_DESTROY:
		// The event goes out before the object is marked destroyed.
		SendMessagesForEvent(kiEventDestroyed);
		SetThisAndClientsAsDestroyed();
		return true;
	case MSG_CHANGE_ANIMATION:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_PhysicalObject_ChangeAnimation>())
			ChangeAnim(pxData->m_uAnimID, pxData->m_uAnimFileID, pxData->m_iFlags, pxData->m_fTweenDuration,
					   pxData->m_fStartTime, pxData->m_fEndTime);
		return true;
	case MSG_TEXTURE_ANIMATION:
		HandleTextureAnimation(pxMsg);
		return true;
	case MSG_HIDE:
	case MSG_SHOW:
		// Changes the flag and tells the twin; unlike ShowAndUpdate, it leaves the body and the
		// update settings alone.
		SetPhysicalObjectFlag(kuFlagHidden, pxMsg->GetMsgID() == MSG_HIDE);
		Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, GetGuid(), false);
		return true;
	case MSG_COLLISIONS_ON:
	case MSG_COLLISIONS_OFF:
		SetNoCollisionsFlag(pxMsg->GetMsgID() == MSG_COLLISIONS_OFF);
		UpdateWaypointLinkBlocks(false);
		return true;
	case MSG_SET_DESTRUCTIBLE:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_Switch>())
			m_uFlags = (pxData->m_ucValue & 1) ? m_uFlags | kuIsDestructible : m_uFlags & ~kuIsDestructible;
		return true;
	case MSG_DIALOGUE_LINE:
		// Goes to all clients, not to the client entity as the hide and show messages do.
		Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_ALL_CLIENTS, GetGuid(), false);
		return true;
	case MSG_HIDE_FOR_CUTSCENE:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_Switch>())
			HandleHideForCutscene(pxData->m_ucValue != 0);
		return true;
	case MSG_TELEPORT:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_Teleport>())
			TeleportTo(pxData->m_xPosition.Get(), MatrixFromQuat(pxData->m_xOrientation.Get()), true);
		return true;
	default:
		break;
	}
	// Link messages are tried before the base class, which gets whatever is still unhandled.
	if (HandleLinkMessage(pxMsg))
		return true;
	return Kelvo_Entity_Server::HandleMessage(pxMsg);
}

// Stores what the mask names, so later client updates carry it, and forwards the message whole,
// even when neither bit is set. A short payload is neither stored nor forwarded.
void Kelvo_ServerEntity_PhysicalObject::HandleTextureAnimation(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_TextureAnimation>();
	if (!pxData)
		return;
	const u32 uMask = pxData->m_uMask;
	if (uMask & Kelvo_MsgData_PhysicalObject_TextureAnimation::kuSequenceGiven)
		m_ucTextureAnimationSequence = u8(pxData->m_uSequence);
	if (uMask & Kelvo_MsgData_PhysicalObject_TextureAnimation::kuSpeedGiven)
		m_sTextureAnimationSpeed = SpeedInHundredths(pxData->m_fSpeed);
	Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, GetGuid(), false);
}

// Messages 129 to 133; false for any other.
bool Kelvo_ServerEntity_PhysicalObject::HandleLinkMessage(const Kelvo_Message* pxMsg)
{
	// The results of the link calls are not looked at: a link refused because the object already
	// has a parent still counts as a handled message.
	switch (pxMsg->GetMsgID())
	{
	case MSG_LINK_TO_MARKER:
	case MSG_LINK_TO_MARKER_WITH_PHYSICS:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_LinkToMarker>())
			LinkToParent(pxData->m_uParentGuid, pxData->m_uMarkerHashID,
						 pxMsg->GetMsgID() == MSG_LINK_TO_MARKER_WITH_PHYSICS);
		return true;
	case MSG_LINK_TO_BONE:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_LinkToBone>())
			LinkToParent(pxData->m_uParentGuid, pxData->m_xOffset.Get(), pxData->m_xRotation.Get(), pxData->m_uBoneID);
		return true;
	case MSG_LINK_STICKY:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_LinkSticky>())
			LinkToParent(pxData->m_uParentGuid, pxData->m_uMarkerHashID, pxData->m_uBoneID, pxData->m_xOffset.Get());
		return true;
	case MSG_UNLINK:
		UnlinkFromParent();
		return true;
	default:
		return false;
	}
}

void Kelvo_ServerEntity_PhysicalObject::SendLinkMessage(Kelvo_Message* pxMsg)
{
	// The bone and the offsets are not part of the client update, so a lost link message would not
	// be made good by a later update.
	pxMsg->UseGuaranteedDelivery();
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

// The caller must have checked that this object has a body. A parent without a body gives -1, the
// value that UnlinkFromParent uses to clear the setting; an unknown parent leaves the setting as
// it was.
void Kelvo_ServerEntity_PhysicalObject::IgnoreParentBody(u32 uParentGuid)
{
	const Kelvo_ServerEntity_PhysicalObject* pxParent = FindEntity(uParentGuid);
	if (!pxParent)
		return;
	m_pxDynamicObject->SetHandleToIgnore(pxParent->m_pxDynamicObject ? pxParent->m_pxDynamicObject->m_iRigidBodyHandle : -1);
}

// First step of each link. It returns null if the object already has a parent or no message can be
// created, and in both cases nothing has changed. Otherwise the parent is stored, and the caller
// must fill and send the message it gets back.
Kelvo_Message* Kelvo_ServerEntity_PhysicalObject::StartLink(u16 usMsgID, u32 uPayloadSize, u32 uParentGuid)
{
	if (m_uParentGuid != NO_GUID)
		return nullptr;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, uPayloadSize, 0, nullptr);
	if (pxMsg)
		m_uParentGuid = uParentGuid;
	return pxMsg;
}

bool Kelvo_ServerEntity_PhysicalObject::LinkToParent(u32 uParentGuid, u32 uMarkerHash, bool bWithPhysics)
{
	const u16 usID = bWithPhysics ? MSG_LINK_TO_MARKER_WITH_PHYSICS : MSG_LINK_TO_MARKER;
	Kelvo_Message* pxMsg = StartLink(usID, sizeof(Kelvo_MsgData_PhysicalObject_LinkToMarker), uParentGuid);
	if (!pxMsg)
		return false;
	m_uParentMarkerHashID = uMarkerHash;
	SetPhysicalObjectFlag(kuFlagLinkedWithPhysics, bWithPhysics);
	if (m_pxDynamicObject && bWithPhysics)
	{
		// The type is saved before it is changed, because UnlinkFromParent restores it from here.
		m_ePhysicsTypeBeforeAttach = m_pxDynamicObject->m_eType;
		m_pxDynamicObject->ChangeType(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
		IgnoreParentBody(uParentGuid);
	}
	else if (m_pxDynamicObject)
		m_pxDynamicObject->SetIgnore(true);
	auto* pxData = pxMsg->GetPayloadToFill<Kelvo_MsgData_PhysicalObject_LinkToMarker>();
	pxData->m_uParentGuid = uParentGuid;
	pxData->m_uMarkerHashID = uMarkerHash;
	SendLinkMessage(pxMsg);
	return true;
}

// The offset and rotation relative to the bone go to the client alone. On the server the body is
// ignored and Update places it at the parent's position, without the offset.
bool Kelvo_ServerEntity_PhysicalObject::LinkToParent(u32 uParentGuid, const Kelvo_Vector_3& xBoneRelativePos,
													 const Kelvo_Quat& xBoneRelativeOri, u32 uBoneID)
{
	Kelvo_Message* pxMsg = StartLink(MSG_LINK_TO_BONE, sizeof(Kelvo_MsgData_PhysicalObject_LinkToBone), uParentGuid);
	if (!pxMsg)
		return false;
	auto* pxData = pxMsg->GetPayloadToFill<Kelvo_MsgData_PhysicalObject_LinkToBone>();
	pxData->m_uParentGuid = uParentGuid;
	pxData->m_uBoneID = uBoneID;
	pxData->m_xOffset.Set(xBoneRelativePos);
	pxData->m_xRotation.Set(xBoneRelativeOri);
	IgnoreBodyAndSend(pxMsg);
	return true;
}

// Names a marker as well as a bone and has an offset but no rotation; otherwise it works like the
// bone link.
bool Kelvo_ServerEntity_PhysicalObject::LinkToParent(u32 uParentGuid, u32 uMarkerHash, u32 uBoneID,
													 const Kelvo_Vector_3& xPosition)
{
	Kelvo_Message* pxMsg = StartLink(MSG_LINK_STICKY, sizeof(Kelvo_MsgData_PhysicalObject_LinkSticky), uParentGuid);
	if (!pxMsg)
		return false;
	auto* pxData = pxMsg->GetPayloadToFill<Kelvo_MsgData_PhysicalObject_LinkSticky>();
	pxData->m_uParentGuid = uParentGuid;
	pxData->m_uMarkerHashID = uMarkerHash;
	pxData->m_uBoneID = uBoneID;
	pxData->m_xOffset.Set(xPosition);
	IgnoreBodyAndSend(pxMsg);
	return true;
}

void Kelvo_ServerEntity_PhysicalObject::IgnoreBodyAndSend(Kelvo_Message* pxMsg)
{
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetIgnore(true);
	SendLinkMessage(pxMsg);
}

// The client twin on this machine draws a linked object with its parent's animation: the object
// leaves the link where the twin's animation shows it.
void Kelvo_ServerEntity_PhysicalObject::PlaceWhereTheTwinShows()
{
	const Kelvo_ClientEntity_PhysicalObject* pxTwin = Kelvo_ClientEntity_PhysicalObject::FindEntity(GetGuid());
	// With no twin on this machine, or a twin without an animation, the object stays where the
	// server last had it.
	const Kelvo_Animation* pxAnimation = pxTwin ? pxTwin->GetShapeInstance().m_pxAnimation : nullptr;
	if (!pxAnimation)
		return;
	SetPosition(pxAnimation->m_xPosition);
	SetOrientation(MatrixFromQuat(pxAnimation->m_xOrient));
}

bool Kelvo_ServerEntity_PhysicalObject::UnlinkFromParent()
{
	if (m_uParentGuid == NO_GUID)
		return false;
	// Created before anything is changed, so a failure leaves the link whole and the call can be
	// repeated.
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_UNLINK, 0, 0, nullptr);
	if (!pxMsg)
		return false;
	// Done while the body is still ignored or externally controlled, so that it is already in
	// place when its normal behaviour returns.
	PlaceWhereTheTwinShows();
	m_uParentGuid = NO_GUID;
	m_uParentMarkerHashID = 0;
	// The flag says which kind of link to undo: with physics, the saved type comes back and the
	// parent's body is no longer ignored; otherwise the object's own body is woken.
	if (m_pxDynamicObject && (m_uPhysicalObjectFlags & kuFlagLinkedWithPhysics))
	{
		m_pxDynamicObject->ChangeType(m_ePhysicsTypeBeforeAttach);
		m_pxDynamicObject->SetHandleToIgnore(-1);
	}
	else if (m_pxDynamicObject)
		m_pxDynamicObject->SetIgnore(false);
	// Cleared after the test above, which depends on it.
	SetPhysicalObjectFlag(kuFlagLinkedWithPhysics, false);
	SendLinkMessage(pxMsg);
	return true;
}
