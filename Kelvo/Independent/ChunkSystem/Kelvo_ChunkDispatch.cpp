#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

namespace
{
struct SortedIndex
{
	u32 m_auIDs[Kelvo_ChunkDispatch::NUM_ROWS];
	u8 m_aucRows[Kelvo_ChunkDispatch::NUM_ROWS];
};

// The table's IDs in ascending order with their rows, for a binary search per chunk.
constexpr SortedIndex MakeSortedIndex()
{
	SortedIndex xIndex{};
	for (u32 i = 0; i < Kelvo_ChunkDispatch::NUM_ROWS; ++i)
	{
		u32 j = i;
		for (; j > 0 && xIndex.m_auIDs[j - 1] > Kelvo_ChunkDispatch::s_axRows[i].m_uChunkID; --j)
		{
			xIndex.m_auIDs[j] = xIndex.m_auIDs[j - 1];
			xIndex.m_aucRows[j] = xIndex.m_aucRows[j - 1];
		}
		xIndex.m_auIDs[j] = Kelvo_ChunkDispatch::s_axRows[i].m_uChunkID;
		xIndex.m_aucRows[j] = u8(i);
	}
	return xIndex;
}

constexpr SortedIndex s_xIndex = MakeSortedIndex();

constexpr bool HasNoDuplicates()
{
	for (u32 i = 1; i < Kelvo_ChunkDispatch::NUM_ROWS; ++i)
	{
		if (s_xIndex.m_auIDs[i] == s_xIndex.m_auIDs[i - 1])
			return false;
	}
	return true;
}
static_assert(HasNoDuplicates(), "every dispatched ID appears once");

static_assert(Kelvo_ChunkDispatch::EMPTY_SLOT == Kelvo_ChunkDispatch::NUM_ROWS && Kelvo_ChunkDispatch::NUM_ROWS < 0xFF,
			  "a slot holds a row or the empty slot's stand-in");
static_assert(Kelvo_ChunkDispatch::FindRow(0) < 0, "the ID 0, which ends a file, is no row's");

// The first odd multiplier from the golden ratio's on that places every ID in a slot of its own.
constexpr Kelvo_ChunkDispatch::HashIndex MakeHashIndex()
{
	typedef Kelvo_ChunkDispatch D;
	for (u32 uMultiplier = 0x9E3779B1u;; uMultiplier += 2)
	{
		D::HashIndex xIndex{uMultiplier, {}, {}};
		for (u8& ruc : xIndex.m_aucRows)
			ruc = D::EMPTY_SLOT;
		for (u32 i = 0; i < D::NUM_ROWS; ++i)
			xIndex.m_auRowIDs[i] = D::s_axRows[i].m_uChunkID;
		bool bPerfect = true;
		for (u32 i = 0; i < D::NUM_ROWS && bPerfect; ++i)
		{
			u8& rucSlot = xIndex.m_aucRows[D::Slot(D::s_axRows[i].m_uChunkID, uMultiplier)];
			bPerfect = rucSlot == D::EMPTY_SLOT;
			rucSlot = u8(i);
		}
		if (bPerfect)
			return xIndex;
	}
}

constexpr Kelvo_ChunkDispatch::HashIndex s_xHashIndexValue = MakeHashIndex();

// The ID 0 ends a file: its slot must be an empty one, whose stand-in ID 0 it matches and whose chunks
// are never taken from the file's buffer, so that the loader's chunk loop hands it to the stream.
static_assert(s_xHashIndexValue.m_aucRows[Kelvo_ChunkDispatch::Slot(0, s_xHashIndexValue.m_uMultiplier)] ==
				  Kelvo_ChunkDispatch::EMPTY_SLOT,
			  "the ID 0's slot is empty");

// Each row's general step by its kind in the row's slot; the empty slots lead to the loader's step
// for IDs outside the table.
constexpr std::array<Kelvo_ChunkDispatch::StepSlot, 1u << Kelvo_ChunkDispatch::HASH_BITS> MakeStepSlots()
{
	typedef Kelvo_ChunkDispatch D;
	std::array<D::StepSlot, 1u << D::HASH_BITS> axSlots{};
	for (u32 uSlot = 0; uSlot < axSlots.size(); ++uSlot)
	{
		const u32 uRow = s_xHashIndexValue.m_aucRows[uSlot];
		if (uRow == D::EMPTY_SLOT)
		{
			axSlots[uSlot] = {0, D::NOT_IN_WINDOW, &D::StepOutsideTable, &D::PassOver};
			continue;
		}
		// Until a reader registers, every row's chunk is passed over after its header: a padding or
		// skipped row's header is the standard one.
		const KELVO_CHUNK_DISPATCH eKind = D::s_axRows[uRow].m_eKind;
		const u32 uHeaderLength = eKind == KELVO_CHUNK_DISPATCH_READER ? D::s_axRows[uRow].m_uHeaderLength
																	   : Kelvo_Chunk_Header::STANDARD_SIZE;
		axSlots[uSlot] = {D::s_axRows[uRow].m_uChunkID, uHeaderLength,
						  eKind == KELVO_CHUNK_DISPATCH_PADDING ? &D::StepPadding
						  : eKind == KELVO_CHUNK_DISPATCH_SKIP	? &D::StepPast
																: &D::StepReaderRow,
						  &D::PassOver};
	}
	return axSlots;
}
} // namespace

