#pragma once
// The game's side of the menu screens. This holds the level tables the menus and the game flow share:
// the episode table (each episode's level short name and number) and the hub and next-level rules
// read from the first two characters of a level's file name.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Vand_Menus_Episode
{
	const char* m_szShortName; // the level file's name without folder or extension
	u32 m_uNumber;
};

class Vand_Menus
{
public:
	static constexpr u32 g_uNumEpisodes = 17;

	// The episode number of a level path, its file name without extension compared exactly with the
	// table's short names; 0 for a level the table does not hold.
	static u32 GetLevelNumberFromFileName(const char* szPath);
	// "envs\" and a hub's name, without extension: the hub the level's episode belongs to.
	static const char* GetHubToReturnTo(const char* szPath);
	// Where "continue" leads from the level: its hub, or for the fourteenth and fifteenth episodes the
	// next episode's level. No extension.
	static const char* GetLevelToGotoNext(const char* szPath);

	static const Vand_Menus_Episode g_axEpisodes[g_uNumEpisodes];
};
