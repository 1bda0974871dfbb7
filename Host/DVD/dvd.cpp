#include "Host/DVD/dvd.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Host/DVD/Host_DiscPath.h"
#include "Host/OS/Host_MemoryWrites.h"

namespace
{
bool s_bInitialised = false;
u32 s_uFilesOpened = 0;

u64 RoundedLength(const DVDFileInfo* pxFileInfo) { return (u64(pxFileInfo->length) + 31) & ~u64(31); }

bool OpenHostFile(const std::string& xHostPath, u32 uEntryNum, DVDFileInfo* pxFileInfo)
{
	const int iFile = ::open(xHostPath.c_str(), O_RDONLY | O_CLOEXEC);
	if (iFile < 0)
		return false;
	struct stat xStat;
	if (::fstat(iFile, &xStat) != 0 || !S_ISREG(xStat.st_mode) || xStat.st_size > 0xFFFFFFFFll)
	{
		::close(iFile);
		return false;
	}
	pxFileInfo->startAddr = uEntryNum;
	pxFileInfo->length = static_cast<u32>(xStat.st_size);
	pxFileInfo->callback = nullptr;
	pxFileInfo->m_iHostFile = iFile;
	++s_uFilesOpened;
	return true;
}

bool ReadHost(int iHostFile, u8* pucDest, u32 uBytes, u32 uOffset)
{
	u32 uDone = 0;
	while (uDone < uBytes)
	{
		const ssize_t iRead = ::pread(iHostFile, pucDest + uDone, uBytes - uDone, off_t(uOffset) + uDone);
		if (iRead <= 0)
			return false;
		uDone += static_cast<u32>(iRead);
	}
	return true;
}

// The drive's read-ahead: a request of at most 64 KB from a file longer than a block is served from
// a 256 KB block of the file read from the host at once, so that a file read in order in 32 KB
// requests costs one host read in eight. Two blocks, the one used longest ago refilled; a block
// belongs to one open file (its record and host file) and is dropped when that file closes. A block
// lent to its file (Host_DVDLendRead) is not refilled for another file until its own file reads again
// or closes; while both are lent to other files, a request goes to the host file itself.
constexpr u32 kuReadAheadBytes = 256u << 10;
constexpr u32 kuMostReadAheadRequest = 64u << 10;
struct ReadAheadBlock
{
	const DVDFileInfo* m_pxFile = nullptr;
	int m_iHostFile = -1;
	u32 m_uStart = 0;
	u32 m_uBytes = 0;
	u64 m_uLastUse = 0;
	bool m_bLent = false;
	alignas(64) u8 m_aucData[kuReadAheadBytes];
};
ReadAheadBlock s_axReadAhead[2];
u64 s_uReadAheadUses = 0;
std::mutex s_xReadAheadLock;

bool IsServedByReadAhead(const DVDFileInfo* pxFileInfo, u32 uInFile)
{
	return uInFile > 0 && uInFile <= kuMostReadAheadRequest && pxFileInfo->length > kuReadAheadBytes;
}

// With the lock held: the file's block holding the uBytes at uOffset (which the file holds), filled
// from the host when none does; the file's request ends what it had lent. Null when every block is
// lent to another file, or when the host read failed (rbFailed).
ReadAheadBlock* BlockHolding(const DVDFileInfo* pxFileInfo, u32 uBytes, u32 uOffset, bool& rbFailed)
{
	rbFailed = false;
	const auto IsOurs = [pxFileInfo](const ReadAheadBlock& rxBlock)
	{ return rxBlock.m_pxFile == pxFileInfo && rxBlock.m_iHostFile == pxFileInfo->m_iHostFile; };
	for (ReadAheadBlock& rxBlock : s_axReadAhead)
		rxBlock.m_bLent = rxBlock.m_bLent && !IsOurs(rxBlock);
	ReadAheadBlock* pxRefilled = nullptr;
	for (ReadAheadBlock& rxBlock : s_axReadAhead)
	{
		if (IsOurs(rxBlock) && uOffset >= rxBlock.m_uStart && uOffset - rxBlock.m_uStart <= rxBlock.m_uBytes &&
			uBytes <= rxBlock.m_uBytes - (uOffset - rxBlock.m_uStart))
		{
			rxBlock.m_uLastUse = ++s_uReadAheadUses;
			return &rxBlock;
		}
		if (!rxBlock.m_bLent && (!pxRefilled || rxBlock.m_uLastUse < pxRefilled->m_uLastUse))
			pxRefilled = &rxBlock;
	}
	if (!pxRefilled)
		return nullptr;
	const u32 uBlockBytes = std::min(kuReadAheadBytes, pxFileInfo->length - uOffset);
	pxRefilled->m_pxFile = nullptr;
	if (!ReadHost(pxFileInfo->m_iHostFile, pxRefilled->m_aucData, uBlockBytes, uOffset))
	{
		rbFailed = true;
		return nullptr;
	}
	// A block that ends at the file's end is followed by zeros up to the length rounded to 32 (as far as
	// the block's array reaches), so that a lent range there holds the padding that a read delivers
	// rather than bytes of the block's earlier fill.
	std::memset(pxRefilled->m_aucData + uBlockBytes, 0, std::min<u32>(31, kuReadAheadBytes - uBlockBytes));
	pxRefilled->m_pxFile = pxFileInfo;
	pxRefilled->m_iHostFile = pxFileInfo->m_iHostFile;
	pxRefilled->m_uStart = uOffset;
	pxRefilled->m_uBytes = uBlockBytes;
	pxRefilled->m_uLastUse = ++s_uReadAheadUses;
	return pxRefilled;
}

bool ReadThroughReadAhead(const DVDFileInfo* pxFileInfo, u8* pucDest, u32 uBytes, u32 uOffset)
{
	std::lock_guard<std::mutex> xGuard(s_xReadAheadLock);
	bool bFailed = false;
	const ReadAheadBlock* pxBlock = BlockHolding(pxFileInfo, uBytes, uOffset, bFailed);
	if (!pxBlock)
		return !bFailed && ReadHost(pxFileInfo->m_iHostFile, pucDest, uBytes, uOffset);
	std::memcpy(pucDest, pxBlock->m_aucData + (uOffset - pxBlock->m_uStart), uBytes);
	return true;
}

void DropReadAhead(const DVDFileInfo* pxFileInfo)
{
	std::lock_guard<std::mutex> xGuard(s_xReadAheadLock);
	for (ReadAheadBlock& rxBlock : s_axReadAhead)
	{
		if (rxBlock.m_pxFile == pxFileInfo)
		{
			rxBlock.m_pxFile = nullptr;
			rxBlock.m_bLent = false;
		}
	}
}

// Reads what the file holds of the range and zero-fills the rest (the sector padding).
bool ReadRange(const DVDFileInfo* pxFileInfo, u8* pucDest, u32 uLength, u32 uOffset)
{
	const u32 uInFile = uOffset < pxFileInfo->length ? std::min(uLength, pxFileInfo->length - uOffset) : 0;
	const bool bRead = IsServedByReadAhead(pxFileInfo, uInFile) ? ReadThroughReadAhead(pxFileInfo, pucDest, uInFile, uOffset)
								  : ReadHost(pxFileInfo->m_iHostFile, pucDest, uInFile, uOffset);
	if (bRead)
		std::memset(pucDest + uInFile, 0, uLength - uInFile);
	Host_MemoryWritten(pucDest, bRead ? uLength : uInFile); // the graphics processor may read them as texels
	return bRead;
}

struct Listing
{
	std::vector<std::string> m_axNames;
	std::vector<bool> m_abIsDir;
	std::vector<u32> m_auEntryNums;
};

bool ListFolder(const std::string& xHostPath, Listing& rxListing)
{
	DIR* pxDir = ::opendir(xHostPath.c_str());
	if (!pxDir)
		return false;
	std::vector<std::string> axNames;
	while (const dirent* pxEntry = ::readdir(pxDir))
	{
		if (std::strcmp(pxEntry->d_name, ".") != 0 && std::strcmp(pxEntry->d_name, "..") != 0)
			axNames.push_back(pxEntry->d_name);
	}
	::closedir(pxDir);
	std::sort(axNames.begin(), axNames.end(),
			  [](const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; });
	for (const std::string& rxName : axNames)
	{
		// An entry whose link leads off the disc is not part of it.
		const std::string xFull = xHostPath + "/" + rxName;
		struct stat xStat;
		if (!Host_IsOnDisc(xFull) || ::stat(xFull.c_str(), &xStat) != 0)
			continue;
		rxListing.m_axNames.push_back(rxName);
		rxListing.m_abIsDir.push_back(S_ISDIR(xStat.st_mode));
		rxListing.m_auEntryNums.push_back(Host_DiscEntryNumber(xFull));
	}
	return true;
}
} // namespace