constinit const Kelvo_ChunkDispatch::HashIndex Kelvo_ChunkDispatch::s_xHashIndex = s_xHashIndexValue;
// Constant-initialised, so a registration never runs before it exists.
constinit Kelvo_ChunkReader Kelvo_ChunkDispatch::s_apfnReaders[Kelvo_ChunkDispatch::NUM_ROWS] = {};
constinit std::array<Kelvo_ChunkDispatch::StepSlot, 1u << Kelvo_ChunkDispatch::HASH_BITS>
	Kelvo_ChunkDispatch::s_axStepSlots = MakeStepSlots();
constinit Kelvo_ChunkDispatch::StepSlot Kelvo_ChunkDispatch::s_xOutsideTable = {
	0, Kelvo_Chunk_Header::STANDARD_SIZE, &Kelvo_ChunkDispatch::StepOutsideTable, &Kelvo_ChunkDispatch::PassOver};

bool Kelvo_ChunkDispatch::Register(u32 uChunkID, Kelvo_ChunkReader pfnReader, Kelvo_ChunkStep pfnStep)
{
	const int iRow = FindRowFast(uChunkID);
	if (iRow < 0 || s_axRows[iRow].m_eKind != KELVO_CHUNK_DISPATCH_READER)
		return false;
	s_apfnReaders[iRow] = pfnReader;
	StepSlot& rxSlot = s_axStepSlots[Slot(uChunkID, s_xHashIndex.m_uMultiplier)];
	rxSlot.m_pfnStep = pfnStep ? pfnStep : &StepReaderRow;
	// A reader with a step of its own copies the header before it reads anything, so it may be handed
	// the header where it lies in the file's buffer; any other reader is called through its row's
	// step, and a row without a reader passes its chunks over.
	rxSlot.m_uInWindowHeaderLength = pfnStep || !pfnReader ? s_axRows[iRow].m_uHeaderLength : NOT_IN_WINDOW;
	rxSlot.m_pfnInWindowReader = pfnStep && pfnReader ? pfnReader : &PassOver;
	return true;
}

void Kelvo_ChunkDispatch::StepReaderRow(Kelvo_Chunk_File_Stream& rxStream, Kelvo_Chunk_Header& rxHeader)
{
	// Only a table ID's chunk comes here.
	const int iRow = FindRowFast(rxHeader.ID);
	const Kelvo_ChunkReader pfnReader = s_apfnReaders[iRow];
	if (rxStream.ReadChunk_GetNextHeader(rxHeader, s_axRows[iRow].m_uHeaderLength) && pfnReader)
		pfnReader(reinterpret_cast<const u8*>(&rxHeader), rxStream.GetFileHandle());
	rxStream.ReadChunk_End();
}

void Kelvo_ChunkDispatch::StepPadding(Kelvo_Chunk_File_Stream& rxStream, Kelvo_Chunk_Header& rxHeader)
{
	if (rxStream.ReadChunk_GetNextHeader(rxHeader))
		Kelvo_FileAccess::SkipData(rxStream.GetFileHandle(), int(rxHeader.Size - Kelvo_Chunk_Header::STANDARD_SIZE));
	rxStream.ReadChunk_End();
}

void Kelvo_ChunkDispatch::StepPast(Kelvo_Chunk_File_Stream& rxStream, Kelvo_Chunk_Header& rxHeader)
{
	rxStream.ReadChunk_GetNextHeader(rxHeader);
	rxStream.ReadChunk_End();
}
