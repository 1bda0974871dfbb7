#pragma once
// The debug-variable menu's dotted paths: parts of variable names compared ignoring case, and the
// bounded copy that makes a selection.
#include "Kelvo/Independent/Core/Kelvo_CharClass.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"

namespace Kelvo_DebugVariableSystem_Path
{
// Characters up to and including the last '.'; 0 without one.
inline u32 ParentLength(const char16_t* wszPath)
{
	u32 uParent = 0;
	for (u32 i = 0; wszPath[i]; ++i)
		if (wszPath[i] == u'.')
			uParent = i + 1;
	return uParent;
}

// Characters up to the next '.' or the end.
inline u32 PartLength(const char16_t* wszText)
{
	u32 uLength = 0;
	while (wszText[uLength] && wszText[uLength] != u'.')
		++uLength;
	return uLength;
}

// Whether the name begins with the prefix's first uLength characters, ignoring case.
inline bool StartsWithPart(const char16_t* wszName, const char16_t* wszPrefix, u32 uLength)
{
	for (u32 i = 0; i < uLength; ++i)
		if (Kelvo_CharClass::ToLower(wszName[i]) != Kelvo_CharClass::ToLower(wszPrefix[i]))
			return false;
	return true;
}

inline bool EqualParts(const char16_t* wszA, u32 uLengthA, const char16_t* wszB, u32 uLengthB)
{
	return uLengthA == uLengthB && StartsWithPart(wszA, wszB, uLengthA);
}

// The first uLength characters of the name become the selection, unless they would not fit the
// menu's path buffer (the selection is then left as it was).
inline void Select(const char16_t* wszName, u32 uLength)
{
	if (uLength >= Kelvo_DebugVariableSystem::PATH_BUFFER_CHARS)
		return;
	for (u32 i = 0; i < uLength; ++i)
		Kelvo_DebugVariableSystem::s_wszSelectedPath[i] = wszName[i];
	Kelvo_DebugVariableSystem::s_wszSelectedPath[uLength] = 0;
}
} // namespace Kelvo_DebugVariableSystem_Path
