/*
 * Draws text with the font held in the console's ROM, one textured quad for each visible
 * character. Initialise has to run first, because the size, line and quad arithmetic reads the
 * loaded font header. RenderString sets up the vertex and texture state, walks the text, binds a
 * glyph sheet when the character needs another one and hands the cell to DrawFontChar. Afterwards
 * it puts back texture matrix 0 and makes the render-state cache forget stage 0.
 */
#include "Kelvo/Wii/Rendering/Kelvo_Wii_ROMFont.h"

#include "Host/GX/GX.h"
#include "Host/MTX/mtx.h"
#include "Host/OS/OS.h"
#include "Host/OS/OSFont.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_Memory.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

OSFontHeader* Kelvo_Wii_ROMFont::s_pxFontData = nullptr;
void* Kelvo_Wii_ROMFont::s_pvLastSheet = nullptr;
s16 Kelvo_Wii_ROMFont::s_sFontSize = 0;
s16 Kelvo_Wii_ROMFont::s_sFontSpace = 0;

namespace
{
constexpr u32 kuJapaneseFontSize = 0x120F00;
constexpr u32 kuFontSize = 131360;
constexpr s32 kiSubPixels = 16;
constexpr s32 kiTabCells = 8;
} // namespace

void Kelvo_Wii_ROMFont::Initialise()
{
	// The Japanese font needs a far larger buffer, so the encoding is asked for before the memory
	// is allocated.
	const u32 uSize = OSGetFontEncode() == OS_FONT_ENCODE_SJIS ? kuJapaneseFontSize : kuFontSize;
	s_pxFontData = static_cast<OSFontHeader*>(Kelvo_AllocateAlign(uSize, 32));
	if (!s_pxFontData)
		OSPanic("Kelvo_Wii_ROMFont", 56, "Ins. memory to load ROM font.");
	if (!OSInitFont(s_pxFontData))
		OSPanic("Kelvo_Wii_ROMFont", 60, "ROM font is available in boot ROM ver 0.8 or later.");
	// The default size is the font's own cell width, so glyphs are drawn unscaled until SetSize is
	// called.
	s_sFontSize = static_cast<s16>(kiSubPixels * s_pxFontData->cellWidth);
	// 65520 does not fit an s16 and becomes -16, which is one pixel in 1/16 units.
	s_sFontSpace = static_cast<s16>(65520); // one pixel less
}

void Kelvo_Wii_ROMFont::SetSize(s16 sSize, s16 sSpace)
{
	s_sFontSize = static_cast<s16>(kiSubPixels * sSize);
	s_sFontSpace = static_cast<s16>(kiSubPixels * sSpace);
}

// Positions in 1/16 pixel, texel coordinates as whole texels; one stage shows the sheet's texels,
// no colour channel.
void Kelvo_Wii_ROMFont::SetUpDrawing()
{
	Kelvo_GX::Set3DProjection(false, false);
	// Forgetting the last sheet makes the first character bind its own, even if the previous
	// string ended on the same one.
	s_pvLastSheet = nullptr;
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	// Four fraction bits make the hardware divide positions by 16, so 24 is drawn at 1.5 pixels.
	GXSetVtxAttrFmt(GX_VTXFMT7, GX_VA_POS, GX_POS_XYZ, GX_S16, 4);
	GXSetVtxAttrFmt(GX_VTXFMT7, GX_VA_TEX0, GX_TEX_ST, GX_S16, 0);
	GXSetNumTexGens(1);
	GXSetNumTevStages(1);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
	GXSetTevDirect(GX_TEVSTAGE0);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetNumChans(0);
	GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
}

// A texture over the sheet in map 0; texture matrix 0 turns whole texels into coordinates.
void Kelvo_Wii_ROMFont::BindSheet(void* pvSheet)
{
	const OSFontHeader& rxFont = *s_pxFontData;
	GXTexObj xSheet;
	GXInitTexObj(&xSheet, pvSheet, rxFont.sheetWidth, rxFont.sheetHeight, static_cast<GXTexFmt>(rxFont.sheetFormat),
				 GX_CLAMP, GX_CLAMP, GX_FALSE);
	GXInitTexObjLOD(&xSheet, GX_LINEAR, GX_LINEAR, 0.0f, 0.0f, 0.0f, GX_FALSE, GX_FALSE, GX_ANISO_1);
	GXLoadTexObj(&xSheet, GX_TEXMAP0);
	Mtx xScale;
	// On a sheet 512 texels wide, texel 128 becomes coordinate 0.25.
	MTXScale(xScale, 1.0f / rxFont.sheetWidth, 1.0f / rxFont.sheetHeight, 1.0f);
	GXLoadTexMtxImm(xScale, GX_TEXMTX0, GX_MTX2x4);
	GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0);
	GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
	s_pvLastSheet = pvSheet;
}

