#pragma once
// The server half of every character of the game: the playable characters and the non-player
// characters derive from it. Over the game's physical object it keeps an optional AI brain, the
// allegiance and the reactions towards each side, the character and bounding-box types, the request
// flags the client and the player's commands set, stun, blocking and punch timers, the respawn point
// it tracks, the melee attack that is still dealing damage, and the saved flags that say whether it is
// active, can die, is invulnerable or belongs to a mob. Classification 0x8001; its client twin is
// Vand_ClientEntity_Actor, which owns the movement system.
//
// Level record, version 7: the version word, the game's physical-object record, the brain's record
// (only with a brain), the blueprint hash, the saved flags, the behaviour-manager value and the stun
// time. Version 5 lacks the stun time; other versions hold only the physical-object record. A record
// written with a brain is read back only by an actor with one.
//
// World axes: +Y points down, so up is -Y; the heading is atan2(e13, e33) of the orientation.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Actor_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"
#include "Project/Vandrels/Quor/Gamescene/Quor_Gamescene_AnimSequenceData.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"

class Kelvo_Blueprint;
class Kelvo_Entity_ChunkData;
class Quor_Project_Brain;
class Vand_Movement_System;

enum VAND_DEATHVOLUMETYPE : u32
{
	VAND_DEATHVOLUMETYPE_DROWN = 0,
	VAND_DEATHVOLUMETYPE_FALL = 1,
	VAND_DEATHVOLUMETYPE_HEAT = 2,
	VAND_DEATHVOLUMETYPE_CRUSH = 3,
};

