// The game settings: their start values, the two level names cut at 63 characters, the mini-game
// types, and the profiles set to defaults at start-up.
#include <gtest/gtest.h>

#include <string>

#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"

// Checks the static settings directly, with no fixture to save or restore them. What one test
// writes stays for the next, so this test relies on running before anything has left a start value
// changed. The later ones set up the state they check.
TEST(Vand_Settings, StartValuesAreThoseOfANewGame)
{
	EXPECT_TRUE(Vand_Settings::s_bIsServer);
	EXPECT_EQ(Vand_Settings::s_uNumberOfLocalPlayers, 1u);
	EXPECT_EQ(Vand_Settings::s_eGameType, VAND_GAMETYPE_NORMAL);
	EXPECT_FALSE(Vand_Settings::s_bExternalNetwork);
	EXPECT_FALSE(Vand_Settings::s_bOnline);
}

TEST(Vand_Settings, LevelNamesKeepAtMost63Characters)
{
	// All three share the same 63 leading characters, so one expected value serves them all, and a
	// late cut would show a 'b' or 'c'.
	const std::string x63(63, 'a'), x64 = x63 + "b", x80 = x63 + std::string(17, 'c');
	for (const std::string* px : {&x63, &x64, &x80})
	{
		Vand_Settings::SetLevelName(px->c_str());
		EXPECT_EQ(std::string(Vand_Settings::s_acLevelName), x63);
		Vand_Settings::SetPendingLevelName(px->c_str());
		EXPECT_EQ(std::string(Vand_Settings::s_szPendingLevelName), x63);
	}
	Vand_Settings::SetLevelName("envs\\02_Hwy.wii");
	EXPECT_STREQ(Vand_Settings::s_acLevelName, "envs\\02_Hwy.wii");
	// Leaves both names empty for whatever runs next.
	Vand_Settings::SetLevelName("");
	Vand_Settings::SetPendingLevelName("");
	EXPECT_STREQ(Vand_Settings::s_acLevelName, "");
}

TEST(Vand_Settings, TheMiniGamesAreTypesFiveToEight)
{
	// Runs three values past the last type, which must not count as mini-games either.
	for (u32 u = 0; u < VAND_NUM_GAMETYPES + 3; ++u)
		EXPECT_EQ(Vand_Settings::IsMiniGame(VAND_GAMETYPES(u)), u >= 5 && u <= 8) << u;
}

TEST(Vand_Settings, InitialiseSetsBothProfilesToTheirDefaults)
{
	// Spoils one field in each profile, so the defaults found below must come from Initialise.
	Vand_Settings::s_axPlayerProfile[0].m_uLevelsComplete = 7;
	Vand_Settings::s_axPlayerProfile[1].m_uLastLevel = 3;
	Vand_Settings::Initialise();
	EXPECT_EQ(std::u16string(Vand_Settings::GetPlayerProfile(0)->m_wszProfileName), u"Player 1");
	EXPECT_EQ(std::u16string(Vand_Settings::GetPlayerProfile(1)->m_wszProfileName), u"Player 2");
	EXPECT_EQ(Vand_Settings::GetPlayerProfile(0)->m_uLevelsComplete, 0u);
	EXPECT_EQ(Vand_Settings::GetPlayerProfile(1)->m_uLastLevel, 999u);
	EXPECT_EQ(Vand_Settings::GetPlayerProfile(1), &Vand_Settings::s_axPlayerProfile[1]);
}
