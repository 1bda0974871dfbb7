#pragma once
// A leaf of the controller tree: plays one keyframed animation over a parametric window of it, on
// its own clock. State changes are requests that take effect at the next timer update. The played
// fraction is the point of the clip sampled (1 minus the clock when reversed). In the bone pass it
// samples each bone relative to its parent, with mirroring, retargeting by bone length and shared
// deltas, and blends or adds it into its group's store; in the root pass it writes the root bone,
// the box and the root motion. A clip that is not loaded samples the skin's rest pose.
#include "Kelvo/Independent/Animation/Kelvo_AnimationController.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Bone_RestFrame.h"

class Kelvo_Bounding_Box;
class Kelvo_Hierarchy_Anim;

class Kelvo_AnimationController_Animation : public Kelvo_AnimationController
{
public:
	enum State : s32
	{
		INVALID = -1,
		PAUSED = 0,
		PLAYING = 1,
		FINISHED = 2,
		MAX_STATES = 3,
	};
	static constexpr f32 kfNeverFinishes = 1.0e30f;

	u32 m_uAnimationHash;
	const Kelvo_Hierarchy_Anim* m_pxAnimation = nullptr;
	State m_eCurrentState = PAUSED;
	State m_eNewState = INVALID;
	f32 m_fDuration = 0.0f;
	f32 m_fOneOverDuration = 0.0f;
	f32 m_fTimeDelay = 0.0f;
	f32 m_fParametricStartTime = 0.0f;
	f32 m_fParametricEndTime = 1.0f;
	f32 m_fParametricTimer = 0.0f;
	f32 m_fAnimPlayed = 0.0f;
	f32 m_fOldAnimPlayed = 0.0f;
	f32 m_fTimeUntilFinished = 0.0f;

	Kelvo_AnimationController_Animation(u32 uControllerHash, u32 uFlags, u32 uPriority, u32 uAnimationHash);
	// Leaves the owning instance's animation-controller registry.
	~Kelvo_AnimationController_Animation() override;

	// Finds the clip by hash in the store; false, with nothing else changed, when it is not loaded.
	bool InitialiseAnimation();
	bool ChangeState(State eNewState);
	void SetDuration(f32 fDuration);
	void SetDurationFromSpeed(const Kelvo_Hierarchy_Skin* pxSkin, f32 fSpeed);
	void SetTimeDelay(f32 fDelay);
	void SetParametricStartTime(f32 fTime);
	void SetParametricEndTime(f32 fTime);
	void SetParametricTimer(f32 fTime);
	f32 GetAdjustedAnimPlayed() const;

	u32 BlendBoneData(const Kelvo_Hierarchy_Skin& rxSkin, u32 uFirstBone, u32 uLastBone, f32 fWeight,
					  Kelvo_Hierarchy_Tween* pxToTweenStore) override;
	u32 BlendBoundingBox(const Kelvo_Hierarchy_Skin& rxSkin, f32 fWeight, Kelvo_Hierarchy_Tween* pxToTweenStore) override;
	bool HandleMessage(u32 uMessage, void* pData) override;
	void UpdateTimers(f32 fTimeStep, bool bIgnoreTimerFrameStamp) override;
	bool IsDelta() const override;
	bool IsUsingSubsetOfBones() const override { return HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_SUBSET_OF_BONES); }
	bool IsFinished() const override { return m_eCurrentState == FINISHED; }
	f32 GetTimeUntilFinished() const override { return m_fTimeUntilFinished; }
	void Duplicate(Kelvo_Animation* pxDestAnimation) const override;
	void PrintDebugInfo(u32& uRow, u32& uCol) const override;

	// One bone's pose relative to its parent at the played fraction; false when the clip has no keys
	// for the bone (or, mirrored, for its partner).
	bool CalculateBoneRelativeData(const Kelvo_Hierarchy_Skin& rxSkin, u32 uBone, Kelvo_Hierarchy_Bone_RestFrame& rxOutput) const;
	// The clip's own box, or the skin's box carried from the rest root to the store's root.
	bool CalculateBoundingBox(const Kelvo_Hierarchy_Skin& rxSkin, const Kelvo_Hierarchy_Tween& rxTween,
							  Kelvo_Bounding_Box& rxBox) const;
	// The OR of the flag intervals that the last update's stretch of the clip touched.
	s32 GetFlagsForLastFrame() const;
	// Plays, through the owning model, every sound of the animation that the last update passed, at
	// bone 0's world place (the model's position when that cannot be had). Forward the window is
	// [old, now), reversed (now, old]; a sound at the end fires when a non-looping update stops there,
	// and after a wrap both stretches of the window count.
	void PlaySoundsForLastFrame() const;

private:
	bool IsLooping() const { return HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING); }
	bool IsReversed() const { return HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED); }
	bool IsMirrored() const { return HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_MIRRORED); }
	void SetDurationAndReciprocal(f32 fDuration);
	// The timer clamped to the window becomes the played fraction.
	void UpdatePlayed();
	bool Stop(u32 uMessage);
	void SyncTo(const Kelvo_AnimationMessage_SyncTimerTo& rxSync);
	// One bone's sample written into the store as the bone pass and the root pass write it.
	void WriteBone(const Kelvo_Hierarchy_Skin& rxSkin, u32 uBone, const Kelvo_Hierarchy_Bone_RestFrame& rxSample,
				   f32 fWeight, Kelvo_Hierarchy_Tween& rxStore) const;
	void WriteRootMotion(const Kelvo_Hierarchy_Skin& rxSkin, f32 fWeight, Kelvo_Hierarchy_Tween& rxStore) const;
};
