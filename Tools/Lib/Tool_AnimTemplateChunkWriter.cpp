/*
 * Writes templates one after another, each followed by its entries, with version words deciding
 * which fields appear. An entry does not store its own type: WriteEntry takes the template's, so
 * the template must be written first for the entries to be readable.
 */
#include "Tools/Lib/Tool_AnimTemplateChunkWriter.h"

#include "Tools/Lib/Tool_MathsWriter.h"

namespace
{
void WriteEntry(Tool_ChunkWriter& rxOut, u32 uType, const Tool_AnimTemplateEntry& rxEntry)
{
	rxOut.S32(rxEntry.m_iKindVersion).S32(rxEntry.m_iVersion);
	if (rxEntry.m_iVersion == 0)
		rxOut.U32(rxEntry.m_uFlags)
			.U32(rxEntry.m_uAnimHash)
			.U32(rxEntry.m_uAnimFileHash)
			.U32(rxEntry.m_uDeathAnimHash)
			.U32(rxEntry.m_uDeathAnimFileHash);
	// The two versions act separately: a non-zero kind version leaves out the kind's fields, while
	// the hashes above depend on the entry's own version.
	if (rxEntry.m_iKindVersion != 0)
		return;
	switch (uType)
	{
	case 0:
		rxOut.F32(rxEntry.m_fDuration).U32(rxEntry.m_uFidgetTemplateID);
		break;
	case 1:
		rxOut.F32(rxEntry.m_fDuration);
		break;
	case 2:
		for (f32 f : rxEntry.m_afOrientation)
			rxOut.F32(f);
		Tool_WriteVector(rxOut, rxEntry.m_xPosition);
		break;
	// Type 3, and any type above it, gets a weight.
	default:
		rxOut.F32(rxEntry.m_fWeight);
		break;
	}
}
} // namespace

void Tool_AnimTemplateChunkWriter::Write(Tool_ChunkWriter& rxOut, const std::vector<Tool_AnimTemplate>& axTemplates,
										 s32 iVersion)
{
	rxOut.Begin("QRAT", iVersion).U32(u32(axTemplates.size()));
	for (const Tool_AnimTemplate& rxTemplate : axTemplates)
	{
		rxOut.U32(rxTemplate.m_uType).S32(rxTemplate.m_iKindVersion).S32(rxTemplate.m_iVersion);
		if (rxTemplate.m_iVersion == 0)
		{
			rxOut.U32(rxTemplate.m_uUniqueID).String(rxTemplate.m_xName.c_str()).S32(s32(rxTemplate.m_axEntries.size()));
			for (const Tool_AnimTemplateEntry& rxEntry : rxTemplate.m_axEntries)
				WriteEntry(rxOut, rxTemplate.m_uType, rxEntry);
		}
		// Follows the entries and depends on the kind version alone, so it is written even when
		// the template's own version is not 0.
		if (rxTemplate.m_uType == 3 && rxTemplate.m_iKindVersion == 0)
			rxOut.F32(rxTemplate.m_fMaxFidgetDelay).F32(rxTemplate.m_fMinFidgetDelay).F32(rxTemplate.m_fTotalWeighting);
	}
	rxOut.End();
}
