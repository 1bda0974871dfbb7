// The animation controller's samples: bones relative to their parents, written into its group's
// store in the bone pass and the root pass; and the flag intervals its last update crossed.
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"

bool Kelvo_AnimationController_Animation::CalculateBoneRelativeData(const Kelvo_Hierarchy_Skin& rxSkin, u32 uBone,
																	 Kelvo_Hierarchy_Bone_RestFrame& rxOutput) const
{
	// A mirrored controller samples the opposite bone and reflects the result at the end, so the
	// keys, lengths and rest pose below are all read for the source bone, not for the bone asked
	// for.
	const s32 iSource = IsMirrored() ? rxSkin.GetMirroredBone(s32(uBone)) : s32(uBone);
	if (!m_pxAnimation)
	{
		rxOutput = rxSkin.BoneRestPose[iSource];
		if (IsMirrored())
			rxSkin.ApplyMirroring(iSource, false, rxOutput.Quat, rxOutput.Position);
		return true;
	}
	// A mirror partner beyond the clip's bones has no keys in it.
	if (iSource >= m_pxAnimation->NumberOfBones || m_pxAnimation->GetNumberOfKeyFrames(iSource) == 0)
		return false;
	// At the very start the first key is taken directly, with no position between keys to work
	// out.
	if (m_fAnimPlayed == 0.0f)
		m_pxAnimation->GetFirstKeyFrame(iSource, &rxOutput.Position, &rxOutput.Quat);
	else
		m_pxAnimation->GetRelativeBonePosition(iSource, m_fAnimPlayed, &rxOutput.Position, &rxOutput.Quat);
	// Retargeting: the clip's reference length of the bone against the skin's own.
	if (m_pxAnimation->BoneLengths)
	{
		// A clip bone of length 0.5 on a skin whose bone measures 0.6 has its position scaled by
		// 1.2. Lengths of 0.01 or less are left unscaled, which keeps the division away from zero.
		const f32 fLength = m_pxAnimation->BoneLengths[iSource];
		if (fLength > 0.01f)
			rxOutput.Position *= rxSkin.BoneRestPose[iSource].Position.Magnitude() / fLength;
	}
	// Shared deltas are stored relative to the rest pose. This comes after the scaling so that
	// only the offset is stretched; the rest position already has the skin's own size. When the
	// orientation is a delta too, the offset is first turned into the rest orientation.
	if (m_pxAnimation->m_bSharedAnimDeltaPos)
	{
		const Kelvo_Hierarchy_Bone_RestFrame& rxRest = rxSkin.BoneRestPose[iSource];
		if (m_pxAnimation->m_bSharedAnimDeltaOrient)
		{
			rxOutput.Quat = rxRest.Quat * rxOutput.Quat;
			rxRest.Quat.RotateVector(rxOutput.Position, rxOutput.Position);
		}
		rxOutput.Position += rxRest.Position;
	}
	// Mirroring comes last because it reflects the finished pose; done earlier, the rest pose of
	// the source bone would be added to an already reflected offset.
	if (IsMirrored())
		rxSkin.ApplyMirroring(iSource, m_pxAnimation->IsDeltaAnimation, rxOutput.Quat, rxOutput.Position);
	return true;
}

