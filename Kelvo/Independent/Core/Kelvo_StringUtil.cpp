/*
 * Turns text into numbers and booleans, and trims, copies, compares and splits strings. The public
 * narrow and wide parser overloads only forward to shared templates, which skip spaces, read the
 * value, check where reading stopped and write the caller's result as their last step, so a failed
 * parse leaves it untouched. The in-place trim builds on the const one, and the suffix test on the
 * prefix test. No state is kept between calls.
 */
#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_CharClass.h"

using namespace Kelvo_CharClass;

namespace
{
template <typename CHAR> const CHAR* SkipSpaces(const CHAR* p)
{
	while (IsSpace(*p))
		++p;
	return p;
}

// Where a number stops: the end of the text or a space.
template <typename CHAR> bool EndsHere(CHAR c) { return !c || IsSpace(c); }

// Takes one sign at most: in "--5" the second '-' is left for the caller, which then finds no
// digit and fails.
template <typename CHAR> const CHAR* ReadSign(const CHAR* p, bool& rbNegative)
{
	rbNegative = *p == '-';
	return *p == '-' || *p == '+' ? p + 1 : p;
}

// At least one digit of the base, accumulated modulo 2^32 (the console never checked for overflow,
// and unsigned arithmetic keeps the wrap defined). Returns where reading stopped, null without digits.
template <typename CHAR> const CHAR* ReadDigits(const CHAR* p, bool bHex, u32& ruValue)
{
	const CHAR* pStart = p;
	for (;; ++p)
	{
		const int iDigit = bHex ? HexValue(*p) : (IsDigit(*p) ? *p - '0' : -1);
		if (iDigit < 0)
			break;
		// In base 10, "4294967297" wraps to 1.
		ruValue = ruValue * (bHex ? 16u : 10u) + static_cast<u32>(iDigit);
	}
	return p == pStart ? nullptr : p;
}

// For "-0x10 rest" the sign is noted, the prefix selects base 16, the digits give 16, the space
// ends the number and the result is -16.
template <typename CHAR> bool ParseInt(const CHAR* p, int* piResult, bool bHex)
{
	if (!p || !*p)
		return false;
	bool bNegative;
	p = ReadSign(SkipSpaces(p), bNegative);
	// p[1] is read only once p[0] is '0', so the look-ahead cannot pass the terminator. A lone "0"
	// goes through, "010" is refused in decimal but gives 16 when bHex is set, and "0x" alone
	// fails later for want of digits.
	if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
	{
		bHex = true;
		p += 2;
	}
	else if (p[0] == '0' && IsDigit(p[1]) && !bHex)
		return false;
	u32 uValue = 0;
	p = ReadDigits(p, bHex, uValue);
	// "12 abc" gives 12, while "12abc" is refused.
	if (!p || !EndsHere(*p))
		return false;
	*piResult = static_cast<int>(bNegative ? 0u - uValue : uValue);
	return true;
}

template <typename CHAR> bool ParseFloat(const CHAR* p, float* pfResult)
{
	if (!p || !*p)
		return false;
	bool bNegative;
	p = ReadSign(SkipSpaces(p), bNegative);
	if (!IsDigit(*p) && *p != '.')
		return false;
	float fTotal = 0.0f;
	for (; IsDigit(*p); ++p)
		fTotal = fTotal * 10.0f + static_cast<float>(*p - '0');
	if (*p == '.')
	{
		// The weight shrinks tenfold per digit: "1.25" is 1 + 2 x 0.1 + 5 x 0.01.
		float fScale = 0.1f;
		for (++p; IsDigit(*p); ++p, fScale *= 0.1f)
			fTotal += static_cast<float>(*p - '0') * fScale;
	}
	// Only a lower-case 'f' is taken, so "1.5F" fails the end check below.
	if (*p == 'f')
		++p;
	if (!EndsHere(*p))
		return false;
	*pfResult = bNegative ? -fTotal : fTotal;
	return true;
}

// Only the text is lowered, so szWord must already be lower case. A text shorter than the word
// fails in the loop, because its terminator differs from the word's next character; a longer one
// fails at the final test.
template <typename CHAR> bool EqualsIgnoringCase(const CHAR* p, const char* szWord)
{
	for (; *szWord; ++p, ++szWord)
		if (ToLower(*p) != static_cast<CHAR>(*szWord))
			return false;
	return !*p;
}

template <typename CHAR> bool ParseBool(const CHAR* p, bool* pbResult)
{
	if (!p || !*p)
		return false;
	p = SkipSpaces(p);
	// The order matters: the index decides the result, the first two words meaning true. Unlike
	// the number parsers, a trailing space makes the match fail.
	const char* const aszWords[] = {"1", "true", "0", "false"};
	for (int i = 0; i < 4; ++i)
	{
		if (EqualsIgnoringCase(p, aszWords[i]))
		{
			*pbResult = i < 2;
			return true;
		}
	}
	return false;
}

u32 Length(const char16_t* wsz)
{
	u32 uLength = 0;
	while (wsz[uLength])
		++uLength;
	return uLength;
}

bool SameChar(char a, char b, bool bIgnoreCase) { return bIgnoreCase ? ToLower(a) == ToLower(b) : a == b; }
} // namespace

bool Kelvo_StringUtil::GetIntValue(const char* szText, int* piResult, bool bHexWithoutPrefix)
{
	return ParseInt(szText, piResult, bHexWithoutPrefix);
}

bool Kelvo_StringUtil::GetIntValue(const char16_t* wszText, int* piResult, bool bHexWithoutPrefix)
{
	return ParseInt(wszText, piResult, bHexWithoutPrefix);
}

