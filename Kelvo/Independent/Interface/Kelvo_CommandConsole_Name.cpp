/*
 * Folds case through Kelvo_CharClass one character at a time, while the key comes from a narrowed
 * copy that is then hashed. Nothing is allocated or kept between calls.
 */
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_Name.h"

#include "Kelvo/Independent/Core/Kelvo_CharClass.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"

u32 Kelvo_CommandConsole_Name::GetKey(const char16_t* wszName)
{
	char szNarrow[MAX_NAME_CHARS + 1];
	Kelvo_PrintfToBfr(szNarrow, "%S", MAX_NAME_CHARS + 1, true, wszName);
	return Kelvo_GetHashID(szNarrow);
}

int Kelvo_CommandConsole_Name::Compare(const char16_t* wszA, const char16_t* wszB)
{
	for (;; ++wszA, ++wszB)
	{
		const char16_t a = Kelvo_CharClass::ToLower(*wszA), b = Kelvo_CharClass::ToLower(*wszB);
		if (a != b)
			return a < b ? -1 : 1;
		// Both names end together here. Had only one ended, its zero would have differed above, so
		// "a.b" sorts before "a.bc".
		if (!a)
			return 0;
	}
}

bool Kelvo_CommandConsole_Name::StartsWith(const char16_t* wszName, const char16_t* wszPrefix)
{
	for (; *wszPrefix; ++wszName, ++wszPrefix)
	{
		// A name shorter than the prefix fails at its own terminator, so it is not read past its
		// end.
		if (Kelvo_CharClass::ToLower(*wszName) != Kelvo_CharClass::ToLower(*wszPrefix))
			return false;
	}
	return true;
}

u32 Kelvo_CommandConsole_Name::Length(const char16_t* wszText)
{
	u32 uLength = 0;
	while (wszText[uLength])
		++uLength;
	return uLength;
}

void Kelvo_CommandConsole_Name::Widen(const char* szName, char16_t* wszBuffer)
{
	Kelvo_PrintfToBfr(wszBuffer, u"%S", MAX_NAME_CHARS + 1, true, szName);
}
