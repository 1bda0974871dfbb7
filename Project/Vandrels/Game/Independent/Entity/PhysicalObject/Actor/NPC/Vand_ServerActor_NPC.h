#pragma once
// The server half of every non-player character: enemies, civilians, the members of Halda's mob and
// the companions (the AI stand-ins of the playable characters, each of the character type it stands
// in for). Over the game's server actor it keeps the brain that drives it (made and started with it),
// the data of its five attacks read from weapon blueprints, the hand weapon, ranged weapon and tool
// it carries, the power pickups it drops on death, hypnosis by Wenn, membership of the mob, the attack
// it deals when its twin's animation reaches the hit frame, its lines on seeing Tovik rolled into a
// ball or Jorv in his costume, and the client update that mirrors all this on its client twin.
//
// Its registries: every character (s_xList), the mob (s_xMob), the companions (s_xBuddies: a playable
// character type driven by the companion behaviour, decided by its blueprint) and the rest
// (s_xNotBuddies). The mob's walking and acting on an order come with the mob's behaviours: until
// then an order is kept as its target.
//
// A character placed in a level is read from its record (classification 0x8003): the record's version
// (0 or 1; a newer one is refused), the actor's record (with the brain's) and, from version 1, the pain
// sound.
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_Weapon_Data.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

class Kelvo_Entity_ChunkData;

class Vand_ServerActor_NPC : public Vand_ServerEntity_Actor
{
public:
	static constexpr u16 CLASSIFICATION = 0x8003;
	// The record's version as the game writes it, and the newest it reads: from version 1 on it ends
	// with the pain sound.
	static constexpr s32 kiChunkVersion = 1;
	static constexpr u32 kuAnimTable = 0x22CCB979u;

	// m_uNPCFlags, from the top bit. The four mob requests travel in the client update.
	static constexpr u32 kuMobAttackRequested = 0x80000000u;
	static constexpr u32 kuMobBuildRequested = 0x40000000u;
	static constexpr u32 kuMobWaitRequested = 0x20000000u;
	static constexpr u32 kuMobRangedAttackRequested = 0x10000000u;
	static constexpr u32 kuMobHasBeenRecruited = 0x08000000u;
	static constexpr u32 kuMobHeadingToMobAttractor = 0x04000000u;
	static constexpr u32 kuHypnotised = 0x02000000u;
	static constexpr u32 kuReactToTovikballDialoguePlayed = 0x01000000u;
	static constexpr u32 kuReactToJorvmanDialoguePlayed = 0x00800000u;
	static constexpr u32 kuPCSightedDialoguePlayed = 0x00400000u;
	static constexpr u32 kuTauntDialoguePlayed = 0x00200000u;
	static constexpr u32 kuMobRequests = kuMobAttackRequested | kuMobBuildRequested | kuMobWaitRequested | kuMobRangedAttackRequested;

	static constexpr u16 MSG_MOB_JOIN = 0x804A;
	static constexpr u16 MSG_ANIM_FLAG_TRIGGERED = 0x803D;
	static constexpr u16 MSG_SET_PHYSICS_OBJECT_TYPE = 0x8050;
	static constexpr u32 kuAnimFlagAttackHit = 0x20;
	// Where a shot leaves the weapon on the client twin's model.
	static constexpr u32 kuMuzzleMarker = 0x0001A7D2u;
	// The stone a ranged-fire request launches, and its speed.
	static constexpr f32 kfRangedFireSpeed = 60.0f;
	// Static-message events: the first knock-down of any mob member, a character's first recruiting.
	static constexpr int kiEventFirstMobKnockdown = 10133;
	static constexpr int kiEventFirstRecruited = 10120;
	// The behaviour manager of a companion, and the meta GUID of the mob's leader.
	static constexpr u32 kuBuddyBehaviourManager = 1006;
	static constexpr u32 kuMobLeaderMetaGuid = 2023;
	static constexpr f32 kfTovikInverseMass = 0.3f;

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
	static constexpr u32 kuParamTool = 0xE3BCAB05u;
	static constexpr u32 kuParamPowerDropType = 0xDC1A3870u;
	static constexpr u32 kuParamMinPowerDrops = 0xC508FE5Cu;
	static constexpr u32 kuParamMaxPowerDrops = 0xC508FD6Eu;

