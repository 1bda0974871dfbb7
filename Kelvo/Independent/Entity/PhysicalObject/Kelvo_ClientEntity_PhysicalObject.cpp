/*
 * Keeps a client-side model in step with its server twin. State comes in as a level record through
 * InitialiseFromChunkBuffer, as whole updates through HandleClientUpdateMessage and
 * ProcessClientUpdate, and as single events through HandleMessage. Health, model and parent link
 * each keep the server time of their last accepted update, so that data arriving late cannot undo
 * newer data. While linked, the object leaves drawing to the parent's animation and takes its pose
 * from its own animation. Parents are looked up by GUID in s_xList, which the constructors and the
 * destructor keep up to date.
 */
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicalObject.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObject_Record.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape.h"
#include "Kelvo/Independent/Sound/Kelvo_ShapeSound_System.h"

Kelvo_Hashed_List<Kelvo_ClientEntity_PhysicalObject> Kelvo_ClientEntity_PhysicalObject::s_xList(
	Kelvo_ClientEntity_PhysicalObject::kuHashSize);

namespace
{
typedef Kelvo_ServerEntity_PhysicalObject PO;

// Animation flags of message 8 and of client updates.
constexpr int kiAnimLooping = 0x1;
constexpr int kiAnimReversed = 0x4;
// These two flags are unsigned because bit 31 does not fit a signed int; the signed flag words of
// messages are cast to u32 before the test.
constexpr u32 kuAnimToPosition = 0x40000000u;
constexpr u32 kuAnimEndTimeGiven = 0x80000000u;

// The shape instance's render flags that follow physical-object flags.
struct FlagPair
{
	u32 m_uPhysicalObjectFlag, m_uRenderFlag;
};
// ApplyModel walks this table, so a further flag that simply follows the server needs one more row
// and no other code.
constexpr FlagPair g_axRenderFlags[] = {{PO::kuFlagPhysicsObject, 0x2},
										{PO::kuFlagRenderOption20, 0x40},
										{PO::kuFlagRenderOption100, 0x80},
										{PO::kuFlagRenderOption800, 0x200}};

// Clears as well as sets, so a flag the server drops goes away here too: 0x42 with flag 0x40 and
// false gives 0x02.
u32 WithFlag(u32 uFlags, u32 uFlag, bool bSet) { return bSet ? uFlags | uFlag : uFlags & ~uFlag; }
} // namespace

Kelvo_ClientEntity_PhysicalObject::Kelvo_ClientEntity_PhysicalObject() { s_xList.Add(this); }

Kelvo_ClientEntity_PhysicalObject::Kelvo_ClientEntity_PhysicalObject(u32 uGuid) : Kelvo_Entity_Renderable(uGuid)
{
	s_xList.Add(this);
}

Kelvo_ClientEntity_PhysicalObject::~Kelvo_ClientEntity_PhysicalObject()
{
	// Runs while this object is still in the list. In a destructor the virtual call reaches this
	// class's own UnlinkFromParent, not a derived override, and the huge time gets past its check
	// for stale requests.
	if (m_uParentGuid != NO_GUID && s_xList.Find(m_uParentGuid))
		UnlinkFromParent(kfAlwaysLater);
	s_xList.Remove(this);
}

