// The sound system's setters of an active sound, and positional sound: volume, pan and fade from the
// listeners, and whether a place is within hearing.
#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Sound/Kelvo_ActiveSoundSample.h"
#include "Kelvo/Independent/Sound/Kelvo_SoundProperties.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

namespace
{
// Nearer than this the offset is too short to give a direction, so Calculate3dVolumePanAndFade
// counts the sound as centred and at full volume.
constexpr f32 kfAtTheListener = 0.001f;
constexpr f32 kfPi = 3.14159f;
constexpr f32 kfHalfPi = 1.5708f;
constexpr f32 kfThreeHalfPi = 4.71239f;
constexpr f32 kfTwoPi = 6.28319f;
constexpr f32 kfOneOverPi = 0.31831f;
// Compared for exact equality in SetSoundRadius, so a caller has to pass precisely -1.0 to get a
// default.
constexpr f32 kfOwnRange = -1.0f;
constexpr f32 kfDefaultInnerRange = 1.0f;
constexpr f32 kfDefaultOuterRange = 20.0f;

// 1.0 within the inner range, falling linearly to 0.0 at the outer one.
f32 SphericalFalloff(const Kelvo_Spherical3dSoundData& rxRanges, f32 fDistance)
{
	// With an inner range of 1 and an outer one of 20, a distance of 10.5 gives 9.5 / 19 = 0.5.
	// Equal ranges never reach the division: the result steps straight from 1.0 to 0.0.
	if (fDistance < rxRanges.m_fInnerRange)
		return 1.0f;
	if (fDistance < rxRanges.m_fOuterRange)
		return (rxRanges.m_fOuterRange - fDistance) / (rxRanges.m_fOuterRange - rxRanges.m_fInnerRange);
	return 0.0f;
}

// The smallest of the three axes' falloffs; 0.0 at once beyond an outer half extent.
f32 GetCuboidVolumeFalloff(const Kelvo_Cuboid3dSoundData& rxCuboid, const Kelvo_Vector_3& xOffset)
{
	f32 fResult = 1.0f;
	const f32 afOffset[3] = {xOffset.x, xOffset.y, xOffset.z};
	const f32 afInner[3] = {rxCuboid.m_xInnerRanges.x, rxCuboid.m_xInnerRanges.y, rxCuboid.m_xInnerRanges.z};
	const f32 afOuter[3] = {rxCuboid.m_xOuterRanges.x, rxCuboid.m_xOuterRanges.y, rxCuboid.m_xOuterRanges.z};
	for (u32 uAxis = 0; uAxis < 3; ++uAxis)
	{
		const f32 fDistance = std::fabs(afOffset[uAxis]);
		const f32 fInner = afInner[uAxis], fOuter = afOuter[uAxis];
		if (fDistance > fOuter)
			return 0.0f;
		// Each axis is measured from the centre, so the ranges are half extents. The division is
		// reached only with the distance at or past the inner range and short of the outer one,
		// which keeps the divisor above zero. Axis factors of 0.5 and 0.8 give 0.5, not their
		// product.
		const f32 fFactor = fDistance < fInner ? 1.0f : fDistance < fOuter ? (fOuter - fDistance) / (fOuter - fInner) : 0.0f;
		fResult = std::min(fResult, fFactor);
	}
	return fResult;
}

// d turned by the unit quaternion (x, y, z, w): 2w (q x d) + 2 (q . d) q + (w^2 - |q|^2) d.
Kelvo_Vector_3 Rotate(const Kelvo_Quat& rxQuat, const Kelvo_Vector_3& xOffset)
{
	const Kelvo_Vector_3 xQ(rxQuat.x, rxQuat.y, rxQuat.z);
	// Between two vectors, ^ is the cross product and * the dot product. Only the cross term
	// changes sign with w, which is why SetSoundOrient can invert a rotation by negating w alone.
	return (xQ ^ xOffset) * (2.0f * rxQuat.w) + xQ * (2.0f * (xQ * xOffset)) +
		   xOffset * (rxQuat.w * rxQuat.w - xQ * xQ);
}

bool InsideBox(const Kelvo_Bounding_Box& rxBox, const Kelvo_Vector_3& xPoint)
{
	return rxBox.MinX <= xPoint.x && xPoint.x <= rxBox.MaxX && rxBox.MinY <= xPoint.y && xPoint.y <= rxBox.MaxY &&
		   rxBox.MinZ <= xPoint.z && xPoint.z <= rxBox.MaxZ;
}

// The pan and fade a listener adds: the direction to the sound against the listener's facing, both
// moving towards the centre inside the inner range.
void AddPanAndFade(const Kelvo_ActiveSoundSample& rxSound, const Kelvo_Matrix_3x3& rxListener,
				   const Kelvo_Vector_3& xOffset, f32 fDistance, f32& rfPan, f32& rfFade)
{
	// Headings are taken in the x-z plane, 0 along +z and growing towards +x; height plays no part
	// in the direction.
	const f32 fTowards = std::atan2(xOffset.x, xOffset.z);
	const f32 fFacing = rxListener.e13 == 0.0f && rxListener.e33 == 0.0f ? 0.0f : std::atan2(rxListener.e13, rxListener.e33);
	// Both headings lie within -pi to pi, so the difference is above -2 pi at the least and one
	// added turn brings it into the range the cases below expect.
	f32 fRelative = fTowards - fFacing;
	if (fRelative < 0.0f)
		fRelative += kfTwoPi;
	// Two triangle waves over the full turn. fA is 0 ahead, pi/2 at a quarter turn, 0 behind and
	// -pi/2 at three quarters; fB is pi/2 ahead, 0 at either side and -pi/2 behind.
	f32 fA, fB;
	if (fRelative > kfThreeHalfPi)
		fA = fRelative - kfTwoPi, fB = fRelative - kfThreeHalfPi;
	else if (fRelative > kfPi)
		fA = kfPi - fRelative, fB = fRelative - kfThreeHalfPi;
	else if (fRelative > kfHalfPi)
		fA = kfPi - fRelative, fB = kfHalfPi - fRelative;
	else
		fA = fRelative, fB = kfHalfPi - fRelative;
	const f32 fInner = rxSound.m_x3dData.m_xSphericalData.m_fInnerRange;
	// Closer in, the direction counts for less: at half the inner range a pan of 1.0 becomes 0.75.
	// The caller has already dealt with distances under kfAtTheListener, so fInner cannot be zero
	// here. The spherical inner range is used for cuboid sounds too.
	if (fDistance <= fInner)
	{
		fA *= fDistance / fInner;
		fB *= fDistance / fInner;
	}
	// Maps -pi/2..pi/2 onto 0..1. A sound a quarter turn round from the facing has fA = pi/2 and
	// fB = 0, adding a pan of 1.0 and a fade of 0.5; one straight ahead adds 0.5 and 1.0.
	rfPan += (fA + kfHalfPi) * kfOneOverPi;
	rfFade += (fB + kfHalfPi) * kfOneOverPi;
}
} // namespace

