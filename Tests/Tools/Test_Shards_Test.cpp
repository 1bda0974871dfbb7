// The cost-aware shards: the filter a shard runs selects each test once over all shards, longest
// tests first to the least loaded shard, and a bad cost table is refused with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_Shards.h"

TEST(Test_Shards, TheFilterSelectsAsGoogleTestsOwnDoes)
{
	struct Case
	{
		const char* m_szFilter;
		const char* m_szName;
		bool m_bSelected;
	};
	const Case axCases[] = {
		{"", "A.b", true},			  {"*", "A.b", true},			{"A.*", "A.b", true},		{"A.*", "B.b", false},
		{"A.?", "A.bc", false},		  {"A.?", "A.b", true},			{"A.*:B.*", "B.x", true},	{"*b*c", "abxbc", true},
		{"*b*c", "abxbcd", false},	  {"a*", "a", true},			{"A.b", "A.bb", false},		{"-A.b", "A.c", true},
		{"-A.b", "A.b", false},		  {"*-A.b:C.*", "C.d", false},	{"-*", "A.b", false},		{"A.b-", "A.b", true},
		{"A.*-A.b", "A.bc", true},	  {"P/S.n/0", "P/S.n/0", true}, {"S.*/1", "S.n/10", false},
	};
	for (const Case& rxCase : axCases)
		EXPECT_EQ(Test_FilterSelects(rxCase.m_szFilter, rxCase.m_szName), rxCase.m_bSelected)
			<< "filter \"" << rxCase.m_szFilter << "\", test " << rxCase.m_szName;
}

TEST(Test_Shards, LongestTestsGoFirstToTheLeastLoadedShard)
{
	// Equal costs keep the tests' order and the lower shard: 3, 3, 2 go to shards 0, 1, 0; the 1 to 1.
	EXPECT_EQ(Test_SplitByCost({1, 3, 2, 3}, 2), (std::vector<int>{1, 0, 0, 1}));
	// Dealt in turn, one shard would hold the long test and two short ones.
	EXPECT_EQ(Test_SplitByCost({6, 1, 1, 1, 1, 1, 1}, 2), (std::vector<int>{0, 1, 1, 1, 1, 1, 1}));
	EXPECT_TRUE(Test_SplitByCost({}, 4).empty());

	const std::vector<std::vector<double>> aafCosts = {
		{72, 67, 67, 62, 55, 53, 43, 41, 41, 35, 33, 28, 26, 26, 18, 17, 15, 13},
		{0.1, 0.1, 0.1},
		{5, 0, 0, 0, 0, 0, 0, 0, 9, 1, 1, 1, 4, 4},
	};
	for (const std::vector<double>& rafCosts : aafCosts)
		for (int iShards = 1; iShards <= 5; ++iShards)
		{
			const std::vector<int> aiShard = Test_SplitByCost(rafCosts, iShards);
			ASSERT_EQ(aiShard.size(), rafCosts.size());
			std::vector<double> afLoad(size_t(iShards), 0.0);
			for (size_t u = 0; u < aiShard.size(); ++u)
			{
				ASSERT_GE(aiShard[u], 0);
				ASSERT_LT(aiShard[u], iShards);
				afLoad[size_t(aiShard[u])] += rafCosts[u];
			}
			// The last test the fullest shard took went to the least loaded one then.
			const auto [xLeast, xMost] = std::minmax_element(afLoad.begin(), afLoad.end());
			EXPECT_LE(*xMost - *xLeast, *std::max_element(rafCosts.begin(), rafCosts.end()))
				<< rafCosts.size() << " tests in " << iShards << " shards";
		}
}

// Splits a shard's filter into the names it runs ("-*" runs none).
static std::vector<std::string> NamesOf(const std::string& rxFilter)
{
	std::vector<std::string> axNames;
	if (rxFilter == "-*")
		return axNames;
	for (size_t uStart = 0;;)
	{
		const size_t uEnd = std::min(rxFilter.find(':', uStart), rxFilter.size());
		axNames.push_back(rxFilter.substr(uStart, uEnd - uStart));
		if (uEnd == rxFilter.size())
			return axNames;
		uStart = uEnd + 1;
	}
}

