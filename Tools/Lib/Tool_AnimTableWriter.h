#pragma once
// Writes animation-table chunks: ATBL (one page: its grid in the header, the table's hash, a parent
// when given, the state hash, the hashes, and from version 5 with flag 0x1 the flag bytes) and ATEX (a
// whole table: its pages' hashes, and from version 1 with flag 0x1 their flag bytes).
#include <optional>
#include <vector>

#include "Tools/Lib/Tool_ChunkWriter.h"

class Tool_AnimTableWriter
{
public:
	struct Page
	{
		s32 m_iPrimaryStates = 0;
		s32 m_iSecondaryStates = 0;
		std::vector<u32> m_auHashes; // primary state major
		std::vector<u8> m_aucFlags;	 // empty: no flag block
	};

	// One entry of an actor's table: its primary state (the entry's number), the animation's hash and
	// the flag byte (0x80 mirrored, 0x40 reversed).
	struct ActorEntry
	{
		u32 m_uEntry;
		u32 m_uHash;
		u8 m_ucFlags = 0;
	};
	// An actor's page: 128 primary states by one secondary state, the entries given and every other
	// unfilled (0); a flag block when an entry has flags.
	static Page ActorPage(const std::vector<ActorEntry>& axEntries);

	static void WriteATBL(Tool_ChunkWriter& rxOut, s32 iVersion, u32 uTableHash, std::optional<u32> xParentHash,
						  u32 uStateHash, const Page& rxPage);
	// Flags are written when every page has some and the version takes them.
	static void WriteATEX(Tool_ChunkWriter& rxOut, s32 iVersion, u32 uTableHash, s32 iPrimaryStates, s32 iSecondaryStates,
						  const std::vector<Page>& axPages);
};