// Sums what each split-screen listener hears, then averages. The result is false when the final
// volume is exactly zero, so a positive minimum volume makes it true at any distance.
bool Kelvo_Sound_System::Calculate3dVolumePanAndFade(const Kelvo_ActiveSoundSample& rxSound, f32& rfVolume, f32& rfPan,
													 f32& rfFade)
{
	const Kelvo_3dSoundData& rxData = rxSound.m_x3dData;
	f32 fVolume = 0.0f, fPan = 0.0f, fFade = 0.0f;
	for (s32 i = 0; i < s_iNumSplitScreens; ++i)
	{
		const Kelvo_Vector_3 xOffset = rxData.m_xPosition - s_axSoundCentre[i];
		const f32 fDistance = xOffset.Magnitude();
		if (fDistance < kfAtTheListener)
		{
			fVolume += 1.0f;
			fPan += 0.5f;
			fFade += 0.5f;
			continue;
		}
		// Without the invert flag a listener outside the box is passed over; with it, a listener
		// inside. The test comes after the one for a sound at the listener, which therefore
		// ignores the box.
		if (rxSound.Is(Kelvo_ActiveSoundSample::kuUseBoundingBox) &&
			InsideBox(rxData.m_xBoundingBox, s_axSoundCentre[i]) == rxSound.Is(Kelvo_ActiveSoundSample::kuInvertBoundingBox))
			continue;
		const bool bCuboid = rxSound.Is(Kelvo_ActiveSoundSample::kuUse3dCuboid);
		// Brings the offset into the cuboid's own axes for the falloff. Pan and fade below still
		// take the unturned offset, since they compare directions in the world.
		const Kelvo_Vector_3 xLocal =
			bCuboid && rxSound.Is(Kelvo_ActiveSoundSample::kuUseOrient) ? Rotate(rxData.m_xInverseOrient, xOffset) : xOffset;
		fVolume += bCuboid ? GetCuboidVolumeFalloff(rxData.m_xCuboidData, xLocal)
						   : SphericalFalloff(rxData.m_xSphericalData, fDistance);
		if (s_eSoundOutputType == SoundOutputMono || !rxSound.Is(Kelvo_ActiveSoundSample::kuUse3dPan))
		{
			fPan += 0.5f;
			fFade += 1.0f;
		}
		else
			AddPanAndFade(rxSound, s_axSoundOrientation[i], xOffset, fDistance, fPan, fFade);
	}
	// The sound's own volume is applied once to the sum, so it scales all listeners alike.
	fVolume *= rxSound.m_fVolume;
	// Two listeners with falloffs of 1.0 and 0.0 give half the sound's volume. With no listeners
	// the sums stay zero and the division is skipped.
	if (s_iNumSplitScreens > 0)
	{
		const f32 fListeners = f32(s_iNumSplitScreens);
		fVolume /= fListeners;
		fPan /= fListeners;
		fFade /= fListeners;
	}
	// The floor comes after the averaging and the sound's own volume, so neither of them scales it
	// down.
	rfVolume = std::max(fVolume, rxData.m_fMinVolume);
	rfPan = std::clamp(fPan, 0.0f, 1.0f);
	rfFade = std::clamp(fFade, 0.0f, 1.0f);
	return rfVolume != 0.0f;
}

