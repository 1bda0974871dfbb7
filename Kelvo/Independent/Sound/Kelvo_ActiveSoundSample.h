#pragma once
// One active sound: which sample it plays, its volume and pitch, its positional data and the voice that
// plays it while it is heard. The flag word's fields are listed from its most significant bit down;
// a freed record is set back to these defaults, except the forced pan and fade, which keep their values.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

struct Kelvo_Spherical3dSoundData
{
	f32 m_fInnerRange = 0.0f; // full volume within
	f32 m_fOuterRange = 0.0f; // silent beyond
};

struct Kelvo_Cuboid3dSoundData
{
	Kelvo_Vector_3 m_xInnerRanges{0.0f, 0.0f, 0.0f}; // half extents of the full-volume box
	Kelvo_Vector_3 m_xOuterRanges{0.0f, 0.0f, 0.0f}; // half extents of the audible box
};

struct Kelvo_3dSoundData
{
	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	Kelvo_Spherical3dSoundData m_xSphericalData;
	Kelvo_Cuboid3dSoundData m_xCuboidData;
	Kelvo_Bounding_Box m_xBoundingBox{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
	Kelvo_Quat m_xInverseOrient{0.0f, 0.0f, 0.0f, 1.0f}; // x, y, z, w
	f32 m_fMinVolume = 0.0f; // lower bound of the positional volume; nothing changes it
};

struct Kelvo_ActiveSoundSample
{
	static constexpr u32 kuNumSilentFramesShift = 24; // 8 bits
	static constexpr u32 kuNumSilentFramesMask = 0xFF000000u;
	static constexpr u32 kuLooping = 1u << 23;
	static constexpr u32 kuUse3dVol = 1u << 22;			// positional: volume, pan and fade from the listeners
	static constexpr u32 kuUse3dPan = 1u << 21;			// pan and fade from the direction to the sound
	static constexpr u32 kuUse3dCuboid = 1u << 20;		// falls off over a box, not a sphere
	static constexpr u32 kuNoExternalHandle = 1u << 19; // freed when it stops playing
	static constexpr u32 kuUseHardPan = 1u << 18;		// pan from a camera's viewport side; nothing sets it
	static constexpr u32 kuHardPanIDShift = 16;			// 2 bits: that camera
	static constexpr u32 kuHardPanIDMask = 3u << 16;
	static constexpr u32 kuForcedPanAndFade = 1u << 15;
	static constexpr u32 kuPaused = 1u << 14; // nothing sets it
	static constexpr u32 kuUseBoundingBox = 1u << 13;
	static constexpr u32 kuInvertBoundingBox = 1u << 12;
	static constexpr u32 kuUseOrient = 1u << 11;
	static constexpr u32 kuUseEQ = 1u << 10; // asks for a voice with the sound filter first
	static constexpr u32 kuPitchUsesTimeScale = 1u << 9;
	static constexpr u32 kuDefaultFlags = kuUse3dPan | kuPitchUsesTimeScale;
	static_assert(kuDefaultFlags == 0x00200200u);

	s32 m_iPlayingSoundHandle = -1; // the voice, or -1
	u32 m_eSoundID = 0;
	s32 m_iLoadedSoundIndex = -1; // may be an ID mapping
	f32 m_fVolume = 1.0f;		  // the caller's volume x the sample's volume scale
	f32 m_fPitch = 1.0f;		  // the caller's pitch x the sample's pitch scale
	f32 m_fForcedPan = 0.5f;
	f32 m_fForcedFade = 1.0f;
	u32 m_uFlags = kuDefaultFlags;
	Kelvo_3dSoundData m_x3dData;

	bool Is(u32 uFlag) const { return (m_uFlags & uFlag) != 0; }
	void Set(u32 uFlag, bool bOn) { m_uFlags = bOn ? m_uFlags | uFlag : m_uFlags & ~uFlag; }
	u32 GetNumSilentFrames() const { return m_uFlags >> kuNumSilentFramesShift; }
	void SetNumSilentFrames(u32 uFrames)
	{
		m_uFlags = (m_uFlags & ~kuNumSilentFramesMask) | (uFrames & 0xFF) << kuNumSilentFramesShift;
	}
	u32 GetHardPanID() const { return (m_uFlags & kuHardPanIDMask) >> kuHardPanIDShift; }
	// Back to the defaults; the forced pan and fade stay.
	void Clear()
	{
		const f32 fPan = m_fForcedPan, fFade = m_fForcedFade;
		*this = Kelvo_ActiveSoundSample();
		m_fForcedPan = fPan;
		m_fForcedFade = fFade;
	}
};
