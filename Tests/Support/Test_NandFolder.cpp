/*
 * Points the host's flash folder at a scratch directory for the fixture's lifetime, and reads and
 * writes files under its home directory directly on the host.
 */
#include "Tests/Support/Test_NandFolder.h"

#include <gtest/gtest.h>

#include "Host/NAND/Host_NANDPath.h"
#include "Host/OS/Host_Options.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

Test_NandFolder::Test_NandFolder()
	: m_xRoot(Test_ScratchDir(Test_CurrentTestName() + "-nand")), m_szPreviousRoot(Host_GetOptions().m_szNand)
{
	// The option keeps a pointer into m_xRoot, so that string must stay unchanged until the
	// destructor has put the old pointer back.
	Host_GetOptions().m_szNand = m_xRoot.c_str();
	Host_NANDReset();
}

Test_NandFolder::~Test_NandFolder()
{
	Host_GetOptions().m_szNand = m_szPreviousRoot;
	Host_NANDReset();
}

std::filesystem::path Test_NandFolder::HomeFile(const std::string& xName) const
{
	return std::filesystem::path(m_xRoot + Host_NANDHomeDir()) / xName;
}

std::vector<u8> Test_NandFolder::Read(const std::string& xName) const
{
	const std::string xText = Test_ReadFile(HomeFile(xName).string());
	return std::vector<u8>(xText.begin(), xText.end());
}

void Test_NandFolder::Write(const std::string& xName, const std::vector<u8>& xBytes) const
{
	Tool_WriteFile(HomeFile(xName).string(), xBytes);
}
