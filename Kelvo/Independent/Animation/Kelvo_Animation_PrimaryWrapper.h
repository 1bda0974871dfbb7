#pragma once
// The play interface of an animation instance in terms of one word of animation flags: it starts the
// model's primary animation and answers queries about an animation controller (0: the primary one).
//
// This is its least form: it keeps what its callers set and read of the primary animation (its name
// hash, flags, parametric timer and end time) without making controllers; starting and running the
// controllers comes with the animation instances, which advance the timer.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Animation;

class Kelvo_Animation_PrimaryWrapper
{
public:
	// Animation flag 0x1: the animation loops.
	static constexpr int kiFlagLooping = 0x1;

	explicit Kelvo_Animation_PrimaryWrapper(Kelvo_Animation* pxAnimation) : m_pxAnimation(pxAnimation) {}

	// The animation becomes the primary one, from the start (a delay is not kept).
	u32 StartAnim2(u32 uAnimHash, int iAnimFlags, f32 fTweenDuration, f32 fTimeDelay);
	// The animation becomes the primary one, from the start time to the end time.
	u32 PlayAnimToPos(u32 uAnimHash, f32 fStartTimer, f32 fEndTimer, int iAnimFlags, f32 fTweenDuration);

	// Queries and settings of a controller by hash, 0 the primary one; another hash names none here,
	// so a query answers its default and a setting does nothing.
	int GetLooped(int iControllerHash) const;
	f32 GetTimer(int iControllerHash) const;
	f32 GetEndTime(int iControllerHash) const;
	void SetEndTime(f32 fEndTime, int iControllerHash);
	// The name hash of the primary animation, 0 for none.
	u32 GetPrimaryAnimHashID() const { return m_uPrimaryAnimHash; }

	Kelvo_Animation* m_pxAnimation;
	u32 m_uPrimaryAnimHash = 0;
	int m_iPrimaryAnimFlags = 0;
	f32 m_fPrimaryTimer = 0.0f; // parametric, 0 to 1
	f32 m_fPrimaryEndTime = 1.0f;
};
