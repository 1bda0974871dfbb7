// Texture files and binding: where a name's file is looked for, what a bind loads into which map
// (two-image files, alpha maps from another texture's channel, the render-state cache's marks), the
// palette and unfiltered binds, colour-indexed textures with their palettes, and every kind of bad
// texture file and alpha-mapping table refused with a line in the load log.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXState.h"
#include "Host/GX/Host_GXTexCache.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
typedef Kelvo_Texture_Management TM;
typedef Kelvo_GX_Texture_Management GXTM;

Tool_TPLImage Image_GXTextureManagement(u32 uFormat, u16 usWidth, u16 usHeight, u32 uValue = 0xFF808080)
{
	Tool_TPLImage xImage;
	xImage.m_usWidth = usWidth;
	xImage.m_usHeight = usHeight;
	xImage.m_uFormat = uFormat;
	xImage.m_xTexels = Tool_TileTexels(uFormat, std::vector<u32>(size_t(usWidth) * usHeight, uValue), usWidth, usHeight);
	return xImage;
}

Tool_TPLImage Indexed(u32 uFormat, u16 usSide, u32 uEntries)
{
	Tool_TPLImage xImage = Image_GXTextureManagement(uFormat, usSide, usSide, uEntries - 1);
	xImage.m_bHasPalette = true;
	xImage.m_uPaletteFormat = TOOL_TPL_PALETTE_RGB565;
	xImage.m_ausPalette.assign(uEntries, 0xF800);
	return xImage;
}

const Host_GXTexRegs& Maps() { return g_xHostGX.m_xTex; }
const u8* Swap_GXTextureManagement(u32 uTable) { return g_xHostGX.m_xTev.m_aaucSwap[uTable]; }

class Kelvo_GX_Texture_ManagementTest : public ::testing::Test
{
protected:
	void Write(const std::string& xName, const std::vector<Tool_TPLImage>& axImages) const
	{
		m_xDisc.Write("graphics/" + xName + ".tpl", Tool_WriteTPL(axImages));
	}
	static int Load(const char* szName)
	{
		const int iIndex = TM::AddTexture(szName, -1);
		TM::LoadTextures();
		return iIndex;
	}
	// The image data of image uImage in the slot's file.
	static const u8* ImageData(int iIndex, u32 uImage)
	{
		return TPLGet(&GXTM::s_axTextureFiles[iIndex].m_xPalette, uImage)->textureHeader->data;
	}
	// A level file holding one alpha-mapping table.
	void LoadLevel(const std::vector<u8>& xTable) const
	{
		Tool_ChunkWriter xFile;
		Tool_ResourceChunkWriter::WriteResourceFile(xFile, 0, 4, "alpha mapping", xTable);
		xFile.Terminator();
		m_xDisc.Write("envs/alpha.wii", xFile.Data());
		LoadKelvoFile("envs\\alpha.wii");
	}
	std::string NewLogLines()
	{
		const std::string xLog = m_xDisc.LoadLog();
		const std::string xNew = xLog.substr(m_uLogged);
		m_uLogged = xLog.size();
		return xNew;
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	size_t m_uLogged = 0;
};

// "graphics" + the name, a backslash between unless the name starts with one, the extension made
// "tpl"; the whole file lives in the second memory bank, 32-byte aligned.
TEST_F(Kelvo_GX_Texture_ManagementTest, NamesFindTheirFileUnderGraphicsWithTheExtensionTpl)
{
	Write("fx/spark", {Image_GXTextureManagement(TOOL_TPL_I8, 8, 4)});
	for (const char* szName : {"\\fx\\spark.bmp", "fx\\spark"})
	{
		const int iIndex = Load(szName);
		ASSERT_NE(GXTM::s_apxTextureStorage[iIndex], nullptr) << szName;
		EXPECT_EQ(reinterpret_cast<uintptr_t>(GXTM::s_apxTexturePaletteStorage[iIndex]) % 32, 0u);
		EXPECT_EQ(TM::Loaded[iIndex], 3);
		TM::DestroyTexture(iIndex);
		EXPECT_EQ(GXTM::s_apxTextureStorage[iIndex], nullptr);
	}
	// A missing file leaves the slot loaded without objects and a line naming it; binding it loads no
	// map.
	const int iMissing = Load("\\fx\\nothing.bmp");
	EXPECT_EQ(TM::Loaded[iMissing], 3);
	EXPECT_EQ(GXTM::s_apxTextureStorage[iMissing], nullptr);
	GXTM::SetTextureIndex(0, iMissing);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 0);
	EXPECT_EQ(NewLogLines(), "graphics/fx/nothing.tpl: texture not loaded: the file is missing at offset 0\n");
}

