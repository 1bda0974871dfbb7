/*
 * Reads a particle template through the same shared reader as the other template chunks; only the
 * template type, the tag and the registry method that takes the template are its own.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Chunk_PFX_ParticleTemp.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_TemplateReader.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_PFX_ParticleTemp, KELVO_CHUNK_PFX_PCLE_TEMP);

bool Kelvo_Chunk_PFX_ParticleTemp::Process(int iFileHandle) const
{
	return Kelvo_PFX_ReadTemplate<Kelvo_PFX_Particle_Template>(iFileHandle, *this, sizeof(*this), m_uNameHash, "FXPT",
															   &Kelvo_PFX_System::AddParticleTemplate);
}
