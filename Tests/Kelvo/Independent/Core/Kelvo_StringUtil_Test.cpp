// The text parsers, narrow and wide alike, and the search, trim and split helpers.
#include <gtest/gtest.h>

#include <string>

#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"

namespace
{
// Runs the text parsers from tables, giving each row to the narrow overload and, widened by this
// function, to the wide one, and expects the same answer from both. Outputs start at a marker
// value, so a refused text must also leave the caller's variable alone. The later tests cover
// helpers that mostly return a pointer into the given text with a length or offset instead of a
// copy; Duplicate is the exception and its result belongs to the caller. Null text is passed to
// most of them and must give a plain negative or empty answer.
std::u16string Widen_StringUtil(const char* sz)
{
	std::u16string w;
	// Going through unsigned char keeps a byte such as 0xE9 at 0x00E9; a signed char would be
	// sign-extended to 0xFFE9.
	for (; *sz; ++sz)
		w.push_back(static_cast<char16_t>(static_cast<unsigned char>(*sz)));
	return w;
}

// No row of the integer table yields this value, so finding it afterwards proves that nothing was
// written.
const int kiUntouched = 12345;

struct IntCase
{
	const char* m_szText;
	// Reads the digits as hexadecimal even without a 0x prefix: "012" is then 1 * 16 + 2 = 18,
	// while in decimal its leading zero makes it refused.
	bool m_bHex;
	bool m_bParses;
	// Compared only when the text parses.
	int m_iValue;
};

// Whitespace after the digits ends the number, so "12 34" gives 12, but another character directly
// behind them, as in "7a", refuses the whole text. On overflow the low 32 bits remain: 0x1FFFFFFFF
// leaves 0xFFFFFFFF, which is -1.
const IntCase kaxIntCases[] = {
	{"0x1F", false, true, 31},
	{"0X1f", false, true, 31},
	{"012", false, false, 0},
	{"012", true, true, 18},
	{" -7 ", false, true, -7},
	{"7a", false, false, 0},
	{"+42", false, true, 42},
	{"0", false, true, 0},
	{"-0x10", false, true, -16},
	{"ff", true, true, 255},
	{"ff", false, false, 0},
	{"0x", false, false, 0},
	{"", false, false, 0},
	{"   ", false, false, 0},
	{"-", false, false, 0},
	{"12 34", false, true, 12},
	{"1.5", false, false, 0},
	// No overflow check: the value wraps modulo 2^32.
	{"4294967295", false, true, -1},
	{"4294967296", false, true, 0},
	{"2147483648", false, true, -2147483647 - 1},
	{"-2147483648", false, true, -2147483647 - 1},
	{"0x1FFFFFFFF", false, true, -1},
};
} // namespace

TEST(Kelvo_StringUtil, GetIntValue)
{
	for (const IntCase& x : kaxIntCases)
	{
		int iNarrow = kiUntouched, iWide = kiUntouched;
		const std::u16string w = Widen_StringUtil(x.m_szText);
		EXPECT_EQ(Kelvo_StringUtil::GetIntValue(x.m_szText, &iNarrow, x.m_bHex), x.m_bParses) << x.m_szText;
		EXPECT_EQ(Kelvo_StringUtil::GetIntValue(w.c_str(), &iWide, x.m_bHex), x.m_bParses) << x.m_szText;
		EXPECT_EQ(iNarrow, x.m_bParses ? x.m_iValue : kiUntouched) << x.m_szText;
		EXPECT_EQ(iWide, iNarrow) << x.m_szText;
	}
	int i = kiUntouched;
	// The casts pick the overload; a bare nullptr would fit both pointer types.
	EXPECT_FALSE(Kelvo_StringUtil::GetIntValue(static_cast<const char*>(nullptr), &i));
	EXPECT_FALSE(Kelvo_StringUtil::GetIntValue(static_cast<const char16_t*>(nullptr), &i));
	EXPECT_EQ(i, kiUntouched);
}

namespace
{
struct FloatCase
{
	const char* m_szText;
	bool m_bParses;
	float m_fValue;
};

// Digits may be missing on one side of the point and a single f may follow, but an exponent or a
// second f refuses the text. As with integers, whitespace ends the number.
const FloatCase kaxFloatCases[] = {
	{"1.5f", true, 1.5f}, {".25", true, 0.25f},	  {"1e3", false, 0},	  {" -2.5 ", true, -2.5f},
	{"+3", true, 3.0f},	  {"7.", true, 7.0f},	  {"1.5ff", false, 0},	  {"abc", false, 0},
	{"", false, 0},		  {"-", false, 0},		  {"0.125", true, 0.125f}, {"12.5 x", true, 12.5f},
};
} // namespace

