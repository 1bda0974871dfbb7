/*
 * Mixes weighted samples of bones, bounding box and root motion into a pose buffer, and whole
 * buffers into one another. Bone and root motion writes first ask whether a value is already
 * there, by validity bit or flag, and then either start from nothing or mix with what is stored.
 * SetNumberOfBones must size the store before any bone is written. The single-value bone writes
 * leave the bit alone, so the caller sets it once both rotation and position are in; the root
 * motion writes and the store-into-store writes do their own marking.
 */
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"

#include <cassert>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"

namespace
{
const Kelvo_Quat kxIdentity(0.0f, 0.0f, 0.0f, 1.0f);

// Where this is asked, a weight above 1 acts as 1. The first-write branches do not ask it and
// scale by the weight as given.
bool Full(f32 fWeight) { return fWeight >= 1.0f; }

Kelvo_Quat Slerped(const Kelvo_Quat& rxFrom, const Kelvo_Quat& rxTo, f32 fWeight)
{
	Kelvo_Quat xResult;
	xResult.Slerp(rxFrom, rxTo, fWeight);
	return xResult;
}

template <class T> T Lerped(const T& rxFrom, const T& rxTo, f32 fWeight) { return rxFrom * (1.0f - fWeight) + rxTo * fWeight; }

// The two weights are independent: blending passes 1 - w and w, adding passes 1 and w. For
// elements 4 and 8 at weight 0.25, blending gives 5 and adding gives 6.
Kelvo_Bounding_Box Weighted(const Kelvo_Bounding_Box& rxBox, f32 fFromWeight, const Kelvo_Bounding_Box& rxOther, f32 fWeight)
{
	Kelvo_Bounding_Box xResult;
	for (int i = 0; i < 6; ++i)
		xResult.m_fElement[i] = rxBox.m_fElement[i] * fFromWeight + rxOther.m_fElement[i] * fWeight;
	return xResult;
}
} // namespace

Kelvo_Quat Kelvo_Hierarchy_Tween::IdentityBlend(const Kelvo_Quat& q, f32 fWeight)
{
	// A quaternion and its negative are the same rotation, so a negative w is flipped to the
	// identity's side. Without this, (0, 0, 0, -1) at weight 0.5 would cancel the identity to zero
	// and leave nothing to normalise.
	const f32 fSign = q.w >= 0.0f ? 1.0f : -1.0f;
	Kelvo_Quat xResult = kxIdentity * (1.0f - fWeight) + q * (fWeight * fSign);
	// The weighted sum is shorter than unit length: a quarter turn at weight 0.5 sums to about
	// 0.92, and normalising makes it an eighth turn.
	xResult.Normalise();
	return xResult;
}

bool Kelvo_Hierarchy_Tween::IsBonePositionValid(u32 uBone) const
{
	assert(uBone < kuMaxBones);
	// The upper bits of the index pick the word and the lower five the bit, so bone 37 is bit 5 of
	// word 1.
	return (m_auBonePositionDataValid[uBone >> 5] >> (uBone & 31) & 1) != 0;
}

void Kelvo_Hierarchy_Tween::SetBonePositionValid(u32 uBone)
{
	assert(uBone < kuMaxBones && uBone < GetNumberOfBones());
	m_auBonePositionDataValid[uBone >> 5] |= 1u << (uBone & 31);
}

void Kelvo_Hierarchy_Tween::ResetRootValues()
{
	// The flags are not touched here; SetNumberOfBones rewrites them itself before calling.
	m_xBoundingBox.Zero();
	m_xVelocity = Kelvo_Maths::ZeroVector3;
	m_xAngularVelocityAxis.Set(0.0f, 0.0f, 1.0f);
	m_fAngularVelocityAngle = 0.0f;
	m_xMovementOffsetPosition = Kelvo_Maths::ZeroVector3;
	m_xMovementOffsetQuat = kxIdentity;
}

void Kelvo_Hierarchy_Tween::SetNumberOfBones(u32 uNumberOfBones)
{
	assert(uNumberOfBones <= kuMaxBones);
	// Cleared ahead of the early return, so calling with an unchanged count starts a new pass on
	// the same array. The motion flags survive that path and need ResetVelocityFlags.
	m_auBonePositionDataValid[0] = m_auBonePositionDataValid[1] = 0;
	if (uNumberOfBones == GetNumberOfBones())
		return;
	delete[] m_pxPosition;
	// Assigning the whole word drops every flag along with the old count, so a flag such as
	// kuIsDelta has to be set after sizing.
	m_uFlags = uNumberOfBones << kuNumberOfBonesShift;
	ResetRootValues();
	m_pxPosition = uNumberOfBones ? new Kelvo_Hierarchy_Bone_RestFrame[uNumberOfBones] : nullptr;
}

