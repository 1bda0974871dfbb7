#pragma once
// A force field: a region that acts on the bodies inside it once per physics step. Every live field
// is in one registry, which the world step updates (after the rest frames, before the broadphase),
// the physics debug display draws, and the level reset empties. The conveyor is the one kind.
//
// A field has two deleters. Its owner (the conveyor entity) deletes its fields itself, and ResetAll
// deletes whatever is still registered; the destructor takes a field off the registry, so the
// entities' reset, which comes before the physics reset, leaves ResetAll only the fields nobody owns
// any more. A field deleted while the registry is walked is only marked, and its node freed when the
// walk ends.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"

class Kelvo_Physics_ForceField
{
public:
	static constexpr u32 kuHashSize = 4;

	u32 m_uGuid;
	bool m_bIsDestroyed; // to be deleted by the next UpdateAll
	bool m_bIsActive;	 // acts on bodies

	// Takes the next field number and enters the registry, active.
	Kelvo_Physics_ForceField();
	// Leaves the registry.
	virtual ~Kelvo_Physics_ForceField();
	Kelvo_Physics_ForceField(const Kelvo_Physics_ForceField&) = delete;
	Kelvo_Physics_ForceField& operator=(const Kelvo_Physics_ForceField&) = delete;

	// One step of the field's effect.
	virtual void Update() = 0;
	virtual void DebugRender() = 0;

	u32 GetGuid() const { return m_uGuid; }

	// Updates every active field, then deletes those marked destroyed.
	static void UpdateAll();
	// Deletes every field; field numbers start again at 0.
	static void ResetAll();
	// Draws every field, active or not.
	static void DebugRenderAll();
	static u32 GetNumberOfFields();

	static Kelvo_Hashed_List<Kelvo_Physics_ForceField> s_xForceFieldList;
	static u32 s_uNextGuid;
};