TEST(Kelvo_StringUtil, GetFloatValue)
{
	for (const FloatCase& x : kaxFloatCases)
	{
		float fNarrow = 99.0f, fWide = 99.0f;
		const std::u16string w = Widen_StringUtil(x.m_szText);
		EXPECT_EQ(Kelvo_StringUtil::GetFloatValue(x.m_szText, &fNarrow), x.m_bParses) << x.m_szText;
		EXPECT_EQ(Kelvo_StringUtil::GetFloatValue(w.c_str(), &fWide), x.m_bParses) << x.m_szText;
		EXPECT_FLOAT_EQ(fNarrow, x.m_bParses ? x.m_fValue : 99.0f) << x.m_szText;
		// Compared exactly, not approximately: both overloads must arrive at the same float.
		EXPECT_EQ(fWide, fNarrow) << x.m_szText;
	}
}

TEST(Kelvo_StringUtil, GetBoolValue)
{
	// Case is ignored and leading spaces are skipped, but unlike the number parsers a trailing
	// space refuses the text.
	const struct
	{
		const char* m_szText;
		bool m_bParses;
		bool m_bValue;
	} axCases[] = {
		{"TRUE", true, true}, {"1", true, true},	{"  false", true, false}, {"0", true, false},
		{"yes", false, false}, {"true ", false, false}, {"tru", false, false},   {"", false, false},
		{"10", false, false}, {"FaLsE", true, false},
	};
	for (const auto& x : axCases)
	{
		// Starting from the opposite of the expected value shows whether a successful parse really
		// wrote its result.
		bool bNarrow = !x.m_bValue, bWide = !x.m_bValue;
		const std::u16string w = Widen_StringUtil(x.m_szText);
		EXPECT_EQ(Kelvo_StringUtil::GetBoolValue(x.m_szText, &bNarrow), x.m_bParses) << x.m_szText;
		EXPECT_EQ(Kelvo_StringUtil::GetBoolValue(w.c_str(), &bWide), x.m_bParses) << x.m_szText;
		EXPECT_EQ(bNarrow, x.m_bParses ? x.m_bValue : !x.m_bValue) << x.m_szText;
		EXPECT_EQ(bWide, bNarrow) << x.m_szText;
	}
}

TEST(Kelvo_StringUtil, StripWhitespaceAndQuotes)
{
	const char16_t* wszText = u" \t say \"hi\"  \n";
	u32 uLength = 99;
	const char16_t* wszKept = Kelvo_StringUtil::StripWhitespace(wszText, Kelvo_StringUtil::STRIP_LEADING, &uLength);
	EXPECT_EQ(std::u16string(wszKept, uLength), u"say \"hi\"  \n");
	// The literal cannot be modified, so trailing whitespace is cut only through the returned
	// length.
	wszKept = Kelvo_StringUtil::StripWhitespace(wszText, Kelvo_StringUtil::STRIP_TRAILING, &uLength);
	EXPECT_EQ(std::u16string(wszKept, uLength), u" \t say \"hi\"");
	// The length is written even for null text, replacing the 11 left by the call before.
	EXPECT_EQ(Kelvo_StringUtil::StripWhitespace(static_cast<const char16_t*>(nullptr), 3, &uLength), nullptr);
	EXPECT_EQ(uLength, 0u);

	char16_t awc[] = u"  \"quoted text\" \r\n";
	// Without a length argument the end has to be marked in the array itself, which is why this
	// text is writable; 3 strips both ends.
	char16_t* wszInPlace = Kelvo_StringUtil::StripWhitespace(awc, 3);
	EXPECT_EQ(std::u16string(wszInPlace), u"\"quoted text\"");

	// Eleven characters and two quotes; stripping moves the pointer on by one and lowers the
	// length to 11.
	uLength = 13;
	const char16_t* wszInner = Kelvo_StringUtil::StripQuotes(wszInPlace, &uLength);
	EXPECT_EQ(std::u16string(wszInner, uLength), u"quoted text");
	const char16_t* wszEmptyQuotes = u"\"\"";
	uLength = 2;
	EXPECT_EQ(Kelvo_StringUtil::StripQuotes(wszEmptyQuotes, &uLength), wszEmptyQuotes + 1);
	EXPECT_EQ(uLength, 0u);

	// Quotes go only as an outer pair with none between them. A lone quote is not a pair, though
	// it is both first and last character.
	const char16_t* aszUnchanged[] = {u"\"a\"b\"", u"\"", u"\"open", u"close\"", u"plain"};
	for (const char16_t* wsz : aszUnchanged)
	{
		u32 uSame = static_cast<u32>(std::u16string(wsz).size());
		EXPECT_EQ(Kelvo_StringUtil::StripQuotes(wsz, &uSame), wsz);
		EXPECT_EQ(uSame, std::u16string(wsz).size());
	}
}

