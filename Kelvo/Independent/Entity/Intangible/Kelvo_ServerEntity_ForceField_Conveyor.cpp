/*
 * Runs a conveyor made of oriented volumes, with one physics force field for each. Create reads
 * the record first and then builds the fields from it; activation and deactivation afterwards just
 * switch the fields' active flags. The volume array and the field array run in parallel and share
 * m_uNumVolumes, so the fields have to be destroyed before the volumes or their count are
 * replaced.
 */
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_ForceField_Conveyor.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_OrientedVolumeStreams.h"
#include "Kelvo/Independent/Physics/ForceFields/Kelvo_Physics_ForceField_Conveyor.h"

namespace
{
Kelvo_Entity_Server* CreateConveyor(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_ForceField_Conveyor::Create(rxData.GetGuid(), rxData.Stream());
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_ForceField_Conveyor::CLASSIFICATION,
							  CreateConveyor);

Kelvo_Hashed_List<Kelvo_ServerEntity_ForceField_Conveyor> Kelvo_ServerEntity_ForceField_Conveyor::s_xList(kuHashSize);

Kelvo_ServerEntity_ForceField_Conveyor::Kelvo_ServerEntity_ForceField_Conveyor(u32 uGuid)
	: Kelvo_ServerEntity_ActivatableWithPosition(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Kelvo_ServerEntity_ForceField_Conveyor* Kelvo_ServerEntity_ForceField_Conveyor::Create(u32 uGuid, Kelvo_Chunk_Stream& rxStream)
{
	auto* pxConveyor = new Kelvo_ServerEntity_ForceField_Conveyor(uGuid);
	pxConveyor->ReadFromChunkStream(rxStream);
	// Must follow the read: MakeField uses the volumes, force, position and active state that it
	// sets.
	pxConveyor->CreatePhysicsFields();
	return pxConveyor;
}

Kelvo_ServerEntity_ForceField_Conveyor::~Kelvo_ServerEntity_ForceField_Conveyor()
{
	s_xList.Remove(this);
	// Needs m_uNumVolumes to still match the field array.
	DestroyPhysicsFields();
	delete[] m_pxVolumes;
}

Kelvo_Euler_3 Kelvo_ServerEntity_ForceField_Conveyor::AnglesFromDirection(const Kelvo_Vector_3& xDirection)
{
	Kelvo_Matrix_3x3 xOrientation;
	Kelvo_Maths::OrientationFromDirection(xOrientation, xDirection);
	Kelvo_Euler_3 xAngles;
	xAngles.FromMatrix(xOrientation);
	return xAngles;
}

// Takes ownership of the array and frees the old one. The fields must be gone by now, since their
// number is known only from the count changed here.
void Kelvo_ServerEntity_ForceField_Conveyor::ReplaceVolumes(Kelvo_OrientedVolume* pxVolumes, u32 uCount)
{
	delete[] m_pxVolumes;
	m_pxVolumes = pxVolumes;
	m_uNumVolumes = uCount;
}

void Kelvo_ServerEntity_ForceField_Conveyor::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	// A record newer than this class knows is left unread, and the entity keeps what it has.
	if (rxStream.HasReadFailed() || uVersion > kuVersion)
		return;
	Kelvo_ServerEntity_ActivatableWithPosition::ReadFromChunkStream(rxStream);
	// Read into locals first, so a stream that fails here leaves the force, angles and volumes as
	// they were.
	Kelvo_Vector_3 xForce(0.0f, 0.0f, 0.0f);
	Kelvo_Euler_3 xAngles(0.0f, 0.0f, 0.0f);
	u32 uCount = 0;
	rxStream >> xForce >> xAngles >> uCount;
	if (rxStream.HasReadFailed())
		return;
	m_xForce = xForce;
	// Both versions carry angles in the stream, but those of version 0 are read past and worked
	// out from the force's direction instead.
	m_xForceEuler = uVersion == 0 ? AnglesFromDirection(xForce) : xAngles;
	if (uCount == m_uNumVolumes)
	{
		Kelvo_OrientedVolumeStreams::ReadInto(rxStream, m_pxVolumes, uCount);
		return;
	}
	// The new array is read in full before the old fields and volumes are let go, so a failed read
	// keeps the old set.
	Kelvo_OrientedVolume* pxVolumes = Kelvo_OrientedVolumeStreams::ReadArray(rxStream, uCount);
	if (rxStream.HasReadFailed())
		return;
	// During Create no fields exist yet and Create builds them itself; building them here as well
	// would lose the first set.
	const bool bHadFields = m_ppxConveyor != nullptr;
	// Has to come before ReplaceVolumes: going from 3 volumes to 5, it would otherwise delete five
	// entries of an array of three.
	DestroyPhysicsFields();
	ReplaceVolumes(pxVolumes, uCount);
	if (bHadFields)
		CreatePhysicsFields();
}

void Kelvo_ServerEntity_ForceField_Conveyor::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuVersion;
	Kelvo_ServerEntity_ActivatableWithPosition::WriteToChunkStream(rxStream);
	// The count goes before the volumes because the reader needs it to know how many follow.
	rxStream << m_xForce << m_xForceEuler << m_uNumVolumes;
	Kelvo_OrientedVolumeStreams::Write(rxStream, m_pxVolumes, m_uNumVolumes);
}

