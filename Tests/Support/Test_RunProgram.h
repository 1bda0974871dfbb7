#pragma once
// Runs the built executable as a person would and gives back what it printed and how it ended.
#include <string>
#include <vector>

struct Test_ProgramResult
{
	int m_iExitStatus = -1; // the exit status, or -1 when it did not exit normally
	std::string m_xStdout;
	std::string m_xStderr;
	std::string m_xDir; // the run's scratch folder: its data folder (vandrels/logfiles/) and its nand/
};

// Runs vandrels (the build's executable) with the arguments, headless unless an argument says
// otherwise, and waits for it to end.
Test_ProgramResult Test_RunVandrels(const std::vector<std::string>& axArgs);

// In a child just forked by a test (iParentPid: the test program's pid): the child is killed when the
// test program ends, however it ends, so that no program a test started outlives it.
void Test_EndWithParent(int iParentPid);

// A run of vandrels under way.
struct Test_ProgramRun
{
	int m_iPid = -1;
	std::string m_xStdout, m_xStderr; // the files its output goes to
	std::string m_xDir;				  // its scratch folder
};
// An environment variable set for a run (null value: removed).
struct Test_EnvVariable
{
	const char* m_szName;
	const char* m_szValue;
};
// Starts vandrels with exactly these arguments (no "--headless" added) and environment changes.
Test_ProgramRun Test_StartVandrels(const std::vector<std::string>& axArgs, const std::vector<Test_EnvVariable>& axEnv);
// Waits for the run to end, killing it after dTimeout seconds (its status then -1).
Test_ProgramResult Test_FinishVandrels(const Test_ProgramRun& rxRun, double dTimeout = 300.0);

// A file's whole content ("" when it cannot be read).
std::string Test_ReadFile(const std::string& xPath);
// The run's trace of the disc files it opened and closed, in order ("Opening NAME with handle N").
std::string Test_FilesOpened(const Test_ProgramResult& rxResult);

// "Suite.Test" of the running test ('/' of parameterised names as '_'), for naming its scratch folders.
std::string Test_CurrentTestName();

// A fresh empty folder under the build's test scratch space, named after the running test.
std::string Test_ScratchDir(const std::string& xName);
// The scratch folders running tests made since the last call, forgotten by it (the test programs'
// entry point removes those of a test that passed when VANDRELS_TEST_REMOVE_PASSED=1, as under ctest).
std::vector<std::string> Test_TakeScratchDirs();
