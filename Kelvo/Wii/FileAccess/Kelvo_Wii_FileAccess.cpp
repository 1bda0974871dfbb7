// The disc half of file access. Each handle reads its file through a 32 KB buffer in whole 32 KB
// blocks from offset 0; every disc request is asynchronous at priority 2, and the caller polls the
// completion flag that DVDCallbackFunction sets. A block that the host's drive holds in its read-ahead
// is not copied into the handle's buffer: the handle reads it where it lies there, lent until the
// handle's next read from the disc or its close.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "Host/DVD/dvd.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Wii/FileAccess/Kelvo_PlatformFileAccessUtils.h"

namespace
{
constexpr u32 BUFFER_SIZE = Kelvo_FileAccess::FILE_BUFFER_SIZE;
constexpr s32 DISC_PRIORITY = 2;
// Disc names are at most 259 characters.
constexpr size_t OPEN_NAME_BUFFER_SIZE = 260;
// Every open and close of a handle is traced in a log file of its own: a hundred lines a level, which
// would bury what standard error has to tell the user.
constexpr const char* HANDLES_LOGFILE = "logfiles\\files.txt";

// The next byte to deliver and the bytes of the file in the buffer after it are the handle's window
// (Kelvo_FileAccess::s_apucWindow, s_auWindowBytes), which plain reads take from inline.
struct DiscFile
{
	DVDFileInfo m_xFileInfo;
	u32 m_uBufferStart;			 // file offset of the buffer's first byte
	u32 m_uBufferPositionInFile; // file offset of the next disc read
	u32 m_uBytesToEnd;			 // bytes of the length rounded to 32 not yet read into the buffer
	const u8* m_pucBuffer;		 // where the buffer's bytes lie: the handle's own, or lent by the drive
};

u8* g_apcFileBuffer[Kelvo_FileAccess::NUM_FILE_HANDLES];
DiscFile s_axFiles[Kelvo_FileAccess::NUM_FILE_HANDLES];

u32 PositionInBuffer(int iFileHandle)
{
	return u32(Kelvo_FileAccess::s_apucWindow[iFileHandle] - s_axFiles[iFileHandle].m_pucBuffer);
}

u32 WindowBytes(int iFileHandle) { return Kelvo_FileAccess::s_auWindowBytes[iFileHandle]; }

// The buffer holds uBytesInBuffer bytes of the file and the next to deliver is at uPosition.
void SetWindow(int iFileHandle, u32 uPosition, u32 uBytesInBuffer)
{
	Kelvo_FileAccess::s_apucWindow[iFileHandle] = s_axFiles[iFileHandle].m_pucBuffer + uPosition;
	Kelvo_FileAccess::s_auWindowBytes[iFileHandle] = uBytesInBuffer - uPosition;
}

void AdvanceWindow(int iFileHandle, u32 uBytes)
{
	Kelvo_FileAccess::s_apucWindow[iFileHandle] += uBytes;
	Kelvo_FileAccess::s_auWindowBytes[iFileHandle] -= uBytes;
}
std::atomic<bool> s_bDVDCmdResultValid{false};
s32 s_iDVDCmdResult = 0;

void DVDCallbackFunction(s32 iResult, DVDFileInfo*)
{
	s_iDVDCmdResult = iResult;
	s_bDVDCmdResultValid = true;
}

// Waits for the request just issued; false when it could not be issued or failed.
bool WaitForDisc(BOOL bIssued)
{
	if (!bIssued)
		return false;
	while (!s_bDVDCmdResultValid)
		Kelvo_PlatformFileAccessUtils::CheckDiscStatus(nullptr);
	return s_iDVDCmdResult >= 0;
}

bool DiscRead(DiscFile& rxFile, u8* pucBuffer, u32 uBytes, u32 uOffset)
{
	s_bDVDCmdResultValid = false;
	return WaitForDisc(DVDReadAsyncPrio(&rxFile.m_xFileInfo, pucBuffer, s32(uBytes), s32(uOffset), DVDCallbackFunction,
										DISC_PRIORITY));
}

bool DiscSeek(DiscFile& rxFile, u32 uOffset)
{
	s_bDVDCmdResultValid = false;
	return WaitForDisc(DVDSeekAsyncPrio(&rxFile.m_xFileInfo, s32(uOffset), DVDCallbackFunction, DISC_PRIORITY));
}

// Reads the next block (up to 32 KB, less at the end of the file) into the buffer.
bool Refill(int iFileHandle)
{
	DiscFile& rxFile = s_axFiles[iFileHandle];
	const u32 uBytes = std::min(rxFile.m_uBytesToEnd, BUFFER_SIZE);
	if (const u8* pucLent = Host_DVDLendRead(&rxFile.m_xFileInfo, uBytes, rxFile.m_uBufferPositionInFile))
		rxFile.m_pucBuffer = pucLent;
	else if (DiscRead(rxFile, g_apcFileBuffer[iFileHandle], uBytes, rxFile.m_uBufferPositionInFile))
		rxFile.m_pucBuffer = g_apcFileBuffer[iFileHandle];
	else
		return false;
	rxFile.m_uBufferStart = rxFile.m_uBufferPositionInFile;
	rxFile.m_uBufferPositionInFile += uBytes;
	rxFile.m_uBytesToEnd -= uBytes;
	SetWindow(iFileHandle, 0, std::min(uBytes, rxFile.m_xFileInfo.length - rxFile.m_uBufferStart));
	return true;
}

u32 CurrentOffset(int iFileHandle) { return s_axFiles[iFileHandle].m_uBufferStart + PositionInBuffer(iFileHandle); }

// Leaves the buffer empty at a block boundary, so that the next read fills it from there.
void EmptyBufferAt(int iFileHandle, u32 uOffset)
{
	s_axFiles[iFileHandle].m_uBufferStart = uOffset;
	s_axFiles[iFileHandle].m_pucBuffer = g_apcFileBuffer[iFileHandle];
	SetWindow(iFileHandle, 0, 0);
}
} // namespace

