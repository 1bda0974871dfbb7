/*
 * Reads a source template by passing the header, its size and its name hash to the shared template
 * reader, which gets AddSourceTemplate as the way into the registry.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Chunk_PFX_SourceTemp.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_TemplateReader.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_PFX_SourceTemp, KELVO_CHUNK_PFX_SOURCE_TEMP);

bool Kelvo_Chunk_PFX_SourceTemp::Process(int iFileHandle) const
{
	return Kelvo_PFX_ReadTemplate<Kelvo_PFX_Source_Template>(iFileHandle, *this, sizeof(*this), m_uNameHash, "FXST",
															   &Kelvo_PFX_System::AddSourceTemplate);
}
