#pragma once
// Writes the level records of the game's objects as their classes read them, each over the writers
// of its bases (Tool_PhysicalObjectWriter), as chunk buffers for Tool_EntityChunkWriter::WriteEntity:
// - the physics object (classification 7) in versions 0 to 3: the version word, the engine's physics
//   block, the game's physical-object record, the opacity (from version 2) and the flag word (from
//   version 3);
// - the usable object (0x8004) in versions 0 to 5: the version word, the physics object's record, the
//   usable flag word and the priority (from version 3) and the kind (from version 5);
// - the interactive object (0x8013) in versions 0 to 2: the version word, the usable object's record,
//   the two sound hashes, then (from version 1) the character mask, five pairs of player and object
//   animation hashes, the reset animation, the user, the flag word, the origin offset, angle, radius
//   and angle tolerance;
// - the pickup (0x8005) in versions 0 to 7: the version word, the usable object's record, then (from
//   version 5) the two sound hashes, the flag word, the radius, the spawn and end points, the flight's
//   height, speed, progress and length, the respawn delay and timer, the kind and the value, then
//   (from version 6) the position and the orientation, row by row;
// - the destructible object (0x8006) in versions 0 to 11: the version word, the physics object's
//   record, the hit sound (from 1), the destroy sound and effect (from 5), the effect's marker (from 8),
//   the explosion's radius and damage (from 6), the pickup count and GUIDs, the flag word (from 2),
//   the mob target type (from 4), then (from 3) the slot count, the minimum of members and per slot
//   its position, facing (from 7) and occupant; counts may be given apart from the arrays' sizes;
// - the damager (0x801F) in versions 0 and 1: the version word, the physics object's record, the
//   damage type, power, impact power, flag word, four recent hits with their times and (from 1) the
//   death volume;
// - the game's damage volume (22): a game version word, the engine damage volume's record
//   (Tool_DebugEntityWriter) and the game's flag word;
// - the death volume (0x8016) in versions 0 to 4: the version word, the server entity's head, the flag
//   word, the respawn points (a count from version 2; exactly one before), the position, the boxes
//   (count, then six bounds and a quaternion each), the kind (from version 1) and (from version 4) the
//   cylinder's radius and ends; counts may be given apart from the arrays' sizes;
// - the trampoline (0x8012) in versions 0 to 3: the version word, the physics object's record, the hit
//   sound, the bounce (its height alone in version 0), then (from version 3) the target and the flag
//   word;
// - the see-saw (0x801B) in versions 0 to 4: the version word, the game physical object's record, the
//   flag word, pivot, its world point, orientation, centre of mass, eleven settings, (from 4) the drag
//   thresholds, the weight's scale and two inertias, (from 1) two elasticities, (from 2) the tilt, the
//   shown share and its rate, (from 3) the collision proxy;
// - the shover (0x800E) and the updraft (0x8010): the version word, the game physical object's record
//   and, in version 0 only, their own fields;
// - the projectile's launch (the 40-byte payload of message 0x8043): the kind, the target's GUID, the
//   position, the direction, the speed and the power;
// - the interaction trigger (0x801A): the version word, the engine trigger's stream part (the
//   activatable's head in version 3 and the trigger part in version 4) and the interaction;
// - the lift (21): the version word, the engine lift's block (Tool_NodeWriter) and the game physical
//   object's record (no physics block);
// - the destructible light (9): the version word, the engine light's block (Tool_LightWriter) and the
//   physics object's record; the advanced light (17): the version word, the engine advanced light's
//   block and the whole destructible-light record.
#include <vector>

#include "Tools/Lib/Tool_DebugEntityWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_LightWriter.h"
#include "Tools/Lib/Tool_NodeWriter.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"

class Tool_GameObjectWriter
{
public:
	// Everything under a game physics object's own fields: the block, the game's record and the
	// engine's record, each with its version.
	struct Bases
	{
		Tool_PhysicalObjectWriter::PhysicsBlock m_xBlock;
		u32 m_uGameVersion = 17;
		Tool_PhysicalObjectWriter::GameRecord m_xGame;
		u32 m_uRecordVersion = 16;
		Tool_PhysicalObjectWriter::Record m_xRecord;
	};

	struct PhysicsObject
	{
		f32 m_fAlpha = 1.0f; // from version 2
		u32 m_uFlags = 0;	 // from version 3
	};

	struct UsableObject
	{
		u32 m_uFlags = 0;	// from version 3: 0x80000000 active, 0x40000000 auto-use, 0x20000000 updates inactive
		u32 m_uPriority = 1; // from version 3
		s32 m_iType = 0;	// from version 5
		u32 m_uPhysicsVersion = 3;
		PhysicsObject m_xPhysics;
	};

