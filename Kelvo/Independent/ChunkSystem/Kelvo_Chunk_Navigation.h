#pragma once
// "NAV1": the level's navigation graph. After the 24-byte header (the waypoint count N and the cover
// point count M): with waypoints, N waypoint records (a skipped word below version 11) then the
// connection count T and T connection records; with cover points, N per-waypoint cover counts (each
// with a skipped word below version 11, padded to 4), the index count K (padded to 4 from version
// 11), K indices and M cover points; with waypoints, the box tree; then the sections that the header's
// flags 0x1, 0x4 and 0x2 announce, read past.
//
// The graph is built apart and handed to the navigation handler whole, so that a chunk refused with a
// line in the load log leaves the handler as it was: a second graph for the level, a version above
// 13, counts out of range (N above 65535, T at 0x200000 or more, links or cover counts that do not sum
// to T or K), a connection or cover index outside the graph, a bad tree or a body cut short.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Navigation : Kelvo_Chunk_Header
{
	static constexpr s32 kiNewestVersion = 13;
	static constexpr u32 kuConnectionLimit = 0x200000;
	static constexpr u32 kuFlagPositions = 0x1;
	static constexpr u32 kuFlagTwentyFourByteRecords = 0x2;
	static constexpr u32 kuFlagEightByteRecords = 0x4;

	Kelvo_BE<s32> m_iNumWaypoints;
	Kelvo_BE<s32> m_iNumCoverpoints;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Navigation) == 24, "the NAV1 header is 24 bytes");
