/*
 * Runs the server side of a power in which a character steers a floating display hand that carries
 * objects. A start message records the character, tells the clients and triggers the power. From
 * then on client state reports supply the hand's horizontal velocity, heading and held object, and
 * Update acts on them each frame: it takes or drops the object, carries it along and sets the
 * vertical velocity that holds the hover height. Updates sent back name the display hand, its
 * animation and the object below it that could be taken. A report without the active bit ends the
 * power.
 */
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery_Results.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor_Hand.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor_SnapToPoint.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_Msg_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"

namespace
{
Kelvo_Entity_Server* CreateHandOfZantor(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ServerEntity_HandOfZantor::CreateFromChunkBuffer(rxData);
}

constexpr f32 kfPi = 3.14159265f;
// World y grows downward, so a point below is at a larger y and a lift is a negative y offset.
const Kelvo_Vector_3 kxDown(0.0f, 1.0f, 0.0f);

// The character that steers the power, when it is a live Wenn.
Vand_ServerEntity_Wenn* FindWenn(u32 uGuid)
{
	if (uGuid == Kelvo_Entity::NO_GUID)
		return nullptr;
	// A character already marked for destruction counts as absent, so callers get null rather than
	// a pointer about to go stale.
	return Vand_ServerEntity_Wenn::s_xList.Find(uGuid, [](const Vand_ServerEntity_Wenn& rx) { return !rx.IsReadyToBeDestroyed(); });
}

// The body's collision box in its own frame; empty without a shape.
Kelvo_Bounding_Box CollisionBox(const Kelvo_Physics_Object& rxBody)
{
	// Once moved to the object's position, this zero-sized box still works in the distance test,
	// as a single point.
	if (!rxBody.m_pxCollisionObject)
		return Kelvo_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
	return rxBody.m_pxCollisionObject->m_xBoundingBox;
}

// The box moved by the offset.
Kelvo_Bounding_Box Moved(const Kelvo_Bounding_Box& xBox, const Kelvo_Vector_3& xOffset)
{
	// Only shifts the limits, so a rotated box must first be made axis-aligned with FromOBB, as
	// ReleaseNeighbours does.
	return Kelvo_Bounding_Box(xBox.MinX + xOffset.x, xBox.MaxX + xOffset.x, xBox.MinY + xOffset.y, xBox.MaxY + xOffset.y,
							  xBox.MinZ + xOffset.z, xBox.MaxZ + xOffset.z);
}

// The orientation turned about the vertical only: the Euler angles (0, yaw, 0).
Kelvo_Matrix_3x3 Heading(f32 fYaw)
{
	Kelvo_Matrix_3x3 xOrientation;
	Kelvo_Euler_3(0.0f, fYaw, 0.0f).ToMatrix(xOrientation);
	return xOrientation;
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_HandOfZantor::CLASSIFICATION,
							  CreateHandOfZantor);

Kelvo_Hashed_List<Vand_ServerEntity_HandOfZantor> Vand_ServerEntity_HandOfZantor::s_xList(Vand_ServerEntity_HandOfZantor::kuHashSize);

Vand_ServerEntity_HandOfZantor::Vand_ServerEntity_HandOfZantor(u32 uGuid) : Kelvo_ServerEntity_ActivatableWithPosition(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_HandOfZantor::~Vand_ServerEntity_HandOfZantor()
{
	m_uHoZActiveCount = 0;
	// A Wenn still steering this hand lets it go, so that his next frame does not read it.
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Wenn> xIt(Vand_ServerEntity_Wenn::s_xList); !xIt.Done(); xIt.Next())
		if (xIt.GetCurrent()->m_pxHoZInstance == this)
			xIt.GetCurrent()->m_pxHoZInstance = nullptr;
	s_xList.Remove(this);
}

Kelvo_Entity_Server* Vand_ServerEntity_HandOfZantor::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxHand = new Vand_ServerEntity_HandOfZantor(rxData.GetGuid());
	// The base class's data comes first in the chunk and both readers advance the same cursor, so
	// these two calls must keep the order that WriteToChunkStream writes in.
	pxHand->Kelvo_ServerEntity_ActivatableWithPosition::InitialiseFromChunkBuffer(rxData.Cursor());
	pxHand->ReadRecord(rxData.Cursor());
	return pxHand;
}

