#pragma once
// An inner node of the controller tree: its children (animation controllers or groups) form one
// chain in non-increasing priority, each later child weighed over the earlier ones by the blend that
// leads to it. Each frame the group updates its children's clocks and blends, evaluates the chain
// into its own store and mixes that store into its parent's: added when every child is additive,
// blended otherwise. The root group (no parent store) completes its store from the rest pose; its
// store is the pose the model is drawn with.
//
// Children are destroyed through the owning instance, so that its registries stay right.
#include "Kelvo/Independent/Animation/Kelvo_AnimationController.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"

class Kelvo_AnimationController_Group : public Kelvo_AnimationController
{
public:
	// The group flags: the number of children in the upper half, and whether every child uses a
	// subset of the bones.
	static constexpr u32 kuNumChildControllersShift = 16;
	static constexpr u32 kuIsUsingSubsetOfBones = 0x8000;
	static constexpr f32 kfNeverFinishes = 1.0e30f;

	u32 m_uGroupFlags = 0;
	Kelvo_Hierarchy_Tween m_xTweenStore;
	Kelvo_AnimationController* m_pxFirstChildController = nullptr;
	Kelvo_AnimationController* m_pxLastChildController = nullptr;
	u32 m_uFrameNumberStamp = 0;

	Kelvo_AnimationController_Group(u32 uControllerHash, u32 uFlags, u32 uPriority)
		: Kelvo_AnimationController(uControllerHash, uFlags, uPriority)
	{
	}
	// Leaves the owning instance's group registry and deletes the chain of children.
	~Kelvo_AnimationController_Group() override;

	u32 GetNumChildControllers() const { return m_uGroupFlags >> kuNumChildControllersShift; }
	// Adds a child: without a blend it replaces every child; with one it goes after the last child
	// of greater or equal priority (first when there is none), the blend weighing it in. False when
	// the controller is already linked into a chain.
	bool AddChildController(Kelvo_AnimationController& rxController, Kelvo_AnimationBlend* pxBlend);
	// Cuts a child out of the chain and deletes it; false when it is not a child.
	bool DestroyChildController(Kelvo_AnimationController* pxController);
	bool DestroyAllChildControllers();
	void CloneTweenStore(const Kelvo_AnimationController_Group& rxOther) { m_xTweenStore.Copy(&rxOther.m_xTweenStore); }

	// A null store means this is the root group.
	u32 BlendBoneData(const Kelvo_Hierarchy_Skin& rxSkin, u32 uFirstBone, u32 uLastBone, f32 fWeight,
					  Kelvo_Hierarchy_Tween* pxToTweenStore) override;
	u32 BlendBoundingBox(const Kelvo_Hierarchy_Skin& rxSkin, f32 fWeight, Kelvo_Hierarchy_Tween* pxToTweenStore) override;
	// Once a frame (the frame stamp), unless asked to ignore it; finished children flagged to be
	// destroyed are destroyed on the way.
	void UpdateTimers(f32 fTimeStep, bool bIgnoreTimerFrameStamp) override;
	bool HandleMessage(u32 uMessage, void* pData) override;
	bool IsDelta() const override { return m_xTweenStore.IsDelta(); }
	bool IsUsingSubsetOfBones() const override { return (m_uGroupFlags & kuIsUsingSubsetOfBones) != 0; }
	bool IsFinished() const override { return m_pxFirstChildController == nullptr; }
	f32 GetTimeUntilFinished() const override { return kfNeverFinishes; }
	// Frees the store's bones unless the group's reversed bit asks to keep them.
	void Deactivate() override;
	void Duplicate(Kelvo_Animation* pxDestAnimation) const override;
	void PrintDebugInfo(u32& uRow, u32& uCol) const override;

	// The root motion of the last root pass, when it wrote any.
	bool GetMovementOffset(Kelvo_Vector_3* pxPosition, Kelvo_Quat* pxQuat) const;
	bool GetVelocity(Kelvo_Vector_3& rxVelocity) const;

private:
	void SetNumChildControllers(u32 uCount)
	{
		m_uGroupFlags = (m_uGroupFlags & 0xFFFF) | uCount << kuNumChildControllersShift;
	}
	void DestroyThroughOwner(Kelvo_AnimationController* pxChild);
	void InsertByPriority(Kelvo_AnimationController& rxController, Kelvo_AnimationBlend& rxBlend);
	// Runs fn(child, chain weight) over the active children of positive chain weight; the count.
	template <class Fn> u32 EvaluateChain(Fn&& fnEvaluate);
};
