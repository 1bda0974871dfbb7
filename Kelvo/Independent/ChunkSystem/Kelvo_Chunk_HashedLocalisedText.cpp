/*
 * Turns a chunk of hashed strings into a text page in two passes over one body held in memory.
 * ReadLayout finds the page ID and the room for characters, CheckStrings walks the strings without
 * storing them, and only then is the page allocated and filled by AddStrings. Both walks take the
 * cursor by value, so each starts at the first string.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_HashedLocalisedText.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText_Page.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_HashedLocalisedText, KELVO_CHUNK_HASHEDLOCALISEDTEXT);

namespace
{
struct PageLayout
{
	u32 m_uPageID;
	u32 m_uNumBytes; // the page's character bytes
};

// Checks every string: a length of at least 1, characters in the body and within the page's
// character bytes; from version 1, the trailing bytes within the body too.
bool CheckStrings(Kelvo_BE_Cursor xCursor, s32 iCount, const PageLayout& rxLayout, bool bHasTrailer)
{
	u64 uCharacterBytes = 0;
	for (s32 i = 0; i < iCount; ++i)
	{
		xCursor.Skip(sizeof(u32));
		const u32 uLength = xCursor.ReadU32();
		// A running 64-bit total, since AddStrings packs the strings end to end in one buffer:
		// lengths 3 and 5 need 16 bytes.
		uCharacterBytes += u64(uLength) * sizeof(char16_t);
		if (xCursor.Failed() || uLength == 0 || !xCursor.TakeArray(uLength, sizeof(char16_t)) ||
			uCharacterBytes > rxLayout.m_uNumBytes)
			return false;
	}
	return !bHasTrailer || xCursor.Skip(xCursor.ReadU32());
}

// Makes no checks of its own, so CheckStrings must have passed: a length of 0 would put the
// terminator outside the string.
void AddStrings(Kelvo_BE_Cursor xCursor, s32 iCount, Kelvo_HashedLocalisedText_Page& rxPage)
{
	char16_t* pwcBuffer = rxPage.GetStringBuffer();
	for (s32 i = 0; i < iCount; ++i)
	{
		const u32 uHash = xCursor.ReadU32();
		const u32 uLength = xCursor.ReadU32();
		for (u32 c = 0; c < uLength; ++c)
			pwcBuffer[c] = xCursor.ReadChar16();
		pwcBuffer[uLength - 1] = 0;
		rxPage.AddString(uHash, pwcBuffer);
		pwcBuffer += uLength;
	}
}

// The page ID and character bytes, from the body or (version 0) from the chunk's size.
bool ReadLayout(Kelvo_BE_Cursor& rxCursor, const Kelvo_Chunk_HashedLocalisedText& rxHeader, PageLayout& rxLayout)
{
	const s32 iCount = rxHeader.m_iNumberOfStrings;
	if (rxHeader.Version >= 1)
	{
		rxLayout.m_uPageID = rxCursor.ReadU32();
		rxLayout.m_uNumBytes = rxCursor.ReadU32();
		return rxCursor.Ok() && rxLayout.m_uNumBytes <= rxCursor.Remaining();
	}
	rxLayout.m_uPageID = Kelvo_Chunk_HashedLocalisedText::DEFAULT_PAGE_ID;
	// Each string has a 4-byte hash and a 4-byte length: 3 strings in a 60-byte body leave 36
	// bytes of characters.
	const u64 uPrefixes = u64(iCount) * 8;
	if (uPrefixes > rxCursor.Remaining())
		return false;
	rxLayout.m_uNumBytes = u32(rxCursor.Remaining() - uPrefixes);
	return true;
}
} // namespace

bool Kelvo_Chunk_HashedLocalisedText::Process(int iFileHandle)
{
	const s32 iCount = m_iNumberOfStrings;
	if (iCount == 0)
		return false;
	Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	PageLayout xLayout{};
	// The sign is tested before the cast, and dividing the bytes left avoids a product that could
	// overflow; ReadLayout relies on a count that is not negative.
	if (!xBody.IsValid() || iCount < 0 || u32(iCount) > xCursor.Remaining() / 8 || !ReadLayout(xCursor, *this, xLayout))
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk HTXT: %d strings cannot fit its %u bytes", iCount, xBody.GetSize());
		return false;
	}
	if (!CheckStrings(xCursor, iCount, xLayout, Version >= 1))
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk HTXT: a string runs past its page or its chunk");
		return false;
	}
	Kelvo_HashedLocalisedText_Page* pxPage = Kelvo_HashedLocalisedText::AllocateStorage(xLayout.m_uPageID, iCount, xLayout.m_uNumBytes);
	if (!pxPage)
		return false;
	AddStrings(xCursor, iCount, *pxPage);
	return true;
}
