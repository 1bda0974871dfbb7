#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <vector>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_LightingChunkWriter.h"

// The level's light: the world's ambient colour (20 a channel when not given), the entities' ambient
// colour and the lights, each with its position, colour, brightness (0 to 255) and range, lighting
// entities and the world.
void Tool_WriteDiscLights(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	Tool_LightingChunkWriter::Lights xLights;
	const auto ReadColour = [&](const char* szName, f32* pfOut) {
		if (rxEntry.Has(szName))
		{
			const std::vector<Tool_DiscValue> axColour = rxEntry.Array(szName, 3, 3);
			for (size_t i = 0; i < 3; ++i)
				pfOut[i] = axColour[i].F32();
		}
	};
	ReadColour("ambient", xLights.m_afAmbient);
	ReadColour("entity ambient", xLights.m_afEntityAmbient);
	for (const Tool_DiscValue& rxSource : rxEntry.Array("lights", 0, 2048))
	{
		Tool_DiscObject xSource = rxSource.Object();
		Tool_LightingChunkWriter::Light xLight;
		xLight.m_xPosition = xSource.Vector3("position");
		const std::vector<Tool_DiscValue> axColour = xSource.Array("colour", 3, 3);
		for (size_t i = 0; i < 3; ++i)
			xLight.m_afColour[i] = axColour[i].F32();
		xLight.m_fBrightness = xSource.F32("brightness", 255.0f);
		xLight.m_fRange = xSource.F32("range");
		xLight.m_uFlags = 0x20000000 | 0x10000000; // lights entities and the world
		xSource.Finish();
		xLights.m_axLights.push_back(xLight);
	}
	rxEntry.Finish();
	Tool_LightingChunkWriter::WriteLights(rxOut, xLights);
}