Kelvo_ClientEntity_PhysicalObject* Kelvo_ClientEntity_PhysicalObject::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	// An object waiting to be destroyed is still in the list, so the test passed here keeps new
	// links from choosing it as a parent.
	return s_xList.Find(uGuid, [](const Kelvo_ClientEntity_PhysicalObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}

void Kelvo_ClientEntity_PhysicalObject::ProcessClientUpdate(const Kelvo_Message_PhysicalObject_ClientUpdate* pxData,
															f32 fServerTime, bool bProcessPosAndOri)
{
	const Kelvo_Message_PhysicalObject_ClientUpdate& rxData = *pxData;
	const u32 uFlags = rxData.m_uPhysicalObjectFlags;
	// The order of the steps matters: the model comes before the place, which is also written into
	// the model, and the parent comes last, because a link needs the animation that ApplyModel may
	// just have bound.
	ApplyHealth(rxData.m_fHealth, fServerTime);
	// When the client controls the model, the whole step is skipped, so neither the render flags
	// nor the model's timestamp change.
	if (!m_bClientControlsShapeSkinAndAnim)
		ApplyModel(rxData, fServerTime);
	m_bIgnoreForLOS = (uFlags & PO::kuFlagIgnoredByLOS) != 0;
	if (IsEntityCurrentlyMoving())
		m_xShapeInstance.SetNewPosAndOri(rxData.m_xPosition.Get(), PO::MatrixFromQuat(rxData.m_xOrientation.Get()));
	if (m_uParentGuid == NO_GUID)
		ApplyPlace(rxData, fServerTime, bProcessPosAndOri);
	SetInvisibleByPhysicalFlag((uFlags & PO::kuFlagHidden) != 0);
	if (m_xShapeInstance.m_pxAnimation)
	{
		// The speed travels as signed hundredths: 250 becomes 2.5 and -50 becomes -0.5.
		m_xShapeInstance.SetTextureAnimSpeed(f32(s16(rxData.m_sTextureAnimSpeed)) / 100.0f);
		m_xShapeInstance.SetTextureAnimSequence(rxData.m_ucTextureAnimSequence);
	}
	ApplyParent(rxData, fServerTime);
}

// A drop from above 0 to 0 or less is a death (the health then kept at 0); any other change is told
// to the class.
void Kelvo_ClientEntity_PhysicalObject::ApplyHealth(f32 fHealth, f32 fServerTime)
{
	// An equal time passes, so a second update with the same stamp still counts.
	if (fServerTime < m_fLastHealthServerTimestamp)
		return;
	m_fLastHealthServerTimestamp = fServerTime;
	if (fHealth == m_fHealth)
		return;
	if (m_fHealth > 0.0f && fHealth <= 0.0f)
	{
		// Both hooks run before the new value is stored, so an override still finds the old health
		// in m_fHealth. Going from 10 to -5 calls MakeDead and stores 0.
		MakeDead();
		fHealth = 0.0f;
	}
	else
		HealthChanged(fHealth);
	m_fHealth = fHealth;
}

void Kelvo_ClientEntity_PhysicalObject::ApplyModel(const Kelvo_Message_PhysicalObject_ClientUpdate& rxData, f32 fServerTime)
{
	const u32 uFlags = rxData.m_uPhysicalObjectFlags;
	// Late data may not replace the model, but the rest of the method still runs for it.
	const bool bInTime = fServerTime >= m_fLastShapeIDServerTimestamp;
	if (bInTime)
		m_fLastShapeIDServerTimestamp = fServerTime;
	// These flags win over the IDs sent. Without them an animation ID or the skin flag selects a
	// skinned model, and otherwise the file ID is bound as a plain shape.
	if (uFlags & (PO::kuFlagNoModelNoCollision | PO::kuFlagNoModelNoCollisionPushed))
	{
		if (bInTime)
			m_xShapeInstance.SetShape(0);
	}
	else if (rxData.m_uAnimID != 0 || (uFlags & PO::kuFlagHasSkin))
		ApplyAnimatedModel(rxData, bInTime);
	else if (bInTime)
		m_xShapeInstance.SetShape(rxData.m_uShapeFileID);
	// Outside the time check: the render flags follow the update even when its model was refused
	// as too old.
	for (const FlagPair& rxPair : g_axRenderFlags)
		m_xShapeInstance.m_uFlags =
			WithFlag(m_xShapeInstance.m_uFlags, rxPair.m_uRenderFlag, (uFlags & rxPair.m_uPhysicalObjectFlag) != 0);
}

// The skin and animation; then, whatever the time, an end time given with the update is taken when
// the animation loops or when it differs from the current one by other than a whole number.
void Kelvo_ClientEntity_PhysicalObject::ApplyAnimatedModel(const Kelvo_Message_PhysicalObject_ClientUpdate& rxData,
														   bool bInTime)
{
	// The shape file ID field holds the skin's ID in this case.
	if (bInTime)
		m_xShapeInstance.SetSkinAndAnimID(rxData.m_uShapeFileID, rxData.m_uAnimID, rxData.m_iAnimFlags,
										  rxData.m_fAnimTimer);
	// Fetched after the call above, which can bind a different animation.
	Kelvo_Animation* pxAnimation = m_xShapeInstance.m_pxAnimation;
	if (!pxAnimation)
		return;
	Kelvo_Animation_PrimaryWrapper& rxWrapper = pxAnimation->m_xPrimaryWrapper;
	if (u32(s32(rxData.m_iAnimFlags)) & kuAnimEndTimeGiven)
	{
		// With a current end of 1.0, a sent 2.0 differs by 1.0 and is left out, while 1.5 differs
		// by 0.5 and is taken. The 0.001 absorbs rounding errors. A looping animation takes the
		// value in both cases.
		const f32 fDifference = f32(rxData.m_fAnimEndTime) - rxWrapper.GetEndTime(0);
		if (rxWrapper.GetLooped(0) || std::fabs(fDifference - std::round(fDifference)) > 0.001f)
			rxWrapper.SetEndTime(rxData.m_fAnimEndTime, 0);
	}
	pxAnimation->ParentEntityGuid = GetGuid();
}

// A static body is placed once, and again after an animation change; between those updates it stops
// being marked moving. A moving body's place goes to the renderable when asked for.
void Kelvo_ClientEntity_PhysicalObject::ApplyPlace(const Kelvo_Message_PhysicalObject_ClientUpdate& rxData,
												   f32 fServerTime, bool bProcessPosAndOri)
{
	const Kelvo_Vector_3 xPosition = rxData.m_xPosition.Get();
	const Kelvo_Quat xOrientation = rxData.m_xOrientation.Get();
	if (!(u32(rxData.m_uPhysicalObjectFlags) & PO::kuFlagStatic))
	{
		if (bProcessPosAndOri)
			ProcessNewPositionAndOrientationData(xPosition, xOrientation, fServerTime);
		return;
	}
	if (m_bStaticDoneUpdate && !m_bAnimChanged)
	{
		// Sets the flag directly instead of through SetEntityCurrentlyMoving, so the module list
		// worked out at placement stays untouched.
		SetFlag(FLAG_IS_ENTITY_CURRENTLY_MOVING, false);
		return;
	}
	// A static body is placed even when bProcessPosAndOri is false; that switch concerns moving
	// bodies.
	ProcessNewPositionAndOrientationData(xPosition, xOrientation, fServerTime);
	if (m_xShapeInstance.IsShape() || m_xShapeInstance.m_pxAnimation)
		m_xShapeInstance.SetNewPosAndOri(xPosition, PO::MatrixFromQuat(xOrientation));
	// Follows the new pose, since the module list depends on where the shape stands.
	if (m_xShapeInstance.IsShape())
		m_xShapeInstance.CalculateModuleList();
	m_bStaticDoneUpdate = true;
	m_bAnimChanged = false;
}

void Kelvo_ClientEntity_PhysicalObject::ApplyParent(const Kelvo_Message_PhysicalObject_ClientUpdate& rxData,
													f32 fServerTime)
{
	const u32 uParentGuid = rxData.m_uParentGuid;
	// Stricter than the link methods, which accept an equal time: after a link message stamped
	// 5.0, an update also stamped 5.0 cannot change the parent. A link that fails leaves the
	// stored time alone, so the next update naming that parent tries again.
	if (fServerTime <= m_fParentLinkServerTime || uParentGuid == m_uParentGuid)
		return;
	if (uParentGuid == NO_GUID)
		UnlinkFromParent(fServerTime);
	else
		LinkToParent(uParentGuid, rxData.m_uParentMarkerHashID, fServerTime,
					 (u32(rxData.m_uPhysicalObjectFlags) & PO::kuFlagLinkedWithPhysics) != 0);
}

void Kelvo_ClientEntity_PhysicalObject::SetShapeID(u32 uShapeHash, f32 fServerTime)
{
	// Shares its timestamp with ApplyModel, so a shape set here also holds off older client
	// updates.
	if (fServerTime < m_fLastShapeIDServerTimestamp)
		return;
	m_fLastShapeIDServerTimestamp = fServerTime;
	m_xShapeInstance.SetShape(uShapeHash);
}

void Kelvo_ClientEntity_PhysicalObject::InitialiseShapePositionAndOrientation()
{
	m_xShapeInstance.SetNewPosAndOri(GetCurrentPosition(), GetCurrentOrientation());
	if (m_xShapeInstance.IsShape())
		m_xShapeInstance.CalculateModuleList();
}

void Kelvo_ClientEntity_PhysicalObject::HideForCutscene(bool bHide)
{
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(PO::MSG_HIDE_FOR_CUTSCENE,
															 sizeof(Kelvo_MsgData_PhysicalObject_Switch), 0, nullptr))
	{
		pxMsg->GetPayloadToFill<Kelvo_MsgData_PhysicalObject_Switch>()->m_ucValue = bHide ? 1 : 0;
		// Sender and receiver are the same GUID because the server twin shares it.
		pxMsg->To = GetGuid();
		pxMsg->From = GetGuid();
		Kelvo_Network::Send(pxMsg, true, true);
	}
	// Done even when no message could be created, so the local view hides or shows regardless.
	SetInvisibleByCutscene(bHide);
}

