// Feeds the chunk loader arbitrary files: plain and compressed chunk files, with every registered
// chunk reader. Each input is written as a disc file and loaded; the sanitizers catch any read out
// of bounds, and the fuzzer any hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Host/OS/Host_Options.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
const std::string& DiscRoot()
{
	static const std::string s_xRoot = [] {
		const std::string xRoot =
			(std::filesystem::temp_directory_path() / ("vandrels-fuzz-" + std::to_string(getpid()))).string();
		std::filesystem::create_directories(xRoot);
		return xRoot;
	}();
	return s_xRoot;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Host_GetOptions().m_szDisc = DiscRoot().c_str();
	Host_GetOptions().m_szData = DiscRoot().c_str();
	Kelvo_FileAccess::Initialise();
	SetProjectSpecificChunkParser(Vand_ChunkLoading_System::ParseChunk);
	// The text the inputs loaded is let go at the end as the engine's shutdown would.
	std::atexit([] {
		Kelvo_HashedLocalisedText::Shutdown();
		Kelvo_LocalisedText::Shutdown();
	});
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Tool_WriteFile(DiscRoot() + "/input.klv", std::vector<u8>(pucData, pucData + uSize));
	LoadKelvoFile("input.klv");
	return 0;
}
