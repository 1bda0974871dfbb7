#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"

#include <algorithm>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkFileMagic.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Cutscene.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

s32 Kelvo_ChunkLoading_System::s_iRecursionLevel = -1;
Kelvo_ProjectSpecificChunkParser Kelvo_ChunkLoading_System::ProjectSpecificChunkParser = nullptr;
Kelvo_ProjectSpecificInPlaceChunkParser Kelvo_ChunkLoading_System::s_pfnInPlaceParser = nullptr;
KELVO_CHUNKID Kelvo_ChunkLoading_System::s_eCurrentChunkID = KELVO_CHUNK_VOID;
f32 Kelvo_ChunkLoading_System::s_fUncompressedFileSize = 0.0f;

namespace
{
constexpr u32 FILE_HEADER_SIZE = KELVO_FILE_MAGIC_SIZE;
// The largest file position at which a chunk may end.
constexpr u32 MOST_END_POSITION = 0x7FFFFFFFu;

// A header record as long as the longest of the table, which every reader's record fits.
struct HeaderBuffer : Kelvo_Chunk_Header
{
	u8 m_aucMoreHeaderWords[Kelvo_ChunkDispatch::MAX_HEADER_LENGTH - Kelvo_Chunk_Header::STANDARD_SIZE];
};
static_assert(sizeof(HeaderBuffer) == Kelvo_ChunkDispatch::MAX_HEADER_LENGTH);

// The slot of an ID outside the table that the game parser's in-place form left unread: its further
// chunks in the file's buffer are passed over after their standard header.
constexpr Kelvo_ChunkDispatch::StepSlot s_xDeclined = {0, Kelvo_Chunk_Header::STANDARD_SIZE,
													   &Kelvo_ChunkDispatch::StepOutsideTable, &Kelvo_ChunkDispatch::PassOver};

bool GameParserTookChunk(Kelvo_ProjectSpecificChunkParser pfnParser, Kelvo_Chunk_File_Stream& rxStream,
						 Kelvo_Chunk_Header& rxHeader)
{
	if (!pfnParser)
		return false;
	pfnParser(&rxHeader, rxStream);
	return rxStream.GetState() == STREAM_READ_HEADER || rxStream.GetState() == STREAM_ERROR;
}
} // namespace

bool Kelvo_ChunkLoading_System::LoadKelvoFile(const char* szName, u8*)
{
	++s_iRecursionLevel;
	const int iFileHandle = Kelvo_FileAccess::Open(szName);
	if (iFileHandle < 0)
	{
		__Kelvo_LogfileOutput(FILELOADING_LOGFILE, "failed to load %s\n", szName ? szName : "(null)");
		--s_iRecursionLevel;
		return false;
	}
	const bool bLoaded = LoadKelvoFileMain(iFileHandle);
	Kelvo_FileAccess::Close(iFileHandle);
	--s_iRecursionLevel;
	return bLoaded;
}

// A file that cannot be a chunk file gets a line saying why: empty, too short for the header, or a
// header that is not one.
bool Kelvo_ChunkLoading_System::CheckFileHeader(Kelvo_Chunk_File_Stream& rxStream, int iFileHandle)
{
	char acHeader[FILE_HEADER_SIZE];
	if (rxStream.Read(FILE_HEADER_SIZE, acHeader) != FILE_HEADER_SIZE)
	{
		const u32 uLength = Kelvo_FileAccess::Platform_GetFileLength(iFileHandle);
		if (uLength == 0)
			Kelvo_LogLoadFault(rxStream.GetSourceName(), 0, "not a chunk file: the file is empty");
		else
			Kelvo_LogLoadFault(rxStream.GetSourceName(), 0, "not a chunk file: %u bytes, too short for its %u-byte header",
							   uLength, FILE_HEADER_SIZE);
		return false;
	}
	if (!Kelvo_MatchesFileMagic(acHeader, "Kelvo", 5))
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), 0, "not a chunk file: its header does not start with \"Kelvo\"");
		return false;
	}
	if (!Kelvo_MatchesFileMagic(acHeader, "KelvoCmp", FILE_HEADER_SIZE))
		return true;
	if (!Kelvo_FileAccess::SetCompressed(iFileHandle))
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), FILE_HEADER_SIZE, "compressed file with a bad code table");
		return false;
	}
	// The decoded file's own header, discarded unchecked.
	if (rxStream.Read(FILE_HEADER_SIZE, acHeader) != FILE_HEADER_SIZE)
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(), "compressed data ends before its header");
		return false;
	}
	return true;
}

