#pragma once
// A fresh flash folder for a test: a temporary host folder set as the flash memory, removed after.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Host/NAND/Host_NANDPath.h"
#include "Host/OS/Host_Options.h"

class Test_NandFolder
{
public:
	Test_NandFolder()
	{
		char szTemplate[] = "/tmp/vandrels-nand-XXXXXX";
		m_xRoot = mkdtemp(szTemplate);
		m_szPreviousRoot = Host_GetOptions().m_szNand;
		Host_GetOptions().m_szNand = m_xRoot.c_str();
		Host_NANDReset();
	}
	~Test_NandFolder()
	{
		Host_GetOptions().m_szNand = m_szPreviousRoot;
		Host_NANDReset();
		std::filesystem::remove_all(m_xRoot);
	}
	// The host file of a path in the home directory.
	std::filesystem::path HomeFile(const std::string& xName) const
	{
		return std::filesystem::path(m_xRoot + Host_NANDHomeDir()) / xName;
	}
	std::vector<u8> Read(const std::string& xName) const
	{
		std::ifstream xIn(HomeFile(xName), std::ios::binary);
		return std::vector<u8>(std::istreambuf_iterator<char>(xIn), {});
	}
	void Write(const std::string& xName, const std::vector<u8>& xBytes) const
	{
		std::filesystem::create_directories(HomeFile(xName).parent_path());
		std::ofstream(HomeFile(xName), std::ios::binary).write(reinterpret_cast<const char*>(xBytes.data()),
															   std::streamsize(xBytes.size()));
	}

private:
	std::string m_xRoot;
	const char* m_szPreviousRoot;
};
