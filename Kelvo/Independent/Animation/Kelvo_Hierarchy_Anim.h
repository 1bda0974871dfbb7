#pragma once
// A keyframed animation: per-bone rotation and position keys, plain (a quaternion and a float time
// per key) or compressed (a packed word and a 16-bit time per key in shared arrays), with an
// optional extra movement bone carrying root motion, flag intervals, sound triggers and definitions,
// a box and a loop point. Key times are parametric: 0 the start of the clip, 1 its end.
//
// An animation is compressed exactly when m_uTotalNumberOfCompressedKeyFrames is non-zero. Either
// form has NumberOfBones key tracks, one more (index NumberOfBones) with movement data. The record
// owns all its arrays; the animation store holds it by value, so it moves but never copies.
//
// Sampling allocates nothing: the bracketing keys are found by bisection and only those two are
// decoded. Every bone sampled is below the track count; a bone without keys leaves the outputs as
// they were.
#include "Kelvo/Independent/Animation/Kelvo_Animation_Flag_Interval.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_Sound.h"
#include "Kelvo/Independent/Animation/Kelvo_Comp_Quat_Fast.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Bone.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Bone_Anim.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Sound.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

class Kelvo_Hierarchy_Skin;

class Kelvo_Hierarchy_Anim
{
public:
	Kelvo_String Name;
	u32 m_uHashID = 0;
	s32 NumberOfBones = 1;
	f32 Duration = 0.0f;
	f32 Speed = 0.0f;
	f32 Direction = 0.0f;
	bool IsDeltaAnimation = false;
	bool m_bSharedAnimDeltaPos = false;
	bool m_bSharedAnimDeltaOrient = false;
	Kelvo_Hierarchy_Bone_Anim* BoneAnims = nullptr;
	f32* BoneLengths = nullptr; // one per skeleton bone
	s32 m_iBoneForMovementScale = 0;
	s32 NumberOfAnimationFlags = 0;
	Kelvo_Animation_Flag_Interval* AnimationFlags = nullptr;
	s32 m_iNumberOfAnimationSounds = 0;
	Kelvo_Animation_Sound* m_pxAnimationSounds = nullptr;
	s32 m_iNumberOfSoundDefns = 0;
	Kelvo_Hierarchy_Sound* m_pxSoundDefns = nullptr;
	bool m_bHasMovementData = false;
	Kelvo_Hierarchy_Bone* m_pxCompressedBoneData = nullptr;
	u32 m_uTotalNumberOfCompressedKeyFrames = 0;
	u32 m_uTotalNumberOfCompressedBoneOffsets = 0;
	Kelvo_Comp_Quat_Fast* m_pxCompressedQuatKeyFrames = nullptr;
	u16* m_pxCompressedTimeKeyFrames = nullptr; // units of 1/65535
	Kelvo_Vector_3* m_pxCompressedBoneOffsets = nullptr;
	Kelvo_Bounding_Box* m_pxBB = nullptr;
	f32 m_fBoundingRadius = 0.0f;
	f32 m_fLoopPoint = 0.0f;

	Kelvo_Hierarchy_Anim() = default;
	~Kelvo_Hierarchy_Anim();
	Kelvo_Hierarchy_Anim(Kelvo_Hierarchy_Anim&& rxOther) noexcept;
	Kelvo_Hierarchy_Anim& operator=(Kelvo_Hierarchy_Anim&& rxOther) noexcept;
	Kelvo_Hierarchy_Anim(const Kelvo_Hierarchy_Anim&) = delete;
	Kelvo_Hierarchy_Anim& operator=(const Kelvo_Hierarchy_Anim&) = delete;

	bool IsCompressed() const { return m_uTotalNumberOfCompressedKeyFrames != 0; }
	// Key tracks of either form: the bones, and the movement bone when there is one.
	s32 GetNumberOfTracks() const { return NumberOfBones + (m_bHasMovementData ? 1 : 0); }
	s32 GetNumberOfKeyFrames(s32 iBone) const;

	// With a box, copies it (making the record's box on first use) and sets the radius to half its
	// diagonal; with null, frees the box and zeroes the radius.
	void SetBB(const Kelvo_Bounding_Box* pxBox);
	// Bone 1 scales root movement when the root bone's reference length is below 0.1 and bone 1's is
	// longer; otherwise bone 0.
	void DetermineMovementScaleBone();
	// The skin's length of the movement-scale bone over the animation's reference length; 1 without
	// a skin, without bone lengths, for a reference length of 0.01 or less or a bone the skin lacks.
	f32 GetMovementScale(const Kelvo_Hierarchy_Skin* pxSkin) const;
	const Kelvo_Hierarchy_Sound* GetSoundPropertiesFromAnimSoundID(s32 iAnimSoundID) const
	{
		return Kelvo_Hierarchy_Sound::Find(m_pxSoundDefns, m_iNumberOfSoundDefns, iAnimSoundID);
	}

	// One bone's pose relative to its parent at parametric time t, into the outputs given.
	void GetRelativeBonePosition(s32 iBone, f32 t, Kelvo_Vector_3* pxOutputPos, Kelvo_Quat* pxOutputQuat) const;
	// The bone's first key as stored (a compressed key decoded); nothing for a bone without keys.
	void GetFirstKeyFrame(s32 iBone, Kelvo_Vector_3* pxOutputPos, Kelvo_Quat* pxOutputQuat) const;

	// Root motion, read from the movement bone. Each answers false (writing nothing) without movement
	// data, including a movement bone without keys. Mirroring reflects through the plane x = 0;
	// reversing negates the rate.
	bool GetMovementOffset(const Kelvo_Hierarchy_Skin* pxSkin, f32 t, Kelvo_Vector_3* pxOutputPos,
						   Kelvo_Quat* pxOutputQuat, bool bMirrored) const;
	// Units per second over a clip of fDuration seconds; false too without an output or for a
	// duration of exactly 0. A key pair with no time between them gives no velocity.
	bool GetVelocity(const Kelvo_Hierarchy_Skin* pxSkin, f32 t, f32 fDuration, Kelvo_Vector_3* pxOutput,
					 bool bMirrored, bool bReversed) const;
	// A unit axis and an angle per second; false too without either output or for a duration of 0.
	bool GetAngularVelocity(f32 t, f32 fDuration, Kelvo_Vector_3* pxOutputAxis, f32* pfOutputAngle, bool bMirrored,
							bool bReversed) const;

private:
	// Frees the arrays; the pointers are left for the caller to overwrite.
	void Release();
	bool HasMovementKeys() const { return m_bHasMovementData && GetNumberOfKeyFrames(NumberOfBones) > 0; }
};