void Vand_ServerEntity_HandOfZantor::ReadRecord(Kelvo_BE_Cursor& rxCursor)
{
	// The layout depends on the version: below 1 nothing more is read and the defaults stay, 1
	// adds the hover height, 2 adds a single flag byte, and from 3 on a full flag word replaces
	// that byte.
	const s32 iVersion = rxCursor.ReadS32();
	if (iVersion >= 1)
		m_fHandHoverHeight = rxCursor.ReadF32();
	// Only bit 0 of the old byte counts: 0x05 gives kuFixedCameraRotation, 0x04 gives no flags.
	if (iVersion == 2)
		m_uSaveFlags = (rxCursor.Read<u8>() & 1) ? kuFixedCameraRotation : 0;
	if (iVersion >= 3)
		m_uSaveFlags = rxCursor.ReadU32();
}

void Vand_ServerEntity_HandOfZantor::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	Kelvo_ServerEntity_ActivatableWithPosition::WriteToChunkStream(rxStream);
	// Writes the full flag word, the layout ReadRecord expects from version 3 on. A new field
	// needs a higher kiVersion and a matching branch there, or older chunks would be misread.
	rxStream << kiVersion << m_fHandHoverHeight << m_uSaveFlags;
}

Vand_ServerEntity_HandOfZantor* Vand_ServerEntity_HandOfZantor::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_HandOfZantor& rx) { return !rx.IsReadyToBeDestroyed(); });
}

bool Vand_ServerEntity_HandOfZantor::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	// True means the message was one of these three kinds, even when its handler ignored it
	// because of the current state or a missing payload.
	switch (pxMsg->GetMsgID())
	{
	case MSG_CLIENT_STATE:
		HandleClientState(pxMsg);
		return true;
	case MSG_START:
		HandleStart(pxMsg);
		return true;
	case MSG_ALLOW_DROP:
		HandleAllowDrop(pxMsg);
		return true;
	default:
		return false;
	}
}

void Vand_ServerEntity_HandOfZantor::HandleClientState(const Kelvo_Message* pxMsg)
{
	// Extract_Zantor copies the active bit from the report, so without this check a late report
	// could switch an ended power back on without going through Start.
	if (!m_bActive || !IsHoZActive())
		return;
	const auto* pxState = pxMsg->GetPayload<Vand_HandOfZantor_ClientToServer_Message>();
	if (!pxState)
		return;
	pxState->Extract_Zantor(this, pxMsg->SentTime);
	// The power was active on entry, so an inactive state here means this very report cleared the
	// bit.
	if (!IsHoZActive())
		End();
}

void Vand_ServerEntity_HandOfZantor::End()
{
	// Undoes the update settings made by Start, so the entity goes quiet until it is triggered
	// again.
	SetAlwaysUpdateClient(false);
	SetNeverUpdates(true);
	// The count is unsigned; taking one from zero would wrap it to a huge value.
	if (m_uHoZActiveCount > 0)
		--m_uHoZActiveCount;
	if (m_pxTheHand)
	{
		m_pxTheHand->SetThisAndClientsAsDestroyed();
		m_pxTheHand = nullptr;
	}
	// Lets go even while drops are disabled, because the IsObjectDropEnabled test is in Update and
	// not in DropObject. Otherwise the object would stay under external control with nothing
	// moving it.
	if (m_pxObjectHolding)
		DropObject();
}

// Without the payload the start changes nothing.
void Vand_ServerEntity_HandOfZantor::HandleStart(const Kelvo_Message* pxMsg)
{
	// A second start during a running power is ignored, so the steering character cannot change
	// halfway.
	if (!m_bActive || IsHoZActive())
		return;
	const auto* pxStart = pxMsg->GetPayload<Vand_Msg_Hand_Of_Zantor>();
	if (!pxStart)
		return;
	// A recorded port user takes precedence over the player named in the message. It is cleared
	// once used, so that it decides one start only.
	if (s_uPlayerLastUsedAPortGuid != 0)
	{
		m_uWennGuid = s_uPlayerLastUsedAPortGuid;
		s_uPlayerLastUsedAPortGuid = 0;
	}
	else
		m_uWennGuid = pxStart->m_uTriggeredPlayer;
	const u32 uCameraVolumeGuid = pxStart->m_uCameraVolumeGuid;

	// Sent before the start message because a client makes its half of the hand from the first
	// update it receives, and the start message is addressed to that half.
	MakeClientUpdateMessage(true);
	if (Kelvo_Message* pxToClients = Kelvo_Network::CreateMessage(MSG_START, sizeof(Vand_Msg_Hand_Of_Zantor), 0, nullptr))
	{
		auto* pxData = pxToClients->GetPayloadToFill<Vand_Msg_Hand_Of_Zantor>();
		pxData->m_uTriggeredPlayer = m_uWennGuid;
		pxData->m_uCameraVolumeGuid = uCameraVolumeGuid;
		// The start is sent once and not repeated, so it must not be lost.
		pxToClients->UseGuaranteedDelivery();
		Send(pxToClients, kuToClients);
	}
	OnTrigger();
}

