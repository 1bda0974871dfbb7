#pragma once
// A conveyor: an oriented box that carries every dynamic body and actor overlapping it at a fixed
// velocity. Each step it moves such a body by the step's share of the velocity with the body's own
// placement, without a sweep (the body's contacts, pairings and cached world are dropped and the step
// sees it move), and wakes it, so a body on a conveyor never sleeps there. Static and externally
// controlled bodies are not carried.
#include "Kelvo/Independent/Physics/ForceFields/Kelvo_Physics_ForceField.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"

class Kelvo_Physics_ForceField_Conveyor : public Kelvo_Physics_ForceField
{
public:
	static constexpr u32 kuNumberOfStreaks = 100;
	static constexpr u32 kuBoxColour = 0xFFFF0000;

	Kelvo_OBB m_xOBB;			// the region, world space
	Kelvo_AVector3 m_xVelocity; // units per second

	Kelvo_Physics_ForceField_Conveyor(const Kelvo_AVector3& xVelocity, const Kelvo_OBB& xVolume);

	void Update() override;
	// The region's box in red and 100 short streaks drifting along the velocity through it.
	void DebugRender() override;

private:
	// Streak i's start: a fixed scattered point of the box carried along the velocity by fTime and
	// wrapped back into the box.
	Kelvo_AVector3 StreakStart(u32 i, f32 fTime) const;
};
