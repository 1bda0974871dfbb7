#pragma once
// The server half of a non-player character. Here its registries that the game's entity hooks and
// the actors walk, the companions (the AI stand-ins of the playable characters, each of the character
// type it stands in for), the mob and the characters that are not companions, the lookup of a
// companion by meta GUID, whether a player may switch to the character a companion stands in for,
// the actor the mob follows (message 0x803B), and the mob's side of a member: joining a leader's mob
// (message 0x804A) and taking an order. Each character thinks with a game brain, made and started
// with it; members do not yet walk or act on an order (the mob's behaviours are not made yet), they
// only keep it. Its blueprint names a weapon blueprint for each kind of attack it has (dash, melee,
// ranged, stomp, berserk), whose data the character keeps and whose kind its brain learns it has. A
// character placed in a level is read from its record (classification 0x8003): the record's
// version, the actor's record (with the brain's) and the pain sound.
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_Weapon_Data.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

class Kelvo_Entity_ChunkData;

class Vand_ServerActor_NPC : public Vand_ServerEntity_Actor
{
public:
	static constexpr u32 kuHashSize = 32;

	static constexpr u16 CLASSIFICATION = 0x8003;
	// The record's version as the game writes it; from version 1 on it ends with the pain sound.
	static constexpr s32 kiChunkVersion = 1;

	explicit Vand_ServerActor_NPC(int iBBIndex) : Vand_ServerActor_NPC(NO_GUID, iBBIndex) {}
	// With the GUID (999: the next game-created one); its brain made and started.
	Vand_ServerActor_NPC(u32 uGuid, int iBBIndex);
	// Leaves the four lists.
	~Vand_ServerActor_NPC() override;

	// The factory's row: the character of the record's GUID standing on an actor body, read from the
	// record (a record cut short is refused by the factory).
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	static Vand_ServerActor_NPC* CreateFromChunkBuffer(u32 uGuid, Kelvo_BE_Cursor& rxCursor);
	// The version (s32), the actor's record, then from version 1 the pain sound (u32); the start place
	// and its angles are taken from the body the record placed. Nothing is applied past a failed read.
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	// The same layout, version 1.
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	static constexpr u16 MSG_MOB_FOLLOW = 0x803B;
	static constexpr u16 MSG_MOB_JOIN = 0x804A;
	// The weapon slots, each with the blueprint parameter naming its weapon blueprint and the brain's
	// flag it sets; the ranged slot's minimum distance also decides whether a mob order against a
	// character asks for a ranged attack.
	enum
	{
		WEAPON_DASH,
		WEAPON_MELEE,
		WEAPON_RANGED,
		WEAPON_STOMP,
		WEAPON_BERSERK,
		kuNumWeapons
	};
	static constexpr u32 kuWeaponBlueprintType = 0xDFBB14C4u;
	static constexpr u32 kauWeaponParams[kuNumWeapons] = {0xD4D49E6Au, 0xC63FB99Cu, 0x0A08479Fu, 0xC69B2479u, 0xEFAE2F42u};
	static constexpr u32 kuParamDamageDone = 0x83F9A197u;
	static constexpr u32 kuParamFireDelay = 0x82BBC319u;
	static constexpr u32 kuParamMaxDistance = 0xCD779731u;
	static constexpr u32 kuParamMinDistance = 0xE9BEC203u;
	static constexpr u32 kuParamWeapon = 0xE53C0501u;
	static constexpr u32 kuParamRangedWeapon = 0x5068AD28u;

	// The actor's parameters, then the five weapon slots (each found weapon blueprint setting its
	// flag on the brain) and the weapons' names.
	void InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint) override;
	// The slot from the weapon blueprint the parameter names; false when the parameter or that
	// blueprint is missing (the slot is then left as it was).
	bool LoadWeaponData(u32 uParameterHash, u32 uSlot, const Kelvo_Blueprint& rxBlueprint);

	// 0x803B names the actor the mob follows (a shorter payload counts as none); 0x804A from a leader
	// makes a mobable character that is in no mob a member following the sender, at once; the rest go
	// to the actor.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// A mob order for the target: refused while the character's health is 0 or less, while it is
	// being destroyed or while it is not in the mob; else the target is kept (replacing an order it
	// carries out) and the order is taken.
	virtual bool HandleMobOrder(u32 uTargetGuid);
	bool IsCarringOutMobOrder() const { return m_uMobOrderTarget != NO_GUID; }
	// Whether a player may switch to the character this companion stands in for: always, until the
	// AI says otherwise.
	virtual bool CanSwitch() const { return true; }

	// The companion of the character of meta GUID 2010 to 2013 (character types 1 to 4); none
	// otherwise.
	static Vand_ServerActor_NPC* FindBuddyForMetaGUID(u32 uMetaGuid);
	// The live NPC with the GUID; none for 999.
	static Vand_ServerActor_NPC* FindEntity(u32 uGuid);
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}

	// Called back from the object it was sent to attack: its stored order is forgotten (the walk back
	// to the mob comes with the AI).
	void RecallToMob() { m_uMobOrderTarget = NO_GUID; }

	Kelvo_Euler_3 m_xStartOrientation = Kelvo_Euler_3(0.0f, 0.0f, 0.0f); // as the level placed it
	Kelvo_Vector_3 m_xStartPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uSoundEventPainHashID = 0; // its flinch's sound event, 0 for none
	u32 m_uMobFollowGuid = NO_GUID; // the actor the mob follows, as 0x803B last named it
	u32 m_uMobOrderTarget = NO_GUID; // the object a mob order sent the member to
	bool m_bMobRangedAttackRequested = false;
	bool m_bPCSightedDialoguePlayed = false;
	bool m_bTauntDialoguePlayed = false;
	Vand_Weapon_Data m_axWeaponData[kuNumWeapons];
	u32 m_uWeapon = 0; // the melee weapon's name hash; 0 bare hands
	u32 m_uRangedWeapon = 0; // 0 none: it throws

	static Kelvo_Hashed_List<Vand_ServerActor_NPC> s_xList;
	static Kelvo_Hashed_List<Vand_ServerActor_NPC> s_xBuddies;
	static Kelvo_Hashed_List<Vand_ServerActor_NPC> s_xMob;
	// The characters that are not companions (whose defeat a character may remark on).
	static Kelvo_Hashed_List<Vand_ServerActor_NPC> s_xNotBuddies;
};
