#pragma once
// A disc and data folder of one benchmark's own under the temporary directory: the host reads and
// writes there and file access is started over it; the folder goes with its contents at the end.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Host/OS/Host_Options.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

class Bench_TempDisc
{
public:
	explicit Bench_TempDisc(const char* szName)
		: m_xRoot((std::filesystem::temp_directory_path() / ("vandrels-bench-" + std::string(szName) + "-" + std::to_string(getpid())))
					  .string())
	{
		std::filesystem::create_directories(m_xRoot);
		Host_GetOptions().m_szDisc = m_xRoot.c_str();
		Host_GetOptions().m_szData = m_xRoot.c_str();
		Kelvo_FileAccess::Initialise();
	}
	~Bench_TempDisc() { std::filesystem::remove_all(m_xRoot); }
	Bench_TempDisc(const Bench_TempDisc&) = delete;
	Bench_TempDisc& operator=(const Bench_TempDisc&) = delete;

	const std::string m_xRoot;
};
