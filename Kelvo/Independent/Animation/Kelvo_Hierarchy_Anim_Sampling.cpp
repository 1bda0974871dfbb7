// Sampling an animation: one bone's pose at a parametric time, and the root motion of the movement
// bone. Both key forms go through the same code, over a small accessor per form.
#include <cassert>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"

namespace
{
// Reads one plain track by key index. CompressedTrack offers the same four calls, so Sample and
// FindPair are written once as templates. Both point into the animation's arrays and own nothing,
// so neither may outlive them.
class PlainTrack
{
public:
	explicit PlainTrack(const Kelvo_Hierarchy_Bone_Anim& rxBone) : m_rxBone(rxBone) {}
	s32 Count() const { return m_rxBone.NumberOfKeyFrames; }
	f32 Time(s32 k) const { return m_rxBone.KeyFrames[k].Time; }
	void Rotation(s32 k, Kelvo_Quat& rxOut) const { rxOut = m_rxBone.KeyFrames[k].Quat; }
	const Kelvo_Vector_3& Position(s32 k) const { return m_rxBone.Positions[m_rxBone.ConstantOffset ? 0 : k]; }

private:
	const Kelvo_Hierarchy_Bone_Anim& m_rxBone;
};

// Words and times start at the bone's first key, positions at its own first offset, so k counts
// from 0 within the bone: with a first key of 120, key 3 is word and time 123. Any offset count
// other than 1 is read as one offset per key.
class CompressedTrack
{
public:
	CompressedTrack(const Kelvo_Hierarchy_Anim& rxAnim, const Kelvo_Hierarchy_Bone& rxBone)
		: m_pxWords(rxAnim.m_pxCompressedQuatKeyFrames + rxBone.m_usFirstKeyFrameIndex),
		  m_pusTimes(rxAnim.m_pxCompressedTimeKeyFrames + rxBone.m_usFirstKeyFrameIndex),
		  m_pxOffsets(rxAnim.m_pxCompressedBoneOffsets + rxBone.m_usFirstBoneOffsetIndex),
		  m_iCount(rxBone.m_usNumberOfKeyFrames), m_bConstantOffset(rxBone.m_usNumberOfBoneOffsets == 1)
	{
	}
	s32 Count() const { return m_iCount; }
	f32 Time(s32 k) const { return f32(m_pusTimes[k]) / 65535.0f; }
	void Rotation(s32 k, Kelvo_Quat& rxOut) const { m_pxWords[k].Decode(rxOut); }
	const Kelvo_Vector_3& Position(s32 k) const { return m_pxOffsets[m_bConstantOffset ? 0 : k]; }

private:
	const Kelvo_Comp_Quat_Fast* m_pxWords;
	const u16* m_pusTimes;
	const Kelvo_Vector_3* m_pxOffsets;
	s32 m_iCount;
	bool m_bConstantOffset;
};

// Calls fn with the bone's track in the animation's key form.
template <class Fn> auto WithTrack(const Kelvo_Hierarchy_Anim& rxAnim, s32 iBone, Fn&& fn)
{
	assert(iBone >= 0 && iBone < rxAnim.GetNumberOfTracks());
	// fn is instantiated for both track types, and both calls must return the same type for auto
	// to be deduced.
	if (rxAnim.IsCompressed())
		return fn(CompressedTrack(rxAnim, rxAnim.m_pxCompressedBoneData[iBone]));
	return fn(PlainTrack(rxAnim.BoneAnims[iBone]));
}

template <class Track> void Sample(const Track& xTrack, f32 t, Kelvo_Vector_3* pxPos, Kelvo_Quat* pxQuat)
{
	const s32 n = xTrack.Count();
	if (n <= 0)
		return;
	if (n == 1)
	{
		if (pxQuat)
			xTrack.Rotation(0, *pxQuat);
		if (pxPos)
			*pxPos = xTrack.Position(0);
		return;
	}
	// The first and last keys are never read: they count as lying at 0 and 1.
	s32 iLow = 0, iHigh = n - 1;
	f32 fLowTime = 0.0f, fHighTime = 1.0f;
	// Ends when iLow and iHigh are neighbours. With keys at 0, 0.2, 0.5, 0.8 and 1 and t = 0.6,
	// key 2 becomes the low end, key 3 the high end, and f is 0.1 / 0.3, a third of the way. Two
	// keys skip the loop.
	for (s32 m = (iLow + iHigh) / 2; m != iLow; m = (iLow + iHigh) / 2)
	{
		const f32 fTime = xTrack.Time(m);
		if (fTime > t)
		{
			fHighTime = fTime;
			iHigh = m;
		}
		else
		{
			fLowTime = fTime;
			iLow = m;
		}
	}
	// An inner key stored at 1 leaves no span for t of 1 or more: 0/0 falls to the lower key,
	// infinity is clamped to the upper. The clamp also holds the end poses for t outside 0 to 1.
	f32 f = (t - fLowTime) / (fHighTime - fLowTime);
	if (!(f > 0.0f))
		f = 0.0f; // NaN too
	else if (f > 1.0f)
		f = 1.0f;
	if (pxQuat)
	{
		Kelvo_Quat q0, q1;
		xTrack.Rotation(iLow, q0);
		xTrack.Rotation(iHigh, q1);
		pxQuat->Slerp(q0, q1, f);
	}
	if (pxPos)
		*pxPos = xTrack.Position(iHigh) * f + xTrack.Position(iLow) * (1.0f - f);
}

// The key pair whose stored times hold t, walking forward from the first pair: past the last key
// the last pair.
struct KeyPair
{
	s32 m_iLow, m_iHigh;
	f32 m_fTimeSpan;
};

// Needs two keys or more, so callers return early on a count of 1. A t exactly on an inner key
// takes the pair starting there: with times 0, 0.25, 0.5 and 1, t = 0.25 gives keys 1 and 2, and t
// = 1 gives keys 2 and 3. Unlike Sample, it reads the stored times of the end keys.
template <class Track> KeyPair FindPair(const Track& xTrack, f32 t)
{
	KeyPair xPair{0, 1, 0.0f};
	f32 fTime0 = xTrack.Time(0), fTime1 = xTrack.Time(1);
	for (s32 i = 0; i < xTrack.Count() - 2 && !(fTime1 > t); ++i)
	{
		fTime0 = fTime1;
		++xPair.m_iLow;
		fTime1 = xTrack.Time(++xPair.m_iHigh);
	}
	xPair.m_fTimeSpan = fTime1 - fTime0;
	return xPair;
}

f32 ClampUnit(f32 t) { return t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t; }
} // namespace