// The bone pass and the root pass both write through here, so they treat bone 0 alike. The two
// root flags raise the weight of their part to 1, so an absolute controller's root is not mixed
// with what earlier controllers left, and a delta is added in full.
void Kelvo_AnimationController_Animation::WriteBone(const Kelvo_Hierarchy_Skin& rxSkin, u32 uBone,
													const Kelvo_Hierarchy_Bone_RestFrame& rxSample, f32 fWeight,
													Kelvo_Hierarchy_Tween& rxStore) const
{
	const bool bRootPosition = uBone == 0 && HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_DONT_TWEEN_ROOT_POSITION);
	const bool bRootOrientation = uBone == 0 && HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_DONT_TWEEN_ROOT_ORIENTATION);
	const f32 fQuatWeight = bRootOrientation ? 1.0f : fWeight;
	const f32 fPositionWeight = bRootPosition ? 1.0f : fWeight;
	if (IsDelta())
	{
		// An addition needs something to add to, and a bone may still be invalid from the start of
		// the pass if no earlier controller wrote it.
		rxStore.EnsureBonePositionValid(uBone, rxSkin);
		rxStore.AddBoneData(uBone, rxSample.Quat, fQuatWeight);
		rxStore.AddBoneData(uBone, rxSample.Position, fPositionWeight);
	}
	else
	{
		// Below full weight the blend mixes with what the store holds, so the bone must be valid
		// first. The step is left out at full weight, and for a root whose position and
		// orientation both go in whole. With only one of the root flags set, the other part still
		// mixes and still needs it.
		if (fWeight < 1.0f && !(bRootPosition && bRootOrientation))
			rxStore.EnsureBonePositionValid(uBone, rxSkin);
		rxStore.BlendBoneData(uBone, rxSample.Quat, fQuatWeight);
		rxStore.BlendBoneData(uBone, rxSample.Position, fPositionWeight);
	}
	rxStore.SetBonePositionValid(uBone);
}

u32 Kelvo_AnimationController_Animation::BlendBoneData(const Kelvo_Hierarchy_Skin& rxSkin, u32 uFirstBone, u32 uLastBone,
													   f32 fWeight, Kelvo_Hierarchy_Tween* pxToTweenStore)
{
	// Bones past the end of the clip have no keys. A clip of 20 bones asked for bones 0 to 29 is
	// sampled for 0 to 19; without a clip the range stays whole and each bone gets the rest pose.
	if (m_pxAnimation && u32(m_pxAnimation->NumberOfBones) - 1 < uLastBone)
		uLastBone = u32(m_pxAnimation->NumberOfBones) - 1;
	for (u32 b = uFirstBone; b <= uLastBone; ++b)
	{
		Kelvo_Hierarchy_Bone_RestFrame xSample;
		// A bone without keys is skipped and not marked valid, so whatever earlier controllers of
		// the chain wrote to it stands.
		if (CalculateBoneRelativeData(rxSkin, b, xSample))
			WriteBone(rxSkin, b, xSample, fWeight, *pxToTweenStore);
	}
	return 1;
}

u32 Kelvo_AnimationController_Animation::BlendBoundingBox(const Kelvo_Hierarchy_Skin& rxSkin, f32 fWeight,
														  Kelvo_Hierarchy_Tween* pxToTweenStore)
{
	Kelvo_Hierarchy_Bone_RestFrame xSample;
	// Without a root sample there is nothing to place the box by, so the box and the root motion
	// are left as they were.
	if (!CalculateBoneRelativeData(rxSkin, 0, xSample))
		return 1;
	Kelvo_Hierarchy_Tween& rxStore = *pxToTweenStore;
	// The root has to be in the store before the box is computed, since CalculateBoundingBox
	// carries the skin's box to the root it finds there, which is the blended root and not this
	// controller's sample alone.
	WriteBone(rxSkin, 0, xSample, fWeight, rxStore);
	Kelvo_Bounding_Box xBox;
	CalculateBoundingBox(rxSkin, rxStore, xBox);
	if (IsDelta())
		rxStore.AddBoundingBox(xBox, fWeight);
	else
		rxStore.BlendBoundingBox(xBox, fWeight);
	rxStore.SetBonePositionValid(0);
	if (m_pxAnimation)
		WriteRootMotion(rxSkin, fWeight, rxStore);
	return 1;
}