// Undoes BindSheet's scaling, which would otherwise shrink the coordinates of a later draw using
// texture matrix 0.
void Kelvo_Wii_ROMFont::RestoreTextureMatrix()
{
	Mtx xIdentity;
	MTXIdentity(xIdentity);
	GXLoadTexMtxImm(xIdentity, GX_TEXMTX0, GX_MTX2x4);
	GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
}

int Kelvo_Wii_ROMFont::RenderString(s16 x, s16 y, s16 z, const char* szText)
{
	const OSFontHeader& rxFont = *s_pxFontData;
	SetUpDrawing();
	s32 iOffset = 0;
	// Despite its name this is the baseline: DrawFontChar places the ascent above it.
	s32 iLineTop = y * kiSubPixels;
	const s32 iDepth = z * kiSubPixels;
	for (const char* pc = szText; pc && *pc;)
	{
		if (*pc == '\n')
		{
			iOffset = 0;
			// The leading is scaled like the glyphs: a leading of 30 with cells 24 wide drawn at
			// 24 pixels (384) gives 480, or 30 pixels.
			iLineTop += rxFont.leading * s_sFontSize / rxFont.cellWidth;
			++pc;
			continue;
		}
		if (*pc == '\t')
		{
			// A stop every eight cells; a cell and space adding to nothing or less leave no stops.
			const s32 iTab = (s_sFontSize + s_sFontSpace) * kiTabCells;
			// Adding a whole stop and then dropping the remainder lands on the next stop. With
			// 24-pixel cells and a space of -1 a stop is 2944 units: offset 400 goes to 3344, then
			// back to 2944.
			iOffset += iTab;
			if (iTab > 0)
				iOffset -= iOffset % iTab;
			++pc;
			continue;
		}
		void* pvSheet = nullptr;
		s32 s = 0, t = 0, iWidth = 0;
		// The call returns the position after the character, which may take more than one byte, so
		// the loop advances by its result.
		pc = OSGetFontTexture(pc, &pvSheet, &s, &t, &iWidth);
		if (pvSheet != s_pvLastSheet)
			BindSheet(pvSheet);
		DrawFontChar(x * kiSubPixels + iOffset, iLineTop, iDepth, s, t);
		// The advance follows the glyph's own width, not the cell's: width 12 in a 24-wide cell at
		// size 384 gives 192, less 16 for the default space.
		iOffset += s_sFontSize * iWidth / rxFont.cellWidth + s_sFontSpace;
	}
	RestoreTextureMatrix();
	// The sheet went to map 0 outside the render-state cache: the next request of stage 0 binds again.
	if (s_pvLastSheet)
		Kelvo_Render::CurrentStates.RequestTextureIndex(0, Kelvo_Render_States::kiNotTracked);
	// A line feed clears the offset, so this is the last line's width; 33 units round up to 3
	// pixels.
	return (iOffset + 15) / 16;
}

void Kelvo_Wii_ROMFont::DrawFontChar(int x, int y, int z, int s, int t)
{
	const OSFontHeader& rxFont = *s_pxFontData;
	const s32 iSize = s_sFontSize;
	// Height is scaled by the same size-to-cell-width ratio as the width, which keeps the glyph's
	// proportions.
	const s32 iTop = y - rxFont.ascent * iSize / rxFont.cellWidth;
	const s32 iBottom = y + rxFont.descent * iSize / rxFont.cellWidth;
	const s16 sLeft = static_cast<s16>(x), sRight = static_cast<s16>(x + iSize);
	const s16 sS0 = static_cast<s16>(s), sS1 = static_cast<s16>(s + rxFont.cellWidth);
	const s16 sT0 = static_cast<s16>(t), sT1 = static_cast<s16>(t + rxFont.cellHeight);
	// Exactly four vertices must follow, each a position and then its texel, in the layout
	// SetUpDrawing declared.
	GXBegin(GX_QUADS, GX_VTXFMT7, 4);
	GXPosition3s16(sLeft, static_cast<s16>(iTop), static_cast<s16>(z));
	GXTexCoord2s16(sS0, sT0);
	GXPosition3s16(sRight, static_cast<s16>(iTop), static_cast<s16>(z));
	GXTexCoord2s16(sS1, sT0);
	GXPosition3s16(sRight, static_cast<s16>(iBottom), static_cast<s16>(z));
	GXTexCoord2s16(sS1, sT1);
	GXPosition3s16(sLeft, static_cast<s16>(iBottom), static_cast<s16>(z));
	GXTexCoord2s16(sS0, sT1);
	GXEnd();
}
