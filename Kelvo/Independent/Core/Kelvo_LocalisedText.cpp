/*
 * Keeps the current language and owns two allocations, the block of characters and the table of
 * string pointers. Initialise comes first, since a repeated call frees both; then the block and
 * the table are allocated, and AddString fills the slots one by one.
 */
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"

#include <new>

Kelvo_LocalisedText_Language Kelvo_LocalisedText::g_eCurrentLanguage = KELVO_LT_L_ENGLISH;
bool Kelvo_LocalisedText::s_bLocalisedTextOperational = false;
char16_t** Kelvo_LocalisedText::g_pwszLocalisedText = nullptr;
u32 Kelvo_LocalisedText::g_uMaxStrings = 0;
char16_t* Kelvo_LocalisedText::g_pcStringBuffer = nullptr;

namespace
{
const char* const g_aszTwoCharCodes[KELVO_LT_L_NUM_LANGUAGES] = {"en", "fr", "ge", "it", "sp",
																	"ru", "am", "jp", "du", "po"};
}

void Kelvo_LocalisedText::FreeStrings()
{
	delete[] g_pcStringBuffer;
	delete[] g_pwszLocalisedText;
	g_pcStringBuffer = nullptr;
	g_pwszLocalisedText = nullptr;
	g_uMaxStrings = 0;
}

void Kelvo_LocalisedText::Initialise(u32 uLanguage)
{
	if (s_bLocalisedTextOperational)
		FreeStrings();
	g_eCurrentLanguage =
		uLanguage < KELVO_LT_L_NUM_LANGUAGES ? Kelvo_LocalisedText_Language(uLanguage) : KELVO_LT_L_ENGLISH;
	s_bLocalisedTextOperational = true;
}

void Kelvo_LocalisedText::Shutdown()
{
	FreeStrings();
	s_bLocalisedTextOperational = false;
}

const char* Kelvo_LocalisedText::GetTwoCharCodeForLang(Kelvo_LocalisedText_Language eLanguage)
{
	return eLanguage < KELVO_LT_L_NUM_LANGUAGES ? g_aszTwoCharCodes[eLanguage] : nullptr;
}

char16_t* Kelvo_LocalisedText::AllocateStringBuffer(u32 uBytes)
{
	delete[] g_pcStringBuffer;
	// The size is in bytes: 10 bytes give 5 characters plus one spare, and 11 round down to the
	// same 6.
	g_pcStringBuffer = new (std::nothrow) char16_t[uBytes / sizeof(char16_t) + 1];
	return g_pcStringBuffer;
}

bool Kelvo_LocalisedText::AllocateStringPtrArray(u32 uCount)
{
	delete[] g_pwszLocalisedText;
	// The empty parentheses null every slot, which is how AddString tells a free slot from a taken
	// one. A count of 0 still allocates one slot, but the table size stays 0.
	g_pwszLocalisedText = new (std::nothrow) char16_t*[uCount ? uCount : 1]();
	g_uMaxStrings = g_pwszLocalisedText ? uCount : 0;
	return g_pwszLocalisedText != nullptr;
}

bool Kelvo_LocalisedText::AddString(int iIndex, char16_t* wszText)
{
	if (iIndex < 0 || u32(iIndex) >= g_uMaxStrings || g_pwszLocalisedText[iIndex])
		return false;
	g_pwszLocalisedText[iIndex] = wszText;
	return true;
}
