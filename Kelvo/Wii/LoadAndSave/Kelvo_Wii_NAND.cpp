/*
 * Reads and writes whole files in the console's flash memory, blocking or as a chain of NAND
 * callbacks, and checks the save banner. ReadFile and WriteFile fill a static request record; the
 * asynchronous form then returns after its first request, and each callback issues the next until
 * a finish callback sets the state to idle. Both directions share one state, command block and
 * bounce buffer, so only one asynchronous operation runs at a time. Memory aligned to 32 bytes is
 * transferred directly, any other in pieces through the bounce buffer.
 */
#include "Kelvo/Wii/LoadAndSave/Kelvo_Wii_NAND.h"

#include <cstdint>
#include <cstring>

#include "Host/NAND/Host_NAND.h"
#include "Host/NAND/nand.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"

KELVO_WII_NAND_STATE Kelvo_Wii_NAND::s_eState = KELVO_WII_NAND_IDLE;
// PENDING marks an asynchronous operation with no outcome yet. The finish callbacks replace only
// PENDING, so a failure reason recorded earlier in the chain survives the closing step.
KELVO_WII_NAND_RESULT Kelvo_Wii_NAND::s_eLastResult = KELVO_WII_NAND_RESULT_OK;
// CheckLength stores the length before judging it, so after a TOO_LARGE result the caller can see
// how big the buffer must be. It stays 0 when the file could not be opened.
u32 Kelvo_Wii_NAND::s_uLastReadLength = 0;

namespace
{
constexpr u8 CREATE_PERMISSION = NAND_PERM_OWNER_READ | NAND_PERM_OWNER_WRITE;

// The request of the current read. It is static because the callbacks run after ReadFile has
// returned. The name is copied, but the destination is only pointed to: the caller must keep that
// buffer alive until the state is idle again.
struct Kelvo_Wii_NAND_ReadFileData
{
	NANDFileInfo m_xFileInfo;
	char m_szFilename[Kelvo_Wii_NAND::MAX_FILENAME + 1];
	char* m_pcBuffer; // the next destination byte
	u32 m_uBufferSize;
	u32 m_uBytesRemaining; // the file's length, then what is still to read
	u32 m_uPieceSize;	   // what the read under way must bring
};

// The request of the current write. As with a read, the name is copied and the data is not, so an
// asynchronous caller must leave the source bytes in place and unchanged until the state is idle.
struct Kelvo_Wii_NAND_WriteFileData
{
	NANDFileInfo m_xFileInfo;
	char m_szFilename[Kelvo_Wii_NAND::MAX_FILENAME + 1];
	const char* m_pcData; // the next source byte
	u32 m_uDataSize;	  // what is still to write
	bool m_bOverwrite;
	bool m_bOpen;	  // the asynchronous chain has opened the file
	u32 m_uPieceSize; // what the write under way must take
};

Kelvo_Wii_NAND_ReadFileData s_xReadFileData;
Kelvo_Wii_NAND_WriteFileData s_xWriteFileData;
// The bounce buffer. Its 16 KB are a multiple of 32, so a full piece rounded up for a read still
// fits.
alignas(32) char s_acNandIOBuffer[Kelvo_Wii_NAND::IO_BUFFER_SIZE];
alignas(32) char s_acNandSafeOpenCopyBuffer[Kelvo_Wii_NAND::IO_BUFFER_SIZE];
// One block is enough because each callback issues at most one new request, after the previous one
// has completed. It must outlive the call that starts a request, hence not a local.
NANDCommandBlock g_xCommandBlock;

bool IsAligned(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 31) == 0; }
// Works in 64 bits so that a length near the top of u32 cannot wrap: 0xFFFFFFF0 becomes
// 0x100000000 and fails the size check, where 32 bits would give 0 and pass it.
u64 RoundUp32(u64 u) { return (u + 31) & ~u64(31); }
u32 Piece(u32 uRemaining)
{
	return uRemaining < Kelvo_Wii_NAND::IO_BUFFER_SIZE ? uRemaining : Kelvo_Wii_NAND::IO_BUFFER_SIZE;
}