// Without the payload nothing changes and nothing is passed on.
void Vand_ServerEntity_HandOfZantor::HandleAllowDrop(const Kelvo_Message* pxMsg)
{
	const auto* pxAllow = pxMsg->GetPayload<Vand_Msg_HandOfZantor_AllowDrop>();
	if (!pxAllow)
		return;
	// Only the lowest bit of the payload field is read. While the flag is off, Update keeps
	// holding the object even after the client reports an empty hand.
	SetZantorFlag(kuObjectDropEnabled, (pxAllow->m_bAllowDrop & 1) != 0);
	Kelvo_Network::Forward(pxMsg, kuToClients, GetGuid(), true);
}

void Vand_ServerEntity_HandOfZantor::Start()
{
	SetAlwaysUpdateClient(true);
	// Update must run while the power is on, since it alone carries the object and keeps the hover
	// height.
	SetNeverUpdates(false);
	SetZantorFlag(kuHoZActive, true);
	++m_uHoZActiveCount;
	// A flag left over from an earlier run would go out in the next update and tell the client to
	// leave the power at once.
	SetZantorFlag(kuDeactivating, false);

	// An existing display hand is reused with the body settings it has; the block below sets up a
	// new one only.
	Vand_ServerEntity_HandOfZantor_Hand* pxHand = Vand_ServerEntity_HandOfZantor_Hand::s_pxTheHand;
	if (!pxHand)
	{
		pxHand = new Vand_ServerEntity_HandOfZantor_Hand;
		pxHand->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		pxHand->m_uSkinID = kuDisplayHandSkin;
		pxHand->m_uAnimID = 0;
		// The flag word follows the skin, so that the twins make the model from it.
		pxHand->SetPhysicalObjectFlags(pxHand->m_uPhysicalObjectFlags);
		pxHand->ResetCollisionObject();
		if (Kelvo_Physics_Object* pxBody = pxHand->m_pxDynamicObject)
		{
			// Update supplies the vertical velocity itself, so gravity would pull against it. The
			// body also ignores dynamic and externally controlled objects, because a held object
			// is placed at the hand's own position and would otherwise collide with it.
			pxBody->SetGravityScale(0.0f);
			pxBody->SetIgnoreDynamicObjects(true);
			pxBody->SetIgnoreExternalControlObjects(true);
			pxBody->SetAxisConstraint(Kelvo_Physics_Object::AXIS_CONSTRAINT_LOCK_Y_VERTICAL);
		}
	}
	m_pxTheHand = pxHand;
	Kelvo_Physics_Object* pxBody = pxHand->m_pxDynamicObject;
	// Done for a reused hand as well: polygons carrying flag 0x2000 are taken out of the ignore
	// set, so they block the hand.
	if (pxBody)
		pxBody->SetFlagsOfPolysToIgnore(u16(pxBody->GetFlagsOfPolysToIgnore() & ~0x2000u));

	if (Vand_ServerEntity_Wenn* pxWenn = FindWenn(m_uWennGuid))
		pxWenn->StartUsingHandOfZantor(this);

	// Needed before the placement below and by each later Update, which both subtract it from the
	// height.
	m_fMarkerYOffset = MarkerHeightOfDisplayHandModel();

	// The display hand's marker is placed the hover height above the ground below the entity.
	const f32 fGround = GroundDistance(m_xPosition);
	if (fGround >= 0.0f && pxBody)
	{
		// With the entity at y 10, ground 6 below, a hover height of 2 and a marker offset of 0.5,
		// the hand goes to 10 + 6 - 2 - 0.5 = 13.5. Its marker is then at 14, which is 2 above the
		// ground at 16.
		const Kelvo_Vector_3 xPlace(m_xPosition.x, m_xPosition.y + fGround - m_fHandHoverHeight - m_fMarkerYOffset,
									m_xPosition.z);
		pxHand->TeleportTo(xPlace, pxHand->GetOrientation(), true);
	}
	m_uCurrentAnimHash = kuAnimIdle;
}

