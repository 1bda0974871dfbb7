#pragma once
// What one particle looks like over its life: colour, size, rotation and size variation over its
// normalised age, its blending, lifetime, texture and texture frames, its fades by camera distance.
// Read from an FXPT chunk's body (after the name) version by version; a count that does not fit the
// bytes left fails the stream, and the reader then refuses the template.
#include "Kelvo/Independent/Core/Kelvo_Graph.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_TextureFrame.h"

class Kelvo_Chunk_Stream;
struct Kelvo_PFX_QueuedRenderCommand;

class Kelvo_PFX_Particle_Template
{
public:
	// The flag word, the first flag at the most significant bit.
	static constexpr u32 kuUseLighting = 0x80000000u, kuUseMotionBlur = 0x40000000u, kuUseRandomRotation = 0x20000000u,
						 kuLoopAnimation = 0x10000000u, kuUseFPS = 0x08000000u, kuUseVelocityDependentRotation = 0x04000000u,
						 kuAlwaysVertical = 0x02000000u, kuAlwaysHorizontal = 0x01000000u, kuRandomTextureOrient = 0x00800000u,
						 ku3DRotation = 0x00400000u, kuMirrorRotation = 0x00200000u, kuAlwaysExport = 0x00100000u, kuAlignEffectX = 0x00080000u,
						 kuAlignEffectY = 0x00040000u, kuAlignEffectZ = 0x00020000u, kuFixedRotation = 0x00010000u,
						 kuNearCameraFade = 0x00008000u, kuRandomLifetime = 0x00004000u, kuUseSizeScale = 0x00002000u, kuPreLighting = 0x00001000u,
						 kuFarCameraFade = 0x00000800u, kuCrossfadeTextureFrames = 0x00000400u, kuBillboardJustX = 0x00000100u,
						 kuBillboardJustY = 0x00000080u, kuUseUVAsAspect = 0x00000040u, kuLooped = 0x00000020u;
	static constexpr s32 kiTranslucencyHeatHaze = 11;
	static constexpr u32 kuTextureFrameBytes = 20;
	static constexpr const char* kszDefaultTextureName = "\\specialfx\\partclfx.tga";

	// An empty template (tests and tools fill it field by field).
	Kelvo_PFX_Particle_Template() = default;
	Kelvo_PFX_Particle_Template(Kelvo_Chunk_Stream& rxStream, s32 iVersion);
	~Kelvo_PFX_Particle_Template();
	Kelvo_PFX_Particle_Template(const Kelvo_PFX_Particle_Template&) = delete;
	Kelvo_PFX_Particle_Template& operator=(const Kelvo_PFX_Particle_Template&) = delete;

	bool HasFlag(u32 uFlag) const { return (m_uFlags & uFlag) != 0; }
	// A particle's life in seconds: the minimum, plus with random lifetimes the extra times the
	// fractional part of 10 x its seed.
	f32 GetLifetime(f32 fSeed) const;
	// The longest life any particle of the template can have.
	f32 GetLongestLifetime() const { return m_fMinLifetime + (HasFlag(kuRandomLifetime) ? m_fMaxLifetimeDiff : 0.0f); }

	// The two frames to blend at the normalised age and the weight of the first. By frames a second
	// (looping or held at the ends) or, without, by the frames' ages in order. False, with no frame,
	// for a template without frames.
	bool GetTextureFramesForCrossfadeAtTime(f32 fTime, const Kelvo_PFX_TextureFrame*& rpxFirst,
											const Kelvo_PFX_TextureFrame*& rpxSecond, f32& rfFirstWeight) const;

	Kelvo_Graph<Kelvo_RGBA> m_xColour;
	Kelvo_Graph<f32> m_xSize;
	Kelvo_Graph<f32> m_xRotation;
	Kelvo_Graph<f32> m_xSizeVariation;
	s32 m_eTranslucency = 0;
	f32 m_fMinLifetime = 0.0f;
	f32 m_fMaxLifetimeDiff = 0.0f;
	u32 m_uNumTextureFrames = 0;
	f32 m_fBlurLength = 0.0f;
	f32 m_fFixedRotation = 0.0f;
	f32 m_fLightingScale = 0.0f;
	u32 m_uNumFixedRotations = 0;
	f32 m_fNearFadeDistance = 0.0f, m_fNearZeroDistance = 0.0f;
	f32 m_fFarFadeDistance = 100.0f, m_fFarZeroDistance = 200.0f;
	f32 m_fFPS = 1.0f;
	s32 m_iTextureHandle = -1;
	Kelvo_PFX_TextureFrame* m_pxTextureFrames = nullptr; // owned; null without frames
	u32 m_uFlags = 0;
	f32 m_fVolumetricDepthScale = 0.0f;
	Kelvo_PFX_QueuedRenderCommand* m_pxRenderCommand = nullptr; // this template's queued draws, newest first
	// The texture name's hash without its extension (0 for no name).
	u32 m_uTextureHash = 0;
};
