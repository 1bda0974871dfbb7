#pragma once
// A test program's run as one of ctest's shards. GoogleTest's own sharding deals the tests out by
// their place in the program, so that a few long tests falling together made one shard take twice
// the others. Here each test costs its time from the program's cost table (seconds on an idle
// machine; a test the table does not name costs the table's default), and the tests are dealt
// longest first, each to the shard with the least time so far. Every shard computes the same split
// from the same list, so each test the filter selects runs in exactly one shard, a new or renamed
// test included. Tests that share a run of the executable (Test_RunVandrelsShared) are named together
// in the table, so that they are dealt to one shard as one test of their summed costs and the run is
// made once.
#include <map>
#include <string>
#include <vector>

struct Test_CostTable
{
	std::map<std::string, double> m_xCosts;
	double m_fDefault = 1.0;
	std::vector<std::vector<std::string>> m_aaxTogether; // tests dealt to one shard
};

// Reads "Suite.Name seconds" lines ('#' starts a comment; "default seconds" sets the cost of the
// tests not named; "together Suite.Name Suite.Name ..." names two or more tests that go to one shard,
// each in one such line at most). False with a message naming the file and line for a line that is
// none of these.
bool Test_ReadCostTable(const std::string& rxPath, Test_CostTable& rxTable, std::string& rxError);

// Whether a test's full name passes a GoogleTest filter ("a*:b?-c:d", '*' and '?' wildcards, the
// part after '-' leaving tests out, an empty positive part selecting every test).
bool Test_FilterSelects(const std::string& rxFilter, const std::string& rxName);

// The shard (0 to iShards - 1) of each test, longest first to the least loaded shard; equal costs
// keep the tests' order and the lower shard.
std::vector<int> Test_SplitByCost(const std::vector<double>& rxCosts, int iShards);

// The filter that runs shard iIndex's share of the named tests (those the filter selects), for
// GoogleTest's filter flag; one that selects no test where the shard has none. Tests named together
// are dealt as one, at the sum of their costs, in the place of the first of them.
std::string Test_ShardFilter(const std::vector<std::string>& rxNames, const std::string& rxFilter,
							 const Test_CostTable& rxTable, int iIndex, int iShards);

// The report a shard writes where GoogleTest's output flag (GTEST_OUTPUT) names a folder ("json:DIR/"
// or "xml:DIR/"): the program's name with the shard's number (1 to the count), so that the shards of
// one ctest run, which share the variable, each leave their own report for the cost tables instead of
// overwriting one another's. Any other flag (a file, or none) is returned as it is.
std::string Test_ShardReportFlag(const std::string& rxOutput, const std::string& rxProgram, int iIndex);
