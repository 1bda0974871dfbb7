/*
 * Finds what an attack reaches and turns each hit into a damage message. Explode and Fan walk the
 * server's physical-object list, while FanSingleTarget looks up one GUID; both fan entries share
 * FanSingleTarget_Internal, so they follow the same rules. Distances come from
 * VectorIntoTargetBox, whose result also serves as the direction of the blow. DealDamage is the
 * single exit and changes no health itself. The source actor may be null, in which case the
 * allegiance tests are skipped and the attack still goes ahead.
 */
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_LOS.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

namespace
{
// The box of a physics object's collision shape, in the object's frame; none without one.
const Kelvo_Bounding_Box* BoxOf(const Kelvo_Physics_Object* pxBody)
{
	// A body can exist without a collision object, so both are tested. Callers take null as
	// "cannot be measured".
	if (!pxBody || !pxBody->m_pxCollisionObject)
		return nullptr;
	return &pxBody->m_pxCollisionObject->m_xBoundingBox;
}

// Null for an object that is not an actor; callers then skip the dazed, active, allegiance and
// blocking tests.
const Vand_ServerEntity_Actor* AsActor(const Vand_ServerEntity_PhysicalObject* pxObject)
{
	return dynamic_cast<const Vand_ServerEntity_Actor*>(pxObject);
}
// The attacker's reaction to the target's side; a side outside the table has none that holds a blow
// back, so it reads as hostile.
u32 ReactionTo(const Vand_ServerEntity_Actor& rxSource, const Vand_ServerEntity_Actor& rxTarget)
{
	const u32 eSide = rxTarget.m_eAllegiance;
	return eSide < NUM_VAND_ALLEGIANCES ? u32(rxSource.m_aeAllegianceReaction[eSide]) : u32(VAND_ALLEGIANCE_REACTION_HOSTILE);
}
} // namespace

void Vand_Damage_System::DealDamage(u32 uSourceEntity, u32 uVictimEntity, const Kelvo_Vector_3& xImpactDirection,
									f32 fDamage, u32 eType, s32 iHitLocation, u32 uHitAttachment,
									const Kelvo_Vector_3& xImpactPosition, u32 uFlags)
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_Damage::MSG_ID, sizeof(Vand_Msg_Damage), 0, nullptr);
	// Without a message the blow is dropped silently; callers are not told.
	if (!pxMsg)
		return;
	if (pxMsg->GetData())
	{
		auto* pxData = pxMsg->GetPayloadToFill<Vand_Msg_Damage>();
		pxData->m_xDirection.Set(xImpactDirection);
		pxData->m_uFlags = uFlags;
		pxData->m_fDamage = fDamage;
		pxData->m_eType = eType;
		pxData->m_uSourceEntity = uSourceEntity;
		pxData->m_iHitLocation = iHitLocation;
		pxData->m_uHitAttachment = uHitAttachment;
		pxData->m_xPosition.Set(xImpactPosition);
	}
	pxMsg->SetToGuid(uVictimEntity);
	Kelvo_Network::Send(pxMsg, true, true);
}

Vand_Damage_System::FanShape Vand_Damage_System::MakeFanShape(const Kelvo_Vector_3& xLocation, f32 fRange, f32 fHeight,
															  f32 fOrientation, f32 fAngle)
{
	// The range is squared and the height halved so the per-target tests need no extra work: a
	// height of 2 reaches less than 1 up and less than 1 down. Orientation 0 points along +Z, a
	// quarter turn along +X. The angle is measured to either side of that direction, so 60 degrees
	// stores a cosine of 0.5 and covers 120 degrees in all.
	return FanShape{xLocation, fRange * fRange, fHeight * 0.5f, std::sin(fOrientation), std::cos(fOrientation),
					std::cos(fAngle)};
}

