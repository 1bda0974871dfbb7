#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_BrainWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_PlayerWriter.h"

namespace
{
constexpr u16 kusActorClassification = 0x8001, kusNPCClassification = 0x8003;
// The characters written as a non-player character's record: the plain one, the bunny, the Grumbol
// boss, the ape boss, Dorvenna, and the parachutist, whose record starts with a version word of its
// own (written 0).
constexpr u16 kusBunnyClassification = 0x8011, kusGrumbolClassification = 0x8021, kusApeClassification = 0x8020,
			  kusDorvennaClassification = 0x8023, kusParachuteClassification = 0x802A;
constexpr s32 kiNPCVersion = 1;
// The actor record's versions as the game writes them: the actor's, the game object's, the engine's.
constexpr u32 kuActorVersion = 7, kuGameVersion = 17, kuEngineVersion = 16;
// The saved actor flags the entry sets.
constexpr u32 kuActorActive = 0x80000000u, kuCanDie = 0x10000000u, kuMobable = 0x40000000u, kuTransitional = 0x04000000u;
// The engine record's destructible flag and the physical-object flag of a body.
constexpr u32 kuDestructible = 0x80000000u, kuBodyPhysicsObject = 0x1u;

// A plain name, or, for something the game knows only by hash, the hash (u32) in place of the name,
// which gives a name of that hash (the prefix and seven characters).
std::string NameOrHash(const Tool_DiscValue& rxValue, const char* szHashPrefix)
{
	if (rxValue.Json().is_number())
		return Tool_HierarchyWriter::NameWithHash(szHashPrefix, rxValue.U32());
	return Tool_DiscPlainName(rxValue, false);
}

std::string OptionalName(Tool_DiscObject& rxEntry, const char* szField, const char* szHashPrefix)
{
	return rxEntry.Has(szField) ? NameOrHash(rxEntry.Field(szField), szHashPrefix) : std::string();
}

// A blueprint's "weapons": per attack its weapon blueprint, named after the actor's blueprint and the
// attack, kept in the context and named in the settings.
void ReadWeapons(Tool_DiscObject xWeapons, Tool_BlueprintChunkWriter::ActorSettings& rxSettings, Tool_DiscChunkContext& rxContext)
{
	static const char* const s_aszAttacks[] = {"dash", "melee", "ranged", "stomp", "berserk"};
	for (size_t i = 0; i < 5; ++i)
	{
		if (!xWeapons.Has(s_aszAttacks[i]))
			continue;
		Tool_DiscObject xWeapon = xWeapons.Field(s_aszAttacks[i]).Object();
		Tool_BlueprintChunkWriter::WeaponSettings xSettings;
		xSettings.m_xName = rxSettings.m_xName + "_" + s_aszAttacks[i];
		xSettings.m_fDamageDone = xWeapon.F32("damage", 0.0f);
		xSettings.m_fFireDelay = xWeapon.F32("fire delay", 0.0f);
		xSettings.m_fMaxDistance = xWeapon.F32("max distance", 0.0f);
		xSettings.m_fMinDistance = xWeapon.F32("min distance", 0.0f);
		xWeapon.Finish();
		rxContext.m_axWeaponBlueprints.push_back(Tool_BlueprintChunkWriter::WeaponBlueprint(xSettings));
		rxSettings.m_axWeapons[i] = xSettings.m_xName;
	}
	xWeapons.Finish();
}
} // namespace

