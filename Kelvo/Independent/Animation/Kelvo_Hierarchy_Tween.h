#pragma once
// The pose buffer into which animation controllers and controller groups write and mix their
// samples: for every bone a parent-relative position and rotation with a validity bit, and for the
// model a bounding box (valid exactly when bone 0 is), a root velocity, an angular velocity and a
// movement offset, each with a flag telling whether this pass wrote it.
//
// Two ways of writing run through the interface. Blend moves the stored value towards the incoming
// one by a weight (linear for vectors and boxes, slerp for rotations); Add scales the incoming value
// by the weight and accumulates it (sum, or quaternion product), for additive (delta) data. A bone
// that has no value yet starts from the identity and a zero position, not the rest pose. Full weight
// (1 or more) takes shortcuts in the single-value writes; the store-into-store writes always weigh.
//
// The store trusts its callers with bone indices: skins have at most 45 bones and the validity words
// cover 64 (an assert guards them in the checking build). It owns its bone array.
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Bone_RestFrame.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

class Kelvo_Hierarchy_Skin;

class Kelvo_Hierarchy_Tween
{
public:
	// The flags word: the bone count in the upper half, then one bit a flag.
	static constexpr u32 kuNumberOfBonesShift = 16;
	static constexpr u32 kuPositionDataValid = 0x8000;
	static constexpr u32 kuPositionDataInWorldspace = 0x4000;
	static constexpr u32 kuTweenStartDataValid = 0x2000;
	static constexpr u32 kuHasVelocity = 0x1000;
	static constexpr u32 kuHasAngularVelocity = 0x800;
	static constexpr u32 kuHasMovementOffset = 0x400;
	static constexpr u32 kuIsDelta = 0x200;
	static constexpr u32 kuMaxBones = 64;