void Vand_Damage_System::Explode(u32 uSourceEntity, const Kelvo_Vector_3& xLocation, f32 fRange, f32 fDamage,
								 u32 eType, bool bIgnoreSource)
{
	const Vand_ServerEntity_Actor* pxSource = Vand_ServerEntity_Actor::FindEntity(uSourceEntity);
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_PhysicalObject> xIt(Vand_ServerEntity_PhysicalObject::s_xList);
		 !xIt.Done(); xIt.Next())
	{
		const Vand_ServerEntity_PhysicalObject* pxTarget = xIt.GetCurrent();
		const u32 uTarget = pxTarget->GetGuid();
		const Vand_ServerEntity_Actor* pxTargetActor = AsActor(pxTarget);
		if (pxTargetActor && (pxTargetActor->IsDazed() || !pxTargetActor->IsActive()))
			continue;
		if (bIgnoreSource)
		{
			// Compared by GUID, so the source is passed over even when it is not an actor and
			// pxSource is null.
			if (uTarget == uSourceEntity)
				continue;
			if (pxSource && pxTargetActor && ReactionTo(*pxSource, *pxTargetActor) == VAND_ALLEGIANCE_REACTION_PEACEFUL)
				continue;
		}
		// Two frames are needed: the world-space vector becomes the push direction, the local one
		// only supplies a length, which rotation does not change.
		Kelvo_Vector_3 xInto;
		Kelvo_Vector_3 xLocalInto;
		if (!VectorIntoTargetBox(*pxTarget, xLocation, xInto, &xLocalInto))
			continue;
		// The object's own box (not a player's client body) gives the half diagonal.
		f32 fHalfDiagonal = 0.0f;
		// A box of 2 by 2 by 1 has a diagonal of 3, so 1.5 is taken off the distance. Without an
		// own box nothing is taken off.
		if (const Kelvo_Bounding_Box* pxOwnBox = BoxOf(pxTarget->m_pxDynamicObject))
			fHalfDiagonal = 0.5f * Kelvo_Vector_3(pxOwnBox->MaxX - pxOwnBox->MinX, pxOwnBox->MaxY - pxOwnBox->MinY,
												  pxOwnBox->MaxZ - pxOwnBox->MinZ)
									   .Magnitude();
		// Held at 0 because a negative distance would be squared in the falloff and reduce the
		// damage close to the centre.
		f32 fDistance = xLocalInto.Magnitude() - fHalfDiagonal;
		if (fDistance < 0.0f)
			fDistance = 0.0f;
		// A range of 0 or less reaches nothing, so the falloff never divides by it.
		if (!(fDistance < fRange))
			continue;
		// With damage 100 and range 10, a distance of 0 gives 100, a distance of 5 gives 100 - 100
		// * 25 / 100 = 75, and the result nears 0 at the edge.
		const f32 fFalloff = fDamage - fDamage * fDistance * fDistance / (fRange * fRange);
		DealDamage(uSourceEntity, uTarget, xInto, fFalloff, eType, 0, 0, Kelvo_Vector_3(0.0f, 0.0f, 0.0f),
				   Vand_Msg_Damage::kuPush);
	}
}

void Vand_Damage_System::Fan(u32 uSourceEntity, const Kelvo_Vector_3& xLocation, f32 fRange, f32 fHeight,
							 f32 fOrientation, f32 fAngle, f32 fDamage, u32 eType, u32 uFlags, bool bIgnoreSource,
							 s32* piNumHitEntities, u32* puEntitiesHit, s32 iMaxHitEntities)
{
	// Built once, since the shape is the same for every target in the walk.
	const FanShape xShape = MakeFanShape(xLocation, fRange, fHeight, fOrientation, fAngle);
	const Vand_ServerEntity_Actor* pxSource = Vand_ServerEntity_Actor::FindEntity(uSourceEntity);
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_PhysicalObject> xIt(Vand_ServerEntity_PhysicalObject::s_xList);
		 !xIt.Done(); xIt.Next())
	{
		const Vand_ServerEntity_PhysicalObject* pxTarget = xIt.GetCurrent();
		const u32 uTarget = pxTarget->GetGuid();
		if (piNumHitEntities && puEntitiesHit)
		{
			// The count may exceed the list's capacity, as hits go on being counted when it is
			// full. With a maximum of 4 and a count of 6 only the 4 stored GUIDs are read. A
			// caller that keeps count and list across calls therefore hits each listed object once
			// per swing.
			const s32 iListed = *piNumHitEntities < iMaxHitEntities ? *piNumHitEntities : iMaxHitEntities;
			bool bListed = false;
			for (s32 i = 0; i < iListed && !bListed; ++i)
				bListed = puEntitiesHit[i] == uTarget;
			if (bListed)
				continue;
		}
		// The fan asks for no line-of-sight test. A blocked blow returns true, so the blocker is
		// listed and counted too.
		if (!FanSingleTarget_Internal(pxTarget, pxSource, uTarget, uSourceEntity, xShape, fDamage, eType, uFlags,
									  bIgnoreSource, false))
			continue;
		if (!piNumHitEntities)
			continue;
		// The count is the index of the next free slot, so the GUID is stored before the count
		// goes up.
		if (puEntitiesHit && *piNumHitEntities < iMaxHitEntities)
			puEntitiesHit[*piNumHitEntities] = uTarget;
		++*piNumHitEntities;
	}
}

