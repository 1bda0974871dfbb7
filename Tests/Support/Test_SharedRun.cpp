#include "Tests/Support/Test_SharedRun.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
// The shared folders by name. Unlike a test's scratch folders they outlive the test that made them.
std::map<std::string, std::string>& SharedDirs()
{
	static std::map<std::string, std::string> s_xDirs;
	return s_xDirs;
}
} // namespace

std::string Test_SharedRunDir(const std::string& xName)
{
	std::map<std::string, std::string>& rxDirs = SharedDirs();
	const auto xFound = rxDirs.find(xName);
	if (xFound != rxDirs.end())
		return xFound->second;
	const std::filesystem::path xDir =
		std::filesystem::path(Test_BinaryDir()) / "test-scratch" / ("shared-" + std::to_string(getpid()) + "-" + xName);
	std::filesystem::remove_all(xDir);
	std::filesystem::create_directories(xDir);
	return rxDirs[xName] = xDir.string();
}

const Test_ProgramResult& Test_RunVandrelsShared(const std::vector<std::string>& axArgs)
{
	static std::map<std::vector<std::string>, Test_ProgramResult> s_xRuns;
	const auto xFound = s_xRuns.find(axArgs);
	if (xFound != s_xRuns.end())
		return xFound->second;
	// The run's data folder is a shared folder of its own, not the scratch folder of the test that
	// happens to make it, which goes with that test.
	const std::string xData = Test_SharedRunDir("run-" + std::to_string(s_xRuns.size() + 1));
	std::vector<std::string> axHeadless = {"--headless"};
	axHeadless.insert(axHeadless.end(), axArgs.begin(), axArgs.end());
	Test_ProgramResult xResult = Test_FinishVandrels(Test_StartVandrels(axHeadless, {{"XDG_DATA_HOME", xData.c_str()}}));
	xResult.m_xDir = xData;
	return s_xRuns[axArgs] = std::move(xResult);
}

void Test_RemoveSharedRunDirs()
{
	for (const auto& rxDir : std::exchange(SharedDirs(), {}))
	{
		std::error_code xError;
		std::filesystem::remove_all(rxDir.second, xError);
	}
}
