// Bad discs through the executable: a --disc folder that is missing or is a file is a bad option; an
// empty one gives a line on standard error beside the load log's; a level file that cannot be a chunk
// file (empty, shorter than the header, not starting with one) gets a load-log line naming it and why,
// while a good header with nothing after it loads quietly; a level that cannot be loaded returns to the
// front end's main menu, and a front end that cannot be loaded stops the program with a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tests/Support/Test_Paths.h"

TEST(Vandrels_BadDisc, AMissingDiscFolderOrAFileIsABadOption)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	Tool_WriteFile(xDir + "/file", {1, 2, 3});
	const struct
	{
		std::string m_xDisc;
		const char* m_szWhy;
	} axCases[] = {{xDir + "/missing", "No such file or directory"}, {xDir + "/file", "not a folder"}};
	for (const auto& rxCase : axCases)
	{
		const Test_ProgramResult x = Test_RunVandrels({"--disc", rxCase.m_xDisc, "--frames", "5"});
		EXPECT_EQ(x.m_iExitStatus, 64) << rxCase.m_xDisc;
		EXPECT_EQ(x.m_xStderr.find("--disc " + rxCase.m_xDisc + ": " + rxCase.m_szWhy + "\n"), x.m_xStderr.find("--disc"))
			<< x.m_xStderr;
		EXPECT_EQ(std::count(x.m_xStderr.begin(), x.m_xStderr.end(), '\n'), 1) << "one line: " << x.m_xStderr;
	}
}

TEST(Vandrels_BadDisc, AnEmptyDiscFolderIsSaidOnceAtStart)
{
	const std::string xDisc = Test_ScratchDir(Test_CurrentTestName()) + "/disc";
	std::filesystem::create_directories(xDisc);
	const Test_ProgramResult x = Test_RunVandrels({"--disc", xDisc, "--frames", "5"});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	const std::string xLine = "The disc folder " + xDisc + " holds none of the files the game opens at start";
	ASSERT_NE(x.m_xStderr.find(xLine), std::string::npos) << x.m_xStderr;
	EXPECT_EQ(x.m_xStderr.find(xLine), x.m_xStderr.rfind(xLine)) << "once";
	EXPECT_NE(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt").find("failed to load"), std::string::npos);
}

// The demo disc copied with its level file replaced; the level is started as the README starts it.
TEST(Vandrels_BadDisc, ALevelFileThatCannotBeAChunkFileIsLoggedWithWhy)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::vector<u8> xJunk(16, 'x'), xGood = {'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ', 0, 0, 0, 0};
	const struct
	{
		const char* m_szCase;
		std::vector<u8> m_xFile;
		const char* m_szLogged; // null: nothing
	} axCases[] = {
		{"empty", {}, "envs\\Demo.wii: not a chunk file: the file is empty at offset 0\n"},
		{"8 bytes", std::vector<u8>(8, 'x'), "envs\\Demo.wii: not a chunk file: its header does not start with \"Kelvo\""},
		{"4 bytes", {'K', 'e', 'l', 'v'}, "envs\\Demo.wii: not a chunk file: 4 bytes, too short for its 8-byte header"},
		{"16 bytes of something else", xJunk, "envs\\Demo.wii: not a chunk file: its header does not start with \"Kelvo\""},
		{"a good header", xGood, nullptr},
	};
	for (const auto& rxCase : axCases)
	{
		const std::string xDisc = xDir + "/" + std::to_string(&rxCase - axCases);
		std::filesystem::copy(std::string(Test_BinaryDir()) + "/disc", xDisc, std::filesystem::copy_options::recursive);
		ASSERT_TRUE(Tool_WriteFile(xDisc + "/Envs/Demo.wii", rxCase.m_xFile));
		const Test_ProgramResult x =
			Test_RunVandrels({"--disc", xDisc, "--exec", "Menu.LoadNamedEpisode Demo", "--frames", "10"});
		EXPECT_EQ(x.m_iExitStatus, 0) << rxCase.m_szCase << "\n" << x.m_xStderr;
		const std::string xLog = Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt");
		if (rxCase.m_szLogged)
			EXPECT_NE(xLog.find(rxCase.m_szLogged), std::string::npos) << rxCase.m_szCase << "\n" << xLog;
		else
			EXPECT_EQ(xLog, "") << rxCase.m_szCase;
		std::filesystem::remove_all(xDisc);
	}
}

// A level the disc does not hold is left before its first frame, as a quit leaves it: the load log
// names it and the front end's main menu opens (a level started from the console leaving development
// mode as the menus' flow does). Without the front end's own file the game has nowhere to return to:
// one line on standard error, and the status of a panic stop.
TEST(Vandrels_BadDisc, ALevelThatCannotBeLoadedReturnsToTheMainMenu)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	std::vector<std::string> axArgs = {"--exec", "Menu.LoadNamedEpisode Nowhere", "--frames", "40"};
	Test_AddScreenshots(axArgs, xDir, {{30, "bad_disc_missing_level_main_menu"}});
	const Test_ProgramResult x = Test_RunVandrels(axArgs);
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "failed to load envs\\Nowhere.wii\n");
	EXPECT_NE(Test_FilesOpened(x).find("Opening envs\\Frontend.wii"), std::string::npos) << x.m_xStderr;
	Test_CheckScreenshots(xDir, {{30, "bad_disc_missing_level_main_menu"}});
}

TEST(Vandrels_BadDisc, AFrontEndThatCannotBeLoadedStopsWithALine)
{
	const std::string xDisc = Test_ScratchDir(Test_CurrentTestName()) + "/disc";
	std::filesystem::copy(std::string(Test_BinaryDir()) + "/disc", xDisc, std::filesystem::copy_options::recursive);
	ASSERT_TRUE(std::filesystem::remove(xDisc + "/Envs/Frontend.wii"));
	for (const char* szLevel : {"Frontend", "Nowhere"})
	{
		const Test_ProgramResult x =
			Test_RunVandrels({"--disc", xDisc, "--exec", std::string("Menu.LoadNamedEpisode ") + szLevel, "--frames", "20"});
		EXPECT_EQ(x.m_iExitStatus, 2) << szLevel << "\n" << x.m_xStderr;
		EXPECT_NE(x.m_xStderr.find("The front end's level envs\\Frontend.wii cannot be loaded"), std::string::npos)
			<< szLevel << "\n" << x.m_xStderr;
		EXPECT_NE(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt").find("failed to load envs\\Frontend.wii\n"),
				  std::string::npos)
			<< szLevel;
	}
}