TEST_F(Kelvo_GX_Texture_ManagementTest, ATwoImageFileBindsItsSecondImageAsTheAlphaMap)
{
	Write("pair", {Image_GXTextureManagement(TOOL_TPL_RGB565, 4, 4), Image_GXTextureManagement(TOOL_TPL_I8, 4, 4)});
	Write("single", {Image_GXTextureManagement(TOOL_TPL_RGBA8, 4, 4)});
	const int iPair = Load("pair"), iSingle = Load("single");
	GXTM::SetTextureIndex(2, iPair);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 2);
	EXPECT_EQ(Maps().m_axMap[2].m_pucImage, ImageData(iPair, 0));
	EXPECT_EQ(Maps().m_axMap[3].m_pucImage, ImageData(iPair, 1));
	EXPECT_EQ(std::vector<u8>(Swap_GXTextureManagement(1), Swap_GXTextureManagement(1) + 4), (std::vector<u8>{GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_ALPHA}));
	GXTM::SetTextureIndex(0, iSingle);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 1);
	EXPECT_EQ(Maps().m_axMap[0].m_pucImage, ImageData(iSingle, 0));

	// -1 binds nothing: the maps keep what they held.
	GXTM::SetTextureIndex(0, -1);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 0);
	EXPECT_EQ(Maps().m_axMap[0].m_pucImage, ImageData(iSingle, 0));
}

struct AlphaEntry
{
	const char* m_szColour;
	const char* m_szAlpha;
	u32 m_uChannel;
};

// An alpha-mapping table: its count (the number of entries unless given), then the entries.
std::vector<u8> AlphaTable(const std::vector<AlphaEntry>& axEntries, s64 iCount = -1)
{
	Tool_ChunkWriter xTable;
	xTable.U32(u32(iCount < 0 ? s64(axEntries.size()) : iCount));
	for (const AlphaEntry& rxEntry : axEntries)
		xTable.String(rxEntry.m_szColour).String(rxEntry.m_szAlpha).U32(rxEntry.m_uChannel);
	return Test_Written(xTable).Bytes();
}

// The alpha-mapping table of a level names a texture whose red channel is another's alpha. The
// mapping holds though both textures load only after the table was read.
TEST_F(Kelvo_GX_Texture_ManagementTest, AnAlphaMapFromAnotherTexturesRedChannel)
{
	Write("leaf", {Image_GXTextureManagement(TOOL_TPL_RGB565, 4, 4)});
	Write("leafmask", {Image_GXTextureManagement(TOOL_TPL_RGB565, 4, 4)});
	LoadLevel(AlphaTable({{"graphics\\leaf.bmp", "graphics\\leafmask.bmp", Kelvo_Channel_Red}}));
	const int iLeaf = TM::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("leaf"));
	const int iMask = TM::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("leafmask"));
	ASSERT_GE(iLeaf, 0);
	ASSERT_GE(iMask, 0);
	TM::LoadTextures();
	ASSERT_NE(GXTM::s_apxTextureStorage[iLeaf], nullptr);
	GXTM::SetTextureIndex(1, iLeaf);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 2);
	EXPECT_EQ(Maps().m_axMap[1].m_pucImage, ImageData(iLeaf, 0));
	EXPECT_EQ(Maps().m_axMap[2].m_pucImage, ImageData(iMask, 0));
	EXPECT_EQ(std::vector<u8>(Swap_GXTextureManagement(1), Swap_GXTextureManagement(1) + 4), (std::vector<u8>{GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_RED}));
	GXTM::SetTextureIndex(0, iMask);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 1) << "the mask has no alpha map of its own";
	EXPECT_EQ(Swap_GXTextureManagement(1)[3], GX_CH_ALPHA);
	EXPECT_EQ(NewLogLines(), "");
}

