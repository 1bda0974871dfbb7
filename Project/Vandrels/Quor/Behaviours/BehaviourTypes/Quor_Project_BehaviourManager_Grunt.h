#pragma once
// The standard enemy's decisions. It is the lowest behaviour of the enemy's stack and never moves the
// enemy itself: each behaviour update it looks at the enemy and its senses, keeps one state and owns
// at most the one child that does that state's work (standing dazed, guarding, investigating a
// sensed threat, or one of the melee, dash, berserk dash and ranged attacks). It also makes the enemy
// block a punch of its target by chance, once per punch. A target that has gone from the world is
// forgotten and the enemy starts over, guarding again.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Kelvo_Vector_3;
class Vand_ServerActor_NPC;
class Vand_ServerEntity_Actor;

class Quor_Project_BehaviourManager_Grunt : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1011;
	static constexpr u32 kuNoGuid = 999;
	static constexpr u32 kuCompanionManager = 1006;
	static constexpr u32 TYPE_MELEE = 1000;
	static constexpr u32 TYPE_RANGED = 1015;
	static constexpr u32 TYPE_DASH = 1023;
	static constexpr f32 kfBlockFacingDot = -0.7853982f;

	enum State : u32
	{
		UNSET = 0,
		DAZED = 1,
		GUARDING = 2,
		INVESTIGATING = 3,
		FOUND_TARGET = 4,
		DASHING = 5, // never entered
		MELEEING = 6,
		DASH_ATTACKING = 7,
		BERSERK_ATTACKING = 8,
		RANGE_ATTACKING = 9
	};

	explicit Quor_Project_BehaviourManager_Grunt(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_BehaviourManager_Grunt() override;

	void Deactivate() override;
	// The enemy stands still.
	void Pause() override;
	void Update(float fTimeslice) override;
	void ResetState() override { ResetStateTo(UNSET); }
	const char* GetDebugTypeName() const override { return "Basic Guard"; }
	const char* GetDebugState() const override;

	// An investigation of the closest threat of the sense, entering INVESTIGATING when the child was
	// made; true whenever there was a threat, made or not.
	bool CheckVisionKnowledge();
	bool CheckHearingKnowledge();
	// The attack for a target at the end of xToTarget: the first attack whose distance band holds it
	// (melee, dash, berserk, then ranged; both ends excluded); with bMustChoose, failing that, the
	// first attack whose maximum it reaches (ranged, berserk, dash, then melee); else UNSET.
	u32 ChooseAttackType(const Kelvo_Vector_3& xToTarget, bool bCanMove, bool bCanStationaryFire, bool bMustChoose) const;
	// Into the attack state with its child; false, changing nothing, while the enemy senses nothing,
	// and false for a type without a child or a child that was not made.
	bool RequestAttack(s32 iAttackType);
	// The current state's child destroyed, the enemy stood still, then the state (UNSET also forgets
	// the target).
	void ResetStateTo(s32 iTargetState);

	State m_eState = UNSET;
	f32 m_fStateTimer = 0.0f;
	u32 m_uTargetGuid = kuNoGuid;
	bool m_bLastTargetAttackingStatus = false;

private:
	Vand_ServerActor_NPC* Enemy() const;
	bool Investigate(s32 iSenseID, u32 uKnowledgeID, u32 uSourceGuid);
	bool SensesSomething() const;
	// The child type of a state, 0 for none.
	static u32 ChildTypeOf(u32 uState);
	void SetState(u32 uState);
	void Forget();
	// The three resets the attack states share; true when one happened.
	bool AttackStateResets(bool bCanMove, bool bWaypointTest);
	void ChooseAgain(const Kelvo_Vector_3& xToTarget, bool bCanMove, bool bCanFire);
	// A new punch of the target, when it can be blocked, blocks by chance.
	void RollBlock(Vand_ServerActor_NPC& rxEnemy, const Vand_ServerEntity_Actor& rxTarget, const Kelvo_Vector_3& xToTarget) const;
};
