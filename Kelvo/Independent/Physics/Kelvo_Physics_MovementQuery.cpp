/*
 * Packs the arguments of a movement query into its fields, with the six yes-or-no choices folded
 * into one 16-bit word. No sweep is run here.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery.h"

namespace
{
u16 Flag(bool b, u16 usMask) { return b ? usMask : 0; }
} // namespace

// Each choice has its own bit, so stopping at the first collision and meeting only the world gives
// 0x8000 | 0x0800 = 0x8800. A body to ignore is set afterwards with SetHandleToIgnore, before the
// results are constructed.
Kelvo_Physics_MovementQuery::Kelvo_Physics_MovementQuery(
	const Kelvo_AVector3& xStart, const Kelvo_AVector3& xDisplacement, const Kelvo_OBB& xOBB,
	KELVO_PMQ_COLLISION_PROXY eProxy, u16 usFlagsToIgnore, bool bStopAtFirstCollision, bool bCollideWithStaticObjects,
	bool bCollideWithExternalControlObjects, bool bCollideWithActorObjects, bool bCollideWithEnvironment,
	bool bCollideWithDynamicObjects, u32 uCollisionGroups, u32 uCollisionGroupsToCollideWith)
	: m_xStartPosition(xStart), m_xDisplacement(xDisplacement), m_xOBB(xOBB), m_eCollisionProxy(eProxy),
	  m_iHandleToIgnore(-1), m_usFlagsToIgnore(usFlagsToIgnore),
	  m_usFlags(Flag(bStopAtFirstCollision, kusStopAtFirstCollision) |
				Flag(bCollideWithStaticObjects, kusCollideWithStaticObjects) |
				Flag(bCollideWithExternalControlObjects, kusCollideWithExternalControlObjects) |
				Flag(bCollideWithActorObjects, kusCollideWithActorObjects) |
				Flag(bCollideWithEnvironment, kusCollideWithEnvironment) |
				Flag(bCollideWithDynamicObjects, kusCollideWithDynamicObjects)),
	  m_uCollisionGroups(uCollisionGroups), m_uCollisionGroupsToCollideWith(uCollisionGroupsToCollideWith)
{
}
