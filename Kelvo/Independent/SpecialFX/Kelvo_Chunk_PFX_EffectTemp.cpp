/*
 * Reads an effect template by handing the chunk header, its size and its name hash to the shared
 * template reader, together with the registry method that takes the template.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Chunk_PFX_EffectTemp.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_TemplateReader.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_PFX_EffectTemp, KELVO_CHUNK_PFX_EFFECT_TEMP);

bool Kelvo_Chunk_PFX_EffectTemp::Process(int iFileHandle) const
{
	return Kelvo_PFX_ReadTemplate<Kelvo_PFX_Effect_Template>(iFileHandle, *this, sizeof(*this), m_uNameHash, "FXET",
															   &Kelvo_PFX_System::AddEffectTemplate);
}