void Kelvo_Hierarchy_Anim::GetRelativeBonePosition(s32 iBone, f32 t, Kelvo_Vector_3* pxOutputPos,
												   Kelvo_Quat* pxOutputQuat) const
{
	WithTrack(*this, iBone, [&](const auto& xTrack) { Sample(xTrack, t, pxOutputPos, pxOutputQuat); });
}

void Kelvo_Hierarchy_Anim::GetFirstKeyFrame(s32 iBone, Kelvo_Vector_3* pxOutputPos, Kelvo_Quat* pxOutputQuat) const
{
	WithTrack(*this, iBone,
			  [&](const auto& xTrack)
			  {
				  // Sampling at t = 0 can land on a later key also stored at time 0; this reads
				  // key 0 itself.
				  if (xTrack.Count() <= 0)
					  return;
				  if (pxOutputQuat)
					  xTrack.Rotation(0, *pxOutputQuat);
				  if (pxOutputPos)
					  *pxOutputPos = xTrack.Position(0);
			  });
}

bool Kelvo_Hierarchy_Anim::GetMovementOffset(const Kelvo_Hierarchy_Skin* pxSkin, f32 t, Kelvo_Vector_3* pxOutputPos,
											 Kelvo_Quat* pxOutputQuat, bool bMirrored) const
{
	// Ensures that NumberOfBones is a valid track and that the outputs get written, as the steps
	// below change them in place.
	if (!HasMovementKeys())
		return false;
	GetRelativeBonePosition(NumberOfBones, t, pxOutputPos, pxOutputQuat);
	if (pxOutputPos && pxSkin)
		*pxOutputPos *= GetMovementScale(pxSkin);
	if (bMirrored)
	{
		if (pxOutputPos)
			pxOutputPos->x = -pxOutputPos->x;
		if (pxOutputQuat)
		{
			pxOutputQuat->y = -pxOutputQuat->y;
			pxOutputQuat->z = -pxOutputQuat->z;
		}
	}
	return true;
}

