// The level tables of the menus. The short names are the disc's level files.
#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"

const Vand_Menus_Episode Vand_Menus::g_axEpisodes[g_uNumEpisodes] = {
	{"", 0},		  {"01_Brda", 1},	{"02_Hwy", 2},	  {"03_Liba", 3},	{"04_Yrd", 4},	  {"05_Grda", 5},
	{"06_Shd", 6},	  {"07_Pnda", 7},	{"08_Orc", 8},	  {"09_Grna", 9},	{"10_Arc", 10},	  {"11_Frga", 11},
	{"12_Rac", 12},	  {"13_Csta", 13},	{"14_Tow", 14},	  {"15_Spca", 15},	{"16_Fina", 16},
};

namespace
{
const char* const kszHouseHub = "envs\\01_House";
const char* const kszGardenHub = "envs\\garden";
const char* const kszGameHub = "envs\\gameHub";

// "envs\" and the short name of an episode's level; the answer stays until the next call.
const char* EpisodePath(u32 uEpisode)
{
	static char s_acPath[64];
	Kelvo_PrintfToBfr(s_acPath, "envs\\%s", sizeof(s_acPath), true, Vand_Menus::g_axEpisodes[uEpisode].m_szShortName);
	return s_acPath;
}

// The file name: what follows the last backslash (the whole path when there is none).
const char* FileName(const char* szPath)
{
	const char* szSlash = std::strrchr(szPath, '\\');
	return szSlash ? szSlash + 1 : szPath;
}

// The number the file name's first two characters spell; 0 when it does not begin with a digit.
u32 LeadingNumber(const char* szPath)
{
	const char* szName = FileName(szPath);
	u32 uNumber = 0;
	for (u32 i = 0; i < 2 && szName[i] >= '0' && szName[i] <= '9'; ++i)
		uNumber = uNumber * 10 + u32(szName[i] - '0');
	return uNumber;
}
} // namespace

u32 Vand_Menus::GetLevelNumberFromFileName(const char* szPath)
{
	const char* szName = FileName(szPath);
	const char* szDot = std::strrchr(szName, '.');
	const size_t uLength = szDot ? size_t(szDot - szName) : std::strlen(szName);
	for (const Vand_Menus_Episode& rxEpisode : g_axEpisodes)
	{
		if (std::strlen(rxEpisode.m_szShortName) == uLength && std::strncmp(rxEpisode.m_szShortName, szName, uLength) == 0)
			return rxEpisode.m_uNumber;
	}
	return 0;
}

const char* Vand_Menus::GetHubToReturnTo(const char* szPath)
{
	const u32 uNumber = LeadingNumber(szPath);
	if (uNumber >= 5 && uNumber <= 9)
		return kszGardenHub;
	if (uNumber >= 10 && uNumber <= 15)
		return kszGameHub;
	return kszHouseHub;
}

const char* Vand_Menus::GetLevelToGotoNext(const char* szPath)
{
	switch (LeadingNumber(szPath))
	{
	case 14:
		return EpisodePath(15);
	case 15:
		return EpisodePath(16);
	default:
		return GetHubToReturnTo(szPath);
	}
}
