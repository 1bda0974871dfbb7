#include "Tests/Support/Test_Disc.h"

#include <gtest/gtest.h>

#include "Host/OS/Host_Options.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
std::string CurrentTestName()
{
	const ::testing::TestInfo* pxInfo = ::testing::UnitTest::GetInstance()->current_test_info();
	std::string xName = pxInfo ? std::string(pxInfo->test_suite_name()) + "." + pxInfo->name() : "no-test";
	for (char& c : xName)
		c = c == '/' ? '_' : c;
	return xName;
}
} // namespace

Test_Disc::Test_Disc()
	: m_xDiscRoot(Test_ScratchDir(CurrentTestName() + "-disc")), m_xDataRoot(Test_ScratchDir(CurrentTestName() + "-data")),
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

std::string Test_Disc::LoadLog() const { return Test_ReadFile(m_xDataRoot + "/logfiles/loads.txt"); }