TEST(Test_Shards, EachSelectedTestRunsInExactlyOneShardUnlistedOnesAtTheDefaultCost)
{
	const std::vector<std::string> axNames = {"A.a", "A.b", "A.c", "B.long", "B.new", "C.alone"};
	Test_CostTable xTable;
	xTable.m_xCosts = {{"A.a", 1}, {"A.b", 1}, {"A.c", 1}, {"B.long", 10}, {"B.gone", 50}};
	xTable.m_fDefault = 4;
	EXPECT_EQ(Test_ShardFilter(axNames, "-C.alone", xTable, 0, 2), "B.long");
	EXPECT_EQ(Test_ShardFilter(axNames, "-C.alone", xTable, 1, 2), "A.a:A.b:A.c:B.new");
	for (int iShards = 1; iShards <= 8; ++iShards)
	{
		std::map<std::string, int> xRuns;
		for (int iIndex = 0; iIndex < iShards; ++iIndex)
			for (const std::string& rxName : NamesOf(Test_ShardFilter(axNames, "-C.alone", xTable, iIndex, iShards)))
				++xRuns[rxName];
		const std::map<std::string, int> xOnce = {{"A.a", 1}, {"A.b", 1}, {"A.c", 1}, {"B.long", 1}, {"B.new", 1}};
		EXPECT_EQ(xRuns, xOnce) << iShards << " shards";
	}
	// A shard left without tests runs none, not every test (an empty filter selects all).
	EXPECT_EQ(Test_ShardFilter({"A.a"}, "", xTable, 1, 2), "-*");
	EXPECT_FALSE(Test_FilterSelects(Test_ShardFilter({"A.a"}, "", xTable, 1, 2), "A.a"));
}

TEST(Test_Shards, ACostTableIsReadAndABadLineRefusedWithItsNumber)
{
	const std::string xDir = Test_ScratchDir("costs");
	const auto Write = [&](const std::string& rxText) {
		std::ofstream(xDir + "/costs.txt") << rxText;
		return xDir + "/costs.txt";
	};
	Test_CostTable xTable;
	std::string xError;
	ASSERT_TRUE(Test_ReadCostTable(Write("# seconds\n\nA.a 1.5\ndefault 0.25  # the rest\n  P/S.n/0 2\n"), xTable, xError))
		<< xError;
	EXPECT_EQ(xTable.m_xCosts, (std::map<std::string, double>{{"A.a", 1.5}, {"P/S.n/0", 2.0}}));
	EXPECT_EQ(xTable.m_fDefault, 0.25);

	for (const char* szBad : {"A.a\n", "A.a 1 2\n", "A.a one\n", "A.a 1s\n", "A.a -1\n", "A.a nan\n"})
	{
		Test_CostTable xBad;
		EXPECT_FALSE(Test_ReadCostTable(Write(std::string("B.b 1\n") + szBad), xBad, xError)) << szBad;
		EXPECT_NE(xError.find("costs.txt:2: not \"Suite.Name seconds\""), std::string::npos) << xError;
	}
	EXPECT_FALSE(Test_ReadCostTable(xDir + "/none.txt", xTable, xError));
	EXPECT_NE(xError.find("none.txt: cannot be read"), std::string::npos) << xError;
}

