#pragma once
// The registry of vehicles that the world step updates once per step, after the ragdolls. A vehicle
// is a polymorphic record known by a GUID; nothing in this program makes one, so the registry stays
// empty, but the step walks it all the same.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"

class Kelvo_Physics_Vehicle
{
public:
	static constexpr u32 kuHashSize = 4;

	u32 m_uGuid = 0;

	virtual ~Kelvo_Physics_Vehicle() = default;
	// One physics step of the vehicle.
	virtual void Update() {}
	virtual void DebugRender() {}

	u32 GetGuid() const { return m_uGuid; }

	// Calls every registered vehicle's Update; a vehicle may leave the registry from its update.
	static void UpdateAll();

	static Kelvo_Hashed_List<Kelvo_Physics_Vehicle> s_xVehicleList;
};
