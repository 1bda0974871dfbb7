#pragma once
// The fuzz targets' folders left behind: a run that ends abnormally (a crash, a sanitizer's stop,
// Ctrl-C) cannot remove its temporary folder, so each folder is named after its target and its
// process, "vandrels-fuzz-<target>-<pid>-XXXXXX", and a target starting removes the folders of its own
// kind whose process is gone. Folders of live processes (a fuzzer's other jobs, another run beside
// this one) are left alone.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <signal.h>
#include <string>
#include <sys/types.h>
#include <system_error>

// "vandrels-fuzz-<target>-": the start of the folder names of this target's runs.
inline std::string Fuzz_FolderPrefix()
{
	std::error_code xError;
	const std::string xTarget = std::filesystem::read_symlink("/proc/self/exe", xError).filename().string();
	return "vandrels-fuzz-" + (xTarget.empty() ? std::string("target") : xTarget) + "-";
}

// Removes the folders of earlier runs of this target whose process no longer runs.
inline void Fuzz_RemoveAbandonedFolders()
{
	const std::string xPrefix = Fuzz_FolderPrefix();
	std::error_code xError;
	for (const std::filesystem::directory_entry& rxEntry :
		 std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), xError))
	{
		const std::string xName = rxEntry.path().filename().string();
		if (xName.compare(0, xPrefix.size(), xPrefix) != 0 || !rxEntry.is_directory(xError))
			continue;
		char* pcEnd = nullptr;
		const long iPid = std::strtol(xName.c_str() + xPrefix.size(), &pcEnd, 10);
		if (pcEnd == xName.c_str() + xPrefix.size() || *pcEnd != '-' || iPid <= 0)
			continue;
		if (kill(pid_t(iPid), 0) != 0 && errno == ESRCH)
			std::filesystem::remove_all(rxEntry.path(), xError);
	}
}
