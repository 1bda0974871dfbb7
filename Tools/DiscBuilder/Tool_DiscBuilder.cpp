#include "Tools/DiscBuilder/Tool_DiscBuilder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_KelvoCmpWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
// The texture unit's largest side.
constexpr s64 MAX_IMAGE_SIDE = 1024;

// A path below a root, its folders separated by '/': nothing absolute, empty or leading up and out.
std::string RelativePath(const Tool_DiscValue& rxValue)
{
	const std::string xPath = rxValue.String();
	if (xPath.empty() || xPath.front() == '/')
		rxValue.Fail("expected a path relative to its folder");
	if (xPath.find('\\') != std::string::npos)
		rxValue.Fail("folders are separated by '/'");
	std::stringstream xParts(xPath);
	for (std::string xPart; std::getline(xParts, xPart, '/');)
		if (xPart.empty() || xPart == "." || xPart == "..")
			rxValue.Fail("\"" + xPath + "\" is not a plain path below its folder");
	if (xPath.back() == '/')
		rxValue.Fail("\"" + xPath + "\" names a folder");
	return xPath;
}

std::vector<u8> ReadBytes(const std::string& xPath, const std::string& xName)
{
	std::ifstream xIn(xPath, std::ios::binary);
	if (!xIn)
		throw Tool_DiscSourceError(xName + ": cannot be read");
	return std::vector<u8>(std::istreambuf_iterator<char>(xIn), std::istreambuf_iterator<char>());
}

// The chunks of the chunk-file source xSource (below xSourceRoot) whose "name" is one of axNames or
// whose "hash" is one of auHashes, each name and hash taking the first chunk that carries it, written
// in the source's order with the context given; a name or hash that takes none fails, naming it. A
// taken chunk cannot itself take chunks from a further source.
void WritePickedChunks(const std::string& xSourceRoot, const std::string& xSource, std::vector<std::string> axNames,
					   std::vector<u32> auHashes, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext)
{
	const nlohmann::json xJson = Tool_ReadDiscSource(xSourceRoot + "/" + xSource, xSource);
	Tool_DiscObject xRoot = Tool_DiscValue(xJson, xSource, "").Object();
	for (const Tool_DiscValue& rxChunk : xRoot.Field("chunks").Array())
	{
		const nlohmann::json& rxEntry = rxChunk.Json();
		if (!rxEntry.is_object())
			continue;
		bool bPicked = false;
		const auto itName = rxEntry.find("name");
		if (itName != rxEntry.end() && itName->is_string())
		{
			const auto itLeft = std::find(axNames.begin(), axNames.end(), itName->get<std::string>());
			if (itLeft != axNames.end())
			{
				axNames.erase(itLeft);
				bPicked = true;
			}
		}
		const auto itHash = rxEntry.find("hash");
		if (!bPicked && itHash != rxEntry.end() && itHash->is_number_unsigned())
		{
			const u64 uHash = itHash->get<u64>();
			const auto itLeft = std::find_if(auHashes.begin(), auHashes.end(), [uHash](u32 u) { return u == uHash; });
			if (itLeft != auHashes.end())
			{
				auHashes.erase(itLeft);
				bPicked = true;
			}
		}
		if (!bPicked)
			continue;
		const auto itKind = rxEntry.find("kind");
		if (itKind != rxEntry.end() && *itKind == "chunks from")
			rxChunk.Fail("a chunk taken from another source cannot take chunks from a further one");
		Tool_DiscObject xEntry = rxChunk.Object();
		Tool_WriteDiscChunk(xEntry, rxOut, rxContext);
	}
	if (!axNames.empty())
		throw Tool_DiscSourceError(xSource + ": no entry named \"" + axNames.front() + "\"");
	if (!auHashes.empty())
		throw Tool_DiscSourceError(xSource + ": no entry with the hash " + std::to_string(auHashes.front()));
}

