#pragma once
// Console names: wide dotted names, compared without regard to letter case. The registry finds a
// name by its key, the name hash of the name narrowed to at most 127 8-bit characters, so two names
// with the same key are one name to it (letter case, '\' and '/' all fold together).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

namespace Kelvo_CommandConsole_Name
{
// Characters a narrowed or widened name keeps; longer names are cut.
constexpr u32 MAX_NAME_CHARS = 127;

u32 GetKey(const char16_t* wszName);
// Case-insensitive (ASCII letters folded): -1, 0 or 1.
int Compare(const char16_t* wszA, const char16_t* wszB);
// Whether the name begins with the prefix, case-insensitively; an empty prefix begins every name.
bool StartsWith(const char16_t* wszName, const char16_t* wszPrefix);
u32 Length(const char16_t* wszText);
// Copies a narrow name into a wide buffer of MAX_NAME_CHARS + 1 characters.
void Widen(const char* szName, char16_t* wszBuffer);
} // namespace Kelvo_CommandConsole_Name
