#include "Tests/Support/Test_RunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

std::string Test_ReadFile(const std::string& xPath)
{
	std::ifstream xIn(xPath, std::ios::binary);
	std::stringstream xBuffer;
	xBuffer << xIn.rdbuf();
	return xBuffer.str();
}

std::string Test_CurrentTestName()
{
	const ::testing::TestInfo* pxInfo = ::testing::UnitTest::GetInstance()->current_test_info();
	std::string xName = pxInfo ? std::string(pxInfo->test_suite_name()) + "." + pxInfo->name() : "no-test";
	for (char& c : xName)
		c = c == '/' ? '_' : c;
	return xName;
}

std::string Test_ScratchDir(const std::string& xName)
{
	const std::filesystem::path xDir = std::filesystem::path(VANDRELS_BINARY_DIR) / "test-scratch" / xName;
	std::filesystem::remove_all(xDir);
	std::filesystem::create_directories(xDir);
	return xDir.string();
}

Test_ProgramResult Test_RunVandrels(const std::vector<std::string>& axArgs)
{
	const std::string xDir = Test_ScratchDir("run-" + std::to_string(getpid()));
	const std::string xOut = xDir + "/stdout", xErr = xDir + "/stderr";
	std::vector<std::string> axArgv = {VANDRELS_EXE, "--headless", "--nand", xDir + "/nand"};
	axArgv.insert(axArgv.end(), axArgs.begin(), axArgs.end());

	const pid_t iPid = fork();
	if (iPid == 0)
	{
		const int iOut = open(xOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		const int iErr = open(xErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		dup2(iOut, 1);
		dup2(iErr, 2);
		std::vector<char*> apszArgv;
		for (std::string& rx : axArgv)
			apszArgv.push_back(rx.data());
		apszArgv.push_back(nullptr);
		// The program's data folder (its load log) lands in the run's scratch folder, not the user's.
		setenv("XDG_DATA_HOME", xDir.c_str(), 1);
		execv(apszArgv[0], apszArgv.data());
		_exit(127);
	}
	int iStatus = 0;
	waitpid(iPid, &iStatus, 0);
	Test_ProgramResult xResult;
	xResult.m_iExitStatus = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
	xResult.m_xStdout = Test_ReadFile(xOut);
	xResult.m_xStderr = Test_ReadFile(xErr);
	return xResult;
}
