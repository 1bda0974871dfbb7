// The bounded print: the system's own rules for strings, padding and the full buffer, every numeric
// conversion against the C library's own output, both character widths and both argument sources.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"

namespace
{
std::u16string Widen(const std::string& x)
{
	std::u16string w;
	// Going through unsigned char keeps bytes above 127 positive where char is signed: 0xE9
	// becomes 0x00E9 and not 0xFFE9.
	for (char c : x)
		w.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
	return w;
}

// Wide text as narrow, keeping any character above 255 visible as '#'.
std::string Narrow(const char16_t* pw)
{
	std::string x;
	for (; *pw; ++pw)
		x.push_back(*pw > 255 ? '#' : static_cast<char>(*pw));
	return x;
}

// The va_list forms, as a variadic wrapper reaches them.
template <typename CHAR> u32 PrintThroughList(CHAR* pBuffer, u32 uMaxChars, const CHAR* pFormat, ...)
{
	// A va_list carries no argument types, so on this path the conversion alone decides what is
	// read. Callers must pass arguments that match their format exactly.
	va_list xArgs;
	va_start(xArgs, pFormat);
	const u32 uCount = Kelvo_PrintfToBfr(pBuffer, pFormat, xArgs, uMaxChars, true);
	va_end(xArgs);
	return uCount;
}

// Prints the format and arguments through the C library, then through the narrow and the wide
// printer with recorded arguments and through the narrow printer's variadic list, and expects the
// same text and count from each.
template <typename... T> void ExpectAsRuntime(const char* szFormat, T... xArgs)
{
	char acExpected[600];
	const int iExpected = std::snprintf(acExpected, sizeof(acExpected), szFormat, xArgs...);
	// A negative result would turn into a huge count in the casts below. The assertion leaves only
	// this helper, so the calling test goes on with its next format. Expected text must also stay
	// under 600 characters, as snprintf counts what it had to cut while the printer counts what it
	// wrote.
	ASSERT_GE(iExpected, 0) << szFormat;

	char acNarrow[600];
	EXPECT_EQ(Kelvo_PrintfToBfr(acNarrow, szFormat, sizeof(acNarrow), true, xArgs...), static_cast<u32>(iExpected))
		<< szFormat;
	EXPECT_STREQ(acNarrow, acExpected) << szFormat;

	char16_t awcWide[600];
	const std::u16string wxFormat = Widen(szFormat);
	// The limit is in characters, not bytes: sizeof(awcWide) would allow twice the room there is.
	EXPECT_EQ(Kelvo_PrintfToBfr(awcWide, wxFormat.c_str(), 600, true, xArgs...), static_cast<u32>(iExpected))
		<< szFormat;
	EXPECT_EQ(Narrow(awcWide), acExpected) << szFormat << " (wide)";

	char acList[600];
	EXPECT_EQ(PrintThroughList(acList, sizeof(acList), szFormat, xArgs...), static_cast<u32>(iExpected)) << szFormat;
	EXPECT_STREQ(acList, acExpected) << szFormat << " (variadic list)";
}
} // namespace

TEST(Kelvo_PrintfToBfr, IntegerConversionsMatchTheRuntime)
{
	ExpectAsRuntime("%d|%i", 0, -42);
	// INT_MIN has no positive counterpart in an int, so a printer that simply negated it would
	// overflow.
	ExpectAsRuntime("%d %d", INT_MAX, INT_MIN);
	ExpectAsRuntime("[%5d][%-5d][%05d][%+d][% d]", 42, 42, -42, 42, 42);
	// Precision sets the least number of digits, apart from the sign: -7 with %8.3d gives four
	// spaces and -007. Zero with precision 0 prints no digits at all, leaving empty brackets.
	ExpectAsRuntime("[%.3d][%8.3d][%-8.3d][%.0d]", 7, -7, 7, 0);
	// The h modifier cuts the value to 16 bits: 70000 - 65536 = 4464, and -1 in hex gives ffff.
	ExpectAsRuntime("%hd %hu %hx", 70000, 70000, -1);
	ExpectAsRuntime("%u %u", 4294967295u, -1);
	ExpectAsRuntime("%o %#o %x %X %#x %#X", 8, 8, 255, 255, 255, 0xABCu);
	ExpectAsRuntime("[%08x][%-#10x][%#08X]", 0xBEEFu, 0x1Fu, 0x2Au);
	ExpectAsRuntime("%ld %li %lu %lx", -5000000000L, 5000000000L, 18446744073709551615UL, 0x123456789ABCUL);
	ExpectAsRuntime("%lld %llu %llX", -9000000000LL, 9000000000ULL, 0xFEDCBA9876543210ULL);
}

