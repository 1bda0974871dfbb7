// Textures end to end, in process: a disc made by the fixture writer holds a texture of every format,
// a level file with a texture resource and an alpha-mapping table; the registry loads them and one
// frame draws a grid of overlay quads through the real front end, which the video sink writes as a
// PNG compared with its golden.
//
// Each 8 x 8 texture fills a 48 x 48 quad (6 pixels a texel, nearest sampling); each texel is read
// back from the frame at its centre before the frame is copied out. Row 0: the direct formats, each
// showing its source image exactly where the format holds it exactly and within its precision
// otherwise. Row 1: C8 through the palette bind with an RGB565 palette, C4 and C14X2 through their
// own palettes; then, over a blue background, a texture with a second image as its alpha, one whose
// alpha is another texture's red channel, and texels of alpha 10 (discarded) and 11 (kept) in the
// NORMAL mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Host/GX/GX.h"
#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
typedef Kelvo_Texture_Management TM;

constexpr u32 kuSide = 8, kuCell = 48, kuTexel = kuCell / kuSide;
constexpr u32 kuBackground = 0xFF3060C0;

// Channel values that 5 and 6 bits hold exactly.
u32 Exact5(u32 q) { return q << 3 | q >> 2; }
u32 Exact6(u32 q) { return q << 2 | q >> 4; }
u32 ARGB(u32 a, u32 r, u32 g, u32 b) { return a << 24 | r << 16 | g << 8 | b; }
u32 Channel(u32 uARGB, u32 uShift) { return (uARGB >> uShift) & 255; }

typedef std::function<u32(u32 x, u32 y)> Pattern;

struct Cell
{
	const char* m_szName;
	u32 m_uX, m_uY;
	int m_iTolerance;
	Pattern m_fnExpected; // the colour of texel (x, y) on screen
	int m_iTexture = -1;
};

Tool_TPLImage Image(u32 uFormat, const Pattern& fnTexel)
{
	std::vector<u32> auTexels;
	for (u32 y = 0; y < kuSide; ++y)
		for (u32 x = 0; x < kuSide; ++x)
			auTexels.push_back(fnTexel(x, y));
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = kuSide;
	xImage.m_uFormat = uFormat;
	xImage.m_uMinFilter = xImage.m_uMagFilter = 0;
	xImage.m_xTexels = Tool_TileTexels(uFormat, auTexels, kuSide, kuSide);
	return xImage;
}

Tool_TPLImage WithPalette(Tool_TPLImage xImage, u32 uPaletteFormat, const std::vector<u32>& auEntries)
{
	xImage.m_bHasPalette = true;
	xImage.m_uPaletteFormat = uPaletteFormat;
	xImage.m_ausPalette = Tool_EncodePalette(uPaletteFormat, auEntries);
	return xImage;
}

// The source images.
u32 Grey(u32 x, u32 y) { return (x * 8 + y) * 4 + 2; }
u32 Colour(u32 x, u32 y) { return ARGB(255, x * 32 + 16, y * 32 + 8, (x + y) * 14 + 20); }
u32 GreyARGB(u32 x, u32 y) { return ARGB(128 + x * 16, Grey(x, y), Grey(x, y), Grey(x, y)); }
// CMPR: each 4 x 4 quarter of two colours in a checker.
u32 Checker(u32 x, u32 y)
{
	static const u32 s_auColours[4][2] = {{0xFFE03010, 0xFF2080F0}, {0xFF10C040, 0xFFF0F0F0},
										   {0xFF404040, 0xFFC0A020}, {0xFF8000C0, 0xFF00FFFF}};
	return s_auColours[(y / 4) * 2 + x / 4][(x + y) % 2];
}
u32 PaletteColour(u32 i) { return ARGB(255, Exact5(i % 32), Exact6((i * 3) % 64), Exact5(31 - i % 32)); }
u32 Blend(u32 uSource, u32 uBackground, u32 uAlpha)
{
	if (uAlpha <= 10)
		return uBackground;
	u32 uOut = 0;
	for (u32 s : {0u, 8u, 16u})
		uOut |= ((Channel(uSource, s) * uAlpha + Channel(uBackground, s) * (255 - uAlpha) + 127) / 255) << s;
	return uOut;
}