// A delta controller adds what the clip yields of the root quantities it is flagged for; an absolute
// one blends them, and lets each it does not give decay by its weight.
void Kelvo_AnimationController_Animation::WriteRootMotion(const Kelvo_Hierarchy_Skin& rxSkin, f32 fWeight,
														  Kelvo_Hierarchy_Tween& rxStore) const
{
	const bool bDelta = IsDelta();
	// The rates of an absolute controller are read at the wrapped or clamped fraction, so a
	// looping clip at exactly 1 uses the rate at 0. The movement offset below is read at the
	// unadjusted fraction in both cases.
	const f32 fRateTime = bDelta ? m_fAnimPlayed : GetAdjustedAnimPlayed();
	Kelvo_Vector_3 xVelocity, xAxis, xOffset;
	Kelvo_Quat xTurn;
	f32 fAngle = 0.0f;
	// The flag is tested first, so an unflagged quantity is not computed. The result also tells
	// whether the output was filled, and the code below uses it only then.
	const bool bVelocity = HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_VELOCITY) &&
						   m_pxAnimation->GetVelocity(&rxSkin, fRateTime, m_fDuration, &xVelocity, IsMirrored(), IsReversed());
	const bool bAngular = HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_ANGULAR_VELOCITY) &&
						  m_pxAnimation->GetAngularVelocity(fRateTime, m_fDuration, &xAxis, &fAngle, IsMirrored(), IsReversed());
	const bool bOffset = HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_MOVEMENT_OFFSET) &&
						 m_pxAnimation->GetMovementOffset(&rxSkin, m_fAnimPlayed, &xOffset, &xTurn, IsMirrored());
	if (bDelta)
	{
		// A quantity the delta does not supply is left untouched, because adding nothing should
		// not weaken what the store already holds.
		if (bVelocity)
			rxStore.AddVelocity(xVelocity, fWeight);
		if (bAngular)
			rxStore.AddAngularVelocity(xAxis, fAngle, fWeight);
		if (bOffset)
			rxStore.AddMovementOffset(xOffset, xTurn, fWeight);
		return;
	}
	if (bVelocity)
		rxStore.BlendVelocity(xVelocity, fWeight);
	else
		rxStore.BlendEmptyVelocity(fWeight);
	if (bAngular)
		rxStore.BlendAngularVelocity(xAxis, fAngle, fWeight);
	else
		rxStore.BlendEmptyAngularVelocity(fWeight);
	if (bOffset)
		rxStore.BlendMovementOffset(xOffset, xTurn, fWeight);
	else
		rxStore.BlendEmptyMovementOffset(fWeight);
}

bool Kelvo_AnimationController_Animation::CalculateBoundingBox(const Kelvo_Hierarchy_Skin& rxSkin,
															   const Kelvo_Hierarchy_Tween& rxTween, Kelvo_Bounding_Box& rxBox) const
{
	if (m_pxAnimation && m_pxAnimation->m_pxBB)
	{
		// The clip's box is used as stored, without regard to the root in the store.
		rxBox = *m_pxAnimation->m_pxBB;
		return true;
	}
	// The skin's box about its rest root, turned by the rest root's orientation, then turned and
	// moved to the store's root.
	const Kelvo_Vector_3& rxRestRoot = rxSkin.BoneRestPosition[0];
	// Ignoring rotation, a MinX of 0.5 with the rest root at x = 1 becomes -0.5 about the root,
	// and with the store's root at x = 4 ends as 3.5. The rest root must come off before the
	// turns, or the box would swing about the model's origin.
	Kelvo_Bounding_Box xBox(rxSkin.m_xBB.MinX - rxRestRoot.x, rxSkin.m_xBB.MaxX - rxRestRoot.x,
							rxSkin.m_xBB.MinY - rxRestRoot.y, rxSkin.m_xBB.MaxY - rxRestRoot.y,
							rxSkin.m_xBB.MinZ - rxRestRoot.z, rxSkin.m_xBB.MaxZ - rxRestRoot.z);
	xBox.FromOBB(xBox, rxSkin.BoneRestOrientation[0], false);
	const Kelvo_Hierarchy_Bone_RestFrame& rxRoot = rxTween.m_pxPosition[0];
	Kelvo_Matrix_3x3 xRoot;
	rxRoot.Quat.ToMatrix(xRoot);
	xBox.FromOBB(xBox, xRoot, false);
	rxBox = Kelvo_Bounding_Box(xBox.MinX + rxRoot.Position.x, xBox.MaxX + rxRoot.Position.x, xBox.MinY + rxRoot.Position.y,
							   xBox.MaxY + rxRoot.Position.y, xBox.MinZ + rxRoot.Position.z, xBox.MaxZ + rxRoot.Position.z);
	return true;
}

