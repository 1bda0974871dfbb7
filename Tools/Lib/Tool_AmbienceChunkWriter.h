#pragma once
// Writes the ambience chunk "SBSN" in any of its versions 0 to 5: the header's zone count and flags,
// the default ambience, the zones (each version's fields) and the box tree over the zones' outer
// boxes, built as the engine builds its trees.
#include <optional>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

class Tool_ChunkWriter;

class Tool_AmbienceChunkWriter
{
public:
	struct Zone
	{
		std::string m_xFile; // empty: a silent zone
		f32 m_fVolume = 1.0f;
		Kelvo_Bounding_Box m_xInner{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
		Kelvo_Bounding_Box m_xOuter{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
		f32 m_afOrient[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // x, y, z, w
		u32 m_uMixer = 0;
	};
	struct Ambience
	{
		std::string m_xDefaultFile; // empty: no default ambience
		f32 m_fDefaultVolume = 1.0f;
		u32 m_uDefaultMixer = 0;
		u32 m_uFlags = 0;
		std::vector<Zone> m_axZones;
		// Spoilers: the words as written when given.
		std::optional<u32> m_oDefaultCount;
		std::optional<s32> m_oZoneCount;
	};

	static void Write(Tool_ChunkWriter& rxOut, const Ambience& xAmbience, s32 iVersion = 5);
};
