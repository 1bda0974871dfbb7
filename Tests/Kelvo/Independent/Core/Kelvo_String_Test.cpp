// The owned string: storage and counts, comparison and the tidying of disc paths.
#include <gtest/gtest.h>

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_String.h"

// Checks the string's three public fields together after construction, assignment and tidying: the
// allocation is the length plus one byte for the terminator, and a string made from null has no
// buffer and zero counts. Assignment copies the text, so later changes to the source do not show.
TEST(Kelvo_String, AssigningTextOwnsACopyAndNullReleasesIt)
{
	Kelvo_String x;
	EXPECT_EQ(x.Buffer, nullptr);
	EXPECT_EQ(x.LengthInCharacters, 0u);
	EXPECT_EQ(x.MemoryAllocatedInBytes, 0u);

	char acSource[] = "name";
	x = acSource;
	acSource[0] = 'N';
	EXPECT_STREQ(x.Buffer, "name");
	EXPECT_EQ(x.LengthInCharacters, 4u);
	EXPECT_EQ(x.MemoryAllocatedInBytes, 5u);

	// Empty text still has storage; null has none.
	x = "";
	ASSERT_NE(x.Buffer, nullptr);
	EXPECT_EQ(x.MemoryAllocatedInBytes, 1u);
	x = nullptr;
	EXPECT_EQ(x.Buffer, nullptr);
	EXPECT_EQ(x.MemoryAllocatedInBytes, 0u);
}

TEST(Kelvo_String, AssigningItsOwnTextIsSafe)
{
	Kelvo_String x("abcdef");
	char* szBefore = x.Buffer;
	x = x.Buffer;
	EXPECT_EQ(x.Buffer, szBefore);
	x = x;
	EXPECT_STREQ(x.Buffer, "abcdef");
	// The new text lies inside the buffer being replaced, so it has to be copied before that
	// buffer is released.
	x = x.Buffer + 2;
	EXPECT_STREQ(x.Buffer, "cdef");
	EXPECT_EQ(x.LengthInCharacters, 4u);

	Kelvo_String xCopy(x);
	EXPECT_NE(xCopy.Buffer, x.Buffer);
	EXPECT_STREQ(xCopy.Buffer, "cdef");
	Kelvo_String xFromEmpty(Kelvo_String{});
	EXPECT_EQ(xFromEmpty.Buffer, nullptr);
}

TEST(Kelvo_String, Compare)
{
	// Null and empty compare equal, and results are exactly -1, 0 or 1. Bytes compare as unsigned:
	// 0xE9 (233) sorts after z (122), where a signed char would put it first.
	const struct
	{
		const char* m_szA;
		const char* m_szB;
		bool m_bIgnoreCase;
		int m_iResult;
	} axCases[] = {
		{nullptr, nullptr, false, 0}, {nullptr, "", false, 0},	   {"", nullptr, true, 0},
		{nullptr, "a", false, -1},	  {"a", "", false, 1},		   {"abc", "abc", false, 0},
		{"abc", "ABC", false, 1},	  {"abc", "ABC", true, 0},	   {"abc", "abd", true, -1},
		{"ab", "abc", false, -1},	  {"\xE9", "z", false, 1},	   {"Level_B", "level_a", true, 1},
	};
	for (const auto& x : axCases)
	{
		const Kelvo_String xA(x.m_szA), xB(x.m_szB);
		EXPECT_EQ(xA.Compare(xB, x.m_bIgnoreCase), x.m_iResult)
			<< (x.m_szA ? x.m_szA : "null") << " / " << (x.m_szB ? x.m_szB : "null");
	}
}

TEST(Kelvo_String, TidyFilename)
{
	// Slashes become backslashes, runs shrink to one and leading separators vanish, but a trailing
	// one stays. "/" is thus left as empty text with a one-byte buffer, not as null.
	const struct
	{
		const char* m_szPath;
		const char* m_szTidy;
	} axCases[] = {
		{"/a//b/c", "a\\b\\c"},	  {"a\\b", "a\\b"},			  {"\\\\x\\/y\\", "x\\y\\"},
		{"Envs/Level.wii", "Envs\\Level.wii"}, {"/", ""},			  {"plain", "plain"},
	};
	for (const auto& x : axCases)
	{
		Kelvo_String xPath(x.m_szPath);
		xPath.TidyFilename();
		EXPECT_STREQ(xPath.Buffer, x.m_szTidy) << x.m_szPath;
		EXPECT_EQ(xPath.LengthInCharacters, std::strlen(x.m_szTidy));
		EXPECT_EQ(xPath.MemoryAllocatedInBytes, xPath.LengthInCharacters + 1);
	}

	// An unchanged path keeps its buffer.
	Kelvo_String xTidy("Envs\\Level.wii");
	const char* szBefore = xTidy.Buffer;
	xTidy.TidyFilename();
	EXPECT_EQ(xTidy.Buffer, szBefore);

	Kelvo_String xNone;
	xNone.TidyFilename();
	EXPECT_EQ(xNone.Buffer, nullptr);
}