// An actor's blueprint, in a BLUE group under the actors' type after the file's earlier actor
// blueprints (the last group read is the one the game searches): its name, health, side
// (0 to 4), its reactions to the five sides (0 peaceful, 1 neutral, 2 hostile), behaviour value,
// character type (0 to 6), whether it can die, its bounding-box type (0 to 9), animation table, skin,
// the client's accessory and eyelid skins and texture, guard-zone distance, a non-player character's
// chances to block melee and ranged attacks and its weapons (each of "dash", "melee", "ranged",
// "stomp" and "berserk" its damage, fire delay, maximum and minimum distance, written as the weapon
// blueprint "<name>_<attack>" in a group of its own), the items it carries ("weapon", "ranged weapon",
// "tool") and its "power drops" ("type": 0 none, 1 small, other values large; "min" and "max", 0 to
// 64 each). The blueprint and the names it gives may be known only by hash.
void Tool_WriteDiscBlueprint(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext)
{
	Tool_BlueprintChunkWriter::ActorSettings xSettings;
	if (rxEntry.Has("hash") && rxEntry.Has("name"))
		rxEntry.Value().Fail("expected either name or hash");
	xSettings.m_xName = rxEntry.Has("hash") ? Tool_HierarchyWriter::NameWithHash("b_", rxEntry.U32("hash"))
										   : Tool_DiscPlainName(rxEntry.Field("name"), false);
	xSettings.m_fHealth = rxEntry.F32("health", 100.0f);
	xSettings.m_iAllegiance = rxEntry.Has("allegiance") ? s32(rxEntry.Field("allegiance").Integer(0, 4)) : 2;
	if (rxEntry.Has("reactions"))
	{
		const std::vector<Tool_DiscValue> axReactions = rxEntry.Array("reactions", 5, 5);
		for (size_t i = 0; i < 5; ++i)
			xSettings.m_aiReactions[i] = s32(axReactions[i].Integer(0, 2));
	}
	xSettings.m_iBehaviourManager = rxEntry.S32("behaviour manager", 0);
	xSettings.m_iCharacterType = rxEntry.Has("character type") ? s32(rxEntry.Field("character type").Integer(0, 6)) : 0;
	xSettings.m_bCanDie = rxEntry.Bool("can die", false);
	xSettings.m_iBBType = rxEntry.Has("bounding box type") ? s32(rxEntry.Field("bounding box type").Integer(0, 9)) : 0;
	xSettings.m_xAnimTable = OptionalName(rxEntry, "anim table", "t_");
	xSettings.m_xSkin = OptionalName(rxEntry, "skin", "s_");
	xSettings.m_xAccessorySkin = OptionalName(rxEntry, "accessory skin", "s_");
	xSettings.m_xLeftEyelidSkin = OptionalName(rxEntry, "left eyelid skin", "s_");
	xSettings.m_xRightEyelidSkin = OptionalName(rxEntry, "right eyelid skin", "s_");
	xSettings.m_xTexture = OptionalName(rxEntry, "texture", "x_");
	xSettings.m_fGuardZoneDistance = rxEntry.F32("guard zone distance", 0.0f);
	xSettings.m_fMeleeBlockChance = rxEntry.F32("melee block chance", 0.0f);
	xSettings.m_fRangedBlockChance = rxEntry.F32("ranged block chance", 0.0f);
	if (rxEntry.Has("vision range"))
		xSettings.m_ofVisionRange = rxEntry.F32("vision range", 0.0f);
	if (rxEntry.Has("hearing sensitivity"))
		xSettings.m_ofHearingSensitivity = rxEntry.F32("hearing sensitivity", 0.0f);
	if (rxEntry.Has("weapons"))
		ReadWeapons(rxEntry.Field("weapons").Object(), xSettings, rxContext);
	xSettings.m_xWeapon = OptionalName(rxEntry, "weapon", "w_");
	xSettings.m_xRangedWeapon = OptionalName(rxEntry, "ranged weapon", "w_");
	xSettings.m_xTool = OptionalName(rxEntry, "tool", "w_");
	if (rxEntry.Has("power drops"))
	{
		Tool_DiscObject xDrops = rxEntry.Field("power drops").Object();
		xSettings.m_oiPowerDropType = s32(xDrops.Field("type").Integer(0, 0x7FFFFFFF));
		xSettings.m_oiMinPowerDrops = s32(xDrops.Field("min").Integer(0, 64));
		xSettings.m_oiMaxPowerDrops = s32(xDrops.Field("max").Integer(0, 64));
		xDrops.Finish();
	}
	rxEntry.Finish();
	rxContext.m_axActorBlueprints.push_back(Tool_BlueprintChunkWriter::ActorBlueprint(xSettings));
	std::vector<Tool_BlueprintChunkWriter::Type> axTypes = {
		{Tool_BlueprintChunkWriter::kuActorType, "actors", rxContext.m_axActorBlueprints}};
	if (!rxContext.m_axWeaponBlueprints.empty())
		axTypes.push_back({Tool_BlueprintChunkWriter::kuWeaponType, "weapons", rxContext.m_axWeaponBlueprints});
	Tool_BlueprintChunkWriter::Write(rxOut, axTypes);
}