// Compares squares to avoid a square root. The test is strict: a listener exactly on the surface
// is out of range, and a radius of 0 matches nobody.
bool Kelvo_Sound_System::IsSphereInRange(const Kelvo_Vector_3& xCentre, f32 fRadius)
{
	for (s32 i = 0; i < s_iNumSplitScreens; ++i)
		if ((xCentre - s_axSoundCentre[i]).MagnitudeSquared() < fRadius * fRadius)
			return true;
	return false;
}

// Tests each listener as a point, with the box's faces counted as inside.
bool Kelvo_Sound_System::IsBBInRange(const Kelvo_Bounding_Box& xBox)
{
	for (s32 i = 0; i < s_iNumSplitScreens; ++i)
		if (InsideBox(xBox, s_axSoundCentre[i]))
			return true;
	return false;
}

void Kelvo_Sound_System::SetSoundVolume(s32 iHandle, f32 fVolume)
{
	Kelvo_ActiveSoundSample* pxSound = Find(iHandle);
	if (!pxSound)
		return;
	// The stored volume already holds the sample's scale: 0.5 asked for with a scale of 0.8 stores
	// 0.4.
	pxSound->m_fVolume = fVolume * s_pxSoundProperties[pxSound->m_iLoadedSoundIndex].m_fVolumeScale;
	// A handle of -1 means there is no voice to change. For a positional sound only the stored
	// volume changes here, and Calculate3dVolumePanAndFade reads it from there.
	if (pxSound->m_iPlayingSoundHandle == -1 || pxSound->Is(Kelvo_ActiveSoundSample::kuUse3dVol))
		return;
	// Not positional: centred, or at its camera's side, as the frame's update works it out.
	f32 fVolumeNow, fPan, fFade;
	GetVolumePanAndFade(iHandle, false, fVolumeNow, fPan, fFade);
	// Of the three results only the pan is used; the volume is the one just stored and the fade is
	// fixed at 1.0.
	SetVoiceVolumePanAndFade(pxSound->m_iPlayingSoundHandle, pxSound->m_fVolume, fPan, 1.0f);
}

