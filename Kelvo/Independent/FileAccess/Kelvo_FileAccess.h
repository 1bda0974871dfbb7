#pragma once
// File access: everything the program reads from the disc goes through a pool of two file handles,
// each with a 32 KB read buffer over the disc layer, with sequential reads and skips, the padded
// strings of chunk files and the transparent decoding of compressed ("KelvoCmp") files. The disc is
// read-only. A handle is free, open plain or open compressed; two files at most are open at once (a
// file whose reader loads another uses both), and a third open fails.
//
// The handles, buffers and the shared string buffer take no locks: one thread at a time uses them
// (the loading worker or the main thread, which the scheduler never runs at once).
//
// Reads and skips stop at the end of the file: one that would pass it fails and moves nothing. The
// buffer is refilled only when more bytes are wanted, so a read ending exactly at the end of the
// buffer or of the file succeeds without touching the disc again.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Huffman_Decoder;

class Kelvo_FileAccess
{
public:
	static constexpr int NUM_FILE_HANDLES = 2;
	static constexpr u32 FILE_BUFFER_SIZE = 32768;
	// Longest name a handle records (its slot holds the terminator too); longer names fail to open.
	static constexpr u32 MAX_FILENAME_LENGTH = 255;
	static constexpr u32 READSTRING_BUFFER_SIZE = 512;

	static void Initialise();
	static void Shutdown();

	// The handle, or -1 (no free handle, a name too long, or no such file). The flag is not used.
	static int Open(const char* szFilename, int iFlag = 0);
	// True when all iNumBytes bytes were delivered; a request of 0 bytes is false. The flag is not used.
	static bool ReadData(int iFileHandle, void* pDestination, int iNumBytes, int iFlag = 0);
	static bool SkipData(int iFileHandle, int iNumBytes);
	// A padded string in the shared buffer (the next call overwrites it), or null for the null string.
	// A string longer than 511 characters keeps 511 and the rest of it is skipped. Through the
	// pointers, when given: the characters kept, the 4-byte words the string took, and whether the
	// file ended inside it (the result is then null). At most uMostBytes are read: a string whose
	// terminator does not come within them fails there too (a caller bounds a string to its chunk).
	static char* ReadString(int iFileHandle, u32* puLength, u32* puSizeInInts, bool* pbFailed = nullptr,
							u32 uMostBytes = 0xFFFFFFFFu);
	// The pointer is not used.
	static void Close(int iFileHandle, void* pUnused = nullptr);

	static const char* GetFilename(int iFileHandle);
	// Bytes delivered since the open (for a compressed file, decoded bytes, its 8 magic bytes included).
	static u32 GetFilePosition(int iFileHandle);
	// The position at which the file's data ends: its length, or for a compressed file the most its
	// coded data can decode to. Chunk sizes are checked against it.
	static u32 GetFileEndPosition(int iFileHandle);
	static bool IsCompressed(int iFileHandle);

	// Switches an open handle to its decoder, which reads the code table that follows the magic bytes.
	// Returns the decoder, or null when the table cannot be read or is refused.
	static Kelvo_Huffman_Decoder* SetCompressed(int iFileHandle);

	// The disc layer, the platform half.
	static void Platform_Initialise();
	static void Platform_Shutdown();
	static bool Platform_Open(int iFileHandle, const char* szFilename);
	static bool Platform_ReadData(int iFileHandle, void* pDestination, u32 uBytes);
	static bool Platform_SkipUncompressedData(int iFileHandle, u32 uBytes);
	static bool Platform_Close(int iFileHandle);
	// The length of a disc file, 0 when it cannot be opened.
	static u32 Platform_GetFileSize(const char* szFilename);
	// Bytes of the open file after the next one the disc layer delivers.
	static u32 Platform_GetBytesLeft(int iFileHandle);
	static u32 Platform_GetFileLength(int iFileHandle);
};