KELVO_WII_NAND_RESULT FromPlatform(s32 iResult)
{
	switch (iResult)
	{
	case NAND_RESULT_OK:
		return KELVO_WII_NAND_RESULT_OK;
	case NAND_RESULT_NOEXISTS:
		return KELVO_WII_NAND_RESULT_NOT_FOUND;
	case NAND_RESULT_EXISTS:
		return KELVO_WII_NAND_RESULT_EXISTS;
	case NAND_RESULT_INVALID:
		return KELVO_WII_NAND_RESULT_BAD_NAME;
	default:
		return KELVO_WII_NAND_RESULT_FAILED;
	}
}

// A bounded copy of a flash name; a missing or longer name is refused with a line.
bool CopyName(char (&szTo)[Kelvo_Wii_NAND::MAX_FILENAME + 1], const char* szName)
{
	// Null counts as length 0. The scan stops one past the limit, which is enough to tell that a
	// name is too long, and a refused name leaves szTo untouched.
	const size_t uLength = szName ? strnlen(szName, Kelvo_Wii_NAND::MAX_FILENAME + 1) : 0;
	if (uLength == 0 || uLength > Kelvo_Wii_NAND::MAX_FILENAME)
	{
		__Kelvo_OutputToDebugger("Flash file name \"%.40s\" refused: it must have 1 to %u characters\n",
								 szName ? szName : "", Kelvo_Wii_NAND::MAX_FILENAME);
		return false;
	}
	std::memcpy(szTo, szName, uLength + 1);
	return true;
}
} // namespace

// Returns false so that a caller can record the reason and leave in one statement.
bool Kelvo_Wii_NAND::Fail(KELVO_WII_NAND_RESULT eResult)
{
	s_eLastResult = eResult;
	return false;
}

void Kelvo_Wii_NAND::Initialise() {}
void Kelvo_Wii_NAND::Shutdown() {}

bool Kelvo_Wii_NAND::ReadFile(const char* szFilename, void* pvBuffer, u32 uBufferSize, bool bAsynchronous)
{
	// Checked before the name is copied: the callbacks of an operation under way still use the
	// request record. A write blocks a read too, since both share the bounce buffer and command
	// block.
	if (s_eState != KELVO_WII_NAND_IDLE)
		return Fail(KELVO_WII_NAND_RESULT_BUSY);
	if (!CopyName(s_xReadFileData.m_szFilename, szFilename))
		return Fail(KELVO_WII_NAND_RESULT_BAD_NAME);
	if (!pvBuffer)
		return Fail(KELVO_WII_NAND_RESULT_BAD_BUFFER);
	s_xReadFileData.m_pcBuffer = static_cast<char*>(pvBuffer);
	s_xReadFileData.m_uBufferSize = uBufferSize;
	s_uLastReadLength = 0;
	return bAsynchronous ? StartRead() : ReadSynchronous();
}

// The file must fit the buffer, and an aligned buffer, read into directly, must also hold the rounded
// length that the read asks for.
bool Kelvo_Wii_NAND::CheckLength(u32 uLength)
{
	// Example: a file of 100 bytes needs 128 bytes of aligned buffer, as a direct read asks for
	// the rounded length. An aligned buffer of 100 bytes is refused, while an unaligned one of 100
	// bytes is accepted, because the rounded read then lands in the bounce buffer.
	const Kelvo_Wii_NAND_ReadFileData& rxData = s_xReadFileData;
	s_uLastReadLength = uLength;
	if (uLength > rxData.m_uBufferSize)
	{
		Kelvo_LogLoadFault(rxData.m_szFilename, rxData.m_uBufferSize,
						   "flash file of %u bytes is larger than the buffer", uLength);
		return Fail(KELVO_WII_NAND_RESULT_TOO_LARGE);
	}
	if (IsAligned(rxData.m_pcBuffer) && RoundUp32(uLength) > rxData.m_uBufferSize)
	{
		Kelvo_LogLoadFault(rxData.m_szFilename, rxData.m_uBufferSize,
						   "flash file of %u bytes needs an aligned buffer of %u bytes", uLength,
						   u32(RoundUp32(uLength)));
		return Fail(KELVO_WII_NAND_RESULT_BAD_BUFFER);
	}
	return true;
}