namespace
{
// The fields an actor and a non-player character share, as the actor's record of version 7: its GUID
// (not 999, which stands for none), position, health, the blueprint it names, whether it starts active
// and whether it can die, its stun time, the static message blocks its events fire, and the further saved flags the caller reads; the record of
// the actor's brain when it has one.
std::vector<u8> ActorRecord(Tool_DiscObject& rxEntry, u32& ruGuid, u32 uMoreFlags = 0, std::vector<u8> aucBrain = {})
{
	ruGuid = Tool_DiscEntityGuid(rxEntry);
	const Kelvo_Vector_3 vPosition = rxEntry.Vector3("position");
	const f32 fHealth = rxEntry.F32("health", 100.0f);
	const std::string xBlueprint = OptionalName(rxEntry, "blueprint", "b_");
	const bool bActive = rxEntry.Bool("active", true);
	const bool bCanDie = rxEntry.Bool("can die", false);
	const f32 fStun = rxEntry.F32("stun", 0.0f);
	Tool_PhysicalObjectWriter::Record xRecord;
	xRecord.m_afPosition[0] = vPosition.x;
	xRecord.m_afPosition[1] = vPosition.y;
	xRecord.m_afPosition[2] = vPosition.z;
	xRecord.m_fHealth = fHealth;
	xRecord.m_uFlags = kuDestructible;
	xRecord.m_uPhysicalObjectFlags = kuBodyPhysicsObject;
	xRecord.m_axEvents = Tool_DiscEvents(rxEntry);
	Tool_PhysicalObjectWriter::GameRecord xGame;
	xGame.m_fInitialHealth = fHealth;
	Tool_PhysicalObjectWriter::ActorRecord xActor;
	xActor.m_aucBrain = std::move(aucBrain);
	xActor.m_uBlueprintHash = xBlueprint.empty() ? 0u : Kelvo_GetHashID(xBlueprint.c_str());
	xActor.m_uChunkedFlags = (bActive ? kuActorActive : 0u) | (bCanDie ? kuCanDie : 0u) | uMoreFlags;
	xActor.m_fStunTimer = fStun;
	return Tool_PhysicalObjectWriter::WriteActorRecord(kuActorVersion, xActor, kuGameVersion, xGame, kuEngineVersion, xRecord);
}
} // namespace

// A server actor (classification 0x8001) standing at its position: its record of version 7 around the
// game's and the engine's records.
void Tool_WriteDiscActor(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	u32 uGuid = 0;
	const std::vector<u8> aucRecord = ActorRecord(rxEntry, uGuid);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusActorClassification, 0, aucRecord);
}

