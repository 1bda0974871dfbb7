/*
 * Gives a string sole ownership of its heap text. A change of text builds a complete new buffer
 * first and hands it to Take, which releases the old one and records the new length and size, so
 * the three fields change together.
 */
#include "Kelvo/Independent/Core/Kelvo_String.h"

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_CharClass.h"

namespace
{
char* CopyOf(const char* szText, u32 uLength)
{
	char* szCopy = new char[uLength + 1];
	std::memcpy(szCopy, szText, uLength);
	szCopy[uLength] = 0;
	return szCopy;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
} // namespace

Kelvo_String::Kelvo_String(const char* szText) { *this = szText; }

// The assignment compares and releases Buffer, so it relies on the member initialiser having made
// it null.
Kelvo_String::Kelvo_String(const Kelvo_String& rxOther) { *this = rxOther.Buffer; }

Kelvo_String::~Kelvo_String() { Release(); }

Kelvo_String& Kelvo_String::operator=(const char* szText)
{
	if (szText == Buffer)
		return *this;
	if (!szText)
	{
		Release();
		return *this;
	}
	const u32 uLength = static_cast<u32>(std::strlen(szText));
	Take(CopyOf(szText, uLength), uLength);
	return *this;
}

Kelvo_String& Kelvo_String::operator=(const Kelvo_String& rxOther) { return *this = rxOther.Buffer; }

int Kelvo_String::Compare(const Kelvo_String& rxOther, bool bIgnoreCase) const
{
	if (IsEmpty() || rxOther.IsEmpty())
		return IsEmpty() == rxOther.IsEmpty() ? 0 : (IsEmpty() ? -1 : 1);
	return Kelvo_CharClass::CompareText(Buffer, rxOther.Buffer, bIgnoreCase);
}

void Kelvo_String::TidyFilename()
{
	if (!Buffer)
		return;
	// Each character read writes at most one, so the old length is room enough. The text //a/\b
	// becomes a\b, while a separator at the end stays as a single one.
	char* szTidy = new char[LengthInCharacters + 1];
	u32 uLength = 0;
	for (const char* p = Buffer; *p; ++p)
	{
		if (!IsSeparator(*p))
			szTidy[uLength++] = *p;
		else if (uLength > 0 && szTidy[uLength - 1] != '\\')
			szTidy[uLength++] = '\\';
	}
	szTidy[uLength] = 0;
	if (Kelvo_CharClass::CompareText(szTidy, Buffer, true) != 0)
		Take(szTidy, uLength);
	else
		delete[] szTidy;
}

void Kelvo_String::Release()
{
	delete[] Buffer;
	Buffer = nullptr;
	LengthInCharacters = 0;
	MemoryAllocatedInBytes = 0;
}

void Kelvo_String::Take(char* szBuffer, u32 uLength)
{
	Release();
	Buffer = szBuffer;
	LengthInCharacters = uLength;
	MemoryAllocatedInBytes = uLength + 1;
}
