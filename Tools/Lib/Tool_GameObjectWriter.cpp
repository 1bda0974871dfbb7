/*
 * Builds the records of game objects as byte vectors, mostly a version word, then the base
 * object's record, then the object's own fields. Records nest: a pickup or an interactive object
 * wraps a usable object, which wraps a physics object, which wraps the game and engine parts. Each
 * wrapped level takes its own version from the object's struct or an argument, while the bases are
 * handed down unchanged to the innermost call. The methods ending in Part return an object's own
 * fields alone, without version word or base.
 */
#include "Tools/Lib/Tool_GameObjectWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

namespace
{
// Takes the first run by value so that it can be extended and returned while the caller's bytes
// stay as they are. Nested calls keep reading order: Joined(Joined(version, base), own) gives
// version, base, own.
std::vector<u8> Joined(std::vector<u8> aucFirst, const std::vector<u8>& aucSecond)
{
	aucFirst.insert(aucFirst.end(), aucSecond.begin(), aucSecond.end());
	return aucFirst;
}
} // namespace

std::vector<u8> Tool_GameObjectWriter::WritePhysicsObject(u32 uVersion, const PhysicsObject& rxObject, const Bases& rxBases)
{
	// Two writers are needed because the base arrives as finished bytes that must sit between the
	// version word and the own fields. Versions 0 and 1 add no fields of their own, version 2 adds
	// the alpha, and 3 on adds the flags too.
	Tool_ChunkWriter xVersion, xOwn;
	xVersion.U32(uVersion);
	if (uVersion >= 2)
		xOwn.F32(rxObject.m_fAlpha);
	if (uVersion >= 3)
		xOwn.U32(rxObject.m_uFlags);
	const std::vector<u8> aucBases = Tool_PhysicalObjectWriter::WriteGamePhysicsObject(
		rxBases.m_xBlock, rxBases.m_uGameVersion, rxBases.m_xGame, rxBases.m_uRecordVersion, rxBases.m_xRecord);
	return Joined(Joined(xVersion.Body(), aucBases), xOwn.Body());
}

std::vector<u8> Tool_GameObjectWriter::WriteUsableObject(u32 uVersion, const UsableObject& rxObject, const Bases& rxBases)
{
	Tool_ChunkWriter xVersion, xOwn;
	xVersion.U32(uVersion);
	// The version here is the usable object's and is independent of the physics version nested
	// below it. Versions 3 and 4 write the same two words, and 5 adds the type; below 3 nothing
	// follows the base.
	if (uVersion >= 3)
		xOwn.U32(rxObject.m_uFlags).U32(rxObject.m_uPriority);
	// The type is signed and is written by its bits, so -1 becomes 0xFFFFFFFF.
	if (uVersion >= 5)
		xOwn.U32(u32(rxObject.m_iType));
	return Joined(Joined(xVersion.Body(), WritePhysicsObject(rxObject.m_uPhysicsVersion, rxObject.m_xPhysics, rxBases)),
				  xOwn.Body());
}

std::vector<u8> Tool_GameObjectWriter::WriteInteractivePart(u32 uVersion, const Interactive& rxObject)
{
	Tool_ChunkWriter xOwn;
	xOwn.U32(rxObject.m_uSoundUseHash).U32(rxObject.m_uSoundDoneHash);
	// Version 0 ends after the two sound hashes. Every other version writes the full set, with no
	// further steps between versions.
	if (uVersion == 0)
		return xOwn.Body();
	xOwn.U32(rxObject.m_uVandrels);
	// The two animation lists are interleaved, player then object for each of the five places, not
	// one whole list after the other.
	for (u32 i = 0; i < 5; ++i)
		xOwn.U32(rxObject.m_auPlayerAnimHashes[i]).U32(rxObject.m_auObjectAnimHashes[i]);
	xOwn.U32(rxObject.m_uResetAnimHash).U32(rxObject.m_uUser).U32(rxObject.m_uFlags);
	for (f32 f : rxObject.m_afOriginOffset)
		xOwn.F32(f);
	xOwn.F32(rxObject.m_fOriginAngle).F32(rxObject.m_fUseRadius).F32(rxObject.m_fUseAngleTolerance);
	return xOwn.Body();
}

std::vector<u8> Tool_GameObjectWriter::WriteInteractive(u32 uVersion, const Interactive& rxObject, const Bases& rxBases)
{
	Tool_ChunkWriter xVersion;
	xVersion.U32(uVersion);
	return Joined(Joined(xVersion.Body(), WriteUsableObject(rxObject.m_uUsableVersion, rxObject.m_xUsable, rxBases)),
				  WriteInteractivePart(uVersion, rxObject));
}

