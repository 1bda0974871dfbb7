#include "Host/NAND/Host_NANDPath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "Host/OS/Host_Options.h"

namespace
{
// The program's own directory in flash, where its banner and saves live.
constexpr const char* HOME_DIR = "/title/vandrels/data";

char s_szCurrentDir[NAND_MAX_PATH] = "";
char s_szUsedRoot[4096] = ""; // the flash folder of the last use

bool IsNameCharacter(char c) { return c > 0x20 && c < 0x7F && c != '/' && c != '\\'; }

// Appends one name of a path to the absolute path being built; false for a name that is refused.
bool AppendName(const char* pcName, size_t uLength, char (&szOut)[NAND_MAX_PATH], size_t& ruUsed)
{
	if (uLength == 0 || uLength > NAND_MAX_NAME || (uLength == 1 && pcName[0] == '.') ||
		(uLength == 2 && pcName[0] == '.' && pcName[1] == '.'))
		return false;
	for (size_t i = 0; i < uLength; ++i)
	{
		if (!IsNameCharacter(pcName[i]))
			return false;
	}
	if (ruUsed + 1 + uLength >= NAND_MAX_PATH)
		return false;
	szOut[ruUsed++] = '/';
	std::memcpy(szOut + ruUsed, pcName, uLength);
	ruUsed += uLength;
	szOut[ruUsed] = '\0';
	return true;
}

bool AppendNames(const char* szPath, char (&szOut)[NAND_MAX_PATH], size_t& ruUsed)
{
	while (*szPath)
	{
		const char* pcEnd = std::strchr(szPath, '/');
		const size_t uLength = pcEnd ? size_t(pcEnd - szPath) : std::strlen(szPath);
		if (!AppendName(szPath, uLength, szOut, ruUsed))
			return false;
		szPath += uLength + (pcEnd ? 1 : 0);
		if (pcEnd && !*szPath)
			return false; // a trailing '/'
	}
	return true;
}
} // namespace

bool Host_NANDAbsolutePath(const char* szPath, char (&szAbsolute)[NAND_MAX_PATH])
{
	if (!szPath || !*szPath)
		return false;
	size_t uUsed = 0;
	szAbsolute[0] = '\0';
	if (szPath[0] == '/')
	{
		if (!szPath[1])
		{
			std::strcpy(szAbsolute, "/");
			return true;
		}
		return AppendNames(szPath + 1, szAbsolute, uUsed);
	}
	const char* szCurrent = Host_NANDCurrentDir();
	uUsed = std::strlen(szCurrent);
	std::memcpy(szAbsolute, szCurrent, uUsed + 1);
	if (uUsed == 1)
		uUsed = 0; // the root: names follow its '/'
	return AppendNames(szPath, szAbsolute, uUsed);
}

bool Host_NANDHostPath(const char* szAbsolute, char* szHostPath, size_t uSize)
{
	const int iLength = std::snprintf(szHostPath, uSize, "%s%s", Host_GetNandRoot(), szAbsolute);
	return iLength > 0 && size_t(iLength) < uSize;
}

const char* Host_NANDCurrentDir() { return s_szCurrentDir[0] ? s_szCurrentDir : HOME_DIR; }

void Host_NANDSetCurrentDir(const char* szAbsolute)
{
	std::snprintf(s_szCurrentDir, sizeof(s_szCurrentDir), "%s", szAbsolute);
}

const char* Host_NANDHomeDir() { return HOME_DIR; }

// The flash folder and the home directory in it, each level made when missing.
bool Host_NANDMakeHomeDir()
{
	char szHost[4096];
	if (!Host_NANDHostPath(HOME_DIR, szHost, sizeof(szHost)))
		return false;
	for (char* pc = szHost + 1; *pc; ++pc)
	{
		if (*pc != '/')
			continue;
		*pc = '\0';
		const bool bMade = mkdir(szHost, 0755) == 0 || errno == EEXIST;
		*pc = '/';
		if (!bMade)
			return false;
	}
	return mkdir(szHost, 0755) == 0 || errno == EEXIST;
}

bool Host_NANDFirstUse()
{
	const char* szRoot = Host_GetNandRoot();
	if (std::strcmp(szRoot, s_szUsedRoot) == 0)
		return false;
	std::snprintf(s_szUsedRoot, sizeof(s_szUsedRoot), "%s", szRoot);
	return true;
}

void Host_NANDReset()
{
	s_szCurrentDir[0] = '\0';
	s_szUsedRoot[0] = '\0';
}