	struct Interactive
	{
		u32 m_uSoundUseHash = 0;
		u32 m_uSoundDoneHash = 0;
		u32 m_uVandrels = 0x1F; // from version 1
		u32 m_auPlayerAnimHashes[5] = {};
		u32 m_auObjectAnimHashes[5] = {};
		u32 m_uResetAnimHash = 0;
		u32 m_uUser = 999;
		u32 m_uFlags = 0;
		f32 m_afOriginOffset[3] = {0.0f, 0.0f, 0.0f};
		f32 m_fOriginAngle = 0.0f;
		f32 m_fUseRadius = 5.0f;
		f32 m_fUseAngleTolerance = 0.7853982f;
		u32 m_uUsableVersion = 5;
		UsableObject m_xUsable;
	};

	static std::vector<u8> WritePhysicsObject(u32 uVersion, const PhysicsObject& rxObject, const Bases& rxBases);
	static std::vector<u8> WriteUsableObject(u32 uVersion, const UsableObject& rxObject, const Bases& rxBases);
	// The interactive part alone (after the usable object's record), then the whole record.
	static std::vector<u8> WriteInteractivePart(u32 uVersion, const Interactive& rxObject);
	static std::vector<u8> WriteInteractive(u32 uVersion, const Interactive& rxObject, const Bases& rxBases);

	struct Pickup
	{
		u32 m_uSoundUseHash = 0;
		u32 m_uSoundBounceHash = 0;
		u32 m_uFlags = 0; // 0x80000000 flight, 0x40000000 auto-respawn
		f32 m_fRadius = 1.0f;
		f32 m_afSpawnPoint[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afEndPoint[3] = {0.0f, 0.0f, 0.0f};
		f32 m_fFlightHeight = 0.0f;
		f32 m_fFlightSpeed = 1.0f;
		f32 m_fFlight = 0.0f;
		f32 m_fFlightLength = 0.0f;
		f32 m_fRespawnDelay = 0.0f;
		f32 m_fRespawnTimer = 0.0f;
		u32 m_uType = 0;
		s32 m_iValue = 100;
		f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afOrientation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
		u32 m_uUsableVersion = 5;
		UsableObject m_xUsable;
	};
	// The pickup's part alone (after the usable object's record), then the whole record.
	static std::vector<u8> WritePickupPart(u32 uVersion, const Pickup& rxPickup);
	static std::vector<u8> WritePickup(u32 uVersion, const Pickup& rxPickup, const Bases& rxBases);

	struct MobSlot
	{
		f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afFacing[3] = {0.0f, 0.0f, 0.0f};
		u32 m_uOccupant = 999;
	};
	struct Destructible
	{
		u32 m_uSoundOnHit = 0;
		u32 m_uSoundOnDestroyed = 0;
		u32 m_uEffectOnDestroyed = 0;
		u32 m_uEffectMarker = 0;
		f32 m_fExplosionRadius = 0.0f;
		f32 m_fExplosionDamage = 0.0f;
		std::vector<u32> m_auPickups;
		u32 m_uFlags = 0x80000000u; // a mob target
		u32 m_uMobTargetType = 0;
		u32 m_uMinimumMembers = 0;
		std::vector<MobSlot> m_axSlots;
		// Written in place of the arrays' sizes when not ~0 (bad records).
		u32 m_uPickupCount = ~0u;
		u32 m_uSlotCount = ~0u;
		u32 m_uPhysicsVersion = 3;
		PhysicsObject m_xPhysics;
	};
	// The destructible object's part alone (after the physics object's record), then the whole record.
	static std::vector<u8> WriteDestructiblePart(u32 uVersion, const Destructible& rxObject);
	static std::vector<u8> WriteDestructible(u32 uVersion, const Destructible& rxObject, const Bases& rxBases);

	struct Damager
	{
		u32 m_uDamageType = 4;
		f32 m_fPower = 40.0f;
		f32 m_fImpactPower = 0.0f;
		u32 m_uFlags = 0; // 0x80000000 instant kill, 0x40000000 knock-back
		u32 m_auRecentHits[4] = {999, 999, 999, 999};
		f32 m_afRecentHitTimes[4] = {};
		u32 m_uDeathVolume = 999;
		u32 m_uPhysicsVersion = 3;
		PhysicsObject m_xPhysics;
	};
	static std::vector<u8> WriteDamager(u32 uVersion, const Damager& rxDamager, const Bases& rxBases);

	// The game's damage volume (22): its version word, the engine's record, the game's flag word.
	static std::vector<u8> WriteDamageVolume(const Tool_DebugEntityWriter::DamageVolume& rxEngine, u32 uGameFlags,
											 u32 uGameVersion = 0);

	struct DeathVolumeBox
	{
		f32 m_afBounds[6] = {-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f}; // min x, max x, min y, max y, min z, max z
		f32 m_afQuat[4] = {0.0f, 0.0f, 0.0f, 1.0f};					 // x, y, z, w
	};
	struct DeathVolume
	{
		std::vector<Tool_EntityChunkWriter::Event> m_axEvents;
		u32 m_uFlags = 0x80000000u; // 0x80000000 active, 0x40000000 players, 0x20000000 camera, 0x10000000 cylinder
		std::vector<u32> m_auRespawnPoints = {2050}; // versions 0 and 1 write the first only
		f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
		std::vector<DeathVolumeBox> m_axBoxes = {DeathVolumeBox{}};
		u32 m_uType = 0; // from version 1
		f32 m_fRadius = 0.0f; // from version 4, with the two ends
		f32 m_afEnd0[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afEnd1[3] = {0.0f, 0.0f, 0.0f};
		// Counts written in place of the arrays' sizes, for bad records; -1 writes the sizes.
		s64 m_iRespawnCount = -1;
		s64 m_iBoxCount = -1;
	};
	// The death volume (0x8016) in versions 0 to 4.
	static std::vector<u8> WriteDeathVolume(u32 uVersion, const DeathVolume& rxVolume);

