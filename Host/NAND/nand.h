#pragma once
// The flash-memory library: a folder on the host (Host_GetNandRoot, the --nand option) is the
// console's flash memory. Flash paths use '/', at most 63 characters, each name at most 12; a path
// without a leading '/' is taken from the current directory, which starts as the program's home
// directory (NANDGetHomeDir). Nothing outside the folder can be named: ".", ".." and empty names
// are refused as NAND_RESULT_INVALID.
//
// Writes are atomic: a file opened for writing is written into a temporary file beside it, which its
// close flushes to the disk and renames over the file. A crash mid-write leaves the old file whole,
// and a file rewritten with shorter data holds exactly the new data (the temporary file starts
// empty). Reading a file opened for reading and writing therefore sees only what was written since.
// A new file is created as its temporary file and becomes a file only when its first write closes,
// so a first save stopped part-way leaves no file, not an empty one. Temporary files left by a
// stopped run are removed from the home directory when the flash memory is first used.
//
// Read and write buffers must be 32-byte aligned, as the console requires (NAND_RESULT_INVALID
// otherwise).
//
// Asynchronous requests are carried out at once and report through their callback, on the caller's
// thread, before the outermost request returns: a callback that starts the next request of a chain
// has it queued and run after the callback returns, so chains run one step after another, never
// nested. No host thread ever runs a callback.
#include "Host/OS/OSTypes.h"
#include "Host/OS/Host_BE.h"

enum
{
	NAND_RESULT_OK = 0,
	NAND_RESULT_ACCESS = -1,
	NAND_RESULT_ALLOC_FAILED = -2,
	NAND_RESULT_BUSY = -3,
	NAND_RESULT_CORRUPT = -4,
	NAND_RESULT_ECC_CRIT = -5,
	NAND_RESULT_EXISTS = -6,
	NAND_RESULT_INVALID = -8,
	NAND_RESULT_MAXBLOCKS = -9,
	NAND_RESULT_MAXFD = -10,
	NAND_RESULT_MAXFILES = -11,
	NAND_RESULT_NOEXISTS = -12,
	NAND_RESULT_NOTEMPTY = -13,
	NAND_RESULT_OPENFD = -14,
	NAND_RESULT_UNKNOWN = -64,
	NAND_RESULT_FATAL_ERROR = -128,
};

constexpr u32 NAND_MAX_PATH = 64; // terminator included
constexpr u32 NAND_MAX_NAME = 12;

constexpr u8 NAND_ACCESS_READ = 1;
constexpr u8 NAND_ACCESS_WRITE = 2;
constexpr u8 NAND_ACCESS_RW = 3;

constexpr u8 NAND_PERM_OTHER_READ = 0x01;
constexpr u8 NAND_PERM_OTHER_WRITE = 0x02;
constexpr u8 NAND_PERM_GROUP_READ = 0x04;
constexpr u8 NAND_PERM_GROUP_WRITE = 0x08;
constexpr u8 NAND_PERM_OWNER_READ = 0x10;
constexpr u8 NAND_PERM_OWNER_WRITE = 0x20;

struct NANDFileInfo
{
	int m_iHostFile = -1; // the open host file (the temporary file when writing), -1 when closed
	u8 m_ucAccess = 0;
	char m_szPath[NAND_MAX_PATH] = {}; // the file's absolute flash path
};

struct NANDCommandBlock;
typedef void (*NANDCallback)(s32 iResult, NANDCommandBlock* pxBlock);

struct NANDCommandBlock
{
	void* userData = nullptr;
	// Ours: the request's completion while it waits to be reported.
	NANDCallback m_pfnCallback = nullptr;
	s32 m_iResult = 0;
	NANDCommandBlock* m_pxNext = nullptr;
};

// The banner that the console's data-management screen shows for the program's saves: a 160-byte
// header with two texts (title and description, UTF-16), a 192x64 banner image and up to eight 48x48
// icon frames, both RGB5A3. A banner file holds the header, the banner image and as many icon frames
// as the banner has (NAND_BANNER_SIZE).
constexpr u32 NAND_BANNER_SIGNATURE = 0x5749424Eu; // "WIBN"
constexpr u32 NAND_BANNER_COMMENT_MAX = 32;
constexpr u32 NAND_BANNER_TEXTURE_SIZE = 192 * 64 * 2;
constexpr u32 NAND_BANNER_ICON_SIZE = 48 * 48 * 2;
constexpr u32 NAND_BANNER_ICON_MAX_FRAME = 8;
constexpr u16 NAND_BANNER_ICON_SPEED_NORMAL = 2; // two bits per icon frame, frame 0 in the lowest

