#pragma once
// A ranged attack on one hostile actor (type 1015): the character keeps within the band of its ranged
// weapon's distances from the target and fires at it. Beyond the band it walks towards the target (a
// GetToPosition child, 1 m range), nearer than the band it backs away (a GetAwayFromPosition child,
// until the band's minimum); inside the band (both ends excluded) it stands, turns to the target and,
// facing it (dot 0.9), fires each time it has been ready for longer than the weapon's fire delay: with
// a ranged weapon a swing (code animation flag 0x20), without one a throw (the actor's ranged-fire
// request). A walk gives way to firing as soon as the target is inside the band. Ranged attackers take
// no turns: any number fire at one target. After the switch-target time a blow from someone else
// turns the attacker on the striker; the attack finishes when the target is gone, switched off, dead,
// dazed or of a side the character does not hate.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Kelvo_Vector_3;

class Quor_Project_Behaviour_Ranged : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1015;
	static constexpr u32 kuNoGuid = 999;
	static constexpr f32 kfWalkUpRange = 1.0f;
	static constexpr f32 kfFireFacingDot = 0.9f;

	enum State : u32
	{
		UNSET = 0,
		HEADING_TOWARDS_TARGET = 1,
		HEADING_AWAY_FROM_TARGET = 2,
		ATTACKING = 3
	};

	explicit Quor_Project_Behaviour_Ranged(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_Ranged() override;

	bool HandleMessage(const Kelvo_Message*) override { return false; }
	// Takes the closest threat of vision, else of hearing, as the target and the ranged weapon's band;
	// fails without a threat.
	bool Activate() override;
	void Deactivate() override;
	// The character stands still.
	void Pause() override;
	void Update(float fTimeslice) override;
	void ResetState() override;

	// A walker of the type (1003 towards, 1001 away) for the position, following the entity: within
	// 1 m when going towards, to the band's minimum when going away. False when none was made.
	bool CreateMovementBehaviour(u32 uBehaviourType, const Kelvo_Vector_3& xActorPosition, u32 uTargetGuid);

	State m_eState = UNSET;
	f32 m_fStateTimer = 0.0f;
	f32 m_fFireTimer = 0.0f; // seconds ready to fire since the last shot
	f32 m_fMinWeaponDistanceSq = 0.0f;
	f32 m_fMaxWeaponDistanceSq = 0.0f;
	f32 m_fRecentlySwitchedTimer = 0.0f;
	bool m_bRecentlySwitchedTarget = false;
	u32 m_uTargetThreatGuid = kuNoGuid;

private:
	// The state's walker destroyed, then the state; ATTACKING starts the fire timer again and stands
	// the character still.
	void GoToState(State eState);
	// A walker of the type, then its state; false (the state unchanged) when none was made.
	bool WalkTo(State eState, const Kelvo_Vector_3& xTargetPosition);
	// A moving state: a walker that arrived or failed ends the walk.
	void FollowWalker();
	void UpdateAttacking(const Kelvo_Vector_3& xToTarget, const Kelvo_Vector_3& xTargetPosition, bool bShouldFire,
						 bool bShouldMoveCloser, bool bShouldMoveAway, float fTimeslice);
	void Fire();
};