std::vector<u8> Tool_GameObjectWriter::WritePickupPart(u32 uVersion, const Pickup& rxPickup)
{
	Tool_ChunkWriter xOwn;
	// Below version 5 the part is empty, so a whole pickup record is then just its version word
	// and the usable object.
	if (uVersion < 5)
		return xOwn.Body();
	xOwn.U32(rxPickup.m_uSoundUseHash).U32(rxPickup.m_uSoundBounceHash).U32(rxPickup.m_uFlags).F32(rxPickup.m_fRadius);
	for (f32 f : rxPickup.m_afSpawnPoint)
		xOwn.F32(f);
	for (f32 f : rxPickup.m_afEndPoint)
		xOwn.F32(f);
	xOwn.F32(rxPickup.m_fFlightHeight).F32(rxPickup.m_fFlightSpeed).F32(rxPickup.m_fFlight).F32(rxPickup.m_fFlightLength);
	xOwn.F32(rxPickup.m_fRespawnDelay).F32(rxPickup.m_fRespawnTimer).U32(rxPickup.m_uType).U32(u32(rxPickup.m_iValue));
	// Version 5 stops here; the position and orientation are appended from version 6, leaving the
	// earlier fields where they were.
	if (uVersion < 6)
		return xOwn.Body();
	for (f32 f : rxPickup.m_afPosition)
		xOwn.F32(f);
	for (f32 f : rxPickup.m_afOrientation)
		xOwn.F32(f);
	return xOwn.Body();
}

std::vector<u8> Tool_GameObjectWriter::WritePickup(u32 uVersion, const Pickup& rxPickup, const Bases& rxBases)
{
	Tool_ChunkWriter xVersion;
	xVersion.U32(uVersion);
	return Joined(Joined(xVersion.Body(), WriteUsableObject(rxPickup.m_uUsableVersion, rxPickup.m_xUsable, rxBases)),
				  WritePickupPart(uVersion, rxPickup));
}

std::vector<u8> Tool_GameObjectWriter::WriteDestructiblePart(u32 uVersion, const Destructible& rxObject)
{
	// Fields stand in record order, which is not the order in which versions introduced them: the
	// effect marker of version 8 comes before the explosion values of version 6. Sorting these
	// tests by version would change the layout. For example, version 2 with two pickups gives the
	// hit sound, the count 2, the two pickup words and the flags, five words in all.
	Tool_ChunkWriter xOwn;
	if (uVersion >= 1)
		xOwn.U32(rxObject.m_uSoundOnHit);
	if (uVersion >= 5)
		xOwn.U32(rxObject.m_uSoundOnDestroyed).U32(rxObject.m_uEffectOnDestroyed);
	if (uVersion >= 8)
		xOwn.U32(rxObject.m_uEffectMarker);
	if (uVersion >= 6)
		xOwn.F32(rxObject.m_fExplosionRadius).F32(rxObject.m_fExplosionDamage);
	// A count of ~0u means the list's own size. Another value is written as given while the loop
	// still writes the real entries, so a count of 9 over two pickups gives 9 and then two words.
	xOwn.U32(rxObject.m_uPickupCount != ~0u ? rxObject.m_uPickupCount : u32(rxObject.m_auPickups.size()));
	for (u32 uPickup : rxObject.m_auPickups)
		xOwn.U32(uPickup);
	if (uVersion >= 2)
		xOwn.U32(rxObject.m_uFlags);
	if (uVersion >= 4)
		xOwn.U32(rxObject.m_uMobTargetType);
	// The mob slots begin at version 3, so older records end before the slot count.
	if (uVersion < 3)
		return xOwn.Body();
	// The slot count follows the same ~0u rule as the pickup count, and the minimum member word
	// sits between the count and the slots.
	xOwn.U32(rxObject.m_uSlotCount != ~0u ? rxObject.m_uSlotCount : u32(rxObject.m_axSlots.size()));
	xOwn.U32(rxObject.m_uMinimumMembers);
	for (const MobSlot& rxSlot : rxObject.m_axSlots)
	{
		for (f32 f : rxSlot.m_afPosition)
			xOwn.F32(f);
		// The facing goes inside each slot, between position and occupant, so from version 7 the
		// size of a slot changes and not just the length of the record.
		if (uVersion >= 7)
			for (f32 f : rxSlot.m_afFacing)
				xOwn.F32(f);
		xOwn.U32(rxSlot.m_uOccupant);
	}
	return xOwn.Body();
}