bool Kelvo_StringUtil::GetFloatValue(const char* szText, float* pfResult) { return ParseFloat(szText, pfResult); }

bool Kelvo_StringUtil::GetFloatValue(const char16_t* wszText, float* pfResult) { return ParseFloat(wszText, pfResult); }

bool Kelvo_StringUtil::GetBoolValue(const char* szText, bool* pbResult) { return ParseBool(szText, pbResult); }

bool Kelvo_StringUtil::GetBoolValue(const char16_t* wszText, bool* pbResult) { return ParseBool(wszText, pbResult); }

const char16_t* Kelvo_StringUtil::StripWhitespace(const char16_t* wszText, u32 uFlags, u32* puLength)
{
	u32 uLength = 0;
	if (wszText)
	{
		if (uFlags & STRIP_LEADING)
			wszText = SkipSpaces(wszText);
		// Measured after the leading skip, so the length counts from the returned pointer: "  ab "
		// with both flags gives "ab" and 2.
		uLength = Length(wszText);
		if (uFlags & STRIP_TRAILING)
			while (uLength && IsSpace(wszText[uLength - 1]))
				--uLength;
	}
	if (puLength)
		*puLength = uLength;
	return wszText;
}

char16_t* Kelvo_StringUtil::StripWhitespace(char16_t* wszText, u32 uFlags)
{
	u32 uLength;
	// Casting const away is sound because the result points into the caller's own writable buffer.
	// It may lie past the buffer's start, so the caller must keep the original pointer if it has
	// to free it.
	char16_t* wszKept = const_cast<char16_t*>(StripWhitespace(static_cast<const char16_t*>(wszText), uFlags, &uLength));
	if (wszKept)
		wszKept[uLength] = 0;
	return wszKept;
}

char16_t* Kelvo_StringUtil::Duplicate(const char16_t* wszText)
{
	if (!wszText)
		return nullptr;
	const u32 uLength = Length(wszText);
	char16_t* wszCopy = new char16_t[uLength + 1];
	// The extra character carries the terminator over with the text.
	std::memcpy(wszCopy, wszText, (uLength + 1) * sizeof(char16_t));
	return wszCopy;
}

// The text itself is not modified: the closing quote stays in place, and only *puLength tells
// where the kept part ends.
const char16_t* Kelvo_StringUtil::StripQuotes(const char16_t* wszText, u32* puLength)
{
	if (!wszText)
		return wszText;
	const u32 uLength = puLength ? *puLength : Length(wszText);
	// The minimum of two keeps a lone quote from counting as both the opening and the closing one.
	if (uLength < 2 || wszText[0] != '"' || wszText[uLength - 1] != '"')
		return wszText;
	for (u32 i = 1; i < uLength - 1; ++i)
		if (wszText[i] == '"')
			return wszText;
	if (puLength)
		*puLength = uLength - 2;
	return wszText + 1;
}

bool Kelvo_StringUtil::StartsWith(const char* szText, const char* szPrefix, bool bIgnoreCase)
{
	if (!szText || !szPrefix)
		return false;
	// An empty prefix matches any text that is not null.
	for (; *szPrefix; ++szText, ++szPrefix)
		if (!*szText || !SameChar(*szText, *szPrefix, bIgnoreCase))
			return false;
	return true;
}

bool Kelvo_StringUtil::EndsWith(const char* szText, const char* szSuffix, bool bIgnoreCase)
{
	if (!szText || !szSuffix)
		return false;
	const size_t uTextLength = std::strlen(szText);
	const size_t uSuffixLength = std::strlen(szSuffix);
	// The length test comes first so that the offset cannot wrap below zero. For "foo.txt" and
	// ".txt" the comparison starts at offset 3, where exactly the suffix's length remains.
	return uSuffixLength <= uTextLength && StartsWith(szText + uTextLength - uSuffixLength, szSuffix, bIgnoreCase);
}

bool Kelvo_StringUtil::Contains(const char* szText, const char* szPart, int* piOffset)
{
	if (!szText || !szPart)
		return false;
	// An empty szPart is found at offset 0; *piOffset keeps its value when nothing is found.
	const char* szFound = std::strstr(szText, szPart);
	if (szFound && piOffset)
		*piOffset = static_cast<int>(szFound - szText);
	return szFound != nullptr;
}

void Kelvo_StringUtil::MakeUppercase(char* szText)
{
	for (; szText && *szText; ++szText)
		*szText = ToUpper(*szText);
}

bool Kelvo_StringUtil::FindStringPartByIndex(const char16_t* wszText, char16_t wcSeparator, u32 uIndex, u32& ruStart,
											 u32& ruLength)
{
	if (!wszText)
		return false;
	u32 uPos = 0;
	// With ',' and index 1, "a,bc,d" gives start 2 and length 2. An empty part between separators
	// is found with length 0, but one after a final separator counts as the end of the text.
	for (u32 i = 0; i < uIndex && wszText[uPos]; ++i)
	{
		while (wszText[uPos] && wszText[uPos] != wcSeparator)
			++uPos;
		if (wszText[uPos])
			++uPos;
	}
	if (!wszText[uPos])
		return false;
	ruStart = uPos;
	ruLength = 0;
	while (wszText[uPos + ruLength] && wszText[uPos + ruLength] != wcSeparator)
		++ruLength;
	return true;
}

u32 Kelvo_StringUtil::CountInstancesOfCharacter(const char16_t* wszText, char16_t wc)
{
	u32 uCount = 0;
	for (; wszText && *wszText; ++wszText)
		uCount += *wszText == wc ? 1 : 0;
	return uCount;
}
