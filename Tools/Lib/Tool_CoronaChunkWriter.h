#pragma once
// Writes the "CRNA" chunk as the engine reads it: the 16-byte header (ID stored "ANRC") and the
// signed count of coronas, then 4 zero bytes from version 1 and each corona: 12 zero bytes (from
// version 1), red, green, blue, radius, the texture's index in the file's own list (-1 none),
// position, direction, the flag word, its name (from version 2) and 4 zero bytes (from version 3).
#include <string>
#include <vector>

#include "Tools/Lib/Tool_ChunkWriter.h"

struct Tool_StaticCorona
{
	f32 m_afColour[3] = {1.0f, 1.0f, 1.0f};
	f32 m_fRadius = 0.5f;
	s32 m_iTexture = -1;
	f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
	f32 m_afDirection[3] = {0.0f, 0.0f, 1.0f};
	u32 m_uFlags = 0;
	std::string m_xName = "corona";
};

class Tool_CoronaChunkWriter
{
public:
	static constexpr u32 kuUseDirectionEffect = 1u << 31, kuDontFadeWithDistance = 1u << 30, kuDontFadeNear = 1u << 29,
						 kuUseModuleLinking = 1u << 28;

	static void Write(Tool_ChunkWriter& rxOut, s32 iVersion, const std::vector<Tool_StaticCorona>& axCoronas);
};