// "chunks from": the chunks of another chunk-file source of the disc ("file") picked by "names" and
// "hashes", written here with this file's context, so that a level shares another's characters,
// tables and blueprints without a copy of them.
void WriteChunksFrom(Tool_DiscObject& rxEntry, const std::string& xSourceRoot, Tool_ChunkWriter& rxOut,
					 Tool_DiscChunkContext& rxContext)
{
	const std::string xSource = RelativePath(rxEntry.Field("file"));
	std::vector<std::string> axNames;
	for (const Tool_DiscValue& rxName : rxEntry.Array("names", 0, 256))
		axNames.push_back(rxName.String());
	std::vector<u32> auHashes;
	for (const Tool_DiscValue& rxHash : rxEntry.Array("hashes", 0, 256))
		auHashes.push_back(rxHash.U32());
	rxEntry.Finish();
	if (axNames.empty() && auHashes.empty())
		rxEntry.Value().Fail("expected \"names\" or \"hashes\" of the chunks to take");
	WritePickedChunks(xSourceRoot, xSource, axNames, auHashes, rxOut, rxContext);
}

std::vector<u8> MakeChunkFile(const std::string& xSourceRoot, const std::string& xName, Tool_DiscChunkContext& rxContext)
{
	const nlohmann::json xJson = Tool_ReadDiscSource(xSourceRoot + "/" + xName, xName);
	Tool_DiscObject xSource = Tool_DiscValue(xJson, xName, "").Object();
	const bool bCompressed = xSource.Bool("compressed", false);
	Tool_ChunkWriter xFile;
	for (const Tool_DiscValue& rxChunk : xSource.Field("chunks").Array())
	{
		Tool_DiscObject xEntry = rxChunk.Object();
		if (rxChunk.Json().is_object() && rxChunk.Json().contains("kind") && rxChunk.Json()["kind"] == "chunks from")
		{
			xEntry.Field("kind");
			WriteChunksFrom(xEntry, xSourceRoot, xFile, rxContext);
		}
		else
			Tool_WriteDiscChunk(xEntry, xFile, rxContext);
	}
	xSource.Finish();
	xFile.Terminator();
	return bCompressed ? Tool_KelvoCmpWriter::Compress(xFile.Data()) : xFile.Data();
}

// [r, g, b, a], each 0 to 255, as an ARGB word.
u32 Colour(const Tool_DiscValue& rxValue)
{
	const std::vector<Tool_DiscValue> axRGBA = rxValue.Array(4, 4);
	return u32(axRGBA[3].U8()) << 24 | u32(axRGBA[0].U8()) << 16 | u32(axRGBA[1].U8()) << 8 | axRGBA[2].U8();
}

// Channel by channel from one colour to the other over uSteps + 1 pixels, rounded to the nearest.
u32 Blend(u32 uFrom, u32 uTo, u32 uStep, u32 uSteps)
{
	if (uSteps == 0)
		return uFrom;
	u32 uOut = 0;
	for (u32 uShift = 0; uShift < 32; uShift += 8)
	{
		const u32 a = (uFrom >> uShift) & 255, b = (uTo >> uShift) & 255;
		uOut |= ((a * (uSteps - uStep) + b * uStep + uSteps / 2) / uSteps) << uShift;
	}
	return uOut;
}

// A channel a + dx x / sx + dy y / sy (a term without steps left out), rounded to the nearest and held
// to 0..255.
u32 Channel(s64 a, s64 dx, s64 x, s64 sx, s64 dy, s64 y, s64 sy)
{
	const s64 iX = std::max<s64>(sx, 1), iY = std::max<s64>(sy, 1);
	const s64 iDenominator = iX * iY;
	const s64 iNumerator = a * iDenominator + (sx ? dx * x * iY : 0) + (sy ? dy * y * iX : 0);
	if (iNumerator <= 0)
		return 0;
	return u32(std::min<s64>((2 * iNumerator + iDenominator) / (2 * iDenominator), 255));
}

// Over both axes: each channel starts at "from" at the top left and changes by "to"[0] - "from"
// across the row and by "to"[1] - "from" down the column.
u32 BlendBoth(u32 uFrom, u32 uToX, u32 uToY, u32 x, u32 y, u32 uWidth, u32 uHeight)
{
	u32 uOut = 0;
	for (u32 uShift = 0; uShift < 32; uShift += 8)
	{
		const s64 a = (uFrom >> uShift) & 255, bx = (uToX >> uShift) & 255, by = (uToY >> uShift) & 255;
		uOut |= Channel(a, bx - a, x, uWidth - 1, by - a, y, uHeight - 1) << uShift;
	}
	return uOut;
}

