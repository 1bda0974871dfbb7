/*
 * Keeps the state of a small pool of file handles and does the work that the header's inline reads
 * and skips cannot do from the buffered window. Open takes a free index and fills that index's
 * slot in each state array; Close clears the slot and gives the index back. SetCompressed turns an
 * open handle from plain to decoded, after which its reads and skips come here and go through that
 * handle's decoder. Initialise has to run before the first Open, which otherwise returns -1.
 */
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Handle_List.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/FileAccess/Kelvo_Huffman_Decoder.h"
#include "Kelvo/Independent/FileAccess/Kelvo_PaddedString.h"

namespace
{
constexpr int NUM_HANDLES = Kelvo_FileAccess::NUM_FILE_HANDLES;

// Null before Initialise and after Shutdown.
Kelvo_Handle_List* HandleList = nullptr;
bool g_abFileIsCompressed[NUM_HANDLES];
Kelvo_Huffman_Decoder g_axDecompressors[NUM_HANDLES];
char g_szReadStringBuffer[Kelvo_FileAccess::READSTRING_BUFFER_SIZE];
u32 g_uReadStringLength = 0;

// Coded data has to be decoded to be passed over, so the bytes are read and thrown away: 2500 go
// as 1024, 1024 and 452. If a piece fails, those before it stay consumed.
bool SkipCompressed(int iFileHandle, int iNumBytes)
{
	char acDiscard[1024];
	while (iNumBytes > 0)
	{
		const int iStep = iNumBytes < int(sizeof(acDiscard)) ? iNumBytes : int(sizeof(acDiscard));
		if (!Kelvo_FileAccess::ReadData(iFileHandle, acDiscard, iStep))
			return false;
		iNumBytes -= iStep;
	}
	return true;
}
} // namespace

const u8* Kelvo_FileAccess::s_apucWindow[NUM_HANDLES] = {};
u32 Kelvo_FileAccess::s_auWindowBytes[NUM_HANDLES] = {};
bool Kelvo_FileAccess::s_abOpen[NUM_HANDLES] = {};
bool Kelvo_FileAccess::s_abPlain[NUM_HANDLES] = {};
u32 Kelvo_FileAccess::s_auFilePosition[NUM_HANDLES] = {};
u32 Kelvo_FileAccess::s_auFileEnd[NUM_HANDLES] = {};
char Kelvo_FileAccess::s_aszFilenames[NUM_HANDLES][MAX_FILENAME_LENGTH + 1] = {};

void Kelvo_FileAccess::Initialise()
{
	if (!HandleList)
		HandleList = new Kelvo_Handle_List(NUM_HANDLES);
	Platform_Initialise();
}

void Kelvo_FileAccess::Shutdown()
{
	// Close uses both the disc layer and the handle list, so the files are closed before either
	// goes.
	for (int i = 0; i < NUM_HANDLES; ++i)
	{
		if (s_abOpen[i])
			Close(i);
	}
	Platform_Shutdown();
	delete HandleList;
	HandleList = nullptr;
}

int Kelvo_FileAccess::Open(const char* szFilename, int)
{
	if (!HandleList || !szFilename)
		return -1;
	const int iFileHandle = HandleList->GetHandle();
	if (iFileHandle < 0)
	{
		__Kelvo_OutputToDebugger("Unable to open file \"%s\" (too many files open.)\n", szFilename);
		return -1;
	}
	// The length is tested first, so the copy below fits its slot: 255 characters and the
	// terminator. On either failure the index goes back to the pool, or it would stay taken.
	if (std::strlen(szFilename) > MAX_FILENAME_LENGTH || !Platform_Open(iFileHandle, szFilename))
	{
		HandleList->ReleaseHandle(iFileHandle);
		return -1;
	}
	std::strcpy(s_aszFilenames[iFileHandle], szFilename);
	s_abOpen[iFileHandle] = true;
	s_abPlain[iFileHandle] = true;
	g_abFileIsCompressed[iFileHandle] = false;
	s_auFilePosition[iFileHandle] = 0;
	s_auFileEnd[iFileHandle] = Platform_GetFileLength(iFileHandle);
	return iFileHandle;
}

