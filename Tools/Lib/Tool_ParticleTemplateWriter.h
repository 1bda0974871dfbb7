#pragma once
// Writes the particle system's template chunks as the engine reads them (each chunk alone, without a
// file header): FXPT (particle template,
// versions 9 to 13), FXST (source template, 4 and 5) and FXET (effect template, 2 to 14), each a
// standard header, the name hash, the name and the body of its version; and the curve record in its
// four forms (a legacy count of skipped control points, 10000, 10001 with 12 more bytes, 10002 and
// later with one ignored word), samples of 1, 3 or 4 floats each.
#include <string>
#include <vector>

#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_ParticleEffectWriter.h"

class Tool_ParticleTemplateWriter
{
public:
	typedef std::vector<u8> Bytes;

	struct Curve
	{
		u32 m_uForm = 10002;		// the leading word: below 10000 the count of skipped points itself
		u32 m_uPoints = 0;			// control points written (and skipped by the reader) for 10000, 10001
		u32 m_uElementFloats = 1;	// 1 (float), 3 (vector) or 4 (colour)
		std::vector<f32> m_afSamples; // m_uElementFloats a sample
	};

	struct TextureFrame
	{
		f32 m_afUVs[4];
		f32 m_fTime;
	};

	struct Particle
	{
		s32 m_iVersion = 13;
		std::string m_xName = "particle";
		Curve m_xColour = {10002, 0, 4, {1.0f, 1.0f, 1.0f, 1.0f}};
		Curve m_xSize = {10002, 0, 1, {1.0f}};
		Curve m_xRotation = {10002, 0, 1, {0.0f}};
		Curve m_xSizeVariation = {10002, 0, 1, {0.0f}};
		std::vector<TextureFrame> m_axFrames;
		s32 m_iTranslucency = 0;
		f32 m_fMinLifetime = 1.0f, m_fMaxLifetimeDiff = 0.0f, m_fBlurLength = 0.0f, m_fFixedRotation = 0.0f;
		u32 m_uNumFixedRotations = 0;
		f32 m_fLightingScale = 1.0f, m_fNearFadeDistance = 0.0f, m_fNearZeroDistance = 0.0f;
		u32 m_uFlags = 0;
		f32 m_fFarFadeDistance = 100.0f, m_fFarZeroDistance = 200.0f; // from version 10
		f32 m_fFPS = 1.0f;											  // from version 11
		std::string m_xTexture = "\\specialfx\\partclfx.tga";		  // from version 12
		f32 m_fVolumetricDepthScale = 0.0f;							  // from version 13
	};

	struct Source
	{
		s32 m_iVersion = 5;
		std::string m_xName = "source";
		Curve m_xSpeed = {10002, 0, 1, {1.0f}};
		Curve m_xAngle = {10002, 0, 3, {0.0f, 0.0f, 0.0f}};
		Curve m_xSpeedSpread = {10002, 0, 1, {0.0f}};
		Curve m_xAngleSpread = {10002, 0, 3, {0.0f, 0.0f, 0.0f}};
		Curve m_xReleaseRate = {10002, 0, 1, {10.0f}};
		Curve m_xReleaseRand = {10002, 0, 1, {0.0f}};
		Curve m_xGravityStrength = {10002, 0, 1, {0.0f}};
		Curve m_xTurbulenceStrength = {10002, 0, 1, {0.0f}};
		f32 m_afGravityVector[3] = {0.0f, -1.0f, 0.0f};
		u32 m_uParticleTemplateHash = 0;
		// Duration, air resistance, particle bounce, source bounce, particle friction, time scale,
		// velocity inheritance, turbulence frequency, range min, range max, range delay time.
		f32 m_afValues[11] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 100.0f, 0.0f};
		u32 m_uMaxParticles = 64;
		s32 m_iSpawnSourceIndex = -1; // from version 5
		u32 m_uFlags = 0;
	};

	struct Emitter
	{
		u32 m_uTemplate = 0;
		f32 m_afOffset[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afOrient[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
		f32 m_afVelocity[3] = {0.0f, 0.0f, 0.0f};
		f32 m_fTimeOffset = 0.0f;
		Tool_ParticleEffectWriter::Volume m_xVolume;
		s32 m_iOrientationID = 0;
	};

	struct Effect
	{
		s32 m_iVersion = 14;
		std::string m_xName = "effect";
		Curve m_xPhotonColour = {10002, 0, 4, {1.0f, 1.0f, 1.0f, 1.0f}};
		Curve m_xPhotonRadius = {10002, 0, 1, {1.0f}};
		s32 m_iPhotonPerParticleSource = -1; // from version 13
		std::vector<Emitter> m_axEmitters;
		f32 m_fLifeTime = 1.0f;
		// The sound block from version 10: pitch, from 11 ranges and volume, from 12 delays, the names.
		f32 m_fMinPitch = 1.0f, m_fMaxPitch = 1.0f, m_fInnerRange = 1.0f, m_fOuterRange = 20.0f, m_fVolume = 1.0f;
		f32 m_fMinTimeDelay = 0.0f, m_fMaxTimeDelay = 0.0f;
		std::vector<std::string> m_axSounds;
		u32 m_uFlags = 0;
		u32 m_uInstances = 0; // from version 7: the instance block, 8 bytes each
		u32 m_uSoundEvent = 0; // from version 14
	};

	static Bytes CurveRecord(const Curve& rxCurve);
	static void WriteCurve(Tool_ChunkWriter& rxOut, const Curve& rxCurve);
	static Bytes ParticleChunk(u32 uNameHash, const Particle& rxParticle);
	static Bytes SourceChunk(u32 uNameHash, const Source& rxSource);
	static Bytes EffectChunk(u32 uNameHash, const Effect& rxEffect);
};