class Texture_Frame : public ::testing::Test
{
protected:
	// The disc: the white pixel, a texture file per cell, and a level file holding the RGBA8 texture
	// as a resource and the alpha-mapping table.
	void WriteDisc()
	{
		auto Write = [&](const char* szName, std::vector<Tool_TPLImage> axImages) {
			m_xDisc.Write(std::string("graphics/tex/") + szName + ".tpl", Tool_WriteTPL(axImages));
		};
		m_xDisc.Write("graphics/white_pixel.tpl", Tool_WriteTPL({Image(TOOL_TPL_RGB5A3, [](u32, u32) { return 0xFFFFFFFFu; })}));
		Write("i4", {Image(TOOL_TPL_I4, [](u32 x, u32 y) { return Grey(x, y) * 0x010101u | 0xFF000000u; })});
		Write("i8", {Image(TOOL_TPL_I8, [](u32 x, u32 y) { return Grey(x, y) * 0x010101u | 0xFF000000u; })});
		Write("ia4", {Image(TOOL_TPL_IA4, GreyARGB)});
		Write("ia8", {Image(TOOL_TPL_IA8, GreyARGB)});
		Write("rgb565", {Image(TOOL_TPL_RGB565, Colour)});
		Write("rgb5a3", {Image(TOOL_TPL_RGB5A3, Colour)});
		Write("cmpr", {Image(TOOL_TPL_CMPR, Checker)});
		Write("c8", {WithPalette(Image(TOOL_TPL_C8, [](u32 x, u32 y) { return x + 8 * y; }), TOOL_TPL_PALETTE_IA8,
								  std::vector<u32>(64, 0xFF000000))});
		std::vector<u32> auC4(16), auC14(64);
		for (u32 i = 0; i < 16; ++i)
			auC4[i] = ARGB(255, Exact5(i * 2), Exact5(31 - i), Exact5(i));
		for (u32 i = 0; i < 64; ++i)
			auC14[i] = ARGB(255, i * 4, i * 4, i * 4);
		Write("c4", {WithPalette(Image(TOOL_TPL_C4, [](u32 x, u32 y) { return (x + y) % 16; }), TOOL_TPL_PALETTE_RGB5A3, auC4)});
		// Indices past 8 bits, within the largest palette slot (1024 entries).
		Write("c14", {WithPalette(Image(TOOL_TPL_C14X2, [](u32 x, u32 y) { return 0x200 + (x * 8 + y); }),
								   TOOL_TPL_PALETTE_IA8, [&] {
									   std::vector<u32> au(0x240, 0xFF000000);
									   for (u32 i = 0; i < 64; ++i)
										   au[0x200 + i] = auC14[i];
									   return au;
								   }())});
		Write("pair", {Image(TOOL_TPL_RGB565, [](u32, u32) { return ARGB(255, Exact5(28), Exact6(40), Exact5(6)); }),
					   Image(TOOL_TPL_I8, [](u32 x, u32) { return x * 36 * 0x010101u | 0xFF000000u; })});
		Write("leaf", {Image(TOOL_TPL_RGB565, [](u32, u32) { return ARGB(255, Exact5(4), Exact6(60), Exact5(10)); })});
		Write("leafmask", {Image(TOOL_TPL_RGB565, [](u32, u32 y) { return ARGB(255, Exact5(y * 4 + 1), 0, Exact5(31)); })});
		Write("tenth", {Image(TOOL_TPL_IA8, [](u32 x, u32) { return ARGB(x < 4 ? 10 : 11, 255, 255, 255); })});

		Tool_ChunkWriter xTable;
		xTable.U32(1).String("graphics\\tex\\leaf.bmp").String("graphics\\tex\\leafmask.bmp").U32(Kelvo_Channel_Red);
		Tool_ChunkWriter xLevel;
		Tool_ResourceChunkWriter::WriteResourceFile(xLevel, 2, 0, "textures\\tex\\rgba8.bmp",
													Tool_WriteTPL({Image(TOOL_TPL_RGBA8, GreyARGB)}));
		Tool_ResourceChunkWriter::WriteResourceFile(xLevel, 0, 4, "alpha mapping", Test_Written(xTable).Bytes());
		xLevel.Terminator();
		m_xDisc.Write("envs/textures.wii", xLevel.Data());
	}