void DVDInit() { s_bInitialised = true; }
bool Host_DVDIsInitialised() { return s_bInitialised; }
u32 Host_DVDFilesOpened() { return s_uFilesOpened; }

BOOL DVDOpen(const char* szFileName, DVDFileInfo* pxFileInfo)
{
	std::string xHostPath;
	if (!pxFileInfo || !Host_ResolveDiscPath(szFileName, xHostPath))
		return FALSE;
	return OpenHostFile(xHostPath, Host_DiscEntryNumber(xHostPath), pxFileInfo) ? TRUE : FALSE;
}

BOOL DVDClose(DVDFileInfo* pxFileInfo)
{
	if (!pxFileInfo || pxFileInfo->m_iHostFile < 0)
		return FALSE;
	DropReadAhead(pxFileInfo);
	::close(pxFileInfo->m_iHostFile);
	pxFileInfo->m_iHostFile = -1;
	return TRUE;
}

s32 DVDConvertPathToEntrynum(const char* szPath)
{
	std::string xHostPath;
	if (!Host_ResolveDiscPath(szPath, xHostPath))
		return -1;
	return static_cast<s32>(Host_DiscEntryNumber(xHostPath));
}

BOOL DVDFastOpen(s32 iEntryNum, DVDFileInfo* pxFileInfo)
{
	std::string xHostPath;
	if (iEntryNum < 0 || !pxFileInfo || !Host_DiscEntryPath(static_cast<unsigned>(iEntryNum), xHostPath))
		return FALSE;
	return OpenHostFile(xHostPath, static_cast<u32>(iEntryNum), pxFileInfo) ? TRUE : FALSE;
}

