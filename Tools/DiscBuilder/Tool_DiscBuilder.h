#pragma once
// The demo-disc builder: reads the disc's sources (the manifest "disc.json" and the sources it
// names, laid out in Disc/README.md) and makes every file of the disc through the fixture writers.
// Every file is made in memory first, so a bad source writes nothing; then each is written under a
// temporary name and renamed once complete, so no half-written file is ever left on the disc.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

struct Tool_DiscFile
{
	std::string m_xPath; // on the disc, folders separated by '/'
	std::vector<u8> m_aucBytes;
};

class Tool_DiscBuilder
{
public:
	static constexpr const char* MANIFEST = "disc.json";
	// Where the TrueType faces of the fonts are found unless the caller names a folder.
	static constexpr const char* DEFAULT_FONT_FOLDER = "/usr/share/fonts/truetype/dejavu";

	// Every file of the manifest under xSourceRoot (with the files its chunks make, such as a font's
	// page textures), fonts made from the faces in xFontFolder. False, with the fault in rxError
	// naming the source file and the field, when any source is bad.
	static bool Make(const std::string& xSourceRoot, std::vector<Tool_DiscFile>& raxFiles, std::string& rxError,
					 const std::string& xFontFolder = DEFAULT_FONT_FOLDER);
	// Writes the files under xDiscRoot, making its folders. False, with the fault in rxError.
	static bool Write(const std::string& xDiscRoot, const std::vector<Tool_DiscFile>& axFiles, std::string& rxError);
	// Make, then Write.
	static bool Build(const std::string& xSourceRoot, const std::string& xDiscRoot, std::string& rxError,
					  const std::string& xFontFolder = DEFAULT_FONT_FOLDER);
	// Writes the chunks of the entries named in axNames (by their "name") of the chunk-file source
	// xSource under xSourceRoot, in the source's order, as the disc's own file holds them: a level
	// made by the fixture writers borrows the disc's characters and shapes this way. False, with the
	// fault in rxError, for a bad source or a name it does not hold.
	static bool WriteEntries(const std::string& xSourceRoot, const std::string& xSource, const std::vector<std::string>& axNames,
							 Tool_ChunkWriter& rxOut, std::string& rxError);
};
