#pragma once
// The bounded formatted print of the whole program, narrow (char) and wide (char16_t): printf-style
// conversions into a buffer of uMaxChars characters of the buffer's width (terminator included), never
// writing past it. Returns the number of characters written, terminator not counted.
//
// Conversions: d i o u x X p e E f g G are formatted by the runtime library one at a time; c and s
// are a character and a string (a null string prints "[NULL]"); C and S the same of the other width
// (a wide character above 255 narrows to '?'); n stores the count so far through an int*; %% is one
// '%'. Flags ' ' '#' '+' '-' '0', a width and a '.' precision (digits or '*'), length letters 'h',
// 'l' (once or twice) and 'L'. Any other conversion character copies the conversion's text as it
// stands. A string with a width is padded with spaces before it, or after it with '-'; with '0' it is
// followed by '0' characters.
//
// When the text fills the buffer: with bForceNul its last character is replaced by the terminator
// (the count drops by one); without it no terminator is written and the count is uMaxChars.
//
// The direct forms record each argument's type at the call site (Kelvo_PrintfArg.h): an integer is
// printed at the width its caller passed, whatever the length letter says, and an argument of the
// wrong kind for its conversion (or a missing one) copies the conversion's text instead of being
// misread. A string argument is printed by its own width under 's' and 'S' alike. The va_list forms,
// for variadic wrappers, read each argument as the conversion's letters say (Kelvo_PrintfArgSource.h).
#include <cstdarg>

#include "Kelvo/Independent/Core/Kelvo_PrintfArg.h"

u32 Kelvo_PrintfToBfr(char* szBuffer, const char* szFormat, const Kelvo_PrintfArgList& rxArgs, u32 uMaxChars,
					  bool bForceNul);
u32 Kelvo_PrintfToBfr(char16_t* wszBuffer, const char16_t* wszFormat, const Kelvo_PrintfArgList& rxArgs,
					  u32 uMaxChars, bool bForceNul);
u32 Kelvo_PrintfToBfr(char* szBuffer, const char* szFormat, va_list xArgs, u32 uMaxChars, bool bForceNul);
u32 Kelvo_PrintfToBfr(char16_t* wszBuffer, const char16_t* wszFormat, va_list xArgs, u32 uMaxChars,
					  bool bForceNul);

template <typename... T>
u32 Kelvo_PrintfToBfr(char* szBuffer, const char* szFormat, u32 uMaxChars, bool bForceNul, const T&... rxArgs)
{
	const Kelvo_PrintfArg axArgs[sizeof...(T) + 1] = {Kelvo_PrintfArg(rxArgs)...};
	return Kelvo_PrintfToBfr(szBuffer, szFormat, Kelvo_PrintfArgList{axArgs, sizeof...(T)}, uMaxChars, bForceNul);
}

template <typename... T>
u32 Kelvo_PrintfToBfr(char16_t* wszBuffer, const char16_t* wszFormat, u32 uMaxChars, bool bForceNul,
					  const T&... rxArgs)
{
	const Kelvo_PrintfArg axArgs[sizeof...(T) + 1] = {Kelvo_PrintfArg(rxArgs)...};
	return Kelvo_PrintfToBfr(wszBuffer, wszFormat, Kelvo_PrintfArgList{axArgs, sizeof...(T)}, uMaxChars,
							 bForceNul);
}
