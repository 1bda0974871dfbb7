#pragma once
// One shooting episode of the playwright boss Morvantides, pushed by the level over the gamescene
// behaviour that otherwise moves him (message 32800 names a playable character's meta GUID and a time).
// Without a target he picks the nearest of the four playable characters his sight holds within 20 m
// (Tovik, Halda, Jorv, Wenn: the earlier on a tie). He draws, fires one shot 0.35 s into the fire
// animation, stays for the time and finishes, and the gamescene below resumes. All of it runs every
// frame.
//
// The draw and the fire each end when the twin's animation controller named by the actor's use GUID
// has finished, or, while there is no such controller (a boss uses nothing, so it holds 999), once a
// timeout of 10 frames has run down. That paces each of the two at 10 frames.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Quor_Project_Behaviour_Morvantides : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1021;
	static constexpr u32 kuNoGuid = 999;

	enum MorvantidesState : u32
	{
		MVS_UNSET = 0,
		MVS_DRAW_WEAPON = 1,
		MVS_FIRE_WEAPON = 2,
		MVS_WAIT_FOR_A_BIT = 3,
		MVS_BACK_TO_GAMESCENE = 4,
		MVS_MAX = 5,
	};

	static constexpr u32 kuAnimIdle = 0x030899C1u;
	static constexpr u32 kuAnimDraw = 0x58622877u;
	static constexpr u32 kuAnimFire = 0x971F65A0u;
	static constexpr u32 kuMarkerShot = 0x48EA81D6u;
	static constexpr u32 kuCodeAnimIdle = 0x100;
	static constexpr u32 kuCodeAnimAttack = 0x80;
	static constexpr f32 kfShotTime = 0.35f;
	static constexpr f32 kfChoiceRange = 20.0f;
	static constexpr f32 kfMinTargetHealth = 0.01f;
	static constexpr s32 kiAnimStartTimeout = 10; // frames
	// The order the playable characters are considered in: Tovik, Halda, Jorv, Wenn.
	static constexpr u32 kauCandidates[4] = {2010, 2013, 2011, 2012};

	explicit Quor_Project_Behaviour_Morvantides(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_Morvantides() override;

	// 32800 is taken (its target and time copied, 999 and 0 without a payload); every other message
	// refused.
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	bool Activate() override { return true; }
	void Deactivate() override;
	void PerFrameUpdate(float fTimeslice) override;
	const char* GetDebugTypeName() const override { return "Morvantides"; }
	const char* GetDebugState() const override;

	u32 m_eState = MVS_UNSET;
	u32 m_uSubState = 0;
	f32 m_fInStateTimer = 0.0f;
	u32 m_uCurrentTargetGuid = kuNoGuid; // a meta GUID
	f32 m_fStayInBehaviourTime = 0.0f;
	s32 m_iAnimStartTimeout = 0;

private:
	void SetState(u32 eState);
	void RequestAnim(u32 uAnim);
	// Whether the watched animation is over (see the class comment); counts the timeout down.
	bool AnimationTestPasses();
	// The meta GUID of the nearest candidate the vision sense holds within range; 999 for none.
	u32 ChooseTarget() const;
};
