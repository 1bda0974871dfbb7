#pragma once
// The chunk-file loader. It opens a file, checks its 8-byte header ("Kelvo   ", or "KelvoCmp" for a
// compressed file, whose decoded data is again a complete chunk file), and reads it chunk by chunk,
// handing each chunk to the reader of its ID (Kelvo_ChunkDispatch.h); IDs outside the table go to the
// game's parser when one is installed, and are otherwise skipped. A reader may load another file (a
// nested load, on the second file handle). Files that cannot be opened, and outside data that is
// refused, get a line in the load log "logfiles\loads.txt".
//
// A load runs entirely on its caller's thread (the loading worker for the level, the main thread for
// everything else); the statics and file handles are not locked, so a load must not start on one
// thread while the other is loading.
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"

struct Kelvo_Chunk_Header;
class Kelvo_Chunk_File_Stream;
typedef bool (*Kelvo_ChunkReader)(const u8* pucHeader, int iFileHandle);

// The game's parser, called for top-level IDs outside the table with the header (only its ID read)
// and the file stream. It takes a chunk by reading its header with ReadChunk_GetNextHeader and then
// its body; a chunk it does not take it leaves unread.
typedef bool (*Kelvo_ProjectSpecificChunkParser)(Kelvo_Chunk_Header* pxHeader, Kelvo_Chunk_File_Stream& rxStream);
// The same parser for a chunk that the file's buffer holds whole, which the loader takes without the
// stream: the chunk's 16-byte header where it lies in the buffer (its size checked against the
// buffer), file access standing after it. It takes the chunk as the stream's parser does, reading its
// body through file access, and answers true; any other chunk it leaves unread and answers false. The
// loader then skips what is left of the chunk, and ends the file as for any reader when it read past
// the chunk. Whether it takes a chunk depends on the ID alone: the loader passes further chunks of an
// ID it left unread over without offering them again.
typedef Kelvo_ChunkReader Kelvo_ProjectSpecificInPlaceChunkParser;

class Kelvo_ChunkLoading_System
{
public:
	// True when the file was opened and had a valid header (also when its chunk loop ended on bad
	// data: the chunks before stay loaded). The checksum output is not used.
	static bool LoadKelvoFile(const char* szName, u8* pucChecksumOutput);
	// The header check and the chunk loop on an open handle.
	static bool LoadKelvoFileMain(int iFileHandle);
	// Dispatches one chunk through the stream: the chunk loop's way for every chunk that it does not
	// take from the file's buffer itself. False when the file has ended (ID 0) or the stream is in
	// STREAM_ERROR.
	static bool ProcessChunk(Kelvo_Chunk_File_Stream& rxStream);

	// Installs the game's parser and, when it has one, its in-place form. A parser without one is
	// handed every chunk outside the table through the stream; with no parser such chunks are skipped.
	static void SetProjectSpecificChunkParser(Kelvo_ProjectSpecificChunkParser pfnParser,
											  Kelvo_ProjectSpecificInPlaceChunkParser pfnInPlaceParser = nullptr);
	static Kelvo_ProjectSpecificChunkParser GetProjectSpecificChunkParser() { return ProjectSpecificChunkParser; }
	static Kelvo_ProjectSpecificInPlaceChunkParser GetProjectSpecificInPlaceChunkParser() { return s_pfnInPlaceParser; }
	// The file's uncompressed size, as the file-information chunk gives it.
	static void SetFileSize(u32 uBytes);
	static f32 GetUncompressedFileSize() { return s_fUncompressedFileSize; }
	// -1 when no load runs, 0 for the top-level file, 1 for a file loaded by one of its readers.
	static s32 GetRecursionLevel() { return s_iRecursionLevel; }
	static KELVO_CHUNKID GetCurrentChunkID() { return s_eCurrentChunkID; }

	// Readers with long loops call it between items, so that the main thread keeps drawing the
	// loading page while the worker loads.
	static void YieldBackgroundProcessing();
	// A temporary block for a reader, from and back to the general allocator.
	static void* Platform_GetTempChunkMemory(u32 uBytes);
	static void Platform_ReturnTempChunkMemory(void* pBlock);

private:
	static bool CheckFileHeader(Kelvo_Chunk_File_Stream& rxStream, int iFileHandle);

	static s32 s_iRecursionLevel;
	static Kelvo_ProjectSpecificChunkParser ProjectSpecificChunkParser;
	static Kelvo_ProjectSpecificInPlaceChunkParser s_pfnInPlaceParser;
	static KELVO_CHUNKID s_eCurrentChunkID;
	static f32 s_fUncompressedFileSize;
};

// Kelvo_ChunkLoading_System::LoadKelvoFile(szName, null): what every caller uses.
bool LoadKelvoFile(const char* szName);
void SetProjectSpecificChunkParser(Kelvo_ProjectSpecificChunkParser pfnParser,
								   Kelvo_ProjectSpecificInPlaceChunkParser pfnInPlaceParser = nullptr);
