#include "Host/NAND/nand.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <libgen.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Host/NAND/Host_NAND.h"
#include "Host/NAND/Host_NANDPath.h"
#include "Host/OS/Host_MemoryWrites.h"

namespace
{
constexpr size_t HOST_PATH_SIZE = 4096;
// A file's temporary file is its name with this suffix: longer than any flash name can be (12), so a
// temporary file is never taken for a file of the program's.
constexpr const char* TEMPORARY_SUFFIX = ".host-partial";
static_assert(std::char_traits<char>::length(TEMPORARY_SUFFIX) > NAND_MAX_NAME);

s32 ErrnoResult()
{
	switch (errno)
	{
	case EEXIST:
		return NAND_RESULT_EXISTS;
	case ENOENT:
	case ENOTDIR:
		return NAND_RESULT_NOEXISTS;
	case EACCES:
	case EPERM:
	case EISDIR:
	case ELOOP:
		return NAND_RESULT_ACCESS;
	case ENOSPC:
		return NAND_RESULT_MAXBLOCKS;
	case EMFILE:
	case ENFILE:
		return NAND_RESULT_MAXFD;
	default:
		return NAND_RESULT_UNKNOWN;
	}
}

bool TemporaryPath(const char* szHost, char (&szTemporary)[HOST_PATH_SIZE])
{
	const int iLength = std::snprintf(szTemporary, sizeof(szTemporary), "%s%s", szHost, TEMPORARY_SUFFIX);
	return iLength > 0 && size_t(iLength) < sizeof(szTemporary);
}

bool IsTemporaryName(const char* szName)
{
	const size_t uLength = std::strlen(szName), uSuffix = std::strlen(TEMPORARY_SUFFIX);
	return uLength > uSuffix && std::strcmp(szName + uLength - uSuffix, TEMPORARY_SUFFIX) == 0;
}

// What a run that stopped mid-save left beside the program's files: writes that never closed, and
// files created whose first save never finished. Removed once, when the flash memory is first used
// (again after Host_NANDReset, which stands for a new start).
void RemoveStaleTemporaryFiles()
{
	char szHome[HOST_PATH_SIZE];
	if (!Host_NANDHostPath(Host_NANDHomeDir(), szHome, sizeof(szHome)))
		return;
	DIR* pxDir = opendir(szHome);
	if (!pxDir)
		return;
	while (const dirent* pxEntry = readdir(pxDir))
	{
		if (IsTemporaryName(pxEntry->d_name))
			unlinkat(dirfd(pxDir), pxEntry->d_name, 0);
	}
	closedir(pxDir);
}

// The host path of a flash path given by the caller, with the home directory made (and swept of
// stale temporary files the first time).
s32 ResolveHostPath(const char* szPath, char (&szAbsolute)[NAND_MAX_PATH], char (&szHost)[HOST_PATH_SIZE])
{
	if (!Host_NANDAbsolutePath(szPath, szAbsolute) || !Host_NANDHostPath(szAbsolute, szHost, sizeof(szHost)))
		return NAND_RESULT_INVALID;
	if (!Host_NANDMakeHomeDir())
		return NAND_RESULT_FATAL_ERROR;
	if (Host_NANDFirstUse())
		RemoveStaleTemporaryFiles();
	return NAND_RESULT_OK;
}

bool IsAligned(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 31) == 0; }

bool IsOpen(const NANDFileInfo* pxInfo) { return pxInfo && pxInfo->m_iHostFile >= 0; }

