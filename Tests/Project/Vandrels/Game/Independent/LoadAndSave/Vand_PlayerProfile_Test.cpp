// The player profile: its defaults, the name kept to 15 characters, level and tutorial completion
// below 32, the bit arrays (bit n in byte n / 8, lowest bit first) and the times kept by the running
// level's number.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"

namespace
{
typedef Vand_PlayerProfile Profile;

// Each test starts from a profile that SetToDefault(0) has just written over a non-zero fill, so
// the tests share no profile state.
class Vand_PlayerProfile_Test : public ::testing::Test
{
protected:
	Vand_PlayerProfile_Test()
	{
		// The 0xA5 fill stands in for stale memory: a field that SetToDefault failed to write
		// would hold this pattern instead of passing by luck as zero.
		std::memset(static_cast<void*>(&m_xProfile), 0xA5, sizeof(m_xProfile));
		// Set between the fill and SetToDefault, so that the first test can see the reset leave
		// this one value alone.
		m_xProfile.m_fLevelActualTime = 12.5f;
		m_xProfile.SetToDefault(0);
	}
	// The level name is static and outlives the fixture, so it is cleared here to keep the times
	// test's level from reaching later tests.
	~Vand_PlayerProfile_Test() override { Vand_Settings::SetLevelName(""); }