bool Kelvo_Wii_NAND::ReadSynchronous()
{
	Kelvo_Wii_NAND_ReadFileData& rxData = s_xReadFileData;
	s_eLastResult = KELVO_WII_NAND_RESULT_OK;
	s32 iResult = NANDOpen(rxData.m_szFilename, &rxData.m_xFileInfo, NAND_ACCESS_READ);
	if (iResult != NAND_RESULT_OK)
		return Fail(FromPlatform(iResult));
	u32 uLength = 0;
	iResult = NANDGetLength(&rxData.m_xFileInfo, &uLength);
	bool bRead = false;
	if (iResult != NAND_RESULT_OK)
		Fail(FromPlatform(iResult));
	else if (CheckLength(uLength))
		bRead = IsAligned(rxData.m_pcBuffer)
					? NANDRead(&rxData.m_xFileInfo, rxData.m_pcBuffer, u32(RoundUp32(uLength))) == s32(uLength)
					: ReadBuffered(uLength);
	// Reached on each path after a successful open, so a refused length or a short read does not
	// leave the file open.
	NANDClose(&rxData.m_xFileInfo);
	// Only a read that came back short or failed still has OK here; a reason set by CheckLength or
	// the length query is kept.
	if (!bRead && s_eLastResult == KELVO_WII_NAND_RESULT_OK)
		s_eLastResult = KELVO_WII_NAND_RESULT_FAILED;
	return bRead;
}

// Through the bounce buffer, a piece of at most 16 KB at a time; each must come whole.
bool Kelvo_Wii_NAND::ReadBuffered(u32 uLength)
{
	Kelvo_Wii_NAND_ReadFileData& rxData = s_xReadFileData;
	for (u32 uDone = 0; uDone < uLength;)
	{
		const u32 uPiece = Piece(uLength - uDone);
		// The request is rounded to 32 bytes but the file ends first, so the count returned is the
		// unrounded piece. A file of 40010 bytes comes as 16384, 16384 and 7242, the last asked
		// for as 7264. An error code fails the same comparison.
		if (NANDRead(&rxData.m_xFileInfo, s_acNandIOBuffer, u32(RoundUp32(uPiece))) != s32(uPiece))
			return false;
		std::memcpy(rxData.m_pcBuffer + uDone, s_acNandIOBuffer, uPiece);
		uDone += uPiece;
	}
	return true;
}

bool Kelvo_Wii_NAND::StartRead()
{
	// State and result are set before the request, because its callbacks may run before this
	// function continues. If the request is refused, no callback will reset the state, so it is
	// done below. A return of true means only that the read has started.
	s_eState = KELVO_WII_NAND_READ;
	s_eLastResult = KELVO_WII_NAND_RESULT_PENDING;
	const s32 iResult = NANDOpenAsync(s_xReadFileData.m_szFilename, &s_xReadFileData.m_xFileInfo, NAND_ACCESS_READ,
									  ReadCallback_GetLength, &g_xCommandBlock);
	if (iResult == NAND_RESULT_OK)
		return true;
	s_eState = KELVO_WII_NAND_IDLE;
	s_eLastResult = FromPlatform(iResult);
	return false;
}

void Kelvo_Wii_NAND::ReadCallback_GetLength(s32 iResult, NANDCommandBlock* pxBlock)
{
	if (iResult != NAND_RESULT_OK)
	{
		s_eLastResult = FromPlatform(iResult);
		// Passing OK is harmless: the result is no longer PENDING, so the finish callback just
		// frees the state.
		ReadCallback_Finish(NAND_RESULT_OK, pxBlock); // nothing was opened
		return;
	}
	NANDGetLengthAsync(&s_xReadFileData.m_xFileInfo, &s_xReadFileData.m_uBytesRemaining, ReadCallback_Read, pxBlock);
}