void Kelvo_ClientEntity_PhysicalObject::MakeDead()
{
	// A model hash of 0 means there is nothing to play a sound for. The entity itself is not
	// destroyed here.
	if (const u32 uModel = m_xShapeInstance.GetShapeOrSkinHashID())
		Kelvo_ShapeSound_System::s_xHandler.PlayDestroyedSound(uModel, GetCurrentPosition());
}

void Kelvo_ClientEntity_PhysicalObject::SetEntityCurrentlyMoving(bool bMoving)
{
	if (m_xShapeInstance.IsShape())
	{
		// Reads the state before the change, as the flag is set last. An object coming to rest has
		// its module list calculated, and one starting to move has it invalidated; setting the
		// flag first would swap the two.
		if (IsEntityCurrentlyMoving())
			m_xShapeInstance.CalculateModuleList();
		else
			m_xShapeInstance.InvalidateModuleList();
	}
	SetFlag(FLAG_IS_ENTITY_CURRENTLY_MOVING, bMoving);
}

Kelvo_AnimationAttachment* Kelvo_ClientEntity_PhysicalObject::LiveParentAttachment()
{
	const Kelvo_Animation* pxAnimation = m_xShapeInstance.m_pxAnimation;
	// An animation without a parent means the attachment may already be deleted with its owner, so
	// the pointer is dropped before anyone can follow it. Read the attachment through this method
	// rather than from the field.
	if (!pxAnimation || !pxAnimation->m_pxParent)
		m_pxParentAttachment = nullptr;
	return m_pxParentAttachment;
}

