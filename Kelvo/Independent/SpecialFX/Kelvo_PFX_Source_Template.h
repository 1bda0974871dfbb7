#pragma once
// How one emitter releases and moves particles: speed and direction with their spreads, release rate,
// gravity and turbulence over its age, the particle template it releases, its cycle and limits. Read
// from an FXST chunk's body (after the name) version by version.
#include "Kelvo/Independent/Core/Kelvo_Graph.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Chunk_Stream;

class Kelvo_PFX_Source_Template
{
public:
	// The flag word, the first flag at the most significant bit.
	static constexpr u32 kuUseWind = 0x80000000u, kuUseParticleDynamics = 0x40000000u, kuUseSourceDynamics = 0x20000000u,
						 kuUseTimeScale = 0x10000000u, kuMovePclesWithSource = 0x08000000u, kuBurst = 0x04000000u,
						 kuLooping = 0x02000000u, kuUseTurbulence = 0x01000000u, kuARPTS = 0x00800000u,
						 kuFixedAirResistance = 0x00400000u, kuDirectionalGravity = 0x00200000u,
						 kuPointGravity = 0x00100000u, kuInheritVelocity = 0x00080000u, kuUseRange = 0x00040000u,
						 kuPregenerate = 0x00020000u, kuUseSpeedScale = 0x00010000u, kuStopInstantly = 0x00008000u;

	// An empty template (tests and tools fill it field by field).
	Kelvo_PFX_Source_Template() = default;
	Kelvo_PFX_Source_Template(Kelvo_Chunk_Stream& rxStream, s32 iVersion);

	bool HasFlag(u32 uFlag) const { return (m_uFlags & uFlag) != 0; }

	Kelvo_Graph<f32> m_xSpeed;
	Kelvo_Graph<Kelvo_Vector_3> m_xAngle;
	Kelvo_Graph<f32> m_xSpeedSpread;
	Kelvo_Graph<Kelvo_Vector_3> m_xAngleSpread;
	Kelvo_Graph<f32> m_xReleaseRate;
	Kelvo_Graph<f32> m_xReleaseRand;
	Kelvo_Graph<f32> m_xGravityStrength;
	Kelvo_Graph<f32> m_xTurbulenceStrength;
	Kelvo_Vector_3 m_xGravityVector = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uParticleTemplateHash = 0;
	f32 m_fDuration = 0.0f;
	f32 m_fAirResistance = 0.0f;
	f32 m_fParticleBounce = 0.0f;
	f32 m_fSourceBounce = 0.0f;
	f32 m_fParticleFriction = 0.0f;
	f32 m_fTimeScale = 0.0f;
	f32 m_fVelocityInheritance = 0.0f;
	f32 m_fTurbulenceFrequency = 0.0f;
	f32 m_fRangeMin = 0.0f, m_fRangeMax = 0.0f;
	f32 m_fRangeDelayTime = 0.0f;
	u32 m_uMaxParticles = 0;
	s32 m_iSpawnSourceIndex = -1;
	u32 m_uFlags = 0;
};
