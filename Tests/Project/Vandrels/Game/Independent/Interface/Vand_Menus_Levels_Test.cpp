// The menus' level tables: a level path's episode number, and the hub and next level by the first two
// characters of its file name.
#include <gtest/gtest.h>

#include <string>

#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"

TEST(Vand_Menus, TheEpisodeNumberComesFromTheFileNameWithoutFolderOrExtension)
{
	// The name must match a table row whole and in the same case: 07_PNDA gives 0 though 07_Pnda
	// gives 7. Just the last extension comes off, so 07_Pnda.x.wii is looked up as 07_Pnda.x and
	// gives 0, as do an unlisted name and an empty path.
	const struct
	{
		const char* m_szPath;
		u32 m_uNumber;
	} axCases[] = {
		{"envs\\01_Brda.wii", 1}, {"envs\\16_Fina.wii", 16}, {"16_Fina", 16},			{"a\\b\\07_Pnda.x.wii", 0},
		{"envs\\07_Pnda", 7},	  {"envs\\07_PNDA.wii", 0},	 {"envs\\Frontend.wii", 0}, {"", 0},
	};
	for (const auto& c : axCases)
		EXPECT_EQ(Vand_Menus::GetLevelNumberFromFileName(c.m_szPath), c.m_uNumber) << c.m_szPath;
	// Every row's own name gives its number.
	for (const Vand_Menus_Episode& rx : Vand_Menus::g_axEpisodes)
		EXPECT_EQ(Vand_Menus::GetLevelNumberFromFileName(rx.m_szShortName), rx.m_uNumber);
}

TEST(Vand_Menus, HubsAndNextLevelsGoByTheFileNamesLeadingNumber)
{
	// Expected paths carry no extension, and the row index equals the episode number here: 14
	// leads to row 15, and 15 to row 16.
	const std::string xEpisode15 = std::string("envs\\") + Vand_Menus::g_axEpisodes[15].m_szShortName;
	const std::string xEpisode16 = std::string("envs\\") + Vand_Menus::g_axEpisodes[16].m_szShortName;
	// Numbers 5 to 9 return to the garden and 10 to 15 to gameHub; others, or no number, return to
	// 01_House. The number alone decides, so 7_x counts as 7 and 99 needs no episode. The next
	// level is that same hub except after 14 and 15, which run straight on.
	const struct
	{
		const char* m_szPath;
		std::string m_xHub, m_xNext;
	} axCases[] = {
		{"envs\\Frontend.wii", "envs\\01_House", "envs\\01_House"},
		{"envs\\00_x.wii", "envs\\01_House", "envs\\01_House"},
		{"envs\\04_Yrd.wii", "envs\\01_House", "envs\\01_House"},
		{"envs\\05_Grda.wii", "envs\\garden", "envs\\garden"},
		{"envs\\09_Grna.wii", "envs\\garden", "envs\\garden"},
		{"envs\\10_Arc.wii", "envs\\gameHub", "envs\\gameHub"},
		{"envs\\13_Csta.wii", "envs\\gameHub", "envs\\gameHub"},
		{"envs\\14_Tow.wii", "envs\\gameHub", xEpisode15},
		{"envs\\15_Spca.wii", "envs\\gameHub", xEpisode16},
		{"envs\\16_Fina.wii", "envs\\01_House", "envs\\01_House"},
		{"envs\\17_x.wii", "envs\\01_House", "envs\\01_House"},
		{"envs\\99.wii", "envs\\01_House", "envs\\01_House"},
		{"envs\\7_x.wii", "envs\\garden", "envs\\garden"},
		{"12_Rac", "envs\\gameHub", "envs\\gameHub"},
	};
	for (const auto& c : axCases)
	{
		EXPECT_EQ(std::string(Vand_Menus::GetHubToReturnTo(c.m_szPath)), c.m_xHub) << c.m_szPath;
		EXPECT_EQ(std::string(Vand_Menus::GetLevelToGotoNext(c.m_szPath)), c.m_xNext) << c.m_szPath;
	}
}