void Kelvo_Wii_NAND::ReadCallback_Read(s32 iResult, NANDCommandBlock* pxBlock)
{
	Kelvo_Wii_NAND_ReadFileData& rxData = s_xReadFileData;
	if (iResult != NAND_RESULT_OK)
		return FailRead(FromPlatform(iResult));
	if (!CheckLength(rxData.m_uBytesRemaining))
		return FailRead(s_eLastResult);
	if (IsAligned(rxData.m_pcBuffer))
	{
		rxData.m_uPieceSize = rxData.m_uBytesRemaining;
		NANDReadAsync(&rxData.m_xFileInfo, rxData.m_pcBuffer, u32(RoundUp32(rxData.m_uPieceSize)), ReadCallback_Close,
					  pxBlock);
		return;
	}
	// Picks the callback by whether this piece is the last. With 40010 bytes left, more than one
	// piece remains and ReadCallback_ReadBuffered continues the chain; with 7242 left,
	// ReadCallback_CloseBuffered copies the piece and closes. Exactly 16384 left also counts as
	// the last piece.
	ReadNextPiece(rxData.m_uBytesRemaining > RoundUp32(Piece(rxData.m_uBytesRemaining)) ? ReadCallback_ReadBuffered
																						  : ReadCallback_CloseBuffered);
}

void Kelvo_Wii_NAND::ReadNextPiece(void (*pfnCallback)(s32, NANDCommandBlock*))
{
	Kelvo_Wii_NAND_ReadFileData& rxData = s_xReadFileData;
	rxData.m_uPieceSize = Piece(rxData.m_uBytesRemaining);
	NANDReadAsync(&rxData.m_xFileInfo, s_acNandIOBuffer, u32(RoundUp32(rxData.m_uPieceSize)), pfnCallback,
				  &g_xCommandBlock);
}

// The piece read must have come whole; only it is copied, never more than is still to read.
void Kelvo_Wii_NAND::ReadCallback_ReadBuffered(s32 iResult, NANDCommandBlock*)
{
	Kelvo_Wii_NAND_ReadFileData& rxData = s_xReadFileData;
	// Catches both a short read and a negative error code, before anything is copied to the
	// caller.
	if (iResult != s32(rxData.m_uPieceSize))
		return FailRead(KELVO_WII_NAND_RESULT_FAILED);
	std::memcpy(rxData.m_pcBuffer, s_acNandIOBuffer, rxData.m_uPieceSize);
	rxData.m_pcBuffer += rxData.m_uPieceSize;
	rxData.m_uBytesRemaining -= rxData.m_uPieceSize;
	ReadNextPiece(rxData.m_uBytesRemaining > RoundUp32(Piece(rxData.m_uBytesRemaining)) ? ReadCallback_ReadBuffered
																						  : ReadCallback_CloseBuffered);
}

void Kelvo_Wii_NAND::ReadCallback_CloseBuffered(s32 iResult, NANDCommandBlock* pxBlock)
{
	Kelvo_Wii_NAND_ReadFileData& rxData = s_xReadFileData;
	if (iResult != s32(rxData.m_uPieceSize))
		return FailRead(KELVO_WII_NAND_RESULT_FAILED);
	std::memcpy(rxData.m_pcBuffer, s_acNandIOBuffer, rxData.m_uPieceSize);
	rxData.m_uBytesRemaining = 0;
	NANDCloseAsync(&rxData.m_xFileInfo, ReadCallback_Finish, pxBlock);
}

void Kelvo_Wii_NAND::ReadCallback_Close(s32 iResult, NANDCommandBlock* pxBlock)
{
	if (iResult != s32(s_xReadFileData.m_uPieceSize))
		return FailRead(KELVO_WII_NAND_RESULT_FAILED);
	NANDCloseAsync(&s_xReadFileData.m_xFileInfo, ReadCallback_Finish, pxBlock);
}

// For failures after the open: the file still has to be closed, and the state stays busy until
// that close calls the finish callback.
void Kelvo_Wii_NAND::FailRead(KELVO_WII_NAND_RESULT eResult)
{
	s_eLastResult = eResult;
	NANDCloseAsync(&s_xReadFileData.m_xFileInfo, ReadCallback_Finish, &g_xCommandBlock);
}