s32 DVDReadPrio(DVDFileInfo* pxFileInfo, void* pDest, s32 iLength, s32 iOffset, s32)
{
	if (!pxFileInfo || pxFileInfo->m_iHostFile < 0 || iLength < 0 || iOffset < 0 || (iLength > 0 && !pDest))
		return -1;
	if (u64(iOffset) + u64(iLength) > RoundedLength(pxFileInfo))
		return -1;
	if (!ReadRange(pxFileInfo, static_cast<u8*>(pDest), u32(iLength), u32(iOffset)))
		return -1;
	return iLength;
}

const u8* Host_DVDLendRead(DVDFileInfo* pxFileInfo, u32 uBytes, u32 uOffset)
{
	if (!pxFileInfo || pxFileInfo->m_iHostFile < 0 || uOffset >= pxFileInfo->length ||
		u64(uOffset) + u64(uBytes) > RoundedLength(pxFileInfo))
		return nullptr;
	const u32 uInFile = std::min(uBytes, pxFileInfo->length - uOffset);
	if (!IsServedByReadAhead(pxFileInfo, uInFile))
		return nullptr;
	std::lock_guard<std::mutex> xGuard(s_xReadAheadLock);
	bool bFailed = false;
	ReadAheadBlock* pxBlock = BlockHolding(pxFileInfo, uInFile, uOffset, bFailed);
	// The padding past the file's end lies after the block's bytes, within its array.
	if (!pxBlock || uOffset - pxBlock->m_uStart + u64(uBytes) > kuReadAheadBytes)
		return nullptr;
	pxBlock->m_bLent = true;
	return pxBlock->m_aucData + (uOffset - pxBlock->m_uStart);
}

BOOL DVDReadAsyncPrio(DVDFileInfo* pxFileInfo, void* pDest, s32 iLength, s32 iOffset, DVDCallback pfnCallback,
					  s32 iPriority)
{
	if (!pxFileInfo)
		return FALSE;
	const s32 iResult = DVDReadPrio(pxFileInfo, pDest, iLength, iOffset, iPriority);
	pxFileInfo->callback = pfnCallback;
	if (pfnCallback)
		pfnCallback(iResult, pxFileInfo);
	return TRUE;
}

BOOL DVDSeekAsyncPrio(DVDFileInfo* pxFileInfo, s32 iOffset, DVDCallback pfnCallback, s32)
{
	if (!pxFileInfo)
		return FALSE;
	const bool bInside = pxFileInfo->m_iHostFile >= 0 && iOffset >= 0 && u64(iOffset) <= RoundedLength(pxFileInfo);
	pxFileInfo->callback = pfnCallback;
	if (pfnCallback)
		pfnCallback(bInside ? 0 : -1, pxFileInfo);
	return TRUE;
}

BOOL DVDOpenDir(const char* szDirName, DVDDir* pxDir)
{
	std::string xHostPath;
	struct stat xStat;
	if (!pxDir || !Host_ResolveDiscPath(szDirName, xHostPath) || ::stat(xHostPath.c_str(), &xStat) != 0 ||
		!S_ISDIR(xStat.st_mode))
		return FALSE;
	Listing* pxListing = new Listing;
	if (!ListFolder(xHostPath, *pxListing))
	{
		delete pxListing;
		return FALSE;
	}
	pxDir->entryNum = Host_DiscEntryNumber(xHostPath);
	pxDir->location = 0;
	pxDir->next = static_cast<u32>(pxListing->m_axNames.size());
	pxDir->m_pHostListing = pxListing;
	return TRUE;
}

BOOL DVDReadDir(DVDDir* pxDir, DVDDirEntry* pxEntry)
{
	if (!pxDir || !pxEntry || !pxDir->m_pHostListing || pxDir->location >= pxDir->next)
		return FALSE;
	Listing* pxListing = static_cast<Listing*>(pxDir->m_pHostListing);
	const u32 i = pxDir->location++;
	pxEntry->entryNum = pxListing->m_auEntryNums[i];
	pxEntry->isDir = pxListing->m_abIsDir[i] ? TRUE : FALSE;
	pxEntry->name = pxListing->m_axNames[i].data();
	return TRUE;
}

BOOL DVDCloseDir(DVDDir* pxDir)
{
	if (!pxDir || !pxDir->m_pHostListing)
		return FALSE;
	delete static_cast<Listing*>(pxDir->m_pHostListing);
	pxDir->m_pHostListing = nullptr;
	return TRUE;
}
