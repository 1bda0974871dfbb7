#pragma once
// A blend that fades the next controller in over the tween-in time and, when the next controller is
// about to end, out over the tween-out time. Its state changes are requests that take effect, with
// their entry actions, at the next update: entering TWEENING_IN pauses the next controller, entering
// TWEENED_IN retires the controllers it has fully replaced (a stop-chain message to the previous one,
// unless the next uses a subset of the bones), entering TWEENED_OUT stops the next controller.
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"

class Kelvo_AnimationBlend_Tween : public Kelvo_AnimationBlend
{
public:
	enum State : u8
	{
		TWEENED_OUT = 0,
		TWEENING_IN = 1,
		TWEENED_IN = 2,
		TWEENING_OUT = 3,
	};
	// The state word: the current state in the top byte, the requested one in the next, and whether
	// a request is pending.
	static constexpr u32 kuStateShift = 24;
	static constexpr u32 kuNewStateShift = 16;
	static constexpr u32 kuHasNewState = 0x8000;

	u32 m_uFlags = 0;
	f32 m_fTimer = 0.0f;
	f32 m_fTweenInDuration;
	f32 m_fTweenOutDuration;

	// Weight 0, with TWEENING_IN requested.
	Kelvo_AnimationBlend_Tween(f32 fTweenInDuration, bool bSyncToNext) : Kelvo_AnimationBlend_Tween(fTweenInDuration, 0.0f, bSyncToNext) {}
	Kelvo_AnimationBlend_Tween(f32 fTweenInDuration, f32 fTweenOutDuration, bool bSyncToNext);

	u8 GetState() const { return u8(m_uFlags >> kuStateShift); }
	u8 GetNewState() const { return u8(m_uFlags >> kuNewStateShift); }
	bool HasNewState() const { return (m_uFlags & kuHasNewState) != 0; }

	// Records the request (always true); a state outside the four is never entered and stays pending.
	virtual bool ChangeState(u8 ucState);
	// The entry actions of a state; false for a state outside the four.
	virtual bool BeginNewState(u8 ucState, Kelvo_AnimationController& rxPreviousController);

	void Update(f32 fTimeStep, Kelvo_AnimationController& rxPreviousController) override;
	Kelvo_AnimationBlend* Duplicate() const override;
	void PrintDebugInfo(u32& uRow, u32& uCol) const override;

protected:
	// The copy's durations come from the constructor; this takes weight, timer and state word.
	void TakeStateOf(const Kelvo_AnimationBlend_Tween& rxOther);
	// The TWEENED_IN entry: the previous controller stops its chain unless the next uses a subset.
	void RetirePrevious(Kelvo_AnimationController& rxPreviousController) const;

private:
	void UpdateWeight();
};