	Profile m_xProfile;
};

TEST_F(Vand_PlayerProfile_Test, SetToDefaultGivesANewPlayersRecordAndLeavesTheLastLevelTime)
{
	EXPECT_EQ(m_xProfile.m_uVersion, 3u);
	EXPECT_TRUE(m_xProfile.m_bIsChanged);
	EXPECT_EQ(std::u16string(m_xProfile.m_wszProfileName), u"Player 1");
	EXPECT_EQ(m_xProfile.m_fMusicVolume, 1.0f);
	EXPECT_EQ(m_xProfile.m_fSFXVolume, 1.0f);
	EXPECT_EQ(m_xProfile.GetLevelCompleteBitField(), 0u);
	EXPECT_EQ(m_xProfile.GetTutorialCompleteBitField(), 0u);
	// 999 lies outside the levels that can be completed, 0 to 31, so a new profile cannot be
	// mistaken for one that finished level 0.
	EXPECT_EQ(m_xProfile.GetLastCompletedLevel(), 999u);
	EXPECT_EQ(m_xProfile.m_fLevelActualTime, 12.5f);
	for (f32 fTime : m_xProfile.m_fLevelBestTime)
		EXPECT_EQ(fTime, 3599.0f);
	// Ten zeros cover the longest comparison below, the ten bytes of m_aucJorv.
	const u8 aucZero[10] = {};
	EXPECT_EQ(std::memcmp(m_xProfile.m_aucTovik, aucZero, 9), 0);
	EXPECT_EQ(std::memcmp(m_xProfile.m_aucHalda, aucZero, 4), 0);
	EXPECT_EQ(std::memcmp(m_xProfile.m_aucJorv, aucZero, 10), 0);
	EXPECT_EQ(std::memcmp(m_xProfile.m_aucWenn, aucZero, 7), 0);
	EXPECT_EQ(std::memcmp(m_xProfile.m_aucCliche, aucZero, 5), 0);
	// The index counts from 0 and the name from 1, so index 1 gives "Player 2".
	m_xProfile.SetToDefault(1, true);
	EXPECT_EQ(std::u16string(m_xProfile.m_wszProfileName), u"Player 2");
}

TEST_F(Vand_PlayerProfile_Test, TheNameKeepsFifteenCharactersAndMarksTheProfileChanged)
{
	// Fifteen characters fit whole and a sixteenth is dropped. The names with % signs must come
	// back unchanged, which shows that the text is never read as a format string.
	const struct
	{
		const char16_t* m_wszName;
		const char16_t* m_wszKept;
	} axCases[] = {
		{u"Ann", u"Ann"},
		{u"ABCDEFGHIJKLMNO", u"ABCDEFGHIJKLMNO"},
		{u"ABCDEFGHIJKLMNOP", u"ABCDEFGHIJKLMNO"},
		{u"ABCDEFGHIJKLMNOPQRSTUVWXYZ%d%s", u"ABCDEFGHIJKLMNO"},
		{u"100%s", u"100%s"},
	};
	for (const auto& c : axCases)
	{
		// SetToDefault and the round before both leave the flag set, so it must be cleared for the
		// check to prove anything.
		m_xProfile.m_bIsChanged = false;
		m_xProfile.SetProfileName(c.m_wszName);
		EXPECT_EQ(std::u16string(m_xProfile.m_wszProfileName), c.m_wszKept);
		EXPECT_TRUE(m_xProfile.m_bIsChanged);
	}
}

TEST_F(Vand_PlayerProfile_Test, LevelsAndTutorialsBelow32CompleteAndTheRestChangeNothing)
{
	// The two ends of the range: bit 0 and bit 31 together make 0x80000001.
	m_xProfile.CompleteLevel(0);
	m_xProfile.CompleteLevel(31);
	EXPECT_EQ(m_xProfile.GetLevelCompleteBitField(), 0x80000001u);
	EXPECT_EQ(m_xProfile.GetLastCompletedLevel(), 31u);
	// A shift count that wrapped at 32 would turn 32 into level 0 and 40 into level 8. The second
	// would show as 0x100 in the bit field, and either would show in the last completed level.
	m_xProfile.CompleteLevel(32);
	m_xProfile.CompleteLevel(40);
	EXPECT_EQ(m_xProfile.GetLevelCompleteBitField(), 0x80000001u);
	EXPECT_EQ(m_xProfile.GetLastCompletedLevel(), 31u);
	EXPECT_TRUE(m_xProfile.LevelComplete(0));
	EXPECT_FALSE(m_xProfile.LevelComplete(1));
	EXPECT_TRUE(m_xProfile.LevelComplete(31));
	// Level 0 is complete, so a wrapped shift would answer true here.
	EXPECT_FALSE(m_xProfile.LevelComplete(32));

	// Bit 5 alone is 0x20; a wrapped 32 or 40 would add 0x01 or 0x100.
	m_xProfile.CompleteTutorial(5);
	m_xProfile.CompleteTutorial(32);
	m_xProfile.CompleteTutorial(40);
	EXPECT_EQ(m_xProfile.GetTutorialCompleteBitField(), 0x20u);
}

TEST_F(Vand_PlayerProfile_Test, BitNOfAnArrayIsInByteNOverEightLowestBitFirst)
{
	const struct
	{
		u8* m_pucBits;
		u32 m_uCount;
	} axArrays[] = {
		{m_xProfile.m_aucTovik, Profile::kuNumTovikBits}, {m_xProfile.m_aucHalda, Profile::kuNumHaldaBits},
		{m_xProfile.m_aucJorv, Profile::kuNumJorvBits},	  {m_xProfile.m_aucWenn, Profile::kuNumWennBits},
		{m_xProfile.m_aucCliche, Profile::kuNumClicheBits},
	};
	for (const auto& a : axArrays)
	{
		// The last bit is the top bit of the last byte: with 40 bits, bit 39 is 0x80 of byte 4.
		const u32 uBytes = a.m_uCount / 8;
		Profile::SetBit(a.m_pucBits, 0, a.m_uCount);
		// 9 / 8 is byte 1 and 9 % 8 is bit 1, hence the 0x02 expected there.
		Profile::SetBit(a.m_pucBits, 9, a.m_uCount);
		Profile::SetBit(a.m_pucBits, a.m_uCount - 1, a.m_uCount);
		Profile::SetBit(a.m_pucBits, a.m_uCount, a.m_uCount); // one past: nothing
		EXPECT_EQ(a.m_pucBits[0], 0x01) << a.m_uCount;
		EXPECT_EQ(a.m_pucBits[1], 0x02) << a.m_uCount;
		EXPECT_EQ(a.m_pucBits[uBytes - 1] & 0x80, 0x80) << a.m_uCount;
		EXPECT_TRUE(Profile::IsBitSet(a.m_pucBits, 9, a.m_uCount));
		EXPECT_FALSE(Profile::IsBitSet(a.m_pucBits, 8, a.m_uCount));
		EXPECT_TRUE(Profile::IsBitSet(a.m_pucBits, a.m_uCount - 1, a.m_uCount));
		EXPECT_FALSE(Profile::IsBitSet(a.m_pucBits, a.m_uCount, a.m_uCount));
	}
	// The byte after the cliche array: an index of 40 reads and writes nothing there.
	u8 aucGuarded[6] = {0, 0, 0, 0, 0, 0xFF};
	// Index 40 would fall in byte 5, whose bits are all set, so a read without the bounds check
	// would return true.
	EXPECT_FALSE(Profile::IsBitSet(aucGuarded, 40, 40));
	Profile::SetBit(aucGuarded, 40, 40);
	EXPECT_EQ(aucGuarded[5], 0xFF);
	EXPECT_EQ(aucGuarded[4], 0);
}

// Times go by the number of the running level in the episode table; a level the table does not hold
// keeps its times under number 0.
TEST_F(Vand_PlayerProfile_Test, AFasterTimeLowersTheRunningLevelsBestTimeOnly)
{
	// The episode table gives this level number 3, the index checked below.
	Vand_Settings::SetLevelName("envs\\03_Liba.wii");
	m_xProfile.SetLevelActualTime(100.0f);
	EXPECT_EQ(m_xProfile.m_fLevelActualTime, 100.0f);
	EXPECT_EQ(m_xProfile.GetLevelBestTime(), 100.0f);
	EXPECT_EQ(m_xProfile.m_fLevelBestTime[3], 100.0f);
	// A slower run still replaces the actual time, but 250 is not below 100, so the best time
	// stays.
	m_xProfile.SetLevelActualTime(250.0f);
	EXPECT_EQ(m_xProfile.m_fLevelActualTime, 250.0f);
	EXPECT_EQ(m_xProfile.GetLevelBestTime(), 100.0f);
	EXPECT_EQ(m_xProfile.GetLevelTargetTime(), 600.0f);
	for (u32 i = 0; i < Profile::kuNumLevelNumbers; ++i)
		EXPECT_EQ(m_xProfile.m_fLevelBestTime[i], i == 3 ? 100.0f : 3599.0f) << i;

	// This name is not in the table, so the time goes to slot 0, where 42 beats the default 3599.
	Vand_Settings::SetLevelName("envs\\Frontend.wii");
	m_xProfile.SetLevelActualTime(42.0f);
	EXPECT_EQ(m_xProfile.m_fLevelBestTime[0], 42.0f);
	EXPECT_EQ(m_xProfile.GetLevelBestTime(), 42.0f);
	EXPECT_EQ(m_xProfile.GetLevelTargetTime(), 600.0f);
}
} // namespace
