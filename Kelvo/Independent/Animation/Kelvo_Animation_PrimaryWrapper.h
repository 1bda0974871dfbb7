#pragma once
// The play interface of an animation instance in terms of one word of animation flags, which it turns
// into controller flags and a blend: it starts the model's primary animation (the one most recently
// started as its main animation) and any number of one-shots beside it, each at a fixed weight, all
// directly under the instance's root group, and answers queries about one animation controller by its
// hash, 0 meaning the primary one. Controller hashes come from one counter shared by every wrapper.
//
// The primary hash may outlive its controller (a finished controller its group destroys): queries by
// 0 then find nothing and answer their defaults.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Animation;
class Kelvo_AnimationBlend;
class Kelvo_AnimationController_Animation;

class Kelvo_Animation_PrimaryWrapper
{
public:
	// Animation flags.
	static constexpr int kiFlagLooping = 0x1;
	static constexpr int kiFlagTween = 0x2;
	static constexpr int kiFlagReversed = 0x4;
	static constexpr int kiFlagDestroyWhenFinished = 0x8;
	static constexpr int kiFlagTweenSynced = 0x10;
	static constexpr int kiFlagTweenOut = 0x20;
	static constexpr int kiFlagDontTweenRoot = 0x40;
	static constexpr int kiFlagAnimatedTween = 0x80;
	static constexpr int kiFlagAnimatedTweenSynced = 0x100;
	static constexpr int kiFlagRootMotion = 0x200;
	static constexpr int kiFlagMirrored = 0x400;
	static constexpr int kiFlagDontTweenRootPosition = 0x800;
	static constexpr int kiFlagDontTweenRootOrientation = 0x1000;
	// The priorities of the controllers it makes.
	static constexpr u32 kuPrimaryPriority = 0x8000;
	static constexpr u32 kuOneShotPriority = 0;

	explicit Kelvo_Animation_PrimaryWrapper(Kelvo_Animation* pxAnimation) : m_pxAnimation(pxAnimation) {}

	// The controller flags of a word of animation flags (always active).
	static u32 ConvertAnimFlagsToControllerFlags(int iAnimFlags);
	// The blend leading to a new primary controller, by the first of 0x2, 0x10, 0x20, 0x80, 0x100 set
	// (none: a tween of no duration); the caller owns it until a controller takes it.
	static Kelvo_AnimationBlend* ConvertAnimFlagsToBlend(int iAnimFlags, f32 fTweenDuration);

	// A new primary controller, stoppable, at priority 0x8000 behind the flags' blend, playing after the
	// delay; it becomes the primary one once it plays. The previous one is left to the root group.
	// Answers the primary hash after the call.
	u32 StartAnim2(u32 uAnimHash, int iAnimFlags, f32 fTweenDuration, f32 fTimeDelay);
	// The same, from the start time to the end time instead of a delay.
	u32 PlayAnimToPos(u32 uAnimHash, f32 fStartTimer, f32 fEndTimer, int iAnimFlags, f32 fTweenDuration);
	// A one-shot controller at priority 0 behind a plain blend of the weight: its hash, or -1 when it
	// could not be made. The primary hash is not touched.
	s32 AddOneShotAnim2(u32 uAnimHash, f32 fWeight, int iAnimFlags, f32 fTimeDelay);
	s32 PlayOneShotAnimToPos(u32 uAnimHash, f32 fWeight, f32 fStartTimer, f32 fEndTimer, int iAnimFlags);
	bool RemoveOneShotAnim(int iControllerHash);

	// Queries and settings of the animation controller of the hash (0: the primary one); a hash that
	// names none gives the query's default (0, 0.0) and makes a setting do nothing.
	int GetLooped(int iControllerHash) const;
	f32 GetTimer(int iControllerHash) const;
	f32 GetEndTime(int iControllerHash) const;
	void SetEndTime(f32 fEndTime, int iControllerHash);
	void SetTimeDelay(f32 fTimeDelay, int iControllerHash);
	void SetAnimDurationBySpeed(f32 fSpeed, int iControllerHash);
	void SetTweenDuration(f32, int) {}
	// The name hash of the primary controller's animation, 0 without one.
	u32 GetPrimaryAnimHashID() const;
	u32 GetFlagsForAllAnimsLastFrame() const;

	Kelvo_Animation* m_pxAnimation;
	u32 m_uPrimaryControllerHash = 0;

	// The next controller hash to hand out, taken by every play call whether or not it makes one.
	static u32 s_uUniqueAnimationHash;

private:
	Kelvo_AnimationController_Animation* Find(int iControllerHash) const;
	template <class Start> u32 StartPrimary(u32 uAnimHash, int iAnimFlags, f32 fTweenDuration, Start&& fnStart);
	template <class Start> s32 StartOneShot(u32 uAnimHash, f32 fWeight, int iAnimFlags, Start&& fnStart);
};
