#pragma once
// A mob member's order, pushed by its brain above the mob follow: the target is an actor to attack or
// a mob target object to attack, build, repair or wait at. The member walks to the actor, or to its
// slot at the object, with the mob's own walker, then stands and swings (the brain's code animation
// flags: 0x10 the stance, 0x20 an attack swing, 0x40 a build swing) with the request bits its client
// twin mirrors. It ends when the actor is gone, dazed or dead, the object is destroyed, a repair is
// complete, or the object recalls the mob; the brain then drops it and the follow resumes. A new
// order replaces the target of the running action, and a hit (once the target has been kept for the
// tactical switch time) turns the member on its attacker.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Vand_ServerActor_NPC;
class Vand_ServerEntity_DestructibleObject;

class Quor_Project_Behaviour_MobAction : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1013;
	static constexpr u32 kuNoGuid = 999;
	static constexpr f32 kfMeleeRangeSq = 4.0f;
	static constexpr f32 kfAtSlotRangeSq = 4.0f;
	static constexpr f32 kfActorSwingTime = 1.0f;
	static constexpr f32 kfObjectSwingTime = 0.4f;
	static constexpr f32 kfTurnRate = 1.0f;
	static constexpr f32 kfWalkerRange = 1.0f;
	static constexpr u32 kuCodeAnimBuildSwing = 0x40;

	enum State : u32
	{
		UNSET = 0,
		HEADING_TOWARDS_TARGET = 1,
		ATTACKING_ACTOR = 2,
		ATTACKING_OBJECT = 3,
		BUILDING_OBJECT = 4,
		REPAIRING_OBJECT = 5,
		WAIT_AT_OBJECT = 6
	};

	explicit Quor_Project_Behaviour_MobAction(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_MobAction() override;

	// 32800 gives the target (its GUID field); handled also without a payload.
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	// Fails for a target that is not worth the order (an actor gone, inactive, dead, dazed or not
	// hostile; an object gone, destroyed or without a free slot); else starts the work in range or
	// the walk to it.
	bool Activate() override;
	void Deactivate() override;
	void Pause() override;
	void Unpause() override {}
	void Update(float) override {}
	void PerFrameUpdate(float fTimeslice) override;
	// Back to UNSET without a target: the slot given up, the brain's target cleared when it was ours.
	void ResetState() override;
	const char* GetDebugTypeName() const override { return "Mob Action"; }
	const char* GetDebugState() const override;

	// The target taken when it is a living, active, undazed actor or an object with health; else the
	// action is finished, and in error when nothing has the GUID.
	void SetTargetGuid(u32 uGuid);
	void SwitchToState(u32 uState);
	// A mob walker to the position (range 1 m, after the target, stopping at the end, running),
	// activated when bCallActivate, linked last; false when none was made or it could not start.
	bool CreateGetToBehaviour(const Kelvo_Vector_3& xPosition, bool bCallActivate);

	u32 m_eState = UNSET;
	f32 m_fStateTimer = 0.0f;
	u32 m_uTargetGuid = kuNoGuid;
	bool m_bAttackingNonActor = false;
	f32 m_fActionTimer = 0.0f;
	bool m_bAtTargetPosition = false;
	f32 m_fRecentlySwitchedTimer = 0.0f;
	bool m_bRecentlySwitchedTarget = false;

private:
	// The brain's owner in the mob's list; null for a character not in the mob.
	Vand_ServerActor_NPC* Member() const;
	Vand_ServerEntity_DestructibleObject* TargetObject() const;
	// The member's slot at the object, taken when it has none; null when none is free.
	const Kelvo_Vector_3* FindOrTakeSlot(Vand_ServerEntity_DestructibleObject& rxObject) const;
	// The squared distance within which the member attacks an actor (its ranged request may widen it,
	// or be dropped inside the ranged minimum).
	f32 AttackRangeSq(f32 fDistanceSq) const;
	// The work state the object asks for; UNSET for an unknown kind.
	static u32 WorkState(const Vand_ServerEntity_DestructibleObject& rxObject);
	void GiveUpSlot() const;
	void ClearBrainTargetIfOurs() const;
	void StandAndSwing(float fTimeslice, f32 fSwingTime, u32 uSwingFlag);
};
