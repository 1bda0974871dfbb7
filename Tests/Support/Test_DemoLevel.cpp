/*
 * Prepares a test's own disc to start the real demo level, and controls whether that run's draws
 * are carried out. The files are copied through Test_Disc::Write, so the disc must be one that
 * accepts writes.
 */
#include "Tests/Support/Test_DemoLevel.h"

#include <filesystem>
#include <string>
#include <vector>

#include "Host/GX/Host_GXLeftOut.h"
#include "Host/Window/Host_Window.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_Paths.h"

void Test_UseDemoLevel(const Test_Disc& rxDisc)
{
	const std::filesystem::path xDemo = std::filesystem::path(Test_BinaryDir()) / "disc";
	std::vector<std::string> axFiles = {"Envs/Demo.wii"};
	// Names are made relative to the built disc with forward slashes, so each file lands at the
	// same place on the test's disc.
	for (const auto& rxEntry : std::filesystem::recursive_directory_iterator(xDemo / "graphics"))
		if (rxEntry.is_regular_file() && rxEntry.path().extension() == ".tpl")
			axFiles.push_back(std::filesystem::relative(rxEntry.path(), xDemo).generic_string());
	for (const char* szFolder : {"Music", "Ambience"})
		for (const auto& rxEntry : std::filesystem::directory_iterator(xDemo / szFolder))
			axFiles.push_back(std::filesystem::relative(rxEntry.path(), xDemo).generic_string());
	for (const std::string& xFile : axFiles)
	{
		const std::string xBytes = Test_ReadFile((xDemo / xFile).string());
		EXPECT_FALSE(xBytes.empty()) << xFile;
		rxDisc.Write(xFile, std::vector<u8>(xBytes.begin(), xBytes.end()));
	}
	Vand_Settings::SetLevelName("Envs\\Demo.wii");
}

namespace
{
// The filter is a plain function without an object, so the switch is shared by the whole program.
bool s_bDrawing = false;
// A window shows every frame.
bool DrawsWanted() { return s_bDrawing || Host_WindowIsOpen(); }
} // namespace

// The previous filter is kept for the destructor to put back. Clearing the switch stops an earlier
// test's Drawing(true) from carrying over.
Test_LeaveOutDraws::Test_LeaveOutDraws() : m_pfnFilter(Host_GXSetDrawFilter(DrawsWanted)) { s_bDrawing = false; }

// What the left-out draws missed is forgotten with them: a test after this one draws its own frames.
Test_LeaveOutDraws::~Test_LeaveOutDraws()
{
	Host_GXSetDrawFilter(m_pfnFilter);
	Host_GXLeftOutReset();
}

void Test_LeaveOutDraws::Drawing(bool bDraw) { s_bDrawing = bDraw; }
