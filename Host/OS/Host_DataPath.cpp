#include "Host/OS/Host_DataPath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "Host/OS/Host_Options.h"

namespace
{
// A part of the name is refused when it is empty (a leading or doubled separator) or steps up.
bool IsPlainPart(const char* szPart, size_t uLength)
{
	return uLength != 0 && !(uLength == 2 && szPart[0] == '.' && szPart[1] == '.');
}

bool MakeFolder(const char* szPath) { return ::mkdir(szPath, 0755) == 0 || errno == EEXIST; }

// Makes every folder of the path that is missing, the path itself included.
bool MakeFolders(char* szPath)
{
	for (char* p = szPath + 1; *p; ++p)
	{
		if (*p != '/')
			continue;
		*p = '\0';
		const bool bMade = MakeFolder(szPath);
		*p = '/';
		if (!bMade)
			return false;
	}
	return MakeFolder(szPath);
}
} // namespace

bool Host_MapDataFile(const char* szName, char* szHostPath, size_t uSize)
{
	if (!szName || !*szName || !szHostPath || uSize == 0)
		return false;
	const int iRootLength = std::snprintf(szHostPath, uSize, "%s", Host_GetDataRoot());
	if (iRootLength <= 0 || size_t(iRootLength) + 1 >= uSize || !MakeFolders(szHostPath))
		return false;
	size_t uOut = size_t(iRootLength);
	szHostPath[uOut++] = '/';
	const char* szPart = szName;
	for (const char* p = szName;; ++p)
	{
		if (*p && *p != '\\' && *p != '/')
			continue;
		if (!IsPlainPart(szPart, size_t(p - szPart)) || uOut + size_t(p - szPart) + 1 >= uSize)
			return false;
		std::memcpy(szHostPath + uOut, szPart, size_t(p - szPart));
		uOut += size_t(p - szPart);
		szHostPath[uOut] = '\0';
		if (!*p)
			return true;
		if (!MakeFolder(szHostPath))
			return false;
		szHostPath[uOut++] = '/';
		szPart = p + 1;
	}
}