void Kelvo_ClientEntity_PhysicalObject::OnVisibilityChanged()
{
	// Render does not draw a linked object, so hiding it has to go through the flags the parent's
	// animation draws it with.
	if (Kelvo_AnimationAttachment* pxAttachment = LiveParentAttachment())
		pxAttachment->m_uRenderFlagsToAdd = WithFlag(pxAttachment->m_uRenderFlagsToAdd,
													 Kelvo_AnimationAttachment::kuRenderFlagNotDrawnWithParent, IsInvisible());
}

bool Kelvo_ClientEntity_PhysicalObject::IsHiddenShape() const
{
	return m_xShapeInstance.m_pxTheShape && (m_xShapeInstance.m_pxTheShape->m_uFlags & Kelvo_Shape::kuFlagHidden);
}

// A linked object is drawn with its parent's animation: here it only takes its animation's place.
void Kelvo_ClientEntity_PhysicalObject::Render()
{
	if (m_uParentGuid != NO_GUID)
	{
		// Keeps the entity's own position current while it is carried, which LOSTest and the
		// destroyed sound rely on.
		if (const Kelvo_Animation* pxAnimation = m_xShapeInstance.m_pxAnimation)
			TeleportTo(pxAnimation->m_xPosition, PO::MatrixFromQuat(pxAnimation->m_xOrient));
		return;
	}
	if (!IsInvisible() && !IsHiddenShape())
		m_xShapeInstance.Render(0);
}

void Kelvo_ClientEntity_PhysicalObject::RenderShadow()
{
	if (m_uParentGuid == NO_GUID && !IsInvisible() && !IsHiddenShape() &&
		!(m_xShapeInstance.m_uFlags & Kelvo_Shape_Instance::kuFlagNoShadow))
		m_xShapeInstance.RenderShadow(0);
}

bool Kelvo_ClientEntity_PhysicalObject::LOSTest(const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput)
{
	if (IsInvisible() || m_bIgnoreForLOS || !pxInput || !pxOutput || pxInput->m_uEntityToIgnore == GetGuid())
		return false;
	if (!m_xShapeInstance.LOSTest(GetCurrentPosition(), GetCurrentOrientation(), pxInput, pxOutput))
		return false;
	// Written after a hit, so a miss leaves the entity in the output as it was.
	pxOutput->m_uHitEntity = GetGuid();
	return true;
}

