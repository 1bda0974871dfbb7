/*
 * Keeps the client's game physical objects findable by GUID and carries out the messages sent to
 * them. Each object is in s_xList for its whole life, and in s_xTargetList only while
 * SetTargetable has put it there; both may briefly hold objects waiting to be destroyed, so
 * lookups filter those out. HandleMessage passes state updates, sounds and particle effects to one
 * handler each and leaves other IDs to the engine's class. Each handler checks its payload before
 * acting.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"

#include <cassert>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment_Effects.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_MsgData.h"

Kelvo_Hashed_List<Vand_ClientEntity_PhysicalObject> Vand_ClientEntity_PhysicalObject::s_xList(
	Vand_ClientEntity_PhysicalObject::kuHashSize);
Kelvo_Hashed_List<Vand_ClientEntity_PhysicalObject> Vand_ClientEntity_PhysicalObject::s_xTargetList(
	Vand_ClientEntity_PhysicalObject::kuHashSize);

namespace
{
typedef Vand_ServerEntity_PhysicalObject SPO;

const Kelvo_Vector_3 g_xZero(0.0f, 0.0f, 0.0f);
const Kelvo_Matrix_3x3 g_xIdentity(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);

u32 MakeEffect(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, u32 uHash)
{
	return Kelvo_PFX_Entity_Effect::Create(xPosition, xOrientation, uHash, nullptr, SPO::kusPFXFlags);
}
} // namespace

Vand_ClientEntity_PhysicalObject::Vand_ClientEntity_PhysicalObject() { s_xList.Add(this); }

Vand_ClientEntity_PhysicalObject::Vand_ClientEntity_PhysicalObject(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid)
{
	// Where a more derived class constructs the engine's base, the initialiser above is skipped,
	// so the GUID could differ from the argument. It is checked before the object is filed in a
	// list that is searched by GUID.
	assert(GetGuid() == uGuid && "the most derived class names the engine's object with the GUID");
	s_xList.Add(this);
}

// The body is destroyed and its pointer cleared before the base destructors run, so they see null
// and not a dead body. Both removals are unconditional, so Remove has to accept an object that was
// never made targetable.
Vand_ClientEntity_PhysicalObject::~Vand_ClientEntity_PhysicalObject()
{
	Kelvo_Physics_Object::Destroy(m_pxDynamicObject);
	m_pxDynamicObject = nullptr;
	s_xList.Remove(this);
	s_xTargetList.Remove(this);
}

Vand_ClientEntity_PhysicalObject* Vand_ClientEntity_PhysicalObject::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	// The filter passes over an object awaiting destruction, so a live one that shares its GUID is
	// found instead.
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_PhysicalObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}

bool Vand_ClientEntity_PhysicalObject::IsTargetListed() const
{
	// Compares addresses, not just GUIDs: another object filed under the same GUID does not make
	// this one listed.
	return s_xTargetList.Find(GetGuid(), [this](const Vand_ClientEntity_PhysicalObject& rx) { return &rx == this; }) !=
		   nullptr;
}

// An object is filed once: a second filing would leave a node behind when the object goes.
void Vand_ClientEntity_PhysicalObject::SetTargetable(bool bTargetable)
{
	if (!bTargetable)
	{
		s_xTargetList.Remove(this);
		return;
	}
	if (IsTargetListed())
		return;
	// This object is known to be unlisted here, so any match is a different one. If a live object
	// with GUID 40 is listed, a second 40 is not filed; if the first is awaiting destruction, it
	// is. Objects without a GUID all share NO_GUID and so are exempt from the check.
	const bool bOtherListed =
		s_xTargetList.Find(GetGuid(), [](const Vand_ClientEntity_PhysicalObject& rx) { return !rx.IsReadyToBeDestroyed(); });
	if (GetGuid() == NO_GUID || !bOtherListed)
		s_xTargetList.Add(this);
}

// Every ID named here is handled; a payload shorter than its record counts as none and changes
// nothing.
bool Vand_ClientEntity_PhysicalObject::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return Kelvo_ClientEntity_PhysicalObject::HandleMessage(pxMsg);
	switch (pxMsg->GetMsgID())
	{
	case SPO::MSG_CLIENT_UPDATE:
		HandleClientUpdate(pxMsg);
		return true;
	case SPO::MSG_PLAY_SOUND_EVENT:
		HandleSoundEvent(pxMsg);
		return true;
	case SPO::MSG_PLAY_PFX:
		HandlePFX(pxMsg);
		return true;
	default:
		return Kelvo_ClientEntity_PhysicalObject::HandleMessage(pxMsg);
	}
}

void Vand_ClientEntity_PhysicalObject::HandleClientUpdate(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg->GetPayload<Vand_Message_PhysicalObject_ClientUpdate>();
	if (!pxData)
		return;
	// The update is extracted into the object before it is processed, and both steps take the time
	// the message was sent, not the time it is handled.
	pxData->Extract_PhysicalObject(this, pxMsg->SentTime);
	ProcessClientUpdate(pxData, pxMsg->SentTime, true);
}

// Played once where the object is now; an event that plays until stopped needs a handle, and so
// does not play.
void Vand_ClientEntity_PhysicalObject::HandleSoundEvent(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg->GetPayload<Vand_MsgData_Word>();
	if (!pxData)
		return;
	Kelvo_Sound_Requests& rxSounds = *Kelvo_Sound_Requests::s_pxRequests;
	bool bEndless = false;
	// FindEvent has to run first, as it fills in bEndless; an event it does not know plays
	// nothing.
	if (rxSounds.FindEvent(pxData->m_uValue, bEndless) && !bEndless)
		rxSounds.PlayEvent(pxData->m_uValue, GetCurrentPosition(), 1.0f);
}

// Chooses among four placements by the attach flag, the marker and whether the shape has an
// animation. Without an animation there is nothing to attach to or look a marker up on, so even an
// attach request plays loose at the object's current position.
void Vand_ClientEntity_PhysicalObject::HandlePFX(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg->GetPayload<Vand_MsgData_PlayPFX>();
	if (!pxData)
		return;
	const u32 uHash = pxData->m_uPFXHashID;
	const u32 uMarker = pxData->m_uMarkerHashID;
	const bool bAttach = (u32(pxData->m_uFlags) & Vand_MsgData_PlayPFX::kuAttach) != 0;
	Kelvo_Animation* pxAnimation = m_xShapeInstance.m_pxAnimation;
	if (bAttach && pxAnimation && uMarker != 0)
	{
		// Created at the origin without rotation and handed to the attachment, which links it to
		// the marker.
		auto* pxAttachment = new Kelvo_AnimationAttachment_PFX(MakeEffect(g_xZero, g_xIdentity, uHash), true);
		pxAttachment->LinkAttachment(pxAnimation, uMarker, true);
	}
	else if (bAttach && pxAnimation)
	{
		auto* pxAttachment = new Kelvo_AnimationAttachment_BoneRelativePFX(MakeEffect(g_xZero, g_xIdentity, uHash), true);
		// Refreshed before the sphere's centre is read, so that centre and position belong to the
		// same moment. A centre of (3, 1, 5) on an object at (3, 2, 5) then gives the offset (0,
		// -1, 0).
		pxAnimation->UpdateBoundingBox(GetCurrentPosition(), GetCurrentOrientation());
		pxAttachment->LinkAttachment_BoneRelative(pxAnimation, pxAnimation->m_xBSCentre - GetCurrentPosition(),
												  Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f), 0, true);
	}
	else if (pxAnimation && uMarker != 0)
	{
		Kelvo_Vector_3 xPosition;
		Kelvo_Matrix_3x3 xOrientation;
		// A marker that is not found plays nothing; the two locals are used only when the lookup
		// has filled them.
		if (pxAnimation->GetMarkerLocationFromHash(uMarker, &xPosition, &xOrientation, true, -1))
			MakeEffect(xPosition, xOrientation, uHash);
	}
	else
		MakeEffect(pxAnimation ? pxAnimation->m_xBSCentre : GetCurrentPosition(), GetCurrentOrientation(), uHash);
}