TEST(Kelvo_PrintfToBfr, FloatingPointConversionsMatchTheRuntime)
{
	ExpectAsRuntime("%f %f %f", 3.14159, -0.5, 0.0);
	ExpectAsRuntime("[%e][%E][%.2e][%+.3E]", 12345.678, 0.000123, -1.0, 5e-300);
	// 2.5 lies exactly halfway and rounds to the even 2, while # keeps the point, so 2.0 prints as
	// "2.". Zero padding goes after the sign: -000001.50.
	ExpectAsRuntime("[%.0f][%#.0f][%10.3f][%-10.3f][%010.2f][% f]", 2.5, 2.0, 3.14159, -3.14159, -1.5, 1.0);
	ExpectAsRuntime("[%g][%G][%g][%#g][%.3g][%10.4g]", 0.0001234, 1e20, 100000.0, 1.5, 3.14159, 2.0 / 3.0);
	ExpectAsRuntime("%f %e", 1.25f, static_cast<double>(1e-10f));
	ExpectAsRuntime("%Lf %10.3Le %Lg", 1.5L, -2.25L, 1e-5L);
	// The product is too large for a double and becomes infinity, which covers the inf and -inf
	// texts.
	ExpectAsRuntime("%f %g", 1e300 * 1e10, -(1e300 * 1e10));
}

TEST(Kelvo_PrintfToBfr, PointerCharacterStringAndStarConversionsMatchTheRuntime)
{
	int i = 0;
	ExpectAsRuntime("[%p][%20p][%-20p]", static_cast<void*>(&i), static_cast<void*>(&i), static_cast<void*>(nullptr));
	ExpectAsRuntime("[%c][%3c][%-3c]", 'A', 'b', 'c');
	ExpectAsRuntime("[%s][%10s][%-10s][%.3s][%10.3s]", "hello", "hello", "hello", "hello", "hello");
	// A negative star width means left-justify, so -5 with 42 gives 42 and three spaces. A
	// negative star precision counts as none given, so 3.14159 prints with the default six
	// decimals.
	ExpectAsRuntime("[%*d][%-*d][%*d][%.*f][%.*f][%*.*s]", 5, 42, 5, 42, -5, 42, 2, 3.14159, -1, 3.14159, 6, 2,
					"abc");
	ExpectAsRuntime("%% %d%%", 100);
	ExpectAsRuntime("x=%d y=%s z=%.2f w=%c v=%lu", -3, "why", 2.345, 'W', 99UL);
}

namespace
{
struct StringCase
{
	const char* m_szFormat;
	const char* m_szArg;
	const char* m_szExpected;
};
} // namespace

// The system's own rules where C's are silent or differ: "[NULL]", '0' padding after the text, an
// unknown conversion copied as it stands.
TEST(Kelvo_PrintfToBfr, StringRulesInBothWidths)
{
	// Each format gets exactly one argument, so the second %s in the last case finds none and is
	// copied. Precision also cuts the text that stands for a null string: %.3s gives "[NU".
	const StringCase axCases[] = {
		{"%s", nullptr, "[NULL]"},	{"<%8s>", nullptr, "<  [NULL]>"}, {"%.3s", nullptr, "[NU"},
		{"%5s", "ab", "   ab"},		{"%-5s", "ab", "ab   "},		  {"%05s", "ab", "ab000"},
		{"%-05s", "ab", "ab000"},	{"%.2s", "abcdef", "ab"},		  {"%1s", "abc", "abc"},
		{"a%qb", "x", "a%qb"},		{"%-8.2q", "x", "%-8.2q"},		  {"%S", "plain", "plain"},
		{"end%", "x", "end%"},		{"end%-5", "x", "end%-5"},		  {"%s and %s", "one", "one and %s"},
	};
	for (const StringCase& x : axCases)
	{
		char ac[64];
		EXPECT_EQ(Kelvo_PrintfToBfr(ac, x.m_szFormat, sizeof(ac), true, x.m_szArg), std::strlen(x.m_szExpected));
		EXPECT_STREQ(ac, x.m_szExpected) << x.m_szFormat;
		char16_t awc[64];
		const std::u16string wxFormat = Widen(x.m_szFormat);
		Kelvo_PrintfToBfr(awc, wxFormat.c_str(), 64, true, x.m_szArg);
		EXPECT_EQ(Narrow(awc), x.m_szExpected) << x.m_szFormat << " (wide)";
	}
}

