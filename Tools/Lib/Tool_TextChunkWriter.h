#pragma once
// Writes the text chunks: "LTXT" (a table of strings of one language) and "HTXT" (a page of strings
// keyed by name hash). Each string is written as its length in 16-bit characters with its terminator,
// then its characters and a 0.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

struct Tool_HashedString
{
	u32 m_uHash;
	std::u16string m_xText;
};

class Tool_TextChunkWriter
{
public:
	// Version 3 is the current language's table; version 4 names iLanguage in its body.
	static void WriteLocalText(Tool_ChunkWriter& rxWriter, s32 iVersion, s32 iLanguage,
							   const std::vector<std::u16string>& axStrings);
	// Version 0 carries neither page ID nor sizes; from version 1 the page ID, the character bytes and
	// a trailer of uTrailerBytes bytes.
	static void WriteHashedText(Tool_ChunkWriter& rxWriter, s32 iVersion, u32 uPageID,
								const std::vector<Tool_HashedString>& axStrings, u32 uTrailerBytes = 0);
	// One string: its length with the terminator, its characters, a 0.
	static void WriteCountedString(Tool_ChunkWriter& rxWriter, const std::u16string& xText);
};