	std::vector<Cell> Cells()
	{
		auto At = [](u32 uColumn, u32 uRow) { return std::pair<u32, u32>{16 + 56 * uColumn, 16 + 56 * uRow}; };
		auto Grid = [&](const char* szName, u32 uColumn, u32 uRow, int iTolerance, Pattern fn) {
			const auto [x, y] = At(uColumn, uRow);
			return Cell{szName, x, y, iTolerance, fn};
		};
		auto Opaque = [](Pattern fn) { return [fn](u32 x, u32 y) { return fn(x, y) & 0xFFFFFF; }; };
		auto GreyRGB = [](u32 x, u32 y) { return Grey(x, y) * 0x010101u; };
		return {
			Grid("i4", 0, 0, 15, GreyRGB),
			Grid("i8", 1, 0, 0, GreyRGB),
			Grid("ia4", 2, 0, 15, GreyRGB),
			Grid("ia8", 3, 0, 0, GreyRGB),
			Grid("rgb565", 4, 0, 7, Opaque(Colour)),
			Grid("rgb5a3", 5, 0, 7, Opaque(Colour)),
			Grid("rgba8", 6, 0, 0, GreyRGB),
			Grid("cmpr", 7, 0, 7, Opaque(Checker)),
			Grid("c8", 0, 1, 0, [](u32 x, u32 y) { return PaletteColour(x + 8 * y) & 0xFFFFFF; }),
			Grid("c4", 1, 1, 0, [](u32 x, u32 y) { const u32 i = (x + y) % 16; return ARGB(0, Exact5(i * 2), Exact5(31 - i), Exact5(i)); }),
			Grid("c14", 2, 1, 0, [](u32 x, u32 y) { return (x * 8 + y) * 4 * 0x010101u; }),
			Grid("pair", 4, 1, 1, [](u32 x, u32) { return Blend(ARGB(0, Exact5(28), Exact6(40), Exact5(6)), kuBackground & 0xFFFFFF, x * 36); }),
			Grid("leaf", 5, 1, 1, [](u32, u32 y) { return Blend(ARGB(0, Exact5(4), Exact6(60), Exact5(10)), kuBackground & 0xFFFFFF, Exact5(y * 4 + 1)); }),
			Grid("tenth", 6, 1, 1, [](u32 x, u32) { return Blend(0xFFFFFF, kuBackground & 0xFFFFFF, x < 4 ? 10 : 11); }),
		};
	}

	void DrawQuad(const Cell& rxCell, int iTexture, KELVO_TRANSLUCENCY_MODE eMode, u32 uColour = 0xFFFFFFFF) const
	{
		Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
		rxQuad.SetRectXY(f32(rxCell.m_uX), f32(rxCell.m_uY), f32(kuCell), f32(kuCell));
		rxQuad.SetRectUV(0, 0, 1, 1);
		rxQuad.TextureIndex = iTexture;
		rxQuad.Colour = uColour;
		rxQuad.TranslucencyMode = eMode;
		rxQuad.Render(true);
	}

