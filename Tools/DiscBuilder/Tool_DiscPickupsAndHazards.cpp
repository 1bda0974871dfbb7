#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_DebugEntityWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_GameObjectWriter.h"

namespace
{
typedef Tool_GameObjectWriter G_DiscPickupsAndHazards;

constexpr u16 kusPickupClassification = 0x8005;
constexpr u16 kusDestructibleClassification = 0x8006;
constexpr u16 kusDamagerClassification = 0x801F;
constexpr u16 kusDamageVolumeClassification = 22;
constexpr u16 kusDeathVolumeClassification = 0x8016;
constexpr u32 kuStatic = 0, kuDynamic = 2, kuExternallyControlled = 3;
constexpr u32 kuPhysicsObject = 0x1, kuNoCollisions = 0x4;
constexpr u32 kuIsDestructible = 0x80000000u;
constexpr u32 kuUsableActive = 0x80000000u;
constexpr u32 kuPickupFlight = 0x80000000u, kuPickupAutoRespawn = 0x40000000u;
constexpr u32 kuTargetable = 0x20000000u, kuShowHealthBar = 0x01000000u;
constexpr u32 kuInstantKill = 0x80000000u, kuKnockBack = 0x40000000u;
constexpr u32 kuEngineActive = 0x40000000u;
constexpr u32 kuDeathActive = 0x80000000u, kuDeathPlayers = 0x40000000u, kuDeathDetachCamera = 0x20000000u;
constexpr s64 kiLastDamageType = 11;

// The pickup kinds by name, in the game's order.
const char* const s_aszPickupTypes[] = {
	"food",		  "gummi food", "helium food", "egg",		  "geode",		 "pill",		"pinecone",	   "arcade bullet", "atom",
	"tuna tin",	  "baseball",	"laser",	   "m80",		  "gold brick",	 "halo",		"robojorv",	   "hot tovik",		"thumpette",
	"haldacop",	  "jorv coupon", "tovik beer", "wenn doll",	  "halda hair",	 "power-up",	"small power", "large power"};
const char* const s_aszDeathTypes[] = {"drown", "fall", "heat", "crush"};
// The work a mob target asks of the mob, in the order of its kind numbers.
const char* const s_aszMobWork[] = {"attack", "build", "wait", "repair"};
constexpr u32 kuMobTarget = 0x80000000u;
constexpr size_t kuMaxMobSlots = 16;

void SetVector(f32 (&rafOut)[3], const Kelvo_Vector_3& rv)
{
	rafOut[0] = rv.x;
	rafOut[1] = rv.y;
	rafOut[2] = rv.z;
}

// The index of the value's name in the table; an unknown name is refused with the names known.
template <size_t N>
u32 NameIndex(const Tool_DiscValue& rxValue, const char* const (&raszNames)[N])
{
	const std::string xName = rxValue.String();
	std::string xKnown;
	for (size_t i = 0; i < N; ++i)
	{
		if (xName == raszNames[i])
			return static_cast<u32>(i);
		xKnown += std::string(i ? ", " : "") + "\"" + raszNames[i] + "\"";
	}
	rxValue.Fail("unknown \"" + xName + "\" (known: " + xKnown + ")");
}

u32 OptionalHash(Tool_DiscObject& rxEntry, const char* szName)
{
	return rxEntry.Has(szName) ? Tool_DiscNameHash(rxEntry.Field(szName)) : 0u;
}

// A game physics object at "position", shown and colliding as "shape", of the physics kind (moving).
G_DiscPickupsAndHazards::Bases ShapedBases(Tool_DiscObject& rxEntry, u32 uKind)
{
	G_DiscPickupsAndHazards::Bases xBases;
	SetVector(xBases.m_xRecord.m_afPosition, rxEntry.Vector3("position"));
	xBases.m_xRecord.m_uFileID = Tool_DiscNameHash(rxEntry.Field("shape"));
	xBases.m_xBlock.m_uType = uKind;
	xBases.m_xRecord.m_uPhysicalObjectFlags = kuPhysicsObject;
	return xBases;
}

f32 PositiveF32(Tool_DiscObject& rxEntry, const char* szName, f32 fDefault)
{
	const f32 f = rxEntry.F32(szName, fDefault);
	if (!(f > 0.0f) || !std::isfinite(f))
		rxEntry.Field(szName).Fail("expected a number above 0");
	return f;
}

f32 NonNegativeF32(Tool_DiscObject& rxEntry, const char* szName, f32 fDefault)
{
	const f32 f = rxEntry.F32(szName, fDefault);
	if (!(f >= 0.0f) || !std::isfinite(f))
		rxEntry.Field(szName).Fail("expected a number of 0 or more");
	return f;
}

std::vector<u32> Guids(Tool_DiscObject& rxEntry, const char* szName, size_t uMax)
{
	std::vector<u32> auGuids;
	if (!rxEntry.Has(szName))
		return auGuids;
	for (const Tool_DiscValue& rxGuid : rxEntry.Array(szName, 1, uMax))
		auGuids.push_back(rxGuid.U32());
	return auGuids;
}

// "flight": {"from": [x, y, z], "height": H, "speed": S}: once activated the pickup flies from "from"
// along a parabola H metres high (0) at S (1) to its position.
void ReadFlight(Tool_DiscObject& rxEntry, G_DiscPickupsAndHazards::Pickup& rxPickup)
{
	if (!rxEntry.Has("flight"))
		return;
	Tool_DiscObject xFlight = rxEntry.Field("flight").Object();
	SetVector(rxPickup.m_afSpawnPoint, xFlight.Vector3("from"));
	rxPickup.m_fFlightHeight = NonNegativeF32(xFlight, "height", 0.0f);
	rxPickup.m_fFlightSpeed = PositiveF32(xFlight, "speed", 1.0f);
	xFlight.Finish();
	rxPickup.m_uFlags |= kuPickupFlight;
}
} // namespace