// The height of the display hand model's hover marker in model space: on a bone, the bone's rest
// rotation and translation applied to it.
f32 Vand_ServerEntity_HandOfZantor::MarkerHeightOfDisplayHandModel()
{
	const Kelvo_Hierarchy_Skin* pxSkin = Kelvo_Animation_System::s_xHandler.GetSkinByHash(kuDisplayHandSkin);
	if (!pxSkin || !pxSkin->MarkerPoint)
		return 0.0f;
	for (s32 i = 0; i < pxSkin->NumberOfMarkerPoints; ++i)
	{
		const Kelvo_Hierarchy_Marker_Point& rxMarker = pxSkin->MarkerPoint[i];
		if (rxMarker.uNameHash != kuHoverMarker)
			continue;
		const s32 iBone = rxMarker.BoneIndex;
		// Without a usable bone the marker's position is taken as being in model space already.
		if (iBone < 0 || iBone >= pxSkin->NumberOfBones || !pxSkin->BoneRestPosition || !pxSkin->BoneRestOrientation)
			return rxMarker.Position.y;
		// The rest orientation is kept transposed: applying its transpose turns into model space.
		const Kelvo_Vector_3 xModel =
			pxSkin->BoneRestOrientation[iBone].ApplyTranspose(rxMarker.Position) + pxSkin->BoneRestPosition[iBone];
		return xModel.y;
	}
	return 0.0f;
}

// Measures down to the environment only, so objects standing there do not count as ground. Returns
// -1 when nothing is hit within kfGroundRayLength; callers must test for a negative result before
// using it.
f32 Vand_ServerEntity_HandOfZantor::GroundDistance(const Kelvo_Vector_3& xFrom)
{
	Kelvo_LOS_InputData xRay;
	xRay.Initialise(xFrom, kxDown, NO_GUID, kfGroundRayLength);
	const Kelvo_LOS_OutputData* pxHit = Kelvo_LOS::TestAgainstEnvironment(&xRay);
	if (!pxHit || !pxHit->m_bHitEnvironment)
		return -1.0f;
	return pxHit->m_fDistanceToIntersection;
}

void Vand_ServerEntity_HandOfZantor::SetHandDirection(const Kelvo_Vector_3& xDirection)
{
	if (!m_pxTheHand)
		return;
	// Only x and z come from the client. The y component belongs to Update, which derives it from
	// the ground distance.
	m_xHandVelocity.x = xDirection.x;
	m_xHandVelocity.z = xDirection.z;
}

void Vand_ServerEntity_HandOfZantor::SetYRotation(f32 fYaw)
{
	// The display hand faces half a turn away from the reported yaw: a yaw of 0 gives a heading of
	// pi.
	if (m_pxTheHand)
		m_pxTheHand->SetOrientation(Heading(fYaw + kfPi));
}

u32 Vand_ServerEntity_HandOfZantor::GetDisplayHandGuid() const { return m_pxTheHand ? m_pxTheHand->GetGuid() : NO_GUID; }

const Kelvo_Vector_3& Vand_ServerEntity_HandOfZantor::GetHeldObjectPosition() const
{
	// The qualified call bypasses virtual dispatch, so this is the physics object's position
	// whatever the hand's class overrides. Without a display hand the entity's own position stands
	// in.
	return m_pxTheHand ? m_pxTheHand->Vand_ServerEntity_PhysicsObject::GetPosition() : m_xPosition;
}