void Kelvo_Hierarchy_Tween::DeleteTweenStore()
{
	delete[] m_pxPosition;
	m_pxPosition = nullptr;
	// This also makes the count 0, so a later SetNumberOfBones allocates again instead of taking
	// the unchanged-count return with a null array.
	m_uFlags = 0;
}

void Kelvo_Hierarchy_Tween::Copy(const Kelvo_Hierarchy_Tween* pxTween)
{
	const u32 uBones = pxTween->GetNumberOfBones();
	// The counts must be compared before the flags are copied, because the count is part of the
	// flags word.
	if (uBones != GetNumberOfBones())
	{
		delete[] m_pxPosition;
		m_pxPosition = uBones ? new Kelvo_Hierarchy_Bone_RestFrame[uBones] : nullptr;
	}
	m_uFlags = pxTween->m_uFlags;
	m_xBoundingBox = pxTween->m_xBoundingBox;
	m_xVelocity = pxTween->m_xVelocity;
	m_xAngularVelocityAxis = pxTween->m_xAngularVelocityAxis;
	m_fAngularVelocityAngle = pxTween->m_fAngularVelocityAngle;
	m_xMovementOffsetPosition = pxTween->m_xMovementOffsetPosition;
	m_xMovementOffsetQuat = pxTween->m_xMovementOffsetQuat;
	for (u32 b = 0; b < uBones; ++b)
		m_pxPosition[b] = pxTween->m_pxPosition[b];
}

void Kelvo_Hierarchy_Tween::EnsureBonePositionValid(u32 uBone, const Kelvo_Hierarchy_Skin& rxSkin)
{
	if (IsBonePositionValid(uBone))
		return;
	// In a delta store a missing bone means no change, so it gets zero and the identity; a rest
	// pose there would be added on top of another pose.
	if (IsDelta())
		m_pxPosition[uBone] = {Kelvo_Maths::ZeroVector3, kxIdentity};
	else
		m_pxPosition[uBone] = rxSkin.BoneRestPose[uBone];
	SetBonePositionValid(uBone);
}

void Kelvo_Hierarchy_Tween::FillBoneDataWithRestPose(u32 uFirstBone, u32 uLastBone, const Kelvo_Hierarchy_Skin& rxSkin)
{
	// The range is inclusive, and the rest pose is used even for a delta store, unlike in
	// EnsureBonePositionValid.
	for (u32 b = uFirstBone; b <= uLastBone; ++b)
		if (!IsBonePositionValid(b))
		{
			m_pxPosition[b] = rxSkin.BoneRestPose[b];
			SetBonePositionValid(b);
		}
}

void Kelvo_Hierarchy_Tween::FillBoundingBoxWithRestPose(const Kelvo_Hierarchy_Skin& rxSkin)
{
	// Bone 0's bit also vouches for the box, so the two are filled together or not at all.
	if (IsBonePositionValid(0))
		return;
	m_xBoundingBox = rxSkin.m_xBB;
	m_pxPosition[0] = rxSkin.BoneRestPose[0];
	SetBonePositionValid(0);
}

void Kelvo_Hierarchy_Tween::AddBoneData(u32 uBone, const Kelvo_Quat& rxQuat, f32 fWeight)
{
	// The bit must stay unset until both the rotation and the position of a new bone are written.
	// Setting it in between would make the second write mix with stale data.
	Kelvo_Quat& rxStored = m_pxPosition[uBone].Quat;
	if (!IsBonePositionValid(uBone))
		rxStored = IdentityBlend(rxQuat, fWeight);
	else
		rxStored = rxStored * (Full(fWeight) ? rxQuat : IdentityBlend(rxQuat, fWeight));
}

void Kelvo_Hierarchy_Tween::AddBoneData(u32 uBone, const Kelvo_Vector_3& rxPosition, f32 fWeight)
{
	Kelvo_Vector_3& rxStored = m_pxPosition[uBone].Position;
	if (!IsBonePositionValid(uBone))
		rxStored = rxPosition * fWeight;
	else
		rxStored += Full(fWeight) ? rxPosition : rxPosition * fWeight;
}

void Kelvo_Hierarchy_Tween::BlendBoneData(u32 uBone, const Kelvo_Quat& rxQuat, f32 fWeight)
{
	Kelvo_Quat& rxStored = m_pxPosition[uBone].Quat;
	if (!IsBonePositionValid(uBone))
		rxStored = IdentityBlend(rxQuat, fWeight);
	else
		rxStored = Full(fWeight) ? rxQuat : Slerped(rxStored, rxQuat, fWeight);
}

