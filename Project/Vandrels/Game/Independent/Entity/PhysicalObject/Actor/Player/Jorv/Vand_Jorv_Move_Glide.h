#pragma once
// The second character's glide: while the glide button is held during a fall he opens his cape. Gravity
// drops to a share of its pull, the fall is held to that share of his largest fall speed (less in an
// updraft, which can lift him), and the stick sets a forward speed along a heading that turns towards
// the wanted air heading at a limited rate. The opening animation plays first, then the straight,
// turning or updraft loops. Releasing the button ends it into its follow-ups; every end plays the
// release animation and puts gravity back to its usual scale. The follow camera compares the current
// move against the class hash (a glider is followed lower).
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Kelvo_Sound_Event;
class Vand_ClientEntity_Jorv;

class Vand_Jorv_Move_Glide : public Vand_Move
{
public:
	static constexpr u32 kuAnimEntry = 192;
	static constexpr f32 kfTweenIn = 0.05f;
	// Falling at least this fast (m/s, down) the glide may open.
	static constexpr f32 kfMinFallSpeed = 0.1f;
	static constexpr f32 kfGravityScale = 3.0f; // the body's usual gravity scale, given back at the end
	static constexpr u32 kuOpenSound = 0xBA9D845F;
	static constexpr u32 kuLoopSound = 0x88591F96;

	// The glide's numbers and animation entries for one level of the glide upgrade.
	struct Level
	{
		f32 m_fGravityFactor;
		f32 m_fTurningSpeed; // rad/s
		f32 m_fMaxForwardSpeed;
		u32 m_uOpenEntry, m_uStraightEntry, m_uTurnEntry, m_uUpdraftEntry, m_uReleaseEntry;
	};
	// Level 1 (or below), level 2 (or above).
	static const Level& GetLevel();

	explicit Vand_Jorv_Move_Glide(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_Glide() override;

	Vand_Move* Update() override;
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void Abort() override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	void GetOrient(Kelvo_Matrix_3x3& m) const override;
	// Without an owner, or once the glide button is released.
	bool HasFinished() const override;
	bool CanBeAborted() const override { return true; }
	void Finish() override;
	// The opening animation still running keeps m_bGrabbing.
	virtual void CheckForGrabComplete();
	virtual void PlayReleaseAnim();

	// The hash of the class's name.
	static u32 GetClassHash();

	int m_iJorvmanGlideSoundLoopHandle = -1;
	f32 m_fForwardSpeed = 0.0f; // along the glide heading, m/s (negative: backwards)
	f32 m_fOrientY = 0.0f;		// the glide heading, radians
	bool m_bGrabbing = false;	// the opening animation is still running

	static const Kelvo_Sound_Event* s_pxJorvmanGlideSoundLoop;

private:
	Vand_ClientEntity_Jorv* GetJorv() const;
	// The loop stopped, the release animation, gravity back to its usual scale.
	void EndGlide();
};