void Kelvo_Sound_System::SetSoundPitch(s32 iHandle, f32 fPitch)
{
	Kelvo_ActiveSoundSample* pxSound = Find(iHandle);
	if (!pxSound)
		return;
	// Stored before the voice is touched, because VoicePitch is given the sound itself.
	pxSound->m_fPitch = fPitch * s_pxSoundProperties[pxSound->m_iLoadedSoundIndex].m_fPitchScale;
	if (pxSound->m_iPlayingSoundHandle != -1)
		PlatformSetSoundPitch(pxSound->m_iPlayingSoundHandle, VoicePitch(*pxSound));
}

void Kelvo_Sound_System::SetSoundPitchUsesTimeScale(s32 iHandle, bool bFollow, f32 fPitch)
{
	Kelvo_ActiveSoundSample* pxSound = Find(iHandle);
	if (!pxSound)
		return;
	// The flag is changed first, so the SetSoundPitch call works on a sound already marked as not
	// following. When bFollow is true, fPitch is ignored and the stored pitch stays.
	pxSound->Set(Kelvo_ActiveSoundSample::kuPitchUsesTimeScale, bFollow);
	if (!bFollow)
		SetSoundPitch(iHandle, fPitch);
}

void Kelvo_Sound_System::SetSoundPosition(s32 iHandle, const Kelvo_Vector_3& xPosition, bool bFilter)
{
	if (Kelvo_ActiveSoundSample* pxSound = Find(iHandle))
	{
		pxSound->m_x3dData.m_xPosition = xPosition;
		// Giving a position also makes the sound positional, after which SetSoundVolume no longer
		// writes to the voice directly.
		pxSound->Set(Kelvo_ActiveSoundSample::kuUse3dVol, true);
		pxSound->Set(Kelvo_ActiveSoundSample::kuUseEQ, bFilter);
	}
}

// -1.0 takes the sample's default range.
void Kelvo_Sound_System::SetSoundRadius(s32 iHandle, f32 fInnerRange, f32 fOuterRange)
{
	Kelvo_ActiveSoundSample* pxSound = Find(iHandle);
	if (!pxSound)
		return;
	const s32 iIndex = pxSound->m_iLoadedSoundIndex;
	// A negative index means there is no sample to ask, so the constants stand in. Each range is
	// chosen separately: -1.0 and 30.0 take the default inner range with an outer one of 30.
	const Kelvo_SoundProperties* pxProperties = iIndex >= 0 ? &s_pxSoundProperties[iIndex] : nullptr;
	Kelvo_Spherical3dSoundData& rxRanges = pxSound->m_x3dData.m_xSphericalData;
	rxRanges.m_fInnerRange = fInnerRange != kfOwnRange   ? fInnerRange
							 : pxProperties ? pxProperties->m_fDefaultInnerRadius
											: kfDefaultInnerRange;
	rxRanges.m_fOuterRange = fOuterRange != kfOwnRange   ? fOuterRange
							 : pxProperties ? pxProperties->m_fDefaultOuterRadius
											: kfDefaultOuterRange;
}

