#pragma once
// The stubborn ape boss on the server (classification 0x8020): a non-player character that fights by
// fetching barrels and throwing them. Its behaviour (type 1016) walks it to its barrel pile and back
// and calls GrabBarrel and LaunchBarrel; both send the ape the projectile creation message (0x8043) of
// the barrel kind, and the projectiles make the barrel on its hand marker (speed 0) or release and
// push it (speed above 0), recording the carried barrel in m_uCarryingBarrel.
//
// Every hit pauses the ape's brain for 4.5 s (a later hit starts the 4.5 s again; the brain is resumed
// once, when the last of them runs out) and knocks a carried barrel out of existence. The ape never
// flinches and dies as a physical object does, not as a character. The level may force its target for
// a while with 0x801a; the behaviour reads m_uCurrentSelectedTargetGuid.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"

class Vand_ServerActor_ZazizadoDed : public Vand_ServerActor_NPC
{
public:
	static constexpr u16 CLASSIFICATION = 0x8020;
	static constexpr u32 kuSkin = 0x17a16u;
	static constexpr u32 kuBarrelMarkerHash = 0xACC75FA6u;
	static constexpr u16 MSG_SELECT_TARGET = 0x801a;
	static constexpr f32 kfPauseOnHit = 4.5f;
	// The barrel is made and thrown from 2 m above the ape (up is -Y).
	static constexpr f32 kfBarrelStartRise = 2.0f;
	static constexpr f32 kfLaunchLift = 0.3f;
	static constexpr f32 kfLaunchSpeed = 30.0f;
	static constexpr f32 kfLaunchPower = 0.3f;

	// With the GUID (999: the next game-created one): the NPC with the ape's skin.
	explicit Vand_ServerActor_ZazizadoDed(u32 uGuid);
	~Vand_ServerActor_ZazizadoDed() override;

	// The factory's row: the ape of the record's GUID, read from the NPC record.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// 0x801a (target GUID, seconds) forces the target for that long; one without its payload is
	// handled and changes nothing. The rest is the NPC's.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The physical object's death only.
	void MakeDeadByMessage(const Vand_Msg_Damage* pxMsg) override;
	// The NPC's damage, then the brain paused for 4.5 s and told to stand still, and a carried barrel
	// destroyed.
	void TakeDamageByMessage(const Vand_Msg_Damage* pxMsg) override;
	// The forced target's and the pause's timers run down by the game time, then the NPC's update.
	void Update() override;
	// The ape never flinches.
	u32 ChooseDamageFlinchMove(const Vand_Msg_Damage*) override { return 0; }

	// A new barrel on the hand marker (a barrel already carried is destroyed by the projectiles).
	void GrabBarrel();
	// The carried barrel thrown at the point, aimed 0.3 higher; nothing when none is carried.
	void LaunchBarrel(Kelvo_Vector_3 xDestination);
	// The carried barrel unlinked and destroyed with its client twin, and the record cleared; a
	// recorded GUID that no longer finds a barrel stays recorded.
	void DestroyCarriedBarrel();

	u32 m_uCurrentSelectedTargetGuid = NO_GUID;
	f32 m_fCurrentSelectedTargetTime = 0.0f; // seconds the forced target still lasts
	f32 m_fPausedTimer = 0.0f;				 // seconds until the brain is resumed after a hit
	u32 m_uCarryingBarrel = NO_GUID;

private:
	// Message 42 with the pause byte handed straight to the brain; false when no message was had.
	bool SetBrainPaused(bool bPause);
	void SendBarrelLaunch(const Kelvo_Vector_3& xDirection, f32 fSpeed, f32 fPower);
};