class Vand_ServerEntity_Actor : public Vand_ServerEntity_PhysicalObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x8001;
	static constexpr u32 kuHashSize = 16;
	static constexpr u32 kuChunkVersion = 7;
	static constexpr u32 kuBlueprintType = 0x3471FB4B;
	static constexpr f32 kfNoPunchRequest = 1.0e30f;

	// m_uActorFlags, from the top bit (not saved).
	static constexpr u32 kuUseRequested = 0x80000000u;
	static constexpr u32 kuPunchRequested = 0x40000000u;
	static constexpr u32 kuRangedFireRequested = 0x20000000u;
	static constexpr u32 kuClientUpdateMsgSent = 0x10000000u;
	static constexpr u32 kuIsBlocking = 0x08000000u;
	static constexpr u32 kuReactPCCombatDialoguePlayed = 0x04000000u;
	static constexpr u32 kuIsDazed = 0x02000000u;
	static constexpr u32 kuSpareBits_ActorFlags = 0x01FFFFFFu;

	// m_uChunkedActorFlags, from the top bit: part of the level record's format.
	static constexpr u32 kuIsActive = 0x80000000u;
	static constexpr u32 kuIsMobable = 0x40000000u;
	static constexpr u32 kuIsInMob = 0x20000000u;
	static constexpr u32 kuCanDie = 0x10000000u;
	static constexpr u32 kuIsInvulnerable = 0x08000000u;
	static constexpr u32 kuIsTransitionalMobMember = 0x04000000u;
	static constexpr u32 kuSpareBits_ChunkedActorFlags = 0x03FFFFFFu;

	// Blueprint parameters, by the hash of their names.
	static constexpr u32 kuParamHealth = 0xB735025C;
	static constexpr u32 kuParamAllegiance = 0x843F8D15;
	static constexpr u32 kuParamReactionPlayer = 0x77F3CC88;
	static constexpr u32 kuParamReactionFriendly = 0xA7DE61FE;
	static constexpr u32 kuParamReactionCivilian = 0x43D22A26;
	static constexpr u32 kuParamReactionEnemy1 = 0x0FD75C3B;
	static constexpr u32 kuParamReactionEnemy2 = 0xFD384B15;
	static constexpr u32 kuParamBehaviourManager = 0x7724374A;
	static constexpr u32 kuParamCharacterType = 0x11D155D1;
	static constexpr u32 kuParamCanDie = 0x20AD2830;
	static constexpr u32 kuParamBBType = 0x3BB30A13;
	static constexpr u32 kuParamAnimTable = 0xA3C980FF;
	static constexpr u32 kuParamSkin = 0x0035E57D;
	static constexpr u32 kuParamGuardZoneDistance = 0x3569B0EA;

	// Messages handled here besides the physical object's.
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr u16 MSG_GAMESCENE_SEQUENCE = 61;
	static constexpr u16 MSG_SWITCH_ALLEGIANCE = 0x8006;
	static constexpr u16 MSG_SET_INVULNERABLE = 0x8021;
	static constexpr u16 MSG_DIALOGUE = 0x8023;
	static constexpr u16 MSG_MOVE_START = 0x8034;
	static constexpr u16 MSG_MOVE_ABORT = 0x8035;
	static constexpr u16 MSG_REGISTER_SOUND = 0x803C;
	static constexpr u16 MSG_RESPAWNED = 0x804C;
	static constexpr u16 MSG_DAZED = 0x8051;
	static constexpr u16 MSG_BEGIN_MELEE = 0x8052;
	static constexpr u16 MSG_END_MELEE = 0x8053;

	// Damage and its outcomes.
	static constexpr f32 kfMaxStun = 15.0f;
	static constexpr f32 kfDownedHealth = 0.0001f;
	static constexpr f32 kfHeavyFlinchDamage = 71.0f;
	static constexpr f32 kfMediumFlinchDamage = 21.0f;
	// Reviving: the downed actor's health at most this, the saviour within these.
	static constexpr f32 kfRevivableHealth = 0.01f;
	static constexpr f32 kfReviveHeight = 1.0f;
	static constexpr f32 kfReviveRangeSquared = 4.0f;
	// Melee: the hit sound, and the damage that stands for the actor's own.
	static constexpr u32 kuMeleeHitSound = 0x0AD6EC98;
	static constexpr f32 fMELEE_DAMAGE_USE_WEAPON_DATA = -1.0e30f;
	static constexpr s32 kiMaxMeleeVictims = 16;
	// Punch requests count for this long; respawn points are looked for again after this pause.
	static constexpr f32 kfPunchRequestAge = 0.6f;
	static constexpr f32 kfRespawnPause = 0.5f;

	// The melee attack that goes on dealing damage until it ends (message 0x8053).
	struct Stored_Melee_Data
	{
		u32 m_auCurrentMeleeVictims[kiMaxMeleeVictims];
		s32 m_iNumCurrentVictims;
		f32 m_fDamage;
		f32 m_fRange;
		f32 m_fHeight;
		f32 m_fHalfAngleWidth;
		u32 m_uDamageFlags;
		u32 m_eDamageType; // VAND_DAMAGETYPE
	};

	// Built as the most derived class it draws a new GUID for 999 and has no extents index (-1).
	explicit Vand_ServerEntity_Actor(u32 uGuid = NO_GUID);
	// The brain shut down and deleted, the melee attack freed, out of both actor lists.
	~Vand_ServerEntity_Actor() override;

	// The factory's entry for classification 0x8001: the actor from its record, standing in an actor
	// body.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	// Registers "Dialogue.EnemyDefeatedRange", "Player.BerserkDamageMultiplier",
	// "Player.HealthRechargeDelay" and "Player.HealthRechargeTime", removed at the next reset.
	static void AddConsoleCommands();

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void MakeDeadByMessage(const Vand_Msg_Damage* pxMsg) override;
	void TakeDamageByMessage(const Vand_Msg_Damage* pxMsg) override;
	void Update() override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// Message 90 with the 140-byte update; the brain's code animation flags and punch request travel once.
	void MakeClientUpdateMessage() override;
	void PostLoadInitialise() override;
	virtual void InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint);
	// The engine's teleport, then the brain's behaviours start afresh.
	void TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, bool bInformClients) override;
	virtual f32 GetMeleeDamage() const;
	// Whether the client twin plays a flinch.
	virtual bool IsFlinching() const;
	virtual void SetActive(bool bActive, bool bSendMessages);
	virtual void SetIsMobable(bool b) { SetChunkedFlag(kuIsMobable, b); }
	virtual void SetIsTransitionalMobMember(bool b) { SetChunkedFlag(kuIsTransitionalMobMember, b); }
	virtual void SetIsInMob(bool b) { SetChunkedFlag(kuIsInMob, b); }
	virtual void Respawn(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation);
	virtual bool CanStoreRespawnLocation(bool bDoLOSTest);
	virtual void UsePower(f32) {}
	virtual bool IsBerserk() const { return false; }
	// The move ID of the flinch a blow starts; 0 for none.
	virtual u32 ChooseDamageFlinchMove(const Vand_Msg_Damage* pxMsg);

	// Physics set-up: the body's kind (actor, dynamic or externally controlled only), the collision box
	// of a bounding-box type or of an extents index, and the body's axis constraint.
	void SetPhysicsObjectType(int iType, bool bPreserveVelocity);
	void SetBBType(u32 eType);
	// A blueprint parameter read as a hash: a hash or string value, or an int; false when absent or
	// of another type.
	static bool GetBlueprintHash(const Kelvo_Blueprint& rxBlueprint, u32 uHash, u32& ruOut);
	void SetCollisionObject(int iExtentsIndex);
	void SetPhysicsObjectAxisConstraint(int iConstraint);

	// The client twin's movement system; none without a twin.
	const Vand_Movement_System* GetMovementSystem() const;
	bool IsHostileTowards(u32 eAllegiance) const;

	// Partners reviving a downed character.
	bool CanBeRevived(const Vand_ServerEntity_Actor* pxSaviour) const;
	void Revive(const Vand_ServerEntity_Actor* pxSaviour) const;
	bool IsVulnerableTo(u32 eType) const;
	// The actor's line (active actors only) and an announcer's line, to the client twin.
	void PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAMES eAction) const;
	void PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAMES eAction) const;

	void UpdateRespawnLocation();
	const Kelvo_Vector_3& GetRespawnPosition() const { return m_xRespawnPosition; }
	f32 GetRespawnOri() const { return m_fRespawnOri; }
	void RequestPunch(bool bRequest);
	// Whether a punch was asked for at most 0.6 s ago; consuming forgets the request.
	bool PunchRecentlyRequested(bool bConsume);
	// Only for an actor with a brain or a player subclass; without a brain only the actor's own flag
	// and timer change.
	void SetIsBlocking(bool bBlocking);
	bool IsTooFarOutsideWaypoints() const;

	// The live actor with the GUID; none for 999.
	static Vand_ServerEntity_Actor* FindEntity(u32 uGuid);

	bool IsActive() const { return (m_uChunkedActorFlags & kuIsActive) != 0; }
	bool CanDie() const { return (m_uChunkedActorFlags & kuCanDie) != 0; }
	bool IsInvulnerable() const { return (m_uChunkedActorFlags & kuIsInvulnerable) != 0; }
	bool IsInMob() const { return (m_uChunkedActorFlags & kuIsInMob) != 0; }
	bool IsMobable() const { return (m_uChunkedActorFlags & kuIsMobable) != 0; }
	bool IsTransitionalMobMember() const { return (m_uChunkedActorFlags & kuIsTransitionalMobMember) != 0; }
	bool IsDazed() const { return (m_uActorFlags & kuIsDazed) != 0; }
	bool IsBlocking() const { return (m_uActorFlags & kuIsBlocking) != 0; }
	void SetChunkedFlag(u32 uMask, bool bSet) { m_uChunkedActorFlags = bSet ? m_uChunkedActorFlags | uMask : m_uChunkedActorFlags & ~uMask; }
	void SetActorFlag(u32 uMask, bool bSet) { m_uActorFlags = bSet ? m_uActorFlags | uMask : m_uActorFlags & ~uMask; }

	Quor_Project_Brain* m_pxBrain = nullptr; // owned
	Quor_Gamescene_AnimSequenceData m_xAnimSequenceData;
	f32 m_fStunTimer = 0.0f;
	f32 m_fBlockingTimer = 0.0f;
	f32 m_fPunchRequestedTimer = kfNoPunchRequest;
	f32 m_fLastDamageTime = 0.0f;
	u32 m_uActorFlags = 0;
	s32 m_iCurrentDialogueNameIndex = -1;
	Kelvo_Vector_3 m_xRespawnPosition{0.0f, 0.0f, 0.0f};
	f32 m_fRespawnOri = 0.0f;
	Kelvo_Vector_3 m_xRespawnTestPosition{0.0f, 0.0f, 0.0f};
	f32 m_fRespawnTestOri = 0.0f;
	bool m_bRespawnPositionValid = false;
	f32 m_fRespawnUpdateTimer = 0.0f;
	u32 m_uNumValidRespawnFrames = 0;
	u32 m_uChunkedActorFlags = 0;
	u32 m_uUseGuid = NO_GUID;
	Stored_Melee_Data* m_pxStoredMeleeData = nullptr; // owned
	u32 m_uActorBlueprintHashID = 0;
	u32 m_uAnimTableHashID = 0;
	u32 m_uBehaviourManager = 0;
	u32 m_eAllegiance = VAND_ALLEGIANCE_CIVILIAN;
	u32 m_aeAllegianceReaction[NUM_VAND_ALLEGIANCES] = {};
	VAND_CHARACTER_TYPE m_eCharacterType = VAND_CHARACTER_TYPE_GENERIC_ACTOR;
	u32 m_eBoundingBoxType = VAND_BB_TYPE_FAT_ADULT;
	f32 m_fAllowedDistanceFromGuardZone = 0.0f;

	static f32 s_fDialogueEnemyDefeatedRange;
	static f32 s_fBerserkDamageMultiplier;
	static f32 dbg_fVand_RechargeWait;
	static f32 dbg_fVand_RechargeTime;
	static Kelvo_Hashed_List<Vand_ServerEntity_Actor> s_xList;

protected:
	// A filled client update (message 90) to the client twin; the brain's code animation flags and a
	// character's punch request made by its brain, which it carries, travel once.
	void SendClientUpdate(Kelvo_Message* pxMsg);
	// Message 3 or 4 handed straight to the brain.
	void HandToBrain(u16 usMsgID) const;
	// A forced move start (36 bytes) to the client twin.
	void SendFlinch(u32 uMoveID, const Kelvo_Vector_3& xDirection) const;

private:
	void SendLine(u32 uEventHash) const;
	void CheerAndSayDefeated(const Vand_ServerEntity_Actor* pxAttacker);
	void HandleBeginMelee(const Kelvo_Message* pxMsg);
	void DealStoredMeleeFan();
	void GetFanOrigin(f32 fHeight, Kelvo_Vector_3& rxOrigin, f32& rfHeading) const;
	void UpdateTimers(f32 fSlice);
	void RechargeHealth(f32 fSlice);
	Kelvo_Physics_Object* GetRespawnBody() const;
	void ForwardToClients(const Kelvo_Message* pxMsg, bool bGuaranteed) const;
	void ApplyAllegianceParam(const Kelvo_Blueprint& rxBlueprint, u32 uHash, u32& ruOut) const;
};
