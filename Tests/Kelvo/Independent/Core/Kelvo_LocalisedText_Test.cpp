// The text stores: the language, strings by index, and pages of strings by hash.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText_Page.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"

TEST(Kelvo_LocalisedTextTest, LanguageCodesAndTheirFallback)
{
	// The codes stand in the order of the language enumeration, since the loop uses one index for
	// both. A language added to the enumeration needs its code added here too, or the loop reads
	// past the array.
	const char* const aszCodes[] = {"en", "fr", "ge", "it", "sp", "ru", "am", "jp", "du", "po"};
	for (u32 i = 0; i < KELVO_LT_L_NUM_LANGUAGES; ++i)
		EXPECT_STREQ(Kelvo_LocalisedText::GetTwoCharCodeForLang(Kelvo_LocalisedText_Language(i)), aszCodes[i]);
	EXPECT_EQ(Kelvo_LocalisedText::GetTwoCharCodeForLang(KELVO_LT_L_NUM_LANGUAGES), nullptr);
	Kelvo_LocalisedText::Initialise(KELVO_LT_L_DUTCH);
	EXPECT_STREQ(Kelvo_LocalisedText::GetTwoCharCodeForCurLang(), "du");
	// 77 names no language. Dutch was set just before, so reading English afterwards shows a real
	// fallback and not the previous choice left in place.
	Kelvo_LocalisedText::Initialise(77);
	EXPECT_EQ(Kelvo_LocalisedText::GetCurrentLanguage(), KELVO_LT_L_ENGLISH);
	Kelvo_LocalisedText::Shutdown();
	EXPECT_FALSE(Kelvo_LocalisedText::IsOperational());
}

TEST(Kelvo_LocalisedTextTest, StringsTakeFreeSlotsBelowTheTableSize)
{
	Kelvo_LocalisedText::Initialise(KELVO_LT_L_ENGLISH);
	ASSERT_TRUE(Kelvo_LocalisedText::AllocateStringPtrArray(2));
	// The text is written straight into the store's own buffer, because the table keeps the
	// pointer given to AddString and not a copy, as the address comparison below shows.
	char16_t* pwcBuffer = Kelvo_LocalisedText::AllocateStringBuffer(8);
	ASSERT_NE(pwcBuffer, nullptr);
	pwcBuffer[0] = u'a';
	pwcBuffer[1] = 0;
	EXPECT_TRUE(Kelvo_LocalisedText::AddString(1, pwcBuffer));
	EXPECT_FALSE(Kelvo_LocalisedText::AddString(1, pwcBuffer)); // taken
	EXPECT_FALSE(Kelvo_LocalisedText::AddString(2, pwcBuffer)); // equal to the table size
	EXPECT_FALSE(Kelvo_LocalisedText::AddString(-1, pwcBuffer));
	EXPECT_EQ(Kelvo_LocalisedText::GetStringTable()[1], pwcBuffer);
	Kelvo_LocalisedText::Initialise(KELVO_LT_L_FRENCH); // drops the strings loaded
	EXPECT_EQ(Kelvo_LocalisedText::GetMaxStrings(), 0u);
	EXPECT_FALSE(Kelvo_LocalisedText::AddString(0, pwcBuffer));
	// The current language is static state that outlives this test, so this leaves English set and
	// not French.
	Kelvo_LocalisedText::Initialise(KELVO_LT_L_ENGLISH);
}

TEST(Kelvo_HashedLocalisedTextTest, PagesHoldTheirStringsUntilReplaced)
{
	EXPECT_EQ(Kelvo_HashedLocalisedText::AllocateStorage(5, 0, 16), nullptr);
	Kelvo_HashedLocalisedText_Page* pxPage = Kelvo_HashedLocalisedText::AllocateStorage(5, 3, 16);
	ASSERT_NE(pxPage, nullptr);
	// The page refers to these arrays by address, so they have to outlive it; Shutdown below drops
	// the page while they are still in scope.
	char16_t awcText[4][2] = {{u'a', 0}, {u'b', 0}, {u'c', 0}, {u'd', 0}};
	EXPECT_TRUE(pxPage->AddString(10, awcText[0]));
	EXPECT_FALSE(pxPage->AddString(10, awcText[1])); // the first of one hash is kept
	EXPECT_TRUE(pxPage->AddString(11, awcText[1]));
	EXPECT_TRUE(pxPage->AddString(12, awcText[2]));
	// The refused duplicate of hash 10 used up no place: hashes 10, 11 and 12 fill the three, and
	// 13 is the first to find no room.
	EXPECT_FALSE(pxPage->AddString(13, awcText[3])); // a page for 3 strings ignores a fourth
	EXPECT_EQ(Kelvo_HashedLocalisedText::GetString(5, 10), awcText[0]);
	EXPECT_EQ(Kelvo_HashedLocalisedText::GetString(5, 12), awcText[2]);
	EXPECT_EQ(Kelvo_HashedLocalisedText::GetString(5, 13), nullptr);
	EXPECT_EQ(Kelvo_HashedLocalisedText::GetString(6, 10), nullptr);

	// Asking for storage under a number already in use replaces that page, so hash 10 is gone
	// although the new page has had no strings added. pxPage must not be used from here on.
	Kelvo_HashedLocalisedText_Page* pxNew = Kelvo_HashedLocalisedText::AllocateStorage(5, 1, 4);
	ASSERT_NE(pxNew, nullptr);
	EXPECT_EQ(Kelvo_HashedLocalisedText::GetString(5, 10), nullptr);
	EXPECT_EQ(Kelvo_HashedLocalisedText::GetPage(5), pxNew);
	Kelvo_HashedLocalisedText::Shutdown();
	EXPECT_EQ(Kelvo_HashedLocalisedText::GetPage(5), nullptr);
}