void Kelvo_Hierarchy_Tween::BlendBoneData(u32 uBone, const Kelvo_Vector_3& rxPosition, f32 fWeight)
{
	// If (2, 0, 0) is stored and valid, blending in (4, 0, 0) at weight 0.5 gives (3, 0, 0), where
	// adding it would give (4, 0, 0).
	Kelvo_Vector_3& rxStored = m_pxPosition[uBone].Position;
	if (!IsBonePositionValid(uBone))
		rxStored = rxPosition * fWeight;
	else
		rxStored = Full(fWeight) ? rxPosition : Lerped(rxStored, rxPosition, fWeight);
}

void Kelvo_Hierarchy_Tween::AddBoundingBox(const Kelvo_Bounding_Box& rxBox, f32 fWeight)
{
	// There is no validity check here, so the box is added to whatever is stored; it must have
	// been zeroed or filled beforehand.
	m_xBoundingBox = Weighted(m_xBoundingBox, 1.0f, rxBox, Full(fWeight) ? 1.0f : fWeight);
}

void Kelvo_Hierarchy_Tween::BlendBoundingBox(const Kelvo_Bounding_Box& rxBox, f32 fWeight)
{
	m_xBoundingBox = Full(fWeight) ? rxBox : Weighted(m_xBoundingBox, 1.0f - fWeight, rxBox, fWeight);
}

void Kelvo_Hierarchy_Tween::AddVelocity(const Kelvo_Vector_3& rxVelocity, f32 fWeight)
{
	if (!HasVelocity())
	{
		// A first velocity counts as mixed with zero, so at weight 0.5 only half of it is stored.
		m_xVelocity = rxVelocity * fWeight;
		SetFlag(kuHasVelocity, true);
	}
	else
		m_xVelocity += Full(fWeight) ? rxVelocity : rxVelocity * fWeight;
}

void Kelvo_Hierarchy_Tween::BlendVelocity(const Kelvo_Vector_3& rxVelocity, f32 fWeight)
{
	if (!HasVelocity())
	{
		m_xVelocity = rxVelocity * fWeight;
		SetFlag(kuHasVelocity, true);
	}
	else
		m_xVelocity = Full(fWeight) ? rxVelocity : Lerped(m_xVelocity, rxVelocity, fWeight);
}

bool Kelvo_Hierarchy_Tween::BlendEmptyVelocity(f32 fWeight)
{
	if (!HasVelocity())
		return false;
	// The flag stays set even when the velocity reaches zero, so later writes mix with that zero
	// instead of starting afresh.
	m_xVelocity = Full(fWeight) ? Kelvo_Maths::ZeroVector3 : Lerped(m_xVelocity, Kelvo_Maths::ZeroVector3, fWeight);
	return true;
}

// The axes accumulate but the angle is blended.
void Kelvo_Hierarchy_Tween::AddAngularVelocity(const Kelvo_Vector_3& rxAxis, f32 fAngle, f32 fWeight)
{
	if (!HasAngularVelocity())
	{
		m_xAngularVelocityAxis = rxAxis * fWeight;
		m_fAngularVelocityAngle = fAngle * fWeight;
		SetFlag(kuHasAngularVelocity, true);
	}
	else if (Full(fWeight))
	{
		m_xAngularVelocityAxis += rxAxis;
		m_fAngularVelocityAngle = fAngle;
	}
	else
	{
		m_xAngularVelocityAxis += rxAxis * fWeight;
		// With a stored angle of 2, adding 4 at weight 0.5 gives 3, not 4.
		m_fAngularVelocityAngle = Lerped(m_fAngularVelocityAngle, fAngle, fWeight);
	}
	// Summing changes the axis length, so it is brought back to unit length before the next write
	// weighs against it.
	NormaliseAngularVelocityAxis();
}

void Kelvo_Hierarchy_Tween::BlendAngularVelocity(const Kelvo_Vector_3& rxAxis, f32 fAngle, f32 fWeight)
{
	if (!HasAngularVelocity())
	{
		m_xAngularVelocityAxis = rxAxis * fWeight;
		m_fAngularVelocityAngle = fAngle * fWeight;
		SetFlag(kuHasAngularVelocity, true);
	}
	else if (Full(fWeight))
	{
		m_xAngularVelocityAxis = rxAxis;
		m_fAngularVelocityAngle = fAngle;
	}
	else
	{
		m_xAngularVelocityAxis = Lerped(m_xAngularVelocityAxis, rxAxis, fWeight);
		m_fAngularVelocityAngle = Lerped(m_fAngularVelocityAngle, fAngle, fWeight);
	}
	NormaliseAngularVelocityAxis();
}

