/*
 * Rebuilds a level's navigation graph from its chunk. Process checks the header, NavReader fills a
 * NavGraph section by section through one shared cursor, and StoreGraph passes the finished arrays
 * to the navigation handler. A section starts where the one before it ended, so the reads must
 * keep the file's order and skip even the words they do not use. Until StoreGraph runs, the
 * NavGraph owns the arrays, so a refusal frees them and leaves the handler as it was.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Navigation.h"

#include <memory>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Body.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Navigation, KELVO_CHUNK_NAVIGATION);

namespace
{
typedef Kelvo_ChunkLoading_System Loader;

// The graph as it is read, handed to the handler only when the whole chunk is good.
struct NavGraph
{
	// Set by Process from the header before any reading, as is the cover point count; the
	// connection and index counts come from the body.
	u32 m_uNumWaypoints = 0;
	std::unique_ptr<Kelvo_AI_NavVertex[]> m_pxWaypoints;
	u32 m_uNumConnections = 0;
	std::unique_ptr<Kelvo_AI_NavConnection[]> m_pxConnections;
	std::unique_ptr<Kelvo_AI_PerVertexCoverpointData[]> m_pxPerVertex;
	u32 m_uNumIndices = 0;
	std::unique_ptr<u16[]> m_pusIndices;
	u32 m_uNumCoverpoints = 0;
	std::unique_ptr<Kelvo_AI_Coverpoint[]> m_pxCoverpoints;
	std::unique_ptr<Kelvo_AABB_Tree> m_pxTree;
};

// Reads the sections of the body into a NavGraph. ReadWaypoints must come before ReadConnections,
// which sums and links the waypoints' connection counts. A failed check returns false through
// Refuse, while a read past the end may only mark the cursor as failed, which Process tests at the
// end.
class NavReader
{
public:
	NavReader(Kelvo_Chunk_Body& rxBody, s32 iVersion, u32 uFlags)
		: m_rxBody(rxBody), m_rxCursor(rxBody.Cursor()), m_iVersion(iVersion), m_uFlags(uFlags)
	{
	}

	bool ReadWaypoints(NavGraph& rxGraph);
	bool ReadConnections(NavGraph& rxGraph);
	bool ReadCover(NavGraph& rxGraph);
	bool ReadTree(NavGraph& rxGraph);
	bool SkipTrailingSections();

private:
	Kelvo_Vector_3 ReadVector()
	{
		// x and y are read in their own declarations because the order in which constructor
		// arguments are evaluated is not fixed; only one read is left in the call.
		const f32 x = m_rxCursor.ReadF32(), y = m_rxCursor.ReadF32();
		return Kelvo_Vector_3(x, y, m_rxCursor.ReadF32());
	}
	// Moves to the next multiple of 4 from the start of the cursor's data: offset 6 skips 2 bytes,
	// offset 8 skips none thanks to the outer remainder.
	void PadTo4() { m_rxCursor.Skip((4 - m_rxCursor.Offset() % 4) % 4); }
	bool SkipSection(u32 uRecordBytes, const char* szWhat);

	Kelvo_Chunk_Body& m_rxBody;
	Kelvo_BE_Cursor& m_rxCursor;
	s32 m_iVersion;
	u32 m_uFlags;
};

bool NavReader::ReadWaypoints(NavGraph& rxGraph)
{
	// Position 12, radius 4, connection count 1, zone 1 and flags 2 make 20 bytes; older records
	// have 4 skipped bytes after the radius.
	const u32 uRecordBytes = m_iVersion < 11 ? 24 : 20;
	if (u64(rxGraph.m_uNumWaypoints) * uRecordBytes > m_rxCursor.Remaining())
		return m_rxBody.Refuse("its %u waypoints run past the chunk", rxGraph.m_uNumWaypoints);
	rxGraph.m_pxWaypoints.reset(new Kelvo_AI_NavVertex[rxGraph.m_uNumWaypoints]);
	for (u32 i = 0; i < rxGraph.m_uNumWaypoints; ++i)
	{
		Kelvo_AI_NavVertex& rxWaypoint = rxGraph.m_pxWaypoints[i];
		rxWaypoint.m_xPosition = ReadVector();
		rxWaypoint.m_fRadius = m_rxCursor.ReadF32();
		if (m_iVersion < 11)
			m_rxCursor.Skip(4);
		rxWaypoint.m_ucNumConnections = m_rxCursor.ReadU8();
		rxWaypoint.m_ucZone = m_rxCursor.ReadU8();
		rxWaypoint.m_usFlags = m_rxCursor.ReadU16();
		Loader::YieldBackgroundProcessing();
	}
	Loader::YieldBackgroundProcessing();
	return true;
}

bool NavReader::ReadConnections(NavGraph& rxGraph)
{
	const u32 uCount = m_rxCursor.ReadU32();
	if (m_rxCursor.Failed())
		return m_rxBody.Refuse("its connection count is cut short");
	if (uCount >= Kelvo_Chunk_Navigation::kuConnectionLimit)
		return m_rxBody.Refuse("its %u connections reach the limit of %u", uCount, Kelvo_Chunk_Navigation::kuConnectionLimit);
	// At most 65535 waypoints with 255 connections each give 16,711,425, so the sum fits 32 bits.
	// Equality with the count is what keeps the slices handed out below inside the array.
	u32 uOwned = 0;
	for (u32 i = 0; i < rxGraph.m_uNumWaypoints; ++i)
		uOwned += rxGraph.m_pxWaypoints[i].m_ucNumConnections;
	if (uOwned != uCount)
		return m_rxBody.Refuse("its waypoints own %u connections, not its %u", uOwned, uCount);
	// A record is a 2-byte waypoint index, 2 bytes of flags and a 4-byte length.
	if (u64(uCount) * 8 > m_rxCursor.Remaining())
		return m_rxBody.Refuse("its %u connections run past the chunk", uCount);
	rxGraph.m_uNumConnections = uCount;
	if (uCount != 0)
		rxGraph.m_pxConnections.reset(new Kelvo_AI_NavConnection[uCount]);
	for (u32 i = 0; i < uCount; ++i)
	{
		Kelvo_AI_NavConnection& rxConnection = rxGraph.m_pxConnections[i];
		rxConnection.m_usIndex = m_rxCursor.ReadU16();
		// Nothing blocks a connection before the level runs.
		rxConnection.m_usFlags = m_rxCursor.ReadU16() & u16(~Kelvo_AI_NavConnection::kusFlagBlocked);
		// The file's length is in metres: 2.5 becomes 250.
		const f32 fCentimetres = m_rxCursor.ReadF32() * 100.0f;
		// Checked here so that a stored connection always leads to a waypoint of this graph.
		if (rxConnection.m_usIndex >= rxGraph.m_uNumWaypoints)
			return m_rxBody.Refuse("connection %u leads to waypoint %u of %u", i, rxConnection.m_usIndex,
								   rxGraph.m_uNumWaypoints);
		// Lengths are kept in whole centimetres, truncated; one that does not fit them is bad data.
		if (!(fCentimetres >= 0.0f && fCentimetres < 65536.0f))
			return m_rxBody.Refuse("connection %u's length %g m is outside 0 to 655.35 m", i, double(fCentimetres / 100.0f));
		rxConnection.m_usLength = u16(fCentimetres);
		Loader::YieldBackgroundProcessing();
	}
	// Connections lie in waypoint order, so a running sum finds each waypoint's first one. Counts
	// of 2, 0 and 3 give the first waypoint entry 0, the second null and the third entry 2.
	u32 uNext = 0;
	for (u32 i = 0; i < rxGraph.m_uNumWaypoints; ++i)
	{
		Kelvo_AI_NavVertex& rxWaypoint = rxGraph.m_pxWaypoints[i];
		rxWaypoint.m_pxConnections = rxWaypoint.m_ucNumConnections ? &rxGraph.m_pxConnections[uNext] : nullptr;
		uNext += rxWaypoint.m_ucNumConnections;
	}
	Loader::YieldBackgroundProcessing();
	return true;
}

bool NavReader::ReadCover(NavGraph& rxGraph)
{
	const u32 uWaypoints = rxGraph.m_uNumWaypoints;
	// A 2-byte count padded to 4, after a skipped word in older versions.
	const u32 uRecordBytes = m_iVersion < 11 ? 8 : 4;
	if (u64(uWaypoints) * uRecordBytes > m_rxCursor.Remaining())
		return m_rxBody.Refuse("its %u cover lists run past the chunk", uWaypoints);
	if (uWaypoints != 0)
		rxGraph.m_pxPerVertex.reset(new Kelvo_AI_PerVertexCoverpointData[uWaypoints]);
	// Summed in 64 bits and compared with the index count below, which keeps each waypoint's slice
	// inside the index array. Without waypoints the sum is 0, so the index count must be 0 too.
	u64 uOwned = 0;
	for (u32 i = 0; i < uWaypoints; ++i)
	{
		if (m_iVersion < 11)
			m_rxCursor.Skip(4);
		rxGraph.m_pxPerVertex[i].m_usNumCoverpoints = m_rxCursor.ReadU16();
		uOwned += rxGraph.m_pxPerVertex[i].m_usNumCoverpoints;
		PadTo4();
		Loader::YieldBackgroundProcessing();
	}
	const u32 uIndices = m_rxCursor.ReadU32();
	if (m_iVersion >= 11)
		PadTo4();
	if (m_rxCursor.Failed())
		return m_rxBody.Refuse("its cover lists are cut short");
	if (uOwned != uIndices)
		return m_rxBody.Refuse("its waypoints own %llu cover indices, not its %u", static_cast<unsigned long long>(uOwned),
							   uIndices);
	// An index takes 2 bytes and a cover point 16: a position of 12, flags of 2 and two exit
	// bytes. Testing both together, before either array is allocated, bounds both allocations by
	// the chunk's size.
	if (u64(uIndices) * 2 + u64(rxGraph.m_uNumCoverpoints) * 16 > m_rxCursor.Remaining())
		return m_rxBody.Refuse("its %u cover indices and %u cover points run past the chunk", uIndices,
							   rxGraph.m_uNumCoverpoints);
	rxGraph.m_uNumIndices = uIndices;
	if (uIndices != 0)
		rxGraph.m_pusIndices.reset(new u16[uIndices]);
	for (u32 i = 0; i < uIndices; ++i)
	{
		rxGraph.m_pusIndices[i] = m_rxCursor.ReadU16();
		// An index equal to the count is already outside: with 10 cover points the last valid
		// index is 9.
		if (rxGraph.m_pusIndices[i] >= rxGraph.m_uNumCoverpoints)
			return m_rxBody.Refuse("cover index %u names cover point %u of %u", i, rxGraph.m_pusIndices[i],
								   rxGraph.m_uNumCoverpoints);
	}
	Loader::YieldBackgroundProcessing();
	if (rxGraph.m_uNumCoverpoints != 0)
		rxGraph.m_pxCoverpoints.reset(new Kelvo_AI_Coverpoint[rxGraph.m_uNumCoverpoints]);
	for (u32 i = 0; i < rxGraph.m_uNumCoverpoints; ++i)
	{
		Kelvo_AI_Coverpoint& rxCover = rxGraph.m_pxCoverpoints[i];
		rxCover.m_xCentre = ReadVector();
		rxCover.m_usFlags = m_rxCursor.ReadU16();
		rxCover.m_ucShortExits = m_rxCursor.ReadU8();
		rxCover.m_ucLongExits = m_rxCursor.ReadU8();
		Loader::YieldBackgroundProcessing();
	}
	// The same running sum as for the connections, here over the index array: counts of 3 and 2
	// start at entries 0 and 3.
	u32 uNext = 0;
	for (u32 i = 0; i < uWaypoints; ++i)
	{
		Kelvo_AI_PerVertexCoverpointData& rxCover = rxGraph.m_pxPerVertex[i];
		rxCover.m_pusCoverpoints = rxCover.m_usNumCoverpoints ? &rxGraph.m_pusIndices[uNext] : nullptr;
		uNext += rxCover.m_usNumCoverpoints;
	}
	Loader::YieldBackgroundProcessing();
	return true;
}

bool NavReader::ReadTree(NavGraph& rxGraph)
{
	rxGraph.m_pxTree = std::make_unique<Kelvo_AABB_Tree>();
	// The nodes' padding follows the file's running byte count, counted from the body's first byte.
	if (!rxGraph.m_pxTree->ReadFromChunkStream(m_rxCursor, rxGraph.m_uNumWaypoints, m_rxBody.FileOffset(0)))
		return m_rxBody.Refuse("its box tree over %u waypoints is bad", rxGraph.m_uNumWaypoints);
	Loader::YieldBackgroundProcessing();
	return true;
}

bool NavReader::SkipSection(u32 uRecordBytes, const char* szWhat)
{
	// The records are not kept, but their count must still fit the chunk, so a damaged trailing
	// section refuses the whole graph.
	const u32 uCount = m_rxCursor.ReadU32();
	if (!m_rxCursor.TakeArray(uCount, uRecordBytes))
		return m_rxBody.Refuse("its %u %s run past the chunk", uCount, szWhat);
	Loader::YieldBackgroundProcessing();
	return true;
}

bool NavReader::SkipTrailingSections()
{
	typedef Kelvo_Chunk_Navigation Nav;
	const u32 uPositionBytes = m_iVersion >= 13 ? 16 : 12;
	// The sections follow one another in this order, which is not the order of the flag values.
	// Changing it would take one section's records for another's count.
	if ((m_uFlags & Nav::kuFlagPositions) && !SkipSection(uPositionBytes, "extra positions"))
		return false;
	if ((m_uFlags & Nav::kuFlagEightByteRecords) && !SkipSection(8, "8-byte records"))
		return false;
	if ((m_uFlags & Nav::kuFlagTwentyFourByteRecords) && !SkipSection(24, "24-byte records"))
		return false;
	return true;
}

// Releases the arrays, so the graph no longer frees them. They are handed over and not copied,
// which keeps the pointers from waypoints into the connections, and from the cover lists into the
// indices, valid. The arrays of a section that was not read are passed as null.
void StoreGraph(NavGraph& rxGraph)
{
	Kelvo_AI_Navigation_Handler& rxHandler = Kelvo_AI_Navigation_System::s_xHandler;
	rxHandler.SetGraph(rxGraph.m_pxWaypoints.release(), u16(rxGraph.m_uNumWaypoints), rxGraph.m_pxConnections.release(),
					   rxGraph.m_uNumConnections, rxGraph.m_pxTree.release());
	rxHandler.SetCoverpoints(rxGraph.m_pxPerVertex.release(), rxGraph.m_uNumIndices, rxGraph.m_pusIndices.release(),
							 s32(rxGraph.m_uNumCoverpoints), rxGraph.m_pxCoverpoints.release());
}

// Runs the reads in file order. The waypoint sections and the tree are present only with waypoints
// and the cover section only with cover points, but the trailing sections depend on the flags
// alone and are tried even for an empty graph.
bool ReadGraph(NavReader& rxReader, NavGraph& rxGraph, bool bCover)
{
	if (rxGraph.m_uNumWaypoints != 0 && (!rxReader.ReadWaypoints(rxGraph) || !rxReader.ReadConnections(rxGraph)))
		return false;
	if (bCover && !rxReader.ReadCover(rxGraph))
		return false;
	if (rxGraph.m_uNumWaypoints != 0 && !rxReader.ReadTree(rxGraph))
		return false;
	return rxReader.SkipTrailingSections();
}
} // namespace

bool Kelvo_Chunk_Navigation::Process(int iFileHandle) const
{
	Kelvo_Chunk_Body xBody(iFileHandle, *this, sizeof(*this), "NAV1");
	if (!xBody.IsValid())
		return false;
	const s32 iVersion = Version;
	if (iVersion > kiNewestVersion)
		return xBody.Refuse("version %d is newer than %d", iVersion, kiNewestVersion);
	// A graph counts as loaded once the handler has at least one waypoint.
	if (Kelvo_AI_Navigation_System::s_xHandler.m_usNumWaypoints != 0)
		return xBody.Refuse("the level's navigation graph is loaded already");
	const s32 iWaypoints = m_iNumWaypoints, iCoverpoints = m_iNumCoverpoints;
	// The count is passed to the handler as a u16, and connections name waypoints by u16 index.
	if (iWaypoints < 0 || iWaypoints > 0xFFFF)
		return xBody.Refuse("its waypoint count %d is outside 0 to 65535", iWaypoints);
	// One more than the waypoint limit, because u16 indices 0 to 65535 can name 65536 cover
	// points.
	if (iCoverpoints < 0 || iCoverpoints > 0x10000)
		return xBody.Refuse("its cover point count %d is outside 0 to 65536", iCoverpoints);

	NavGraph xGraph;
	xGraph.m_uNumWaypoints = u32(iWaypoints);
	xGraph.m_uNumCoverpoints = u32(iCoverpoints);
	NavReader xReader(xBody, iVersion, Flags);
	// Pushed before the reads because they allocate the arrays that the handler will keep; the
	// single exit below pops it for good and bad chunks alike.
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_WAYPOINT);
	const bool bRead = ReadGraph(xReader, xGraph, iCoverpoints != 0);
	// Loops such as the one over waypoints do not test each read, so a cursor that failed along
	// the way is caught here, before anything is stored.
	if (bRead && xBody.Cursor().Failed())
		xBody.Refuse("its body is cut short");
	const bool bGood = bRead && xBody.Cursor().Ok();
	if (bGood)
		StoreGraph(xGraph);
	Kelvo_ResourceAllocator::PopResource();
	return bGood;
}