void Kelvo_Wii_NAND::ReadCallback_Finish(s32 iResult, NANDCommandBlock*)
{
	// Still PENDING means that every step so far succeeded, so the close decides the outcome. The
	// synchronous read, by contrast, ignores the result of its close.
	if (s_eLastResult == KELVO_WII_NAND_RESULT_PENDING)
		s_eLastResult = iResult == NAND_RESULT_OK ? KELVO_WII_NAND_RESULT_OK : KELVO_WII_NAND_RESULT_FAILED;
	s_eState = KELVO_WII_NAND_IDLE;
}

bool Kelvo_Wii_NAND::WriteFile(const char* szFilename, const void* pvData, u32 uSize, bool bOverwrite,
							   bool bAsynchronous)
{
	if (s_eState != KELVO_WII_NAND_IDLE)
		return Fail(KELVO_WII_NAND_RESULT_BUSY);
	if (!CopyName(s_xWriteFileData.m_szFilename, szFilename))
		return Fail(KELVO_WII_NAND_RESULT_BAD_NAME);
	// A null pointer is accepted for size 0, which writes an empty file.
	if (!pvData && uSize)
		return Fail(KELVO_WII_NAND_RESULT_BAD_BUFFER);
	s_xWriteFileData.m_pcData = static_cast<const char*>(pvData);
	s_xWriteFileData.m_uDataSize = uSize;
	s_xWriteFileData.m_bOverwrite = bOverwrite;
	return bAsynchronous ? StartWrite() : WriteSynchronous();
}

// The file is made first; one that exists already is written only when overwriting was asked for.
bool Kelvo_Wii_NAND::WriteSynchronous()
{
	Kelvo_Wii_NAND_WriteFileData& rxData = s_xWriteFileData;
	s32 iResult = NANDCreate(rxData.m_szFilename, CREATE_PERMISSION, 0);
	if (iResult != NAND_RESULT_OK && !(iResult == NAND_RESULT_EXISTS && rxData.m_bOverwrite))
		return Fail(FromPlatform(iResult));
	iResult = NANDSafeOpen(rxData.m_szFilename, &rxData.m_xFileInfo, NAND_ACCESS_WRITE, s_acNandSafeOpenCopyBuffer,
						   IO_BUFFER_SIZE);
	if (iResult != NAND_RESULT_OK)
		return Fail(FromPlatform(iResult));
	if (!WriteData())
	{
		// NANDSafeClose would put the partly written data in place of the old file; abandoning the
		// handle avoids that.
		Host_NANDAbandon(&rxData.m_xFileInfo);
		return Fail(KELVO_WII_NAND_RESULT_FAILED);
	}
	// The new contents take effect only with this close, so its result decides whether the write
	// succeeded.
	iResult = NANDSafeClose(&rxData.m_xFileInfo);
	s_eLastResult = FromPlatform(iResult);
	return iResult == NAND_RESULT_OK;
}

// Aligned data in one write, any other through the bounce buffer 16 KB at a time; all must be taken.
bool Kelvo_Wii_NAND::WriteData()
{
	Kelvo_Wii_NAND_WriteFileData& rxData = s_xWriteFileData;
	if (IsAligned(rxData.m_pcData))
		return NANDWrite(&rxData.m_xFileInfo, rxData.m_pcData, rxData.m_uDataSize) == s32(rxData.m_uDataSize);
	for (u32 uDone = 0; uDone < rxData.m_uDataSize;)
	{
		const u32 uPiece = Piece(rxData.m_uDataSize - uDone);
		std::memcpy(s_acNandIOBuffer, rxData.m_pcData + uDone, uPiece);
		if (NANDWrite(&rxData.m_xFileInfo, s_acNandIOBuffer, uPiece) != s32(uPiece))
			return false;
		uDone += uPiece;
	}
	return true;
}

