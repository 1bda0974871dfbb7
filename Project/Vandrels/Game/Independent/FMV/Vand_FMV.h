#pragma once
// The game's movie player: the menus play the company-logo movies through it.
class Vand_FMV
{
public:
	// Plays the movie full screen and returns when it has ended or was skipped. The second name and
	// both flags are not used on this platform.
	static void Platform_PlayFMV(const char* szName, const char* szSecondName, bool bFlag1, bool bFlag2);
};
