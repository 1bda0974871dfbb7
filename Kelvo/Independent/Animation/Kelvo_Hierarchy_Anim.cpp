/*
 * Manages the memory of one animation record, counts the keys of a track, keeps the box and its
 * radius together, and works out how far root movement is scaled to a skin. The destructor and
 * move assignment both go through Release, which relies on the bone count and movement flag still
 * describing the arrays. DetermineMovementScaleBone has to run once the bone lengths are in place,
 * since GetMovementScale just reads the bone it picked.
 */
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"

#include <utility>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

Kelvo_Hierarchy_Anim::~Kelvo_Hierarchy_Anim() { Release(); }

// The members' default initialisers run first, so the Release inside the assignment finds null
// pointers.
Kelvo_Hierarchy_Anim::Kelvo_Hierarchy_Anim(Kelvo_Hierarchy_Anim&& rxOther) noexcept { *this = std::move(rxOther); }

// Takes over the other record's values and arrays; the other is left as a new record.
Kelvo_Hierarchy_Anim& Kelvo_Hierarchy_Anim::operator=(Kelvo_Hierarchy_Anim&& rxOther) noexcept
{
	// Moving a record onto itself would free its arrays and then keep the dangling pointers.
	if (this == &rxOther)
		return *this;
	// Must come before the fields are overwritten: it frees the old arrays by the old track count,
	// and later their pointers would be lost.
	Release();
	Name = rxOther.Name;
	rxOther.Name = nullptr;
	m_uHashID = std::exchange(rxOther.m_uHashID, 0);
	NumberOfBones = std::exchange(rxOther.NumberOfBones, 1);
	Duration = std::exchange(rxOther.Duration, 0.0f);
	Speed = std::exchange(rxOther.Speed, 0.0f);
	Direction = std::exchange(rxOther.Direction, 0.0f);
	IsDeltaAnimation = std::exchange(rxOther.IsDeltaAnimation, false);
	m_bSharedAnimDeltaPos = std::exchange(rxOther.m_bSharedAnimDeltaPos, false);
	m_bSharedAnimDeltaOrient = std::exchange(rxOther.m_bSharedAnimDeltaOrient, false);
	BoneAnims = std::exchange(rxOther.BoneAnims, nullptr);
	BoneLengths = std::exchange(rxOther.BoneLengths, nullptr);
	m_iBoneForMovementScale = std::exchange(rxOther.m_iBoneForMovementScale, 0);
	NumberOfAnimationFlags = std::exchange(rxOther.NumberOfAnimationFlags, 0);
	AnimationFlags = std::exchange(rxOther.AnimationFlags, nullptr);
	m_iNumberOfAnimationSounds = std::exchange(rxOther.m_iNumberOfAnimationSounds, 0);
	m_pxAnimationSounds = std::exchange(rxOther.m_pxAnimationSounds, nullptr);
	m_iNumberOfSoundDefns = std::exchange(rxOther.m_iNumberOfSoundDefns, 0);
	m_pxSoundDefns = std::exchange(rxOther.m_pxSoundDefns, nullptr);
	m_bHasMovementData = std::exchange(rxOther.m_bHasMovementData, false);
	m_pxCompressedBoneData = std::exchange(rxOther.m_pxCompressedBoneData, nullptr);
	m_uTotalNumberOfCompressedKeyFrames = std::exchange(rxOther.m_uTotalNumberOfCompressedKeyFrames, 0);
	m_uTotalNumberOfCompressedBoneOffsets = std::exchange(rxOther.m_uTotalNumberOfCompressedBoneOffsets, 0);
	m_pxCompressedQuatKeyFrames = std::exchange(rxOther.m_pxCompressedQuatKeyFrames, nullptr);
	m_pxCompressedTimeKeyFrames = std::exchange(rxOther.m_pxCompressedTimeKeyFrames, nullptr);
	m_pxCompressedBoneOffsets = std::exchange(rxOther.m_pxCompressedBoneOffsets, nullptr);
	m_pxBB = std::exchange(rxOther.m_pxBB, nullptr);
	m_fBoundingRadius = std::exchange(rxOther.m_fBoundingRadius, 0.0f);
	m_fLoopPoint = std::exchange(rxOther.m_fLoopPoint, 0.0f);
	return *this;
}

void Kelvo_Hierarchy_Anim::Release()
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_ANIMATION);
	// The count includes the movement track: 20 bones with movement data free 21 pairs of arrays.
	// A moved-from record counts one bone but has no BoneAnims, hence the null test.
	if (BoneAnims)
		for (s32 b = 0; b < GetNumberOfTracks(); ++b)
		{
			delete[] BoneAnims[b].KeyFrames;
			delete[] BoneAnims[b].Positions;
		}
	delete[] BoneAnims;
	delete[] BoneLengths;
	delete[] AnimationFlags;
	delete[] m_pxAnimationSounds;
	delete[] m_pxSoundDefns;
	delete[] m_pxCompressedBoneData;
	delete[] m_pxCompressedQuatKeyFrames;
	delete[] m_pxCompressedTimeKeyFrames;
	delete[] m_pxCompressedBoneOffsets;
	delete m_pxBB;
	Kelvo_ResourceAllocator::PopResource();
}

s32 Kelvo_Hierarchy_Anim::GetNumberOfKeyFrames(s32 iBone) const
{
	// iBone is not range-checked; NumberOfBones itself is a valid index only with movement data.
	if (IsCompressed())
		return m_pxCompressedBoneData[iBone].m_usNumberOfKeyFrames;
	return BoneAnims ? BoneAnims[iBone].NumberOfKeyFrames : 0;
}

void Kelvo_Hierarchy_Anim::SetBB(const Kelvo_Bounding_Box* pxBox)
{
	if (!pxBox)
	{
		delete m_pxBB;
		m_pxBB = nullptr;
		m_fBoundingRadius = 0.0f;
		return;
	}
	if (!m_pxBB)
		m_pxBB = new Kelvo_Bounding_Box;
	*m_pxBB = *pxBox;
	m_fBoundingRadius = m_pxBB->CalculateRadius();
}

void Kelvo_Hierarchy_Anim::DetermineMovementScaleBone()
{
	m_iBoneForMovementScale = 0;
	// Lengths 0.05 and 0.9 choose bone 1, 0.05 and 0.04 leave bone 0. The count test comes before
	// BoneLengths[1] is read.
	if (BoneLengths && NumberOfBones >= 2 && BoneLengths[0] < 0.1f && BoneLengths[1] > BoneLengths[0])
		m_iBoneForMovementScale = 1;
}

f32 Kelvo_Hierarchy_Anim::GetMovementScale(const Kelvo_Hierarchy_Skin* pxSkin) const
{
	if (!pxSkin || !BoneLengths)
		return 1.0f;
	const s32 i = m_iBoneForMovementScale;
	const f32 fLength = BoneLengths[i];
	// The skin's length is that of the bone's rest offset from its parent: 1.0 over a reference
	// length of 0.8 scales movement by 1.25.
	if (fLength > 0.01f && i < pxSkin->NumberOfBones)
		return pxSkin->BoneRestPose[i].Position.Magnitude() / fLength;
	return 1.0f;
}