// Opens an existing file: for reading the file itself; for writing a new, empty temporary file beside
// it, which the close renames over it. A file created whose first save has not closed yet is its
// temporary file alone, and is read from there.
s32 OpenFile(const char* szPath, NANDFileInfo* pxInfo, u8 ucAccess)
{
	if (!pxInfo || ucAccess < NAND_ACCESS_READ || ucAccess > NAND_ACCESS_RW)
		return NAND_RESULT_INVALID;
	char szAbsolute[NAND_MAX_PATH], szHost[HOST_PATH_SIZE], szTemporary[HOST_PATH_SIZE];
	if (const s32 iResult = ResolveHostPath(szPath, szAbsolute, szHost))
		return iResult;
	if (!TemporaryPath(szHost, szTemporary))
		return NAND_RESULT_INVALID;
	struct stat xStat;
	bool bCreatedOnly = false;
	if (lstat(szHost, &xStat) != 0)
	{
		const s32 iResult = ErrnoResult();
		bCreatedOnly = errno == ENOENT && lstat(szTemporary, &xStat) == 0;
		if (!bCreatedOnly)
			return iResult;
	}
	if (!S_ISREG(xStat.st_mode))
		return NAND_RESULT_ACCESS;
	int iFile;
	if (ucAccess & NAND_ACCESS_WRITE)
		iFile = open(szTemporary, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
	else
		iFile = open(bCreatedOnly ? szTemporary : szHost, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
	if (iFile < 0)
		return ErrnoResult();
	pxInfo->m_iHostFile = iFile;
	pxInfo->m_ucAccess = ucAccess;
	std::memcpy(pxInfo->m_szPath, szAbsolute, sizeof(szAbsolute));
	return NAND_RESULT_OK;
}

// Makes the written data durable: the temporary file's bytes, then its new name in the directory.
s32 CommitTemporaryFile(NANDFileInfo* pxInfo)
{
	char szHost[HOST_PATH_SIZE], szTemporary[HOST_PATH_SIZE];
	if (!Host_NANDHostPath(pxInfo->m_szPath, szHost, sizeof(szHost)) || !TemporaryPath(szHost, szTemporary))
		return NAND_RESULT_FATAL_ERROR;
	if (fsync(pxInfo->m_iHostFile) != 0 || rename(szTemporary, szHost) != 0)
	{
		const s32 iResult = ErrnoResult();
		unlink(szTemporary);
		return iResult;
	}
	const int iDirectory = open(dirname(szHost), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (iDirectory >= 0)
	{
		fsync(iDirectory);
		close(iDirectory);
	}
	return NAND_RESULT_OK;
}

s32 CloseFile(NANDFileInfo* pxInfo)
{
	if (!IsOpen(pxInfo))
		return NAND_RESULT_INVALID;
	const s32 iResult = (pxInfo->m_ucAccess & NAND_ACCESS_WRITE) ? CommitTemporaryFile(pxInfo) : NAND_RESULT_OK;
	close(pxInfo->m_iHostFile);
	pxInfo->m_iHostFile = -1;
	return iResult;
}

// Requests waiting for their callbacks, oldest first; reported by the outermost request.
NANDCommandBlock* s_pxFirstPending = nullptr;
NANDCommandBlock* s_pxLastPending = nullptr;
bool s_bReporting = false;

s32 Report(s32 iResult, NANDCallback pfnCallback, NANDCommandBlock* pxBlock)
{
	pxBlock->m_pfnCallback = pfnCallback;
	pxBlock->m_iResult = iResult;
	pxBlock->m_pxNext = nullptr;
	(s_pxLastPending ? s_pxLastPending->m_pxNext : s_pxFirstPending) = pxBlock;
	s_pxLastPending = pxBlock;
	if (s_bReporting)
		return NAND_RESULT_OK;
	s_bReporting = true;
	while (NANDCommandBlock* pxNext = s_pxFirstPending)
	{
		s_pxFirstPending = pxNext->m_pxNext;
		if (!s_pxFirstPending)
			s_pxLastPending = nullptr;
		pxNext->m_pfnCallback(pxNext->m_iResult, pxNext);
	}
	s_bReporting = false;
	return NAND_RESULT_OK;
}
// Carries out a request and reports it, unless it has nowhere to report to.
template <class Request> s32 RunAsync(NANDCallback pfnCallback, NANDCommandBlock* pxBlock, Request&& fnRequest)
{
	if (!pfnCallback || !pxBlock)
		return NAND_RESULT_INVALID;
	return Report(fnRequest(), pfnCallback, pxBlock);
}
} // namespace

// A new file is made as its temporary file: it becomes the file itself only when its first write
// closes, so a run stopped before then leaves no empty file behind (the next start removes the
// temporary file).
s32 NANDCreate(const char* szPath, u8, u8)
{
	char szAbsolute[NAND_MAX_PATH], szHost[HOST_PATH_SIZE], szTemporary[HOST_PATH_SIZE];
	if (const s32 iResult = ResolveHostPath(szPath, szAbsolute, szHost))
		return iResult;
	struct stat xStat;
	if (lstat(szHost, &xStat) == 0)
		return NAND_RESULT_EXISTS;
	if (errno != ENOENT)
		return ErrnoResult();
	if (!TemporaryPath(szHost, szTemporary))
		return NAND_RESULT_INVALID;
	const int iFile = open(szTemporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
	if (iFile < 0)
		return ErrnoResult();
	close(iFile);
	return NAND_RESULT_OK;
}

s32 NANDOpen(const char* szPath, NANDFileInfo* pxInfo, u8 ucAccess) { return OpenFile(szPath, pxInfo, ucAccess); }

s32 NANDSafeOpen(const char* szPath, NANDFileInfo* pxInfo, u8 ucAccess, void* pBuffer, u32 uLength)
{
	if (!pBuffer || uLength == 0)
		return NAND_RESULT_INVALID;
	return OpenFile(szPath, pxInfo, ucAccess);
}

s32 NANDClose(NANDFileInfo* pxInfo) { return CloseFile(pxInfo); }

s32 Host_NANDAbandon(NANDFileInfo* pxInfo)
{
	if (!IsOpen(pxInfo))
		return NAND_RESULT_INVALID;
	char szHost[HOST_PATH_SIZE], szTemporary[HOST_PATH_SIZE];
	if ((pxInfo->m_ucAccess & NAND_ACCESS_WRITE) && Host_NANDHostPath(pxInfo->m_szPath, szHost, sizeof(szHost)) &&
		TemporaryPath(szHost, szTemporary))
		unlink(szTemporary);
	close(pxInfo->m_iHostFile);
	pxInfo->m_iHostFile = -1;
	return NAND_RESULT_OK;
}
s32 NANDSafeClose(NANDFileInfo* pxInfo) { return CloseFile(pxInfo); }

s32 NANDRead(NANDFileInfo* pxInfo, void* pBuffer, u32 uLength)
{
	if (!IsOpen(pxInfo) || (uLength && (!pBuffer || !IsAligned(pBuffer))) || uLength > 0x7FFFFFFFu)
		return NAND_RESULT_INVALID;
	if (!(pxInfo->m_ucAccess & NAND_ACCESS_READ))
		return NAND_RESULT_ACCESS;
	u32 uDone = 0;
	while (uDone < uLength)
	{
		const ssize_t iRead = read(pxInfo->m_iHostFile, static_cast<u8*>(pBuffer) + uDone, uLength - uDone);
		if (iRead < 0 && errno == EINTR)
			continue;
		if (iRead < 0)
			return ErrnoResult();
		if (iRead == 0)
			break;
		uDone += u32(iRead);
	}
	Host_MemoryWritten(pBuffer, uDone); // the graphics processor may read them as texels
	return s32(uDone);
}

s32 NANDWrite(NANDFileInfo* pxInfo, const void* pBuffer, u32 uLength)
{
	if (!IsOpen(pxInfo) || (uLength && (!pBuffer || !IsAligned(pBuffer))) || uLength > 0x7FFFFFFFu)
		return NAND_RESULT_INVALID;
	if (!(pxInfo->m_ucAccess & NAND_ACCESS_WRITE))
		return NAND_RESULT_ACCESS;
	u32 uDone = 0;
	while (uDone < uLength)
	{
		const ssize_t iWritten = write(pxInfo->m_iHostFile, static_cast<const u8*>(pBuffer) + uDone, uLength - uDone);
		if (iWritten < 0 && errno == EINTR)
			continue;
		if (iWritten <= 0)
			return ErrnoResult();
		uDone += u32(iWritten);
	}
	return s32(uDone);
}

s32 NANDGetLength(NANDFileInfo* pxInfo, u32* puLength)
{
	struct stat xStat;
	if (!IsOpen(pxInfo) || !puLength || fstat(pxInfo->m_iHostFile, &xStat) != 0)
		return NAND_RESULT_INVALID;
	if (xStat.st_size > 0xFFFFFFFF)
		return NAND_RESULT_CORRUPT;
	*puLength = u32(xStat.st_size);
	return NAND_RESULT_OK;
}

s32 NANDGetHomeDir(char szPath[NAND_MAX_PATH])
{
	std::snprintf(szPath, NAND_MAX_PATH, "%s", Host_NANDHomeDir());
	return NAND_RESULT_OK;
}

s32 NANDChangeDir(const char* szPath)
{
	char szAbsolute[NAND_MAX_PATH], szHost[HOST_PATH_SIZE];
	if (const s32 iResult = ResolveHostPath(szPath, szAbsolute, szHost))
		return iResult;
	struct stat xStat;
	if (stat(szHost, &xStat) != 0)
		return ErrnoResult();
	if (!S_ISDIR(xStat.st_mode))
		return NAND_RESULT_NOEXISTS;
	Host_NANDSetCurrentDir(szAbsolute);
	return NAND_RESULT_OK;
}

s32 NANDCreateAsync(const char* szPath, u8 ucPermission, u8 ucAttribute, NANDCallback pfnCallback,
					NANDCommandBlock* pxBlock)
{
	return RunAsync(pfnCallback, pxBlock, [&] { return NANDCreate(szPath, ucPermission, ucAttribute); });
}

s32 NANDOpenAsync(const char* szPath, NANDFileInfo* pxInfo, u8 ucAccess, NANDCallback pfnCallback,
				  NANDCommandBlock* pxBlock)
{
	return RunAsync(pfnCallback, pxBlock, [&] { return NANDOpen(szPath, pxInfo, ucAccess); });
}

s32 NANDSafeOpenAsync(const char* szPath, NANDFileInfo* pxInfo, u8 ucAccess, void* pBuffer, u32 uLength,
					  NANDCallback pfnCallback, NANDCommandBlock* pxBlock)
{
	return RunAsync(pfnCallback, pxBlock, [&] { return NANDSafeOpen(szPath, pxInfo, ucAccess, pBuffer, uLength); });
}

s32 NANDCloseAsync(NANDFileInfo* pxInfo, NANDCallback pfnCallback, NANDCommandBlock* pxBlock)
{
	return RunAsync(pfnCallback, pxBlock, [&] { return NANDClose(pxInfo); });
}

s32 NANDSafeCloseAsync(NANDFileInfo* pxInfo, NANDCallback pfnCallback, NANDCommandBlock* pxBlock)
{
	return RunAsync(pfnCallback, pxBlock, [&] { return NANDSafeClose(pxInfo); });
}

s32 NANDReadAsync(NANDFileInfo* pxInfo, void* pBuffer, u32 uLength, NANDCallback pfnCallback,
				  NANDCommandBlock* pxBlock)
{
	return RunAsync(pfnCallback, pxBlock, [&] { return NANDRead(pxInfo, pBuffer, uLength); });
}

s32 NANDWriteAsync(NANDFileInfo* pxInfo, const void* pBuffer, u32 uLength, NANDCallback pfnCallback,
				   NANDCommandBlock* pxBlock)
{
	return RunAsync(pfnCallback, pxBlock, [&] { return NANDWrite(pxInfo, pBuffer, uLength); });
}

s32 NANDGetLengthAsync(NANDFileInfo* pxInfo, u32* puLength, NANDCallback pfnCallback, NANDCommandBlock* pxBlock)
{
	return RunAsync(pfnCallback, pxBlock, [&] { return NANDGetLength(pxInfo, puLength); });
}

void NANDInitBanner(NANDBanner* pxBanner, u32 uFlag, const char16_t* wszTitle, const char16_t* wszComment)
{
	std::memset(static_cast<void*>(pxBanner), 0, sizeof(*pxBanner));
	pxBanner->signature = NAND_BANNER_SIGNATURE;
	pxBanner->flag = uFlag;
	u16 usSpeed = 0;
	for (u32 i = 0; i < NAND_BANNER_ICON_MAX_FRAME; ++i)
		usSpeed = u16(usSpeed | NAND_BANNER_ICON_SPEED_NORMAL << (2 * i));
	pxBanner->iconSpeed = usSpeed;
	const char16_t* awszTexts[2] = {wszTitle, wszComment};
	for (u32 uText = 0; uText < 2; ++uText)
	{
		for (u32 i = 0; awszTexts[uText] && awszTexts[uText][i] && i + 1 < NAND_BANNER_COMMENT_MAX; ++i)
			pxBanner->comment[uText][i] = awszTexts[uText][i];
	}
}
