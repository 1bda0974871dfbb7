#pragma once
// The Grumbol boss on the server (classification 0x8021): a statue NPC whose weak points are three
// hatches (flaps, game lifts hung on its markers). One flap at a time is armed; two projectile hits on
// it open it, and while it is open a switch (an interactive object) sits at the flap: a player who
// uses the switch to the end rips out the wire, the flap is destroyed and the next one armed. A flap
// left alone for 10 s closes again. Projectile damage never reaches the NPC's damage handling; Tovik
// punching or rolling into the boss hears a hint. Its behaviour picks laser targets
// (m_uCurrentSelectedTargetGuid), reads the flap progress (m_uFlapOpenState) and fires FireLaser;
// the HUD reads GetKilledFlapCount.
//
// The boss owns its body sphere, the flaps' hit bodies and the four collision boxes; the flaps, the
// body part object and the switch are entities of their own.
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"

class Kelvo_Physics_Object;

enum GRUMBOL_FLAP_STATE
{
	GRUMFS_CLOSED = 0,
	GRUMFS_OPENING = 1,
	GRUMFS_OPEN = 2,
	GRUMFS_CLOSING = 3,
	GRUMFS_DEAD = 4,
	GRUMFS_MAX = 5
};

struct Grumbol_Flap
{
	u32 m_uFlapGuid = 999;						   // the flap entity; 999 when it could not be made
	Kelvo_Physics_Object* m_pxPhysicsObject = nullptr; // the flap's hit body, owned by the boss
	f32 m_fFlapAngle = 0.0f;					   // radians about X, added to the flap's bone
	GRUMBOL_FLAP_STATE m_eState = GRUMFS_CLOSED;
	f32 m_fOpenTimer = 0.0f; // seconds left open
};

struct GrumbolFlapTable
{
	u32 m_uSkin;
	u32 m_uOpenAnim;
	u32 m_uMarker; // the boss's marker the flap hangs on
};

class Vand_ServerActor_Grumbol : public Vand_ServerActor_NPC
{
public:
	static constexpr u16 CLASSIFICATION = 0x8021;
	static constexpr u32 kuNumFlaps = 3;
	static constexpr u32 kuNumPhysicsObjects = 10;
	static constexpr u32 kuNumCollisionObjects = 4;
	static constexpr u32 kuSkin = 0xfd1ca1c8u; // also the animation table
	static constexpr u32 kuBodyPartSkin = 0x629ab099u;
	static constexpr u32 kuBodyPartMarker = 0x453cad4fu;
	static constexpr u32 kuSwitchSkin = 0x1c792822u;
	static constexpr u32 kauEyeMarkers[2] = {0x973be72au, 0x149817b0u};
	static constexpr u32 kuFlapDestroyedEffect = 0x6ee64606u;
	static constexpr int kiBodyBone = 4;
	static constexpr f32 kfFlapOpenTime = 10.0f;
	static constexpr f32 kfLaserScatter = 3.0f;
	static constexpr f32 kfLaserRise = 0.3f;
	static constexpr f32 kfLaserSpeed = 30.0f;
	static constexpr f32 kfLaserPower = 0.3f;
	static constexpr u16 kusPFXFlags = 15;
	static constexpr int kaiEventWireRipped[kuNumFlaps] = {10121, 10122, 10123};
	static constexpr f32 kafFlapAngles[kuNumFlaps] = {1.2f, 2.25f, 1.5f};
	// m_uFlapOpenState.
	static constexpr u32 kuNoFlapOpen = 0;
	static constexpr u32 kuFlapOpen = 1;
	static constexpr u32 kuFlapDestroyed = 2;
	static constexpr u32 kuLastFlapDestroyed = 3;
	// m_uSwitchInUseState.
	static constexpr u32 kuSwitchIdle = 0;
	static constexpr u32 kuSwitchInUse = 1;
	static constexpr u32 kuSwitchUsed = 2;
	static constexpr u16 MSG_SELECT_TARGET = 0x801a;
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static const GrumbolFlapTable s_xGrumbolFlapTable[kuNumFlaps];
	// Where objects out of play are parked.
	static const Kelvo_Vector_3 xOutOfTheWay;

	// The NPC, then its skin, body sphere, body part object, three flaps (flap 0 armed) and the switch
	// parked out of the way.
	explicit Vand_ServerActor_Grumbol(u32 uGuid);
	// The collision boxes, then the bodies.
	~Vand_ServerActor_Grumbol() override;

	// The factory's row: the boss of the record's GUID, read from the NPC record.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// Projectile damage to the flaps' count only; 0x801a selects the laser target; the rest is the
	// NPC's.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The physical object's death only.
	void MakeDeadByMessage(const Vand_Msg_Damage* pxMsg) override;
	// The bodies follow the twins' bones, the flaps run their states, then the NPC's update.
	void Update() override;
	// The boss never flinches.
	u32 ChooseDamageFlinchMove(const Vand_Msg_Damage*) override { return 0; }

	// One laser shot towards the point, from the eyes in turn, scattered by up to 3 m on X and Z.
	void FireLaser(Kelvo_Vector_3 xDestination);
	// The flaps destroyed, 0 to 3.
	u32 GetKilledFlapCount() const;

	Grumbol_Flap m_xFlaps[kuNumFlaps];
	u32 m_uSwitchGuid = 999;
	u32 m_uFlapOpenState = kuNoFlapOpen;
	u32 m_uSwitchInUseState = kuSwitchIdle;
	u32 m_uFlapHitCount = 0;
	Kelvo_Physics_Object* m_pxPhysicsObjects[kuNumPhysicsObjects] = {}; // [0] the body sphere, owned
	u32 m_uCurrentSelectedTargetGuid = 999;
	bool m_bDialogueHatch1Played = false;
	Kelvo_Collision_Box* m_pxCollisionObjects[kuNumCollisionObjects] = {}; // the flaps' boxes, then the body's

private:
	void CreateBody();
	void CreateBodyPart();
	void CreateFlap(u32 uIndex);
	void CreateSwitch();
	// Message 3 to the flap and its hit body live again.
	void ArmFlap(u32 uIndex);
	void UpdateFlap(u32 uIndex);
	void UpdateOpenFlap(u32 uIndex);
	// The open flap's wire ripped: the flap parked and deactivated, the next armed, the effect.
	void KillFlap(u32 uIndex);
	void TrackBodies();
	void PlayCompanionLines(VAND_DIALOGUE_ACTIONNAMES eAction) const;
	void ChangeFlapAnim(u32 uIndex, u32 uAnim) const;
	void OnProjectileHit(u32 uSender);
};
