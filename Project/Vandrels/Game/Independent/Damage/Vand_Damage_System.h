#pragma once
// The game's rules for dealing damage: a blow on a known target, and a fan (a horizontal cone in front
// of the attacker, as a punch or a swing) with allegiance, line-of-sight and blocking rules. Every
// attack ends in the damage message (0x8040, Vand_Msg_Damage) to the entity hit; the receiver decides
// what it does. Static, with no state between calls; main thread, inside the server's updates and
// message handling.
//
// An explosion hurts every physical object within its radius with a falloff, whatever its health.
// A fan measures to the nearest point of the target's collision box (a player's client body when the
// target is a playing character), horizontally for the range and vertically for the height. Targets
// must be destructible and alive; actors must be active and not downed, and the attacker's reaction
// to the target's side must allow the blow (peaceful needs flag 0x04, neutral 0x08). A blocking actor
// facing the blow stops it (its brain gets code animation flag 0x200) unless the blow is unblockable;
// a blocked blow still counts as a hit.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Vand_ServerEntity_Actor;
class Vand_ServerEntity_PhysicalObject;

class Vand_Damage_System
{
public:
	static constexpr f32 s_fBallDamage = 100.0f;
	static constexpr f32 s_fPunchDamage = 30.0f;

	// The damage message to the victim, From 999 (the attacker travels in the payload).
	static void DealDamage(u32 uSourceEntity, u32 uVictimEntity, const Kelvo_Vector_3& xImpactDirection, f32 fDamage,
						   u32 eType, s32 iHitLocation, u32 uHitAttachment, const Kelvo_Vector_3& xImpactPosition,
						   u32 uFlags);
	// Every server physical object in the cone. With a count and a list, objects among the first
	// min(count, max) listed are passed over; each hit is listed while there is room and counted
	// always.
	static void Fan(u32 uSourceEntity, const Kelvo_Vector_3& xLocation, f32 fRange, f32 fHeight, f32 fOrientation,
					f32 fAngle, f32 fDamage, u32 eType, u32 uFlags, bool bIgnoreSource, s32* piNumHitEntities,
					u32* puEntitiesHit, s32 iMaxHitEntities);
	// The cone against one target; true when it was hit (or blocked the blow).
	static bool FanSingleTarget(u32 uTargetEntity, u32 uSourceEntity, const Kelvo_Vector_3& xLocation, f32 fRange,
								f32 fHeight, f32 fOrientation, f32 fAngle, f32 fDamage, u32 eType, u32 uFlags,
								bool bIgnoreSource, bool bDoLOSTest);

	// Radius damage: every server physical object whose box lies within the range, measured from the
	// location to the nearest point of its box less half its box's diagonal, takes the damage falling
	// off quadratically to 0 at the range, always with the push flag. Downed and switched-off actors
	// are passed over; with bIgnoreSource so are the attacker and the actors it is peaceful to. No
	// health, destructibility or line-of-sight test: each receiver decides.
	static void Explode(u32 uSourceEntity, const Kelvo_Vector_3& xLocation, f32 fRange, f32 fDamage, u32 eType,
						bool bIgnoreSource);

private:
	struct FanShape
	{
		Kelvo_Vector_3 m_xLocation;
		f32 m_fRangeSquared;
		f32 m_fHalfHeight;
		f32 m_fDirectionX;
		f32 m_fDirectionZ;
		f32 m_fMinDp;
	};
	static FanShape MakeFanShape(const Kelvo_Vector_3& xLocation, f32 fRange, f32 fHeight, f32 fOrientation, f32 fAngle);
	static bool FanSingleTarget_Internal(const Vand_ServerEntity_PhysicalObject* pxTarget,
										 const Vand_ServerEntity_Actor* pxSource, u32 uTargetEntity, u32 uSourceEntity,
										 const FanShape& rxShape, f32 fDamage, u32 eType, u32 uFlags,
										 bool bIgnoreSource, bool bDoLOSTest);
	// The vector from the location to the nearest point of the target's box, in world space (and, when
	// asked, in the target's frame); false when the target has no box.
	static bool VectorIntoTargetBox(const Vand_ServerEntity_PhysicalObject& rxTarget, const Kelvo_Vector_3& xLocation,
									Kelvo_Vector_3& rxOut, Kelvo_Vector_3* pxLocalOut = nullptr);
};
