/*
 * Gives a test a disc folder and a data folder of its own by pointing the host options at them
 * while the object lives. A disc is either empty but for one icon, a shared folder that refuses
 * writes, or a mirror of a shared folder that accepts them. The constructors all end in the
 * private one, which starts file access; the destructor undoes this. Load results are judged from
 * the log in the data folder.
 */
#include "Tests/Support/Test_Disc.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "Host/OS/Host_Options.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"

Test_Disc::Test_Disc() : Test_Disc(Test_ScratchDir(Test_CurrentTestName() + "-disc"), false)
{
	Write(kszHomeButtonIcon, Tool_WriteOnePixelTPL());
}

Test_Disc::Test_Disc(const std::string& xDiscRoot) : Test_Disc(xDiscRoot, true) {}

namespace
{
// The folders of xShared made again under xMine and its files linked there (copied where a link cannot
// be made); xMine.
std::string MirrorDisc(const std::string& xShared, const std::string& xMine)
{
	namespace fs = std::filesystem;
	std::error_code xError;
	// A folder is visited before its contents, so it has been made by the time its files are
	// linked.
	for (auto xEntry = fs::recursive_directory_iterator(xShared, xError); !xError && xEntry != fs::end(xEntry);
		 xEntry.increment(xError))
	{
		const fs::path xPath = fs::path(xMine) / fs::relative(xEntry->path(), xShared);
		if (xEntry->is_directory())
			fs::create_directories(xPath, xError);
		else
		{
			// A failed link has its own error code, so that it leads to a copy instead of ending
			// the loop.
			std::error_code xLink;
			fs::create_hard_link(xEntry->path(), xPath, xLink);
			if (xLink)
				fs::copy_file(xEntry->path(), xPath, xError);
		}
	}
	if (xError)
		ADD_FAILURE() << "cannot make the disc at " << xShared << " again in " << xMine << ": " << xError.message();
	return xMine;
}
} // namespace

Test_Disc::Test_Disc(const std::string& xDiscRoot, Overlay)
	: Test_Disc(MirrorDisc(xDiscRoot, Test_ScratchDir(Test_CurrentTestName() + "-disc")), false)
{
}

Test_Disc::Test_Disc(const std::string& xDiscRoot, bool bShared)
	: m_xDiscRoot(xDiscRoot), m_bShared(bShared),
	  m_xDataRoot(Test_ScratchDir(Test_CurrentTestName() + "-data")),
	  m_szSavedDisc(Host_GetOptions().m_szDisc), m_szSavedData(Host_GetOptions().m_szData)
{
	// The options hold bare pointers into this object's strings, so they are valid only while it
	// lives. Nested discs must end in reverse order, as each puts back the pointers it found.
	Host_GetOptions().m_szDisc = m_xDiscRoot.c_str();
	Host_GetOptions().m_szData = m_xDataRoot.c_str();
	Kelvo_FileAccess::Initialise();
}

Test_Disc::~Test_Disc()
{
	// File access stops while the options still name this disc's folders.
	Kelvo_FileAccess::Shutdown();
	Host_GetOptions().m_szDisc = m_szSavedDisc;
	Host_GetOptions().m_szData = m_szSavedData;
}

void Test_Disc::Write(const std::string& xName, const std::vector<u8>& xData) const
{
	// A write here would change what other tests read, so it fails the test and leaves the folder
	// as it was.
	if (m_bShared)
	{
		ADD_FAILURE() << "not writing " << xName << ": the disc at " << m_xDiscRoot
					  << " is shared with other tests: write on a disc of the test's own";
		return;
	}
	// A file of the test's own replaces a linked file of the same name rather than writing through it.
	std::filesystem::remove(std::filesystem::path(HostPath(xName)));
	Tool_WriteFile(HostPath(xName), xData);
}

void Test_Disc::WriteWhitePixel() const
{
	Write("graphics/white_pixel.tpl", Tool_WriteOnePixelTPL());
}

void Test_Disc::WriteThoughtBubbleLayout() const
{
	Tool_ChunkWriter xFile;
	// The file holds a terminator chunk and nothing else.
	Write("GUIMenu/tbubbles.guiBE", xFile.Terminator().Data());
}

std::string Test_Disc::LoadLog() const { return Test_ReadFile(m_xDataRoot + "/logfiles/loads.txt"); }

::testing::AssertionResult Test_Disc::LastLogLineHas(const std::string& xStart,
													 std::initializer_list<const char*> aszTexts) const
{
	const std::string xLog = LoadLog();
	// Searching from the end finds the latest match, so earlier loads with the same start are
	// passed over.
	const size_t uLine = xLog.rfind(xStart);
	if (uLine == std::string::npos)
		return ::testing::AssertionFailure() << "no line starts with \"" << xStart << "\" in:\n" << xLog;
	for (const char* sz : aszTexts)
		if (xLog.find(sz, uLine) == std::string::npos)
			return ::testing::AssertionFailure() << "\"" << sz << "\" is not in:\n" << xLog.substr(uLine);
	return ::testing::AssertionSuccess();
}

bool Test_Disc::LoadChunkFile(const std::string& xName, const std::vector<u8>& xData) const
{
	Write(xName, xData);
	std::string xDiscName = xName;
	// The loader is given backslashes: "Envs/Demo.wii" becomes "Envs\Demo.wii".
	std::replace(xDiscName.begin(), xDiscName.end(), '/', '\\');
	// Success means the load added nothing to the log; comparing sizes keeps lines from earlier
	// loads from counting against this one.
	const size_t uLogged = LoadLog().size();
	LoadKelvoFile(xDiscName.c_str());
	return LoadLog().size() == uLogged;
}
