#pragma once
// A blend links two neighbouring controllers of a group's chain and gives the weight with which the
// later one (the next controller) is laid over everything before it. It owns the next controller;
// whoever cuts a blend out of a chain clears its next controller first. The plain blend keeps its
// weight; with sync set it tells the next controller every update to follow the previous one's clock.
// The tween kinds derive from it.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_AnimationController;

class Kelvo_AnimationBlend
{
public:
	Kelvo_AnimationController* m_pxNextController = nullptr;
	Kelvo_AnimationController* m_pxPreviousController = nullptr;
	f32 m_fWeight;
	bool m_bSyncToNext;

	explicit Kelvo_AnimationBlend(f32 fWeight = 1.0f, bool bSyncToNext = false) : m_fWeight(fWeight), m_bSyncToNext(bSyncToNext) {}
	// Deletes the next controller, and with it the rest of the chain.
	virtual ~Kelvo_AnimationBlend();
	Kelvo_AnimationBlend(const Kelvo_AnimationBlend&) = delete;
	Kelvo_AnimationBlend& operator=(const Kelvo_AnimationBlend&) = delete;

	void SetWeight(f32 fWeight) { m_fWeight = fWeight; }
	f32 GetWeight() const { return m_fWeight; }
	Kelvo_AnimationController* GetNextController() const { return m_pxNextController; }

	// Once a frame, after the controller in front of it.
	virtual void Update(f32 fTimeStep, Kelvo_AnimationController& rxPreviousController);
	// A copy without links.
	virtual Kelvo_AnimationBlend* Duplicate() const;
	virtual void PrintDebugInfo(u32& uRow, u32& uCol) const;

protected:
	// Message 5 to the next controller: follow the previous controller's clock.
	void SyncNext(f32 fTimeStep, const Kelvo_AnimationController& rxPreviousController) const;
	// A message with no payload to the next controller.
	bool TellNext(u32 uMessage) const;
	void PrintWeight(u32& uRow, u32 uCol, const char* szFormat) const;
};
