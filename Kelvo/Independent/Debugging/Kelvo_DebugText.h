#pragma once
// Debug text: short printf-formatted strings shown over the frame in character cells, each for one or
// more frames. At most 32 blocks a frame, their texts sharing a 1024-byte buffer; a block beyond that,
// or text once the buffer is full, is dropped silently, and a text too long for what is left is cut.
//
// The renderer's end of frame calls RenderAll, which draws the blocks, empties the table and keeps
// the blocks with frames left for the next frame. Text is drawn in a fixed pitch of 10 x 14 pixels
// from the font atlas "\tools\font.dds" (registered in the persistent reset group): 256 x 256 texels
// of 16 x 16 cells, cell = character code (row code / 16, column code % 16), each glyph the 10 x 14
// texels one texel right of and below its cell's corner; one overlay quad a character, no wrapping.
// Main thread only.
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugTextBlock.h"

class Kelvo_DebugText
{
public:
	static constexpr u32 kuMaxBlocks = 32;
	static constexpr u32 kuTextBufferSize = 1024;
	static constexpr s32 kiIdentifierMask = 0x00FF0000;
	static constexpr u32 kuFramesShift = 24;
	static constexpr s32 kiRightAlign = 0x1;
	static constexpr s32 kiCentre = 0x2;
	static constexpr f32 kfCharWidth = 10.0f;
	static constexpr f32 kfCharHeight = 14.0f;
	static constexpr const char* FontFilename = "\\tools\\font.dds";

	static void Initialise();
	static void Reset();
	static void Shutdown();

	template <typename... T>
	static void AddTextBlock(u32 uX, u32 uY, u32 uColour, s32 iFormatFlags, const char* szFormat, const T&... rxArgs)
	{
		const u32 uBlock = ChooseBlock(iFormatFlags);
		if (uBlock >= kuMaxBlocks || s_uNumCharsUsed >= kuTextBufferSize)
			return;
		char* szText = s_acTextBuffer + s_uNumCharsUsed;
		const u32 uLength = Kelvo_PrintfToBfr(szText, szFormat, kuTextBufferSize - s_uNumCharsUsed, true, rxArgs...);
		FillBlock(uBlock, uX, uY, uColour, iFormatFlags, szText, uLength);
	}
	// At the end of the frame: the blocks are drawn (the last added first), then those with frames
	// left are kept.
	static void RenderAll();

	static u32 GetNumberOfBlocks() { return s_uNumTextBlocksUsed; }
	static const Kelvo_DebugTextBlock& GetBlock(u32 uIndex) { return s_axDebugTextBlocks[uIndex]; }

	static Kelvo_DebugTextBlock s_axDebugTextBlocks[kuMaxBlocks];
	static u32 s_uNumTextBlocksUsed;
	static char s_acTextBuffer[kuTextBufferSize];
	static u32 s_uNumCharsUsed;
	static s32 s_iFontTextureIndex;

private:
	// The block with the flags' identifier when one is in use, else the next free one.
	static u32 ChooseBlock(s32 iFormatFlags);
	static void FillBlock(u32 uBlock, u32 uX, u32 uY, u32 uColour, s32 iFormatFlags, const char* szText, u32 uLength);
	static void Empty();
	static void RegisterAtlas();
	static void DrawBlock(const Kelvo_DebugTextBlock& rxBlock);
};