void Kelvo_ClientEntity_PhysicalObject::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	// The version word is consumed in either case. With another version nothing more is read, and
	// health, model and place stay as they are.
	if (rxCursor.ReadU32() == kuChunkVersion)
	{
		Kelvo_PhysicalObject_Record xRecord;
		if (!xRecord.Read(rxCursor, Kelvo_PhysicalObject_Record::kuSize))
			return;
		// Assigned directly, so loading triggers neither MakeDead nor HealthChanged. The health
		// and model timestamps are not moved either, which lets the first server update replace
		// both.
		m_fHealth = xRecord.m_fHealth;
		if (xRecord.m_uSkinID != 0)
			m_xShapeInstance.SetSkinAndAnimID(xRecord.m_uSkinID, xRecord.m_uAnimID, xRecord.m_iAnimFlags, 0.0f);
		else
			m_xShapeInstance.SetShape(xRecord.m_uFileID);
		ProcessNewPositionAndOrientationData(xRecord.m_xPosition, xRecord.m_xOrientation, kfLevelRecordServerTime);
	}
	if (m_xShapeInstance.m_pxAnimation)
		m_xShapeInstance.m_pxAnimation->ParentEntityGuid = GetGuid();
}

// Every message named here answers true; a payload shorter than its record counts as none (nothing
// changes). Message 90 is the derived classes'.
bool Kelvo_ClientEntity_PhysicalObject::HandleMessage(const Kelvo_Message* pxMsg)
{
	// A null message is left to the base class to answer.
	if (!pxMsg)
		return Kelvo_Entity::HandleMessage(pxMsg);
	switch (pxMsg->GetMsgID())
	{
	case PO::MSG_DESTROY:
		SetAsDestroyed();
		return true;
	case PO::MSG_CHANGE_ANIMATION:
		HandleChangeAnimation(pxMsg);
		return true;
	case PO::MSG_TEXTURE_ANIMATION:
		HandleTextureAnimation(pxMsg);
		return true;
	case PO::MSG_HIDE:
	case PO::MSG_SHOW:
		SetInvisibleByPhysicalFlag(pxMsg->GetMsgID() == PO::MSG_HIDE);
		return true;
	case PO::MSG_HIDE_FOR_CUTSCENE:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_Switch>())
			SetInvisibleByCutscene(pxData->m_ucValue != 0);
		return true;
	case PO::MSG_TELEPORT:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_Teleport>())
			TeleportTo(pxData->m_xPosition.Get(), PO::MatrixFromQuat(pxData->m_xOrientation.Get()));
		return true;
	default:
		break;
	}
	// Link messages have their own switch because they need the sent time; what neither switch
	// knows goes to the base class.
	if (HandleLinkMessage(pxMsg))
		return true;
	return Kelvo_Entity::HandleMessage(pxMsg);
}

// To a position: the end time given, else 0.0 reversed, else 1.0. An end time alone: the playing
// animation takes it, another animation plays to it. Otherwise the animation plays.
void Kelvo_ClientEntity_PhysicalObject::HandleChangeAnimation(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg->GetPayload<Kelvo_Message_PhysicalObject_ChangeAnimation>();
	if (!pxData)
		return;
	const u32 uAnimID = pxData->m_uAnimID;
	int iFlags = pxData->m_iFlags;
	const f32 fTween = pxData->m_fTweenDuration;
	const bool bEndGiven = (u32(iFlags) & kuAnimEndTimeGiven) != 0;
	const Kelvo_Animation* pxAnimation = m_xShapeInstance.m_pxAnimation;
	if (u32(iFlags) & kuAnimToPosition)
	{
		const f32 fEnd = bEndGiven ? f32(pxData->m_fEndTime) : (iFlags & kiAnimReversed) ? 0.0f : 1.0f;
		// A given end is a place to stop, so looping is taken out. Flags 0xC0000001 with an end of
		// 0.5 become 0xC0000000, and the animation plays from the sent start time to 0.5.
		if (bEndGiven)
			iFlags &= ~kiAnimLooping;
		m_xShapeInstance.ChangeAnimation(uAnimID, iFlags, fTween, pxData->m_fStartTime, fEnd);
	}
	else if (bEndGiven)
	{
		// If this animation is already playing, moving its end is enough: it goes on from where it
		// is, without a restart or tween.
		if (pxAnimation && pxAnimation->m_xPrimaryWrapper.GetPrimaryAnimHashID() == uAnimID)
			m_xShapeInstance.m_pxAnimation->m_xPrimaryWrapper.SetEndTime(pxData->m_fEndTime, 0);
		else
			m_xShapeInstance.ChangeAnimation(uAnimID, iFlags & ~kiAnimLooping, fTween,
											 (iFlags & kiAnimReversed) ? 1.0f : 0.0f, pxData->m_fEndTime);
	}
	else
		m_xShapeInstance.ChangeAnimation(uAnimID, iFlags, fTween);
	// Lets ApplyPlace put a static body in place once more at the next client update.
	m_bAnimChanged = true;
}

