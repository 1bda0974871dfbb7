/*
 * Lays out the animation-table chunks as words sent between Begin and End. ActorPage turns a
 * sparse entry list into a full page, which either chunk can carry. Both chunk methods decide once
 * whether flag bytes go out, and that one answer sets the 0x1 in Begin and the trailing block, so
 * the two agree.
 */
#include "Tools/Lib/Tool_AnimTableWriter.h"

namespace
{
void WriteFlags(Tool_ChunkWriter& rxOut, const std::vector<u8>& aucFlags, u32 uStart)
{
	for (u8 ucFlags : aucFlags)
		rxOut.U8(ucFlags);
	// Padding counts from the chunk's start, not the file's: 6 bytes past a multiple of 4 gives 2,
	// and the outer % 4 turns a 4 into 0 when already aligned.
	rxOut.Fill((4 - (rxOut.Position() - uStart) % 4) % 4);
}
} // namespace

Tool_AnimTableWriter::Page Tool_AnimTableWriter::ActorPage(const std::vector<ActorEntry>& axEntries)
{
	constexpr s32 kiEntries = 128;
	Page xPage;
	xPage.m_iPrimaryStates = kiEntries;
	xPage.m_iSecondaryStates = 1;
	xPage.m_auHashes.assign(kiEntries, 0u);
	std::vector<u8> aucFlags(kiEntries, 0);
	bool bFlags = false;
	for (const ActorEntry& rxEntry : axEntries)
	{
		// Entries of 128 and up are dropped; of two with the same number, the later wins.
		if (rxEntry.m_uEntry >= u32(kiEntries))
			continue;
		xPage.m_auHashes[rxEntry.m_uEntry] = rxEntry.m_uHash;
		aucFlags[rxEntry.m_uEntry] = rxEntry.m_ucFlags;
		bFlags = bFlags || rxEntry.m_ucFlags != 0;
	}
	if (bFlags)
		xPage.m_aucFlags = aucFlags;
	return xPage;
}

void Tool_AnimTableWriter::WriteATBL(Tool_ChunkWriter& rxOut, s32 iVersion, u32 uTableHash, std::optional<u32> xParentHash,
									 u32 uStateHash, const Page& rxPage)
{
	const bool bFlags = iVersion >= 5 && !rxPage.m_aucFlags.empty();
	const u32 uStart = rxOut.Position();
	rxOut.Begin("ATBL", iVersion, bFlags ? 0x1 : 0).S32(rxPage.m_iPrimaryStates).S32(rxPage.m_iSecondaryStates).U32(uTableHash);
	// A given parent takes two words, even when its hash is 0; none takes a single 0.
	if (xParentHash)
		rxOut.U32(0x068721D7).U32(*xParentHash);
	else
		rxOut.U32(0);
	rxOut.U32(uStateHash);
	for (u32 uHash : rxPage.m_auHashes)
		rxOut.U32(uHash);
	if (bFlags)
		WriteFlags(rxOut, rxPage.m_aucFlags, uStart);
	rxOut.End();
}

void Tool_AnimTableWriter::WriteATEX(Tool_ChunkWriter& rxOut, s32 iVersion, u32 uTableHash, s32 iPrimaryStates,
									 s32 iSecondaryStates, const std::vector<Page>& axPages)
{
	// Starts false without pages, since the loop below can only clear it; one page without flags
	// drops them for all.
	bool bFlags = iVersion >= 1 && !axPages.empty();
	for (const Page& rxPage : axPages)
		bFlags = bFlags && !rxPage.m_aucFlags.empty();
	const u32 uStart = rxOut.Position();
	rxOut.Begin("ATEX", iVersion, bFlags ? 0x1 : 0).U32(uTableHash).S32(s32(axPages.size())).S32(iPrimaryStates).S32(iSecondaryStates);
	for (const Page& rxPage : axPages)
		for (u32 uHash : rxPage.m_auHashes)
			rxOut.U32(uHash);
	if (bFlags)
	{
		// Gathered into one run so that padding comes once, after the last page.
		std::vector<u8> aucAll;
		for (const Page& rxPage : axPages)
			aucAll.insert(aucAll.end(), rxPage.m_aucFlags.begin(), rxPage.m_aucFlags.end());
		WriteFlags(rxOut, aucAll, uStart);
	}
	rxOut.End();
}