void Vand_ServerEntity_HandOfZantor::Update()
{
	// Brings the held object in line with the GUID the client last reported. A GUID with nothing
	// held starts a pick-up, and NO_GUID with something held starts a drop, tried again each frame
	// until drops are enabled. A change straight from one GUID to another does nothing while the
	// first object is held.
	if (m_uHoldingObjectGuid != NO_GUID && !m_pxObjectHolding)
	{
		m_pxObjectHolding = Vand_ServerEntity_PhysicsObject::FindObject(m_uHoldingObjectGuid);
		// Only an object that allows the hand is taken, whatever the client reports.
		if (m_pxObjectHolding && !m_pxObjectHolding->CanBePickedUpByHandOfZantor())
			m_pxObjectHolding = nullptr;
		if (m_pxObjectHolding)
			PickupObject();
	}
	else if (m_uHoldingObjectGuid == NO_GUID && m_pxObjectHolding && IsObjectDropEnabled())
		DropObject();

	// The drop animation stays current until the client reports it as the last one finished; only
	// then does the hand go back to idle.
	if ((!m_pxObjectHolding || !m_pxTheHand) && m_uLastClientAnimPlayed == kuAnimDrop)
		m_uCurrentAnimHash = kuAnimIdle;

	if (!m_pxTheHand)
		return;
	const Kelvo_Vector_3 xHandPosition = m_pxTheHand->Vand_ServerEntity_PhysicsObject::GetPosition();
	if (m_pxObjectHolding)
	{
		// The held object is not simulated, so it is put at the hand's position anew each frame.
		m_pxObjectHolding->SetPosition(xHandPosition);
		if (!HasNoObjectRotation())
			m_pxObjectHolding->SetOrientation(m_pxTheHand->GetOrientation());
	}
	// The hand climbs or sinks toward its hover height at the height error per second.
	Kelvo_LOS_InputData xRay;
	xRay.Initialise(xHandPosition, kxDown, NO_GUID, kfGroundRayLength);
	const Kelvo_LOS_OutputData* pxHit = Kelvo_LOS::TestAgainstEnvironment(&xRay);
	// With the ground 5 below the hand, a hover height of 2 and a marker offset of 0.5, the
	// velocity is 2.5, which is downward. At a distance of 2 it is -0.5, upward. The speed shrinks
	// with the error, so the hand settles. Over no ground it keeps its height.
	m_xHandVelocity.y = pxHit && pxHit->m_bHitEnvironment
							? pxHit->m_fDistanceToIntersection - m_fHandHoverHeight - m_fMarkerYOffset
							: 0.0f;
	m_pxTheHand->SetLinVelocity(m_xHandVelocity);
}

void Vand_ServerEntity_HandOfZantor::DropObject()
{
	// Callers make sure that an object is held; the pointer is used without a test.
	Vand_ServerEntity_PhysicsObject* pxObject = m_pxObjectHolding;
	if (Kelvo_Physics_Object* pxBody = pxObject->m_pxDynamicObject)
	{
		// Hands the object back to the simulation so that it falls. A destructible one is also
		// armed to explode at its next collision.
		pxBody->ChangeType(KELVO_PHYSICS_OBJECT_DYNAMIC);
		if (Vand_ServerEntity_DestructibleObject* pxDestructible =
				Vand_ServerEntity_DestructibleObject::FindObject(pxObject->GetGuid()))
			pxDestructible->SetDestructibleFlag(Vand_ServerEntity_DestructibleObject::kuExplodeOnNextCollision, true);
	}
	pxObject->WakePhysicsObject();
	pxObject->OnHoZDropped();
	m_pxObjectHolding = nullptr;
	m_uCurrentAnimHash = kuAnimDrop;
}