bool Kelvo_Hierarchy_Anim::GetVelocity(const Kelvo_Hierarchy_Skin* pxSkin, f32 t, f32 fDuration,
									   Kelvo_Vector_3* pxOutput, bool bMirrored, bool bReversed) const
{
	if (!HasMovementKeys() || !pxOutput || fDuration == 0.0f)
		return false;
	t = ClampUnit(t);
	Kelvo_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
	WithTrack(*this, NumberOfBones,
			  [&](const auto& xTrack)
			  {
				  // A single key means no movement: the velocity stays zero and the result is
				  // still true.
				  if (xTrack.Count() == 1)
					  return;
				  const KeyPair xPair = FindPair(xTrack, t);
				  // The rate is constant between two keys. Moving 3 units across a span of 0.2 in
				  // a 2-second clip gives 3 / (2 * 0.2) = 7.5 units per second.
				  if (xPair.m_fTimeSpan > 0.0f)
					  xVelocity = (xTrack.Position(xPair.m_iHigh) - xTrack.Position(xPair.m_iLow)) *
								  (1.0f / (fDuration * xPair.m_fTimeSpan));
			  });
	if (pxSkin)
		xVelocity *= GetMovementScale(pxSkin);
	if (bReversed)
		xVelocity = -xVelocity;
	if (bMirrored)
		xVelocity.x = -xVelocity.x;
	*pxOutput = xVelocity;
	return true;
}

bool Kelvo_Hierarchy_Anim::GetAngularVelocity(f32 t, f32 fDuration, Kelvo_Vector_3* pxOutputAxis, f32* pfOutputAngle,
											  bool bMirrored, bool bReversed) const
{
	if (!HasMovementKeys() || !pxOutputAxis || !pfOutputAngle || fDuration == 0.0f)
		return false;
	t = ClampUnit(t);
	// Stands as the axis, with angle 0, when there is one key or no time between the pair.
	Kelvo_Vector_3 xAxis(0.0f, 1.0f, 0.0f);
	f32 fAngle = 0.0f;
	WithTrack(*this, NumberOfBones,
			  [&](const auto& xTrack)
			  {
				  if (xTrack.Count() == 1)
					  return;
				  const KeyPair xPair = FindPair(xTrack, t);
				  if (!(xPair.m_fTimeSpan > 0.0f))
					  return;
				  Kelvo_Quat q1, q2;
				  xTrack.Rotation(xPair.m_iLow, q1);
				  xTrack.Rotation(xPair.m_iHigh, q2);
				  // The conjugate of a unit quaternion is its inverse, so the product is the turn
				  // d for which q1 * d = q2. An angle of 0.3 across a span of 0.2 in a 1.5-second
				  // clip gives a rate of 1.
				  fAngle = (q1.Conjugate() * q2).ToRotation(xAxis) / (fDuration * xPair.m_fTimeSpan);
			  });
	if (bReversed)
		fAngle = -fAngle;
	if (bMirrored)
	{
		// The angle keeps its sign here: flipping y and z of the axis is the same reflection
		// GetMovementOffset applies to the quaternion.
		xAxis.y = -xAxis.y;
		xAxis.z = -xAxis.z;
	}
	*pxOutputAxis = xAxis;
	*pfOutputAngle = fAngle;
	return true;
}
