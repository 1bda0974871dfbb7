#pragma once
// The console's ROM font, for debug text: a fixed set of characters on texture sheets, loaded into a
// buffer the caller provides. Here it holds the characters 0x20 to 0xFF of a Latin (non-Japanese)
// encoding, made at build time from a Debian font (Host/OS/Host_ROMFontData.h).
//
// The loaded font begins with its header; the width table and the sheets follow it in the same
// buffer, at the offsets the header gives from its own start.
#include "Host/OS/OSTypes.h"

constexpr u16 OS_FONT_ENCODE_ANSI = 0;
constexpr u16 OS_FONT_ENCODE_SJIS = 1;
// The buffer the loaded font needs for each encoding (32-byte aligned).
constexpr u32 OS_FONT_SIZE_ANSI = 131360;
constexpr u32 OS_FONT_SIZE_SJIS = 0x120F00;

struct OSFontHeader
{
	u16 fontType;	 // the encoding
	u16 firstChar;	 // first character code on the sheets
	u16 lastChar;	 // last
	u16 invalChar;	 // shown for a code outside them
	u16 ascent;		 // texels above the baseline
	u16 descent;	 // texels below it
	u16 width;		 // the widest character's advance
	u16 leading;	 // line spacing, in texels
	u16 cellWidth;	 // a character's cell on a sheet
	u16 cellHeight;
	u32 sheetSize;	 // bytes of one sheet
	u16 sheetFormat; // texel format of the sheets (GX_TF_I4)
	u16 sheetColumn; // cells across a sheet
	u16 sheetRow;	 // cells down a sheet
	u16 sheetWidth;	 // texels
	u16 sheetHeight;
	u16 widthTable;	 // offset of the advance table (one byte a character) from the header's start
	u32 sheetImage;	 // offset of the first sheet (32-byte aligned) from the header's start
	u32 sheetFullSize; // bytes of all sheets
};

// The console's font encoding: OS_FONT_ENCODE_ANSI here.
u16 OSGetFontEncode();
// Loads the font into the buffer (OS_FONT_SIZE_ANSI bytes, 32-byte aligned) and keeps it as the
// font that OSGetFontTexture reads. FALSE when the buffer is null.
BOOL OSInitFont(OSFontHeader* pxFontData);
// The character at szString: its sheet image, the top-left texel of its cell on it and its advance in
// texels. Returns the text after the character (a null or empty text: itself, nothing set).
const char* OSGetFontTexture(const char* szString, void** ppImage, s32* piX, s32* piY, s32* piWidth);