void Vand_ServerEntity_HandOfZantor::PickupObject()
{
	Vand_ServerEntity_PhysicsObject* pxObject = m_pxObjectHolding;
	Kelvo_Physics_Object* pxBody = pxObject->m_pxDynamicObject;
	if (!pxBody)
		return;
	// Must come before the object moves: the neighbours are found around its resting place, and
	// Update puts it at the hand later in the same frame. An object taken for the first time
	// leaves its neighbours alone.
	if (pxObject->HasBeenPickedUpByHandOfZantor())
		ReleaseNeighbours(*pxObject);
	// Under external control the simulation no longer moves the body, so the positions set by
	// Update hold.
	if (pxBody->m_eType != KELVO_PHYSICS_OBJECT_EXTERNALCONTROL)
		pxBody->ChangeType(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	if (Vand_ServerEntity_HandOfZantor_SnapToPoint::OnUnsnap(pxObject->GetGuid()))
		pxObject->OnHoZTemporaryUnsnap();
	// Keeps the yaw and drops any tilt, so an object lying askew is carried upright: angles (0.3,
	// 1.2, 0) become (0, 1.2, 0).
	Kelvo_Euler_3 xEuler;
	xEuler.FromMatrix(pxObject->GetOrientation());
	if (!HasNoObjectRotation())
		pxObject->SetOrientation(Heading(xEuler.y));
	pxObject->WakePhysicsObject();
	pxObject->OnHoZPickedUp(GetGuid());
	// Speed left from before the pick-up is cleared, so that it does not act on the body once it
	// is released.
	pxBody->ZeroMomentum();
	pxObject->UpdateWaypointLinkBlocks(true);
	m_uCurrentAnimHash = kuAnimPickUp;
}

// Pickable objects resting on or beside the one taken away fall instead of floating.
void Vand_ServerEntity_HandOfZantor::ReleaseNeighbours(const Vand_ServerEntity_PhysicsObject& rxTaken)
{
	Kelvo_Bounding_Box xTakenBox;
	// The collision box is in the body's own frame, so it is first rotated into an axis-aligned
	// box and then moved to the object's position. The taken object must have a body; PickupObject
	// has checked that.
	xTakenBox.FromOBB(CollisionBox(*rxTaken.m_pxDynamicObject), rxTaken.GetOrientation(), false);
	xTakenBox = Moved(xTakenBox, rxTaken.GetPosition());
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_PhysicsObject> xIt(Vand_ServerEntity_PhysicsObject::s_xList); !xIt.Done();
		 xIt.Next())
	{
		Vand_ServerEntity_PhysicsObject* pxOther = xIt.GetCurrent();
		if (pxOther == &rxTaken || !pxOther->CanBePickedUpByHandOfZantor() || !pxOther->m_pxDynamicObject)
			continue;
		Kelvo_Bounding_Box xOtherBox;
		xOtherBox.FromOBB(CollisionBox(*pxOther->m_pxDynamicObject), pxOther->GetOrientation(), false);
		xOtherBox = Moved(xOtherBox, pxOther->GetPosition());
		// Both sides are squared distances, so kfNeighbourSqdDistance has to be given squared too.
		if (xTakenBox.GetSqdMinDistFromBB(xOtherBox) >= kfNeighbourSqdDistance)
			continue;
		// An object seated on a snap point keeps its external control and stays put; it is only
		// woken.
		if (pxOther->m_pxDynamicObject->m_eType == KELVO_PHYSICS_OBJECT_EXTERNALCONTROL && !pxOther->IsSnappedToHoZSnapPoint())
			pxOther->m_pxDynamicObject->ChangeType(KELVO_PHYSICS_OBJECT_DYNAMIC);
		pxOther->WakePhysicsObject();
	}
}

void Vand_ServerEntity_HandOfZantor::MakeClientUpdateMessage(bool bGuaranteed)
{
	// The candidate is worked out afresh for each message, so one the hand has moved away from is
	// not offered again. None is sought while something is held or while the client's last
	// finished animation is the pick-up.
	m_uObjectToPickUpGuid = NO_GUID;
	if (m_pxTheHand && !m_pxObjectHolding && m_uLastClientAnimPlayed != kuAnimPickUp)
	{
		// The ready pose lasts only while there is a candidate: it falls back to idle here and is
		// set again below if one is found.
		if (m_uCurrentAnimHash == kuAnimReady)
			m_uCurrentAnimHash = kuAnimIdle;
		if (const Vand_ServerEntity_PhysicsObject* pxCandidate = FindCandidate())
		{
			m_uCurrentAnimHash = kuAnimReady;
			m_uObjectToPickUpGuid = pxCandidate->GetGuid();
		}
	}
	Kelvo_Message* pxMsg =
		Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Vand_HandOfZantor_ServerToClient_Message), GetClassification(), nullptr);
	if (!pxMsg)
		return;
	auto* pxData = pxMsg->GetPayloadToFill<Vand_HandOfZantor_ServerToClient_Message>();
	*pxData = Vand_HandOfZantor_ServerToClient_Message{};
	pxData->FillIn_Zantor(this);
	if (bGuaranteed)
		pxMsg->UseGuaranteedDelivery();
	Send(pxMsg, kuToClients);
}