bool Vand_Damage_System::FanSingleTarget(u32 uTargetEntity, u32 uSourceEntity, const Kelvo_Vector_3& xLocation,
										 f32 fRange, f32 fHeight, f32 fOrientation, f32 fAngle, f32 fDamage, u32 eType,
										 u32 uFlags, bool bIgnoreSource, bool bDoLOSTest)
{
	const Vand_ServerEntity_PhysicalObject* pxTarget = Vand_ServerEntity_PhysicalObject::FindEntity(uTargetEntity);
	if (!pxTarget)
		return false;
	return FanSingleTarget_Internal(pxTarget, Vand_ServerEntity_Actor::FindEntity(uSourceEntity), uTargetEntity,
									uSourceEntity, MakeFanShape(xLocation, fRange, fHeight, fOrientation, fAngle),
									fDamage, eType, uFlags, bIgnoreSource, bDoLOSTest);
}

bool Vand_Damage_System::VectorIntoTargetBox(const Vand_ServerEntity_PhysicalObject& rxTarget,
											 const Kelvo_Vector_3& xLocation, Kelvo_Vector_3& rxOut,
											 Kelvo_Vector_3* pxLocalOut)
{
	// A client player with the target's GUID replaces the server object as the source of the box;
	// one that is waiting to be destroyed is ignored. Position and orientation still come from the
	// server object.
	const Vand_ClientEntity_Player* pxPlayer =
		Vand_ClientEntity_Player::s_xList.Find(rxTarget.GetGuid(), [](const Vand_ClientEntity_Player& rx) {
			return !rx.IsReadyToBeDestroyed();
		});
	const Kelvo_Bounding_Box* pxBox = BoxOf(pxPlayer ? pxPlayer->m_pxDynamicObject : rxTarget.m_pxDynamicObject);
	if (!pxBox)
		return false;
	const Kelvo_Matrix_3x3& rxOrientation = rxTarget.GetOrientation();
	// The box is axis-aligned only in the target's frame, so the location is moved there first;
	// the transpose undoes the rotation. The result is rotated back below for the world-space
	// output.
	const Kelvo_Vector_3 xLocal = rxOrientation.ApplyTranspose(xLocation - rxTarget.GetPosition());
	Kelvo_Vector_3 xInto;
	pxBox->CalcMinVectorIntoBox(xLocal, xInto);
	rxOut = xInto * rxOrientation;
	if (pxLocalOut)
		*pxLocalOut = xInto;
	return true;
}

