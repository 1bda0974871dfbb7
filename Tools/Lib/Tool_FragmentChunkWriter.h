#pragma once
// Writes the "FRAG" chunk as the engine reads it: the 16-byte header (ID stored "GARF", flag bit 0 an
// animated type), the fragment hash, the signed count of entries and the entries (shape hash,
// position, flags, quantity).
#include <vector>

#include "Tools/Lib/Tool_ChunkWriter.h"

struct Tool_FragmentEntry
{
	u32 m_uShapeHash = 0;
	f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
	u32 m_uFlags = 0; // bit 0 a fixed place, bit 1 the destroyed shape
	s32 m_iQuantity = 1;
};

class Tool_FragmentChunkWriter
{
public:
	static constexpr u32 kuAnimated = 1u << 0;
	static constexpr u32 kuFixedPlace = 1u << 0, kuDestroyedShape = 1u << 1;

	static void Write(Tool_ChunkWriter& rxOut, u32 uFragmentHash, u32 uFlags, const std::vector<Tool_FragmentEntry>& axEntries);
};
