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
#include <cstring>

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
	// A plain file's read that its buffer holds is a copy from the buffer's window, inline.
	static bool ReadData(int iFileHandle, void* pDestination, int iNumBytes, int = 0)
	{
		if (iNumBytes <= 0 || !ReadWithinWindow(iFileHandle, pDestination, u32(iNumBytes)))
			return ReadDataBeyondWindow(iFileHandle, pDestination, iNumBytes);
		return true;
	}
	// ReadData's inline half: false, with nothing moved, unless the file is plain and its buffer holds
	// all uBytes.
	static bool ReadWithinWindow(int iFileHandle, void* pDestination, u32 uBytes)
	{
		if (!IsPlainWithin(iFileHandle, uBytes))
			return false;
		Copy(static_cast<u8*>(pDestination), s_apucWindow[iFileHandle], uBytes);
		Advance(iFileHandle, uBytes);
		return true;
	}
	// The next uBytes of a plain file, taken as read, where its buffer holds them, else null with
	// nothing moved: valid until the handle's next read, skip or close, for a reader that parses a
	// body in place rather than copying it.
	static const u8* TakeWithinWindow(int iFileHandle, u32 uBytes)
	{
		if (!IsPlainWithin(iFileHandle, uBytes))
			return nullptr;
		const u8* const pucBytes = s_apucWindow[iFileHandle];
		Advance(iFileHandle, uBytes);
		return pucBytes;
	}
	// For a caller that walks a plain file's window itself (the chunk loader): the handle set to stand
	// at a byte of the window it walks, pucAt, uBytes before that window's end, at the file position
	// uPosition.
	static void PlaceWithinWindow(int iFileHandle, const u8* pucAt, u32 uBytes, u32 uPosition)
	{
		s_apucWindow[iFileHandle] = pucAt;
		s_auWindowBytes[iFileHandle] = uBytes;
		s_auFilePosition[iFileHandle] = uPosition;
	}
	// Whether the handle is open on a plain (not compressed) file.
	static bool IsPlain(int iFileHandle) { return u32(iFileHandle) < u32(NUM_FILE_HANDLES) && s_abPlain[iFileHandle]; }
	static bool SkipData(int iFileHandle, int iNumBytes)
	{
		if (iNumBytes < 0 || !SkipWithinWindow(iFileHandle, u32(iNumBytes)))
			return SkipDataBeyondWindow(iFileHandle, iNumBytes);
		return true;
	}
	// SkipData's inline half, as ReadWithinWindow.
	static bool SkipWithinWindow(int iFileHandle, u32 uBytes)
	{
		if (!IsPlainWithin(iFileHandle, uBytes))
			return false;
		Advance(iFileHandle, uBytes);
		return true;
	}
	// A padded string in the shared buffer (the next call overwrites it), or null for the null string.
	// A string longer than 511 characters keeps 511 and the rest of it is skipped. Through the
	// pointers, when given: the characters kept, the 4-byte words the string took, and whether the
	// file ended inside it (the result is then null). At most uMostBytes are read: a string whose
	// terminator does not come within them fails there too (a caller bounds a string to its chunk).
	static char* ReadString(int iFileHandle, u32* puLength, u32* puSizeInInts, bool* pbFailed = nullptr,
							u32 uMostBytes = 0xFFFFFFFFu);
	// The pointer is not used.
	static void Close(int iFileHandle, void* pUnused = nullptr);

	// The name the handle was opened with, or null for a handle not open: inline, as a reader asks for
	// it for every chunk of some types.
	static const char* GetFilename(int iFileHandle) { return IsOpen(iFileHandle) ? s_aszFilenames[iFileHandle] : nullptr; }
	// Bytes delivered since the open (for a compressed file, decoded bytes, its 8 magic bytes included);
	// 0 for a closed handle, whose position Close clears.
	static u32 GetFilePosition(int iFileHandle) { return IsHandle(iFileHandle) ? s_auFilePosition[iFileHandle] : 0; }
	// The position at which the file's data ends: its length, or for a compressed file the most its
	// coded data can decode to (0 for a closed handle). Chunk sizes are checked against it.
	static u32 GetFileEndPosition(int iFileHandle) { return IsHandle(iFileHandle) ? s_auFileEnd[iFileHandle] : 0; }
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

	// Each handle's window: the bytes of its buffer after the next one to deliver, which the platform
	// half keeps up to date (empty while the handle is closed).
	static const u8* s_apucWindow[NUM_FILE_HANDLES];
	static u32 s_auWindowBytes[NUM_FILE_HANDLES];

private:
	static bool IsHandle(int iFileHandle) { return u32(iFileHandle) < u32(NUM_FILE_HANDLES); }
	static bool IsOpen(int iFileHandle) { return IsHandle(iFileHandle) && s_abOpen[iFileHandle]; }
	// An open plain (not compressed) file whose window holds uBytes.
	static bool IsPlainWithin(int iFileHandle, u32 uBytes)
	{
		return u32(iFileHandle) < u32(NUM_FILE_HANDLES) && s_abPlain[iFileHandle] && uBytes <= s_auWindowBytes[iFileHandle];
	}
	// Chunk IDs and headers are 4 to 32 bytes: two overlapping fixed-size copies instead of a call.
	static void Copy(u8* pucTo, const u8* pucFrom, u32 uBytes)
	{
		if (uBytes >= 8 && uBytes <= 16)
			CopyEnds<8>(pucTo, pucFrom, uBytes);
		else if (uBytes >= 4 && uBytes < 8)
			CopyEnds<4>(pucTo, pucFrom, uBytes);
		else if (uBytes > 16 && uBytes <= 32)
		{
			CopyEnds<8>(pucTo, pucFrom, 16);
			CopyEnds<8>(pucTo + uBytes - 16, pucFrom + uBytes - 16, 16);
		}
		else
			std::memcpy(pucTo, pucFrom, uBytes);
	}
	// The first and the last uPiece bytes of uBytes (uPiece <= uBytes <= 2 uPiece).
	template <u32 uPiece> static void CopyEnds(u8* pucTo, const u8* pucFrom, u32 uBytes)
	{
		u8 aucFirst[uPiece], aucLast[uPiece];
		std::memcpy(aucFirst, pucFrom, uPiece);
		std::memcpy(aucLast, pucFrom + uBytes - uPiece, uPiece);
		std::memcpy(pucTo, aucFirst, uPiece);
		std::memcpy(pucTo + uBytes - uPiece, aucLast, uPiece);
	}
	static void Advance(int iFileHandle, u32 uBytes)
	{
		s_apucWindow[iFileHandle] += uBytes;
		s_auWindowBytes[iFileHandle] -= uBytes;
		s_auFilePosition[iFileHandle] += uBytes;
	}
	static bool ReadDataBeyondWindow(int iFileHandle, void* pDestination, int iNumBytes);
	static bool SkipDataBeyondWindow(int iFileHandle, int iNumBytes);

	static bool s_abOpen[NUM_FILE_HANDLES];
	static bool s_abPlain[NUM_FILE_HANDLES]; // open and not compressed
	static u32 s_auFilePosition[NUM_FILE_HANDLES];
	static u32 s_auFileEnd[NUM_FILE_HANDLES];
	static char s_aszFilenames[NUM_FILE_HANDLES][MAX_FILENAME_LENGTH + 1];
};