// A pickup (classification 0x8005, version 7 around the usable object's version 5): its GUID (not 999)
// at "position", shown as "shape" when given, of the kind "type" (by name) and "value" (100), collected
// within "radius" metres (1); active unless "active" is false (message 3 activates it). "respawn"
// (seconds above 0) brings it back that long after its collection; "flight" makes it fly to its
// position when activated; "collect sound" and "landing sound" by name. It has no body.
void Tool_WriteDiscPickup(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	G_DiscPickupsAndHazards::Bases xBases;
	const Kelvo_Vector_3 vPosition = rxEntry.Vector3("position");
	SetVector(xBases.m_xRecord.m_afPosition, vPosition);
	// Not marked static: the twins of static objects take their place once, and a pickup may fly.
	xBases.m_xBlock.m_uType = kuStatic;
	xBases.m_xRecord.m_uPhysicalObjectFlags = kuPhysicsObject | kuNoCollisions;
	xBases.m_xRecord.m_uFileID = OptionalHash(rxEntry, "shape");
	G_DiscPickupsAndHazards::Pickup xPickup;
	SetVector(xPickup.m_afPosition, vPosition);
	SetVector(xPickup.m_afSpawnPoint, vPosition);
	SetVector(xPickup.m_afEndPoint, vPosition);
	xPickup.m_uType = NameIndex(rxEntry.Field("type"), s_aszPickupTypes);
	xPickup.m_iValue = rxEntry.S32("value", 100);
	xPickup.m_fRadius = PositiveF32(rxEntry, "radius", 1.0f);
	if (rxEntry.Has("respawn"))
	{
		xPickup.m_fRespawnDelay = PositiveF32(rxEntry, "respawn", 1.0f);
		xPickup.m_uFlags |= kuPickupAutoRespawn;
	}
	ReadFlight(rxEntry, xPickup);
	xPickup.m_uSoundUseHash = OptionalHash(rxEntry, "collect sound");
	xPickup.m_uSoundBounceHash = OptionalHash(rxEntry, "landing sound");
	xPickup.m_xUsable.m_uFlags = rxEntry.Bool("active", true) ? kuUsableActive : 0u;
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusPickupClassification, 0, G_DiscPickupsAndHazards::WritePickup(7, xPickup, xBases));
}

