/*
 * Turns a cost table and a list of test names into a GoogleTest filter for one shard.
 * Test_ReadCostTable fills the table; Test_ShardFilter then picks names with Test_FilterSelects,
 * gathers them into items with summed costs and has Test_SplitByCost place the items. The shard's
 * index is used only after the split is worked out, and no state is kept between calls.
 * Test_ShardReportFlag stands apart and only rewrites the output flag.
 */
#include "Tests/Support/Test_Shards.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

namespace
{
// '*' any run of characters, '?' any one; backtracks to the last '*' on a mismatch.
bool GlobMatches(const char* szPattern, const char* szPatternEnd, const char* szName)
{
	// szStar is the last '*' met and szResume the place in the name where the text after it is
	// tried. With "a*c" on "abcc" the 'c' is tried at 'b', then at the first 'c', which leaves a
	// character over, then at the last 'c', which matches.
	const char* szStar = nullptr;
	const char* szResume = nullptr;
	while (*szName)
	{
		if (szPattern != szPatternEnd && (*szPattern == '?' || *szPattern == *szName))
			++szPattern, ++szName;
		else if (szPattern != szPatternEnd && *szPattern == '*')
			szStar = szPattern++, szResume = szName;
		else if (szStar)
			szPattern = szStar + 1, szName = ++szResume;
		else
			return false;
	}
	// The name is used up, so what is left of the pattern may only be stars, each matching
	// nothing.
	while (szPattern != szPatternEnd && *szPattern == '*')
		++szPattern;
	return szPattern == szPatternEnd;
}

bool AnyPatternMatches(const std::string& rxPatterns, const std::string& rxName)
{
	size_t uStart = 0;
	for (;;)
	{
		// Without a further ':' find gives npos, which the minimum turns into the end of the
		// string, so the last pattern needs no separator.
		const size_t uEnd = std::min(rxPatterns.find(':', uStart), rxPatterns.size());
		if (GlobMatches(rxPatterns.data() + uStart, rxPatterns.data() + uEnd, rxName.c_str()))
			return true;
		if (uEnd == rxPatterns.size())
			return false;
		uStart = uEnd + 1;
	}
}
} // namespace

// Entries go into the table as their lines are read, so after a false return it still holds those
// of the lines before the bad one.
bool Test_ReadCostTable(const std::string& rxPath, Test_CostTable& rxTable, std::string& rxError)
{
	std::ifstream xFile(rxPath);
	if (!xFile)
	{
		rxError = rxPath + ": cannot be read";
		return false;
	}
	std::string xLine;
	// Kept for the whole file, so a name repeated within one line is caught as well as one
	// repeated on a later line.
	std::map<std::string, int> xTogetherLine; // the line that named each test together
	for (int iLine = 1; std::getline(xFile, xLine); ++iLine)
	{
		// Without a '#' the length is npos and the whole line is kept; a blank or comment-only
		// line then yields no name and is skipped.
		std::istringstream xFields(xLine.substr(0, xLine.find('#')));
		std::string xName, xSeconds, xRest;
		if (!(xFields >> xName))
			continue;
		if (xName == "together")
		{
			std::vector<std::string> axNames;
			while (xFields >> xRest)
				axNames.push_back(xRest);
			for (const std::string& rxName : axNames)
				if (!xTogetherLine.emplace(rxName, iLine).second)
				{
					rxError = rxPath + ":" + std::to_string(iLine) + ": " + rxName + " is named together on line " +
							  std::to_string(xTogetherLine[rxName]) + " already";
					return false;
				}
			if (axNames.size() < 2)
			{
				rxError = rxPath + ":" + std::to_string(iLine) + ": not \"together Suite.Name Suite.Name ...\": " + xLine;
				return false;
			}
			rxTable.m_aaxTogether.push_back(axNames);
			continue;
		}
		// Stays null when the seconds are missing, which the check below rejects along with
		// trailing characters ("3s") and a further field. The comparison is written as !(x >= 0)
		// so that a NaN, which strtod can read, fails too.
		char* szEnd = nullptr;
		const double fSeconds = (xFields >> xSeconds) ? std::strtod(xSeconds.c_str(), &szEnd) : -1.0;
		if (!szEnd || *szEnd || !(fSeconds >= 0.0) || (xFields >> xRest))
		{
			rxError = rxPath + ":" + std::to_string(iLine) + ": not \"Suite.Name seconds\": " + xLine;
			return false;
		}
		if (xName == "default")
			rxTable.m_fDefault = fSeconds;
		else
			rxTable.m_xCosts[xName] = fSeconds;
	}
	return true;
}

