#pragma once
// The engine's owned narrow string: a heap buffer with its length in characters and the bytes
// allocated for it. A string without storage has a null buffer and both counts 0; assigning text,
// even empty text, gives it storage of length + 1 bytes (the chunk stream writes the two apart).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_String
{
public:
	Kelvo_String() = default;
	Kelvo_String(const char* szText);
	Kelvo_String(const Kelvo_String& rxOther);
	~Kelvo_String();

	// Copies the text; null releases the storage. Assigning the string's own buffer changes nothing,
	// and any text within it is copied before the old buffer goes.
	Kelvo_String& operator=(const char* szText);
	Kelvo_String& operator=(const Kelvo_String& rxOther);

	// Empty (no storage, or no characters) equals empty; empty sorts before non-empty; otherwise the
	// byte-wise comparison, letter case folded when asked. Returns -1, 0 or 1.
	int Compare(const Kelvo_String& rxOther, bool bIgnoreCase) const;

	// Rewrites the text as a disc path: '/' becomes '\', leading separators are dropped and runs of
	// separators become one. The string is replaced only when the result differs from it other than
	// by letter case.
	void TidyFilename();

	bool IsEmpty() const { return !Buffer || !Buffer[0]; }

	char* Buffer = nullptr;
	u32 LengthInCharacters = 0;
	u32 MemoryAllocatedInBytes = 0;

private:
	void Release();
	void Take(char* szBuffer, u32 uLength);
};
