/*
 * Replaces the text store's strings with a table in the current language. Process works out the
 * table's language, bounds the count, and walks the strings twice: CheckStrings proves every
 * length, then AddStrings copies without further checks. The store is not touched until the first
 * walk has passed.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_LocalText.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_LocalText, KELVO_CHUNK_LOCALTEXT);

namespace
{
// Checks every string of the table: a length of at least 1 whose characters lie in the body.
bool CheckStrings(Kelvo_BE_Cursor xCursor, s32 iCount, int iFileHandle)
{
	// The cursor is a copy, so the caller's stays at the first string for AddStrings.
	for (s32 i = 0; i < iCount; ++i)
	{
		const u32 uLength = xCursor.ReadU32();
		// Zero is refused because AddStrings writes a terminator at uLength - 1.
		if (xCursor.Failed() || uLength == 0 || !xCursor.TakeArray(uLength, sizeof(char16_t)))
		{
			Kelvo_LogChunkFault(iFileHandle, "chunk LTXT: string %d has a bad length", i);
			return false;
		}
	}
	return true;
}

void AddStrings(Kelvo_BE_Cursor xCursor, s32 iCount, char16_t* pwcBuffer)
{
	for (s32 i = 0; i < iCount; ++i)
	{
		const u32 uLength = xCursor.ReadU32();
		for (u32 c = 0; c < uLength; ++c)
			pwcBuffer[c] = xCursor.ReadChar16();
		pwcBuffer[uLength - 1] = 0;
		Kelvo_LocalisedText::AddString(i, pwcBuffer);
		// The strings lie back to back in the one buffer.
		pwcBuffer += uLength;
	}
}
} // namespace

bool Kelvo_Chunk_LocalText::Process(int iFileHandle)
{
	if (Version < 3 || Version > 4)
		return false;
	Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	const s32 iLanguage = Version == 4 ? xCursor.ReadS32() : s32(Kelvo_LocalisedText::GetCurrentLanguage());
	if (!xBody.IsValid() || xCursor.Failed())
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk LTXT: its body is cut short");
		return false;
	}
	if (iLanguage != s32(Kelvo_LocalisedText::GetCurrentLanguage()))
		return false;
	const s32 iCount = NumEntries;
	// Each entry has at least its 4-byte length, so 100 bytes can hold no more than 25 entries.
	if (iCount < 0 || u32(iCount) > xCursor.Remaining() / sizeof(u32))
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk LTXT: %d entries cannot fit its %u bytes", iCount, xBody.GetSize());
		return false;
	}
	if (!CheckStrings(xCursor, iCount, iFileHandle))
		return false;
	// What remains after the lengths is characters: strings of 3 and 5 leave 24 bytes, less 8 for
	// two lengths, so 16 bytes for eight characters.
	const u32 uBufferBytes = u32(xCursor.Remaining()) - u32(iCount) * sizeof(u32);
	if (!Kelvo_LocalisedText::AllocateStringPtrArray(u32(iCount)))
		return false;
	char16_t* pwcBuffer = Kelvo_LocalisedText::AllocateStringBuffer(uBufferBytes);
	if (!pwcBuffer)
		return false;
	AddStrings(xCursor, iCount, pwcBuffer);
	return true;
}
