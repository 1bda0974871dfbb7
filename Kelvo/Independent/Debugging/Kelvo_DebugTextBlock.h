#pragma once
// One string of debug text on screen: its cell (column, row), colour (alpha in the top byte), format
// flags and its text in the shared buffer. Flags: bit 0 right-aligns at the column, bit 1 (without
// bit 0) centres on it, bits 16 to 23 an identifier (0 for none), bits 24 to 31 the frames it is
// still to be drawn.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_DebugTextBlock
{
public:
	u32 uX;
	u32 uY;
	u32 uColour;
	s32 iFormatFlags;
	const char* szText;
};
