#pragma once
// Debug text: short printf-formatted strings shown over the frame in character cells, each for one or
// more frames. At most 32 blocks a frame, their texts sharing a 1024-byte buffer; a block beyond that,
// or text once the buffer is full, is dropped silently, and a text too long for what is left is cut.
//
// The renderer's end of frame calls RenderAll, which draws the blocks, empties the table and keeps
// the blocks with frames left for the next frame. Drawing the font atlas comes with the renderer's
// overlays; until then RenderAll keeps the bookkeeping and draws nothing. Main thread only.
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugTextBlock.h"

class Kelvo_DebugText
{
public:
	static constexpr u32 kuMaxBlocks = 32;
	static constexpr u32 kuTextBufferSize = 1024;
	static constexpr s32 kiIdentifierMask = 0x00FF0000;
	static constexpr u32 kuFramesShift = 24;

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
	// At the end of the frame: the blocks are drawn, then those with frames left are kept.
	static void RenderAll();

	static u32 GetNumberOfBlocks() { return s_uNumTextBlocksUsed; }
	static const Kelvo_DebugTextBlock& GetBlock(u32 uIndex) { return s_axDebugTextBlocks[uIndex]; }

	static Kelvo_DebugTextBlock s_axDebugTextBlocks[kuMaxBlocks];
	static u32 s_uNumTextBlocksUsed;
	static char s_acTextBuffer[kuTextBufferSize];
	static u32 s_uNumCharsUsed;

private:
	// The block with the flags' identifier when one is in use, else the next free one.
	static u32 ChooseBlock(s32 iFormatFlags);
	static void FillBlock(u32 uBlock, u32 uX, u32 uY, u32 uColour, s32 iFormatFlags, const char* szText, u32 uLength);
	static void Empty();
};
