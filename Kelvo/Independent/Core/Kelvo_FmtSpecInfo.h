#pragma once
// One conversion of a bounded-print format: its flags, width, precision and length letters, parsed
// from the text after the '%', and the formatting of a numeric conversion through the runtime
// library, one conversion at a time.
#include "Kelvo/Independent/Core/Kelvo_PrintfArgSource.h"

struct Kelvo_FmtSpecInfo
{
	char16_t xSpec = 0;	 // the conversion character; 0 when the format ended before it
	int iPrecision = -1; // -1: none
	int iWidth = -1;	 // -1: none
	bool bAlt = false;			 // '#'
	bool bSpaceForSign = false;	 // ' '
	bool bLeftAlign = false;	 // '-'
	bool bShowSign = false;		 // '+'
	bool bPadWithZeroes = false; // '0'
	bool bIsLongDouble = false;	 // 'L'
	bool bIsShort = false;		 // 'h'
	bool bIsLong = false;		 // 'l', once or twice: both are 64 bits on this host
	bool bIsLongLong = false;	 // never set

	// Parses the conversion whose text starts just after the '%' at pFormat: flags, width (digits or
	// '*' taking an int argument), '.' and precision (the same), length letters, the conversion
	// character. Returns the position after the conversion character, or that of the terminator when
	// the format ends first.
	template <typename CHAR> const CHAR* Parse(const CHAR* pFormat, Kelvo_PrintfArgSource& rxArgs);

	// d i o u x X p e E f g G.
	bool IsNumeric() const;

	// What argument the conversion takes from a variadic list. bWidePrinter: 's' names a wide
	// string and 'S' a narrow one.
	KELVO_PRINTF_WANT Want(bool bWidePrinter) const;

	// Formats a numeric conversion of the argument into acWork (uWorkSize characters, terminated) and
	// returns the text's length, cut to fit; -1 when the argument is no number of the conversion's
	// kind. An integer is formatted at the width its caller passed: 'l' does not widen it and only
	// 'h' narrows it, to 16 bits as C does. Width and precision are narrowed to the work area.
	int FormatNumber(const Kelvo_PrintfArg& rxArg, char* acWork, u32 uWorkSize) const;

private:
	template <typename CHAR> const CHAR* ParseFlags(const CHAR* p);
	template <typename CHAR> const CHAR* ParseWidth(const CHAR* p, Kelvo_PrintfArgSource& rxArgs);
	template <typename CHAR> const CHAR* ParsePrecision(const CHAR* p, Kelvo_PrintfArgSource& rxArgs);
	template <typename CHAR> static const CHAR* ParseDigits(const CHAR* p, int& riField);
	template <typename CHAR> const CHAR* ParseLength(const CHAR* p);
	void BuildRuntimeFormat(char* acFormat, const char* szLength, u32 uWorkSize) const;
};
