// The test programs' entry point. Every test program runs with a data folder and a flash folder of
// its own in a fresh temporary folder (XDG_DATA_HOME points there too, for the programs that tests
// run), so that no test writes into the user's log files or saves; the folder is removed at the end.
// A program that stops before its end (a crash) leaves its folder in the temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "Host/OS/Host_Options.h"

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
} // namespace

// The child processes of death tests run this program again: they find the folder of the program
// that started them in the environment, use it and leave it to that program to remove.
constexpr const char* kszFolderVariable = "VANDRELS_TEST_FOLDER";

int main(int iArgc, char** apszArgv)
{
	::testing::InitGoogleTest(&iArgc, apszArgv);
	const char* szInherited = std::getenv(kszFolderVariable);
	const std::string xHome = szInherited ? szInherited : MakeScratchHome();
	const std::string xData = xHome + "/vandrels", xNand = xData + "/nand";
	setenv(kszFolderVariable, xHome.c_str(), 1);
	setenv("XDG_DATA_HOME", xHome.c_str(), 1);
	Host_GetOptions().m_szData = xData.c_str();
	Host_GetOptions().m_szNand = xNand.c_str();
	const int iResult = RUN_ALL_TESTS();
	std::error_code xError;
	if (!szInherited)
		std::filesystem::remove_all(xHome, xError);
	return iResult;
}
