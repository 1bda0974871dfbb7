/*
 * Reads a level's attractors into a local Level and hands that to the attractor system only when
 * every part has passed, so a refused chunk changes nothing there. AttractorReader's methods share
 * one cursor and so must run in the body's order: links, compiled attractors, entity-relative
 * ones, tree. The order also serves the checks, as records are checked against the link table and
 * the tree against the number of compiled attractors.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Attractors.h"

#include <vector>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Body.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Attractors, KELVO_CHUNK_ATTRACTORS);

namespace
{
typedef Kelvo_Attractor_System::LevelAttractors Level;

// Type, radius, two nodes, ID and link count; then the normal and the flag word by version.
constexpr u32 kuLeastRecordBytes = 40;
// The parent's GUID and the two nodes in its frame.
constexpr u32 kuRelativeBytes = 28;

// 40 bytes in version 3, 52 in 5 and 56 in 6. The index of the first link is left out, as a record
// without links has none.
u32 LeastRecordBytes(s32 iVersion) { return kuLeastRecordBytes + (iVersion >= 5 ? 12 : 0) + (iVersion >= 6 ? 4 : 0); }

Kelvo_Vector_3 ReadVector(Kelvo_BE_Cursor& rxCursor)
{
	// x and y are read before the constructor call because C++ does not fix the order in which
	// arguments are evaluated.
	const f32 x = rxCursor.ReadF32(), y = rxCursor.ReadF32();
	return Kelvo_Vector_3(x, y, rxCursor.ReadF32());
}

class AttractorReader
{
public:
	AttractorReader(Kelvo_Chunk_Body& rxBody, s32 iVersion) : m_rxBody(rxBody), m_rxCursor(rxBody.Cursor()), m_iVersion(iVersion) {}

	bool ReadLinks(Level& rxLevel);
	template <class Attractor> bool ReadAttractors(std::vector<Attractor>& raxOut, const Level& rxLevel, const char* szKind);
	bool ReadTree(Level& rxLevel);

private:
	bool ReadCommon(Kelvo_Attractor_Compiled& rx, const Level& rxLevel, s32 i, const char* szKind);
	// ReadOwn and OwnBytes are picked by the record's type, so that ReadAttractors serves both
	// kinds; a compiled attractor has nothing beyond the shared fields.
	void ReadOwn(Kelvo_Attractor_Compiled&) {}
	void ReadOwn(Kelvo_Attractor_EntityRelative& rx)
	{
		rx.m_uParentGuid = m_rxCursor.ReadU32();
		rx.m_axRelativePosition[0] = ReadVector(m_rxCursor);
		rx.m_axRelativePosition[1] = ReadVector(m_rxCursor);
	}
	static u32 OwnBytes(const Kelvo_Attractor_Compiled*) { return 0; }
	static u32 OwnBytes(const Kelvo_Attractor_EntityRelative*) { return kuRelativeBytes; }

	Kelvo_Chunk_Body& m_rxBody;
	Kelvo_BE_Cursor& m_rxCursor;
	s32 m_iVersion;
};

bool AttractorReader::ReadLinks(Level& rxLevel)
{
	const u32 uNumLinks = m_rxCursor.ReadU32();
	const u8* pucLinks = m_rxCursor.TakeArray(uNumLinks, sizeof(u32));
	if (!pucLinks)
		return m_rxBody.Refuse("its %u links do not fit its %u bytes", uNumLinks, m_rxBody.GetSize());
	// Sized only after TakeArray has found the bytes, so that a corrupt count cannot ask for a
	// huge block.
	rxLevel.m_auLinks.resize(uNumLinks);
	for (u32 i = 0; i < uNumLinks; ++i)
		rxLevel.m_auLinks[i] = Kelvo_Endian::Load<u32>(pucLinks + 4 * i);
	return true;
}

// The fields both kinds share, up to the links: the record's links are checked against the table.
bool AttractorReader::ReadCommon(Kelvo_Attractor_Compiled& rx, const Level& rxLevel, s32 i, const char* szKind)
{
	rx.m_xType = m_rxCursor.ReadU32();
	rx.m_fRadius = m_rxCursor.ReadF32();
	rx.m_axNodes[0].m_xPosition = ReadVector(m_rxCursor);
	rx.m_axNodes[1].m_xPosition = ReadVector(m_rxCursor);
	rx.m_uID = m_rxCursor.ReadU32();
	rx.m_uNumLinks = m_rxCursor.ReadU32();
	if (rx.m_uNumLinks == 0)
		return true;
	const u32 uFirst = m_rxCursor.ReadU32();
	const u32 uTable = u32(rxLevel.m_auLinks.size());
	// Added in 64 bits: first link 0xFFFFFFFF with 2 links would wrap to 1 in 32 bits and pass. A
	// cursor that has run out is left for ReadAttractors to refuse.
	if (m_rxCursor.Ok() && u64(uFirst) + rx.m_uNumLinks > uTable)
		return m_rxBody.Refuse("%s attractor %d's %u links from %u run past its %u-entry link table", szKind, i,
							   rx.m_uNumLinks, uFirst, uTable);
	// The links' buffer moves to the system with its entries in place.
	rx.m_puLinks = rxLevel.m_auLinks.data() + uFirst;
	return true;
}

template <class Attractor>
bool AttractorReader::ReadAttractors(std::vector<Attractor>& raxOut, const Level& rxLevel, const char* szKind)
{
	const s32 iCount = m_rxCursor.ReadS32();
	const u32 uLeast = LeastRecordBytes(m_iVersion) + OwnBytes(static_cast<Attractor*>(nullptr));
	// The least size bounds the count before the vector is sized: 10 compiled attractors of
	// version 6 need at least 560 bytes.
	if (m_rxCursor.Failed() || iCount < 0 || u64(iCount) * uLeast > m_rxCursor.Remaining())
		return m_rxBody.Refuse("its %d %s attractors do not fit its %u bytes", iCount, szKind, m_rxBody.GetSize());
	raxOut.resize(size_t(iCount));
	for (s32 i = 0; i < iCount; ++i)
	{
		Attractor& rx = raxOut[size_t(i)];
		if (!ReadCommon(rx, rxLevel, i, szKind))
			return false;
		ReadOwn(rx);
		if (m_iVersion >= 5)
			rx.m_xNormal = ReadVector(m_rxCursor);
		rx.m_uFlags = m_iVersion >= 6 ? m_rxCursor.ReadU32() : Kelvo_Attractor_Data::kuFlagEnabled;
		// Still needed after the count check, since each record with links takes 4 bytes more than
		// the least size.
		if (m_rxCursor.Failed())
			return m_rxBody.Refuse("%s attractor %d of %d is cut short", szKind, i, iCount);
	}
	return true;
}

bool AttractorReader::ReadTree(Level& rxLevel)
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_MODULE);
	const bool bRead = rxLevel.m_xTree.ReadTreeAndNodesFromChunkStream(m_rxCursor);
	// Popped before the result is looked at, so that a bad tree leaves the resource stack
	// balanced.
	Kelvo_ResourceAllocator::PopResource();
	if (!bRead)
		return m_rxBody.Refuse("its attractor tree is bad");
	// N nodes have N + 1 leaves, each naming a compiled attractor; a tree of no nodes may stand over none.
	const u64 uLeaves = u64(rxLevel.m_xTree.m_uNumberOfNodes) + 1;
	const u64 uCompiled = rxLevel.m_axCompiled.size();
	// 7 nodes have 8 leaves and so need at least 8 compiled attractors.
	if (rxLevel.m_xTree.m_uNumberOfNodes != 0 && uLeaves > uCompiled)
		return m_rxBody.Refuse("its tree's %llu leaves are more than its %llu compiled attractors",
							   static_cast<unsigned long long>(uLeaves), static_cast<unsigned long long>(uCompiled));
	return true;
}
} // namespace

bool Kelvo_Chunk_Attractors::Process(int iFileHandle) const
{
	Kelvo_Chunk_Body xBody(iFileHandle, *this, sizeof(*this), "ATRT");
	if (!xBody.IsValid())
		return false;
	const s32 iVersion = Version;
	if (iVersion < kiOldestVersion)
		return xBody.Refuse("version %d is older than %d", iVersion, kiOldestVersion);
	Kelvo_Attractor_System* pxSystem = Kelvo_Attractor_System::s_pxInstance;
	if (!pxSystem)
		return xBody.Refuse("no attractor system is running");
	if (pxSystem->HoldsAttractors())
		return xBody.Refuse("the level's attractors are loaded already");

	// Every record is read and checked before the system takes any.
	Level xLevel;
	AttractorReader xReader(xBody, iVersion);
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_ATTRACTORS);
	// The chain stops at the first refusal, which has logged its line, and still reaches the pop
	// below. Version 3 has no entity-relative count: its tree follows the compiled attractors
	// directly.
	const bool bRead = xReader.ReadLinks(xLevel) && xReader.ReadAttractors(xLevel.m_axCompiled, xLevel, "compiled") &&
					   (iVersion < 4 || xReader.ReadAttractors(xLevel.m_axRelative, xLevel, "entity-relative")) &&
					   xReader.ReadTree(xLevel);
	if (bRead)
		pxSystem->TakeLevelAttractors(xLevel);
	Kelvo_ResourceAllocator::PopResource();
	return bRead;
}