bool Test_FilterSelects(const std::string& rxFilter, const std::string& rxName)
{
	// Only the first '-' divides the filter; without one, substr takes the whole string as the
	// positive part.
	const size_t uDash = rxFilter.find('-');
	const std::string xPositive = rxFilter.substr(0, uDash);
	if (!xPositive.empty() && !AnyPatternMatches(xPositive, rxName))
		return false;
	return uDash == std::string::npos || !AnyPatternMatches(rxFilter.substr(uDash + 1), rxName);
}

std::vector<int> Test_SplitByCost(const std::vector<double>& rxCosts, int iShards)
{
	// Indices are sorted instead of the costs, so that each result can be stored at its test's own
	// place. Costs {2, 5, 3} over two shards are dealt as 5 to shard 0, 3 to shard 1 and 2 to
	// shard 1 (3 against 5), giving {1, 0, 1}.
	std::vector<size_t> auOrder(rxCosts.size());
	std::iota(auOrder.begin(), auOrder.end(), size_t(0));
	std::stable_sort(auOrder.begin(), auOrder.end(), [&](size_t uA, size_t uB) { return rxCosts[uA] > rxCosts[uB]; });
	// At least one load, so that min_element below has an element to point to even for a count of
	// 0.
	std::vector<double> afLoad(size_t(std::max(iShards, 1)), 0.0);
	std::vector<int> aiShard(rxCosts.size(), 0);
	for (const size_t uTest : auOrder)
	{
		const auto xLeast = std::min_element(afLoad.begin(), afLoad.end());
		aiShard[uTest] = int(xLeast - afLoad.begin());
		*xLeast += rxCosts[uTest];
	}
	return aiShard;
}

std::string Test_ShardFilter(const std::vector<std::string>& rxNames, const std::string& rxFilter,
							 const Test_CostTable& rxTable, int iIndex, int iShards)
{
	std::map<std::string, size_t> xGroupOf;
	for (size_t u = 0; u < rxTable.m_aaxTogether.size(); ++u)
		for (const std::string& rxName : rxTable.m_aaxTogether[u])
			xGroupOf[rxName] = u;
	// Each selected test is dealt alone or with the tests named together with it, as one item.
	std::vector<const std::string*> apxSelected;
	// Runs parallel to apxSelected: the item each selected test belongs to, an index into afCosts.
	std::vector<size_t> auItem;
	std::vector<double> afCosts;
	std::map<size_t, size_t> xItemOfGroup;
	for (const std::string& rxName : rxNames)
		if (Test_FilterSelects(rxFilter, rxName))
		{
			const auto xCost = rxTable.m_xCosts.find(rxName);
			const double fCost = xCost == rxTable.m_xCosts.end() ? rxTable.m_fDefault : xCost->second;
			const auto xGroup = xGroupOf.find(rxName);
			// A test on its own takes the next free item. For a group, emplace keeps the item its
			// first selected test got, so only that first test sees an index equal to the size and
			// adds a new cost entry.
			size_t uItem = afCosts.size();
			if (xGroup != xGroupOf.end())
				uItem = xItemOfGroup.emplace(xGroup->second, afCosts.size()).first->second;
			if (uItem == afCosts.size())
				afCosts.push_back(0.0);
			afCosts[uItem] += fCost;
			apxSelected.push_back(&rxName);
			auItem.push_back(uItem);
		}
	const std::vector<int> aiShard = Test_SplitByCost(afCosts, iShards);
	std::string xShardFilter;
	for (size_t u = 0; u < apxSelected.size(); ++u)
		if (aiShard[auItem[u]] == iIndex)
			xShardFilter += (xShardFilter.empty() ? "" : ":") + *apxSelected[u];
	// An empty filter would select every test, so a shard without a share leaves all of them out
	// instead.
	return xShardFilter.empty() ? "-*" : xShardFilter;
}

std::string Test_ShardReportFlag(const std::string& rxOutput, const std::string& rxProgram, int iIndex)
{
	const size_t uColon = rxOutput.find(':');
	// A colon found means the string is not empty, which back() needs.
	if (uColon == std::string::npos || rxOutput.back() != '/')
		return rxOutput;
	const std::string xFormat = rxOutput.substr(0, uColon);
	// Without a '/' find_last_of gives npos, and adding 1 wraps to 0, keeping the whole name.
	// "json:out/" with program "bin/Foo" and index 0 gives "json:out/Foo.shard1.json".
	const std::string xName = rxProgram.substr(rxProgram.find_last_of('/') + 1);
	return rxOutput + xName + ".shard" + std::to_string(iIndex + 1) + "." + xFormat;
}
