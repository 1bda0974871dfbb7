#pragma once
// The server half of the first playable character. It owns his form (on foot or one of four balls)
// and the three resources the balls spend: calories (the fat and fire balls), helium (the helium
// ball; 1.0 is a full tank) and gummi (the gummi ball). Each frame it applies the ball-control modes
// level data set for every Tovik, drains and ends the forms, takes damage out of the form's resource
// and tells the client half the form and resources in its client update (172 bytes). The client half
// asks for forms through the request bits of its command (36 bytes) and spends resources with the
// resource message 0x8046.
//
// Chunk state: u32 version 0 (read and ignored), the player's state, u32 flags (the three request
// bits cleared on load), f32 calories, f32 helium, u32 form. Gummi, the fire timer and the modes are
// not saved. A stored form outside the five reads as on foot, with a load-log line.
//
// Classification 0x800A. Filed in s_xList (4 buckets, bucket = GUID & 3).
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

enum VAND_TOVIK_STATE : u32
{
	VAND_TOVIK_ON_FOOT = 0,
	VAND_TOVIK_FAT_BALL = 1,
	VAND_TOVIK_GUMMI = 2,
	VAND_TOVIK_HELIUM_BALL = 3,
	VAND_TOVIK_FIRE_BALL = 4,
	VAND_TOVIK_NUM_BALLS = 5,
};

// The rolling forms: the fat and the fire ball.
inline bool Vand_Tovik_IsRolling(u32 eState) { return eState == VAND_TOVIK_FAT_BALL || eState == VAND_TOVIK_FIRE_BALL; }
// The forms with the ball body: the rolling forms and the helium ball.
inline bool Vand_Tovik_IsBallBodied(u32 eState) { return Vand_Tovik_IsRolling(eState) || eState == VAND_TOVIK_HELIUM_BALL; }

// One row of the ball's speed table, indexed by the speed-control mode.
struct TovikballSpeedSettings
{
	f32 m_fTovikballMaxSpeed; // metres per second
	f32 m_fTovikballMaxSpeedSquared;
	f32 m_fTovikballMaxSpeedForFullAccelerationSquared;
	f32 m_fTovikballMinSpeedForMinAccelerationSquared;
};

class Vand_ServerEntity_Tovik : public Vand_ServerEntity_Player
{
public:
	static constexpr u16 CLASSIFICATION = CLASSIFICATION_TOVIK;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuChunkVersion = 0;
	// The resource message: f32 amount spent, u32 form whose resource pays.
	static constexpr u16 MSG_RESOURCE = 0x8046;
	// Pickups raise calories and gummi to this at most.
	static constexpr f32 kfMaxCalories = 1000.0f;
	// Seconds the fire ball burns.
	static constexpr f32 kfHotTovikTime = 20.0f;
	// Drains per second of game time.
	static constexpr f32 kfCaloriesPerSecond = 5.0f;
	static constexpr f32 kfHeliumPerSecond = 0.005f;

	// m_uTovikFlags, from the top bit.
	static constexpr u32 kuTovikballRequested = 0x80000000u;
	static constexpr u32 kuHeliumRequested = 0x40000000u;
	static constexpr u32 kuGummiRequested = 0x20000000u;
	static constexpr u32 kuInitialTovikballDialoguePlayed = 0x10000000u;
	static constexpr u32 kuInitialHeliumballDialoguePlayed = 0x08000000u;
	static constexpr u32 kuTovikUnusedBits = 0x07FFFFFFu;
	static constexpr u32 kuRequestBits = kuTovikballRequested | kuHeliumRequested | kuGummiRequested;