std::vector<u8> Tool_GameObjectWriter::WriteDestructible(u32 uVersion, const Destructible& rxObject, const Bases& rxBases)
{
	Tool_ChunkWriter xVersion;
	xVersion.U32(uVersion);
	return Joined(Joined(xVersion.Body(), WritePhysicsObject(rxObject.m_uPhysicsVersion, rxObject.m_xPhysics, rxBases)),
				  WriteDestructiblePart(uVersion, rxObject));
}

std::vector<u8> Tool_GameObjectWriter::WriteDamager(u32 uVersion, const Damager& rxDamager, const Bases& rxBases)
{
	Tool_ChunkWriter xVersion, xOwn;
	xVersion.U32(uVersion);
	xOwn.U32(rxDamager.m_uDamageType).F32(rxDamager.m_fPower).F32(rxDamager.m_fImpactPower).U32(rxDamager.m_uFlags);
	// Each recent hit is followed at once by its time, four pairs in all. All four are written
	// even when unused, which keeps the death volume word of version 1 at a fixed place.
	for (u32 i = 0; i < 4; ++i)
		xOwn.U32(rxDamager.m_auRecentHits[i]).F32(rxDamager.m_afRecentHitTimes[i]);
	if (uVersion >= 1)
		xOwn.U32(rxDamager.m_uDeathVolume);
	return Joined(Joined(xVersion.Body(), WritePhysicsObject(rxDamager.m_uPhysicsVersion, rxDamager.m_xPhysics, rxBases)),
				  xOwn.Body());
}

std::vector<u8> Tool_GameObjectWriter::WriteDamageVolume(const Tool_DebugEntityWriter::DamageVolume& rxEngine, u32 uGameFlags,
														 u32 uGameVersion)
{
	// The base here is the engine's damage volume record, not a physics object, so no bases are
	// passed. The game version is only written out and does not change which fields follow.
	Tool_ChunkWriter xVersion, xOwn;
	xVersion.U32(uGameVersion);
	xOwn.U32(uGameFlags);
	return Joined(Joined(xVersion.Body(), Tool_DebugEntityWriter::DamageVolumeRecord(rxEngine)), xOwn.Body());
}

std::vector<u8> Tool_GameObjectWriter::WriteDeathVolume(u32 uVersion, const DeathVolume& rxVolume)
{
	Tool_ChunkWriter xOut;
	// One writer is enough, as the server head is written straight into it rather than returned as
	// bytes. Nothing is joined, and the order of the calls is the order of the record.
	xOut.U32(uVersion);
	Tool_EntityChunkWriter::WriteServerHead(xOut, rxVolume.m_axEvents);
	xOut.U32(rxVolume.m_uFlags);
	// From version 2 the respawn points are a counted list. Older versions hold exactly one word:
	// the first point, or 999 when the list is empty; further points are dropped.
	if (uVersion >= 2)
	{
		// A negative count means the list's size; zero or more is written as given, and the points
		// that follow are still those in the list.
		xOut.U32(rxVolume.m_iRespawnCount >= 0 ? u32(rxVolume.m_iRespawnCount) : u32(rxVolume.m_auRespawnPoints.size()));
		for (u32 uPoint : rxVolume.m_auRespawnPoints)
			xOut.U32(uPoint);
	}
	else
		xOut.U32(rxVolume.m_auRespawnPoints.empty() ? 999u : rxVolume.m_auRespawnPoints[0]);
	for (f32 f : rxVolume.m_afPosition)
		xOut.F32(f);
	// The box count has the same negative rule. Each box is written as its bounds and then its
	// quaternion.
	xOut.U32(rxVolume.m_iBoxCount >= 0 ? u32(rxVolume.m_iBoxCount) : u32(rxVolume.m_axBoxes.size()));
	for (const DeathVolumeBox& rxBox : rxVolume.m_axBoxes)
	{
		for (f32 f : rxBox.m_afBounds)
			xOut.F32(f);
		for (f32 f : rxBox.m_afQuat)
			xOut.F32(f);
	}
	// The type arrived in version 1 but stands after the boxes, so its offset depends on how many
	// were written. The radius and both end points follow it from version 4.
	if (uVersion >= 1)
		xOut.U32(rxVolume.m_uType);
	if (uVersion >= 4)
	{
		xOut.F32(rxVolume.m_fRadius);
		for (f32 f : rxVolume.m_afEnd0)
			xOut.F32(f);
		for (f32 f : rxVolume.m_afEnd1)
			xOut.F32(f);
	}
	return xOut.Body();
}

