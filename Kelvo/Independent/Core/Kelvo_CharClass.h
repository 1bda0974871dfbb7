#pragma once
// Character classes of the engine's text, narrow and wide alike: those of the runtime library's "C"
// locale (spaces are ' ' and '\t' to '\r', digits '0' to '9', letters folded only in ASCII), written
// out so that they never depend on the process's locale and take a char16_t as readily as a char.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

namespace Kelvo_CharClass
{
template <typename CHAR> constexpr bool IsSpace(CHAR c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
template <typename CHAR> constexpr bool IsDigit(CHAR c) { return c >= '0' && c <= '9'; }

template <typename CHAR> constexpr CHAR ToLower(CHAR c)
{
	return c >= 'A' && c <= 'Z' ? static_cast<CHAR>(c + ('a' - 'A')) : c;
}

template <typename CHAR> constexpr CHAR ToUpper(CHAR c)
{
	return c >= 'a' && c <= 'z' ? static_cast<CHAR>(c - ('a' - 'A')) : c;
}

// The value of a hexadecimal digit, or -1.
template <typename CHAR> constexpr int HexValue(CHAR c)
{
	if (IsDigit(c))
		return c - '0';
	const CHAR cLower = ToLower(c);
	return cLower >= 'a' && cLower <= 'f' ? cLower - 'a' + 10 : -1;
}

// Compares unsigned bytes, letter case folded when asked: -1, 0 or 1.
inline int CompareText(const char* szA, const char* szB, bool bIgnoreCase)
{
	for (;; ++szA, ++szB)
	{
		u8 a = static_cast<u8>(*szA), b = static_cast<u8>(*szB);
		if (bIgnoreCase)
		{
			a = ToLower(a);
			b = ToLower(b);
		}
		if (a != b)
			return a < b ? -1 : 1;
		if (!a)
			return 0;
	}
}
} // namespace Kelvo_CharClass