TEST(Kelvo_PrintfToBfr, OtherWidthCharactersAndStrings)
{
	char ac[32];
	// Into narrow text, %S and %C replace a character above 255 with '?', whereas %c keeps the low
	// byte: 0x141 becomes 0x41, 'A'.
	Kelvo_PrintfToBfr(ac, "%S|%C|%C|%c", 32, true, u"a\u0100b\u00E9", u'\u00E9', u'\u20AC', 0x141);
	EXPECT_STREQ(ac, "a?b\xE9|\xE9|?|A");

	char16_t awc[32];
	// In a wide format %s takes wide text and %S narrow text. The byte 0xE9 has to arrive as
	// U+00E9, without sign extension.
	Kelvo_PrintfToBfr(awc, u"%s|%S|%c|%C|%5S", 32, true, u"\u20AC1", "\xE9", u'\u20AC', 'z', "ab");
	EXPECT_EQ(std::u16string(awc), u"\u20AC1|\u00E9|\u20AC|z|   ab");

	PrintThroughList(awc, 32, u"%s|%S|%d|%c", u"w\u0100", "n", -3, u'\u0101');
	EXPECT_EQ(std::u16string(awc), u"w\u0100|n|-3|\u0101");
	PrintThroughList(ac, sizeof(ac), "%s|%S|%C", "n", u"w\u0100", u'\u0100');
	EXPECT_STREQ(ac, "n|w?|?");
}

TEST(Kelvo_PrintfToBfr, FullBufferWithAndWithoutTheForcedTerminator)
{
	char ac[8];
	// The '#' filling shows how far the printer wrote and whether a terminator was added.
	std::memset(ac, '#', sizeof(ac));
	EXPECT_EQ(Kelvo_PrintfToBfr(ac, "abcde", 4, true), 3u);
	EXPECT_STREQ(ac, "abc");

	std::memset(ac, '#', sizeof(ac));
	// Without the forced terminator all four places go to text and none ends it, so the result is
	// compared by length; ac[4] must still hold '#'. When the text is shorter than the limit, as
	// in the next case, it is terminated all the same.
	EXPECT_EQ(Kelvo_PrintfToBfr(ac, "abcde", 4, false), 4u);
	EXPECT_EQ(std::string(ac, 5), "abcd#");

	std::memset(ac, '#', sizeof(ac));
	EXPECT_EQ(Kelvo_PrintfToBfr(ac, "abc", 4, false), 3u);
	EXPECT_STREQ(ac, "abc");

	std::memset(ac, '#', sizeof(ac));
	// The number is cut in the middle, five digits plus the terminator, and what follows it adds
	// nothing. The count is of characters written, not of those the full text would need.
	EXPECT_EQ(Kelvo_PrintfToBfr(ac, "%d|%s|%5s", 6, true, 123456, "x", "y"), 5u);
	EXPECT_STREQ(ac, "12345");
	EXPECT_EQ(Kelvo_PrintfToBfr(ac, "ab%10s", 6, false, "x"), 6u);
	EXPECT_EQ(std::string(ac, 6), "ab    ");

	char16_t awc[4] = {u'#', u'#', u'#', u'#'};
	EXPECT_EQ(Kelvo_PrintfToBfr(awc, u"%s", 3, true, u"wide"), 2u);
	EXPECT_EQ(std::u16string(awc), u"wi");

	EXPECT_EQ(Kelvo_PrintfToBfr(ac, "ab", 1, true), 0u);
	EXPECT_STREQ(ac, "");
}

TEST(Kelvo_PrintfToBfr, NothingIsWrittenWithoutABufferAFormatOrRoom)
{
	// The last byte is zero so that the array can be compared as a string; the three '#' show that
	// not even a terminator was written.
	char ac[4] = {'#', '#', '#', 0};
	EXPECT_EQ(Kelvo_PrintfToBfr(static_cast<char*>(nullptr), "abc", 4, true), 0u);
	EXPECT_EQ(Kelvo_PrintfToBfr(ac, static_cast<const char*>(nullptr), 4, true), 0u);
	EXPECT_EQ(Kelvo_PrintfToBfr(ac, "abc", 0, true), 0u);
	EXPECT_STREQ(ac, "###");
}

