/*
 * Loads, saves and sends a physics object's opacity and flags, and settles a pickable object once
 * the hand lets it go. A drop raises the checking flag; Update then searches for a snap point,
 * slides the object to it over several frames and fixes it there. A dynamic body that falls asleep
 * instead is frozen where it lies. The body type picks the branch, while the snap point pointer,
 * the checking flag and m_fHoZSnapDistance carry the state from frame to frame. Either way of
 * coming to rest recalculates the blocked waypoint links.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ObjectCollisionReport.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor_SnapToPoint.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_MsgData_PhysicsObject_ClientUpdate.h"

Kelvo_Hashed_List<Vand_ServerEntity_PhysicsObject> Vand_ServerEntity_PhysicsObject::s_xList(
	Vand_ServerEntity_PhysicsObject::kuHashSize);
// One speed shared by all objects. It is read only when a snap begins, so a change does not affect
// a slide already under way.
f32 Vand_ServerEntity_PhysicsObject::s_fHoZSnapSpeed = Vand_ServerEntity_PhysicsObject::kfDefaultSnapSpeed;

namespace
{
Kelvo_Entity_Server* CreateGamePhysicsObject(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ServerEntity_PhysicsObject::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_PhysicsObject::CLASSIFICATION,
							  CreateGamePhysicsObject);

Vand_ServerEntity_PhysicsObject::Vand_ServerEntity_PhysicsObject(u32 uGuid, bool)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_PhysicsObject::~Vand_ServerEntity_PhysicsObject() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_PhysicsObject::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxObject = new Vand_ServerEntity_PhysicsObject(rxData.GetGuid());
	pxObject->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxObject;
}

Vand_ServerEntity_PhysicsObject* Vand_ServerEntity_PhysicsObject::Create()
{
	auto* pxObject = new Vand_ServerEntity_PhysicsObject(NO_GUID);
	// The body is set up before the update is made, so the first message describes the finished
	// object.
	pxObject->SetupPhysicsObject(KELVO_PHYSICS_OBJECT_DYNAMIC, true);
	pxObject->MakeClientUpdateMessage();
	return pxObject;
}

void Vand_ServerEntity_PhysicsObject::AddConsoleCommands()
{
	Kelvo_CommandConsole::AddVar(u"HandOfZantor.ObjectSnapSpeed", &s_fHoZSnapSpeed, kfMinSnapSpeed, kfMaxSnapSpeed,
								 Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
}

Vand_ServerEntity_PhysicsObject* Vand_ServerEntity_PhysicsObject::FindObject(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_PhysicsObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}

const Kelvo_Vector_3& Vand_ServerEntity_PhysicsObject::GetPosition() const
{
	// While a hand holds the object, the hand decides where it is. If that hand can no longer be
	// found, the object's own position is used.
	if (m_uHandAttachedTo != NO_GUID)
		if (const Vand_ServerEntity_HandOfZantor* pxHand = Vand_ServerEntity_HandOfZantor::FindEntity(m_uHandAttachedTo))
			return pxHand->GetHeldObjectPosition();
	return Vand_ServerEntity_PhysicalObject::GetPosition();
}

bool Vand_ServerEntity_PhysicsObject::HandleMessage(const Kelvo_Message* pxMsg)
{
	return Vand_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
}

void Vand_ServerEntity_PhysicsObject::MakeDeadByMessage(const Vand_Msg_Damage* pxMsg)
{
	Vand_ServerEntity_PhysicalObject::MakeDeadByMessage(pxMsg);
	// Asked for after the death has been handled, so the update carries the state it left.
	RequestClientUpdate();
}

// Every part is read before anything of this class is set: a record cut short changes no field of
// its own, and its owner refuses the object.
void Vand_ServerEntity_PhysicsObject::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	Kelvo_ServerEntity_PhysicsObject::InitialiseFromChunkBuffer(rxCursor);
	// If the engine's part fails, the game's part is not read, since the cursor no longer stands
	// at its start.
	if (rxCursor.Failed())
		return;
	Vand_ServerEntity_PhysicalObject::InitialiseFromChunkBuffer(rxCursor);
	// A version 1 record gives opacity 1 and no flags; a version 2 record gives its own opacity
	// and still no flags.
	const f32 fAlpha = uVersion >= 2 ? rxCursor.ReadF32() : 1.0f;
	const u32 uFlags = uVersion >= 3 ? rxCursor.ReadU32() : 0u;
	if (rxCursor.Failed())
		return;
	m_fAlpha = fAlpha;
	m_uAllVandPhysicsObjectFlags = uFlags;
	if (CanBePickedUpByHandOfZantor())
		ApplyPickableRecordSteps(uVersion);
}

// Old records left pickable objects as the engine part made them: version 0 froze them in place as
// blockers. A pickable body must meet the polygons that only such objects collide with, unless the
// object breaks (the destructibles keep their own mask).
void Vand_ServerEntity_PhysicsObject::ApplyPickableRecordSteps(u32 uVersion)
{
	if (uVersion == 0)
	{
		SetupPhysicsObject(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, false);
		SetBlockWaypointLinksFlag(true);
	}
	// The body is tested after the version 0 setup, which may have made or replaced it.
	// Destructibles are recognised by their GUID being on their own list.
	if (!m_pxDynamicObject || Vand_ServerEntity_DestructibleObject::s_xList.Find(GetGuid()))
		return;
	// The mask names polygons to pass through, so clearing the bit makes them solid to this body.
	// The other bits are kept.
	m_pxDynamicObject->SetFlagsOfPolysToIgnore(u16(m_pxDynamicObject->GetFlagsOfPolysToIgnore() & ~kusPickablePolyFlag));
}

void Vand_ServerEntity_PhysicsObject::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The order mirrors InitialiseFromChunkBuffer: version, engine part, game part, opacity,
	// flags. A change to one needs the same change to the other, and a new field needs a new
	// version.
	rxStream << kuChunkVersion;
	Kelvo_ServerEntity_PhysicsObject::WriteToChunkStream(rxStream);
	Vand_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
	rxStream << m_fAlpha << m_uAllVandPhysicsObjectFlags;
}

void Vand_ServerEntity_PhysicsObject::MakeClientUpdateMessage()
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Vand_MsgData_PhysicsObject_ClientUpdate),
														GetClassification(), nullptr);
	if (pxMsg)
	{
		pxMsg->GetPayloadToFill<Vand_MsgData_PhysicsObject_ClientUpdate>()->FillIn_PhysicsObject(this);
		Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
	}
	// In a local game a static object needs no further updates after this one; with an external
	// network active it goes on sending them.
	if ((m_uPhysicalObjectFlags & kuFlagStatic) && !Kelvo_Network::s_bExternalNetworkActive)
		SetNeverUpdateClient();
}

void Vand_ServerEntity_PhysicsObject::OnHoZPickedUp(u32 uHandGuid)
{
	// Dropping the pointer abandons a slide in progress, because Update moves the object only
	// while it has a snap point.
	m_pxNearestSnapPoint = nullptr;
	SetFlag(m_uAllVandPhysicsObjectFlags, kuCheckingForHoZSnapPoints, false);
	SendMessagesForEvent(kusEventPickedUp);
	SetHasBeenPickedUpByHandOfZantor(true);
	// Set last, so until here GetPosition still gives the object's own position and not the
	// hand's.
	m_uHandAttachedTo = uHandGuid;
}

void Vand_ServerEntity_PhysicsObject::OnHoZDropped()
{
	m_pxNearestSnapPoint = nullptr;
	// The next Update sees this flag and starts looking for a snap point, provided the object can
	// be picked up.
	SetFlag(m_uAllVandPhysicsObjectFlags, kuCheckingForHoZSnapPoints, true);
	SendMessagesForEvent(kusEventDropped);
	m_uHandAttachedTo = NO_GUID;
}

void Vand_ServerEntity_PhysicsObject::OnHoZTemporaryUnsnap()
{
	m_pxNearestSnapPoint = nullptr;
	// Both bits go together: the object is no longer snapped, and it does not search again until a
	// drop raises the checking flag.
	SetFlag(m_uAllVandPhysicsObjectFlags, kuCheckingForHoZSnapPoints | kuIsSnappedToHoZSnapPoint, false);
	SendMessagesForEvent(kusEventUnsnapped);
}

void Vand_ServerEntity_PhysicsObject::Update()
{
	Vand_ServerEntity_PhysicalObject::Update();
	// Snapping and freezing concern only pickable objects. A permanent snap takes that ability
	// away, so such an object stops here from the next frame on.
	if (!CanBePickedUpByHandOfZantor())
		return;
	// The search comes first because it can hand the body to external control, which lets the
	// slide below start in the same frame. With no time gone, that first step leaves the object
	// where it is.
	if (IsCheckingForHoZSnapPoints())
		BeginSnapIfAPointTakesUs();
	bool bSnapped = false;
	if (m_pxDynamicObject && m_pxDynamicObject->m_eType == KELVO_PHYSICS_OBJECT_EXTERNALCONTROL && m_pxNearestSnapPoint)
		bSnapped = MoveIntoSnapPoint();
	bool bRedoBlocks = bSnapped;
	// The type is read again here, since the steps above may have changed it. A dynamic body asks
	// for new link blocks only in the frame it freezes.
	if (m_pxDynamicObject && m_pxDynamicObject->m_eType == KELVO_PHYSICS_OBJECT_DYNAMIC)
		bRedoBlocks = WakeByActorsOrFreeze();
	if (bRedoBlocks)
		RedoWaypointLinkBlocks();
}

void Vand_ServerEntity_PhysicsObject::BeginSnapIfAPointTakesUs()
{
	// Contact reports are what WakeByActorsOrFreeze reads to find touching actors; it turns them
	// off again when the body freezes.
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetReportObjectCollisions(true);
	// The call also writes the squared distance into m_fHoZSnapDistance. When no point takes the
	// object the checking flag stays up, so the search is repeated next frame.
	m_pxNearestSnapPoint = Vand_ServerEntity_HandOfZantor_SnapToPoint::GetDistanceSquaredAndNearestSnapToPosition(
		GetPosition(), m_fHoZSnapDistance, GetGuid());
	if (!m_pxNearestSnapPoint)
		return;
	m_fHoZSnapStartTime = Kelvo_Timers::s_fServerAbsoluteTime;
	// The full offset from start to point, kept so that each later position is worked out from
	// fixed ends and not from the previous frame.
	m_xSnapDisplacement = m_pxNearestSnapPoint->m_xPosition - GetPosition();
	if (m_pxDynamicObject)
		m_pxDynamicObject->ChangeType(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	SetFlag(m_uAllVandPhysicsObjectFlags, kuCheckingForHoZSnapPoints, false);
	// The squared distance is divided, not the distance: a far point takes disproportionately long.
	m_fHoZSnapDistance /= s_fHoZSnapSpeed;
	// The starting orientation is kept for the same reason: the turn is always measured from it.
	m_xHoZSnapRotation = QuatFromMatrix(GetOrientation());
}

// A straight line from the start to the point and a turn between the two orientations, by the
// fraction of the duration gone. A duration of 0 or less (the object already on the point) ends the
// snap at once: the fraction would be 0 / 0.
bool Vand_ServerEntity_PhysicsObject::MoveIntoSnapPoint()
{
	// The field now holds a duration, not a distance. At a snap speed of 4, an object 2 units away
	// gets 4 / 4 = 1, and one 4 units away gets 16 / 4 = 4.
	const f32 fDuration = m_fHoZSnapDistance;
	const f32 fElapsed = Kelvo_Timers::s_fServerAbsoluteTime - m_fHoZSnapStartTime;
	if (fDuration <= 0.0f || fElapsed > fDuration)
	{
		EndSnap();
		return true;
	}
	const f32 t = fElapsed / fDuration;
	const Vand_ServerEntity_HandOfZantor_SnapToPoint& rxPoint = *m_pxNearestSnapPoint;
	Kelvo_Quat xTurn;
	xTurn.Slerp(m_xHoZSnapRotation, QuatFromMatrix(rxPoint.m_xOrientation), t);
	// Works back from the point by the part of the offset still to go. With the point at x = 10,
	// the start at x = 6 and t = 0.25, x is 10 - 4 * 0.75 = 7.
	SetPosition(rxPoint.m_xPosition - m_xSnapDisplacement * (1.0f - t));
	SetOrientation(MatrixFromQuat(xTurn));
	return false;
}

void Vand_ServerEntity_PhysicsObject::EndSnap()
{
	Vand_ServerEntity_HandOfZantor_SnapToPoint* pxPoint = m_pxNearestSnapPoint;
	// The point's exact place and orientation are written, because the last sliding step normally
	// stops a little short of them.
	SetPosition(pxPoint->m_xPosition);
	SetOrientation(pxPoint->m_xOrientation);
	u16 usEvent = kusEventSnappedTemporarily;
	if (pxPoint->DoObjectsSnapPermanently())
	{
		// A permanent snap ends the object's pickable life before the point is told; a temporary
		// one leaves it free to be taken again.
		SetCanBePickedUpByHandOfZantor(false);
		pxPoint->OnPermanentSnap(GetGuid());
		usEvent = kusEventSnappedPermanently;
	}
	else
		pxPoint->OnTemporarySnap(GetGuid());
	// Without the pointer, the next Update does not enter the slide again.
	m_pxNearestSnapPoint = nullptr;
	SetFlag(m_uAllVandPhysicsObjectFlags, kuCheckingForHoZSnapPoints, false);
	SetIsSnappedToHoZSnapPoint(true);
	// Sent last, when the flags, the pointer and the place already describe a snapped object.
	SendMessagesForEvent(usEvent);
}

// An actor touching the body keeps it awake; once it sleeps it freezes where it lies.
bool Vand_ServerEntity_PhysicsObject::WakeByActorsOrFreeze()
{
	// Waking comes before the sleep test below, so contact with an actor is taken into account in
	// the same frame. Reports that name no entity are skipped.
	for (const Kelvo_Physics_ObjectCollisionReport* pxReport = m_pxDynamicObject->GetObjectCollisionReportList(); pxReport;
		 pxReport = pxReport->m_pxNextReport)
		if (pxReport->m_uEntityGuid != NO_GUID && Vand_ServerEntity_Actor::FindEntity(pxReport->m_uEntityGuid))
			m_pxDynamicObject->WakeUp();
	if (!m_pxDynamicObject->IsAsleep())
		return false;
	m_pxDynamicObject->SetReportObjectCollisions(false);
	// Once the type has changed, Update no longer takes the dynamic branch, so the freeze and the
	// link recalculation it asks for happen once per rest.
	m_pxDynamicObject->ChangeType(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	return true;
}

void Vand_ServerEntity_PhysicsObject::RedoWaypointLinkBlocks()
{
	// The old blocks are lifted first, since the object has moved and would otherwise leave links
	// blocked where it used to be.
	BlockLinks(false);
	// The calculation needs its working state set up before it and shut down after it; the new
	// blocks are put in force only then.
	InitialiseWaypointLinkBlockCalculations(kuMaxLinksToBlock);
	CalculateWaypointLinkBlocks(true);
	ShutdownWaypointLinkBlockCalculations();
	BlockLinks(true);
	// An object that has come to rest stops looking for snap points, even if none took it, until
	// it is dropped again.
	SetFlag(m_uAllVandPhysicsObjectFlags, kuCheckingForHoZSnapPoints, false);
}
