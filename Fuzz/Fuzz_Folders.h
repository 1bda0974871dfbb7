#pragma once
// The fuzz targets' own folders: a fresh temporary folder holding the data folder (log files), the
// flash folder and a disc folder, set in the host options as the program starts (every target
// includes this header), and removed when the fuzzer ends. A target never writes into the user's
// folders, however many inputs it runs.
// The loaders' refusals go to the load log in that folder alone: the debugger output, which repeats
// them, is turned off, so that nothing is written to the terminal per input. Each input starts with
// empty log files (Fuzz_StartInput), which then hold the lines of the last input run, the one that
// stopped the run when it ends abnormally.
// A run that ends abnormally leaves its folder to the next run of its target (Fuzz_FolderCleanup.h).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "Fuzz/Fuzz_FolderCleanup.h"
#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Report.h"

inline const std::string& Fuzz_Folder()
{
	static const std::string s_xRoot = [] {
		Fuzz_RemoveAbandonedFolders();
		std::string xRoot = (std::filesystem::temp_directory_path() /
							 (Fuzz_FolderPrefix() + std::to_string(getpid()) + "-XXXXXX")).string();
		if (!mkdtemp(xRoot.data()))
		{
			std::perror("fuzz: no temporary folder");
			std::exit(1);
		}
		return xRoot;
	}();
	return s_xRoot;
}

// The disc folder inside the fuzz folder.
inline std::string Fuzz_DiscFolder() { return Fuzz_Folder() + "/disc"; }

// Points the data, flash and disc folders into the fuzz folder and has it removed at exit.
inline void Fuzz_UseOwnFolders()
{
	static const std::string s_xData = Fuzz_Folder() + "/data", s_xNand = Fuzz_Folder() + "/nand";
	std::error_code xError;
	std::filesystem::create_directories(Fuzz_DiscFolder(), xError);
	static const std::string s_xDisc = Fuzz_DiscFolder();
	Host_GetOptions().m_szData = s_xData.c_str();
	Host_GetOptions().m_szNand = s_xNand.c_str();
	Host_GetOptions().m_szDisc = s_xDisc.c_str();
	Host_SetReportEnabled(false);
	std::atexit([] {
		std::error_code xRemoveError;
		std::filesystem::remove_all(Fuzz_Folder(), xRemoveError);
	});
}

inline const bool g_bFuzzOwnFolders = (Fuzz_UseOwnFolders(), true);

// At the start of each input: the log files of the input before are removed.
inline void Fuzz_StartInput()
{
	std::error_code xError;
	std::filesystem::remove_all(Fuzz_Folder() + "/data/logfiles", xError);
}
