// Name hashes: worked values, so that IDs stored in data made elsewhere keep matching.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

TEST(Kelvo_GetHashID, WorkedValues)
{
	// (97 x 31 + 98) x 31 + 99
	EXPECT_EQ(Kelvo_GetHashID("abc"), 96354u);
	EXPECT_EQ(Kelvo_GetHashID("ABC"), 96354u);
	EXPECT_EQ(Kelvo_GetHashID_IgnoreExtension("abc.txt"), 96354u);
	EXPECT_NE(Kelvo_GetHashID("abc.txt"), 96354u);
	EXPECT_EQ(Kelvo_GetHashID("a\\b"), Kelvo_GetHashID("a/b"));
	// Bytes above 0x7F count as negative: 0xE9 is -23, and 97 x 31 - 23 = 2984.
	EXPECT_EQ(Kelvo_GetHashID("\xE9"), 0xFFFFFFE9u);
	EXPECT_EQ(Kelvo_GetHashID("a\xE9"), 2984u);
	// Long enough to wrap modulo 2^32 many times.
	EXPECT_EQ(Kelvo_GetHashID("Textures\\Player.TGA"), 0xCBDD0B78u);
	EXPECT_EQ(Kelvo_GetHashID("textures/player.tga"), 0xCBDD0B78u);
	EXPECT_EQ(Kelvo_GetHashID("sounds/dialogue/english/line01.wav"), 0xDCD44ABEu);
}

TEST(Kelvo_GetHashID, EmptyNullAndExtensions)
{
	EXPECT_EQ(Kelvo_GetHashID(nullptr), 0u);
	EXPECT_EQ(Kelvo_GetHashID(""), 0u);
	EXPECT_EQ(Kelvo_GetHashID_IgnoreExtension(nullptr), 0u);
	EXPECT_EQ(Kelvo_GetHashID_IgnoreExtension("abc"), 96354u);
	EXPECT_EQ(Kelvo_GetHashID_IgnoreExtension(".txt"), 0u);
	// Only the last '.' starts the extension.
	EXPECT_EQ(Kelvo_GetHashID_IgnoreExtension("abc.v2.txt"), Kelvo_GetHashID("abc.v2"));
	EXPECT_EQ(Kelvo_GetHashID_IgnoreExtension("Textures\\Player.TGA"), Kelvo_GetHashID("textures/player"));
}
