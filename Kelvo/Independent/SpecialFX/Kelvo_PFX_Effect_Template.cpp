/*
 * Builds an effect template from a chunk stream whose layout depends on the version, and frees
 * what it owns. The constructor reads the fields strictly in file order, and blocks that are not
 * kept must be skipped by their exact size or everything after them is misread. Counts are checked
 * against the bytes left before they are used, and bad data is reported only through the stream's
 * failed state. Flags whose data is absent or too old are cleared at the end.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_SoundProperties.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_SourceProperties.h"

namespace
{
// Versions from which the body holds a sound block (and from 10 its own layout), the sound ranges and
// volume, the sound delays, the instance block, the photon source and the sound event.
constexpr s32 kiVersionSoundBlock = 3, kiVersionSoundCount = 10, kiVersionSoundRanges = 11, kiVersionSoundDelays = 12;
constexpr s32 kiVersionInstances = 7, kiVersionAlwaysOnTop = 9, kiVersionParticlePhotons = 8;
constexpr s32 kiVersionPhotonSource = 13, kiVersionSoundEvent = 14;
constexpr u32 kuOldSoundBlockBytes = 16, kuInstanceBytes = 8;

// The bytes a block of no sounds skips in its version.
u32 EmptySoundBlockBytes(s32 iVersion)
{
	// 28 bytes are seven words: two of pitch, two of range, the volume and two delays. Before the
	// delays there are five words, and before the ranges only the two pitches.
	return iVersion >= kiVersionSoundDelays ? 28 : (iVersion >= kiVersionSoundRanges ? 20 : 8);
}
} // namespace

Kelvo_PFX_Effect_Template::Kelvo_PFX_Effect_Template(f32 fLifeTime, bool bLooping)
	: m_fLifeTime(fLifeTime), m_uFlags(bLooping ? kuLooping : 0u)
{
}

Kelvo_PFX_Effect_Template::Kelvo_PFX_Effect_Template(Kelvo_Chunk_Stream& rxStream, s32 iVersion)
{
	if (!m_xPhotonColour.ProcessFromChunkStream(rxStream) || !m_xPhotonRadius.ProcessFromChunkStream(rxStream))
		return;
	if (iVersion >= kiVersionPhotonSource)
		rxStream >> m_iPhotonPerParticleSource;
	u32 uSources = 0;
	rxStream >> uSources;
	// The check comes before the allocation, so a corrupt count cannot ask for a huge array. The
	// product is taken in 64 bits because 0x10000000 * 80 would wrap to 0 in 32.
	if (rxStream.HasReadFailed() || u64(uSources) * Kelvo_PFX_Effect_SourceProperties::kuMinimumBytes > rxStream.GetBytesLeft())
	{
		rxStream.MarkReadFailed();
		return;
	}
	m_uNumSources = uSources;
	m_pxSources = uSources ? new Kelvo_PFX_Effect_SourceProperties[uSources] : nullptr;
	for (u32 i = 0; i < uSources; ++i)
	{
		Kelvo_PFX_Effect_SourceProperties& rxSource = m_pxSources[i];
		rxStream >> rxSource.m_uTemplate >> rxSource.m_xOffset >> rxSource.m_xOrient >> rxSource.m_xVelocity >> rxSource.m_fTimeOffset;
		// The array and its count are already set, so entries not reached keep their defaults and
		// the destructor still frees them all.
		if (!rxSource.m_xVolume.ProcessFromChunkStream(rxStream))
			return;
		rxStream >> rxSource.m_iOrientationID;
	}
	rxStream >> m_fLifeTime;

	// Versions 3 to 9 carry a fixed block that is passed over, and versions below 3 have no sound
	// data at all.
	if (iVersion >= kiVersionSoundBlock && iVersion < kiVersionSoundCount)
		rxStream.Skip(kuOldSoundBlockBytes);
	else if (iVersion >= kiVersionSoundCount)
	{
		s32 iSounds = 0;
		rxStream >> iSounds;
		// Each name takes at least one word.
		if (rxStream.HasReadFailed() || iSounds < 0 || u64(iSounds) * 4 > rxStream.GetBytesLeft())
		{
			rxStream.MarkReadFailed();
			return;
		}
		if (iSounds == 0)
			rxStream.Skip(EmptySoundBlockBytes(iVersion));
		else
		{
			m_pxSound = new Kelvo_PFX_Effect_SoundProperties;
			Kelvo_PFX_Effect_SoundProperties& rxSound = *m_pxSound;
			rxSound.m_iNumberOfSounds = iSounds;
			rxStream >> rxSound.m_fMinPitch >> rxSound.m_fMaxPitch;
			if (iVersion >= kiVersionSoundRanges)
				rxStream >> rxSound.m_fInnerRange >> rxSound.m_fOuterRange >> rxSound.m_fVolume;
			if (iVersion >= kiVersionSoundDelays)
				rxStream >> rxSound.m_fMinTimeDelay >> rxSound.m_fMaxTimeDelay;
			// The hashes start at zero because the loop stops at the first failed read, leaving
			// the rest unset.
			rxSound.m_puSoundHash = new u32[u32(iSounds)]();
			for (s32 i = 0; i < iSounds && !rxStream.HasReadFailed(); ++i)
			{
				Kelvo_String xName;
				if (!rxStream.ReadString(&xName))
					rxStream.MarkReadFailed();
				rxSound.m_puSoundHash[i] = xName.Buffer ? Kelvo_GetHashID(xName.Buffer) : 0;
			}
		}
	}
	rxStream >> m_uFlags;
	if (iVersion >= kiVersionInstances)
	{
		// The instance block is passed over; m_uNumInstances is never read from it.
		u32 uInstances = 0;
		rxStream >> uInstances;
		if (rxStream.HasReadFailed() || u64(uInstances) * kuInstanceBytes > rxStream.GetBytesLeft())
		{
			rxStream.MarkReadFailed();
			return;
		}
		rxStream.Skip(uInstances * kuInstanceBytes);
	}
	if (iVersion >= kiVersionSoundEvent)
		rxStream >> m_uSoundEvent;
	// The flag read from the file is kept only when sounds were loaded, so a set kuHasSound here
	// means m_pxSound is not null.
	if (!m_pxSound)
		m_uFlags &= ~kuHasSound;
	// Below these versions the bits are dropped whatever the file holds.
	if (iVersion < kiVersionAlwaysOnTop)
		m_uFlags &= ~kuAlwaysOnTop;
	if (iVersion < kiVersionParticlePhotons)
		m_uFlags &= ~kuParticlePhotons;
}

Kelvo_PFX_Effect_Template::~Kelvo_PFX_Effect_Template()
{
	delete[] m_pxSources;
	delete m_pxSound;
}