// The speed is taken as sent (units, not hundredths).
void Kelvo_ClientEntity_PhysicalObject::HandleTextureAnimation(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_TextureAnimation>();
	if (!pxData || !m_xShapeInstance.m_pxAnimation)
		return;
	// The mask decides about sequence and speed separately, so a message can change one and keep
	// the other.
	if (pxData->m_uMask & Kelvo_MsgData_PhysicalObject_TextureAnimation::kuSequenceGiven)
		m_xShapeInstance.SetTextureAnimSequence(pxData->m_uSequence);
	if (pxData->m_uMask & Kelvo_MsgData_PhysicalObject_TextureAnimation::kuSpeedGiven)
		m_xShapeInstance.SetTextureAnimSpeed(pxData->m_fSpeed);
}

bool Kelvo_ClientEntity_PhysicalObject::HandleLinkMessage(const Kelvo_Message* pxMsg)
{
	// The sent time puts these messages in one order with the parent links carried by client
	// updates.
	const f32 fTime = pxMsg->SentTime;
	switch (pxMsg->GetMsgID())
	{
	case PO::MSG_LINK_TO_MARKER:
	case PO::MSG_LINK_TO_MARKER_WITH_PHYSICS:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_LinkToMarker>())
			LinkToParent(pxData->m_uParentGuid, pxData->m_uMarkerHashID, fTime,
						 pxMsg->GetMsgID() == PO::MSG_LINK_TO_MARKER_WITH_PHYSICS);
		return true;
	case PO::MSG_LINK_TO_BONE:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_LinkToBone>())
			LinkToParent(pxData->m_uParentGuid, pxData->m_xOffset.Get(), pxData->m_xRotation.Get(), pxData->m_uBoneID,
						 fTime);
		return true;
	case PO::MSG_LINK_STICKY:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_LinkSticky>())
			LinkToParent(pxData->m_uParentGuid, pxData->m_uMarkerHashID, pxData->m_uBoneID, pxData->m_xOffset.Get(),
						 fTime);
		return true;
	case PO::MSG_UNLINK:
		// Needs no payload, as the object knows its parent.
		UnlinkFromParent(fTime);
		return true;
	default:
		return false;
	}
}

Kelvo_Animation* Kelvo_ClientEntity_PhysicalObject::ParentAnimationForLink(u32 uParentGuid) const
{
	// A linked object gets null, so moving to another parent takes an unlink first.
	if (m_uParentGuid != NO_GUID || !m_xShapeInstance.m_pxAnimation)
		return nullptr;
	const Kelvo_ClientEntity_PhysicalObject* pxParent = FindEntity(uParentGuid);
	return pxParent ? pxParent->m_xShapeInstance.m_pxAnimation : nullptr;
}

// Takes ownership of the attachment: on failure it is deleted, here or by LinkAttachment, and on
// success the parent's animation holds it. Callers must not touch their pointer afterwards.
bool Kelvo_ClientEntity_PhysicalObject::LinkWithAttachment(u32 uParentGuid, Kelvo_AnimationAttachment* pxAttachment,
														   u32 uMarkerHash, f32 fServerTime)
{
	Kelvo_Animation* pxParentAnimation = ParentAnimationForLink(uParentGuid);
	if (!pxParentAnimation)
	{
		delete pxAttachment;
		return false;
	}
	if (!pxAttachment->LinkAttachment(pxParentAnimation, uMarkerHash, true)) // a failed link deletes it
	{
		m_pxParentAttachment = nullptr;
		return false;
	}
	m_pxParentAttachment = pxAttachment;
	m_uParentGuid = uParentGuid;
	m_fParentLinkServerTime = fServerTime;
	// Must come after the attachment is stored. It carries the present visibility over, so an
	// object hidden before the link stays hidden on its parent.
	OnVisibilityChanged();
	return true;
}