// A non-player character (classification 0x8003): an actor's fields, whether Halda can recruit it
// into her mob (`mobable`) and whether it joins only a mob brought from another level or by the
// console (`transitional`), its pain sound (a plain name, or its hash), the guard zone its brain
// guards and the gamescene node it starts at (GUIDs, none by default); the record of version 1 around
// the actor's, which holds the brain's record. Its `class` makes it a bunny (0x8011), the Grumbol boss
// (0x8021, which makes its flaps, body part and switch itself), the ape boss (0x8020), the floating
// boss Dorvenna (0x8023) or a parachutist (0x802A, the record after a version word 0) instead of a
// plain one (`npc`, 0x8003).
void Tool_WriteDiscNPC(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uMobFlags = (rxEntry.Bool("mobable", false) ? kuMobable : 0u) | (rxEntry.Bool("transitional", false) ? kuTransitional : 0u);
	const std::string xPain = OptionalName(rxEntry, "pain sound", "e_");
	Tool_BrainWriter::GameBrain xBrain;
	xBrain.m_uGuardZone = rxEntry.U32("guard zone", 999);
	xBrain.m_uStartGamesceneNode = rxEntry.U32("start node", 999);
	u16 usClassification = kusNPCClassification;
	if (rxEntry.Has("class"))
	{
		const Tool_DiscValue xClass = rxEntry.Field("class");
		const std::string xName = xClass.String();
		if (xName == "bunny")
			usClassification = kusBunnyClassification;
		else if (xName == "grumbol")
			usClassification = kusGrumbolClassification;
		else if (xName == "ape")
			usClassification = kusApeClassification;
		else if (xName == "parachute")
			usClassification = kusParachuteClassification;
		else if (xName == "dorvenna")
			usClassification = kusDorvennaClassification;
		else if (xName != "npc")
			xClass.Fail("is not npc, bunny, grumbol, ape, dorvenna or parachute");
	}
	u32 uGuid = 0;
	const std::vector<u8> aucActor = ActorRecord(rxEntry, uGuid, uMobFlags, Tool_BrainWriter::GameBrainRecord(xBrain));
	rxEntry.Finish();
	std::vector<u8> aucRecord;
	if (usClassification == kusParachuteClassification)
		aucRecord.assign(sizeof(u32), 0);
	const std::vector<u8> aucNPC =
		Tool_PhysicalObjectWriter::WriteNPCRecord(kiNPCVersion, xPain.empty() ? 0u : Kelvo_GetHashID(xPain.c_str()), aucActor);
	aucRecord.insert(aucRecord.end(), aucNPC.begin(), aucNPC.end());
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, usClassification, 0, aucRecord);
}

// A game start point (classification 0x8007), where a player character appears when the level
// starts: its GUID (not 999), position, orientation as a 3 x 3 matrix row by row (unturned by
// default), player index (0 to 3: characters 2000 to 2003), character ("Tovik", "Jorv", "Wenn" or
// "Halda") and player blueprint, and whether it starts active; its record of version 7 around the
// engine start point's record of version 1.
void Tool_WriteDiscGameStartPoint(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	static const struct
	{
		const char* m_szName;
		u16 m_usClassification;
	} s_axCharacters[] = {{"Tovik", 0x800A}, {"Jorv", 0x8009}, {"Wenn", 0x800B}, {"Halda", 0x800D}};
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	Tool_PlayerWriter::StartPoint xRecord;
	Tool_DiscPlace(rxEntry, xRecord.m_xEngine.m_afPosition, xRecord.m_xEngine.m_afOrientation);
	xRecord.m_usPlayerIndex = u16(rxEntry.Field("index").Integer(0, 3));
	const Tool_DiscValue xCharacter = rxEntry.Field("character");
	const std::string xName = xCharacter.String();
	xRecord.m_usCharacterClassification = 0;
	for (const auto& rxCharacter : s_axCharacters)
		if (xName == rxCharacter.m_szName)
			xRecord.m_usCharacterClassification = rxCharacter.m_usClassification;
	if (xRecord.m_usCharacterClassification == 0)
		xCharacter.Fail("is not Tovik, Jorv, Wenn or Halda");
	xRecord.m_uBlueprintHash = Kelvo_GetHashID(NameOrHash(rxEntry.Field("blueprint"), "b_").c_str());
	xRecord.m_xEngine.m_uFlags = rxEntry.Bool("active", true) ? 0x80000000u : 0u;
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, Tool_PlayerWriter::kusStartPointClassification, 0,
										Tool_PlayerWriter::StartPointRecord(xRecord));
}

// A respawn point (classification 0x8015): where death volumes and checkpoints put a character back,
// and where Halda sets the fifth character down: its GUID (not 999), position, orientation (nine
// numbers row by row, unturned by default) and whether it starts active; its record of game version 0
// around the engine start point's record of version 1.
void Tool_WriteDiscRespawnPoint(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	Tool_SpawnerWriter::StartPoint xRecord;
	Tool_DiscPlace(rxEntry, xRecord.m_afPosition, xRecord.m_afOrientation);
	xRecord.m_uFlags = rxEntry.Bool("active", true) ? 0x80000000u : 0u;
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, Tool_PlayerWriter::kusRespawnClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_PlayerWriter::RespawnRecord(0, xRecord));
}
