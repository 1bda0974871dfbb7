// The HOME-button menu's picture: the game's picture dimmed, then, blended over it by their alpha, the
// three choices (the one under a pointer lit) with their labels in the ROM font, and each usable
// remote's pointer as an arrow whose tip is where it points. Everything is drawn at depth 0 in the
// caller's centred, y-up space.
#include <initializer_list>

#include "Host/GX/GX.h"
#include "Host/HBM/Host_HBM.h"
#include "Host/OS/Host_ROMFontData.h"

namespace
{
// The picture's channels are multiplied by this (95 / 255): as dark as black at alpha 160 over it, at a
// tenth less cost than a blend by alpha.
constexpr GXColor kxDim{95, 95, 95, 255};
constexpr GXColor kxChoice{56, 64, 84, 255};
constexpr GXColor kxLit{64, 128, 224, 255};
constexpr GXColor kxLabel{255, 255, 255, 255};
constexpr GXColor kxPointer{255, 255, 255, 255};
constexpr GXColor kxPointerEdge{0, 0, 0, 255};

struct Point
{
	f32 x, y;
};

void Vertex(f32 x, f32 y, const GXColor& rxColour)
{
	GXPosition2f32(x, y);
	GXColor4u8(rxColour.r, rxColour.g, rxColour.b, rxColour.a);
}

void Rect(f32 fLeft, f32 fBottom, f32 fRight, f32 fTop, const GXColor& rxColour)
{
	GXBegin(GX_QUADS, GX_VTXFMT4, 4);
	Vertex(fLeft, fTop, rxColour);
	Vertex(fRight, fTop, rxColour);
	Vertex(fRight, fBottom, rxColour);
	Vertex(fLeft, fBottom, rxColour);
	GXEnd();
}

void Triangle(const Point (&axCorners)[3], const GXColor& rxColour)
{
	GXBegin(GX_TRIANGLES, GX_VTXFMT4, 3);
	for (const Point& rxCorner : axCorners)
		Vertex(rxCorner.x, rxCorner.y, rxColour);
	GXEnd();
}

// Positions as two floats with an RGBA colour, sent directly (format 4; format 0 adds two float
// texture coordinates); the vertex colour passed through.
void SetUpDrawing()
{
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	for (GXVtxFmt eFormat : {GX_VTXFMT0, GX_VTXFMT4})
	{
		GXSetVtxAttrFmt(eFormat, GX_VA_POS, GX_POS_XY, GX_F32, 0);
		GXSetVtxAttrFmt(eFormat, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
	}
	GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
	GXSetNumChans(1);
	GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	GXSetNumTevStages(1);
	GXSetNumIndStages(0);
	GXSetTevDirect(GX_TEVSTAGE0);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
	GXSetCullMode(GX_CULL_NONE);
}

void Dim()
{
	GXSetBlendMode(GX_BM_BLEND, GX_BL_ZERO, GX_BL_SRCCLR, GX_LO_CLEAR);
	Rect(-320.0f, -240.0f, 320.0f, 240.0f, kxDim);
	GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
}

void UseVertexColour()
{
	GXSetVtxDesc(GX_VA_TEX0, GX_NONE);
	GXSetNumTexGens(0);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
	GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
}

// The vertex colour, its alpha times the glyph's coverage (the sheet's intensity).
void UseGlyphs()
{
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	GXSetNumTexGens(1);
	GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
	GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
	GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
}

void BindSheet(u32 uSheet)
{
	const Host_ROMFontData& rxFont = g_xHostROMFontData;
	GXTexObj xSheet;
	GXInitTexObj(&xSheet, rxFont.m_pucSheets + uSheet * rxFont.m_uSheetSize, rxFont.m_usSheetWidth, rxFont.m_usSheetHeight,
				 GX_TF_I4, GX_CLAMP, GX_CLAMP, GX_FALSE);
	GXInitTexObjLOD(&xSheet, GX_NEAR, GX_NEAR, 0.0f, 0.0f, 0.0f, GX_FALSE, GX_FALSE, GX_ANISO_1);
	GXLoadTexObj(&xSheet, GX_TEXMAP0);
}

// The index of a character on the sheets; '?' for one the font lacks.
u32 GlyphIndex(char c)
{
	const Host_ROMFontData& rxFont = g_xHostROMFontData;
	const u32 uCode = static_cast<u8>(c);
	return (uCode >= rxFont.m_usFirstChar && uCode <= rxFont.m_usLastChar ? uCode : u32('?')) - rxFont.m_usFirstChar;
}

u32 TextWidth(const char* szText)
{
	u32 uWidth = 0;
	for (const char* pc = szText; *pc; ++pc)
		uWidth += g_xHostROMFontData.m_pucWidths[GlyphIndex(*pc)];
	return uWidth;
}

// One glyph's cell with its left edge at x and its baseline at y.
void Glyph(u32 uIndex, f32 x, f32 y)
{
	const Host_ROMFontData& rxFont = g_xHostROMFontData;
	const u32 uCell = uIndex % (u32(rxFont.m_usSheetColumns) * rxFont.m_usSheetRows);
	const f32 fS = f32(uCell % rxFont.m_usSheetColumns * rxFont.m_usCellWidth) / rxFont.m_usSheetWidth;
	const f32 fT = f32(uCell / rxFont.m_usSheetColumns * rxFont.m_usCellHeight) / rxFont.m_usSheetHeight;
	const f32 fS1 = fS + f32(rxFont.m_usCellWidth) / rxFont.m_usSheetWidth;
	const f32 fT1 = fT + f32(rxFont.m_usCellHeight) / rxFont.m_usSheetHeight;
	const f32 fTop = y + rxFont.m_usAscent, fBottom = fTop - rxFont.m_usCellHeight, fRight = x + rxFont.m_usCellWidth;
	GXBegin(GX_QUADS, GX_VTXFMT0, 4);
	const Point axCorners[4] = {{x, fTop}, {fRight, fTop}, {fRight, fBottom}, {x, fBottom}};
	const f32 aafTexCoords[4][2] = {{fS, fT}, {fS1, fT}, {fS1, fT1}, {fS, fT1}};
	for (u32 i = 0; i < 4; ++i)
	{
		Vertex(axCorners[i].x, axCorners[i].y, kxLabel);
		GXTexCoord2f32(aafTexCoords[i][0], aafTexCoords[i][1]);
	}
	GXEnd();
}

// The text centred on (x, y), on whole pixels.
void Label(const char* szText, f32 x, f32 y)
{
	const Host_ROMFontData& rxFont = g_xHostROMFontData;
	const u32 uPerSheet = u32(rxFont.m_usSheetColumns) * rxFont.m_usSheetRows;
	f32 fPen = static_cast<f32>(static_cast<s32>(x - TextWidth(szText) / 2));
	const f32 fBaseline = static_cast<f32>(static_cast<s32>(y - (rxFont.m_usAscent - rxFont.m_usDescent) / 2));
	u32 uBoundSheet = ~0u;
	for (const char* pc = szText; *pc; ++pc)
	{
		const u32 uIndex = GlyphIndex(*pc);
		if (uIndex / uPerSheet != uBoundSheet)
			BindSheet(uBoundSheet = uIndex / uPerSheet);
		Glyph(uIndex, fPen, fBaseline);
		fPen += rxFont.m_pucWidths[uIndex];
	}
}

void Choices(s32 iLit)
{
	UseVertexColour();
	for (u32 i = 0; i < HOST_HBM_NUM_CHOICES; ++i)
	{
		const Host_HBMRect xRect = Host_HBMChoiceRect(i);
		Rect(xRect.m_fLeft, xRect.m_fBottom, xRect.m_fRight, xRect.m_fTop, s32(i) == iLit ? kxLit : kxChoice);
	}
	UseGlyphs();
	for (u32 i = 0; i < HOST_HBM_NUM_CHOICES; ++i)
	{
		const Host_HBMRect xRect = Host_HBMChoiceRect(i);
		Label(Host_HBMChoiceLabel(i), (xRect.m_fLeft + xRect.m_fRight) * 0.5f, (xRect.m_fBottom + xRect.m_fTop) * 0.5f);
	}
}

// An arrow pointing up and to the left, its tip at the pointer, over a dark edge.
void Pointer(const HBMVec2& rxTip)
{
	const f32 x = rxTip.x, y = rxTip.y;
	Triangle({{x - 2.0f, y + 3.0f}, {x - 2.0f, y - 27.0f}, {x + 20.0f, y - 19.0f}}, kxPointerEdge);
	Triangle({{x, y}, {x, y - 22.0f}, {x + 15.0f, y - 16.0f}}, kxPointer);
}
} // namespace

void Host_HBMDrawMenu(const Host_HBMState& rxState)
{
	SetUpDrawing();
	UseVertexColour();
	Dim();
	Choices(rxState.m_iHighlighted);
	UseVertexColour();
	for (u32 c = 0; c < WPAD_MAX_CONTROLLERS; ++c)
		if (rxState.m_abPointerShown[c])
			Pointer(rxState.m_axPointer[c]);
	GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
}
