#pragma once
// The language the player reads, its two-character code (which picks the language variants of data
// files) and the table of wide strings by index that the localised-text chunk fills. The strings'
// characters live in one block; the table points into it. Initialised once at start-up with the
// platform's language, before any text file is read.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum Kelvo_LocalisedText_Language : u32
{
	KELVO_LT_L_ENGLISH = 0,
	KELVO_LT_L_FRENCH = 1,
	KELVO_LT_L_GERMAN = 2,
	KELVO_LT_L_ITALIAN = 3,
	KELVO_LT_L_SPANISH = 4,
	KELVO_LT_L_RUSSIAN = 5,
	KELVO_LT_L_AMERICAN = 6,
	KELVO_LT_L_JAPANESE = 7,
	KELVO_LT_L_DUTCH = 8,
	KELVO_LT_L_PORTUGUESE = 9,
	KELVO_LT_L_NUM_LANGUAGES = 10,
};

class Kelvo_LocalisedText
{
public:
	// Drops the strings already loaded. A value that is not a language selects English.
	static void Initialise(u32 uLanguage);
	static void Shutdown();

	static Kelvo_LocalisedText_Language GetCurrentLanguage() { return g_eCurrentLanguage; }
	static const char* GetTwoCharCodeForCurLang() { return GetTwoCharCodeForLang(g_eCurrentLanguage); }
	// "en", "fr", "ge", "it", "sp", "ru", "am", "jp", "du", "po"; null for a value that is not a language.
	static const char* GetTwoCharCodeForLang(Kelvo_LocalisedText_Language eLanguage);

	// The block for the strings' characters (replacing the previous one), or null.
	static char16_t* AllocateStringBuffer(u32 uBytes);
	// uCount empty string slots (replacing the previous table); false when they cannot be had.
	static bool AllocateStringPtrArray(u32 uCount);
	// False when the index is not below the table size or the slot is taken.
	static bool AddString(int iIndex, char16_t* wszText);

	// The table (for the engine's tools and tests: the game offers no lookup by index).
	static char16_t* const* GetStringTable() { return g_pwszLocalisedText; }
	static u32 GetMaxStrings() { return g_uMaxStrings; }
	static bool IsOperational() { return s_bLocalisedTextOperational; }

private:
	static void FreeStrings();

	static Kelvo_LocalisedText_Language g_eCurrentLanguage;
	static bool s_bLocalisedTextOperational;
	static char16_t** g_pwszLocalisedText;
	static u32 g_uMaxStrings;
	static char16_t* g_pcStringBuffer;
};