void Kelvo_Sound_System::SetSoundCuboidParameters(s32 iHandle, const Kelvo_Vector_3& xInnerRanges,
												  const Kelvo_Vector_3& xOuterRanges)
{
	if (Kelvo_ActiveSoundSample* pxSound = Find(iHandle))
	{
		// The ranges have no effect on the volume until SetSoundUseCuboidFalloff switches the
		// cuboid on.
		pxSound->m_x3dData.m_xCuboidData.m_xInnerRanges = xInnerRanges;
		pxSound->m_x3dData.m_xCuboidData.m_xOuterRanges = xOuterRanges;
	}
}

void Kelvo_Sound_System::SetSoundUseCuboidFalloff(s32 iHandle, bool bUse)
{
	if (Kelvo_ActiveSoundSample* pxSound = Find(iHandle))
		pxSound->Set(Kelvo_ActiveSoundSample::kuUse3dCuboid, bUse);
}

void Kelvo_Sound_System::SetSoundSpatial(s32 iHandle, bool bSpatial)
{
	// With the flag off, Calculate3dVolumePanAndFade still works out the volume by distance but
	// adds a centred pan and full fade.
	if (Kelvo_ActiveSoundSample* pxSound = Find(iHandle))
		pxSound->Set(Kelvo_ActiveSoundSample::kuUse3dPan, bSpatial);
}

// Nothing clears the flag again.
void Kelvo_Sound_System::SetSoundForcedPanAndFade(s32 iHandle, f32 fPan, f32 fFade)
{
	if (Kelvo_ActiveSoundSample* pxSound = Find(iHandle))
	{
		pxSound->m_fForcedPan = fPan;
		pxSound->m_fForcedFade = fFade;
		pxSound->Set(Kelvo_ActiveSoundSample::kuForcedPanAndFade, true);
	}
}

void Kelvo_Sound_System::SetSoundBoundingBox(s32 iHandle, const Kelvo_Bounding_Box& xBox)
{
	// The box is in world space, as it is tested against the listeners' positions and not turned
	// by the orientation.
	if (Kelvo_ActiveSoundSample* pxSound = Find(iHandle))
		pxSound->m_x3dData.m_xBoundingBox = xBox;
}

void Kelvo_Sound_System::SetSoundUseBoundingBox(s32 iHandle, bool bUse)
{
	if (Kelvo_ActiveSoundSample* pxSound = Find(iHandle))
		pxSound->Set(Kelvo_ActiveSoundSample::kuUseBoundingBox, bUse);
}

void Kelvo_Sound_System::SetSoundInvertBoundingBox(s32 iHandle, bool bInvert)
{
	// Has no effect while the bounding box itself is switched off.
	if (Kelvo_ActiveSoundSample* pxSound = Find(iHandle))
		pxSound->Set(Kelvo_ActiveSoundSample::kuInvertBoundingBox, bInvert);
}

// The inverse of the orientation: (x, y, z, -w).
void Kelvo_Sound_System::SetSoundOrient(s32 iHandle, const Kelvo_Quat& xOrient)
{
	// For a quarter turn about y, (0, 0.7071, 0, 0.7071), Rotate takes (1, 0, 0) to (0, 0, -1);
	// with w negated it gives (0, 0, 1), the turn back.
	if (Kelvo_ActiveSoundSample* pxSound = Find(iHandle))
		pxSound->m_x3dData.m_xInverseOrient = Kelvo_Quat(xOrient.x, xOrient.y, xOrient.z, -xOrient.w);
}

void Kelvo_Sound_System::SetSoundUseOrient(s32 iHandle, bool bUse)
{
	// Read only for cuboid sounds; a sphere is the same whichever way it is turned.
	if (Kelvo_ActiveSoundSample* pxSound = Find(iHandle))
		pxSound->Set(Kelvo_ActiveSoundSample::kuUseOrient, bUse);
}
