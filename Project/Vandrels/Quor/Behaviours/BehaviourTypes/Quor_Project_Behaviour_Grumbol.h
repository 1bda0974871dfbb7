#pragma once
// The Grumbol boss's brain (type 1014), a root behaviour doing all its work every frame: it patrols
// its guard zone at a walk, is alerted by what it hears, attacks the two playable characters (Tovik
// and Jorv) with a ground stomp below 10 m and a laser volley from 10 m, reacts to its flaps opening,
// closing and being destroyed by running to the far end of its other guard zone, fires a volley at a
// target object the level names, and is made dead once after the last flap. Its one child is a
// route-following get-to behaviour made at activation and then paused, aimed and resumed.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Quor_Knowledge;
class Quor_Project_Behaviour_Shared_GetToPosition;
class Vand_ServerActor_Grumbol;
class Vand_ServerNode_GuardZone;

class Quor_Project_Behaviour_Grumbol : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1014;
	enum GrumbolState : u32
	{
		GRUMS_UNSET = 0,
		GRUMS_GUARDING = 1,
		GRUMS_ATTACKING = 2,
		GRUMS_ALERTED = 3,
		GRUMS_FLAP_OPEN = 4,
		GRUMS_SWAP_ZONES = 5,
		GRUMS_FIRE_AT_BILLBOARD = 6,
		SAS_MAX = 7
	};
	static constexpr f32 kfSenseRange = 30.0f;
	static constexpr f32 kfStompRange = 10.0f;
	static constexpr f32 kfStompReach = 7.0f;
	static constexpr f32 kfStompHeight = 0.5f;
	static constexpr f32 kfStompPush = 5.0f;
	static constexpr f32 kfMinTargetHealth = 0.01f;
	static constexpr f32 kfFirstShotDelay = 0.5f;
	static constexpr f32 kfShotInterval = 0.4f;
	static constexpr f32 kfVolleyLength = 2.3f;
	static constexpr f32 kfStompWindUp = 0.9f;
	static constexpr f32 kfLongestTurn = 3.0f;
	static constexpr f32 kfAlertedToAttack = 3.0f;
	static constexpr f32 kfAlertedToGuard = 7.0f;
	static constexpr f32 kfGetToRange = 0.5f;
	static constexpr u32 kuZoneA = 100232;
	static constexpr u32 kuZoneB = 100367;
	static constexpr u32 kuTovik = 2010;
	static constexpr u32 kuJorv = 2011;
	static constexpr u32 kuAnimTurnRight = 0x6B3E9FFBu;
	static constexpr u32 kuAnimTurnRightBack = 0x6B358D25u;
	static constexpr u32 kuAnimTurnLeft = 0x1C390A48u;
	static constexpr u32 kuAnimTurnLeftBack = 0x247ACFDEu;
	static constexpr u32 kuAnimStomp = 0xDF9CD5DAu;
	static constexpr u32 kuAnimRest = 0xEE0BD0AAu;
	static constexpr u32 kuAnimFlapOpened = 0x8DE2F418u;
	static constexpr u32 kuAnimFlapWait = 0xA9BEAA94u;
	static constexpr u32 kuAnimFlapClosed = 0xA9BD23DEu;
	static constexpr u32 kuAnimFlapDestroyed = 0x444DB12Eu;
	static constexpr u32 kuStompEffect = 0x6EE64606u;
	static constexpr u32 kuCodeAnimBusy = 0x80;
	static constexpr u32 kuCodeAnimRest = 0x100;

	explicit Quor_Project_Behaviour_Grumbol(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_Grumbol() override;

	bool HandleMessage(const Kelvo_Message*) override { return false; }
	// Makes the get-to child; fails without it, so that the brain drops the behaviour.
	bool Activate() override;
	void Deactivate() override;
	void Pause() override {}
	void Unpause() override {}
	void Update(float) override {}
	void PerFrameUpdate(float fTimeslice) override;
	const char* GetDebugTypeName() const override { return "Grumbol"; }
	const char* GetDebugState() const override;

	void UpdateStateGuarding(f32 fTimeslice);
	void UpdateStateAttacking(f32 fTimeslice);
	void UpdateStateAlerted(f32 fTimeslice);
	void UpdateStateFlapOpen(f32 fTimeslice);
	void UpdateStateSwapZones(f32 fTimeslice);
	void UpdateStateFireAtBillboard(f32 fTimeslice);
	void SwitchToState(GrumbolState eState);
	void PlayAnim(u32 uAnimHash, u32 uCodeAnimFlags);
	// Whether the animation last played has run out; true without the boss's twin or the animation.
	bool HasAnimFinished() const;
	// Jorv or Tovik when the senses hold them within 30 m with some health; of both, one at random.
	u32 GetTarget() const;
	bool CreateGetToBehaviour();
	bool GotoHere(u32 uGuid, bool bWalkDontRun);
	void Stop();

	GrumbolState m_eState = GRUMS_UNSET;
	u32 m_uSubState = 0;
	f32 m_fInStateTimer = 0.0f;
	f32 m_fFireLaserTimer = 0.0f;
	u32 m_uForcedTargetGuid = 999;
	u32 m_uCurrentGuardPoint = 999;
	u32 m_uPreviousGuardPoint = 999;
	Quor_Project_Behaviour_Shared_GetToPosition* m_pxGetToBehaviour = nullptr;
	u32 m_uCurrentAnimHash = 0;

private:
	Vand_ServerActor_Grumbol* GetBoss() const;
	// Aims the child at the place and resumes it; false when no route is made.
	bool GotoPosition(const Kelvo_Vector_3& xTo, bool bWalkDontRun);
	bool GotoGuardPoint(bool bWalkDontRun);
	// The zone's first point for the boss; true when one was found.
	bool TakeFirstGuardPoint(const Vand_ServerNode_GuardZone& rxZone, bool bFurthestAway);
	// The bearing of the direction from the boss's facing, in [-pi, pi].
	f32 BearingOf(const Kelvo_Vector_3& xDirection) const;
	// Starts the turn for the bearing and moves to the watching step; false when none is needed.
	bool StartTurn(f32 fBearing, u32 uTurnStep);
	// The turn's watch: true when it has ended (the rest played).
	bool UpdateTurn();
	bool ChildDone() const;
	void Stomp();
	void SendStomp(u32 uTarget, const Kelvo_Vector_3& xPush) const;
	f32 ClosestThreatDistance(bool bVision) const;
};