struct NANDBanner
{
	Host_BE<u32> signature;
	Host_BE<u32> flag;
	Host_BE<u16> iconSpeed;
	u8 reserved[22];
	Host_BE<char16_t> comment[2][NAND_BANNER_COMMENT_MAX];
	u8 bannerTexture[NAND_BANNER_TEXTURE_SIZE];
	u8 iconTexture[NAND_BANNER_ICON_MAX_FRAME][NAND_BANNER_ICON_SIZE];
};
static_assert(sizeof(NANDBanner) ==
			  160 + NAND_BANNER_TEXTURE_SIZE + NAND_BANNER_ICON_MAX_FRAME * NAND_BANNER_ICON_SIZE);

constexpr u32 NAND_BANNER_SIZE(u32 uIcons) { return 160 + NAND_BANNER_TEXTURE_SIZE + uIcons * NAND_BANNER_ICON_SIZE; }

// Creates an empty file (kept only once a write of it has closed); NAND_RESULT_EXISTS when there is
// one, NAND_RESULT_NOEXISTS when its directory does not exist. The permissions and attributes are
// accepted and not kept.
s32 NANDCreate(const char* szPath, u8 ucPermission, u8 ucAttribute);
s32 NANDOpen(const char* szPath, NANDFileInfo* pxInfo, u8 ucAccess);
// As NANDOpen; the work buffer is the console's and is not used here, but must be given.
s32 NANDSafeOpen(const char* szPath, NANDFileInfo* pxInfo, u8 ucAccess, void* pBuffer, u32 uLength);
s32 NANDClose(NANDFileInfo* pxInfo);
s32 NANDSafeClose(NANDFileInfo* pxInfo);
// The bytes read (fewer at the end of the file), or an error.
s32 NANDRead(NANDFileInfo* pxInfo, void* pBuffer, u32 uLength);
// The bytes written, or an error.
s32 NANDWrite(NANDFileInfo* pxInfo, const void* pBuffer, u32 uLength);
s32 NANDGetLength(NANDFileInfo* pxInfo, u32* puLength);
s32 NANDGetHomeDir(char szPath[NAND_MAX_PATH]);
s32 NANDChangeDir(const char* szPath);

// The asynchronous forms: NAND_RESULT_OK when the request was taken (its result then comes to the
// callback), or an error at once for a missing block or callback.
s32 NANDCreateAsync(const char* szPath, u8 ucPermission, u8 ucAttribute, NANDCallback pfnCallback,
					NANDCommandBlock* pxBlock);
s32 NANDOpenAsync(const char* szPath, NANDFileInfo* pxInfo, u8 ucAccess, NANDCallback pfnCallback,
				  NANDCommandBlock* pxBlock);
s32 NANDSafeOpenAsync(const char* szPath, NANDFileInfo* pxInfo, u8 ucAccess, void* pBuffer, u32 uLength,
					  NANDCallback pfnCallback, NANDCommandBlock* pxBlock);
s32 NANDCloseAsync(NANDFileInfo* pxInfo, NANDCallback pfnCallback, NANDCommandBlock* pxBlock);
s32 NANDSafeCloseAsync(NANDFileInfo* pxInfo, NANDCallback pfnCallback, NANDCommandBlock* pxBlock);
s32 NANDReadAsync(NANDFileInfo* pxInfo, void* pBuffer, u32 uLength, NANDCallback pfnCallback,
				  NANDCommandBlock* pxBlock);
s32 NANDWriteAsync(NANDFileInfo* pxInfo, const void* pBuffer, u32 uLength, NANDCallback pfnCallback,
				   NANDCommandBlock* pxBlock);
s32 NANDGetLengthAsync(NANDFileInfo* pxInfo, u32* puLength, NANDCallback pfnCallback, NANDCommandBlock* pxBlock);

// Clears the banner and sets its signature, flag, texts (at most 31 characters each, cut there) and
// every icon frame's speed to normal.
void NANDInitBanner(NANDBanner* pxBanner, u32 uFlag, const char16_t* wszTitle, const char16_t* wszComment);
