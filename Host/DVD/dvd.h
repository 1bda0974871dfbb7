#pragma once
// The disc library: a folder on the host is the disc (Host_GetDiscRoot). Disc names may use '\' or
// '/' and are found ignoring letter case; a leading separator names the root, and so does a name
// without one (the current folder is always the root). Nothing outside the root can be reached: a
// ".." above it, a host path or a link leading out fails to open (Host_DiscPath.h).
//
// Reads cover the file's length rounded up to 32 bytes, as the drive reads whole sectors: the bytes
// past the real end read as zeros, and a read that passes the rounded length fails. Asynchronous
// requests complete at once: the callback runs on the caller's thread before the call returns, so
// an engine that polls a completion flag set by its callback never waits. Like a drive's cache, small
// requests from a long file are served from a 256 KB block of it read from the host at once.
#include "Host/OS/OSTypes.h"

struct DVDFileInfo;
typedef void (*DVDCallback)(s32 iResult, DVDFileInfo* pxFileInfo);

struct DVDFileInfo
{
	u32 startAddr;		  // the file's entry number
	u32 length;			  // bytes
	DVDCallback callback; // of the last asynchronous request
	void* userData;		  // the caller's own word (the disc layer never reads it)
	int m_iHostFile;	  // ours: the open host file, -1 when closed
};

struct DVDDirEntry
{
	u32 entryNum;
	BOOL isDir;
	char* name; // the disc's own spelling; valid until the folder is closed
};

struct DVDDir
{
	u32 entryNum; // the folder's entry number
	u32 location; // entries read so far
	u32 next;	  // entries in the folder
	void* m_pHostListing; // ours: the folder's entries, read at open
};

// Prepares the disc layer; called once by the engine's platform start-up.
void DVDInit();
// Ours: whether DVDInit has run.
bool Host_DVDIsInitialised();
// Ours: the files opened since the program started (the start-up's check that the disc is one).
u32 Host_DVDFilesOpened();

BOOL DVDOpen(const char* szFileName, DVDFileInfo* pxFileInfo);
BOOL DVDClose(DVDFileInfo* pxFileInfo);
// The entry number of a file or folder, or -1 when there is none.
s32 DVDConvertPathToEntrynum(const char* szPath);
BOOL DVDFastOpen(s32 iEntryNum, DVDFileInfo* pxFileInfo);
inline u32 DVDGetLength(const DVDFileInfo* pxFileInfo) { return pxFileInfo->length; }

// Reads iLength bytes at iOffset: the bytes read, or -1 when the range passes the rounded length.
s32 DVDReadPrio(DVDFileInfo* pxFileInfo, void* pDest, s32 iLength, s32 iOffset, s32 iPriority);
// The same, reported through the callback (with the same result); TRUE when the request was taken.
BOOL DVDReadAsyncPrio(DVDFileInfo* pxFileInfo, void* pDest, s32 iLength, s32 iOffset, DVDCallback pfnCallback,
					  s32 iPriority);
// Ours: a read of uBytes at uOffset that the read-ahead serves, lent where it lies in its block
// instead of copied: the range's first byte there, followed by the range's bytes as a read delivers
// them (the file's, then zeros past its end up to the length rounded to 32); null when the read-ahead
// does not serve the range or the host read fails, for the caller to read it as usual. The bytes stay
// there until the same record's next read or lend, or its close: other files' reads meanwhile refill
// the other block or read the host file itself.
const u8* Host_DVDLendRead(DVDFileInfo* pxFileInfo, u32 uBytes, u32 uOffset);
// Moves the drive's head: result 0, or -1 for an offset past the rounded length.
BOOL DVDSeekAsyncPrio(DVDFileInfo* pxFileInfo, s32 iOffset, DVDCallback pfnCallback, s32 iPriority);

// Folder walks: the entries of a folder in name order (ignoring case), without "." and "..".
BOOL DVDOpenDir(const char* szDirName, DVDDir* pxDir);
BOOL DVDReadDir(DVDDir* pxDir, DVDDirEntry* pxEntry);
BOOL DVDCloseDir(DVDDir* pxDir);