f32 Kelvo_AnimationController_Animation::GetAdjustedAnimPlayed() const
{
	if (IsLooping())
	{
		// The remainder keeps the sign of its input, so a negative one is lifted by 1: -0.25
		// becomes 0.75, and 1.25 becomes 0.25. A controller that does not loop is clamped instead
		// and keeps 1 as its end.
		const f32 fPlayed = std::fmod(m_fAnimPlayed, 1.0f);
		return fPlayed < 0.0f ? fPlayed + 1.0f : fPlayed;
	}
	return std::fmax(0.0f, std::fmin(m_fAnimPlayed, 1.0f));
}

namespace
{
// [a, b] meets [s, e]: either holds a bound of the other (all bounds inclusive).
bool Meets(f32 a, f32 b, f32 s, f32 e) { return (a >= s && a <= e) || (b >= s && b <= e) || (s >= a && s <= b) || (e >= a && e <= b); }
} // namespace

// After a wrap a reversed controller's played fraction runs in [1 - E, 1 - S], so the stretches it
// crossed are [1 - E, old] and [now, 1 - S].
s32 Kelvo_AnimationController_Animation::GetFlagsForLastFrame() const
{
	if (!m_pxAnimation)
		return 0;
	const f32 fOld = m_fOldAnimPlayed, fNow = m_fAnimPlayed;
	const f32 S = m_fParametricStartTime, E = m_fParametricEndTime;
	s32 iFlags = 0;
	for (s32 i = 0; i < m_pxAnimation->NumberOfAnimationFlags; ++i)
	{
		const Kelvo_Animation_Flag_Interval& rxInterval = m_pxAnimation->AnimationFlags[i];
		const f32 s = rxInterval.StartTime, e = rxInterval.EndTime;
		bool bTouched;
		// When the clip has not moved, an interval counts for as long as the point lies in it, but
		// an interval of zero length does not, or it would be reported again on every update spent
		// there.
		if (fOld == fNow)
			bTouched = s <= fNow && fNow <= e && s != e;
		else if (s == e && s == fNow && m_eNewState != FINISHED)
			bTouched = false;
		else if (!IsReversed())
			bTouched = fNow >= fOld ? Meets(fOld, fNow, s, e) : Meets(fOld, E, s, e) || Meets(S, fNow, s, e);
		else
			bTouched = fNow <= fOld ? Meets(fNow, fOld, s, e) : Meets(1.0f - E, fOld, s, e) || Meets(fNow, 1.0f - S, s, e);
		if (bTouched)
			iFlags |= rxInterval.Flag;
	}
	return iFlags;
}

void Kelvo_AnimationController_Animation::PlaySoundsForLastFrame() const
{
	const f32 fOld = m_fOldAnimPlayed, fNow = m_fAnimPlayed;
	if (!m_pxAnimation || !m_pxKelvoAnimation || fOld == fNow)
		return;
	const f32 S = m_fParametricStartTime, E = m_fParametricEndTime;
	Kelvo_Vector_3 xPosition;
	// The place is found once before the loop, so all sounds of one update start from the same
	// point.
	if (!m_pxKelvoAnimation->GetBoneLocation(0, &xPosition, nullptr, true))
		xPosition = m_pxKelvoAnimation->m_xPosition;
	const bool bStoppedAtEnd = !IsLooping() && fNow == E;
	for (s32 i = 0; i < m_pxAnimation->m_iNumberOfAnimationSounds; ++i)
	{
		const Kelvo_Animation_Sound& rxSound = m_pxAnimation->m_pxAnimationSounds[i];
		const f32 t = rxSound.m_fTime;
		bool bPlay;
		if (!IsReversed())
			bPlay = fNow >= fOld ? (fOld <= t && t < fNow) || (t == fNow && bStoppedAtEnd)
								 : (fOld <= t && t <= E) || (S <= t && t < fNow);
		else if (fNow <= fOld)
			bPlay = (fNow < t && t <= fOld) || (t == fNow && bStoppedAtEnd);
		else // wrapped: the reversed fraction runs over [1 - E, 1 - S]
			bPlay = (1.0f - E <= t && t <= fOld) || (fNow < t && t <= 1.0f - S);
		if (bPlay)
			m_pxKelvoAnimation->PlaySound(rxSound.m_iAnimSoundID, *m_pxAnimation, xPosition);
	}
}