// A destructible object (classification 0x8006, version 11 around the physics object's version 3): its
// GUID (not 999) at "position", an externally controlled body (which blows find and nothing pushes)
// shown and colliding as "shape", of "health" (above 0);
// when it breaks it activates the pickups of "pickups" (GUIDs, at most 64). The players may target it
// unless "targetable" is false; "health bar" (false) shows its health over it; "hit sound" and
// "destroy sound" by name. With "mob target" ("attack", "build", "wait" or "repair") the mob may be
// sent to it: its "slots" (1 to 16, each a "position" in the world and a "facing", angles about X,
// Y and Z in radians, facing the object by default) and the "minimum members" (0) it needs.
void Tool_WriteDiscDestructible(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	G_DiscPickupsAndHazards::Bases xBases = ShapedBases(rxEntry, kuExternallyControlled);
	xBases.m_xRecord.m_uFlags = kuIsDestructible;
	xBases.m_xRecord.m_fHealth = xBases.m_xGame.m_fInitialHealth = PositiveF32(rxEntry, "health", 1.0f);
	G_DiscPickupsAndHazards::Destructible xObject;
	xObject.m_auPickups = Guids(rxEntry, "pickups", 64);
	xObject.m_uFlags = (rxEntry.Bool("targetable", true) ? kuTargetable : 0u) | (rxEntry.Bool("health bar", false) ? kuShowHealthBar : 0u);
	xObject.m_uSoundOnHit = OptionalHash(rxEntry, "hit sound");
	xObject.m_uSoundOnDestroyed = OptionalHash(rxEntry, "destroy sound");
	if (rxEntry.Has("mob target"))
	{
		xObject.m_uFlags |= kuMobTarget;
		xObject.m_uMobTargetType = NameIndex(rxEntry.Field("mob target"), s_aszMobWork);
		xObject.m_uMinimumMembers = rxEntry.U32("minimum members", 0);
		const Kelvo_Vector_3 vObject = rxEntry.Vector3("position");
		for (const Tool_DiscValue& rxSlotValue : rxEntry.Array("slots", 1, kuMaxMobSlots))
		{
			Tool_DiscObject xSlotEntry(rxSlotValue);
			G_DiscPickupsAndHazards::MobSlot xSlot;
			const Kelvo_Vector_3 vSlot = xSlotEntry.Vector3("position");
			SetVector(xSlot.m_afPosition, vSlot);
			// Unless given, the slot faces the object: its heading about Y from +Z towards +X.
			Kelvo_Vector_3 vFacing(0.0f, std::atan2(vObject.x - vSlot.x, vObject.z - vSlot.z), 0.0f);
			if (xSlotEntry.Has("facing"))
				vFacing = xSlotEntry.Vector3("facing");
			SetVector(xSlot.m_afFacing, vFacing);
			xSlotEntry.Finish();
			xObject.m_axSlots.push_back(xSlot);
		}
	}
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusDestructibleClassification, 0, G_DiscPickupsAndHazards::WriteDestructible(11, xObject, xBases));
}

// A damager (classification 0x801F, version 1 around the physics object's version 3): its GUID (not
// 999) at "position", a dynamic body held in place, shown and colliding as "shape", that hurts what
// touches it by "power" a second (40) of "damage type" (0 to 11, 0), "impact power" (0) at the first
// touch; "instant kill" and "knock-back" (false); "death volume" (a GUID) takes over the actors it
// downs.
void Tool_WriteDiscDamager(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	const G_DiscPickupsAndHazards::Bases xBases = ShapedBases(rxEntry, kuDynamic);
	G_DiscPickupsAndHazards::Damager xDamager;
	xDamager.m_fPower = NonNegativeF32(rxEntry, "power", 40.0f);
	xDamager.m_fImpactPower = NonNegativeF32(rxEntry, "impact power", 0.0f);
	xDamager.m_uDamageType = static_cast<u32>(rxEntry.Has("damage type") ? rxEntry.Field("damage type").Integer(0, kiLastDamageType) : 0);
	xDamager.m_uFlags = (rxEntry.Bool("instant kill", false) ? kuInstantKill : 0u) | (rxEntry.Bool("knock-back", false) ? kuKnockBack : 0u);
	if (rxEntry.Has("death volume"))
		xDamager.m_uDeathVolume = rxEntry.U32("death volume");
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusDamagerClassification, 0, G_DiscPickupsAndHazards::WriteDamager(1, xDamager, xBases));
}