std::vector<u8> Tool_GameObjectWriter::WriteTrampoline(u32 uVersion, const Trampoline& rxTrampoline, const Bases& rxBases)
{
	Tool_ChunkWriter xVersion, xOwn;
	xVersion.U32(uVersion);
	xOwn.U32(rxTrampoline.m_uSoundHash);
	// Version 0 holds a single bounce value, the middle component; later versions hold all three.
	// With a bounce of 1, 8, 2, version 0 writes just 8.
	if (uVersion >= 1)
		xOwn.F32(rxTrampoline.m_afBounce[0]).F32(rxTrampoline.m_afBounce[1]).F32(rxTrampoline.m_afBounce[2]);
	else
		xOwn.F32(rxTrampoline.m_afBounce[1]);
	if (uVersion >= 3)
		xOwn.F32(rxTrampoline.m_afTarget[0]).F32(rxTrampoline.m_afTarget[1]).F32(rxTrampoline.m_afTarget[2]).U32(rxTrampoline.m_uFlags);
	return Joined(Joined(xVersion.Body(), WritePhysicsObject(rxTrampoline.m_uPhysicsVersion, rxTrampoline.m_xPhysics, rxBases)),
				  xOwn.Body());
}

std::vector<u8> Tool_GameObjectWriter::WriteSeeSawPart(u32 uVersion, const SeeSaw& rxSeeSaw)
{
	Tool_ChunkWriter xOwn;
	xOwn.U32(rxSeeSaw.m_uFlags);
	// Walks four arrays through pointers, taking three floats from each, so each must hold at
	// least three.
	for (const f32* pf : {rxSeeSaw.m_afPivot, rxSeeSaw.m_afPivotWorld, rxSeeSaw.m_afOrient, rxSeeSaw.m_afCentreOfMass})
		xOwn.F32(pf[0]).F32(pf[1]).F32(pf[2]);
	for (f32 f : rxSeeSaw.m_afSettings)
		xOwn.F32(f);
	// The drag thresholds belong to version 4 yet come before the scale and inertia values, which
	// every version has. The elasticities, the relative orientation and the collision proxy then
	// follow in version order.
	if (uVersion >= 4)
		xOwn.F32(rxSeeSaw.m_afDragThresholds[0]).F32(rxSeeSaw.m_afDragThresholds[1]);
	xOwn.F32(rxSeeSaw.m_fGScale).F32(rxSeeSaw.m_fXInertia).F32(rxSeeSaw.m_fZInertia);
	if (uVersion >= 1)
		xOwn.F32(rxSeeSaw.m_afElasticities[0]).F32(rxSeeSaw.m_afElasticities[1]);
	if (uVersion >= 2)
	{
		for (f32 f : rxSeeSaw.m_afRelativeOrient)
			xOwn.F32(f);
		xOwn.F32(rxSeeSaw.m_fOrientScale).F32(rxSeeSaw.m_fOrientScaleRate);
	}
	if (uVersion >= 3)
		xOwn.U32(u32(rxSeeSaw.m_iCollisionProxy));
	return xOwn.Body();
}

std::vector<u8> Tool_GameObjectWriter::WriteSeeSaw(u32 uVersion, const SeeSaw& rxSeeSaw, const Bases& rxBases)
{
	Tool_ChunkWriter xVersion;
	xVersion.U32(uVersion);
	// The see-saw sits directly on the game record, without a physics object between, so the block
	// in the bases is not used here.
	const std::vector<u8> aucGame =
		Tool_PhysicalObjectWriter::WriteGameRecord(rxBases.m_uGameVersion, rxBases.m_xGame, rxBases.m_uRecordVersion, rxBases.m_xRecord);
	return Joined(Joined(xVersion.Body(), aucGame), WriteSeeSawPart(uVersion, rxSeeSaw));
}

std::vector<u8> Tool_GameObjectWriter::WriteShover(u32 uVersion, const Shover& rxShover, const Bases& rxBases)
{
	Tool_ChunkWriter xVersion, xOwn;
	xVersion.U32(uVersion);
	// Only version 0 carries the shover's own fields. For later versions the own writer stays
	// empty and the record is the version word and the game record.
	if (uVersion == 0)
	{
		xOwn.U32(rxShover.m_uFlags);
		for (f32 f : rxShover.m_afBox)
			xOwn.F32(f);
		xOwn.F32(rxShover.m_fLateral).F32(rxShover.m_fVertical).F32(rxShover.m_fAngle);
	}
	const std::vector<u8> aucGame =
		Tool_PhysicalObjectWriter::WriteGameRecord(rxBases.m_uGameVersion, rxBases.m_xGame, rxBases.m_uRecordVersion, rxBases.m_xRecord);
	return Joined(Joined(xVersion.Body(), aucGame), xOwn.Body());
}

