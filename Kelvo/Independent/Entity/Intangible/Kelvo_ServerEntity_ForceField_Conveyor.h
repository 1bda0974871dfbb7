#pragma once
// The conveyor entity (classification 72): one physics conveyor field per oriented box, all carrying
// bodies along at the entity's velocity, switched on and off with the entity's activation. The
// entity owns its fields from its creation to its destruction; it has no client twin and does nothing
// each frame.
//
// Its level data and its save are one stream record: a version (1 written; above 1 the record ends
// there), the activatable-with-position stream part (its position offsets every box), the velocity,
// the velocity's direction as angles (version 0 derives them from the velocity instead of taking
// those read), the box count and the boxes. A field's orientation is the transpose of the matrix
// that the volume triggers take from the same quaternion, so a field turns the opposite way to a
// trigger box of the same record; levels are written for it.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Kelvo_OrientedVolume.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_ActivatableWithPosition.h"

class Kelvo_Physics_ForceField_Conveyor;

class Kelvo_ServerEntity_ForceField_Conveyor : public Kelvo_ServerEntity_ActivatableWithPosition
{
public:
	static constexpr u16 CLASSIFICATION = 72;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuVersion = 1;

	// The factory's maker: a new entity (active, at the origin, no boxes) reads the record, then makes
	// its fields.
	static Kelvo_ServerEntity_ForceField_Conveyor* Create(u32 uGuid, Kelvo_Chunk_Stream& rxStream);
	// Leaves the registry, deletes the fields, frees the boxes.
	~Kelvo_ServerEntity_ForceField_Conveyor() override;

	// One field per box, each active as the entity is.
	virtual void CreatePhysicsFields();
	virtual void DestroyPhysicsFields();
	virtual void SetFieldsActive(bool bActive);

	bool IsFilledFromChunkBuffer() const override { return false; }
	// On an entity that has fields, a record of the same box count leaves the fields as they were made;
	// one of another count makes them anew from the new boxes. A count the record does not hold
	// marks the stream failed and changes no box.
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	void OnActivation() override;
	void OnDeactivation() override;

	// The angles of a direction: those of the orientation that looks along it.
	static Kelvo_Euler_3 AnglesFromDirection(const Kelvo_Vector_3& xDirection);

	u32 GetNumberOfFields() const { return m_ppxConveyor ? m_uNumVolumes : 0; }
	const Kelvo_Physics_ForceField_Conveyor* GetField(u32 i) const { return m_ppxConveyor[i]; }

	Kelvo_Vector_3 m_xForce = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Euler_3 m_xForceEuler = Kelvo_Euler_3(0.0f, 0.0f, 0.0f);
	u32 m_uNumVolumes = 0;
	Kelvo_OrientedVolume* m_pxVolumes = nullptr;				// owned
	Kelvo_Physics_ForceField_Conveyor** m_ppxConveyor = nullptr; // owned, m_uNumVolumes fields

	static Kelvo_Hashed_List<Kelvo_ServerEntity_ForceField_Conveyor> s_xList;

private:
	explicit Kelvo_ServerEntity_ForceField_Conveyor(u32 uGuid);
	Kelvo_Physics_ForceField_Conveyor* MakeField(const Kelvo_OrientedVolume& rxVolume) const;
	void ReplaceVolumes(Kelvo_OrientedVolume* pxVolumes, u32 uCount);
};
