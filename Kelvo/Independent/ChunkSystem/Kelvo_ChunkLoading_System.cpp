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

// The ID and step of the chunk after the one whose ID was just read, or the ID 0 (which ends a file
// and is never dispatched) where the file's buffer does not hold the chunk whole.
struct NextStep
{
	u32 m_uChunkID = 0;
	Kelvo_ChunkStep m_pfnStep = nullptr;
};

NextStep LookAhead(int iFileHandle)
{
	NextStep xNext;
	const u8* pucSize = Kelvo_FileAccess::PeekData(iFileHandle, 4);
	if (!pucSize)
		return xNext;
	// The chunk's size counts its ID, which lies before the buffer's window now.
	const u32 uSize = Kelvo_Endian::Load<u32>(pucSize);
	const u8* pucChunk = uSize >= 8 ? Kelvo_FileAccess::PeekData(iFileHandle, uSize) : nullptr;
	if (!pucChunk)
		return xNext;
	// The step chosen with a mask: in a level of table and other IDs in any order a branch here would
	// be guessed wrong as often as the types change between them.
	const u32 uChunkID = Kelvo_Endian::Load<u32>(pucChunk + uSize - 4);
	typedef Kelvo_ChunkDispatch D;
	const D::StepSlot& rxSlot = D::s_axStepSlots[D::Slot(uChunkID, D::s_xHashIndex.m_uMultiplier)];
	const uintptr_t uInTable = uintptr_t(0) - uintptr_t(rxSlot.m_uChunkID == uChunkID);
	xNext.m_uChunkID = uChunkID;
	xNext.m_pfnStep = reinterpret_cast<Kelvo_ChunkStep>((reinterpret_cast<uintptr_t>(rxSlot.m_pfnStep) & uInTable) |
														 (reinterpret_cast<uintptr_t>(&D::StepOutsideTable) & ~uInTable));
	return xNext;
}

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
	// Before a chunk is read, the step of the chunk after it is looked up too: where the file's buffer
	// holds the chunk whole, its size word tells where the next ID lies. When that ID is the one read
	// next, the step found for it is taken (the table does not change while a file loads). The call
	// through it then waits for no load of the ID or the table: its target is known long before, so in
	// a level whose chunk types come in any order the processor finds a wrong guess of it at once.
	const int iHandle = xStream.GetFileHandle();
	NextStep xNext;
	for (;;)
	{
		HeaderBuffer xHeader;
		if (!xStream.ReadChunk_GetNextID(xHeader))
			break;
		const u32 uChunkID = xHeader.ID;
		s_eCurrentChunkID = KELVO_CHUNKID(uChunkID);
		if (uChunkID == xNext.m_uChunkID) [[likely]]
		{
			const Kelvo_ChunkStep pfnStep = xNext.m_pfnStep;
			xNext = LookAhead(iHandle);
			pfnStep(xStream, xHeader);
		}
		else
		{
			xNext = LookAhead(iHandle);
			Kelvo_ChunkDispatch::FindStep(uChunkID)(xStream, xHeader);
		}
	}
	return true;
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

void Kelvo_ChunkLoading_System::SetProjectSpecificChunkParser(Kelvo_ProjectSpecificChunkParser pfnParser)
{
	ProjectSpecificChunkParser = pfnParser;
}

void Kelvo_ChunkLoading_System::SetFileSize(u32 uBytes) { s_fUncompressedFileSize = f32(uBytes); }

bool LoadKelvoFile(const char* szName) { return Kelvo_ChunkLoading_System::LoadKelvoFile(szName, nullptr); }

void SetProjectSpecificChunkParser(Kelvo_ProjectSpecificChunkParser pfnParser)
{
	Kelvo_ChunkLoading_System::SetProjectSpecificChunkParser(pfnParser);
}
