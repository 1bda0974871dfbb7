#pragma once
// The server half of a playable character (GUID 2000 + the player index of its start point), which a
// human (a local player's GUID, 1000 or 1001) or, through its buddy, the AI (owner 999) controls. It
// holds the game state of the character: its owner, its respawn point, power, berserk mode, immunity
// and the character the usable object it stands at needs. Its body is never simulated here: it is an
// externally controlled body set ignored, and the client twin moves the character.
//
// Chunk state: u32 version 2, the actor's state, u32 owner, u32 respawn GUID, f32 power. The reader
// steps over the version word without testing it.
//
// Classification 0x8002 until a character class sets its own (Jorv 0x8009, Tovik 0x800A, Wenn
// 0x800B, Tillow 0x800C, Halda 0x800D). Filed in s_xList (4 buckets, bucket = GUID & 3).
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

class Vand_ServerActor_NPC;
struct Vand_ClientEntity_Player_CommandMessage;
struct Vand_Player_Metrics;
class Vand_ServerEntity_StartPoint;

class Vand_ServerEntity_Player : public virtual Vand_ServerEntity_Actor
{
public:
	static constexpr u16 CLASSIFICATION = 0x8002;
	static constexpr u16 CLASSIFICATION_JORV = 0x8009;
	static constexpr u16 CLASSIFICATION_TOVIK = 0x800A;
	static constexpr u16 CLASSIFICATION_WENN = 0x800B;
	static constexpr u16 CLASSIFICATION_TILLOW = 0x800C;
	static constexpr u16 CLASSIFICATION_HALDA = 0x800D;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuFirstPlayerGuid = 2000;
	// Start-point indices 0 to 3 make characters 2000 to 2003; 2004 is Tillow's.
	static constexpr u32 kuNumPlayerIndices = 4;
	static constexpr u32 kuChunkVersion = 2;

	// m_uServerEntityPlayerFlags, from the top bit.
	static constexpr u32 kuDialogueLowHealthCanPlay = 0x80000000u;
	static constexpr u32 kuBerserkModeActive = 0x40000000u;
	static constexpr u32 kuSpareBits_ServerEntityPlayerFlags = 0x3FFFFFFFu;

	// The most derived class builds the engine bases with the GUID.
	explicit Vand_ServerEntity_Player(u32 uGuid);
	~Vand_ServerEntity_Player() override;

	// Builds the character of the start point's classification (Jorv, Tovik, Wenn or Halda), GUID 2000
	// + its player index, from its blueprint, at its place, with the health of the health upgrade
	// level, and leaves it inactive and unowned. Another classification creates nothing; an index
	// outside 0 to 3 or a character GUID already live creates nothing and leaves a line in the load
	// log.
	static void CreateAtStartPoint(const Vand_ServerEntity_StartPoint* pxStartPoint);
	// The factory's creator for 0x8009, 0x800A, 0x800B and 0x800D: the character read from its chunk
	// state, its client twin made at once while a checkpoint is being restored. A record that does not
	// read whole fails the cursor and the factory refuses it.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	// The same by GUID and classification; null for another classification.
	static Vand_ServerEntity_Player* CreateFromChunkBuffer(u32 uGuid, u16 usClassification, Kelvo_BE_Cursor& rxCursor);

	// Actor operations the player replaces.
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// The actor's activation, then the body, if any, is set ignored again.
	void SetActive(bool bActive, bool bSendMessages) override;
	void UsePower(f32 fAmount) override;
	bool IsBerserk() const override { return (m_uServerEntityPlayerFlags & kuBerserkModeActive) != 0; }
	// The actor's frame, the immunity count-down, then for an active character the use or revive
	// target, the thought bubble, the berserk drain and "Player.FullPower".
	void Update() override;
	// No damage while the client twin runs its use move; damage flagged 0x10 passes immunity.
	void TakeDamageByMessage(const Vand_Msg_Damage* pxDamage) override;
	// The actor's death, one more death counted, berserk mode over.
	void MakeDeadByMessage(const Vand_Msg_Damage* pxDamage) override;

	// The player's own operations, in this order.
	bool IsChunkBufferServerOnly() const override { return true; }
	virtual void TriggerPowerUp();
	virtual void SyncToBuddy();
	virtual void SyncFromBuddy();
	// The character takes the upgrades now held.
	virtual void RefreshFromUpgrades();
	virtual bool IsImmune() const;
	virtual void AddPower(f32 fAmount);