// The game's damage volume (classification 22, no client entity): its GUID, a box ("min", "max") that
// hurts the player characters inside it by "damage" a second of the lowest type of "damage types"
// (numbers 0 to 11; [0]) they do not resist, or kills them at once with "instant kill"; active unless
// "active" is false.
void Tool_WriteDiscDamageVolume(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	Tool_DebugEntityWriter::DamageVolume xVolume;
	const Kelvo_Vector_3 vMin = rxEntry.Vector3("min");
	const Tool_DiscValue xMaxValue = rxEntry.Field("max");
	const Kelvo_Vector_3 vMax = xMaxValue.Vector3();
	if (!(vMax.x > vMin.x && vMax.y > vMin.y && vMax.z > vMin.z))
		xMaxValue.Fail("each of x, y and z must be greater than in \"min\"");
	xVolume.m_xBox = Kelvo_Bounding_Box(vMin.x, vMax.x, vMin.y, vMax.y, vMin.z, vMax.z);
	xVolume.m_fDamagePerSec = NonNegativeF32(rxEntry, "damage", 0.0f);
	xVolume.m_uFlags = (rxEntry.Bool("instant kill", false) ? kuInstantKill : 0u) | (rxEntry.Bool("active", true) ? kuEngineActive : 0u);
	xVolume.m_uObjectTypes = 1;
	xVolume.m_uDamageTypes = rxEntry.Has("damage types") ? 0u : 1u;
	if (rxEntry.Has("damage types"))
		for (const Tool_DiscValue& rxType : rxEntry.Array("damage types", 1, kiLastDamageType + 1))
			xVolume.m_uDamageTypes |= 1u << rxType.Integer(0, kiLastDamageType);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusDamageVolumeClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										G_DiscPickupsAndHazards::WriteDamageVolume(xVolume, 0));
}

// A death volume (classification 0x8016, version 4, no client entity): its GUID at "position", its
// "boxes" (each "min", "max" and an optional "turn", placed from the position) where an actor "type"
// ("drown", "fall", "heat" or "crush") dies and comes back at the first active point of "respawn
// points" (GUIDs; 2050, the actor's own last safe place, by default). It applies to the players
// unless "players" is false, is active unless "active" is false, and with "detach camera" leaves a
// downed player's camera where it is.
void Tool_WriteDiscDeathVolume(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	G_DiscPickupsAndHazards::DeathVolume xVolume;
	SetVector(xVolume.m_afPosition, rxEntry.Vector3("position"));
	xVolume.m_axBoxes.clear();
	for (const Tool_DiscValue& rxBox : rxEntry.Field("boxes").Array(1, 256))
	{
		const Kelvo_OrientedVolume xRead = Tool_DiscReadBox(rxBox);
		G_DiscPickupsAndHazards::DeathVolumeBox xBox;
		for (size_t i = 0; i < 6; ++i)
			xBox.m_afBounds[i] = xRead.m_xBox.m_fElement[i];
		const f32 afQuat[4] = {xRead.m_xOrient.x, xRead.m_xOrient.y, xRead.m_xOrient.z, xRead.m_xOrient.w};
		std::copy(std::begin(afQuat), std::end(afQuat), xBox.m_afQuat);
		xVolume.m_axBoxes.push_back(xBox);
	}
	xVolume.m_uType = rxEntry.Has("type") ? NameIndex(rxEntry.Field("type"), s_aszDeathTypes) : 0u;
	if (rxEntry.Has("respawn points"))
		xVolume.m_auRespawnPoints = Guids(rxEntry, "respawn points", 64);
	xVolume.m_uFlags = (rxEntry.Bool("active", true) ? kuDeathActive : 0u) | (rxEntry.Bool("players", true) ? kuDeathPlayers : 0u) |
					   (rxEntry.Bool("detach camera", false) ? kuDeathDetachCamera : 0u);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusDeathVolumeClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										G_DiscPickupsAndHazards::WriteDeathVolume(4, xVolume));
}
