// A fuzz target starting removes the folders that earlier runs of its own kind left behind when they
// ended abnormally, and nothing else: not the folders of live runs, not another target's.
#include "Fuzz/Fuzz_FolderCleanup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "Tests/Support/Test_RunProgram.h"

TEST(Fuzz_FolderCleanup, AStartRemovesTheFoldersOfItsKindWhoseRunIsGone)
{
	const std::string xTemp = Test_ScratchDir(Test_CurrentTestName());
	const char* szSavedTemp = std::getenv("TMPDIR");
	const std::string xSavedTemp = szSavedTemp ? szSavedTemp : "";
	setenv("TMPDIR", xTemp.c_str(), 1);
	const pid_t iGone = fork(); // a process that has ended: its pid names no run
	if (iGone == 0)
		_exit(0);
	waitpid(iGone, nullptr, 0);
	const std::string xPrefix = Fuzz_FolderPrefix(), xGone = std::to_string(iGone), xLive = std::to_string(getpid());
	const struct
	{
		std::string m_xName;
		bool m_bRemoved;
	} axFolders[] = {
		{xPrefix + xGone + "-a1b2c3", true},
		{xPrefix + xLive + "-d4e5f6", false},
		{"vandrels-fuzz-other_target-" + xGone + "-g7h8i9", false},
		{xPrefix + "notapid-j0k1l2", false},
	};
	for (const auto& rxFolder : axFolders)
		std::filesystem::create_directories(xTemp + "/" + rxFolder.m_xName + "/data/logfiles");
	Fuzz_RemoveAbandonedFolders();
	for (const auto& rxFolder : axFolders)
		EXPECT_EQ(std::filesystem::exists(xTemp + "/" + rxFolder.m_xName), !rxFolder.m_bRemoved) << rxFolder.m_xName;
	if (szSavedTemp)
		setenv("TMPDIR", xSavedTemp.c_str(), 1);
	else
		unsetenv("TMPDIR");
}
