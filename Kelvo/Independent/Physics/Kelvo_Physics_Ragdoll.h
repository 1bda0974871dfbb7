#pragma once
// One ragdoll: a limp body of point masses on some bones of a skeleton. Nothing in the program makes
// one yet, so this holds what the world step and the reset rely on: its sleep state, the step and
// sleep test it is asked for, and its cache of the static world, which its destruction empties. The
// solver comes with the ragdolls themselves.
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"

class Kelvo_Physics_Ragdoll
{
public:
	Kelvo_Physics_EnvironmentCache m_xEnvironmentCache;
	bool m_bAsleep = true;
	f32 m_fTimeMotionless = 0.0f;
	f32 m_fTimeInContact = 0.0f;

	Kelvo_Physics_Ragdoll() = default;
	~Kelvo_Physics_Ragdoll() { m_xEnvironmentCache.Reset(); }
	Kelvo_Physics_Ragdoll(const Kelvo_Physics_Ragdoll&) = delete;
	Kelvo_Physics_Ragdoll& operator=(const Kelvo_Physics_Ragdoll&) = delete;

	bool IsAsleep() const { return m_bAsleep; }
	// One fixed step and the sleep test after it; a ragdoll without nodes has nothing to move and
	// nothing to keep it awake.
	void Update() {}
	void CheckSleepiness() { m_bAsleep = true; }
};