	explicit Vand_ServerActor_NPC(int iBBIndex) : Vand_ServerActor_NPC(NO_GUID, iBBIndex) {}
	// With the GUID (999: the next game-created one): an actor body held upright that does not push
	// other characters, the animation table 0x22CCB979, its brain made and started; in s_xList and
	// s_xNotBuddies.
	Vand_ServerActor_NPC(u32 uGuid, int iBBIndex);
	// Leaves every list it is in.
	~Vand_ServerActor_NPC() override;

	// The factory's row: the character of the record's GUID, read from the record (a record cut short
	// or of a newer version is refused by the factory).
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	static Vand_ServerActor_NPC* CreateFromChunkBuffer(u32 uGuid, Kelvo_BE_Cursor& rxCursor);
	// The version (s32, 0 or 1), the actor's record, then from version 1 the pain sound (u32); the
	// start place and its angles are taken from the body the record placed. A newer version fails the
	// cursor, and nothing is applied past a failed read.
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	// The same layout, version 1.
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// The actor's parameters, then the five weapon slots (each found weapon blueprint setting its
	// flag on the brain), the carried items, the power drops; a playable character's type makes
	// Tovik light, and a companion behaviour files it among the companions.
	void InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint) override;
	// The slot from the weapon blueprint the parameter names; false when the parameter or that
	// blueprint is missing (the slot is then left as it was).
	bool LoadWeaponData(u32 uParameterHash, u32 uSlot, const Kelvo_Blueprint& rxBlueprint);
	// The actor's step; a member placed in the mob joins it and heads Halda's list.
	void PostLoadInitialise() override;
	// The actor's update, then the end of hypnosis and the lines on Tovik's ball and Jorv's costume.
	void Update() override;

	// 0x804A (mob recruit), 0x803D with the hit flag (the attack hit) and 0x8050 (body kind) here;
	// everything else goes to the actor. A null message is not handled.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// A mob member knocked down finishes what it did; then the actor's damage; then a hypnotic blow.
	void TakeDamageByMessage(const Vand_Msg_Damage* pxMsg) override;
	// The actor's death, then the power drops.
	void MakeDeadByMessage(const Vand_Msg_Damage* pxMsg) override;
	// No flinch while charging a dash; else the actor's choice.
	u32 ChooseDamageFlinchMove(const Vand_Msg_Damage* pxMsg) override;
	void Respawn(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation) override;
	// The melee slot's damage.
	f32 GetMeleeDamage() const override { return m_axWeaponData[WEAPON_MELEE].m_fDamageDone; }
	// Message 90 with the 172-byte update to the client twins; then the one-shot requests it carried
	// are cleared (a punch, a use, the animation to play, the brain's code animation flags) and a
	// ranged-fire request launches its stone. Nothing is cleared when no message can be made.
	void MakeClientUpdateMessage() override;

	// The attack at the hit frame of its animation: against the brain's current target.
	void AttackHit();
	// Takes the side of the Wenn with the source GUID for s_fHynosisTimer seconds after the latest
	// hypnotic blow; another source only sets the flag.
	void Hypnotise(u32 uSourceGuid);
	void Unhypnotise();
	// Into the mob: listed, the mob's centre moved, event 10120 the first time, the joining line.
	void JoinMob();

	// A mob order for the target: refused while the character's health is 0 or less, while it is
	// being destroyed or while it is not in the mob; else the brain's answer (a mob action pushed on
	// the follow, or the running one given the new target).
	virtual bool HandleMobOrder(u32 uTargetGuid);
	// Whether the top of the brain's stack is a mob action.
	bool IsCarringOutMobOrder() const;
	// Called back from the object it was sent to: a member in the mob whose top behaviour is not the
	// mob follow finishes it, so that the brain drops it and the member walks back by the follow.
	void RecallToMob();
	// Whether a player may switch to the character this companion stands in for: not while it climbs
	// a ladder, jumps, lies knocked down or dies in a death volume.
	virtual bool CanSwitch() const;

	// The companion of the character of meta GUID 2010 to 2013 (character types 1 to 4); none
	// otherwise.
	static Vand_ServerActor_NPC* FindBuddyForMetaGUID(u32 uMetaGuid);
	// The live NPC with the GUID; none for 999.
	static Vand_ServerActor_NPC* FindEntity(u32 uGuid);
	// "Dialogue.ReactToTovikballOrJorvmanRange", "Halda.Mob.SecondsSpentInKnockdown" and
	// "Wenn.MaxHypnosisDuration", removed at the next reset.
	static void AddConsoleCommands();

	bool HasNPCFlag(u32 uFlag) const { return (m_uNPCFlags & uFlag) != 0; }
	void SetNPCFlag(u32 uFlag, bool bSet) { m_uNPCFlags = bSet ? m_uNPCFlags | uFlag : m_uNPCFlags & ~uFlag; }
	bool IsHypnotised() const { return HasNPCFlag(kuHypnotised); }
	// Whether it stands among the companions (a playable character's type and the companion
	// behaviour).
	bool IsBuddy() const;

	Kelvo_Euler_3 m_xStartOrientation = Kelvo_Euler_3(0.0f, 0.0f, 0.0f); // as the level placed it
	Kelvo_Vector_3 m_xStartPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uSoundEventPainHashID = 0; // its flinch's sound event, 0 for none
	Vand_Weapon_Data m_axWeaponData[kuNumWeapons];
	u32 m_uWeapon = 0;		  // the hand weapon's name hash; 0 bare hands
	u32 m_uRangedWeapon = 0; // 0 none
	u32 m_uTool = 0;		  // what a mob member builds with; 0 none
	f32 m_fSecondsSpentInKnockdown = s_fSecondsSpentInKnockdown;
	u32 m_uAnimToPlay = 0; // a one-shot animation for the twin, carried by one update
	u32 m_uPowerDropType = 0; // 0 nothing, 1 small power pickups, else large ones
	u32 m_uMinNumberOfPowerDrops = 0;
	u32 m_uMaxNumberOfPowerDrops = 0;
	u32 m_uNPCFlags = 0;
	u32 m_ePreHypnoAllegiance = VAND_ALLEGIANCE_CIVILIAN;
	u32 m_aePreHypnoAllegianceReaction[NUM_VAND_ALLEGIANCES] = {};
	f32 m_fHypoTimeStamp = 0.0f; // server time of the latest hypnotic blow

	static f32 m_fDialogueReactToTovikballJorvmanRange;
	static f32 s_fHynosisTimer;
	static f32 s_fSecondsSpentInKnockdown;
	// Set by the first knock-down of any mob member; never cleared while the program runs.
	static bool s_bMobMemberKnockedDownOnce;

	static Kelvo_Hashed_List<Vand_ServerActor_NPC> s_xList;
	static Kelvo_Hashed_List<Vand_ServerActor_NPC> s_xMob;
	static Kelvo_Hashed_List<Vand_ServerActor_NPC> s_xBuddies;
	// The characters that are not companions (whose defeat a character may remark on).
	static Kelvo_Hashed_List<Vand_ServerActor_NPC> s_xNotBuddies;

private:
	void SwitchAllegiance(u32 eAllegiance, const u32* paeReactions);
	void DropPowerPickups();
	void LaunchRangedAttack(u32 uTargetGuid, const Vand_ServerEntity_Actor& rxTarget);
	void LaunchRangedFireRequest();
	Kelvo_Message* CreateLaunchMessage() const;
	// The launch record filled (the direction made unit length unless it is zero, the power from the
	// ranged weapon's damage) and sent to the character itself.
	void SendLaunch(Kelvo_Message* pxMsg, u32 eKind, u32 uTargetGuid, const Kelvo_Vector_3& xStart, Kelvo_Vector_3 xDirection,
					f32 fSpeed);
	// The line for a near Tovik rolled into a ball and for Jorv in his costume, each once per approach.
	void ReactToBallAndCostume();
	bool IsInList(const Kelvo_Hashed_List<Vand_ServerActor_NPC>& rxList) const;
};