bool Kelvo_ChunkLoading_System::LoadKelvoFileMain(int iFileHandle)
{
	Kelvo_Chunk_File_Stream xStream(iFileHandle);
	if (!CheckFileHeader(xStream, iFileHandle))
		return false;
	// A file's cutscene chunks belong to its own cutscenes only.
	Kelvo_Chunk_Cutscene::ResetReaderState();
	// A compressed file has no window of plain bytes: its chunks go through the stream one by one.
	if (Kelvo_FileAccess::IsCompressed(iFileHandle))
	{
		while (ProcessChunk(xStream) && xStream.GetState() != STREAM_ERROR)
		{
		}
		return true;
	}
	// A chunk that the file's buffer holds whole is taken where it lies there: its ID and size read
	// and checked in place, the reader handed its header there (a registered reader copies it first),
	// file access told only of the header's bytes before the reader reads the body through it, and
	// what the reader left skipped at its end. An ID outside the table is taken the same way through
	// the loader's own slot (the game parser's in-place form, or a reader that reads nothing). Every
	// other chunk goes through the stream: the ID 0, an ID outside the table while the game's parser
	// reads only through the stream, a row whose reader is called through its step, a chunk across
	// the buffer's end, and one whose size is below its header length or too large, which the
	// stream's checks refuse with their load-log lines.
	//
	// The buffer's chunks are taken in runs: the run's chunks are first found and checked one after
	// the other, and only those whose slot has a reader are noted, without a branch on the type; then
	// the noted readers are called in order, file access set to stand at each one's body first (what
	// the reader before left of its chunk passed with it, not skipped on its own). A chunk that
	// nobody reads (padding, tools data, a row without a reader) thus costs its header's checks alone,
	// and in a level whose chunk types come in any order the processor guesses a call's target wrong
	// only for the chunks that are read. A run ends at the first chunk that the buffer does not hold
	// whole with the next chunk's ID and size after it, or that its checks send to the stream; that
	// chunk then goes through the stream.
	//
	// An ID outside the table that the game parser's in-place form left unread is remembered (the
	// last one), and its further chunks that the buffer holds are passed over as nobody's.
	typedef Kelvo_FileAccess F;
	typedef Kelvo_ChunkDispatch D;
	struct Noted
	{
		u32 m_uOffset;		 // of the chunk from the run's start
		u32 m_uHeaderLength; // in the buffer
		Kelvo_ChunkReader m_pfnReader;
	};
	// No chunk taken from the buffer has the ID 0.
	u32 uDeclinedID = 0;
	constexpr u32 MOST_NOTED = 64;
	Noted axNoted[MOST_NOTED];
	for (;;)
	{
		const u8* const pucRun = F::s_apucWindow[iFileHandle];
		const u32 uWindowBytes = F::s_auWindowBytes[iFileHandle];
		const u32 uRunPosition = F::GetFilePosition(iFileHandle);
		// A chunk that would end past the largest position a chunk may end at is left to the stream's
		// checks: the run reaches no further.
		const u32 uLeft = std::min(uWindowBytes, MOST_END_POSITION - std::min(uRunPosition, MOST_END_POSITION));
		// A chunk is taken here only when the next one's ID and size follow it in the run, so that every
		// chunk found starts at least 8 bytes before the run's end (one check a chunk rather than two).
		// A run that stops before it has noted MOST_NOTED chunks stops at a chunk for the stream.
		u32 uOffset = 0, uNoted = 0;
		bool bToStream = true;
		if (uLeft >= 8)
		{
			const u32 uLastEnd = uLeft - 8;
			while (uNoted < MOST_NOTED)
			{
				const u8* const pucAt = pucRun + uOffset;
				const u32 uChunkID = Kelvo_Endian::Load<u32>(pucAt);
				const u32 uSize = Kelvo_Endian::Load<u32>(pucAt + 4);
				// The ID 0 meets its empty slot's stand-in ID, whose header length no size reaches.
				const D::StepSlot* const pxSlot = &D::s_axStepSlots[D::Slot(uChunkID, D::s_xHashIndex.m_uMultiplier)];
				const D::StepSlot* const pxOutside = uChunkID == uDeclinedID ? &s_xDeclined : &D::s_xOutsideTable;
				const D::StepSlot* const pxTake = pxSlot->m_uChunkID == uChunkID ? pxSlot : pxOutside;
				const u32 uHeaderLength = pxTake->m_uInWindowHeaderLength;
				if (!((uSize >= uHeaderLength) & (uSize <= uLastEnd - uOffset))) [[unlikely]]
					break;
				const Kelvo_ChunkReader pfnReader = pxTake->m_pfnInWindowReader;
				axNoted[uNoted] = {uOffset, uHeaderLength, pfnReader};
				uNoted += pfnReader != &D::PassOver;
				uOffset += uSize;
			}
			bToStream = uNoted < MOST_NOTED;
		}
		// Only the game parser's in-place form is the outside slot's reader that is noted.
		const Kelvo_ChunkReader pfnOutsideReader = D::s_xOutsideTable.m_pfnInWindowReader;
		bool bRunLeft = false;
		for (u32 i = 0; i < uNoted; ++i)
		{
			const Noted& rxNoted = axNoted[i];
			const u8* const pucAt = pucRun + rxNoted.m_uOffset;
			const u32 uBody = rxNoted.m_uOffset + rxNoted.m_uHeaderLength;
			// File access stands at the chunk's body, whatever the chunks before left unread.
			F::PlaceWithinWindow(iFileHandle, pucRun + uBody, uWindowBytes - uBody, uRunPosition + uBody);
			const u32 uChunkID = Kelvo_Endian::Load<u32>(pucAt);
			s_eCurrentChunkID = KELVO_CHUNKID(uChunkID);
			const bool bTaken = rxNoted.m_pfnReader(pucAt, iFileHandle);
			// Without a branch, as the choice of the declined slot above: whether a chunk is outside the
			// table follows its type, and the types may come in any order.
			const u32 uDeclines = 0u - u32((rxNoted.m_pfnReader == pfnOutsideReader) & !bTaken);
			uDeclinedID = (uChunkID & uDeclines) | (uDeclinedID & ~uDeclines);
			// A reader that stayed within its chunk in the run's buffer leaves the rest of it for the next
			// chunk's placing to pass; any other goes through the chunk's end, which refuses a reader that
			// went past its chunk (a refill of the buffer being one), and should file access then stand
			// anywhere else than in the run's buffer, the rest of the run is found again from there.
			const u32 uEndOffset = rxNoted.m_uOffset + Kelvo_Endian::Load<u32>(pucAt + 4);
			const u32 uReached = F::GetFilePosition(iFileHandle) - uRunPosition;
			if (F::IsPlain(iFileHandle) && (uReached <= uEndOffset) & (F::s_apucWindow[iFileHandle] == pucRun + uReached)) [[likely]]
				continue;
			if (!xStream.ReadChunk_EndAt(uChunkID, uRunPosition + uEndOffset))
				return true;
			if (F::s_apucWindow[iFileHandle] != pucRun + uEndOffset) [[unlikely]]
			{
				bRunLeft = true;
				break;
			}
		}
		if (bRunLeft)
			continue;
		// The chunks after the last one read, which nobody reads.
		F::PlaceWithinWindow(iFileHandle, pucRun + uOffset, uWindowBytes - uOffset, uRunPosition + uOffset);
		if (bToStream && (!ProcessChunk(xStream) || xStream.GetState() == STREAM_ERROR))
			return true;
	}
}

