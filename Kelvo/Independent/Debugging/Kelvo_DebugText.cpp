#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"

#include <cstring>

Kelvo_DebugTextBlock Kelvo_DebugText::s_axDebugTextBlocks[Kelvo_DebugText::kuMaxBlocks];
u32 Kelvo_DebugText::s_uNumTextBlocksUsed = 0;
char Kelvo_DebugText::s_acTextBuffer[Kelvo_DebugText::kuTextBufferSize];
u32 Kelvo_DebugText::s_uNumCharsUsed = 0;

void Kelvo_DebugText::Initialise() { Empty(); }
void Kelvo_DebugText::Reset() { Empty(); }
void Kelvo_DebugText::Shutdown() { Empty(); }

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

// The texts are copied out before the buffer is emptied, since a kept block is added again from them.
void Kelvo_DebugText::RenderAll()
{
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