bool Vand_Damage_System::FanSingleTarget_Internal(const Vand_ServerEntity_PhysicalObject* pxTarget,
												  const Vand_ServerEntity_Actor* pxSource, u32 uTargetEntity,
												  u32 uSourceEntity, const FanShape& rxShape, f32 fDamage, u32 eType,
												  u32 uFlags, bool bIgnoreSource, bool bDoLOSTest)
{
	if (!pxTarget)
		return false;
	if ((pxTarget->m_uFlags & Kelvo_ServerEntity_PhysicalObject::kuIsDestructible) == 0 || pxTarget->m_fHealth <= 0.0f ||
		pxTarget->IsReadyToBeDestroyed())
		return false;
	if (bIgnoreSource && uTargetEntity == uSourceEntity)
		return false;
	const Vand_ServerEntity_Actor* pxTargetActor = AsActor(pxTarget);
	if (pxTargetActor && (pxTargetActor->IsDazed() || !pxTargetActor->IsActive()))
		return false;
	// Allegiance matters only between two actors. A hostile reaction, or any other value besides
	// peaceful and neutral, needs no flag.
	if (pxTargetActor && pxSource)
	{
		const u32 eReaction = ReactionTo(*pxSource, *pxTargetActor);
		if (eReaction == VAND_ALLEGIANCE_REACTION_PEACEFUL && !(uFlags & Vand_Msg_Damage::kuHurtPeaceful))
			return false;
		if (eReaction == VAND_ALLEGIANCE_REACTION_NEUTRAL && !(uFlags & Vand_Msg_Damage::kuHurtNeutral))
			return false;
	}
	Kelvo_Vector_3 xInto;
	if (!VectorIntoTargetBox(*pxTarget, rxShape.m_xLocation, xInto))
		return false;
	// Range and height are separate tests, making the reach a flat cylinder sector rather than a
	// sphere. A target exactly at either limit is missed.
	if (xInto.x * xInto.x + xInto.z * xInto.z >= rxShape.m_fRangeSquared)
		return false;
	if (std::fabs(xInto.y) >= rxShape.m_fHalfHeight)
		return false;
	f32 fFlatX = xInto.x;
	f32 fFlatZ = xInto.z;
	const f32 fFlatLength = std::sqrt(fFlatX * fFlatX + fFlatZ * fFlatZ);
	// A target with no horizontal offset has no direction to normalise; the zero vector stays and
	// gives a dot product of 0 below.
	if (fFlatLength != 0.0f)
	{
		fFlatX /= fFlatLength;
		fFlatZ /= fFlatLength;
	}
	if (fFlatX * rxShape.m_fDirectionX + fFlatZ * rxShape.m_fDirectionZ < rxShape.m_fMinDp)
		return false;
	// Targets within 0.1 units (squared, 0.01) skip the test. Normalise leaves xInto a unit
	// vector, so the damage message then carries a direction of length 1.
	if (bDoLOSTest && xInto.MagnitudeSquared() > 0.01f)
	{
		const f32 fLength = xInto.Normalise();
		Kelvo_LOS_InputData xInput;
		xInput.Initialise(rxShape.m_xLocation, xInto, Kelvo_LOS_InputData::kuNoEntity, fLength);
		const Kelvo_LOS_OutputData* pxOutput = Vand_LOS::TestAgainstEnvironmentAndStatics(&xInput);
		// Only an intersection nearer than the target's box stops the blow; one at or beyond it
		// does not count.
		if (pxOutput && pxOutput->m_fDistanceToIntersection < fLength)
			return false;
	}
	if (pxTargetActor && pxTargetActor->IsBlocking() && !(uFlags & Vand_Msg_Damage::kuUnblockable))
	{
		// The third column of the orientation is the target's forward axis, flattened to the
		// ground plane like the fan's direction.
		const Kelvo_Matrix_3x3& rxOrientation = pxTargetActor->GetOrientation();
		f32 fForwardX = rxOrientation.e13;
		f32 fForwardZ = rxOrientation.e33;
		const f32 fForwardLength = std::sqrt(fForwardX * fForwardX + fForwardZ * fForwardZ);
		if (fForwardLength != 0.0f)
		{
			fForwardX /= fForwardLength;
			fForwardZ /= fForwardLength;
		}
		// The blow must run against the target's facing: a blow along +Z at a target facing -Z
		// gives -1, which with a cosine of 0.5 is below -0.5 and is blocked. From behind it gives
		// +1 and lands.
		if (rxShape.m_fDirectionX * fForwardX + rxShape.m_fDirectionZ * fForwardZ <
			-Quor_Project_Tactical_System::s_fMeleeAttackCosAngle)
		{
			if (pxTargetActor->m_pxBrain)
				pxTargetActor->m_pxBrain->AddCodeAnimFlag(Quor_Project_Brain::kuCodeAnimBlockedHit);
			return true;
		}
	}
	DealDamage(uSourceEntity, uTargetEntity, xInto, fDamage, eType, 0, 0, Kelvo_Vector_3(0.0f, 0.0f, 0.0f), uFlags);
	return true;
}
