/*
 * Runs the game as a child process and collects its exit status, its output and its folder.
 * Test_StartVandrels makes a fresh scratch folder, forks and returns at once; Test_FinishVandrels
 * waits, kills the child on timeout and reads the output files. Each started run needs one finish,
 * which also reaps the child. Scratch folders made during a test are listed until
 * Test_TakeScratchDirs collects them.
 */
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_Paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

// Meant for the child after a fork, with the parent's pid taken before it. The death signal stays
// set across execv, so it covers the started program too.
void Test_EndWithParent(int iParentPid)
{
	prctl(PR_SET_PDEATHSIG, SIGKILL);
	if (getppid() != iParentPid)
		_exit(126); // the parent ended before the line above
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Test_ReadFile(const std::string& xPath)
{
	std::ifstream xIn(xPath, std::ios::binary);
	std::stringstream xBuffer;
	xBuffer << xIn.rdbuf();
	return xBuffer.str();
}

std::string Test_FilesOpened(const Test_ProgramResult& rxResult)
{
	return Test_ReadFile(rxResult.m_xDir + "/vandrels/logfiles/files.txt");
}

std::string Test_CurrentTestName()
{
	const ::testing::TestInfo* pxInfo = ::testing::UnitTest::GetInstance()->current_test_info();
	std::string xName = pxInfo ? std::string(pxInfo->test_suite_name()) + "." + pxInfo->name() : "no-test";
	// Parameterised tests have slashes in their names, which would make nested folders:
	// "Sizes/Suite.Name/0" becomes "Sizes_Suite.Name_0".
	for (char& c : xName)
		c = c == '/' ? '_' : c;
	return xName;
}

namespace
{
std::vector<std::string>& ScratchDirsMade()
{
	static std::vector<std::string> s_axDirs;
	return s_axDirs;
}
} // namespace

std::string Test_ScratchDir(const std::string& xName)
{
	const std::filesystem::path xDir = std::filesystem::path(Test_BinaryDir()) / "test-scratch" / xName;
	// Whatever an earlier use of the same name left is deleted first, so two users of one name
	// would wipe each other's files.
	std::filesystem::remove_all(xDir);
	std::filesystem::create_directories(xDir);
	// Only a running test's: a folder made outside any test may serve later tests.
	if (::testing::UnitTest::GetInstance()->current_test_info())
		ScratchDirsMade().push_back(xDir.string());
	return xDir.string();
}

// The exchange leaves the list empty, so a folder is not handed out again by the next call.
std::vector<std::string> Test_TakeScratchDirs() { return std::exchange(ScratchDirsMade(), {}); }

Test_ProgramRun Test_StartVandrels(const std::vector<std::string>& axArgs, const std::vector<Test_EnvVariable>& axEnv)
{
	static int s_iRuns = 0;
	// The pid keeps test processes running side by side apart, and the counter separates the runs
	// of one process, as in run-4711-1 and run-4711-2.
	const std::string xDir = Test_ScratchDir("run-" + std::to_string(getpid()) + "-" + std::to_string(++s_iRuns));
	Test_ProgramRun xRun;
	xRun.m_xDir = xDir;
	xRun.m_xStdout = xDir + "/stdout";
	xRun.m_xStderr = xDir + "/stderr";
	std::vector<std::string> axArgv = {Test_Executable(), "--nand", xDir + "/nand"};
	axArgv.insert(axArgv.end(), axArgs.begin(), axArgs.end());

	const pid_t iParent = getpid();
	// A failed fork leaves -1 here, which Test_FinishVandrels reports as exit status -1 without
	// waiting.
	xRun.m_iPid = fork();
	if (xRun.m_iPid == 0)
	{
		Test_EndWithParent(iParent);
		const int iOut = open(xRun.m_xStdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		const int iErr = open(xRun.m_xStderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		dup2(iOut, 1);
		dup2(iErr, 2);
		std::vector<char*> apszArgv;
		for (std::string& rx : axArgv)
			apszArgv.push_back(rx.data());
		apszArgv.push_back(nullptr);
		// The program's data folder (its load log) lands in the run's scratch folder, not the user's.
		setenv("XDG_DATA_HOME", xDir.c_str(), 1);
		// Applied after the data folder is set, so a caller can override that too; a null value
		// removes the variable.
		for (const Test_EnvVariable& rxVariable : axEnv)
			rxVariable.m_szValue ? setenv(rxVariable.m_szName, rxVariable.m_szValue, 1) : unsetenv(rxVariable.m_szName);
		execv(apszArgv[0], apszArgv.data());
		// Reached only when execv fails. _exit skips the exit handlers and buffered output copied
		// from the test process.
		_exit(127);
	}
	return xRun;
}

Test_ProgramResult Test_FinishVandrels(const Test_ProgramRun& rxRun, double dTimeout)
{
	int iStatus = -1;
	const auto xEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(dTimeout);
	// waitpid gives 0 while the child runs. The pid check matters because waitpid(-1) would wait
	// for any child of the test process.
	while (rxRun.m_iPid > 0 && waitpid(rxRun.m_iPid, &iStatus, WNOHANG) == 0)
	{
		if (std::chrono::steady_clock::now() > xEnd)
		{
			kill(rxRun.m_iPid, SIGKILL);
			// SIGKILL cannot be ignored, so this blocking wait ends and leaves no zombie.
			waitpid(rxRun.m_iPid, &iStatus, 0);
			break;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	Test_ProgramResult xResult;
	// Only a normal exit gives a code: exit(3) gives 3, while a crash or the timeout's kill gives
	// -1.
	xResult.m_iExitStatus = iStatus != -1 && WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
	xResult.m_xStdout = Test_ReadFile(rxRun.m_xStdout);
	xResult.m_xStderr = Test_ReadFile(rxRun.m_xStderr);
	xResult.m_xDir = rxRun.m_xDir;
	return xResult;
}

Test_ProgramResult Test_RunVandrels(const std::vector<std::string>& axArgs)
{
	std::vector<std::string> axHeadless = {"--headless"};
	axHeadless.insert(axHeadless.end(), axArgs.begin(), axArgs.end());
	return Test_FinishVandrels(Test_StartVandrels(axHeadless, {}));
}
