#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_FontFileWriter.h"

namespace
{
// Sizes FreeType renders sensibly, and pages that fit a texture.
constexpr s64 MIN_PIXEL_SIZE = 6, MAX_PIXEL_SIZE = 128;
constexpr size_t MAX_FONT_PAGES = 16;
constexpr s64 MAX_PAGE_CHARS = 1024;

// Each page's first and last character; a page holds at most 1024 characters.
std::vector<std::pair<u16, u16>> ReadPages(Tool_DiscObject& rxEntry)
{
	std::vector<std::pair<u16, u16>> axPages = Tool_FontSpec().m_axRanges;
	if (!rxEntry.Has("pages"))
		return axPages;
	axPages.clear();
	for (const Tool_DiscValue& rxPage : rxEntry.Array("pages", 1, MAX_FONT_PAGES))
	{
		const std::vector<Tool_DiscValue> axEnds = rxPage.Array(2, 2);
		const u16 usFirst = static_cast<u16>(axEnds[0].Integer(1, 0xFFFF));
		const u16 usLast = static_cast<u16>(axEnds[1].Integer(usFirst, std::min<s64>(0xFFFF, usFirst + MAX_PAGE_CHARS - 1)));
		axPages.push_back({usFirst, usLast});
	}
	return axPages;
}
} // namespace

// A font made from a TrueType face: its FONT chunk and, when the face kerns any pair, its FNTK chunk;
// or only a texture-names chunk naming its pages. Its page textures become files of the disc.
void Tool_WriteDiscFont(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext)
{
	Tool_FontSpec xSpec;
	xSpec.m_xName = Tool_DiscPlainName(rxEntry.Field("name"), false);
	const Tool_DiscValue xFace = rxEntry.Field("face");
	xSpec.m_xFacePath = rxContext.m_xFontFolder + "/" + Tool_DiscPlainName(xFace, true);
	xSpec.m_iPixelSize = int(rxEntry.Field("pixel size").Integer(MIN_PIXEL_SIZE, MAX_PIXEL_SIZE));
	xSpec.m_axRanges = ReadPages(rxEntry);
	const bool bTextureNamesOnly = rxEntry.Bool("texture names only", false);
	rxEntry.Finish();
	Tool_FontData xFont;
	std::string xError;
	if (!Tool_MakeFont(xSpec, xFont, xError))
		xFace.Fail(xError);
	if (bTextureNamesOnly)
		Tool_WriteFontTextureNamesChunk(rxOut, xFont);
	else
	{
		Tool_WriteFontChunk(rxOut, xFont);
		if (!xFont.m_ausKerning.empty())
			Tool_WriteFontKerningChunk(rxOut, xFont);
	}
	for (const Tool_FontPage& rxPage : xFont.m_axPages)
		rxContext.m_axFiles.push_back({Tool_FontTexturePath(rxPage), rxPage.m_aucTexture});
}


std::vector<u8> Tool_MakeDiscDebugFont(Tool_DiscObject& rxSource, const Tool_DiscChunkContext& rxContext)
{
	const Tool_DiscValue xFace = rxSource.Field("face");
	const std::string xFacePath = rxContext.m_xFontFolder + "/" + Tool_DiscPlainName(xFace, true);
	const int iPixelSize = int(rxSource.Field("pixel size").Integer(MIN_PIXEL_SIZE, MAX_PIXEL_SIZE));
	rxSource.Finish();
	std::vector<u8> aucTexture;
	std::string xError;
	if (!Tool_MakeDebugFontAtlas(xFacePath, iPixelSize, aucTexture, xError))
		xFace.Fail(xError);
	return aucTexture;
}
