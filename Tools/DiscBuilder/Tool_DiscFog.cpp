/*
 * Turns one fog entry of the disc source into a fog chunk, settling the version first because it
 * decides which fields are read, then gathering flags and values and handing them to
 * Tool_FogChunkWriter once the entry is finished.
 */
#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <vector>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_FogChunkWriter.h"

// The level's fog: on or off, graph fog on or off, and from version 1 its values.
void Tool_WriteDiscFog(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const s32 iVersion = static_cast<s32>(rxEntry.Has("version") ? rxEntry.Field("version").Integer(0, 1) : 1);
	const u32 uFlags = (rxEntry.Bool("fog", true) ? Tool_FogChunkWriter::kuFlagFog : 0u) |
					   (rxEntry.Bool("graph fog", false) ? Tool_FogChunkWriter::kuFlagGraphFog : 0u);
	Tool_FogValues xValues;
	// With version 0 none of these fields is read, and the writer gets xValues as it was
	// constructed.
	if (iVersion == 1)
	{
		const std::vector<Tool_DiscValue> axColour = rxEntry.Array("colour", 3, 4);
		// A three-channel colour leaves the fourth element at its default.
		for (size_t i = 0; i < axColour.size(); ++i)
			xValues.m_afColour[i] = axColour[i].F32();
		xValues.m_fNearPlane = rxEntry.F32("near");
		xValues.m_fFarPlane = rxEntry.F32("far");
		xValues.m_fValueAtFarPlane = rxEntry.F32("far value", 1.0f);
		xValues.m_fSkyboxBlendFactor = rxEntry.F32("skybox blend", 0.0f);
		if (rxEntry.Has("graph point"))
		{
			const std::vector<Tool_DiscValue> axPoint = rxEntry.Array("graph point", 2, 2);
			xValues.m_afGraphPoint[0] = axPoint[0].F32();
			xValues.m_afGraphPoint[1] = axPoint[1].F32();
		}
	}
	rxEntry.Finish();
	Tool_FogChunkWriter::Write(rxOut, iVersion, uFlags, xValues);
}
