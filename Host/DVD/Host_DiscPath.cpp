/*
 * Turns disc names into host paths and host paths into small numbers. A name is split into parts,
 * the parts are looked up one folder at a time from the real disc root, and the finished path is
 * accepted only if it still lies under that root once its links are followed. Numbers come from
 * one table for the whole program that only grows, so a number once given out keeps its path.
 */
#include "Host/DVD/Host_DiscPath.h"

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

#include "Host/OS/Host_Options.h"

namespace
{
// The closing null ends a part just as a separator does, so "a//b/../C" gives a and C; the flag,
// once set, stays set even if later parts step back in.
std::vector<std::string> SplitDiscName(const char* szName, bool& rbAboveRoot)
{
	std::vector<std::string> axParts;
	std::string xPart;
	rbAboveRoot = false;
	for (const char* p = szName;; ++p)
	{
		if (*p && *p != '/' && *p != '\\')
		{
			xPart += *p;
			continue;
		}
		if (xPart == "..")
		{
			if (axParts.empty())
				rbAboveRoot = true;
			else
				axParts.pop_back();
		}
		else if (!xPart.empty() && xPart != ".")
			axParts.push_back(xPart);
		xPart.clear();
		if (!*p)
			return axParts;
	}
}

// The folder's entry of this name: the exact spelling when there is one, else the first that
// matches ignoring case.
bool FindInFolder(const std::string& xFolder, const std::string& xPart, std::string& rxFound)
{
	struct stat xStat;
	if (::stat((xFolder + "/" + xPart).c_str(), &xStat) == 0)
	{
		rxFound = xPart;
		return true;
	}
	DIR* pxDir = ::opendir(xFolder.c_str());
	if (!pxDir)
		return false;
	bool bFound = false;
	while (const dirent* pxEntry = ::readdir(pxDir))
	{
		if (::strcasecmp(pxEntry->d_name, xPart.c_str()) == 0)
		{
			rxFound = pxEntry->d_name;
			bFound = true;
			break;
		}
	}
	::closedir(pxDir);
	return bFound;
}

bool RealPath(const std::string& xPath, std::string& rxReal)
{
	char acReal[PATH_MAX];
	if (!::realpath(xPath.c_str(), acReal))
		return false;
	rxReal = acReal;
	return true;
}

bool IsInside(const std::string& xPath, const std::string& xRoot)
{
	// A matching prefix is not enough: with root "/disc", "/disc2/a" matches five characters but
	// its next is "2", not "/".
	if (xPath.compare(0, xRoot.size(), xRoot) != 0)
		return false;
	return xPath.size() == xRoot.size() || xPath[xRoot.size()] == '/' || xRoot == "/";
}

bool IsInsideRoot(const std::string& xPath, const std::string& xRealRoot)
{
	std::string xReal;
	return RealPath(xPath, xReal) && IsInside(xReal, xRealRoot);
}

struct EntryTable
{
	std::vector<std::string> m_axPaths;
	std::unordered_map<std::string, unsigned> m_xNumbers;
};

EntryTable& Entries()
{
	static EntryTable s_xTable;
	return s_xTable;
}
} // namespace

bool Host_ResolveDiscPath(const char* szName, std::string& rxHostPath)
{
	std::string xRoot;
	if (!szName || !RealPath(Host_GetDiscRoot(), xRoot))
		return false;
	bool bAboveRoot = false;
	const std::vector<std::string> axParts = SplitDiscName(szName, bAboveRoot);
	if (bAboveRoot)
		return false;
	std::string xPath = xRoot;
	for (const std::string& rxPart : axParts)
	{
		std::string xFound;
		if (!FindInFolder(xPath, rxPart, xFound))
			return false;
		xPath += "/" + xFound;
	}
	if (!IsInsideRoot(xPath, xRoot))
		return false;
	// The path keeps its links as spelled, so one file reached through a link and directly has two
	// paths and two entry numbers.
	rxHostPath = xPath;
	return true;
}

bool Host_IsOnDisc(const std::string& xHostPath)
{
	std::string xRoot;
	return RealPath(Host_GetDiscRoot(), xRoot) && IsInsideRoot(xHostPath, xRoot);
}

unsigned Host_DiscEntryNumber(const std::string& rxHostPath)
{
	EntryTable& rxTable = Entries();
	const auto xFound = rxTable.m_xNumbers.find(rxHostPath);
	if (xFound != rxTable.m_xNumbers.end())
		return xFound->second;
	// The size before the push is the new path's index: the first path gets 0, the next 1.
	const unsigned uNumber = static_cast<unsigned>(rxTable.m_axPaths.size());
	rxTable.m_axPaths.push_back(rxHostPath);
	rxTable.m_xNumbers.emplace(rxHostPath, uNumber);
	return uNumber;
}

bool Host_DiscEntryPath(unsigned uEntryNum, std::string& rxHostPath)
{
	const EntryTable& rxTable = Entries();
	if (uEntryNum >= rxTable.m_axPaths.size())
		return false;
	rxHostPath = rxTable.m_axPaths[uEntryNum];
	return true;
}
