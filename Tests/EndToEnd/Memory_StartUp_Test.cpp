// The program builds its main heap before main: the memory report comes first.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
std::string RunVandrels(const std::string& sArguments)
{
	std::string sOutput;
	FILE* pxPipe = popen((std::string(VANDRELS_EXE) + " " + sArguments + " 2>&1").c_str(), "r");
	if (!pxPipe)
		return sOutput;
	char acBuffer[4096];
	while (size_t uRead = std::fread(acBuffer, 1, sizeof(acBuffer), pxPipe))
		sOutput.append(acBuffer, uRead);
	pclose(pxPipe);
	return sOutput;
}

TEST(Memory_StartUp, TheMemoryReportComesBeforeMain)
{
	const std::string sOutput = RunVandrels("--headless --frames 2 --mem1 64");
	EXPECT_EQ(0u, sOutput.find("Detected 48Mb. Executable takes 0 bytes.\n"
							   "Reserving 5000 bytes for OS.\n"
							   "Initial heap size: 67103808\n"
							   "Registered error handlers\n"))
		<< sOutput;
}
} // namespace