bool Kelvo_Hierarchy_Tween::BlendEmptyAngularVelocity(f32 fWeight)
{
	if (!HasAngularVelocity())
		return false;
	// Only the angle fades. The axis keeps its direction, so a later blend still has a unit axis
	// to start from.
	m_fAngularVelocityAngle = Full(fWeight) ? 0.0f : m_fAngularVelocityAngle * (1.0f - fWeight);
	return true;
}

void Kelvo_Hierarchy_Tween::AddMovementOffset(const Kelvo_Vector_3& rxPosition, const Kelvo_Quat& rxQuat, f32 fWeight)
{
	if (!HasMovementOffset())
	{
		m_xMovementOffsetPosition = rxPosition * fWeight;
		m_xMovementOffsetQuat = IdentityBlend(rxQuat, fWeight);
		SetFlag(kuHasMovementOffset, true);
	}
	else if (Full(fWeight))
	{
		m_xMovementOffsetPosition += rxPosition;
		// The incoming rotation goes on the right, and the order matters because quaternion
		// products do not commute. The position is summed separately and is not turned by the
		// stored rotation.
		m_xMovementOffsetQuat = m_xMovementOffsetQuat * rxQuat;
	}
	else
	{
		m_xMovementOffsetPosition += rxPosition * fWeight;
		m_xMovementOffsetQuat = m_xMovementOffsetQuat * IdentityBlend(rxQuat, fWeight);
	}
}

void Kelvo_Hierarchy_Tween::BlendMovementOffset(const Kelvo_Vector_3& rxPosition, const Kelvo_Quat& rxQuat, f32 fWeight)
{
	if (!HasMovementOffset())
	{
		m_xMovementOffsetPosition = rxPosition * fWeight;
		m_xMovementOffsetQuat = IdentityBlend(rxQuat, fWeight);
		SetFlag(kuHasMovementOffset, true);
	}
	else if (Full(fWeight))
	{
		m_xMovementOffsetPosition = rxPosition;
		m_xMovementOffsetQuat = rxQuat;
	}
	else
	{
		m_xMovementOffsetPosition = Lerped(m_xMovementOffsetPosition, rxPosition, fWeight);
		m_xMovementOffsetQuat = Slerped(m_xMovementOffsetQuat, rxQuat, fWeight);
	}
}

bool Kelvo_Hierarchy_Tween::BlendEmptyMovementOffset(f32 fWeight)
{
	if (!HasMovementOffset())
		return false;
	if (Full(fWeight))
	{
		m_xMovementOffsetPosition = Kelvo_Maths::ZeroVector3;
		m_xMovementOffsetQuat = kxIdentity;
	}
	else
	{
		// Fading goes towards no movement: at weight 0.25 three quarters of the position remain,
		// and the rotation turns a quarter of the way to the identity.
		m_xMovementOffsetPosition = Lerped(m_xMovementOffsetPosition, Kelvo_Maths::ZeroVector3, fWeight);
		m_xMovementOffsetQuat = Slerped(m_xMovementOffsetQuat, kxIdentity, fWeight);
	}
	return true;
}

void Kelvo_Hierarchy_Tween::AddRecord(u32 uBone, const Kelvo_Hierarchy_Bone_RestFrame& rxSource, f32 fWeight)
{
	Kelvo_Hierarchy_Bone_RestFrame& rxStored = m_pxPosition[uBone];
	if (!IsBonePositionValid(uBone))
	{
		// A first record is taken whole whatever its weight, unlike in the single-value writes. A
		// position of (4, 0, 0) at weight 0.25 is stored as it is, and adding it again at that
		// weight gives (5, 0, 0).
		rxStored = rxSource;
		SetBonePositionValid(uBone);
		return;
	}
	rxStored.Position += rxSource.Position * fWeight;
	rxStored.Quat = rxStored.Quat * IdentityBlend(rxSource.Quat, fWeight);
}

void Kelvo_Hierarchy_Tween::BlendRecord(u32 uBone, const Kelvo_Hierarchy_Bone_RestFrame& rxSource, f32 fWeight)
{
	Kelvo_Hierarchy_Bone_RestFrame& rxStored = m_pxPosition[uBone];
	if (!IsBonePositionValid(uBone))
	{
		rxStored = rxSource;
		SetBonePositionValid(uBone);
		return;
	}
	rxStored.Position = Lerped(rxStored.Position, rxSource.Position, fWeight);
	rxStored.Quat = Slerped(rxStored.Quat, rxSource.Quat, fWeight);
}