bool Kelvo_Wii_NAND::StartWrite()
{
	s_eState = KELVO_WII_NAND_WRITE;
	s_eLastResult = KELVO_WII_NAND_RESULT_PENDING;
	const s32 iResult =
		NANDCreateAsync(s_xWriteFileData.m_szFilename, CREATE_PERMISSION, 0, WriteCallback_Open, &g_xCommandBlock);
	if (iResult == NAND_RESULT_OK)
		return true;
	s_eState = KELVO_WII_NAND_IDLE;
	return Fail(FromPlatform(iResult));
}

void Kelvo_Wii_NAND::WriteCallback_Open(s32 iResult, NANDCommandBlock* pxBlock)
{
	Kelvo_Wii_NAND_WriteFileData& rxData = s_xWriteFileData;
	if (iResult != NAND_RESULT_OK && !(iResult == NAND_RESULT_EXISTS && rxData.m_bOverwrite))
	{
		// Nothing is open yet, so the chain ends here without a close. Without permission to
		// overwrite, an existing file ends as EXISTS.
		s_eLastResult = FromPlatform(iResult);
		WriteCallback_Finish(NAND_RESULT_OK, pxBlock);
		return;
	}
	// The record is static and may still hold true from an earlier write; WriteCallback_Write
	// would then take the open's result for a byte count.
	rxData.m_bOpen = false;
	NANDSafeOpenAsync(rxData.m_szFilename, &rxData.m_xFileInfo, NAND_ACCESS_RW, s_acNandSafeOpenCopyBuffer,
					  IO_BUFFER_SIZE, WriteCallback_Write, pxBlock);
}

// Called first with the open's result, then with each piece's: each must have been taken whole.
void Kelvo_Wii_NAND::WriteCallback_Write(s32 iResult, NANDCommandBlock* pxBlock)
{
	Kelvo_Wii_NAND_WriteFileData& rxData = s_xWriteFileData;
	if (!rxData.m_bOpen)
	{
		if (iResult != NAND_RESULT_OK)
		{
			s_eLastResult = FromPlatform(iResult);
			WriteCallback_Finish(NAND_RESULT_OK, pxBlock);
			return;
		}
		rxData.m_bOpen = true;
	}
	else
	{
		if (iResult != s32(rxData.m_uPieceSize))
			return FailWrite(KELVO_WII_NAND_RESULT_FAILED);
		// The source moves on only once the piece is confirmed. The step is 16384, a multiple of
		// 32, so an unaligned source stays unaligned and the chain keeps to the bounce buffer to
		// its end.
		rxData.m_pcData += rxData.m_uPieceSize;
		rxData.m_uDataSize -= rxData.m_uPieceSize;
	}
	WriteNextPiece();
}

void Kelvo_Wii_NAND::WriteNextPiece()
{
	Kelvo_Wii_NAND_WriteFileData& rxData = s_xWriteFileData;
	// Aligned data goes out as one write of all that is left, so WriteCallback_Close follows
	// directly.
	if (IsAligned(rxData.m_pcData))
	{
		rxData.m_uPieceSize = rxData.m_uDataSize;
		NANDWriteAsync(&rxData.m_xFileInfo, rxData.m_pcData, rxData.m_uPieceSize, WriteCallback_Close,
					   &g_xCommandBlock);
		return;
	}
	rxData.m_uPieceSize = Piece(rxData.m_uDataSize);
	std::memcpy(s_acNandIOBuffer, rxData.m_pcData, rxData.m_uPieceSize);
	// For 40000 bytes the pieces are 16384, 16384 and 7232: the first two return to
	// WriteCallback_Write, the last goes to WriteCallback_Close. Empty data makes one write of 0
	// bytes and closes.
	const bool bMore = rxData.m_uDataSize > rxData.m_uPieceSize;
	NANDWriteAsync(&rxData.m_xFileInfo, s_acNandIOBuffer, rxData.m_uPieceSize,
				   bMore ? WriteCallback_Write : WriteCallback_Close, &g_xCommandBlock);
}

