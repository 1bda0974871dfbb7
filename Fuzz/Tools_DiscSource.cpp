// Feeds the demo-disc builder arbitrary JSON sources: the first byte picks what the rest is (the
// manifest itself, or the source of a chunk file, an image or a debug font that a fixed manifest
// names), written into the fuzz folder's own source folder and made into the disc's files in memory.
// A bad source must end in the builder's error naming the file and the field, never in another
// exception, a crash or a hang; the sanitizers catch any bad read or write.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Fuzz/Fuzz_Folders.h"
#include "Tools/DiscBuilder/Tool_DiscBuilder.h"

namespace
{
void WriteFile(const std::string& xPath, const char* pcData, size_t uSize)
{
	std::ofstream xOut(xPath, std::ios::binary | std::ios::trunc);
	xOut.write(pcData, std::streamsize(uSize));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	if (uSize < 1 || uSize > 1u << 16)
		return 0;
	static const std::string s_xRoot = [] {
		const std::string xRoot = Fuzz_Folder() + "/sources";
		std::filesystem::create_directories(xRoot);
		return xRoot;
	}();
	const char* const aszKinds[] = {"chunk file", "image", "debug font"};
	const u32 uKind = pucData[0] % 4;
	const char* pcSource = reinterpret_cast<const char*>(pucData + 1);
	if (uKind == 3)
		WriteFile(s_xRoot + "/" + Tool_DiscBuilder::MANIFEST, pcSource, uSize - 1);
	else
	{
		const std::string xManifest = std::string("{\"files\": [{\"path\": \"out.bin\", \"") + aszKinds[uKind] +
									  "\": \"source.json\"}]}";
		WriteFile(s_xRoot + "/" + Tool_DiscBuilder::MANIFEST, xManifest.data(), xManifest.size());
		WriteFile(s_xRoot + "/source.json", pcSource, uSize - 1);
	}
	std::vector<Tool_DiscFile> axFiles;
	std::string xError;
	Tool_DiscBuilder::Make(s_xRoot, axFiles, xError);
	return 0;
}