	// Gives the character to the owner (999: to its buddy, the AI) and takes the previous character,
	// when one is named, from its human: the buddies change places with the characters, the owner
	// messages go out (the previous character's first), and with bMatchToBuddy the client half is
	// placed where its own buddy stood. Always true.
	bool SetUnderHumanControl(u32 uNewOwnerGUID, const Vand_ServerEntity_Player* pxPreviousPlayerActor,
							  bool bMatchToBuddy) const;
	// Every mob member is told to follow the actor (message 0x803B).
	void SetMobToFollowActor(u32 uGuid) const;
	// The berserk request of the command message: taken while berserk mode is off, the client twin
	// runs no move but the melee idle and the power is at least "Player.BerserkMinPowerPercent" of
	// the initial health; the twin is then sent the go-berserk move.
	void RequestBerserk();
	// The buddy standing in for this character (same character type), or for the other character
	// (another type): the last such in the buddy list's order, or null.
	Vand_ServerActor_NPC* FindOwnBuddy() const;
	Vand_ServerActor_NPC* FindOtherBuddy() const;

	const Vand_Player_Metrics& GetMetrics() const { return *m_pxMetrics; }
	bool HasPlayerFlag(u32 uMask) const { return (m_uServerEntityPlayerFlags & uMask) != 0; }
	void SetPlayerFlag(u32 uMask, bool bSet)
	{
		m_uServerEntityPlayerFlags = bSet ? m_uServerEntityPlayerFlags | uMask : m_uServerEntityPlayerFlags & ~uMask;
	}

	// The messages between the halves (Vand_ServerEntity_Player_Protocol.cpp). Activation, the owner,
	// impulses, the command and the camera's detach are the player's; the rest go to the actor. A
	// payload shorter than its record counts as none and is answered handled.
	static constexpr u16 MSG_DANCE_MODE = 0x8028;
	static constexpr u16 MSG_CAMERA_DETACH = 0x804D;
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// Message 90 of 144 bytes to the client half.
	void MakeClientUpdateMessage() override;
	// The client's heading and position taken unchecked, then use or revive, the switch to the
	// partner, the punch and berserk, as the command asks.
	virtual void HandlePlayerCommandMessage(const Vand_ClientEntity_Player_CommandMessage* pxMessage);

	// The first character in list order (bucket 0 to 3, then node order) playing the character a meta
	// GUID names (2010 and 2020 Tovik, 2011 and 2021 Jorv, 2012 and 2022 Wenn, 2013 and 2023 Halda);
	// null for any other value or when none does.
	static Vand_ServerEntity_Player* FindPlayerForMetaGUID(u32 uMetaGuid);
	// With bFlag (loading: level start, checkpoint): the first character other than Tillow the player
	// owns, else the one whose GUID is the player's + 1000 whoever owns it. Without: the first
	// unowned character other than Tillow, unless it is active. Null when none.
	static Vand_ServerEntity_Player* FindPlayerForNewNetworkPlayerGUID(u32 uNetworkPlayerGUID, bool bFlag);
	// The first character the player owns, or null.
	static Vand_ServerEntity_Player* FindPlayerControlledBy(u32 uNetworkPlayerGUID);
	// The live character with the GUID, or null.
	static Vand_ServerEntity_Player* FindPlayer(u32 uGuid);
	// "Player.ImmunityPowerupDuration", "Player.ImmuneToDamage", "Dialogue.LowHealthWarning",
	// "Player.FullPower", "Player.BerserkMinPowerPercent" and "Player.BerserkDischargeRate", removed at
	// the next reset.
	static void AddConsoleCommands();

	u32 m_uOwnerGUID = NO_GUID;
	u32 m_uRespawnGuid = NO_GUID; // the respawn point the character returns to
	f32 m_fImmunityTimer = 0.0f;  // seconds of power-up immunity left
	u32 m_uUsableVandrelNeeded = 0; // character the usable object needs (1 to 5), as last told the client
	const Vand_Player_Metrics* m_pxMetrics; // always the default table
	u32 m_uServerEntityPlayerFlags = 0;
	f32 m_fPower = 0.0f;

	static f32 s_fImmunityPowerupDuration;
	static bool s_bImmuneToDamage;
	static f32 s_fLowHealthWarning;
	static bool s_bFullPower;
	static f32 s_fBerserkMinPowerPercent;
	static f32 s_fBerserkDischargeRate;
	static Kelvo_Hashed_List<Vand_ServerEntity_Player> s_xList;

private:
	// The server half's messages (Vand_ServerEntity_Player_Protocol.cpp).
	void ForwardToClientTwin(const Kelvo_Message* pxMsg) const;
	void TakeOwner(const Kelvo_Message* pxMsg, u32 uOwnerGuid);
	void UseOrRevive();
	void SwitchToPartner();
};