// Tests named together (they share a run of the executable) go to one shard, dealt as one test of
// their summed costs in the place of the first of them; a filter that leaves some of them out deals
// the rest together.
TEST(Test_Shards, TestsNamedTogetherRunInOneShardAtTheirSummedCost)
{
	const std::vector<std::string> axNames = {"A.a", "B.b", "C.c", "D.d", "E.e"};
	Test_CostTable xTable;
	xTable.m_xCosts = {{"A.a", 5}, {"B.b", 4}, {"C.c", 3}, {"D.d", 2}, {"E.e", 1}};
	xTable.m_aaxTogether = {{"B.b", "D.d"}, {"E.e", "Z.gone"}};
	// B.b with D.d costs 6 and goes first, A.a (5) to the other shard, C.c (3) to A.a's, E.e (1) to B.b's.
	EXPECT_EQ(Test_ShardFilter(axNames, "", xTable, 0, 2), "B.b:D.d:E.e");
	EXPECT_EQ(Test_ShardFilter(axNames, "", xTable, 1, 2), "A.a:C.c");
	// Without B.b, D.d (2) is dealt alone: A.a, C.c, D.d to C.c's shard, E.e to the lower of two equal.
	EXPECT_EQ(Test_ShardFilter(axNames, "-B.b", xTable, 0, 2), "A.a:E.e");
	EXPECT_EQ(Test_ShardFilter(axNames, "-B.b", xTable, 1, 2), "C.c:D.d");
	for (int iShards = 1; iShards <= 6; ++iShards)
	{
		int iShardOfB = -1, iShardOfD = -1, iRuns = 0;
		for (int iIndex = 0; iIndex < iShards; ++iIndex)
			for (const std::string& rxName : NamesOf(Test_ShardFilter(axNames, "", xTable, iIndex, iShards)))
			{
				++iRuns;
				iShardOfB = rxName == "B.b" ? iIndex : iShardOfB;
				iShardOfD = rxName == "D.d" ? iIndex : iShardOfD;
			}
		EXPECT_EQ(iRuns, 5) << iShards << " shards";
		EXPECT_EQ(iShardOfB, iShardOfD) << iShards << " shards";
	}

	const std::string xDir = Test_ScratchDir("together");
	const auto Write = [&](const std::string& rxText) {
		std::ofstream(xDir + "/costs.txt") << rxText;
		return xDir + "/costs.txt";
	};
	Test_CostTable xRead;
	std::string xError;
	ASSERT_TRUE(Test_ReadCostTable(Write("A.a 1\ntogether A.a B.b C.c  # one run\n"), xRead, xError)) << xError;
	EXPECT_EQ(xRead.m_aaxTogether, (std::vector<std::vector<std::string>>{{"A.a", "B.b", "C.c"}}));
	Test_CostTable xBad;
	EXPECT_FALSE(Test_ReadCostTable(Write("A.a 1\ntogether A.a\n"), xBad, xError));
	EXPECT_NE(xError.find("costs.txt:2: not \"together Suite.Name Suite.Name ...\""), std::string::npos) << xError;
	EXPECT_FALSE(Test_ReadCostTable(Write("together A.a B.b\ntogether C.c A.a\n"), xBad, xError));
	EXPECT_NE(xError.find("costs.txt:2: A.a is named together on line 1 already"), std::string::npos) << xError;
}

// A report asked for in a folder names the shard, so that the shards of one ctest run leave one report
// each; a report asked for as a file, or none, is left as it is.
TEST(Test_Shards, AReportAskedForInAFolderNamesTheShard)
{
	const struct
	{
		const char* m_szOutput;
		const char* m_szProgram;
		int m_iIndex;
		const char* m_szExpected;
	} axCases[] = {
		{"json:/tmp/costs/", "/work/build/dev/test_project", 2, "json:/tmp/costs/test_project.shard3.json"},
		{"xml:out/", "test_kelvo", 0, "xml:out/test_kelvo.shard1.xml"},
		{"json:/tmp/costs/one.json", "/b/test_project", 2, "json:/tmp/costs/one.json"},
		{"json", "/b/test_project", 1, "json"},
		{"", "/b/test_project", 1, ""},
	};
	for (const auto& rxCase : axCases)
		EXPECT_EQ(Test_ShardReportFlag(rxCase.m_szOutput, rxCase.m_szProgram, rxCase.m_iIndex), rxCase.m_szExpected)
			<< rxCase.m_szOutput;

	// This program run as the second of two shards, as ctest runs it, leaves its report under that name.
	const std::string xDir = Test_ScratchDir("shard_report");
	const std::string xCommand = "VANDRELS_TEST_SHARD=1/2 VANDRELS_TEST_COSTS= GTEST_OUTPUT=json:" + xDir + "/ '" +
								 std::filesystem::read_symlink("/proc/self/exe").string() +
								 "' --gtest_filter='Test_Shards.LongestTestsGoFirst*:Test_Shards.TheFilter*' >/dev/null 2>&1";
	ASSERT_EQ(std::system(xCommand.c_str()), 0) << xCommand;
	const std::string xReport = Test_ReadFile(xDir + "/test_tools.shard2.json");
	EXPECT_NE(xReport.find("\"testsuites\""), std::string::npos) << xReport;
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(xDir), std::filesystem::directory_iterator()), 1);
}
