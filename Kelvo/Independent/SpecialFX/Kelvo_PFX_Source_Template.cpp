/*
 * Fills an emitter template from a chunk stream in record order, with any failure left in the
 * stream's state for the caller to test.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source_Template.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"

namespace
{
constexpr s32 kiVersionSpawnSource = 5;
} // namespace

Kelvo_PFX_Source_Template::Kelvo_PFX_Source_Template(Kelvo_Chunk_Stream& rxStream, s32 iVersion)
{
	// The chain stops at the first graph that fails, and the fields below then keep their
	// defaults.
	if (!m_xSpeed.ProcessFromChunkStream(rxStream) || !m_xAngle.ProcessFromChunkStream(rxStream) ||
		!m_xSpeedSpread.ProcessFromChunkStream(rxStream) || !m_xAngleSpread.ProcessFromChunkStream(rxStream) ||
		!m_xReleaseRate.ProcessFromChunkStream(rxStream) || !m_xReleaseRand.ProcessFromChunkStream(rxStream) ||
		!m_xGravityStrength.ProcessFromChunkStream(rxStream) || !m_xTurbulenceStrength.ProcessFromChunkStream(rxStream))
		return;
	rxStream >> m_xGravityVector >> m_uParticleTemplateHash >> m_fDuration >> m_fAirResistance >> m_fParticleBounce >>
		m_fSourceBounce >> m_fParticleFriction >> m_fTimeScale >> m_fVelocityInheritance >> m_fTurbulenceFrequency >>
		m_fRangeMin >> m_fRangeMax >> m_fRangeDelayTime >> m_uMaxParticles;
	// A record below version 5 has no such word; reading one would swallow the flag word, so the
	// index stays -1.
	if (iVersion >= kiVersionSpawnSource)
		rxStream >> m_iSpawnSourceIndex;
	rxStream >> m_uFlags;
}
