#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"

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

// A header record as long as the longest of the table, which every reader's record fits.
struct HeaderBuffer : Kelvo_Chunk_Header
{
	u8 m_aucMoreHeaderWords[Kelvo_ChunkDispatch::MAX_HEADER_LENGTH - Kelvo_Chunk_Header::STANDARD_SIZE];
};
static_assert(sizeof(HeaderBuffer) == Kelvo_ChunkDispatch::MAX_HEADER_LENGTH);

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
	// stream's checks refuse with their load-log lines. A row without a reader has one that reads
	// nothing, so that every chunk taken in place is one call through its slot, without a branch on
	// its type.
	//
	// Before a reader runs, the slot of the ID after its chunk is looked up: when that ID is the one
	// taken next, the call through its slot waits for no load of the ID or the table, so in a level
	// whose chunk types come in any order the processor finds a wrong guess of its target at once.
	typedef Kelvo_FileAccess F;
	typedef Kelvo_ChunkDispatch D;
	// The ID 0 has slot 0 (the empty slot's stand-in, not in the window), which is looked up first.
	const D::StepSlot* pxSlot = &D::s_axStepSlots[0];
	u32 uLookedUpID = 0;
	for (;;)
	{
		const u8* const pucAt = F::s_apucWindow[iFileHandle];
		const u32 uLeft = F::s_auWindowBytes[iFileHandle];
		if (uLeft >= 8) [[likely]]
		{
			const u32 uChunkID = Kelvo_Endian::Load<u32>(pucAt);
			if (uLookedUpID != uChunkID) [[unlikely]]
			{
				pxSlot = &D::s_axStepSlots[D::Slot(uChunkID, D::s_xHashIndex.m_uMultiplier)];
				uLookedUpID = uChunkID;
			}
			const D::StepSlot* const pxTake = pxSlot->m_uChunkID == uChunkID ? pxSlot : &D::s_xOutsideTable;
			const u32 uSize = Kelvo_Endian::Load<u32>(pucAt + 4);
			const u32 uHeaderLength = pxTake->m_uInWindowHeaderLength;
			const u64 uEnd = u64(F::GetFilePosition(iFileHandle)) + uSize;
			if (uSize >= uHeaderLength && uSize <= uLeft && uEnd <= 0x7FFFFFFFu) [[likely]]
			{
				s_eCurrentChunkID = KELVO_CHUNKID(uChunkID);
				const Kelvo_ChunkReader pfnReader = pxTake->m_pfnInWindowReader;
				if (uSize <= uLeft - 4)
				{
					uLookedUpID = Kelvo_Endian::Load<u32>(pucAt + uSize);
					pxSlot = &D::s_axStepSlots[D::Slot(uLookedUpID, D::s_xHashIndex.m_uMultiplier)];
				}
				F::TakeWindowBytes(iFileHandle, uHeaderLength);
				pfnReader(pucAt, iFileHandle);
				if (!xStream.ReadChunk_EndAt(uChunkID, u32(uEnd)))
					return true;
				continue;
			}
		}
		if (!ProcessChunk(xStream) || xStream.GetState() == STREAM_ERROR)
			return true;
		if (F::s_auWindowBytes[iFileHandle] >= 4)
		{
			uLookedUpID = Kelvo_Endian::Load<u32>(F::s_apucWindow[iFileHandle]);
			pxSlot = &D::s_axStepSlots[D::Slot(uLookedUpID, D::s_xHashIndex.m_uMultiplier)];
		}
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