// The pixels, row by row as ARGB: a fill of one colour, a gradient along x, y or both, a checker, four
// discs, a soft stripe, a soft spot or a sky over a horizon.
std::vector<u32> Pixels(const Tool_DiscValue& rxValue, u32 uWidth, u32 uHeight)
{
	Tool_DiscObject xPixels = rxValue.Object();
	const Tool_DiscValue xKind = xPixels.Field("kind");
	const std::string xName = xKind.String();
	std::vector<u32> auARGB(size_t(uWidth) * uHeight);
	if (xName == "fill")
		std::fill(auARGB.begin(), auARGB.end(), Colour(xPixels.Field("colour")));
	else if (xName == "gradient")
	{
		const Tool_DiscValue xAlong = xPixels.Field("along");
		const std::string xAxis = xAlong.String();
		if (xAxis != "x" && xAxis != "y" && xAxis != "x and y")
			xAlong.Fail("expected \"x\", \"y\" or \"x and y\"");
		const u32 uFrom = Colour(xPixels.Field("from"));
		if (xAxis == "x and y")
		{
			// "to": the colours at the end of the first row and at the foot of the first column.
			const std::vector<Tool_DiscValue> axTo = xPixels.Array("to", 2, 2);
			const u32 uToX = Colour(axTo[0]), uToY = Colour(axTo[1]);
			for (u32 y = 0; y < uHeight; ++y)
				for (u32 x = 0; x < uWidth; ++x)
					auARGB[size_t(y) * uWidth + x] = BlendBoth(uFrom, uToX, uToY, x, y, uWidth, uHeight);
		}
		else
		{
			const u32 uTo = Colour(xPixels.Field("to"));
			for (u32 y = 0; y < uHeight; ++y)
				for (u32 x = 0; x < uWidth; ++x)
					auARGB[size_t(y) * uWidth + x] =
						xAxis == "x" ? Blend(uFrom, uTo, x, uWidth - 1) : Blend(uFrom, uTo, y, uHeight - 1);
		}
	}
	else if (xName == "checker")
	{
		// Squares of "size" pixels, the first colour at the top left.
		const u32 uSize = u32(xPixels.Field("size").Integer(1, MAX_IMAGE_SIDE));
		const std::vector<Tool_DiscValue> axColours = xPixels.Array("colours", 2, 2);
		const u32 auColour[2] = {Colour(axColours[0]), Colour(axColours[1])};
		for (u32 y = 0; y < uHeight; ++y)
			for (u32 x = 0; x < uWidth; ++x)
				auARGB[size_t(y) * uWidth + x] = auColour[(x / uSize + y / uSize) & 1];
	}
	else if (xName == "discs")
	{
		// Four discs on a background, one in each quarter of the picture in reading order, each as wide
		// as its quarter: a pixel is a disc's when its centre lies inside.
		const u32 uBackground = Colour(xPixels.Field("background"));
		const std::vector<Tool_DiscValue> axColours = xPixels.Array("colours", 4, 4);
		u32 auColour[4];
		for (size_t i = 0; i < 4; ++i)
			auColour[i] = Colour(axColours[i]);
		const f64 fHalfW = uWidth / 2.0, fHalfH = uHeight / 2.0, fRadius = std::min(fHalfW, fHalfH) / 2.0;
		for (u32 y = 0; y < uHeight; ++y)
			for (u32 x = 0; x < uWidth; ++x)
			{
				const u32 uQuarter = (y + 0.5 >= fHalfH ? 2u : 0u) + (x + 0.5 >= fHalfW ? 1u : 0u);
				const f64 fDX = x + 0.5 - ((uQuarter & 1) + 0.5) * fHalfW, fDY = y + 0.5 - ((uQuarter >> 1) + 0.5) * fHalfH;
				auARGB[size_t(y) * uWidth + x] = fDX * fDX + fDY * fDY <= fRadius * fRadius ? auColour[uQuarter] : uBackground;
			}
	}
	else if (xName == "stripe")
	{
		// A soft stripe along x or y: its colour on the centre line across, going evenly to the
		// background at both edges (the pixel centres at the edges half a pixel from them).
		const Tool_DiscValue xAlong = xPixels.Field("along");
		const std::string xAxis = xAlong.String();
		if (xAxis != "x" && xAxis != "y")
			xAlong.Fail("expected \"x\" or \"y\"");
		const u32 uBackground = Colour(xPixels.Field("background")), uColour = Colour(xPixels.Field("colour"));
		const u32 uAcross = xAxis == "x" ? uHeight : uWidth;
		for (u32 y = 0; y < uHeight; ++y)
			for (u32 x = 0; x < uWidth; ++x)
			{
				// Twice the distance of the pixel's centre from the centre line, against the width.
				const u32 uAt = xAxis == "x" ? y : x;
				const u32 uOff = u32(std::abs(s64(2 * uAt + 1) - s64(uAcross)));
				auARGB[size_t(y) * uWidth + x] = Blend(uColour, uBackground, uOff, uAcross);
			}
	}
	else if (xName == "spot")
	{
		// A round spot in the middle: its colour at the centre, going evenly to the background at the
		// radius, half the shorter side; the background beyond.
		const u32 uBackground = Colour(xPixels.Field("background")), uColour = Colour(xPixels.Field("colour"));
		const f64 fRadius = std::min(uWidth, uHeight) / 2.0;
		for (u32 y = 0; y < uHeight; ++y)
			for (u32 x = 0; x < uWidth; ++x)
			{
				const f64 fDX = x + 0.5 - uWidth / 2.0, fDY = y + 0.5 - uHeight / 2.0;
				const f64 fShare = std::min(std::sqrt(fDX * fDX + fDY * fDY) / fRadius, 1.0);
				auARGB[size_t(y) * uWidth + x] = Blend(uColour, uBackground, u32(std::lround(fShare * 256.0)), 256);
			}
	}
	else if (xName == "horizon")
	{
		// A sky over the ground: the rows above row "at" a gradient from "from" (the top row) to "to"
		// (the row above the horizon), row "at" the horizon's "line" and the rows below it "below".
		const u32 uFrom = Colour(xPixels.Field("from")), uTo = Colour(xPixels.Field("to"));
		const u32 uAt = u32(xPixels.Field("at").Integer(1, std::max<s64>(1, s64(uHeight) - 1)));
		const u32 uLine = Colour(xPixels.Field("line")), uBelow = Colour(xPixels.Field("below"));
		for (u32 y = 0; y < uHeight; ++y)
			for (u32 x = 0; x < uWidth; ++x)
				auARGB[size_t(y) * uWidth + x] = y < uAt ? Blend(uFrom, uTo, y, uAt - 1) : y == uAt ? uLine : uBelow;
	}
	else if (xName == "arrow")
	{
		// An arrow pointing up on the background: a head over the upper half, its base the full width,
		// and a shaft a third of the width wide under it; a pixel is the arrow's when its centre is.
		const u32 uBackground = Colour(xPixels.Field("background")), uColour = Colour(xPixels.Field("colour"));
		for (u32 y = 0; y < uHeight; ++y)
			for (u32 x = 0; x < uWidth; ++x)
			{
				const f64 fX = (x + 0.5) / uWidth - 0.5, fY = (y + 0.5) / uHeight;
				const bool bHead = fY < 0.5 && std::fabs(fX) <= fY;
				const bool bShaft = fY >= 0.5 && std::fabs(fX) <= 1.0 / 6.0;
				auARGB[size_t(y) * uWidth + x] = bHead || bShaft ? uColour : uBackground;
			}
	}
	else
		xKind.Fail("unknown kind \"" + xName +
				   "\" (known: \"fill\", \"gradient\", \"checker\", \"discs\", \"stripe\", \"spot\", \"horizon\", \"arrow\")");
	xPixels.Finish();
	return auARGB;
}

