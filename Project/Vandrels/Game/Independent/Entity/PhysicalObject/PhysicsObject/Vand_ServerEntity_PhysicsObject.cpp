#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

#include <cfloat>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor_SnapToPoint.h"

Kelvo_Hashed_List<Vand_ServerEntity_PhysicsObject> Vand_ServerEntity_PhysicsObject::s_xList(
	Vand_ServerEntity_PhysicsObject::kuHashSize);
f32 Vand_ServerEntity_PhysicsObject::s_fHoZSnapSpeed = 30.0f;

Vand_ServerEntity_PhysicsObject::Vand_ServerEntity_PhysicsObject(int iBBIndex)
	: Kelvo_Entity_Server(NO_GUID), Kelvo_ServerEntity_PhysicalObject(iBBIndex)
{
	m_xSnapFromOrientation.Identity();
	s_xList.Add(this);
}

Vand_ServerEntity_PhysicsObject::~Vand_ServerEntity_PhysicsObject() { s_xList.Remove(this); }

void Vand_ServerEntity_PhysicsObject::AddConsoleCommands()
{
	Kelvo_CommandConsole::AddVar(u"HandOfZantor.ObjectSnapSpeed", &s_fHoZSnapSpeed, FLT_MIN, FLT_MAX,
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
	if (m_uHandAttachedTo != NO_GUID)
		if (const Vand_ServerEntity_HandOfZantor* pxHand = Vand_ServerEntity_HandOfZantor::FindEntity(m_uHandAttachedTo))
			return pxHand->GetHeldObjectPosition();
	return Vand_ServerEntity_PhysicalObject::GetPosition();
}

void Vand_ServerEntity_PhysicsObject::Update()
{
	Vand_ServerEntity_PhysicalObject::Update();
	if (m_bCheckingForHoZSnapPoints)
		LookForSnapPoint();
	else if (m_pxNearestSnapPoint)
		MoveIntoSnapPoint();
}

void Vand_ServerEntity_PhysicsObject::LookForSnapPoint()
{
	f32 fSqdDistance = -1.0f;
	Vand_ServerEntity_HandOfZantor_SnapToPoint* pxPoint =
		Vand_ServerEntity_HandOfZantor_SnapToPoint::GetDistanceSquaredAndNearestSnapToPosition(GetPosition(), fSqdDistance,
																							   GetGuid());
	if (!pxPoint)
		return;
	m_bCheckingForHoZSnapPoints = false;
	m_pxNearestSnapPoint = pxPoint;
	if (m_pxDynamicObject && m_pxDynamicObject->m_eType != KELVO_PHYSICS_OBJECT_EXTERNALCONTROL)
		m_pxDynamicObject->ChangeType(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	m_xSnapFromPosition = GetPosition();
	m_xSnapFromOrientation = GetOrientation();
	m_fSnapTime = 0.0f;
	m_fSnapDuration = fSqdDistance / s_fHoZSnapSpeed;
	MoveIntoSnapPoint();
}

// The object slides and turns from where it was let go to the point; at the end it takes the point's
// place exactly and the point takes the object.
void Vand_ServerEntity_PhysicsObject::MoveIntoSnapPoint()
{
	Vand_ServerEntity_HandOfZantor_SnapToPoint* pxPoint = m_pxNearestSnapPoint;
	m_fSnapTime += Kelvo_Timers::s_fGameTime;
	if (m_fSnapTime < m_fSnapDuration)
	{
		const f32 t = m_fSnapTime / m_fSnapDuration;
		SetPosition(m_xSnapFromPosition + (pxPoint->m_xPosition - m_xSnapFromPosition) * t);
		Kelvo_Quat xTurn = QuatFromMatrix(m_xSnapFromOrientation);
		xTurn.Slerp(QuatFromMatrix(pxPoint->m_xOrientation), t);
		SetOrientation(MatrixFromQuat(xTurn));
		return;
	}
	m_pxNearestSnapPoint = nullptr;
	SetPosition(pxPoint->m_xPosition);
	SetOrientation(pxPoint->m_xOrientation);
	if (m_pxDynamicObject)
		m_pxDynamicObject->ZeroMomentum();
	if (pxPoint->DoObjectsSnapPermanently())
	{
		SetCanBePickedUpByHandOfZantor(false);
		pxPoint->OnPermanentSnap(GetGuid());
	}
	else
		pxPoint->OnTemporarySnap(GetGuid());
	m_bIsSnappedToHoZSnapPoint = true;
	SendMessagesForEvent(pxPoint->DoObjectsSnapPermanently() ? kusEventSnappedPermanently : kusEventSnappedTemporarily);
}

void Vand_ServerEntity_PhysicsObject::OnHoZDropped()
{
	m_pxNearestSnapPoint = nullptr;
	m_bCheckingForHoZSnapPoints = true;
	SendMessagesForEvent(kusEventDropped);
	m_uHandAttachedTo = NO_GUID;
}

void Vand_ServerEntity_PhysicsObject::OnHoZPickedUp(u32 uHandGuid)
{
	m_bCheckingForHoZSnapPoints = false;
	m_pxNearestSnapPoint = nullptr;
	SendMessagesForEvent(kusEventPickedUp);
	m_uHandAttachedTo = uHandGuid;
	m_bHasBeenPickedUpByHandOfZantor = true;
}

void Vand_ServerEntity_PhysicsObject::OnHoZTemporaryUnsnap()
{
	m_pxNearestSnapPoint = nullptr;
	m_bCheckingForHoZSnapPoints = false;
	m_bIsSnappedToHoZSnapPoint = false;
	SendMessagesForEvent(kusEventUnsnapped);
}