// A texture with an alpha map marks the stage after it with minus its index; on the last stage the
// alpha map still goes to the next map (4) and only stage 3 is recorded.
TEST_F(Kelvo_GX_Texture_ManagementTest, TheCacheMarksTheStageAnAlphaMapTakes)
{
	Write("pair", {Image_GXTextureManagement(TOOL_TPL_RGB565, 4, 4), Image_GXTextureManagement(TOOL_TPL_I8, 4, 4)});
	TM::AddTexture("index 0", -1);
	const int iPair = Load("pair");
	ASSERT_GT(iPair, 0);
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestTextureIndex(0, iPair);
	EXPECT_EQ(rxStates.TextureIndex[0], iPair);
	EXPECT_EQ(rxStates.TextureIndex[1], -iPair);
	Kelvo_GX::s_cTexturesLoaded = 9;
	rxStates.RequestTextureIndex(0, iPair);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 9) << "held already: nothing sent";

	const Kelvo_Render_States xBefore = rxStates;
	rxStates.RequestTextureIndex(3, iPair);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 2);
	EXPECT_EQ(Maps().m_axMap[3].m_pucImage, ImageData(iPair, 0));
	EXPECT_EQ(Maps().m_axMap[4].m_pucImage, ImageData(iPair, 1));
	Kelvo_Render_States xExpected = xBefore;
	xExpected.TextureIndex[3] = iPair;
	EXPECT_EQ(std::memcmp(&rxStates, &xExpected, sizeof(xExpected)), 0) << "no other field changes";
}

// The palette bind reads image 0 as 8-bit indices through the caller's palette in slot 0, and tells
// the cache its map holds something else; a 4-bit image read so runs past the file and binds nothing.
TEST_F(Kelvo_GX_Texture_ManagementTest, ThePaletteBindReadsImage0As8BitIndices)
{
	Write("codes", {Indexed(TOOL_TPL_C8, 8, 256)});
	Write("nibbles", {Image_GXTextureManagement(TOOL_TPL_I4, 8, 8)});
	const int iCodes = Load("codes"), iNibbles = Load("nibbles");
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestTextureIndex(0, iNibbles);
	u8 aucTable[512] = {};
	Kelvo_Endian::Store<u16>(aucTable + 2 * 255, 0x07E0);
	GXTlutObj xTlut;
	GXInitTlutObj(&xTlut, aucTable, GX_TL_RGB565, 256);
	GXTM::SetTextureIndexTLUT(0, iCodes, xTlut);
	EXPECT_EQ(rxStates.TextureIndex[0], -1);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 1);
	const GXTexObj& rxMap = Maps().m_axMap[0];
	EXPECT_EQ(rxMap.m_pucImage, ImageData(iCodes, 0));
	EXPECT_EQ(rxMap.m_ucFormat, GX_TF_C8);
	EXPECT_EQ(rxMap.m_ucTlut, GX_TLUT0);
	u32 uEntries = 0;
	EXPECT_EQ(Host_GXTlutEntries(GX_TLUT0, &uEntries)[255], 0xFF00FF00u) << "the caller's palette";

	GXTM::SetTextureIndexTLUT(1, iNibbles, xTlut);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 0) << "64 bytes of indices from a 32-byte image at the end of its file";
	GXTM::SetTextureIndexTLUT(1, -1, xTlut);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 0);
}

