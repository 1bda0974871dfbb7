#pragma once
// The flash-memory layer: whole files read and written synchronously, or as a chain of asynchronous
// steps whose callbacks carry the work on while the game runs, and the save banner that the
// console's data-management screen shows. One asynchronous operation runs at a time: s_eState is
// not idle while it does, and a new operation is refused until it is again.
//
// File names have at most 12 characters and are taken from the current flash directory. Reads need
// a buffer that holds the file; a 32-byte aligned buffer is read into directly and must hold the
// file's length rounded up to 32 bytes, any other passes through a 16 KB bounce buffer.
//
// Every operation leaves its outcome in GetLastResult(): a synchronous one when it returns, an
// asynchronous one when its chain ends (KELVO_WII_NAND_RESULT_PENDING until then). A failed write
// never replaces the file it was writing.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct NANDCommandBlock;

enum KELVO_WII_NAND_STATE
{
	KELVO_WII_NAND_IDLE = 0,
	KELVO_WII_NAND_READ = 1,
	KELVO_WII_NAND_WRITE = 2,
};

enum KELVO_WII_NAND_RESULT
{
	KELVO_WII_NAND_RESULT_OK = 0,
	KELVO_WII_NAND_RESULT_PENDING,	  // an asynchronous operation is under way
	KELVO_WII_NAND_RESULT_BUSY,		  // refused: an asynchronous operation was under way
	KELVO_WII_NAND_RESULT_BAD_NAME,	  // refused: no name, or longer than 12 characters
	KELVO_WII_NAND_RESULT_BAD_BUFFER, // refused: no buffer, or an aligned one too small for the rounded length
	KELVO_WII_NAND_RESULT_TOO_LARGE,  // refused: the file is larger than the buffer
	KELVO_WII_NAND_RESULT_NOT_FOUND,
	KELVO_WII_NAND_RESULT_EXISTS, // the file exists and overwriting was not asked for
	KELVO_WII_NAND_RESULT_FAILED, // the flash memory reported an error, or read or wrote short
};

class Kelvo_Wii_NAND
{
public:
	static constexpr u32 MAX_FILENAME = 12;
	static constexpr u32 IO_BUFFER_SIZE = 16384;
	static constexpr u32 BANNER_FILE_SIZE = 29344;
	static constexpr const char* szBANNER_FILENAME = "banner.bin";

	static void Initialise();
	static void Shutdown();

	// True when the file was read (synchronous) or the read was started (asynchronous).
	static bool ReadFile(const char* szFilename, void* pvBuffer, u32 uBufferSize, bool bAsynchronous);
	// True when the file was written (synchronous) or the write was started (asynchronous).
	static bool WriteFile(const char* szFilename, const void* pvData, u32 uSize, bool bOverwrite, bool bAsynchronous);
	// Builds the banner from the two texts and the first image of each texture palette on the disc and
	// writes "banner.bin" in the program's home directory.
	static bool WriteBanner(const char16_t* wszTitle, const char16_t* wszDesc, const char* szBannerTexture,
							const char* szIconTexture, bool bOverwrite);
	static bool DoesBannerExist();
	// The file's length, or -1 when it cannot be opened or measured.
	static s32 GetFileSize(const char* szFilename);
	static KELVO_WII_NAND_RESULT GetLastResult() { return s_eLastResult; }
	// The length of the file the last read read: its bytes in the buffer once that read has succeeded
	// (0 until the read has learnt it).
	static u32 GetLastReadLength() { return s_uLastReadLength; }

	// The asynchronous chains' steps.
	static void ReadCallback_GetLength(s32 iResult, NANDCommandBlock* pxBlock);
	static void ReadCallback_Read(s32 iResult, NANDCommandBlock* pxBlock);
	static void ReadCallback_ReadBuffered(s32 iResult, NANDCommandBlock* pxBlock);
	static void ReadCallback_Close(s32 iResult, NANDCommandBlock* pxBlock);
	static void ReadCallback_CloseBuffered(s32 iResult, NANDCommandBlock* pxBlock);
	static void ReadCallback_Finish(s32 iResult, NANDCommandBlock* pxBlock);
	static void WriteCallback_Open(s32 iResult, NANDCommandBlock* pxBlock);
	static void WriteCallback_Write(s32 iResult, NANDCommandBlock* pxBlock);
	static void WriteCallback_Close(s32 iResult, NANDCommandBlock* pxBlock);
	static void WriteCallback_Finish(s32 iResult, NANDCommandBlock* pxBlock);

	static KELVO_WII_NAND_STATE s_eState;
	static KELVO_WII_NAND_RESULT s_eLastResult;

private:
	static u32 s_uLastReadLength;

	static bool Fail(KELVO_WII_NAND_RESULT eResult);
	static bool ReadSynchronous();
	static bool ReadBuffered(u32 uLength);
	static bool StartRead();
	static bool WriteSynchronous();
	static bool WriteData();
	static bool StartWrite();
	static void ReadNextPiece(void (*pfnCallback)(s32, NANDCommandBlock*));
	static void WriteNextPiece();
	static void FailRead(KELVO_WII_NAND_RESULT eResult);
	static void FailWrite(KELVO_WII_NAND_RESULT eResult);
	static bool CheckLength(u32 uLength);
	static bool ChangeToHomeDirectory();
	static bool IsWholeBanner(u32 uLength, const u8* pucStart);
};
