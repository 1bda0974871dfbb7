#pragma once
// A fresh flash folder for one test, named after it: the flash memory's folder points at it and the
// current flash directory starts at home, both put back when the fixture ends.
#include <filesystem>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Test_NandFolder
{
public:
	Test_NandFolder();
	~Test_NandFolder();
	Test_NandFolder(const Test_NandFolder&) = delete;
	Test_NandFolder& operator=(const Test_NandFolder&) = delete;

	// The host file of a name in the program's home directory.
	std::filesystem::path HomeFile(const std::string& xName) const;
	std::vector<u8> Read(const std::string& xName) const;
	void Write(const std::string& xName, const std::vector<u8>& xBytes) const;

private:
	std::string m_xRoot;
	const char* m_szPreviousRoot;
};