TEST_F(Kelvo_GX_Texture_ManagementTest, TheUnfilteredBindSamplesNearestAtLevel0)
{
	Tool_TPLImage xImage = Image_GXTextureManagement(TOOL_TPL_RGB5A3, 8, 8);
	xImage.m_xTexels.resize(xImage.m_xTexels.size() + 32 + 32 + 32); // levels 4x4, 2x2, 1x1
	xImage.m_ucMaxLOD = 3;
	xImage.m_fLODBias = 1.5f;
	xImage.m_ucEdgeLOD = 1;
	Write("mipped", {xImage});
	const int iIndex = Load("mipped");
	ASSERT_NE(GXTM::s_apxTextureStorage[iIndex], nullptr);
	EXPECT_TRUE(GXTM::s_apxTextureStorage[iIndex]->m_ucMipmap) << "the texture object is mipmapped";
	GXTM::SetTextureIndexUnfiltered(2, iIndex);
	const GXTexObj& rxMap = Maps().m_axMap[2];
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 1);
	EXPECT_EQ(rxMap.m_ucFormat, GX_TF_RGB5A3);
	EXPECT_FALSE(rxMap.m_ucMipmap);
	EXPECT_EQ(rxMap.m_ucMinFilter, GX_NEAR_MIP_NEAR);
	EXPECT_EQ(rxMap.m_ucMagFilter, GX_NEAR);
	EXPECT_EQ(rxMap.m_sLodBias, 0);
	EXPECT_TRUE(rxMap.m_ucBiasClamp);
	EXPECT_TRUE(rxMap.m_ucEdgeLod);
	EXPECT_EQ(rxMap.m_ucMaxLod, 3 * 16);
}

// The unfiltered bind's object follows the slot's file: bound again it loads the same object, with
// the marks of every bind (a map the cache knew made unknown); the slot emptied and loaded with
// another image, it loads that image.
TEST_F(Kelvo_GX_Texture_ManagementTest, TheUnfilteredBindFollowsTheSlotsFile)
{
	Write("strip", {Image_GXTextureManagement(TOOL_TPL_RGB5A3, 8, 8)});
	const int iIndex = Load("strip");
	GXTM::SetTextureIndexUnfiltered(1, iIndex);
	const GXTexObj xFirst = Maps().m_axMap[1];
	Kelvo_Render::CurrentStates.TextureIndex[1] = 7;
	GXLoadTexObj(GXTM::s_apxTextureStorage[iIndex], GX_TEXMAP1);
	GXTM::SetTextureIndexUnfiltered(1, iIndex);
	EXPECT_EQ(std::memcmp(&Maps().m_axMap[1], &xFirst, sizeof(xFirst)), 0);
	EXPECT_EQ(Kelvo_Render::CurrentStates.TextureIndex[1], -1);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 1);

	TM::DestroyTexture(iIndex);
	Write("strip", {Image_GXTextureManagement(TOOL_TPL_I8, 16, 4)});
	ASSERT_EQ(Load("strip"), iIndex) << "the slot is taken again";
	GXTM::SetTextureIndexUnfiltered(1, iIndex);
	const GXTexObj& rxMap = Maps().m_axMap[1];
	EXPECT_EQ(rxMap.m_ucFormat, GX_TF_I8);
	EXPECT_EQ(rxMap.m_usWidth, 16);
	EXPECT_EQ(rxMap.m_usHeight, 4);
	EXPECT_EQ(rxMap.m_pucImage, ImageData(iIndex, 0));
}

// A colour-indexed texture brings its palette: bound to map n it reads slot 8 + n (a big slot for
// C14X2), loaded with its entries.
TEST_F(Kelvo_GX_Texture_ManagementTest, ColourIndexedTexturesBindWithTheirPalettes)
{
	struct Case
	{
		const char* m_szName;
		u32 m_uFormat, m_uEntries;
		int m_iMap;
		u32 m_uSlot;
	} axCases[] = {{"c4", TOOL_TPL_C4, 16, 0, GX_TLUT8}, {"c8", TOOL_TPL_C8, 256, 3, GX_TLUT11},
				   {"c14", TOOL_TPL_C14X2, 1024, 1, GX_BIGTLUT1}};
	for (const Case& rxCase : axCases)
	{
		m_xDisc.Write(std::string("graphics/") + rxCase.m_szName + ".tpl",
					  Tool_WriteTPL({Indexed(rxCase.m_uFormat, 8, rxCase.m_uEntries)}));
		const int iIndex = Load(rxCase.m_szName);
		GXTM::SetTextureIndex(rxCase.m_iMap, iIndex);
		EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 1) << rxCase.m_szName;
		EXPECT_EQ(Maps().m_axMap[rxCase.m_iMap].m_ucTlut, rxCase.m_uSlot) << rxCase.m_szName;
		u32 uEntries = 0;
		EXPECT_EQ(Host_GXTlutEntries(rxCase.m_uSlot, &uEntries)[rxCase.m_uEntries - 1], 0xFFFF0000u) << rxCase.m_szName;
	}
	EXPECT_EQ(NewLogLines(), "");
}