// The box's half sizes, its centre moved by the entity's position (not turned by its orientation),
// and the quaternion's matrix taken by rows as written below.
Kelvo_Physics_ForceField_Conveyor* Kelvo_ServerEntity_ForceField_Conveyor::MakeField(const Kelvo_OrientedVolume& rxVolume) const
{
	const Kelvo_Bounding_Box& b = rxVolume.m_xBox;
	// A box from 2 to 6 in x on an entity at x = 10 has a half size of 2 and its centre at 14.
	const Kelvo_AVector3 xHalfExtents((b.MaxX - b.MinX) * 0.5f, (b.MaxY - b.MinY) * 0.5f, (b.MaxZ - b.MinZ) * 0.5f);
	const Kelvo_AVector3 xCentre((b.MinX + b.MaxX) * 0.5f + m_xPosition.x, (b.MinY + b.MaxY) * 0.5f + m_xPosition.y,
								 (b.MinZ + b.MaxZ) * 0.5f + m_xPosition.z);
	const f32 x = rxVolume.m_xOrient.x, y = rxVolume.m_xOrient.y, z = rxVolume.m_xOrient.z, w = rxVolume.m_xOrient.w;
	// Each row is the image of one axis, for a quaternion of unit length. A quarter turn about z
	// (z = w = 0.7071) gives a first row of (0, 1, 0), so x turns into y.
	const Kelvo_Matrix_3x3 xRows(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y),
								 2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x),
								 2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y));
	Kelvo_AMatrix3x3 xOrientation;
	xOrientation.FromMat3(xRows);
	auto* pxField = new Kelvo_Physics_ForceField_Conveyor(Kelvo_AVector3(m_xForce), Kelvo_OBB(xHalfExtents, xCentre, xOrientation));
	// A field built or rebuilt later starts in the entity's current state, as SetFieldsActive
	// reaches only fields that already exist.
	pxField->m_bIsActive = m_bActive;
	return pxField;
}

void Kelvo_ServerEntity_ForceField_Conveyor::CreatePhysicsFields()
{
	// Even with no volumes this gives a non-null array, so a null m_ppxConveyor means not built
	// rather than empty. Any earlier fields must have been destroyed, as the pointer is
	// overwritten.
	m_ppxConveyor = new Kelvo_Physics_ForceField_Conveyor*[m_uNumVolumes];
	for (u32 i = 0; i < m_uNumVolumes; ++i)
		m_ppxConveyor[i] = MakeField(m_pxVolumes[i]);
}

void Kelvo_ServerEntity_ForceField_Conveyor::DestroyPhysicsFields()
{
	if (!m_ppxConveyor)
		return;
	for (u32 i = 0; i < m_uNumVolumes; ++i)
		delete m_ppxConveyor[i];
	delete[] m_ppxConveyor;
	// The null makes a second call do nothing and keeps SetFieldsActive off the freed array.
	m_ppxConveyor = nullptr;
}

void Kelvo_ServerEntity_ForceField_Conveyor::SetFieldsActive(bool bActive)
{
	// Before the fields are built there is nothing to switch; MakeField copies m_bActive when they
	// are.
	if (!m_ppxConveyor)
		return;
	for (u32 i = 0; i < m_uNumVolumes; ++i)
		m_ppxConveyor[i]->m_bIsActive = bActive;
}

void Kelvo_ServerEntity_ForceField_Conveyor::OnActivation()
{
	Kelvo_ServerEntity_ActivatableWithPosition::OnActivation();
	SetFieldsActive(true);
}

void Kelvo_ServerEntity_ForceField_Conveyor::OnDeactivation()
{
	Kelvo_ServerEntity_ActivatableWithPosition::OnDeactivation();
	SetFieldsActive(false);
}