// The index of an optional field's name among the known ones, uDefault when it is absent.
u32 Choice(Tool_DiscObject& rxSource, const char* szField, const std::vector<std::string>& axKnown, u32 uDefault)
{
	if (!rxSource.Has(szField))
		return uDefault;
	const Tool_DiscValue xValue = rxSource.Field(szField);
	const std::string xName = xValue.String();
	std::string xList;
	for (u32 i = 0; i < axKnown.size(); ++i)
	{
		if (xName == axKnown[i])
			return i;
		xList += std::string(i ? ", " : "") + "\"" + axKnown[i] + "\"";
	}
	xValue.Fail("unknown " + std::string(szField) + " \"" + xName + "\" (known: " + xList + ")");
}

} // namespace

std::vector<u8> Tool_MakeDiscImage(Tool_DiscObject& rxSource)
{
	const Tool_DiscValue xFormat = rxSource.Field("format");
	const std::string xFormatName = xFormat.String();
	Tool_TPLImage xImage;
	if (xFormatName == "RGB5A3")
		xImage.m_uFormat = TOOL_TPL_RGB5A3;
	else if (xFormatName == "RGBA8")
		xImage.m_uFormat = TOOL_TPL_RGBA8;
	else if (xFormatName == "I8")
		xImage.m_uFormat = TOOL_TPL_I8;
	else
		xFormat.Fail("unknown format \"" + xFormatName + "\" (known: \"RGB5A3\", \"RGBA8\", \"I8\")");
	xImage.m_usWidth = static_cast<u16>(rxSource.Field("width").Integer(1, MAX_IMAGE_SIDE));
	xImage.m_usHeight = static_cast<u16>(rxSource.Field("height").Integer(1, MAX_IMAGE_SIDE));
	const std::vector<u32> auARGB = Pixels(rxSource.Field("pixels"), xImage.m_usWidth, xImage.m_usHeight);
	// Both the minification and the magnification filter: 0 nearest, 1 linear (the default); both
	// directions' wrap: 0 clamp (the default), 1 repeat.
	xImage.m_uMinFilter = xImage.m_uMagFilter = Choice(rxSource, "filter", {"nearest", "linear"}, 1);
	xImage.m_uWrapS = xImage.m_uWrapT = Choice(rxSource, "wrap", {"clamp", "repeat"}, 0);
	const bool bAlphaMap = rxSource.Bool("alpha map", false);
	rxSource.Finish();
	xImage.m_xTexels = Tool_TileTexels(xImage.m_uFormat, auARGB, xImage.m_usWidth, xImage.m_usHeight);
	if (!bAlphaMap)
		return Tool_WriteTPL({xImage});
	// The renderers take a texture's alpha from its file's second image, not from the first image's
	// own alpha: the pixels' alpha as I8 intensity, which the texture unit reads back as alpha too.
	Tool_TPLImage xAlpha = xImage;
	xAlpha.m_uFormat = TOOL_TPL_I8;
	std::vector<u32> auAlpha(auARGB.size());
	for (size_t i = 0; i < auARGB.size(); ++i)
	{
		const u32 a = auARGB[i] >> 24;
		auAlpha[i] = a << 24 | a << 16 | a << 8 | a;
	}
	xAlpha.m_xTexels = Tool_TileTexels(TOOL_TPL_I8, auAlpha, xImage.m_usWidth, xImage.m_usHeight);
	return Tool_WriteTPL({xImage, xAlpha});
}

