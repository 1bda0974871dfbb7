#pragma once
// Text helpers: the parsers of integers, floats and booleans that the console and the menus use
// (narrow and wide alike), and a few search, trim and split helpers. A parser answers whether the
// whole text parsed and stores its result only when it did. Spaces and digits are the runtime
// library's "C" classes.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_StringUtil
{
public:
	enum
	{
		STRIP_LEADING = 1,
		STRIP_TRAILING = 2,
	};

	// Leading spaces, an optional sign, then decimal digits, or hexadecimal ones after "0x"/"0X" or
	// when bHexWithoutPrefix is set; the text must end there or at a space. A decimal number may not
	// start with '0' followed by another digit. The value wraps modulo 2^32 and is negated after '-'.
	static bool GetIntValue(const char* szText, int* piResult, bool bHexWithoutPrefix = false);
	static bool GetIntValue(const char16_t* wszText, int* piResult, bool bHexWithoutPrefix = false);

	// Leading spaces, an optional sign, digits with an optional '.' and fraction, one optional 'f';
	// the text must end there or at a space. No exponent. Computed in single precision.
	static bool GetFloatValue(const char* szText, float* pfResult);
	static bool GetFloatValue(const char16_t* wszText, float* pfResult);

	// After leading spaces, exactly "1" or "true", "0" or "false", in any letter case.
	static bool GetBoolValue(const char* szText, bool* pbResult);
	static bool GetBoolValue(const char16_t* wszText, bool* pbResult);

	// Skips leading spaces (STRIP_LEADING) and leaves out trailing ones (STRIP_TRAILING): returns the
	// first kept character (null for null text) and, when puLength is given, the kept length. The
	// in-place form also terminates the text after the kept part.
	static const char16_t* StripWhitespace(const char16_t* wszText, u32 uFlags, u32* puLength);
	static char16_t* StripWhitespace(char16_t* wszText, u32 uFlags);

	// A heap copy (free it with delete[]); null for null.
	static char16_t* Duplicate(const char16_t* wszText);

	// *puLength characters of wszText (its whole length when puLength is null): when they are at least
	// two, begin and end with '"' and hold no other '"', returns the text after the first quote and
	// reduces *puLength by 2; otherwise returns the text as it is.
	static const char16_t* StripQuotes(const char16_t* wszText, u32* puLength);

	// False when either text is null. EndsWith is false when the suffix is the longer.
	static bool StartsWith(const char* szText, const char* szPrefix, bool bIgnoreCase);
	static bool EndsWith(const char* szText, const char* szSuffix, bool bIgnoreCase);

	// Whether szPart occurs in szText, with the offset of its first occurrence when piOffset is given.
	static bool Contains(const char* szText, const char* szPart, int* piOffset);

	static void MakeUppercase(char* szText);

	// Skips uIndex separators from the start: false when that reaches the end of the text; otherwise
	// ruStart is the position reached and ruLength the characters up to the next separator or the end.
	static bool FindStringPartByIndex(const char16_t* wszText, char16_t wcSeparator, u32 uIndex, u32& ruStart,
									  u32& ruLength);

	static u32 CountInstancesOfCharacter(const char16_t* wszText, char16_t wc);
};