TEST(Kelvo_PrintfToBfr, CountConversionStoresTheCharactersWrittenSoFar)
{
	char ac[32];
	int iFirst = -1, iSecond = -1;
	// The first %n comes after "abc" and stores 3; %5d adds five characters, so the second stores
	// 8. %n itself prints nothing, and the final '!' makes 9.
	EXPECT_EQ(Kelvo_PrintfToBfr(ac, "abc%n%5d%n!", sizeof(ac), true, &iFirst, 7, &iSecond), 9u);
	EXPECT_STREQ(ac, "abc    7!");
	EXPECT_EQ(iFirst, 3);
	EXPECT_EQ(iSecond, 8);
	int* piNone = nullptr;
	EXPECT_EQ(Kelvo_PrintfToBfr(ac, "a%nb", sizeof(ac), true, piNone), 2u);

	// %n stores only through a matching integer pointer. A write through this one would land in
	// the string literal.
	const char* szNotACount = "keep";
	Kelvo_PrintfToBfr(ac, "%n", sizeof(ac), true, szNotACount);
	EXPECT_STREQ(szNotACount, "keep");
}

enum TEST_COLOUR : u8
{
	// 200 does not fit a signed byte, so reading the enumerator with the wrong sign would print
	// -56.
	TEST_COLOUR_BLUE = 200
};

// On this host 'l' is 64 bits while the system's numbers are 32-bit: a recorded argument is read at
// the width its caller passed, never wider.
TEST(Kelvo_PrintfToBfr, IntegersArePrintedAtTheWidthTheirCallerPassed)
{
	char ac[64];
	Kelvo_PrintfToBfr(ac, "%lu %ld %lx", sizeof(ac), true, 0xFFFFFFFFu, -1, 0x80000000u);
	EXPECT_STREQ(ac, "4294967295 -1 80000000");
	Kelvo_PrintfToBfr(ac, "%x %d %u", sizeof(ac), true, s64(-1), s64(1) << 40, u64(1) << 63);
	EXPECT_STREQ(ac, "ffffffffffffffff 1099511627776 9223372036854775808");
	// Small signed types are widened to 32 bits with their sign before printing, so s16(-1) gives
	// eight f digits, while u16(0xFFFF) stays ffff.
	Kelvo_PrintfToBfr(ac, "%d %d %x %x %u", sizeof(ac), true, u8(200), s8(-3), s16(-1), u16(0xFFFF), u32(-1));
	EXPECT_STREQ(ac, "200 -3 ffffffff ffff 4294967295");
	// An h in the format still narrows the recorded value: 0x12345 leaves 2345, and 0x18000 leaves
	// 0x8000, which is -32768 when signed.
	Kelvo_PrintfToBfr(ac, "%hx %hd %d %d", sizeof(ac), true, 0x12345, 0x18000, true, TEST_COLOUR_BLUE);
	EXPECT_STREQ(ac, "2345 -32768 1 200");
}

TEST(Kelvo_PrintfToBfr, AnArgumentOfTheWrongKindOrAMissingOneCopiesTheConversion)
{
	char ac[64];
	int i = 0;
	// A mismatched argument is still used up. If "text" stayed next in line after %d, the later %s
	// would print it.
	Kelvo_PrintfToBfr(ac, "%d|%5.1f|%s|%c|%p|%x", sizeof(ac), true, "text", 3, 4.5, "str", 7, 1.0);
	EXPECT_STREQ(ac, "%d|%5.1f|%s|%c|%p|%x");
	Kelvo_PrintfToBfr(ac, "%s %d %d", sizeof(ac), true, static_cast<void*>(&i), 1);
	EXPECT_STREQ(ac, "%s 1 %d");
	// The string in the star's place is consumed and no width applies, so 5 goes to the conversion
	// itself.
	Kelvo_PrintfToBfr(ac, "[%*d]", sizeof(ac), true, "wide", 5);
	EXPECT_STREQ(ac, "[5]");
}

TEST(Kelvo_PrintfToBfr, NumbersAreBoundedByTheWorkArea)
{
	char ac[1024];
	// Each number is held to 511 characters whatever its width or precision asks for. The two
	// numbers and the bar make 1023, which with the terminator exactly fills the buffer, so the
	// cut comes from that bound and not from lack of room.
	const u32 uCount = Kelvo_PrintfToBfr(ac, "%900d|%.900f", sizeof(ac), true, 1, 1.0);
	EXPECT_EQ(uCount, 511u + 1u + 511u);
	// The shortened width still leaves the digit at the end, after 510 spaces.
	EXPECT_EQ(ac[510], '1');
	EXPECT_EQ(ac[511], '|');
	EXPECT_EQ(std::string(ac + 512, 4), "1.00");
}