	struct Trampoline
	{
		u32 m_uSoundHash = 0;
		f32 m_afBounce[3] = {0.0f, 5.0f, 0.0f}; // version 0: the height only
		f32 m_afTarget[3] = {0.0f, 0.0f, 0.0f};	// from version 3, with the flags
		u32 m_uFlags = 0;						// 0x80000000 has a target
		u32 m_uPhysicsVersion = 3;
		PhysicsObject m_xPhysics;
	};
	static std::vector<u8> WriteTrampoline(u32 uVersion, const Trampoline& rxTrampoline, const Bases& rxBases);

	// The shover's and the updraft's own fields follow the game physical object's record in version 0
	// only.
	struct Shover
	{
		u32 m_uFlags = 0x80000000u; // 0x80000000 active, 0x40000000 adds impulse
		f32 m_afBox[6] = {-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f}; // min x, max x, min y, max y, min z, max z
		f32 m_fLateral = 10.0f;
		f32 m_fVertical = 5.0f;
		f32 m_fAngle = 0.0f;
	};
	static std::vector<u8> WriteShover(u32 uVersion, const Shover& rxShover, const Bases& rxBases);

	struct SeeSaw
	{
		u32 m_uFlags = 0x80000000u; // 0x80000000 active
		f32 m_afPivot[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afPivotWorld[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afOrient[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afCentreOfMass[3] = {0.0f, 0.0f, 0.0f};
		// Mass, min X, max X, min Z, max Z, X and Z speed, X and Z spring, X and Z drag.
		f32 m_afSettings[11] = {10.0f, -0.1745f, 0.1745f, -0.1745f, 0.1745f, 0.0f, 0.0f, 5.0f, 5.0f, 5.0f, 5.0f};
		f32 m_afDragThresholds[2] = {0.0f, 0.0f}; // from version 4
		f32 m_fGScale = 1.0f, m_fXInertia = 1.0f, m_fZInertia = 1.0f;
		f32 m_afElasticities[2] = {0.0f, 0.0f}; // from version 1
		f32 m_afRelativeOrient[3] = {0.0f, 0.0f, 0.0f}; // from version 2, with the shown share and its rate
		f32 m_fOrientScale = 1.0f, m_fOrientScaleRate = 0.0f;
		s32 m_iCollisionProxy = 0; // from version 3
	};
	// The see-saw's own fields, after the game physical object's record.
	static std::vector<u8> WriteSeeSawPart(u32 uVersion, const SeeSaw& rxSeeSaw);
	static std::vector<u8> WriteSeeSaw(u32 uVersion, const SeeSaw& rxSeeSaw, const Bases& rxBases);

	struct Updraft
	{
		u32 m_uFlags = 0x80000000u; // 0x80000000 active
		f32 m_fHeight = 10.0f;
		f32 m_fRadius = 2.0f;
		f32 m_fSpeed = 10.0f;
	};
	static std::vector<u8> WriteUpdraft(u32 uVersion, const Updraft& rxUpdraft, const Bases& rxBases);

	struct Launch
	{
		u32 m_uType = 0; // the projectile's kind
		u32 m_uTarget = 999;
		f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afDirection[3] = {0.0f, 0.0f, 1.0f};
		f32 m_fSpeed = 10.0f;
		f32 m_fPower = 1.0f;
	};
	static std::vector<u8> WriteLaunch(const Launch& rxLaunch);

	struct InteractionTrigger
	{
		u32 m_uVersion = 0;
		bool m_bActive = true;
		// Activation, deactivation, trigger, destruction, untrigger.
		std::vector<u16> m_ausBlocks = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
		u32 m_uInteraction = 0;
	};
	static std::vector<u8> WriteInteractionTrigger(const InteractionTrigger& rxTrigger);

	// The physics block of the bases is not written: the engine lift makes its own body.
	static std::vector<u8> WriteLift(u32 uVersion, const Tool_NodeWriter::LiftBlock& rxLift, const Bases& rxBases);
	static std::vector<u8> WriteDestructibleLight(u32 uVersion, const Tool_LightWriter::Destructible& rxLight,
												  u32 uPhysicsVersion, const PhysicsObject& rxObject, const Bases& rxBases);
	static std::vector<u8> WriteAdvancedLight(u32 uVersion, const Tool_LightWriter::Advanced& rxLight, u32 uPhysicsVersion,
											  const PhysicsObject& rxObject, const Bases& rxBases);
};