bool Kelvo_FileAccess::ReadDataBeyondWindow(int iFileHandle, void* pDestination, int iNumBytes)
{
	if (iNumBytes <= 0 || !IsOpen(iFileHandle))
		return false;
	if (g_abFileIsCompressed[iFileHandle])
	{
		// A short decode still moves the position by what was produced, and the read reports
		// false.
		const u32 uProduced = g_axDecompressors[iFileHandle].Decompress(pDestination, u32(iNumBytes));
		s_auFilePosition[iFileHandle] += uProduced;
		return uProduced == u32(iNumBytes);
	}
	if (!Platform_ReadData(iFileHandle, pDestination, u32(iNumBytes)))
		return false;
	s_auFilePosition[iFileHandle] += u32(iNumBytes);
	return true;
}

bool Kelvo_FileAccess::SkipDataBeyondWindow(int iFileHandle, int iNumBytes)
{
	// Unlike a read, a skip of 0 bytes is allowed.
	if (iNumBytes < 0 || !IsOpen(iFileHandle))
		return false;
	if (g_abFileIsCompressed[iFileHandle])
		return SkipCompressed(iFileHandle, iNumBytes);
	if (!Platform_SkipUncompressedData(iFileHandle, u32(iNumBytes)))
		return false;
	s_auFilePosition[iFileHandle] += u32(iNumBytes);
	return true;
}

char* Kelvo_FileAccess::ReadString(int iFileHandle, u32* puLength, u32* puSizeInInts, bool* pbFailed, u32 uMostBytes)
{
	u32 uGroups = 0;
	u32 uBytesLeft = uMostBytes;
	const bool bRead = Kelvo_ReadPaddedString(
		g_szReadStringBuffer, READSTRING_BUFFER_SIZE,
		[iFileHandle, &uBytesLeft](u8* pucGroup)
		{
			// The string arrives in groups of 4 and a group is not split: with a limit of 10, two
			// groups are read and the third is refused.
			if (uBytesLeft < 4)
				return false;
			uBytesLeft -= 4;
			return ReadData(iFileHandle, pucGroup, 4);
		},
		g_uReadStringLength, uGroups);
	if (!bRead)
		g_uReadStringLength = 0;
	if (puLength)
		*puLength = g_uReadStringLength;
	if (puSizeInInts)
		*puSizeInInts = uGroups;
	if (pbFailed)
		*pbFailed = !bRead;
	// Null has two meanings, a failed read or the stored null string; pbFailed tells them apart.
	if (!bRead || Kelvo_IsNullStringMarker(g_szReadStringBuffer))
		return nullptr;
	return g_szReadStringBuffer;
}

void Kelvo_FileAccess::Close(int iFileHandle, void*)
{
	// Closing a handle that is not open does nothing, so an index is not released twice.
	if (!IsOpen(iFileHandle))
		return;
	if (g_abFileIsCompressed[iFileHandle])
		g_axDecompressors[iFileHandle].End();
	Platform_Close(iFileHandle);
	s_abOpen[iFileHandle] = false;
	s_abPlain[iFileHandle] = false;
	g_abFileIsCompressed[iFileHandle] = false;
	s_apucWindow[iFileHandle] = nullptr;
	s_auWindowBytes[iFileHandle] = 0;
	s_auFilePosition[iFileHandle] = 0;
	s_auFileEnd[iFileHandle] = 0;
	// Released last, once the slot is cleared for the next Open.
	HandleList->ReleaseHandle(iFileHandle);
}

bool Kelvo_FileAccess::IsCompressed(int iFileHandle) { return IsOpen(iFileHandle) && g_abFileIsCompressed[iFileHandle]; }

Kelvo_Huffman_Decoder* Kelvo_FileAccess::SetCompressed(int iFileHandle)
{
	// If the decoder refuses the table, the handle stays marked plain and open, and the caller
	// still has to close it.
	if (!IsOpen(iFileHandle) || !g_axDecompressors[iFileHandle].Begin(iFileHandle))
		return nullptr;
	g_abFileIsCompressed[iFileHandle] = true;
	// Makes the inline window reads refuse this handle, so raw coded bytes are not handed out as
	// data.
	s_abPlain[iFileHandle] = false;
	// From here the position counts decoded bytes, so the end does too: at position 8 with at most
	// 1000 decoded bytes it is 1008. The sum is made in 64 bits and capped, as a wrapped end would
	// be too small for the chunk size checks.
	const u64 uEnd = u64(s_auFilePosition[iFileHandle]) + g_axDecompressors[iFileHandle].GetMaxDecodedBytes();
	s_auFileEnd[iFileHandle] = uEnd > 0xFFFFFFFFull ? 0xFFFFFFFFu : u32(uEnd);
	return &g_axDecompressors[iFileHandle];
}