	// Draws the grid; with bCheck, reads every texel of every cell back from the frame.
	void Draw(std::vector<Cell>& axCells, bool bCheck)
	{
		GXTlutObj xPalette;
		static u8 s_aucPalette[512];
		for (u32 i = 0; i < 256; ++i)
		{
			const u32 u = PaletteColour(i);
			Kelvo_Endian::Store<u16>(s_aucPalette + 2 * i,
									 u16((Channel(u, 16) >> 3) << 11 | (Channel(u, 8) >> 2) << 5 | Channel(u, 0) >> 3));
		}
		GXInitTlutObj(&xPalette, s_aucPalette, GX_TL_RGB565, 256);
		for (Cell& rxCell : axCells)
		{
			const bool bTranslucent = rxCell.m_uY > 16 && rxCell.m_uX >= 16 + 56 * 4;
			if (bTranslucent)
				DrawQuad(rxCell, -1, KELVO_TRANSLUCENCY_OFF, kuBackground);
			if (std::string(rxCell.m_szName) == "c8")
			{
				Kelvo_GX_Texture_Management::SetTextureIndexTLUT(0, rxCell.m_iTexture, xPalette);
				DrawQuad(rxCell, Kelvo_Overlay_Quad::kiBoundByCaller, KELVO_TRANSLUCENCY_OFF);
			}
			else
				DrawQuad(rxCell, rxCell.m_iTexture, bTranslucent ? KELVO_TRANSLUCENCY_NORMAL : KELVO_TRANSLUCENCY_OFF);
		}
		if (!bCheck)
			return;
		for (const Cell& rxCell : axCells)
			for (u32 y = 0; y < kuSide; ++y)
				for (u32 x = 0; x < kuSide; ++x)
				{
					u32 uARGB = 0;
					GXPeekARGB(u16(rxCell.m_uX + kuTexel * x + kuTexel / 2), u16(rxCell.m_uY + kuTexel * y + kuTexel / 2), &uARGB);
					const u32 uWant = rxCell.m_fnExpected(x, y);
					for (u32 s : {0u, 8u, 16u})
						EXPECT_LE(std::abs(int(Channel(uARGB, s)) - int(Channel(uWant, s))), rxCell.m_iTolerance)
							<< rxCell.m_szName << " texel " << x << "," << y << " channel " << s << ": " << std::hex << uARGB
							<< " for " << uWant;
				}
	}

	Test_Disc m_xDisc;
};

TEST_F(Texture_Frame, EveryFormatAndAlphaMapDrawsAsItsSourceSays)
{
	WriteDisc();
	const std::string xPicture = Test_ScratchDir("Texture_Frame") + "/frame.png";
	Host_Options& rxOptions = Host_GetOptions();
	const Host_Options xSaved = rxOptions;
	const u32 uBase = Host_TimeFramesCompleted();
	rxOptions.m_iNumScreenshots = 1;
	rxOptions.m_axScreenshots[0] = {uBase + 1, xPicture.c_str()};
	{
		Test_Render xRender;
		ASSERT_TRUE(LoadKelvoFile("envs\\textures.wii"));
		std::vector<Cell> axCells = Cells();
		for (Cell& rxCell : axCells)
			rxCell.m_iTexture = std::string(rxCell.m_szName) == "rgba8"
									? TM::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("tex\\rgba8"))
									: TM::AddTexture((std::string("tex\\") + rxCell.m_szName + ".bmp").c_str(), -1);
		TM::LoadTextures();
		for (const Cell& rxCell : axCells)
			ASSERT_NE(Kelvo_GX_Texture_Management::s_apxTextureStorage[rxCell.m_iTexture], nullptr) << rxCell.m_szName;
		EXPECT_EQ(m_xDisc.LoadLog(), "");
		Test_Render::Frame([&] { Draw(axCells, true); });
		Test_Render::Frame([&] { Draw(axCells, false); });
	}
	rxOptions = xSaved;
	Test_Picture xFrame;
	ASSERT_TRUE(Test_ReadPNG(xPicture, xFrame));
	EXPECT_TRUE(Test_MatchesGolden("texture_frame", xFrame));
}
} // namespace