	// The toggle mode is 1 while the upgrades permit the ball, else 3.
	// With GUID 999 a new GUID is drawn.
	explicit Vand_ServerEntity_Tovik(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_Tovik() override;

	// The messages of the two halves (Vand_ServerEntity_Tovik_Messages.cpp): the resource message, the
	// command with its request bits and the gummi blast, the death-volume move and deactivation, which
	// end a ball form; the rest go to the player.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// The fat, fire and helium balls go on foot first and the client half is told at once; the gummi
	// keeps its form. Then the player's death.
	void MakeDeadByMessage(const Vand_Msg_Damage* pxDamage) override;
	// On foot the player's damage; the fire ball takes none; the other balls pay with their resource
	// and keep their health.
	void TakeDamageByMessage(const Vand_Msg_Damage* pxDamage) override;
	// The player's frame, then the modes, drains, form ends, unlimited amounts and the low-health line.
	void Update() override;
	// In the fat ball, the fire ball and the gummi: uses every pickup that may be used (a step of Update).
	void CollectPickups();
	// The client twin's feet while it lives; else the server position.
	Kelvo_Vector_3 GetVTPosition() const override;
	// Message 90 of 172 bytes to the client half.
	void MakeClientUpdateMessage() override;
	// Never in a ball form.
	bool CanStoreRespawnLocation(bool bDoLOSTest) override;

	// Changes the form. With bCheckResources the fat ball is refused without calories and the gummi
	// form without gummi; leaving the helium ball empties the helium. Sets the form's collision box,
	// the fire ball's time, and the first-ball and first-helium lines.
	void ChangeBallState(VAND_TOVIK_STATE eBallState, bool bCheckResources);
	// Kind 0 (food) adds calories, kind 1 (gummi food) gummi, each held to 1000; other kinds do nothing.
	void AddCalories(f32 fAmount, u32 uKind);

	bool HasTovikFlag(u32 uMask) const { return (m_uTovikFlags & uMask) != 0; }
	void SetTovikFlag(u32 uMask, bool bSet) { m_uTovikFlags = bSet ? m_uTovikFlags | uMask : m_uTovikFlags & ~uMask; }

	// Every Tovik takes the mode; a mode of 0 changes nothing. A speed mode outside 0 to 3 names no
	// row of the speed table and is ignored.
	static void SetTovikballToggleControlForAllToviks(s32 iMode);
	static void SetTovikballSpeedControlForAllToviks(s32 iMode);
	static void SetTovikballCalorieControlForAllToviks(s32 iMode);
	// "TovikBall.UnlimitedCalories", "TovikBall.Gummi.UnlimitedGummiCalories",
	// "TovikBall.UnlimitedHelium", the three losses per point of damage and the gummi blast's radius
	// and damage, removed at the next reset.
	static void AddConsoleCommands();

	u32 m_uTovikFlags = 0;
	VAND_TOVIK_STATE m_eBallState = VAND_TOVIK_ON_FOOT;
	f32 m_fTovikCalories = 0.0f;
	f32 m_fHelium = 0.0f; // 1.0 is a full tank
	f32 m_fHotTovikTimer = 0.0f; // seconds of fire ball left
	f32 m_fGummi = 0.0f;
	s32 m_iTovikballToggleControl;
	s32 m_iTovikballSpeedControl = 2;
	s32 m_iTovikballCalorieControl = 1;

	static bool s_bUnlimitedCalories;
	static bool s_bUnlimitedGummiCalories;
	static bool s_bUnlimitedHelium;
	static f32 s_fCaloriesLostPerHPDamageTaken;
	static f32 s_fHeliumLostPerHPDamageTaken;
	static f32 s_fGummiCaloriesLostPerHPDamageTaken;
	static f32 s_fGummiBlastRadius;
	static f32 s_fGummiBlastDamage;
	static Kelvo_Hashed_List<Vand_ServerEntity_Tovik> s_xList;

private:
	// Damage in the fat, helium or gummi ball: the resource pays.
	void TakeBallDamage(const Vand_Msg_Damage& rxDamage, bool bInstantKill);
	// The impulse message 0x8041 (a force) to this character, which the client twin applies.
	void SendKnockBack(const Kelvo_Vector_3& xImpulse);
	void GummiBlast();
};