// The entity straight below the display hand, when it is a pickable object that can rise 1 m: never
// held, no body may be in the way; once held, only actors block it.
Vand_ServerEntity_PhysicsObject* Vand_ServerEntity_HandOfZantor::FindCandidate() const
{
	Kelvo_LOS_InputData xRay;
	// Passing the display hand's own GUID keeps the ray, which starts inside it, from hitting it.
	// The caller must have checked that there is a display hand.
	xRay.Initialise(m_pxTheHand->Vand_ServerEntity_PhysicsObject::GetPosition(), kxDown, m_pxTheHand->GetGuid(),
					kfGroundRayLength);
	const Kelvo_LOS_OutputData* pxHit = Kelvo_LOS::TestAgainstEntities(&xRay);
	if (!pxHit || pxHit->m_uHitEntity == 0 || pxHit->m_uHitEntity == NO_GUID)
		return nullptr;
	Vand_ServerEntity_PhysicsObject* pxObject = Vand_ServerEntity_PhysicsObject::FindObject(pxHit->m_uHitEntity);
	if (!pxObject || !pxObject->CanBePickedUpByHandOfZantor() || !pxObject->m_pxDynamicObject)
		return nullptr;

	const Kelvo_Physics_Object& rxBody = *pxObject->m_pxDynamicObject;
	Kelvo_AMatrix3x3 xAxes;
	xAxes.FromMat3(pxObject->GetOrientation());
	const Kelvo_AVector3 xStart(pxObject->GetPosition());
	// The box has no offset of its own because the query takes the object's position separately,
	// as xStart.
	const Kelvo_OBB xBox(CollisionBox(rxBody), Kelvo_Maths::ZeroAVector3, xAxes);
	const Kelvo_AVector3 xLift(0.0f, -kfLiftHeight, 0.0f);
	const bool bNeverHeld = !pxObject->HasBeenPickedUpByHandOfZantor();
	Kelvo_Physics_MovementQuery xQuery(xStart, xLift, xBox, Kelvo_Physics_MovementQuery::KELVO_PMQCP_OBB,
									   rxBody.GetFlagsOfPolysToIgnore(), true, bNeverHeld, bNeverHeld, true, false,
									   bNeverHeld, 0xFFFFFFFFu, 0xFFFFFFFFu);
	// The sweep starts inside the object's own body, which would block it at once if it were not
	// ignored.
	xQuery.SetHandleToIgnore(rxBody.m_iRigidBodyHandle);
	const Kelvo_Physics_MovementQuery_Results xResults(xQuery);
	// What is missing from the full lift: an object stopped after 0.4 of 1 m falls 0.6 short, 0.36
	// when squared. The tolerance is compared with that squared value.
	const Kelvo_Vector_3 xShort = (xStart + xLift).ToVector3() - xResults.GetEndPosition().ToVector3();
	return xShort.MagnitudeSquared() <= kfLiftTolerance ? pxObject : nullptr;
}

void Vand_HandOfZantor_ServerToClient_Message::FillIn_Zantor(const Vand_ServerEntity_HandOfZantor* pxHand)
{
	m_uDisplayHandGuid = pxHand->GetDisplayHandGuid();
	m_uCurrentAnim = pxHand->m_uCurrentAnimHash;
	m_uObjectToPickupGuid = pxHand->GetObjectPickupGuid();
	u32 uFlags = 0;
	if (pxHand->IsDeactivating())
		uFlags |= kuDeactivating;
	// The sense is reversed here: the entity stores that the camera is fixed, while the message
	// says that it may rotate.
	if (!pxHand->HasFixedCameraRotation())
		uFlags |= kuCameraRotationEnabled;
	m_uZantorMessageFlags = uFlags;
}

void Vand_HandOfZantor_ClientToServer_Message::Extract_Zantor(Vand_ServerEntity_HandOfZantor* pxHand, f32) const
{
	pxHand->SetHandDirection(m_xHandDirection.Get());
	pxHand->SetYRotation(m_fYRotation);
	// Takes over the active bit alone and leaves the server's other flags as they are.
	// HandleClientState looks at it right after this call to see whether the power has ended.
	pxHand->m_uZantorFlags = (m_bActive & 1) ? pxHand->m_uZantorFlags | Vand_ServerEntity_HandOfZantor::kuHoZActive
											 : pxHand->m_uZantorFlags & ~Vand_ServerEntity_HandOfZantor::kuHoZActive;
	// Only records what the client claims to hold; the next Update looks the object up and refuses
	// one that the hand may not take.
	pxHand->m_uHoldingObjectGuid = m_uObjectHolding;
	pxHand->m_uLastClientAnimPlayed = m_uLastAnimToFinish;
	// The entity itself follows the client's camera target, while the display hand moves
	// separately by its velocity.
	pxHand->m_xPosition = m_xCamTargetPosition.Get();
}