// Each bad file leaves its slot without texture objects (as a missing file does) and says why in the
// load log; nothing is read outside the file.
TEST_F(Kelvo_GX_Texture_ManagementTest, BadTextureFilesAreRefusedWithALine)
{
	const std::vector<u8> xGood = Tool_WriteTPL({Image_GXTextureManagement(TOOL_TPL_RGB565, 4, 4)});
	auto Patch = [&xGood](u32 uOffset, u32 uValue) {
		std::vector<u8> x = xGood;
		Kelvo_Endian::Store<u32>(&x[uOffset], uValue);
		return x;
	};
	auto Cut = [&xGood](size_t uSize) { return std::vector<u8>(xGood.begin(), xGood.begin() + long(uSize)); };
	auto File = [](Tool_TPLImage xImage) { return Tool_WriteTPL({xImage}); };
	const u32 uHeader = Tool_TPLImageHeaderOffset({Tool_TPLImage()}, 0);
	Tool_TPLImage xMipped = Image_GXTextureManagement(TOOL_TPL_RGB565, 8, 8);
	xMipped.m_ucMaxLOD = 2; // levels 8x8 and 4x4 and 2x2: 128 + 32 + 32 bytes, only 128 given
	Tool_TPLImage xNoPalette = Image_GXTextureManagement(TOOL_TPL_C8, 8, 4, 7);
	Tool_TPLImage xShortPalette = Indexed(TOOL_TPL_C4, 8, 16);
	xShortPalette.m_ausPalette.resize(15); // the texels name entry 15
	Tool_TPLImage xPaletteFormat = Indexed(TOOL_TPL_C4, 8, 16);
	xPaletteFormat.m_uPaletteFormat = TOOL_TPL_PALETTE_RGB5A3 + 1;
	struct Case
	{
		const char* m_szName;
		std::vector<u8> m_xFile;
		const char* m_szLine;
	};
	const Case axCases[] = {
		{"empty", {}, "texture refused: it has no bytes"},
		{"short", Cut(8), "file shorter than its header"},
		{"version", Patch(0, 0x0020AF31), "invalid version number for texture palette"},
		{"count", Patch(4, 0x01000000), "descriptor table past the end"},
		{"image offset", Patch(12, 0x00100000), "image header past the end"},
		{"data offset", Patch(uHeader + 8, 0xFFFFFF00), "image data past the end"},
		{"cut texels", Cut(xGood.size() - 1), "image data past the end"},
		{"format", Patch(uHeader + 4, 7), "unknown texel format"},
		{"width 0", Patch(uHeader, 0x00040000), "unknown texel format or empty image"},
		{"width 1025", File(Image_GXTextureManagement(TOOL_TPL_I8, 1025, 1)), "larger than 1024 x 1024"},
		{"levels", File(xMipped), "mip levels past the end of the file"},
		{"filter", Patch(uHeader + 20, 9), "unknown filter"},
		{"no palette", File(xNoPalette), "a colour-index image without a palette"},
		{"short palette", File(xShortPalette), "naming entries past the end of its palette"},
		{"palette format", File(xPaletteFormat), "texture refused: unknown palette format"},
	};
	for (const Case& rxCase : axCases)
	{
		m_xDisc.Write(std::string("graphics/") + rxCase.m_szName + ".tpl", rxCase.m_xFile);
		const int iIndex = Load(rxCase.m_szName);
		EXPECT_EQ(GXTM::s_apxTextureStorage[iIndex], nullptr) << rxCase.m_szName;
		EXPECT_EQ(GXTM::s_apxTexturePaletteStorage[iIndex], nullptr) << rxCase.m_szName;
		EXPECT_EQ(TM::Loaded[iIndex], 3) << rxCase.m_szName;
		const std::string xLine = NewLogLines();
		EXPECT_NE(xLine.find(rxCase.m_szLine), std::string::npos) << rxCase.m_szName << ": " << xLine;
		EXPECT_NE(xLine.find(std::string("graphics/") + rxCase.m_szName + ".tpl"), std::string::npos) << xLine;
	}

	// A path that does not fit the 255-character buffer is refused, not cut to another file's name.
	const std::string xLong = std::string(240, 'a') + "\\name.bmp";
	const int iLong = Load(xLong.c_str());
	EXPECT_EQ(GXTM::s_apxTextureStorage[iLong], nullptr);
	EXPECT_NE(NewLogLines().find("its path is longer than 254 characters"), std::string::npos);

	// A size above the largest a texture may take is refused before anything is allocated or read.
	m_xDisc.Write("graphics/small.tpl", xGood);
	const int iFile = Kelvo_FileAccess::Open("graphics/small.tpl");
	ASSERT_GE(iFile, 0);
	const int iHuge = TM::AddTexture("huge", -1);
	TM::Platform_LoadTextureFromResource(iFile, 17 << 20, iHuge, 0);
	EXPECT_EQ(GXTM::s_apxTexturePaletteStorage[iHuge], nullptr);
	EXPECT_EQ(Kelvo_FileAccess::GetFilePosition(iFile), 0u);
	Kelvo_FileAccess::Close(iFile);
	EXPECT_NE(NewLogLines().find("is more than the 16777216 a texture may take"), std::string::npos);
}

