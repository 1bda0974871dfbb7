#pragma once
// A melee attack on one hostile actor (type 1000, made from message 32825 or without one): the
// character walks up to the target through a GetToPosition child (1 m range) until it is within its
// melee weapon's reach, turns to face it and strikes each time it has been ready for the weapon's fire
// delay: with a weapon a swing (code animation flag 0x20), bare-handed a punch request to the actor.
// Attackers take turns: a strike holds the target in the tactical system's registry for the fire
// delay less half a second, and an attacker that finds its target held waits a random part of its
// fire delay. A blocking character does not strike; it only turns to its target. After the
// switch-target time a blow from someone else turns the attacker on the striker. The behaviour
// finishes when the target is gone, switched off, dead, dazed or of a side the character does not
// hate. Walking up the first time, the one enemy type with the first-sighting line has the target
// (or the companion standing in for it) say it, once in the program's run.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Kelvo_Vector_3;

class Quor_Project_Behaviour_Melee : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1000;
	static constexpr u32 kuNoGuid = 999;
	// m_uFlags, from the most significant bit.
	static constexpr u32 kuIgnorePlayer = 0x80000000u;
	static constexpr u32 kuIsAttacking = 0x40000000u;
	static constexpr f32 kfWalkUpRange = 1.0f;
	static constexpr f32 kfStrikeFacingDot = 0.9f;
	static constexpr f32 kfAttackingTime = 1.0f;
	// A strike holds the target for the fire delay less this.
	static constexpr f32 kfRegistryShortening = 0.5f;
	// The skin of the enemy type whose first sighting of a player's character is remarked on.
	static const u32 kuFirstSightingSkin;

	enum State : u32
	{
		UNSET = 0,
		HEADING_TOWARDS_TARGET = 1,
		MELEEING = 2
	};

	explicit Quor_Project_Behaviour_Melee(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_Melee() override;

	// 32825 (with or without a payload) takes m_bIgnorePlayer; any other message is refused.
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	// Takes the closest threat (see the message) as the target; fails without one.
	bool Activate() override;
	void Deactivate() override;
	// The character stands still.
	void Pause() override;
	void Update(float fTimeslice) override;
	void ResetState() override;
	bool IsAttacking() const override { return (m_uFlags & kuIsAttacking) != 0; }

	void SwitchToState(u32 uState);
	// A GetToPosition child to the position, following the entity, within 1 m; false when none was made.
	bool CreateGetToBehaviour(const Kelvo_Vector_3& xActorPosition, u32 uTargetGuid);

	// Whether the first-sighting line has been said in this run of the program.
	static bool s_bFirstSightingLinePlayed;

	State m_eState = UNSET;
	u32 m_uFlags = 0;
	f32 m_fMeleeTimer = 0.0f; // seconds ready to strike since the last strike
	f32 m_fStateTimer = 0.0f;
	f32 m_fAttackingTimer = 0.0f; // seconds since the last strike while attacking
	f32 m_fMeleeRangeSq = 0.0f;
	f32 m_fRecentlySwitchedTimer = 0.0f;
	bool m_bRecentlySwitchedTarget = false;
	u32 m_uTargetThreatGuid = kuNoGuid;

private:
	void SetMeleeFlag(u32 uFlag, bool bSet) { m_uFlags = bSet ? m_uFlags | uFlag : m_uFlags & ~uFlag; }
	void PlayFirstSightingLine() const;
	// Walking up: a walker that arrived short of reach, failed or is gone ends the walk.
	void FollowWalker(bool bBlocking);
	// In reach: facing the target, the character gets ready and strikes after the fire delay.
	void UpdateMeleeing(const Kelvo_Vector_3& xToTarget, bool bShouldMelee, bool bIsUsingWeapon, f32 fFireDelay, float fTimeslice);
	// The strike, or the wait when another attacker holds the target.
	void Strike(f32 fFireDelay, bool bIsUsingWeapon);
};
