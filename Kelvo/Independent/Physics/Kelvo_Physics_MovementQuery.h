#pragma once
// A movement query: how far an oriented box can travel along a displacement before it touches the
// static world or a body, sliding along what it touches for up to ten legs, without changing
// anything. Build a query and construct a Kelvo_Physics_MovementQuery_Results from it, which runs it.
//
// The box's centre is an offset from the reference point that starts at m_xStartPosition; its
// orientation is in world axes. Against the static world it is swept as itself or as a group or stack
// of spheres standing for it; bodies are always met with the box. Bodies are tested only when the
// static, externally controlled or dynamic flag is set: actors alone enable nothing.
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"

class Kelvo_Physics_MovementQuery
{
public:
	enum KELVO_PMQ_COLLISION_PROXY : u32
	{
		KELVO_PMQCP_OBB = 0,
		KELVO_PMQCP_SPHERE = 1,
		KELVO_PMQCP_SPHERESTACK = 2
	};

	// The flag word, from its top bit down.
	static constexpr u16 kusStopAtFirstCollision = 0x8000;
	static constexpr u16 kusCollideWithStaticObjects = 0x4000;
	static constexpr u16 kusCollideWithExternalControlObjects = 0x2000;
	static constexpr u16 kusCollideWithActorObjects = 0x1000;
	static constexpr u16 kusCollideWithEnvironment = 0x0800;
	static constexpr u16 kusCollideWithDynamicObjects = 0x0400;

	Kelvo_AVector3 m_xStartPosition;
	Kelvo_AVector3 m_xDisplacement; // world units, not per time
	Kelvo_OBB m_xOBB;
	KELVO_PMQ_COLLISION_PROXY m_eCollisionProxy;
	int m_iHandleToIgnore; // body number to pass through, -1 for none
	u16 m_usFlagsToIgnore; // world faces whose effective flags meet this are passed through
	u16 m_usFlags;
	u32 m_uCollisionGroups;
	u32 m_uCollisionGroupsToCollideWith;

	Kelvo_Physics_MovementQuery(const Kelvo_AVector3& xStart, const Kelvo_AVector3& xDisplacement, const Kelvo_OBB& xOBB,
								KELVO_PMQ_COLLISION_PROXY eProxy, u16 usFlagsToIgnore, bool bStopAtFirstCollision,
								bool bCollideWithStaticObjects, bool bCollideWithExternalControlObjects,
								bool bCollideWithActorObjects, bool bCollideWithEnvironment,
								bool bCollideWithDynamicObjects, u32 uCollisionGroups, u32 uCollisionGroupsToCollideWith);

	void SetHandleToIgnore(int iHandle) { m_iHandleToIgnore = iHandle; }
	int GetHandleToIgnore() const { return m_iHandleToIgnore; }
	const Kelvo_AVector3& GetStartPosition() const { return m_xStartPosition; }
	const Kelvo_AVector3& GetDisplacement() const { return m_xDisplacement; }
	const Kelvo_OBB& GetOBB() const { return m_xOBB; }
	KELVO_PMQ_COLLISION_PROXY GetCollisionProxy() const { return m_eCollisionProxy; }
	u16 GetFlagsToIgnore() const { return m_usFlagsToIgnore; }
	bool GetStopAtFirstCollision() const { return (m_usFlags & kusStopAtFirstCollision) != 0; }
	bool GetCollideWithStaticObjects() const { return (m_usFlags & kusCollideWithStaticObjects) != 0; }
	bool GetCollideWithExternalControlObjects() const { return (m_usFlags & kusCollideWithExternalControlObjects) != 0; }
	bool GetCollideWithActorObjects() const { return (m_usFlags & kusCollideWithActorObjects) != 0; }
	bool GetCollideWithEnvironment() const { return (m_usFlags & kusCollideWithEnvironment) != 0; }
	bool GetCollideWithDynamicObjects() const { return (m_usFlags & kusCollideWithDynamicObjects) != 0; }
	u32 GetCollisionGroups() const { return m_uCollisionGroups; }
	u32 GetCollisionGroupsToCollideWIth() const { return m_uCollisionGroupsToCollideWith; }
};
