/*
 * Simulates a body that tilts in X and Z about a fixed pivot, under its own weight and that of the
 * bodies resting on it. Each frame the update sums the torques, turns them into tilt speeds,
 * applies springs, drag and limits, and places the body so that its pivot stays at one world
 * point. The simulated tilt is kept apart from the shown one, which a scale from 0 to 1 flattens
 * towards the rest orientation. The starting state comes from a versioned chunk record; messages
 * switch the object on or off and start the flattening.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/SeeSaw/Vand_ServerEntity_SeeSaw.h"

#include <cmath>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ObjectCollisionReport.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject_ClientUpdate.h"

Kelvo_Hashed_List<Vand_ServerEntity_SeeSaw> Vand_ServerEntity_SeeSaw::s_xList(Vand_ServerEntity_SeeSaw::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateGameSeeSaw(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerEntity_SeeSaw::CreateFromChunkBuffer(rxData); }
Kelvo_Entity_Client* CreateGameSeeSawTwin(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_SeeSaw::Create(pxMsg); }

Kelvo_Vector_3 ReadVector(Kelvo_BE_Cursor& rxCursor)
{
	// Separate declarators are evaluated left to right, which fixes the read order; three reads
	// passed as constructor arguments could run in any order.
	const f32 x = rxCursor.ReadF32(), y = rxCursor.ReadF32(), z = rxCursor.ReadF32();
	return Kelvo_Vector_3(x, y, z);
}
Kelvo_Euler_3 ReadEuler(Kelvo_BE_Cursor& rxCursor)
{
	const Kelvo_Vector_3 v = ReadVector(rxCursor);
	return Kelvo_Euler_3(v.x, v.y, v.z);
}
f32 Sign(f32 f) { return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f); }

// The engine's orientation of Euler angles.
Kelvo_Matrix_3x3 FromEuler(f32 x, f32 y, f32 z)
{
	// The product Y times X times Z: a column vector is turned about Z first, then X, then Y.
	const f32 cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y), cz = std::cos(z), sz = std::sin(z);
	return Kelvo_Matrix_3x3(cy * cz + sx * sy * sz, -cy * sz + sx * sy * cz, cx * sy, cx * sz, cx * cz, -sx,
							-sy * cz + sx * cy * sz, sy * sz + sx * cy * cz, cx * cy);
}

// The torques of a weight at the offset from the pivot, at the tilts.
void AddTorque(f32 fWeight, const Kelvo_Vector_3& v, f32 rx, f32 rz, f32& rfTx, f32& rfTz)
{
	// Expands to weight * (y * sin(rx) + z * cos(rx)), the lever arm along Z after the tilt; the
	// next line does the same for X with rz. At zero tilt a weight of 100 at (0.5, 0, 2) adds 200
	// to X and 50 to Z. An offset of zero length adds nothing.
	rfTx += fWeight * std::sqrt(v.y * v.y + v.z * v.z) * std::sin(rx + std::atan2(v.z, v.y));
	rfTz += fWeight * std::sqrt(v.x * v.x + v.y * v.y) * std::sin(-rz + std::atan2(v.x, v.y));
}

// Drag above the threshold (always with a threshold of 0), then the tilt moved and held to its limits
// with the bounce.
void DragAndIntegrate(f32& rfSpeed, f32& rfTilt, f32 fDrag, f32 fThreshold, f32 fMin, f32 fMax, f32 fElasticity, f32 dt)
{
	// Only the speed beyond the threshold is damped, so drag alone slows the tilt towards the
	// threshold, not to rest. With drag 2, threshold 0.5, speed 1.5 and dt 0.1 the excess is 1 and
	// the new speed 1.3.
	if (fThreshold == 0.0f || std::fabs(rfSpeed) > fThreshold)
		rfSpeed -= fDrag * (rfSpeed - Sign(rfSpeed) * fThreshold) * dt;
	rfTilt += rfSpeed * dt;
	if (rfTilt > fMax || rfTilt < fMin)
	{
		// The tilt is put exactly on the limit and the speed reversed: a speed of 2 with
		// elasticity 0.25 leaves at -0.5, and an elasticity of 0 stops it dead.
		rfTilt = rfTilt > fMax ? fMax : fMin;
		rfSpeed = -rfSpeed * fElasticity;
	}
}
} // namespace
// Both creators are registered under the same classification, so a server object made from chunk
// data and the twin made from its update message belong together.
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_SeeSaw::CLASSIFICATION, CreateGameSeeSaw);
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ServerEntity_SeeSaw::CLASSIFICATION,
							  CreateGameSeeSawTwin);

Vand_ClientEntity_SeeSaw::Vand_ClientEntity_SeeSaw()
{
	Classification = Vand_ServerEntity_SeeSaw::CLASSIFICATION;
	SetEntityAlwaysMoves(true);
}

Kelvo_Entity_Client* Vand_ClientEntity_SeeSaw::Create(const Kelvo_Message* pxMsg)
{
	return Vand_CreateTwinFromUpdate<Vand_ClientEntity_SeeSaw, Vand_Message_PhysicalObject_ClientUpdate>(pxMsg);
}

Vand_ServerEntity_SeeSaw::Vand_ServerEntity_SeeSaw(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
	// The body is externally controlled: Update works out its motion and sets its position and
	// orientation itself.
	m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	if (m_pxDynamicObject)
	{
		m_pxDynamicObject->SetAssociatedEntityGuid(GetGuid());
		// Update finds its riders by walking these reports; without them only the see-saw's own
		// weight would act.
		m_pxDynamicObject->SetReportObjectCollisions(true);
	}
}

Vand_ServerEntity_SeeSaw::~Vand_ServerEntity_SeeSaw() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_SeeSaw::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	// The object is returned even when its record fails to read; the failure shows only in the
	// cursor's state.
	auto* pxSeeSaw = new Vand_ServerEntity_SeeSaw(rxData.GetGuid());
	pxSeeSaw->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxSeeSaw;
}

// The see-saw's own part is read whole before any of it is set.
void Vand_ServerEntity_SeeSaw::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	// This version covers the see-saw's own fields, though it stands before the base class's part.
	const u32 uVersion = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	Vand_ServerEntity_PhysicalObject::InitialiseFromChunkBuffer(rxCursor);
	if (rxCursor.Failed())
		return;
	const u32 uFlags = rxCursor.ReadU32();
	const Kelvo_Vector_3 xPivot = ReadVector(rxCursor), xPivotWorld = ReadVector(rxCursor);
	const Kelvo_Euler_3 xOrient = ReadEuler(rxCursor);
	const Kelvo_Vector_3 xCentreOfMass = ReadVector(rxCursor);
	f32 af[11];
	for (f32& rf : af)
		rf = rxCursor.ReadF32();
	// Fields that an older record lacks keep the members' present values. The thresholds came with
	// version 4 but sit in the middle of the record, so the order of these reads must not follow
	// the version numbers.
	f32 afThresholds[2] = {m_fXDragThreshold, m_fZDragThreshold};
	if (uVersion >= 4)
		for (f32& rf : afThresholds)
			rf = rxCursor.ReadF32();
	f32 afScales[3];
	for (f32& rf : afScales)
		rf = rxCursor.ReadF32();
	f32 afElasticities[2] = {m_fXElasticity, m_fZElasticity};
	if (uVersion >= 1)
		for (f32& rf : afElasticities)
			rf = rxCursor.ReadF32();
	Kelvo_Euler_3 xRelative = m_xRelativeOrient;
	f32 fScale = m_fOrientScale, fRate = m_fOrientScaleRate;
	if (uVersion >= 2)
	{
		xRelative = ReadEuler(rxCursor);
		fScale = rxCursor.ReadF32();
		fRate = rxCursor.ReadF32();
	}
	// The -1 of a record before version 3 means no proxy was stored: it skips the range check, and
	// the body keeps the proxy it has.
	const s32 iProxy = uVersion >= 3 ? s32(rxCursor.ReadU32()) : -1;
	if (rxCursor.Failed())
		return;
	// A stored value too large for s32 turns negative and is refused here as well, before it can
	// be cast to the enum.
	if (uVersion >= 3 && (iProxy < 0 || iProxy >= NUM_COLLISION_PROXIES))
	{
		Kelvo_LoadRefusal::Log("See-saw of GUID %u refused: its collision proxy %d is not 0 to 3\n", GetGuid(), iProxy);
		rxCursor.Fail();
		return;
	}
	m_uSeeSawFlags = uFlags;
	// The flags are already set whole, so this leaves their value as it is; it is called to bring
	// the hidden flag, the update settings and the body's ignore state into line with the active
	// bit.
	SetActive((uFlags & kuActive) != 0);
	m_xPivot = xPivot;
	m_xPivotWorld = xPivotWorld;
	m_xOrient = xOrient;
	m_xCentreOfMass = xCentreOfMass;
	// The indices follow the order in which WriteToChunkStream writes the mass, limits, speeds,
	// springs and drags.
	m_fMass = af[0];
	m_fMinX = af[1];
	m_fMaxX = af[2];
	m_fMinZ = af[3];
	m_fMaxZ = af[4];
	m_fXSpeed = af[5];
	m_fZSpeed = af[6];
	m_fXSpring = af[7];
	m_fZSpring = af[8];
	m_fXDrag = af[9];
	m_fZDrag = af[10];
	m_fXDragThreshold = afThresholds[0];
	m_fZDragThreshold = afThresholds[1];
	m_fGScale = afScales[0];
	m_fXInertia = afScales[1];
	m_fZInertia = afScales[2];
	m_fXElasticity = afElasticities[0];
	m_fZElasticity = afElasticities[1];
	m_xRelativeOrient = xRelative;
	m_fOrientScale = fScale;
	m_fOrientScaleRate = fRate;
	if (uVersion >= 3 && m_pxDynamicObject)
		m_pxDynamicObject->SetCollisionProxy(COLLISION_PROXY(iProxy));
}

void Vand_ServerEntity_SeeSaw::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// Every optional field below is written unconditionally, so the layout suits the reader only
	// with a version of 4 or more. A new field needs a higher version and a matching conditional
	// read at the same place.
	rxStream << kuChunkVersion;
	Vand_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
	rxStream << m_uSeeSawFlags << m_xPivot.x << m_xPivot.y << m_xPivot.z << m_xPivotWorld.x << m_xPivotWorld.y << m_xPivotWorld.z
			 << m_xOrient.x << m_xOrient.y << m_xOrient.z << m_xCentreOfMass.x << m_xCentreOfMass.y << m_xCentreOfMass.z << m_fMass
			 << m_fMinX << m_fMaxX << m_fMinZ << m_fMaxZ << m_fXSpeed << m_fZSpeed << m_fXSpring << m_fZSpring << m_fXDrag << m_fZDrag
			 << m_fXDragThreshold << m_fZDragThreshold << m_fGScale << m_fXInertia << m_fZInertia << m_fXElasticity << m_fZElasticity
			 << m_xRelativeOrient.x << m_xRelativeOrient.y << m_xRelativeOrient.z << m_fOrientScale << m_fOrientScaleRate
			 << s32(m_pxDynamicObject ? s32(m_pxDynamicObject->GetCollisionProxy()) : 0);
}

void Vand_ServerEntity_SeeSaw::SetActive(bool bActive)
{
	m_uSeeSawFlags = bActive ? m_uSeeSawFlags | kuActive : m_uSeeSawFlags & ~kuActive;
	// The hidden flag changes before either branch makes its client update, so the message is
	// built from the new state.
	SetPhysicalObjectFlags(bActive ? m_uPhysicalObjectFlags & ~kuFlagHidden : m_uPhysicalObjectFlags | kuFlagHidden);
	if (bActive)
	{
		SetAlwaysUpdateClient(true);
		SetNeverUpdates(false);
		MakeClientUpdateMessage();
	}
	else
	{
		// The last update is made before client updates are switched off.
		MakeClientUpdateMessage();
		SetNeverUpdateClient();
		SetNeverUpdates(true);
	}
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetIgnore(!bActive);
}

bool Vand_ServerEntity_SeeSaw::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_ACTIVATE:
		// A repeated activation or deactivation does nothing, so it makes no further client
		// update.
		if (!IsActive())
			SetActive(true);
		return true;
	case MSG_DEACTIVATE:
		if (IsActive())
			SetActive(false);
		return true;
	case MSG_FLATTEN:
		// The payload is a float duration and a direction byte. A shorter one is ignored but still
		// counts as handled.
		if (pxMsg->GetDataSize() >= 5 && pxMsg->GetData())
		{
			const auto* pucData = static_cast<const u8*>(pxMsg->GetData());
			Kelvo_BE<f32> fDuration;
			std::memcpy(&fDuration, pucData, sizeof(fDuration));
			f32 fSeconds = fDuration;
			// Written as a negated comparison so that a NaN also becomes the minimum, which keeps
			// the division below from using it.
			if (!(fSeconds >= kfMinFlattenDuration))
				fSeconds = kfMinFlattenDuration;
			// The rate is for the full way between 0 and 1. A duration of 2 with a non-zero byte
			// gives -0.5 a second, flattening from 1 to 0 in 2 seconds; from a scale of 0.5 it
			// takes only 1. A zero byte brings the tilt back.
			m_fOrientScaleRate = (pucData[4] != 0 ? -1.0f : 1.0f) / fSeconds;
		}
		return true;
	default:
		return Vand_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	}
}

void Vand_ServerEntity_SeeSaw::Update()
{
	Vand_ServerEntity_PhysicalObject::Update();
	if (!m_pxDynamicObject)
		return;
	m_pxDynamicObject->SetUseAsRestFrame(true);
	const f32 dt = Kelvo_Timers::s_fGameTime;
	const f32 g = Kelvo_Physics_System::GetGravityScalar();
	f32 rx = m_xRelativeOrient.x, rz = m_xRelativeOrient.z;
	const f32 ry = m_xRelativeOrient.y;
	f32 tx = 0.0f, tz = 0.0f;
	AddTorque(m_fMass * g * m_fGScale, m_xCentreOfMass - m_xPivot, rx, rz, tx, tz);

	// Riders: centres of mass within the body's box widened in X and Z, anywhere above its origin.
	const Kelvo_Collision_Object* pxCollision = m_pxDynamicObject->m_pxCollisionObject;
	// Without a collision object the box is empty, and only the margins added below give it any
	// width.
	Kelvo_Bounding_Box xRiders = pxCollision ? pxCollision->m_xBoundingBox : Kelvo_Bounding_Box(0, 0, 0, 0, 0, 0);
	xRiders.MinX -= kfRiderMargin;
	xRiders.MaxX += kfRiderMargin;
	xRiders.MinZ -= kfRiderMargin;
	xRiders.MaxZ += kfRiderMargin;
	// Up is negative Y here, so the height range runs from -kfRiderHeight to 0; it replaces the
	// box's own Y range instead of widening it.
	xRiders.MinY = -kfRiderHeight;
	xRiders.MaxY = 0.0f;
	const Kelvo_Matrix_3x3& O = GetOrientation();
	const Kelvo_Vector_3& xPosition = GetPosition();
	for (const Kelvo_Physics_ObjectCollisionReport* pxReport = m_pxDynamicObject->GetObjectCollisionReportList(); pxReport;
		 pxReport = pxReport->m_pxNextReport)
	{
		const Kelvo_Physics_RigidBodyInstance* pxRider = Kelvo_Physics_RigidBodyInstance::GetInstance(pxReport->m_iPhysicsHandle);
		if (!pxRider)
			continue;
		const f32 fInvMass = pxRider->GetInvMass(false);
		// An inverse mass of 0 marks a body that cannot be moved; it has no finite weight and
		// would divide by zero below.
		if (!(fInvMass > 0.0f))
			continue;
		const Kelvo_Vector_3 p = pxRider->GetCentreOfMass().ToVector3() - xPosition;
		// Multiplies by the transposed orientation, which undoes the rotation and gives the
		// rider's offset in the see-saw's own axes, where the box and the pivot are defined.
		const Kelvo_Vector_3 q(O.e11 * p.x + O.e21 * p.y + O.e31 * p.z, O.e12 * p.x + O.e22 * p.y + O.e32 * p.z,
							   O.e13 * p.x + O.e23 * p.y + O.e33 * p.z);
		if (q.x < xRiders.MinX || q.x > xRiders.MaxX || q.y < xRiders.MinY || q.y > xRiders.MaxY || q.z < xRiders.MinZ ||
			q.z > xRiders.MaxZ)
			continue;
		// Dividing by the inverse mass gives the weight: 0.02 with a gravity scale of 1 and g of
		// 10 is 500. The offset is taken from the pivot, not from the body's origin.
		AddTorque(pxRider->GetGravityScale() / fInvMass * g, q - m_xPivot, rx, rz, tx, tz);
	}

	// A see-saw of no mass or inertia is not accelerated.
	const f32 fXMoment = m_fMass * m_fXInertia * m_fXInertia, fZMoment = m_fMass * m_fZInertia * m_fZInertia;
	// The inertia value acts as a length, squared and multiplied by the mass: mass 100 and inertia
	// 2 give 400, so a torque of 200 changes the speed by 0.5 a second each second. X is
	// subtracted and Z added because, with Y pointing down, a weight at +Z turns the body
	// negatively about X, and one at +X positively about Z.
	if (fXMoment != 0.0f)
		m_fXSpeed += (-tx / fXMoment) * dt;
	if (fZMoment != 0.0f)
		m_fZSpeed += (tz / fZMoment) * dt;
	// The springs pull towards zero relative tilt, using the tilt from the start of the frame; the
	// new speeds then move it below.
	m_fXSpeed -= rx * m_fXSpring * dt;
	m_fZSpeed -= rz * m_fZSpring * dt;
	DragAndIntegrate(m_fXSpeed, rx, m_fXDrag, m_fXDragThreshold, m_fMinX, m_fMaxX, m_fXElasticity, dt);
	DragAndIntegrate(m_fZSpeed, rz, m_fZDrag, m_fZDragThreshold, m_fMinZ, m_fMaxZ, m_fZElasticity, dt);
	m_xRelativeOrient = Kelvo_Euler_3(rx, ry, rz);
	// Taken before the scale moves on, so a change of scale shows one frame later.
	const f32 fShown = m_fOrientScale;
	// The scale moves only while the rate leads away from a limit already reached, and the clamp
	// catches the last step: 0.03 at -0.5 a second with dt 0.1 would give -0.02 and becomes 0.
	if ((m_fOrientScale > 0.0f && m_fOrientScaleRate < 0.0f) || (m_fOrientScale < 1.0f && m_fOrientScaleRate > 0.0f))
	{
		const f32 f = m_fOrientScale + m_fOrientScaleRate * dt;
		m_fOrientScale = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
	}
	// The scale shrinks only the shown tilt, while the simulation goes on with the full one; at 0
	// the body stands at m_xOrient. The position must come from this same matrix, or the pivot
	// would drift away from m_xPivotWorld as the body turns.
	const Kelvo_Matrix_3x3 xPlaced =
		FromEuler(rx * fShown + m_xOrient.x, ry * fShown + m_xOrient.y, rz * fShown + m_xOrient.z);
	// O' times the pivot, row by row: the vector-times-matrix form of the maths helpers.
	SetPosition(m_xPivotWorld - m_xPivot * xPlaced);
	SetOrientation(xPlaced);
}
