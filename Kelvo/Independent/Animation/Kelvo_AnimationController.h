#pragma once
// The controller tree of an animated model: inner nodes are controller groups, leaves animation
// controllers that each play one keyframed animation on their own clock. Within a group the
// controllers form a chain ordered by priority, each later one laid over those before it by the
// blend that leads to it. Ownership runs down the chain: a controller owns its blend to the next
// controller, and a blend owns the controller it leads to, so destroying a controller destroys the
// rest of its chain.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Animation;
class Kelvo_AnimationBlend;
class Kelvo_Hierarchy_Skin;
class Kelvo_Hierarchy_Tween;

// Controller flag bits (the unique-hash bit is read only when a controller is created).
enum : u32
{
	KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE = 0x1,
	KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED = 0x2,
	KELVO_ANIMATIONCONTROLLER_FLAG_UNIQUE_HASH = 0x4,
	KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE = 0x8,
	KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING = 0x10000,
	KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED = 0x20000,
	KELVO_ANIMATIONCONTROLLER_FLAG_MIRRORED = 0x40000,
	KELVO_ANIMATIONCONTROLLER_FLAG_SUBSET_OF_BONES = 0x80000,
	KELVO_ANIMATIONCONTROLLER_FLAG_DONT_TWEEN_ROOT_POSITION = 0x100000,
	KELVO_ANIMATIONCONTROLLER_FLAG_DONT_TWEEN_ROOT_ORIENTATION = 0x200000,
	KELVO_ANIMATIONCONTROLLER_FLAG_VELOCITY = 0x400000,
	KELVO_ANIMATIONCONTROLLER_FLAG_ANGULAR_VELOCITY = 0x800000,
	KELVO_ANIMATIONCONTROLLER_FLAG_MOVEMENT_OFFSET = 0x1000000,
};

// The controller messages.
enum : u32
{
	KELVO_ANIMATIONCONTROLLER_MESSAGE_PLAY = 0,
	KELVO_ANIMATIONCONTROLLER_MESSAGE_PAUSE = 1,
	KELVO_ANIMATIONCONTROLLER_MESSAGE_FINISH = 2,
	KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP = 3,
	KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP_CHAIN = 4,
	KELVO_ANIMATIONCONTROLLER_MESSAGE_SYNC_TIMER_TO = 5,
};

// The payload of the sync message: the animation controller whose clock to follow.
struct Kelvo_AnimationMessage_SyncTimerTo
{
	u32 m_uToAnimationHash;
	f32 m_fTimeStep;
};

class Kelvo_AnimationController
{
public:
	const char* m_szName = nullptr; // a debug name, which nothing sets yet
	Kelvo_Animation* m_pxKelvoAnimation = nullptr;
	u32 m_uControllerHash;
	u32 m_uParentControllerHash = 0;
	u32 m_uFlags;
	u32 m_uPriority;
	Kelvo_AnimationBlend* m_pxBlendToNextController = nullptr;
	Kelvo_AnimationBlend* m_pxBlendToPreviousController = nullptr;

	Kelvo_AnimationController(u32 uControllerHash, u32 uFlags, u32 uPriority)
		: m_uControllerHash(uControllerHash), m_uFlags(uFlags), m_uPriority(uPriority)
	{
	}
	// Deletes the blend to the next controller, and with it the rest of the chain.
	virtual ~Kelvo_AnimationController();
	Kelvo_AnimationController(const Kelvo_AnimationController&) = delete;
	Kelvo_AnimationController& operator=(const Kelvo_AnimationController&) = delete;

	virtual void Activate() { m_uFlags |= KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE; }
	virtual void Deactivate() { m_uFlags &= ~KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE; }
	// The bone pass and the root pass into a group's store with the chain weight; the number of
	// controllers that wrote.
	virtual u32 BlendBoneData(const Kelvo_Hierarchy_Skin& rxSkin, u32 uFirstBone, u32 uLastBone, f32 fWeight,
							  Kelvo_Hierarchy_Tween* pxToTweenStore) = 0;
	virtual u32 BlendBoundingBox(const Kelvo_Hierarchy_Skin& rxSkin, f32 fWeight, Kelvo_Hierarchy_Tween* pxToTweenStore) = 0;
	virtual bool HandleMessage(u32 uMessage, void* pData) = 0;
	virtual void UpdateTimers(f32 fTimeStep, bool bIgnoreTimerFrameStamp) = 0;
	virtual bool IsDelta() const = 0;
	virtual bool IsUsingSubsetOfBones() const = 0;
	virtual bool IsFinished() const = 0;
	virtual f32 GetTimeUntilFinished() const = 0;
	// Makes a copy of the controller in another instance, under the group with its parent's hash.
	virtual void Duplicate(Kelvo_Animation* pxDestAnimation) const = 0;
	// One line of debug text at (uCol, uRow); uRow moves on.
	virtual void PrintDebugInfo(u32& uRow, u32& uCol) const;

	bool IsActive() const { return HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE); }
	bool HasFlag(u32 uFlag) const { return (m_uFlags & uFlag) != 0; }
	Kelvo_AnimationBlend* GetBlendToNextController() const { return m_pxBlendToNextController; }
	// The next controller of the chain, or null for the last.
	Kelvo_AnimationController* GetNextController() const;
	// Puts a new blend in place of the one leading into this controller; the first of a chain has
	// none, and the new blend is deleted.
	void ReplaceBlendToPreviousController(Kelvo_AnimationBlend* pxBlend);

protected:
	// The debug name in quotation marks after a blank, for the debug lines ("" without a name).
	void PrintLine(u32& uRow, u32 uCol, u32 uColour, const char* szFormatWithName, const char* szFormat) const;
};