bool Kelvo_ChunkLoading_System::ProcessChunk(Kelvo_Chunk_File_Stream& rxStream)
{
	HeaderBuffer xHeader;
	if (!rxStream.ReadChunk_GetNextID(xHeader))
		return false;
	const u32 uChunkID = xHeader.ID;
	s_eCurrentChunkID = KELVO_CHUNKID(uChunkID);
	Kelvo_ChunkDispatch::FindStep(uChunkID)(rxStream, xHeader);
	return true;
}

// IDs outside the table go to the game's parser; one it does not take is read past.
void Kelvo_ChunkDispatch::StepOutsideTable(Kelvo_Chunk_File_Stream& rxStream, Kelvo_Chunk_Header& rxHeader)
{
	if (!GameParserTookChunk(Kelvo_ChunkLoading_System::GetProjectSpecificChunkParser(), rxStream, rxHeader))
		rxStream.ReadChunk_GetNextHeader(rxHeader);
	rxStream.ReadChunk_End();
}

void Kelvo_ChunkLoading_System::SetProjectSpecificChunkParser(Kelvo_ProjectSpecificChunkParser pfnParser,
															   Kelvo_ProjectSpecificInPlaceChunkParser pfnInPlaceParser)
{
	ProjectSpecificChunkParser = pfnParser;
	s_pfnInPlaceParser = pfnParser ? pfnInPlaceParser : nullptr;
	// Chunks outside the table are taken from the file's buffer unless only the stream's parser can
	// read them; with no parser at all they are passed over there.
	Kelvo_ChunkDispatch::StepSlot& rxOutside = Kelvo_ChunkDispatch::s_xOutsideTable;
	rxOutside.m_uInWindowHeaderLength =
		pfnParser && !pfnInPlaceParser ? Kelvo_ChunkDispatch::NOT_IN_WINDOW : Kelvo_Chunk_Header::STANDARD_SIZE;
	rxOutside.m_pfnInWindowReader = s_pfnInPlaceParser ? s_pfnInPlaceParser : &Kelvo_ChunkDispatch::PassOver;
}

void Kelvo_ChunkLoading_System::SetFileSize(u32 uBytes) { s_fUncompressedFileSize = f32(uBytes); }

bool LoadKelvoFile(const char* szName) { return Kelvo_ChunkLoading_System::LoadKelvoFile(szName, nullptr); }

void SetProjectSpecificChunkParser(Kelvo_ProjectSpecificChunkParser pfnParser,
								   Kelvo_ProjectSpecificInPlaceChunkParser pfnInPlaceParser)
{
	Kelvo_ChunkLoading_System::SetProjectSpecificChunkParser(pfnParser, pfnInPlaceParser);
}