TEST(Kelvo_StringUtil, DuplicateMakesAnOwnedCopy)
{
	char16_t* wszCopy = Kelvo_StringUtil::Duplicate(u"copy \u20AC");
	ASSERT_NE(wszCopy, nullptr);
	EXPECT_EQ(std::u16string(wszCopy), u"copy \u20AC");
	// The copy comes from new[] and is the caller's to release.
	delete[] wszCopy;
	EXPECT_EQ(Kelvo_StringUtil::Duplicate(nullptr), nullptr);
}

TEST(Kelvo_StringUtil, StartsEndsAndContains)
{
	EXPECT_TRUE(Kelvo_StringUtil::StartsWith("WM_level", "wm", true));
	EXPECT_FALSE(Kelvo_StringUtil::StartsWith("WM_level", "wm", false));
	EXPECT_FALSE(Kelvo_StringUtil::StartsWith("w", "wm", true));
	EXPECT_TRUE(Kelvo_StringUtil::StartsWith("anything", "", false));
	EXPECT_FALSE(Kelvo_StringUtil::StartsWith(nullptr, "a", false));
	EXPECT_FALSE(Kelvo_StringUtil::StartsWith("a", nullptr, false));

	EXPECT_TRUE(Kelvo_StringUtil::EndsWith("envs\\Level.WII", ".wii", true));
	EXPECT_FALSE(Kelvo_StringUtil::EndsWith("envs\\Level.WII", ".wii", false));
	EXPECT_FALSE(Kelvo_StringUtil::EndsWith(".wii", "x.wii", true));
	// Null text fails even against an empty suffix.
	EXPECT_FALSE(Kelvo_StringUtil::EndsWith(nullptr, "", true));

	int iOffset = -1;
	EXPECT_TRUE(Kelvo_StringUtil::Contains("LEVEL_TWO_TWO", "TWO", &iOffset));
	// The first match counts: TWO starts at 6 and again at 10.
	EXPECT_EQ(iOffset, 6);
	EXPECT_TRUE(Kelvo_StringUtil::Contains("LEVEL", "VEL", nullptr));
	iOffset = -1;
	EXPECT_FALSE(Kelvo_StringUtil::Contains("LEVEL", "level", &iOffset));
	EXPECT_EQ(iOffset, -1);
	EXPECT_FALSE(Kelvo_StringUtil::Contains(nullptr, "a", nullptr));

	// Only ASCII letters change; the byte 0xE9 must come through as it is.
	char ac[] = "Level_1\xE9z";
	Kelvo_StringUtil::MakeUppercase(ac);
	EXPECT_STREQ(ac, "LEVEL_1\xE9Z");
	Kelvo_StringUtil::MakeUppercase(nullptr);
}

TEST(Kelvo_StringUtil, FindStringPartByIndexAndCount)
{
	// Starts count from the beginning of the text. An empty part between two separators is found
	// with length 0, but nothing is found after a trailing separator: "a,bb," has no part 2.
	const struct
	{
		const char16_t* m_wszText;
		u32 m_uIndex;
		bool m_bFound;
		u32 m_uStart;
		u32 m_uLength;
	} axCases[] = {
		{u"a,bb,c", 0, true, 0, 1}, {u"a,bb,c", 1, true, 2, 2}, {u"a,bb,c", 2, true, 5, 1},
		{u"a,bb,c", 3, false, 0, 0}, {u"a,,c", 1, true, 2, 0},	 {u"a,bb,", 2, false, 0, 0},
		{u"", 0, false, 0, 0},		{nullptr, 0, false, 0, 0},
	};
	for (const auto& x : axCases)
	{
		u32 uStart = 77, uLength = 77;
		EXPECT_EQ(Kelvo_StringUtil::FindStringPartByIndex(x.m_wszText, u',', x.m_uIndex, uStart, uLength), x.m_bFound);
		EXPECT_EQ(uStart, x.m_bFound ? x.m_uStart : 77u);
		EXPECT_EQ(uLength, x.m_bFound ? x.m_uLength : 77u);
	}
	// Separators are counted, the trailing one included, so this is not the number of parts.
	EXPECT_EQ(Kelvo_StringUtil::CountInstancesOfCharacter(u"a,bb,c,", u','), 3u);
	EXPECT_EQ(Kelvo_StringUtil::CountInstancesOfCharacter(nullptr, u','), 0u);
}
