#include "Tests/Support/Test_Disc.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "Host/OS/Host_Options.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"

Test_Disc::Test_Disc() : Test_Disc(Test_ScratchDir(Test_CurrentTestName() + "-disc")) {}

Test_Disc::Test_Disc(const std::string& xDiscRoot)
	: m_xDiscRoot(xDiscRoot),
	  m_xDataRoot(Test_ScratchDir(Test_CurrentTestName() + "-data")),
	  m_szSavedDisc(Host_GetOptions().m_szDisc), m_szSavedData(Host_GetOptions().m_szData)
{
	Host_GetOptions().m_szDisc = m_xDiscRoot.c_str();
	Host_GetOptions().m_szData = m_xDataRoot.c_str();
	Kelvo_FileAccess::Initialise();
}

Test_Disc::~Test_Disc()
{
	Kelvo_FileAccess::Shutdown();
	Host_GetOptions().m_szDisc = m_szSavedDisc;
	Host_GetOptions().m_szData = m_szSavedData;
}

void Test_Disc::Write(const std::string& xName, const std::vector<u8>& xData) const
{
	Tool_WriteFile(HostPath(xName), xData);
}

void Test_Disc::WriteWhitePixel() const
{
	Write("graphics/white_pixel.tpl", Tool_WriteOnePixelTPL());
}

void Test_Disc::WriteThoughtBubbleLayout() const
{
	Tool_ChunkWriter xFile;
	Write("GUIMenu/tbubbles.guiBE", xFile.Terminator().Data());
}

std::string Test_Disc::LoadLog() const { return Test_ReadFile(m_xDataRoot + "/logfiles/loads.txt"); }

::testing::AssertionResult Test_Disc::LastLogLineHas(const std::string& xStart,
													 std::initializer_list<const char*> aszTexts) const
{
	const std::string xLog = LoadLog();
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
	std::replace(xDiscName.begin(), xDiscName.end(), '/', '\\');
	const size_t uLogged = LoadLog().size();
	LoadKelvoFile(xDiscName.c_str());
	return LoadLog().size() == uLogged;
}
