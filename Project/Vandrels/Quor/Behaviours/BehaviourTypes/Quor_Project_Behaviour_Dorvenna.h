#pragma once
// One attack episode of the dragon boss Dorvenna, pushed by the level over the gamescene behaviour
// that otherwise moves her (message 32800 names a target and a time). With a negative time she first
// lays an egg. With a target she turns to it, sends two fire blasts from her two heads (1.0 s and then
// 0.15 s apart) and waits out the time; a destructible target that is already damaged is only waited
// out. Without a usable target she picks the hostile actor nearest the point 15 m ahead of her. When the
// episode is over the behaviour finishes and the gamescene below resumes. All of it runs every frame.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Quor_Project_Behaviour_Dorvenna : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1018;
	static constexpr u32 kuNoGuid = 999;

	enum DorvennaState : u32
	{
		DVS_UNSET = 0,
		DVS_FLAME_TARGET_START = 1,
		DVS_FLAME_TARGET_FIRE1 = 2,
		DVS_FLAME_TARGET_FIRE2 = 3,
		DVS_FLAME_TARGET_WAIT = 4,
		DVS_LOOK_AROUND = 5,
		DVS_WAIT_FOR_A_BIT = 6,
		DVS_LAY_AN_EGG = 7,
		DVS_BACK_TO_GAMESCENE = 8,
		DVS_MAX = 9,
	};

	static constexpr u32 kuAnimIdle = 0x8493A5FFu;
	static constexpr u32 kuAnimAttack = 0x42582997u; // the attack and the egg
	static constexpr u32 kuMarkerFirstBlast = 0x37284A12u;
	static constexpr u32 kuMarkerSecondBlast = 0xF9C2E68Cu;
	// Code animation flags: holding a pose, attacking.
	static constexpr u32 kuCodeAnimIdle = 0x100;
	static constexpr u32 kuCodeAnimAttack = 0x80;
	static constexpr f32 kfTurnsPerSecond = 0.5f;
	static constexpr f32 kfFirstBlastTime = 1.0f;
	static constexpr f32 kfSecondBlastTime = 0.15f;
	static constexpr f32 kfBackToIdleTime = 0.517f;
	static constexpr f32 kfEggAnimTime = 0.067f;
	static constexpr f32 kfEggTime = 2.0f;
	static constexpr f32 kfSearchAhead = 15.0f;
	static constexpr f32 kfSearchRadiusSq = 225.0f;
	// A playable character's reaction to the blasts: message 0x8023 with the line's event hash.
	static constexpr u16 MSG_DIALOGUE_EVENT = 0x8023;
	static constexpr u32 kuTovikMetaGuid = 2010;
	static constexpr u32 kuHaldaMetaGuid = 2013;
	static constexpr u16 kusClassificationDestructible = 0x8006;

	explicit Quor_Project_Behaviour_Dorvenna(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_Dorvenna() override;

	// 32800 is taken (its target and time copied when it has a payload); every other message refused.
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	bool Activate() override { return true; }
	void Deactivate() override;
	void PerFrameUpdate(float fTimeslice) override;
	const char* GetDebugTypeName() const override { return "Dorvenna"; }
	const char* GetDebugState() const override;

	// The GUID of the live, active, healthy actor she is hostile to that is nearest the point 15 m
	// ahead of her, within 15 m of it; 999 for none.
	u32 GetPlayerTarget() const;

	u32 m_eState = DVS_UNSET;
	u32 m_uSubState = 0;
	f32 m_fInStateTimer = 0.0f;
	u32 m_uForcedTargetGuid = kuNoGuid;
	f32 m_fForcedTargetTime = 0.0f; // below 0: an egg first
	bool m_bTargetIsPlayer = false;

private:
	void SetState(u32 eState);
	// The actor's one-shot animation, the brain standing still with the code flags 0x100 (idle/attack
	// poses) or the given flags.
	void TakePose(u32 uAnim, u32 uCodeFlags) const;
	// A playable character's line on the blasts; false when the message could not be had.
	bool SendStartAttackLine() const;
};
