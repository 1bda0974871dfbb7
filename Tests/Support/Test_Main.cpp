// The test programs' entry point. Every test program runs with a data folder and a flash folder of
// its own in a fresh temporary folder (XDG_DATA_HOME points there too, for the programs that tests
// run), so that no test writes into the user's log files or saves; the folder is removed at the end.
// A program that stops before its end (a crash) leaves its folder in the temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "Host/OS/Host_Options.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_SharedRun.h"
#include "Tests/Support/Test_Shards.h"

namespace
{
std::string MakeScratchHome()
{
	std::string xTemplate = (std::filesystem::temp_directory_path() / "vandrels-test-XXXXXX").string();
	if (!mkdtemp(xTemplate.data()))
	{
		std::perror("vandrels tests: no temporary folder");
		std::exit(1);
	}
	return xTemplate;
}

// Some of the engine's and the game's state lives for the whole process: the generators go on from
// wherever the last test left them, the noise tables are built once, from the generator's state at
// that moment, by whichever test first starts the effects, the models' line identifiers (which the
// ink lines tell models apart by) count on over every model made, and module linking stays as the
// last level left it. Before each test they are put back as a fresh process has them (the generators
// at their start state, the tables not built, all noise 0, the next line identifier 1, module linking
// on), so that a test draws the same numbers, sees the same noise, gets the same outlines and sees
// the same modules alone as after others in its shard.
class FreshProcessState : public ::testing::EmptyTestEventListener
{
	void OnTestStart(const ::testing::TestInfo&) override
	{
		Kelvo_Random::Initialise();
		Kelvo_PerlinNoise_System::s_bNoiseInitialised = false;
		std::fill(std::begin(Kelvo_PerlinNoise_System::s_aiPermutation), std::end(Kelvo_PerlinNoise_System::s_aiPermutation), 0);
		std::fill(std::begin(Kelvo_PerlinNoise_System::s_axGradients), std::end(Kelvo_PerlinNoise_System::s_axGradients),
				  Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		Vand_SpecialFX::s_uDynamicIDCounter = 1;
		// The hand switches module linking off while it runs and on again as it leaves: a test that ends
		// with the hand running left every later level drawing every module in every camera.
		Kelvo_Module_System::s_xHandler.m_bUseModLinks = true;
	}
	// A level's cutscenes and text pages go with the test that read them: the demo level carries both,
	// and the tests that read it alone do not run the level's reset.
	void OnTestEnd(const ::testing::TestInfo& rxTest) override
	{
		Kelvo_Cutscene_System::Reset();
		Kelvo_HashedLocalisedText::Shutdown();
		// Under ctest a passing test's scratch folders (the discs, runs and pictures it wrote) go with it,
		// so that a whole suite leaves only what failing tests wrote; run alone, a test leaves them.
		const std::vector<std::string> axScratch = Test_TakeScratchDirs();
		const char* szRemove = std::getenv("VANDRELS_TEST_REMOVE_PASSED");
		if (szRemove && std::strcmp(szRemove, "1") == 0 && rxTest.result() && rxTest.result()->Passed())
			for (const std::string& rxDir : axScratch)
			{
				std::error_code xError;
				std::filesystem::remove_all(rxDir, xError);
			}
	}
};

// Under ctest a program runs as a few shards (VANDRELS_TEST_SHARD="index/count"), each taking its share
// of the tests by their costs in the program's table (VANDRELS_TEST_COSTS): the filter becomes the
// shard's own tests. The variable goes with it, so that the death tests' children, which run this
// program again for one test, run that test.
void RunOnlyThisShardsTests()
{
	const char* szShard = std::getenv("VANDRELS_TEST_SHARD");
	if (!szShard)
		return;
	int iIndex = -1, iShards = 0;
	char cEnd = 0;
	if (std::sscanf(szShard, "%d/%d%c", &iIndex, &iShards, &cEnd) != 2 || iShards < 1 || iIndex < 0 || iIndex >= iShards)
	{
		std::fprintf(stderr, "vandrels tests: VANDRELS_TEST_SHARD is \"%s\", not index/count\n", szShard);
		std::exit(1);
	}
	Test_CostTable xTable;
	std::string xError;
	const char* szCosts = std::getenv("VANDRELS_TEST_COSTS");
	if (szCosts && *szCosts && !Test_ReadCostTable(szCosts, xTable, xError))
	{
		std::fprintf(stderr, "vandrels tests: %s\n", xError.c_str());
		std::exit(1);
	}
	std::vector<std::string> axNames;
	const ::testing::UnitTest& rxTests = *::testing::UnitTest::GetInstance();
	for (int iSuite = 0; iSuite < rxTests.total_test_suite_count(); ++iSuite)
	{
		const ::testing::TestSuite& rxSuite = *rxTests.GetTestSuite(iSuite);
		for (int iTest = 0; iTest < rxSuite.total_test_count(); ++iTest)
			axNames.push_back(std::string(rxSuite.name()) + "." + rxSuite.GetTestInfo(iTest)->name());
	}
	GTEST_FLAG_SET(filter, Test_ShardFilter(axNames, GTEST_FLAG_GET(filter), xTable, iIndex, iShards));
	unsetenv("VANDRELS_TEST_SHARD");
}

// A report asked for in a folder (GTEST_OUTPUT=json:DIR/, as when the cost tables are refreshed from
// a ctest run) is named after the shard: the shards of a run share the variable, and GoogleTest's own
// numbering of a folder's reports races between them, so that most shards' reports were lost.
// GoogleTest takes the variable into its flag before the program starts and opens the report as it
// initialises, so the flag is set in between.
void NameThisShardsReport(const char* szProgram)
{
	const char* szShard = std::getenv("VANDRELS_TEST_SHARD");
	int iIndex = -1, iShards = 0;
	if (!szShard || std::sscanf(szShard, "%d/%d", &iIndex, &iShards) != 2 || iIndex < 0)
		return;
	GTEST_FLAG_SET(output, Test_ShardReportFlag(GTEST_FLAG_GET(output), szProgram, iIndex));
}
} // namespace

// The child processes of death tests run this program again: they find the folder of the program
// that started them in the environment, use it and leave it to that program to remove.
constexpr const char* kszFolderVariable = "VANDRELS_TEST_FOLDER";

int main(int iArgc, char** apszArgv)
{
	NameThisShardsReport(apszArgv[0]);
	::testing::InitGoogleTest(&iArgc, apszArgv);
	::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
	RunOnlyThisShardsTests();
	const char* szInherited = std::getenv(kszFolderVariable);
	const std::string xHome = szInherited ? szInherited : MakeScratchHome();
	const std::string xData = xHome + "/vandrels", xNand = xData + "/nand";
	setenv(kszFolderVariable, xHome.c_str(), 1);
	setenv("XDG_DATA_HOME", xHome.c_str(), 1);
	Host_GetOptions().m_szData = xData.c_str();
	Host_GetOptions().m_szNand = xNand.c_str();
	int iResult = RUN_ALL_TESTS();
	// The shared runs' folders go as the passing tests' do, once every test that looked at them passed.
	const char* szRemove = std::getenv("VANDRELS_TEST_REMOVE_PASSED");
	if (iResult == 0 && szRemove && std::strcmp(szRemove, "1") == 0)
		Test_RemoveSharedRunDirs();
	std::error_code xError;
	if (!szInherited)
		std::filesystem::remove_all(xHome, xError);
	return iResult;
}