namespace
{
std::vector<u8> MakeImage(const std::string& xPath, const std::string& xName)
{
	const nlohmann::json xJson = Tool_ReadDiscSource(xPath, xName);
	Tool_DiscObject xSource = Tool_DiscValue(xJson, xName, "").Object();
	return Tool_MakeDiscImage(xSource);
}

std::string Lower(std::string x)
{
	for (char& c : x)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return x;
}

// One file of the manifest: its path on the disc and exactly one of "chunk file", "image", "debug font",
// "text" or "movie", naming its source. Files that its chunks make beside it go to the context.
Tool_DiscFile MakeFile(const std::string& xSourceRoot, const Tool_DiscValue& rxEntry, Tool_DiscChunkContext& rxContext)
{
	Tool_DiscObject xEntry = rxEntry.Object();
	Tool_DiscFile xFile;
	xFile.m_xPath = RelativePath(xEntry.Field("path"));
	const char* aszKinds[] = {"chunk file", "image", "debug font", "text", "movie"};
	const char* szKind = nullptr;
	for (const char* sz : aszKinds)
		if (xEntry.Has(sz))
		{
			if (szKind)
				rxEntry.Fail("names both \"" + std::string(szKind) + "\" and \"" + sz + "\"");
			szKind = sz;
		}
	if (!szKind)
		rxEntry.Fail("needs one of \"chunk file\", \"image\", \"debug font\", \"text\" or \"movie\", naming its source");
	const std::string xSource = RelativePath(xEntry.Field(szKind));
	xEntry.Finish();
	const std::string xPath = xSourceRoot + "/" + xSource;
	if (szKind == aszKinds[0])
		xFile.m_aucBytes = MakeChunkFile(xSourceRoot, xSource, rxContext);
	else if (szKind == aszKinds[1])
		xFile.m_aucBytes = MakeImage(xPath, xSource);
	else if (szKind == aszKinds[2])
	{
		const nlohmann::json xJson = Tool_ReadDiscSource(xPath, xSource);
		Tool_DiscObject xFont = Tool_DiscValue(xJson, xSource, "").Object();
		xFile.m_aucBytes = Tool_MakeDiscDebugFont(xFont, rxContext);
	}
	else if (szKind == aszKinds[4])
	{
		const nlohmann::json xJson = Tool_ReadDiscSource(xPath, xSource);
		Tool_DiscObject xMovie = Tool_DiscValue(xJson, xSource, "").Object();
		xFile.m_aucBytes = Tool_MakeDiscMovie(xMovie);
	}
	else
		xFile.m_aucBytes = ReadBytes(xPath, xSource);
	return xFile;
}

// The disc finds names ignoring case: two that differ only in case are one file.
void AddFile(std::vector<Tool_DiscFile>& raxFiles, std::vector<std::string>& raxNames, Tool_DiscFile xFile,
			 const Tool_DiscValue& rxEntry)
{
	const std::string xName = Lower(xFile.m_xPath);
	if (std::find(raxNames.begin(), raxNames.end(), xName) != raxNames.end())
		rxEntry.Fail("\"" + xFile.m_xPath + "\" is listed twice");
	raxNames.push_back(xName);
	raxFiles.push_back(std::move(xFile));
}
} // namespace

