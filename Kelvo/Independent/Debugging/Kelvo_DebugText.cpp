#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"

#include <cmath>
#include <cstring>

#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

Kelvo_DebugTextBlock Kelvo_DebugText::s_axDebugTextBlocks[Kelvo_DebugText::kuMaxBlocks];
u32 Kelvo_DebugText::s_uNumTextBlocksUsed = 0;
char Kelvo_DebugText::s_acTextBuffer[Kelvo_DebugText::kuTextBufferSize];
u32 Kelvo_DebugText::s_uNumCharsUsed = 0;
s32 Kelvo_DebugText::s_iFontTextureIndex = -1;

namespace
{
// The atlas: 16 cells of 16 texels a side, each glyph one texel in from its cell's corner.
constexpr f32 kfAtlasSize = 256.0f;
constexpr u32 kuCellsPerRow = 16;
constexpr f32 kfCellSize = 16.0f;
} // namespace

void Kelvo_DebugText::Initialise()
{
	RegisterAtlas();
	Empty();
}

void Kelvo_DebugText::Reset()
{
	Empty();
	RegisterAtlas();
}

void Kelvo_DebugText::Shutdown() { Empty(); }

void Kelvo_DebugText::RegisterAtlas()
{
	s_iFontTextureIndex =
		Kelvo_Texture_Management::AddTextureWithResetGroup(FontFilename, Kelvo_Texture_Management::kuPersistentResetGroup, nullptr);
}

void Kelvo_DebugText::Empty()
{
	s_uNumTextBlocksUsed = 0;
	s_uNumCharsUsed = 0;
}

u32 Kelvo_DebugText::ChooseBlock(s32 iFormatFlags)
{
	const s32 iIdentifier = iFormatFlags & kiIdentifierMask;
	if (iIdentifier != 0)
		for (u32 i = 0; i < s_uNumTextBlocksUsed; ++i)
			if ((s_axDebugTextBlocks[i].iFormatFlags & kiIdentifierMask) == iIdentifier)
				return i;
	return s_uNumTextBlocksUsed;
}

void Kelvo_DebugText::FillBlock(u32 uBlock, u32 uX, u32 uY, u32 uColour, s32 iFormatFlags, const char* szText,
								u32 uLength)
{
	if ((static_cast<u32>(iFormatFlags) >> kuFramesShift) == 0)
		iFormatFlags |= static_cast<s32>(1u << kuFramesShift);
	s_axDebugTextBlocks[uBlock] = Kelvo_DebugTextBlock{uX, uY, uColour, iFormatFlags, szText};
	s_uNumCharsUsed += uLength + 1;
	if (uBlock == s_uNumTextBlocksUsed)
		++s_uNumTextBlocksUsed;
}

// Whole pixels (halves away from zero) less half a pixel, so that each texel of a glyph covers one
// pixel; spaces draw nothing but take their place.
void Kelvo_DebugText::DrawBlock(const Kelvo_DebugTextBlock& rxBlock)
{
	const f32 fLength = static_cast<f32>(std::strlen(rxBlock.szText));
	f32 fX = kfCharWidth * static_cast<f32>(rxBlock.uX), fY = kfCharHeight * static_cast<f32>(rxBlock.uY);
	if (rxBlock.iFormatFlags & kiRightAlign)
		fX -= kfCharWidth * fLength;
	else if (rxBlock.iFormatFlags & kiCentre)
		fX -= kfCharWidth * fLength * 0.5f;
	fX = std::round(fX) - 0.5f;
	fY = std::round(fY) - 0.5f;
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.Colour = rxBlock.uColour;
	rxQuad.TextureIndex = s_iFontTextureIndex;
	rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_NORMAL;
	for (const char* pc = rxBlock.szText; *pc; ++pc, fX += kfCharWidth)
	{
		const u32 uCode = static_cast<u8>(*pc);
		if (uCode == ' ')
			continue;
		rxQuad.SetRectXY(fX, fY, kfCharWidth, kfCharHeight);
		rxQuad.SetRectUV((static_cast<f32>(uCode % kuCellsPerRow) * kfCellSize + 1.0f) / kfAtlasSize,
						 (static_cast<f32>(uCode / kuCellsPerRow) * kfCellSize + 1.0f) / kfAtlasSize,
						 kfCharWidth / kfAtlasSize, kfCharHeight / kfAtlasSize);
		rxQuad.Render(true);
	}
}

// The texts are copied out before the buffer is emptied, since a kept block is added again from them:
// as they stand, through "%s", so that a '%' in a text is never expanded a second time.
void Kelvo_DebugText::RenderAll()
{
	Kelvo_Render::Platform_AllowFullScreenRendering();
	Kelvo_Render::Overlay.m_bNonRotated = true;
	for (u32 i = s_uNumTextBlocksUsed; i-- > 0;)
		DrawBlock(s_axDebugTextBlocks[i]);
	Kelvo_Render::Platform_FlushDisplay();

	Kelvo_DebugTextBlock axDrawn[kuMaxBlocks];
	char acText[kuTextBufferSize];
	const u32 uDrawn = s_uNumTextBlocksUsed;
	std::memcpy(acText, s_acTextBuffer, s_uNumCharsUsed);
	for (u32 i = 0; i < uDrawn; ++i)
	{
		axDrawn[i] = s_axDebugTextBlocks[i];
		axDrawn[i].szText = acText + (s_axDebugTextBlocks[i].szText - s_acTextBuffer);
	}
	Empty();
	for (u32 i = 0; i < uDrawn; ++i)
	{
		const u32 uFramesLeft = (static_cast<u32>(axDrawn[i].iFormatFlags) >> kuFramesShift) - 1;
		if (uFramesLeft == 0)
			continue;
		const s32 iFlags = static_cast<s32>((static_cast<u32>(axDrawn[i].iFormatFlags) & 0x00FFFFFFu) |
											(uFramesLeft << kuFramesShift));
		AddTextBlock(axDrawn[i].uX, axDrawn[i].uY, axDrawn[i].uColour, iFlags, "%s", axDrawn[i].szText);
	}
}