void Kelvo_FileAccess::Platform_Initialise()
{
	for (int i = 0; i < NUM_FILE_HANDLES; ++i)
	{
		if (!g_apcFileBuffer[i])
			g_apcFileBuffer[i] = new (std::align_val_t(32)) u8[BUFFER_SIZE];
		s_axFiles[i].m_xFileInfo.m_iHostFile = -1;
	}
}

void Kelvo_FileAccess::Platform_Shutdown()
{
	for (int i = 0; i < NUM_FILE_HANDLES; ++i)
	{
		::operator delete[](g_apcFileBuffer[i], std::align_val_t(32));
		g_apcFileBuffer[i] = nullptr;
	}
}

bool Kelvo_FileAccess::Platform_Open(int iFileHandle, const char* szFilename)
{
	char acName[OPEN_NAME_BUFFER_SIZE];
	const size_t uLength = std::strlen(szFilename);
	if (uLength >= sizeof(acName) || !g_apcFileBuffer[iFileHandle])
		return false;
	std::replace_copy(szFilename, szFilename + uLength + 1, acName, '\\', '/');
	DiscFile& rxFile = s_axFiles[iFileHandle];
	if (!DVDOpen(acName, &rxFile.m_xFileInfo))
		return false;
	__Kelvo_LogfileOutput(HANDLES_LOGFILE, "Opening %s with handle %i\n", szFilename, iFileHandle);
	rxFile.m_uBytesToEnd = u32((u64(rxFile.m_xFileInfo.length) + 31) & ~u64(31));
	rxFile.m_uBufferPositionInFile = 0;
	if (!Refill(iFileHandle))
	{
		DVDClose(&rxFile.m_xFileInfo);
		return false;
	}
	return true;
}

bool Kelvo_FileAccess::Platform_ReadData(int iFileHandle, void* pDestination, u32 uBytes)
{
	if (uBytes > Platform_GetBytesLeft(iFileHandle))
		return false;
	u8* pucOut = static_cast<u8*>(pDestination);
	while (uBytes > 0)
	{
		if (WindowBytes(iFileHandle) == 0 && (!Refill(iFileHandle) || WindowBytes(iFileHandle) == 0))
			return false;
		const u32 uCopy = std::min(uBytes, WindowBytes(iFileHandle));
		std::memcpy(pucOut, Kelvo_FileAccess::s_apucWindow[iFileHandle], uCopy);
		AdvanceWindow(iFileHandle, uCopy);
		pucOut += uCopy;
		uBytes -= uCopy;
	}
	return true;
}

bool Kelvo_FileAccess::Platform_SkipUncompressedData(int iFileHandle, u32 uBytes)
{
	DiscFile& rxFile = s_axFiles[iFileHandle];
	if (uBytes > Platform_GetBytesLeft(iFileHandle))
		return false;
	if (uBytes <= WindowBytes(iFileHandle))
	{
		AdvanceWindow(iFileHandle, uBytes);
		return true;
	}
	const u32 uTarget = CurrentOffset(iFileHandle) + uBytes;
	// Whole blocks between the buffer and the target are never read: the drive seeks past them.
	const u32 uBlocks = (uTarget - rxFile.m_uBufferPositionInFile) / BUFFER_SIZE * BUFFER_SIZE;
	if (uBlocks)
	{
		if (!DiscSeek(rxFile, rxFile.m_uBufferPositionInFile + uBlocks))
			return false;
		rxFile.m_uBufferPositionInFile += uBlocks;
		rxFile.m_uBytesToEnd -= uBlocks;
	}
	EmptyBufferAt(iFileHandle, rxFile.m_uBufferPositionInFile);
	const u32 uRest = uTarget - rxFile.m_uBufferPositionInFile;
	if (uRest == 0)
		return true;
	if (!Refill(iFileHandle))
		return false;
	AdvanceWindow(iFileHandle, uRest);
	return true;
}

bool Kelvo_FileAccess::Platform_Close(int iFileHandle)
{
	__Kelvo_LogfileOutput(HANDLES_LOGFILE, "Closing filehandle %i\n", iFileHandle);
	DVDClose(&s_axFiles[iFileHandle].m_xFileInfo);
	return true;
}

u32 Kelvo_FileAccess::Platform_GetFileSize(const char* szFilename)
{
	DVDFileInfo xFileInfo;
	if (!szFilename || !DVDOpen(szFilename, &xFileInfo))
		return 0;
	const u32 uLength = DVDGetLength(&xFileInfo);
	DVDClose(&xFileInfo);
	return uLength;
}

u32 Kelvo_FileAccess::Platform_GetBytesLeft(int iFileHandle)
{
	return s_axFiles[iFileHandle].m_xFileInfo.length - CurrentOffset(iFileHandle);
}

u32 Kelvo_FileAccess::Platform_GetFileLength(int iFileHandle) { return s_axFiles[iFileHandle].m_xFileInfo.length; }
