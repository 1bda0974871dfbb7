/*
 * Loads animation tables into the shared store Kelvo_AnimTable_System::s_xHandler, either one page
 * at a time or as a whole table. Both readers take the body through a buffer and a cursor, and
 * check the counts against the bytes left before they make a table, so a grid that does not fit
 * leaves the store as it was. A refusal writes a load-log line and returns false; a declined
 * chunk, such as one already loaded, returns false without a line.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_AnimationTable.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_AnimationTable, KELVO_CHUNK_ANIMATIONTABLE);
KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_ExportedAnimationTable, KELVO_CHUNK_EXPORTEDANIMATIONTABLE);

namespace
{
// Returns nothing, so callers write "return Refuse(...), false". They take uBodyStart before
// making the body buffer, so the line names where the body begins however far reading has got.
void Refuse(int iFileHandle, u32 uBodyStart, const char* szTag, const char* szWhy)
{
	Kelvo_LogLoadFault(Kelvo_FileAccess::GetFilename(iFileHandle), uBodyStart, "chunk %s refused: %s", szTag, szWhy);
}

// Whether uPages grids of P x S entries, 4 bytes each and a flag byte each with bFlags, lie within the
// bytes left. Counted so that nothing wraps: the counts are each below 2^31, and the pages are
// compared by division.
bool PagesFit(u64 uPages, u64 uPrimary, u64 uSecondary, bool bFlags, size_t uRemaining)
{
	// For 2 pages of 10 x 20 entries with flags, uGrid is 200 and an entry takes 5 bytes: 2000
	// bytes left give 2000 / 5 / 200 = 2 and fit, 1999 give 1 and do not. An empty grid passes
	// first, which also keeps the division from a zero divisor.
	const u64 uGrid = uPrimary * uSecondary, uEntryBytes = bFlags ? 5 : 4;
	return uGrid == 0 || uPages == 0 || uPages <= u64(uRemaining) / uEntryBytes / uGrid;
}
} // namespace

bool Kelvo_Chunk_AnimationTable::Process(int iFileHandle) const
{
	if (Size == sizeof(*this))
		return true;
	const u32 uBodyStart = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	const s32 iPrimary = NumberOfPrimaryStates, iSecondary = NumberOfSecondaryStates;
	if (!xBody.IsValid())
		return Refuse(iFileHandle, uBodyStart, "ATBL", "its body is cut short"), false;
	// The signs are tested before the casts to u64, where -1 would become a huge count.
	if (iPrimary < 0 || iSecondary < 0)
		return Refuse(iFileHandle, uBodyStart, "ATBL", "a negative grid"), false;
	const bool bFlags = Version >= kiVersionWithFlags && (Flags & kuFlagHasFlags);
	const u64 uEntries = u64(iPrimary) * u64(iSecondary);
	if (!Kelvo_AnimTable::GridFits(u64(iPrimary), u64(iSecondary)))
		return Refuse(iFileHandle, uBodyStart, "ATBL", "its grid has more entries than a table holds"), false;
	const u32 uHash = xCursor.ReadU32();
	const u32 uInherit = xCursor.ReadU32();
	const bool bInherits = uInherit == kuInheritWord;
	// The parent's hash is there only after the inherit word; otherwise the next word is already
	// the state hash.
	const u32 uParentHash = bInherits ? xCursor.ReadU32() : 0u;
	const u32 uStateHash = xCursor.ReadU32();
	if (xCursor.Failed() || !PagesFit(1, u64(iPrimary), u64(iSecondary), bFlags, xCursor.Remaining()))
		return Refuse(iFileHandle, uBodyStart, "ATBL", "its grid runs past the body"), false;

	Kelvo_AnimTable_Handler& rxStore = Kelvo_AnimTable_System::s_xHandler;
	// A table made by an earlier page is reused and may have another grid than this chunk, so P
	// and S below come from the table.
	Kelvo_AnimTable* pxTable = rxStore.GetTable(uHash);
	if (!pxTable)
		pxTable = rxStore.AddNewTable(uHash, u32(iPrimary), u32(iSecondary));
	if (!pxTable)
		return false;
	const Kelvo_AnimTable* pxParent = bInherits ? rxStore.GetTable(uParentHash) : nullptr;
	const u32 uPage = Kelvo_AnimTable_System::ConvertHashToAnimState(uStateHash);
	const u32 P = pxTable->m_uNoOfPrimaryStates, S = pxTable->m_uNoOfSecondaryStates;
	// In a table with entries, a page counts as loaded once its first entry is not 0. The range
	// and HasPage are tested first because that entry is read through the page's pointer.
	if (uPage < pxTable->m_uNoOfWeaponStates && pxTable->HasPage(uPage) &&
		(pxTable->m_appuAnimIDs[uPage][0] != 0 || pxTable->GetEntryCount() == 0))
		return false; // the page is loaded already
	// The parent's page goes in first so that the file's entries overwrite it; where the file has
	// 48, the parent's hash stays.
	if (pxParent)
	{
		if (P < pxParent->m_uNoOfPrimaryStates || S < pxParent->m_uNoOfSecondaryStates)
			return false;
		if (uPage < pxParent->m_uNoOfWeaponStates)
			for (u32 p = 0; p < pxParent->m_uNoOfPrimaryStates; ++p)
				for (u32 s = 0; s < pxParent->m_uNoOfSecondaryStates; ++s)
					pxTable->WriteEntry(uPage, p, s, pxParent->GetAnimationHash(uPage, p, s));
	}
	// The file's grid is read in its own shape into the table's.
	for (u32 p = 0; p < u32(iPrimary); ++p)
		for (u32 s = 0; s < u32(iSecondary); ++s)
		{
			const u32 uAnim = xCursor.ReadU32();
			if (uAnim != kuKeepEntry)
				pxTable->WriteEntry(uPage, p, s, uAnim);
		}
	if (bFlags && uPage < Kelvo_AnimTable::kuMaxPages)
	{
		// A block larger than the table's grid fills what fits; the rest is read past.
		std::vector<Kelvo_AnimTable_AnimFlags>& rxFlags = pxTable->FlagPage(uPage);
		for (u64 i = 0; i < uEntries; ++i)
		{
			const u8 ucFlags = xCursor.ReadU8();
			if (i < rxFlags.size())
				rxFlags[size_t(i)].m_ucAllFlags = ucFlags;
		}
	}
	return true;
}

bool Kelvo_Chunk_ExportedAnimationTable::Process(int iFileHandle) const
{
	const u32 uBodyStart = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	const u32 uHash = xCursor.ReadU32();
	const s32 iPages = xCursor.ReadS32(), iPrimary = xCursor.ReadS32(), iSecondary = xCursor.ReadS32();
	if (!xBody.IsValid() || xCursor.Failed())
		return Refuse(iFileHandle, uBodyStart, "ATEX", "its body is cut short"), false;
	if (iPages < 0 || iPrimary < 0 || iSecondary < 0)
		return Refuse(iFileHandle, uBodyStart, "ATEX", "a negative count"), false;
	const bool bFlags = Version >= kiVersionWithFlags && (Flags & kuFlagHasFlags) && iPages != 0;
	if (!Kelvo_AnimTable::GridFits(u64(iPrimary), u64(iSecondary)))
		return Refuse(iFileHandle, uBodyStart, "ATEX", "its grid has more entries than a table holds"), false;
	// This covers the reads in the loops below, hashes and flag bytes alike, so they run without
	// checks of their own.
	if (!PagesFit(u64(iPages), u64(iPrimary), u64(iSecondary), bFlags, xCursor.Remaining()))
		return Refuse(iFileHandle, uBodyStart, "ATEX", "its pages run past the body"), false;
	Kelvo_AnimTable_Handler& rxStore = Kelvo_AnimTable_System::s_xHandler;
	if (rxStore.GetTable(uHash))
		return false;
	Kelvo_AnimTable* pxTable = rxStore.AddNewTable(uHash, u32(iPrimary), u32(iSecondary));
	if (!pxTable || iPages == 0 || iPrimary == 0 || iSecondary == 0)
		return false;
	const u32 W = u32(iPages), P = u32(iPrimary), S = u32(iSecondary);
	if (W <= Kelvo_AnimTable::kuMaxPages)
		pxTable->WriteEntry(W - 1, P - 1, S - 1, 0);
	// Hashes lie page by page, then by primary state: in a 10 x 20 grid, entry (1, 2, 3) is hash 1
	// * 200 + 2 * 20 + 3 = 243. The flag bytes start after the last hash, so the hashes of every
	// page must be read first.
	for (u32 w = 0; w < W; ++w)
		for (u32 p = 0; p < P; ++p)
			for (u32 s = 0; s < S; ++s)
				pxTable->WriteEntry(w, p, s, xCursor.ReadU32());
	if (bFlags)
		// Pages beyond the second have no place: their bytes are read and dropped.
		for (u32 w = 0; w < W; ++w)
			for (u32 i = 0; i < P * S; ++i)
			{
				const u8 ucFlags = xCursor.ReadU8();
				if (w < Kelvo_AnimTable::kuMaxPages && w < pxTable->m_uNoOfWeaponStates)
					pxTable->FlagPage(w)[i].m_ucAllFlags = ucFlags;
			}
	return true;
}