bool Tool_DiscBuilder::Make(const std::string& xSourceRoot, std::vector<Tool_DiscFile>& raxFiles, std::string& rxError,
							const std::string& xFontFolder)
{
	raxFiles.clear();
	try
	{
		const nlohmann::json xJson = Tool_ReadDiscSource(xSourceRoot + "/" + MANIFEST, MANIFEST);
		Tool_DiscObject xManifest = Tool_DiscValue(xJson, MANIFEST, "").Object();
		std::vector<std::string> axNames;
		for (const Tool_DiscValue& rxEntry : xManifest.Field("files").Array())
		{
			Tool_DiscChunkContext xContext;
			xContext.m_xFontFolder = xFontFolder;
			Tool_DiscFile xFile = MakeFile(xSourceRoot, rxEntry, xContext);
			AddFile(raxFiles, axNames, std::move(xFile), rxEntry);
			for (Tool_DiscFile& rxMade : xContext.m_axFiles)
				AddFile(raxFiles, axNames, std::move(rxMade), rxEntry);
		}
		xManifest.Finish();
		return true;
	}
	catch (const Tool_DiscSourceError& e)
	{
		rxError = e.what();
		raxFiles.clear();
		return false;
	}
}

bool Tool_DiscBuilder::Write(const std::string& xDiscRoot, const std::vector<Tool_DiscFile>& axFiles, std::string& rxError)
{
	namespace fs = std::filesystem;
	for (const Tool_DiscFile& rxFile : axFiles)
	{
		const fs::path xPath = fs::path(xDiscRoot) / rxFile.m_xPath;
		const fs::path xPartial = xPath.string() + ".partial";
		std::error_code xFault;
		fs::create_directories(xPath.parent_path(), xFault);
		{
			std::ofstream xOut(xPartial, std::ios::binary | std::ios::trunc);
			xOut.write(reinterpret_cast<const char*>(rxFile.m_aucBytes.data()), std::streamsize(rxFile.m_aucBytes.size()));
			xOut.close();
			if (xOut)
				fs::rename(xPartial, xPath, xFault);
			else
				xFault = std::make_error_code(std::errc::io_error);
		}
		if (xFault)
		{
			fs::remove(xPartial, xFault);
			rxError = xPath.string() + ": cannot be written";
			return false;
		}
	}
	return true;
}

bool Tool_DiscBuilder::Build(const std::string& xSourceRoot, const std::string& xDiscRoot, std::string& rxError,
							 const std::string& xFontFolder)
{
	std::vector<Tool_DiscFile> axFiles;
	return Make(xSourceRoot, axFiles, rxError, xFontFolder) && Write(xDiscRoot, axFiles, rxError);
}

bool Tool_DiscBuilder::WriteEntries(const std::string& xSourceRoot, const std::string& xSource, const std::vector<std::string>& axNames,
									Tool_ChunkWriter& rxOut, std::string& rxError)
{
	try
	{
		Tool_DiscChunkContext xContext;
		WritePickedChunks(xSourceRoot, xSource, axNames, {}, rxOut, xContext);
		return true;
	}
	catch (const Tool_DiscSourceError& e)
	{
		rxError = e.what();
		return false;
	}
}