void Kelvo_Wii_NAND::WriteCallback_Close(s32 iResult, NANDCommandBlock* pxBlock)
{
	if (iResult != s32(s_xWriteFileData.m_uPieceSize))
		return FailWrite(KELVO_WII_NAND_RESULT_FAILED);
	NANDSafeCloseAsync(&s_xWriteFileData.m_xFileInfo, WriteCallback_Finish, pxBlock);
}

// A write that failed part-way is dropped, so the file keeps what it held.
void Kelvo_Wii_NAND::FailWrite(KELVO_WII_NAND_RESULT eResult)
{
	Host_NANDAbandon(&s_xWriteFileData.m_xFileInfo);
	s_eLastResult = eResult;
	WriteCallback_Finish(NAND_RESULT_OK, &g_xCommandBlock);
}

void Kelvo_Wii_NAND::WriteCallback_Finish(s32 iResult, NANDCommandBlock*)
{
	// Any error from the closing step is stored as FAILED, whereas the synchronous write keeps the
	// translated code.
	if (s_eLastResult == KELVO_WII_NAND_RESULT_PENDING)
		s_eLastResult = FromPlatform(iResult) == KELVO_WII_NAND_RESULT_OK ? KELVO_WII_NAND_RESULT_OK
																		  : KELVO_WII_NAND_RESULT_FAILED;
	s_eState = KELVO_WII_NAND_IDLE;
}

// Gives -1 for a file that cannot be opened or measured, or whose length does not fit an s32; an
// empty file gives 0. It uses its own handle and leaves the shared state and last result alone.
s32 Kelvo_Wii_NAND::GetFileSize(const char* szFilename)
{
	NANDFileInfo xInfo;
	if (NANDOpen(szFilename, &xInfo, NAND_ACCESS_READ) != NAND_RESULT_OK)
		return -1;
	u32 uLength = 0;
	const s32 iResult = NANDGetLength(&xInfo, &uLength);
	NANDClose(&xInfo);
	return iResult == NAND_RESULT_OK && uLength <= 0x7FFFFFFFu ? s32(uLength) : -1;
}

bool Kelvo_Wii_NAND::ChangeToHomeDirectory()
{
	char szHome[NAND_MAX_PATH];
	return NANDGetHomeDir(szHome) == NAND_RESULT_OK && NANDChangeDir(szHome) == NAND_RESULT_OK;
}

// Only a whole banner counts: the banner's signature, and a length of the header, the banner image and
// one to eight whole icon images. An empty or cut banner (a write that never finished) is no banner.
bool Kelvo_Wii_NAND::DoesBannerExist()
{
	// A side effect for callers: the current directory stays the home directory afterwards.
	if (!ChangeToHomeDirectory())
		return false;
	NANDFileInfo xInfo;
	if (NANDOpen(szBANNER_FILENAME, &xInfo, NAND_ACCESS_READ) != NAND_RESULT_OK)
		return false;
	u32 uLength = 0;
	alignas(32) u8 aucStart[32];
	// A file shorter than 32 bytes fails here, as the read returns fewer bytes than asked for.
	const bool bRead = NANDGetLength(&xInfo, &uLength) == NAND_RESULT_OK &&
					   NANDRead(&xInfo, aucStart, sizeof(aucStart)) == s32(sizeof(aucStart));
	NANDClose(&xInfo);
	return bRead && IsWholeBanner(uLength, aucStart);
}

bool Kelvo_Wii_NAND::IsWholeBanner(u32 uLength, const u8* pucStart)
{
	if (Kelvo_Endian::Load<u32>(pucStart) != NAND_BANNER_SIGNATURE || uLength < NAND_BANNER_SIZE(1) ||
		uLength > NAND_BANNER_SIZE(NAND_BANNER_ICON_MAX_FRAME))
		return false;
	// The lower bound checked above keeps this unsigned subtraction from wrapping. What is left
	// after the header and banner image must be whole icons, so a file cut in the middle of an
	// icon leaves a remainder and is rejected.
	return (uLength - NAND_BANNER_SIZE(0)) % NAND_BANNER_ICON_SIZE == 0;
}
