#pragma once
// The charging attack of an enemy (type 1023, made by the standard enemy's manager from message 32826):
// it walks to its weapon's maximum distance from the target, winds up for three seconds, then charges
// straight at the target for as long as the run should take at the charge's speed, with a little
// slack. The first actor it runs into takes the weapon's damage; running into nothing but walls and
// objects is a miss. The berserk variant explodes at the end of its charge, hit or miss, and dies
// by it. All its work is done every frame; the wind-up, the run and the hit or miss are moves of the
// character's client twin, which the behaviour starts, and aborts when it is left during the wind-up
// or the charge so that the character does not charge on without it.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Vand_ServerEntity_Actor;
struct Vand_Weapon_Data;

class Quor_Project_Behaviour_Dash : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1023;
	static constexpr u32 kuNoGuid = 999;
	static constexpr f32 kfAimTime = 3.0f;
	static constexpr f32 kfChargeSpeed = 9.491f; // metres a second
	static constexpr f32 kfChargeSlack = 0.2f;	 // seconds added to the run's time
	static constexpr f32 kfBerserkRange = 3.0f;
	static constexpr f32 kfBerserkEffectRaise = 0.5f;
	static constexpr u16 kusBerserkEffectFlags = 15;
	// The move IDs: the name hashes of the moves' class names.
	static const u32 s_uChargeMoveID; // Vand_NPC_Move_DashAttackCharge, the wind-up
	static const u32 s_uRunMoveID;	  // Vand_NPC_Move_DashAttackRun, the charge
	static const u32 s_uHitMoveID;	  // Vand_NPC_Move_DashAttackHit
	static const u32 s_uMissMoveID;	  // Vand_NPC_Move_DashAttackMiss
	static const u32 s_uBerserkExplodeEffect; // the effect template "Gen_explosion_E"

	enum State : u32
	{
		UNSET = 0,
		HEADING_TOWARDS_TARGET = 1,
		AIM = 2,
		CHARGE = 3,
		FINISH = 4
	};

	explicit Quor_Project_Behaviour_Dash(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_Dash() override;

	// Message 32826 (with or without its payload), whose payload says whether the dash is berserk.
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	// The closest threat of vision, else of hearing, becomes the target (and the brain's); the character
	// stops steering round others. False with no threat.
	bool Activate() override;
	// Collision reports off, no target, steering round others again; a wind-up or charge still running
	// on the twin is aborted unless the dash ended; the children go back to the brain.
	void Deactivate() override;
	void Pause() override;
	void Unpause() override {}
	void Update(float) override {}
	void PerFrameUpdate(float fTimeslice) override;
	// The manager may swap the dash for another attack only before the charge.
	bool CanChangeAttack() const override { return m_eState < CHARGE; }

	// A walker child (type 1003) running to the position, following the target, with an arrival range
	// of 1 m; false when none was made or it failed to activate.
	bool CreateGetToBehaviour(const Kelvo_Vector_3& xActorPosition, u32 uTargetGuid);

	State m_eState = UNSET;
	f32 m_fMoveTimer = 0.0f;
	f32 m_fTimeToTarget = 0.0f;
	u32 m_uTargetThreatGuid = kuNoGuid;
	bool m_bIsBerserk = false;

private:
	const Vand_Weapon_Data& Weapon() const;
	void GoTo(State eState);
	void SendMove(u32 uMoveID) const;
	void SetCollisionReports(bool bOn) const;
	void StepUnset(const Kelvo_Vector_3& xSelf, const Kelvo_Vector_3& xTarget);
	void StepHeading();
	void StepAim(float fTimeslice, const Kelvo_Vector_3& xSelf, const Kelvo_Vector_3& xTarget);
	void StepCharge(float fTimeslice);
	// The first actor among the character's collision reports, or null.
	Vand_ServerEntity_Actor* ActorHit() const;
	void BerserkEnd() const;
};