	u32 m_uFlags = 0;
	u32 m_auBonePositionDataValid[2] = {0, 0};
	Kelvo_Bounding_Box m_xBoundingBox{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xVelocity{0.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xAngularVelocityAxis{0.0f, 0.0f, 1.0f};
	f32 m_fAngularVelocityAngle = 0.0f;
	Kelvo_Vector_3 m_xMovementOffsetPosition{0.0f, 0.0f, 0.0f};
	Kelvo_Quat m_xMovementOffsetQuat{0.0f, 0.0f, 0.0f, 1.0f};
	Kelvo_Hierarchy_Bone_RestFrame* m_pxPosition = nullptr;

	Kelvo_Hierarchy_Tween() = default;
	~Kelvo_Hierarchy_Tween() { DeleteTweenStore(); }
	Kelvo_Hierarchy_Tween(const Kelvo_Hierarchy_Tween&) = delete;
	Kelvo_Hierarchy_Tween& operator=(const Kelvo_Hierarchy_Tween&) = delete;

	u32 GetNumberOfBones() const { return m_uFlags >> kuNumberOfBonesShift; }
	bool HasFlag(u32 uFlag) const { return (m_uFlags & uFlag) != 0; }
	void SetFlag(u32 uFlag, bool bSet) { m_uFlags = bSet ? m_uFlags | uFlag : m_uFlags & ~uFlag; }
	bool IsDelta() const { return HasFlag(kuIsDelta); }
	bool HasVelocity() const { return HasFlag(kuHasVelocity); }
	bool HasAngularVelocity() const { return HasFlag(kuHasAngularVelocity); }
	bool HasMovementOffset() const { return HasFlag(kuHasMovementOffset); }
	bool IsBonePositionValid(u32 uBone) const;

	// Management. SetNumberOfBones always clears the validity bits; a new count also frees the bones
	// and puts every flag and root value back as constructed. Copy takes over everything but the
	// validity words (the array is kept when the count is unchanged).
	void SetNumberOfBones(u32 uNumberOfBones);
	void DeleteTweenStore();
	void Copy(const Kelvo_Hierarchy_Tween* pxTween);
	void EnsureBonePositionValid(u32 uBone, const Kelvo_Hierarchy_Skin& rxSkin);
	void SetBonePositionValid(u32 uBone);
	void FillBoneDataWithRestPose(u32 uFirstBone, u32 uLastBone, const Kelvo_Hierarchy_Skin& rxSkin);
	void FillBoundingBoxWithRestPose(const Kelvo_Hierarchy_Skin& rxSkin);
	void ResetVelocityFlags() { m_uFlags &= ~(kuHasVelocity | kuHasAngularVelocity | kuHasMovementOffset); }

	// One value with a weight. The bone writes leave the validity bit to the caller.
	void AddBoneData(u32 uBone, const Kelvo_Quat& rxQuat, f32 fWeight);
	void AddBoneData(u32 uBone, const Kelvo_Vector_3& rxPosition, f32 fWeight);
	void BlendBoneData(u32 uBone, const Kelvo_Quat& rxQuat, f32 fWeight);
	void BlendBoneData(u32 uBone, const Kelvo_Vector_3& rxPosition, f32 fWeight);
	void AddBoundingBox(const Kelvo_Bounding_Box& rxBox, f32 fWeight);
	void BlendBoundingBox(const Kelvo_Bounding_Box& rxBox, f32 fWeight);
	void AddVelocity(const Kelvo_Vector_3& rxVelocity, f32 fWeight);
	void BlendVelocity(const Kelvo_Vector_3& rxVelocity, f32 fWeight);
	bool BlendEmptyVelocity(f32 fWeight);
	void AddAngularVelocity(const Kelvo_Vector_3& rxAxis, f32 fAngle, f32 fWeight);
	void BlendAngularVelocity(const Kelvo_Vector_3& rxAxis, f32 fAngle, f32 fWeight);
	bool BlendEmptyAngularVelocity(f32 fWeight);
	void AddMovementOffset(const Kelvo_Vector_3& rxPosition, const Kelvo_Quat& rxQuat, f32 fWeight);
	void BlendMovementOffset(const Kelvo_Vector_3& rxPosition, const Kelvo_Quat& rxQuat, f32 fWeight);
	bool BlendEmptyMovementOffset(f32 fWeight);

	// This store into another, bones uFirstBone to uLastBone inclusive. A bone the destination lacks
	// is copied unweighted; the box goes with bone 0.
	void AddBoneData(u32 uFirstBone, u32 uLastBone, f32 fWeight, Kelvo_Hierarchy_Tween& rxIntoTweenStore) const;
	void BlendBoneData(u32 uFirstBone, u32 uLastBone, f32 fWeight, Kelvo_Hierarchy_Tween& rxIntoTweenStore) const;
	void AddBoundingBox(f32 fWeight, Kelvo_Hierarchy_Tween& rxIntoTweenStore) const;
	void BlendBoundingBox(f32 fWeight, Kelvo_Hierarchy_Tween& rxIntoTweenStore) const;
	void AddVelocity(f32 fWeight, Kelvo_Hierarchy_Tween& rxIntoTweenStore) const;
	void BlendVelocity(f32 fWeight, Kelvo_Hierarchy_Tween& rxIntoTweenStore) const;
	void AddAngularVelocity(f32 fWeight, Kelvo_Hierarchy_Tween& rxIntoTweenStore) const;
	void BlendAngularVelocity(f32 fWeight, Kelvo_Hierarchy_Tween& rxIntoTweenStore) const;
	void AddMovementOffset(f32 fWeight, Kelvo_Hierarchy_Tween& rxIntoTweenStore) const;
	void BlendMovementOffset(f32 fWeight, Kelvo_Hierarchy_Tween& rxIntoTweenStore) const;

	// The rotation helpers: the normalised linear blend from the identity towards q by w along the
	// shorter way (q's w of exactly 0 is not negated).
	static Kelvo_Quat IdentityBlend(const Kelvo_Quat& q, f32 fWeight);

private:
	void ResetRootValues();
	void AddRecord(u32 uBone, const Kelvo_Hierarchy_Bone_RestFrame& rxSource, f32 fWeight);
	void BlendRecord(u32 uBone, const Kelvo_Hierarchy_Bone_RestFrame& rxSource, f32 fWeight);
	void NormaliseAngularVelocityAxis() { m_xAngularVelocityAxis.Normalise(); }
};