// Entries whose names are shorter than the 9 characters skipped, or whose channel is unknown, are
// refused one by one; a count beyond the table's bytes refuses the table; an entry whose texture the
// full registry cannot take is not stored.
TEST_F(Kelvo_GX_Texture_ManagementTest, BadAlphaMappingTablesAndEntriesAreRefused)
{
	LoadLevel(AlphaTable({{"graphics\\a.bmp", "graphics\\m.bmp", 3},
						  {"short", "graphics\\m.bmp", 0},
						  {"graphics\\b.bmp", "tiny", 1},
						  {"graphics\\c.bmp", "graphics\\m.bmp", Kelvo_Channel_Green}}));
	std::string xLines = NewLogLines();
	EXPECT_NE(xLines.find("alpha-mapping entry 0 refused: an unknown channel"), std::string::npos) << xLines;
	EXPECT_NE(xLines.find("alpha-mapping entry 1 refused: a name shorter than 9 characters"), std::string::npos);
	EXPECT_NE(xLines.find("alpha-mapping entry 2 refused: a name shorter than 9 characters"), std::string::npos);
	EXPECT_EQ(TM::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("a")), -1) << "nothing of a refused entry";
	const int iC = TM::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("c"));
	ASSERT_GE(iC, 0);
	EXPECT_EQ(GXTM::s_axAlphaStorage[iC].m_iIndex, TM::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("m")));
	EXPECT_EQ(GXTM::s_axAlphaStorage[iC].m_eChannel, Kelvo_Channel_Green);

	LoadLevel(AlphaTable({{"graphics\\d.bmp", "graphics\\m.bmp", 0}}, 1000));
	xLines = NewLogLines();
	EXPECT_NE(xLines.find("alpha-mapping table refused: 1000 entries do not fit"), std::string::npos) << xLines;
	EXPECT_EQ(TM::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("d")), -1);

	for (int i = TM::NumberOfTextures; i < TM::kiMaxTextures; ++i)
		TM::AddTexture(("filler" + std::to_string(i)).c_str(), -1);
	LoadLevel(AlphaTable({{"graphics\\e.bmp", "graphics\\m.bmp", 0}}));
	for (int i = 0; i < TM::kiMaxTextures; ++i)
		EXPECT_EQ(GXTM::s_axAlphaStorage[i].m_iIndex != -1, i == iC) << i;
}
} // namespace