void Kelvo_Hierarchy_Tween::AddBoneData(u32 uFirstBone, u32 uLastBone, f32 fWeight, Kelvo_Hierarchy_Tween& rxInto) const
{
	// Both stores must have records up to uLastBone. Bones without a value in this store leave the
	// destination's as they are.
	for (u32 b = uFirstBone; b <= uLastBone; ++b)
		if (IsBonePositionValid(b))
			rxInto.AddRecord(b, m_pxPosition[b], fWeight);
}

void Kelvo_Hierarchy_Tween::BlendBoneData(u32 uFirstBone, u32 uLastBone, f32 fWeight, Kelvo_Hierarchy_Tween& rxInto) const
{
	// A bone missing here is skipped, not faded towards the rest pose.
	for (u32 b = uFirstBone; b <= uLastBone; ++b)
		if (IsBonePositionValid(b))
			rxInto.BlendRecord(b, m_pxPosition[b], fWeight);
}

void Kelvo_Hierarchy_Tween::AddBoundingBox(f32 fWeight, Kelvo_Hierarchy_Tween& rxInto) const
{
	if (!IsBonePositionValid(0))
		return;
	// The destination's bit 0 must be read before AddRecord sets it, or a first box would be mixed
	// with a leftover one. For the same reason a bone range that includes 0 should not be added
	// before the box, and bone 0 would then also be added twice.
	rxInto.m_xBoundingBox = rxInto.IsBonePositionValid(0) ? Weighted(rxInto.m_xBoundingBox, 1.0f, m_xBoundingBox, fWeight)
														  : m_xBoundingBox;
	rxInto.AddRecord(0, m_pxPosition[0], fWeight);
}

void Kelvo_Hierarchy_Tween::BlendBoundingBox(f32 fWeight, Kelvo_Hierarchy_Tween& rxInto) const
{
	if (!IsBonePositionValid(0))
		return;
	rxInto.m_xBoundingBox = rxInto.IsBonePositionValid(0)
								? Weighted(rxInto.m_xBoundingBox, 1.0f - fWeight, m_xBoundingBox, fWeight)
								: m_xBoundingBox;
	rxInto.BlendRecord(0, m_pxPosition[0], fWeight);
}

void Kelvo_Hierarchy_Tween::AddVelocity(f32 fWeight, Kelvo_Hierarchy_Tween& rxInto) const
{
	// This goes through the single-value write, so a first velocity is scaled by the weight,
	// whereas a first bone is copied whole.
	if (HasVelocity())
		rxInto.AddVelocity(m_xVelocity, fWeight);
}

void Kelvo_Hierarchy_Tween::BlendVelocity(f32 fWeight, Kelvo_Hierarchy_Tween& rxInto) const
{
	// A missing velocity counts as zero when blending, so the destination slows down: 8 at weight
	// 0.25 becomes 6. Adding a missing one changes nothing.
	if (HasVelocity())
		rxInto.BlendVelocity(m_xVelocity, fWeight);
	else
		rxInto.BlendEmptyVelocity(fWeight);
}

void Kelvo_Hierarchy_Tween::AddAngularVelocity(f32 fWeight, Kelvo_Hierarchy_Tween& rxInto) const
{
	if (HasAngularVelocity())
		rxInto.AddAngularVelocity(m_xAngularVelocityAxis, m_fAngularVelocityAngle, fWeight);
}

void Kelvo_Hierarchy_Tween::BlendAngularVelocity(f32 fWeight, Kelvo_Hierarchy_Tween& rxInto) const
{
	if (HasAngularVelocity())
		rxInto.BlendAngularVelocity(m_xAngularVelocityAxis, m_fAngularVelocityAngle, fWeight);
	else
		rxInto.BlendEmptyAngularVelocity(fWeight);
}

void Kelvo_Hierarchy_Tween::AddMovementOffset(f32 fWeight, Kelvo_Hierarchy_Tween& rxInto) const
{
	if (HasMovementOffset())
		rxInto.AddMovementOffset(m_xMovementOffsetPosition, m_xMovementOffsetQuat, fWeight);
}

void Kelvo_Hierarchy_Tween::BlendMovementOffset(f32 fWeight, Kelvo_Hierarchy_Tween& rxInto) const
{
	// Without an offset here, the destination's own offset is faded out by the weight, so a source
	// that does not move still has its share in the mix.
	if (HasMovementOffset())
		rxInto.BlendMovementOffset(m_xMovementOffsetPosition, m_xMovementOffsetQuat, fWeight);
	else
		rxInto.BlendEmptyMovementOffset(fWeight);
}
