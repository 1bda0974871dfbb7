#pragma once
// The game's gamescene behaviour (type 5): the framework's scripted movement bound to the game's
// characters. Position and orientation go through the game brain to the server actor; a tested move
// is refused when the character's box would touch another active actor's (walls and level geometry
// are the gamescene data's business); the owner's vision answers the enemy conditions; character
// avoidance and character collisions are off while the behaviour steers; footsteps are registered
// for the AI's hearing; walking and running are told to the actor by code animation flags; and an
// attraction's free navigation is the GetToPosition behaviour (type 1003).
//
// It adds exit conditions 1000 to 1007 (alerted, spotting an enemy, being hurt, each with or without
// the exit wait). The game never alerts the framework, so 1000 is a plain wait and 1001 and 1004 are
// never met; and it has no enemy position to take cover from, so its characters never use cover.
#include "Project/Quor/Behaviours/Quor_Behaviour_Gamescene.h"

class Quor_Project_Brain;

class Quor_Project_Behaviour_Gamescene : public Quor_Behaviour_Gamescene
{
public:
	// Exit conditions of the game.
	static constexpr u32 kuExitAlertedOrWait = 1000;
	static constexpr u32 kuExitWaitWhileAlerted = 1001;
	static constexpr u32 kuExitSpottedOrWait = 1002;
	static constexpr u32 kuExitWaitWhileSpotted = 1003;
	static constexpr u32 kuExitWaitThenAlerted = 1004;
	static constexpr u32 kuExitWaitThenSpotted = 1005;
	static constexpr u32 kuExitHurt = 1006;
	static constexpr u32 kuExitHurtOrWait = 1007;

	// Link speeds up to this walk (code animation flag 8), faster ones run (flag 4).
	static constexpr f32 kfWalkSpeedLimit = 4.0f;
	static constexpr u32 kuCodeAnimRun = 0x4;
	static constexpr u32 kuCodeAnimWalk = 0x8;
	static constexpr f32 kfFootStepRange = 10.0f;
	static constexpr u32 kuFootStepSoundType = 0;
	static constexpr f32 kfGetToRange = 0.5f;

	explicit Quor_Project_Behaviour_Gamescene(Quor_Project_Brain* pxBrain);
	~Quor_Project_Behaviour_Gamescene() override = default;

	// Nothing while the actor is dazed, flinching or without health, or may not move.
	void PerFrameUpdate(float fTimeslice) override;
	// At each behaviour update: standing still while stopped or blocked, else the locomotion flag of
	// the link's speed.
	void Update(float fTimeslice) override;
	void SetOwnerPhysicsForGamescene() override;
	void ResetOwnerPhysicsAfterGamescene() override;
	Quor_Behaviour* CreateGetToBehaviour(const GetToBehaviourParams& rxParams) override;
	void DestroyGetToBehaviour(Quor_Behaviour* pxBehaviour) override;
	bool HasSpottedEnemy() const override;
	void GetOwnerPosition(Kelvo_Vector_3& rxPosition) const override;
	bool SetOwnerPosition(const Kelvo_Vector_3& rxPosition, bool bTest) override;
	void GetOwnerOrientation(Kelvo_Matrix_3x3& rxOrientation) const override;
	// The mode is not used: the last desired orientation is applied every frame.
	void SetOwnerOrientation(const Kelvo_Matrix_3x3& rxOrientation, QUOR_ORIENTATION_MODES eMode) override;
	void GetOwnerAnimationVelocity(Kelvo_Vector_3& rxVelocity) const override;
	void SetCrouched(bool) override {}
	void SetCoverAnimState(QUOR_COVER_ANIMATION) override {}
	void MakeFootStepSoundForAI() override;
	bool GetEnemyPosition(Kelvo_Vector_3&) const override { return false; }
	// 0 when there is no such actor.
	f32 GetDistanceToActor(u32 uActorGuid) const override;
	void DisableNPCCollisions(bool bDisable) override;
	void ResetNPCCollisionsAfterGamescene() override { DisableNPCCollisions(false); }
	void UpdateExitConditions() override;

	// Whether the owner's box moved to the position touches no other active actor's box.
	bool TestDynamicsPosition(const Kelvo_Vector_3& rxPosition) const;

	Quor_Project_Brain* m_pxProjectBrain;
	bool m_bPathBlocked = false;

private:
	// Dazed, flinching or without health: the character neither moves nor counts its waits.
	bool IsActorHeld() const;
	bool IsOwnerHurt() const;
	// The exit wait counted down; true when it has run out.
	bool CountDown();
};