bool Kelvo_ClientEntity_PhysicalObject::LinkToParent(u32 uParentGuid, u32 uMarkerHash, f32 fServerTime, bool bWithPhysics)
{
	// True here means the request is out of date and needs no action, not that a link was made.
	if (m_fParentLinkServerTime > fServerTime)
		return true;
	// The attachment is created before the conditions for a link are checked; LinkWithAttachment
	// discards it if they fail.
	if (!LinkWithAttachment(uParentGuid, new Kelvo_AnimationAttachment_Animation(m_xShapeInstance.m_pxAnimation, false),
							uMarkerHash, fServerTime))
		return false;
	m_bAttachedWithPhysics = bWithPhysics;
	return true;
}

bool Kelvo_ClientEntity_PhysicalObject::LinkToParent(u32 uParentGuid, const Kelvo_Vector_3& xOffset,
													 const Kelvo_Quat& xRotation, u32 uBoneID, f32 fServerTime)
{
	if (m_fParentLinkServerTime > fServerTime)
		return true;
	Kelvo_Animation* pxParentAnimation = ParentAnimationForLink(uParentGuid);
	// ParentAnimationForLink has already checked this object's own animation, so it is not null
	// here. This kind of link keeps no attachment pointer.
	if (!pxParentAnimation || !pxParentAnimation->LinkAnimation_BoneRelativeObjectSpace(
								  m_xShapeInstance.m_pxAnimation, xOffset, xRotation, s32(uBoneID), false, 0))
		return false;
	m_uParentGuid = uParentGuid;
	m_fParentLinkServerTime = fServerTime;
	return true;
}

bool Kelvo_ClientEntity_PhysicalObject::LinkToParent(u32 uParentGuid, u32 uMarkerHash, u32 uBoneID,
													 const Kelvo_Vector_3& xPosition, f32 fServerTime)
{
	if (m_fParentLinkServerTime > fServerTime)
		return true;
	// Differs from the marker link in the attachment type, which also carries a bone and a
	// position on it.
	return LinkWithAttachment(
		uParentGuid,
		new Kelvo_AnimationAttachment_Sticky(m_xShapeInstance.m_pxAnimation, false, s32(uBoneID), xPosition),
		uMarkerHash, fServerTime);
}

bool Kelvo_ClientEntity_PhysicalObject::UnlinkFromParent(f32 fServerTime)
{
	if (m_fParentLinkServerTime > fServerTime)
		return true;
	if (m_uParentGuid == NO_GUID)
		return false;
	// Searches the list directly instead of using FindEntity, so a parent that is waiting to be
	// destroyed can still release this object.
	const Kelvo_ClientEntity_PhysicalObject* pxParent = s_xList.Find(m_uParentGuid);
	if (!pxParent)
	{
		// With the parent gone there is no animation to detach from. Clearing the link is enough,
		// and Render then draws the object itself again.
		m_fParentLinkServerTime = fServerTime;
		m_uParentGuid = NO_GUID;
		m_pxParentAttachment = nullptr;
		return false;
	}
	Kelvo_Animation* pxAnimation = m_xShapeInstance.m_pxAnimation;
	Kelvo_Animation* pxParentAnimation = pxParent->m_xShapeInstance.m_pxAnimation;
	// A failed unlink keeps the parent and the old time, so a later request can try again.
	if (!pxAnimation || !pxParentAnimation || !pxParentAnimation->UnlinkAnimation(pxAnimation))
		return false;
	TeleportTo(pxAnimation->m_xPosition, PO::MatrixFromQuat(pxAnimation->m_xOrient));
	m_uParentGuid = NO_GUID;
	m_pxParentAttachment = nullptr;
	// Blocks older links: after an unlink at 8.0, a link message sent at 7.5 changes nothing.
	m_fParentLinkServerTime = fServerTime;
	m_bAttachedWithPhysics = false;
	return true;
}

bool Kelvo_ClientEntity_PhysicalObject::HandleClientUpdateMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != Kelvo_ServerEntity_PhysicalObject::MSG_CLIENT_UPDATE)
		return false;
	// Asks for the place to be processed as well; a class that places itself can call
	// ProcessClientUpdate with false instead.
	if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_PhysicalObject_ClientUpdate>())
		ProcessClientUpdate(pxData, pxMsg->SentTime, true);
	return true;
}