std::vector<u8> Tool_GameObjectWriter::WriteUpdraft(u32 uVersion, const Updraft& rxUpdraft, const Bases& rxBases)
{
	Tool_ChunkWriter xVersion, xOwn;
	xVersion.U32(uVersion);
	// As with the shover, a version other than 0 leaves out the four own values.
	if (uVersion == 0)
		xOwn.U32(rxUpdraft.m_uFlags).F32(rxUpdraft.m_fHeight).F32(rxUpdraft.m_fRadius).F32(rxUpdraft.m_fSpeed);
	const std::vector<u8> aucGame =
		Tool_PhysicalObjectWriter::WriteGameRecord(rxBases.m_uGameVersion, rxBases.m_xGame, rxBases.m_uRecordVersion, rxBases.m_xRecord);
	return Joined(Joined(xVersion.Body(), aucGame), xOwn.Body());
}

std::vector<u8> Tool_GameObjectWriter::WriteLaunch(const Launch& rxLaunch)
{
	// A launch has no version word and no base, so its layout is fixed: type, target, position,
	// direction, speed and power.
	Tool_ChunkWriter x;
	x.U32(rxLaunch.m_uType).U32(rxLaunch.m_uTarget);
	for (f32 f : rxLaunch.m_afPosition)
		x.F32(f);
	for (f32 f : rxLaunch.m_afDirection)
		x.F32(f);
	x.F32(rxLaunch.m_fSpeed).F32(rxLaunch.m_fPower);
	return x.Body();
}

std::vector<u8> Tool_GameObjectWriter::WriteInteractionTrigger(const InteractionTrigger& rxTrigger)
{
	// Four blocks are joined in order: version word, activatable head, trigger part and
	// interaction word. The object's version is only written, and the values 3 and 4 passed to the
	// head and trigger part do not depend on it.
	Tool_ChunkWriter xVersion, xInteraction;
	xVersion.U32(rxTrigger.m_uVersion);
	xInteraction.U32(rxTrigger.m_uInteraction);
	return Tool_TriggerWriter::Join({xVersion.Body(), Tool_TriggerWriter::ActivatableHead(3, rxTrigger.m_bActive),
									 Tool_TriggerWriter::TriggerPart(4, rxTrigger.m_ausBlocks), xInteraction.Body()});
}

std::vector<u8> Tool_GameObjectWriter::WriteLift(u32 uVersion, const Tool_NodeWriter::LiftBlock& rxLift, const Bases& rxBases)
{
	Tool_ChunkWriter xVersion;
	xVersion.U32(uVersion);
	// The lift block goes before the game record, the reverse of objects whose own fields follow
	// their base.
	return Tool_TriggerWriter::Join({xVersion.Body(), Tool_NodeWriter::LiftBlockRecord(rxLift),
									 Tool_PhysicalObjectWriter::WriteGameRecord(rxBases.m_uGameVersion, rxBases.m_xGame,
																				rxBases.m_uRecordVersion, rxBases.m_xRecord)});
}

std::vector<u8> Tool_GameObjectWriter::WriteDestructibleLight(u32 uVersion, const Tool_LightWriter::Destructible& rxLight,
															  u32 uPhysicsVersion, const PhysicsObject& rxObject,
															  const Bases& rxBases)
{
	Tool_ChunkWriter xVersion;
	xVersion.U32(uVersion);
	// The light's block precedes the physics object, which is a complete record with its own
	// version word.
	return Tool_TriggerWriter::Join({xVersion.Body(), Tool_LightWriter::DestructibleBlock(rxLight),
									 WritePhysicsObject(uPhysicsVersion, rxObject, rxBases)});
}

std::vector<u8> Tool_GameObjectWriter::WriteAdvancedLight(u32 uVersion, const Tool_LightWriter::Advanced& rxLight,
														  u32 uPhysicsVersion, const PhysicsObject& rxObject, const Bases& rxBases)
{
	Tool_ChunkWriter xVersion;
	xVersion.U32(uVersion);
	// The nested destructible light is a whole record too, so the same version word appears twice:
	// at the very start and again after the advanced block. The light inside it is taken from the
	// advanced light's own member.
	return Tool_TriggerWriter::Join({xVersion.Body(), Tool_LightWriter::AdvancedBlock(rxLight),
									 WriteDestructibleLight(uVersion, rxLight.m_xLight, uPhysicsVersion, rxObject, rxBases)});
}
