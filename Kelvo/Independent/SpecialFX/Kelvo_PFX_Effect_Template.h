#pragma once
// How an effect is put together: its emitters (source templates placed relative to the effect, each
// with its emission volume), its light over its age, its sounds, its lifetime and its flags. Read from
// an FXET chunk's body (after the name) version by version; a count that does not fit the bytes left
// fails the stream, and the reader then refuses the template. Tests and tools may also build one
// field by field.
#include "Kelvo/Independent/Core/Kelvo_Graph.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"

class Kelvo_Chunk_Stream;
class Kelvo_PFX_Effect_SourceProperties;
class Kelvo_PFX_Effect_SoundProperties;

class Kelvo_PFX_Effect_Template
{
public:
	// The flag word, the first flag at the most significant bit; the low byte is the game's.
	static constexpr u32 kuHasPhoton = 0x80000000u, kuLooping = 0x40000000u, kuOrderedRender = 0x20000000u,
						 kuMoveWithEffect = 0x10000000u, kuAlwaysExport = 0x08000000u, kuHasSound = 0x04000000u,
						 kuPregenerate = 0x02000000u, kuSoundLoops = 0x01000000u, kuParticlePhotons = 0x00800000u,
						 kuAlwaysOnTop = 0x00400000u, kuUseSoundRadiusAndVolume = 0x00200000u, kuProjectFlag0 = 0x80u;

	// An effect of no sources lasting fLifeTime seconds, looping or not.
	explicit Kelvo_PFX_Effect_Template(f32 fLifeTime = 1.0f, bool bLooping = false);
	Kelvo_PFX_Effect_Template(Kelvo_Chunk_Stream& rxStream, s32 iVersion);
	~Kelvo_PFX_Effect_Template();
	Kelvo_PFX_Effect_Template(const Kelvo_PFX_Effect_Template&) = delete;
	Kelvo_PFX_Effect_Template& operator=(const Kelvo_PFX_Effect_Template&) = delete;

	bool HasFlag(u32 uFlag) const { return (m_uFlags & uFlag) != 0; }
	bool IsLooping() const { return HasFlag(kuLooping); }

	u32 m_uNumSources = 0;
	Kelvo_PFX_Effect_SourceProperties* m_pxSources = nullptr; // owned; null without sources
	Kelvo_Graph<Kelvo_RGBA> m_xPhotonColour;
	Kelvo_Graph<f32> m_xPhotonRadius;
	s32 m_iPhotonPerParticleSource = -1;
	f32 m_fLifeTime = 1.0f; // seconds
	Kelvo_PFX_Effect_SoundProperties* m_pxSound = nullptr; // owned; null without sounds
	u32 m_uSoundEvent = 0;
	u32 m_uFlags = 0;
	u32 m_uNumInstances = 0;
};
