// The game menus' platform half: the platform shown to the pages, the level files and their
// extension, the logo movies of the boot, and the end of the start-up profile check.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"
#include "Project/Vandrels/Game/Wii/Core/Vand_LevelFiles.h"

// The company logos, played in this order before the boot page ("FMV/<name>.bik").
const char* const Vand_Menus::g_apszLogoMovies[kuNumLogoMovies] = {"logo_publisher", "logo_developer", "logo_engine",
																	"logo_sound"};

void Vand_Menus::Platform_Initialise() { s_ePlatform = VAND_MENU_PLATFORM_WII; }

const char* Vand_Menus::Platform_GetLevelExtension() { return "wii"; }

void Vand_Menus::Platform_GetLevelFiles() { Vand_LevelFiles::Walk("Envs", AddLevelFile); }

void Vand_Menus::Platform_ConvertCharToUnicode(char16_t* pwcOut, char c)
{
	pwcOut[0] = char16_t(static_cast<unsigned char>(c));
	pwcOut[1] = 0;
}

// When the start-up read has ended: a new game starts name entry over the backdrop; a profile read
// from flash memory opens the main menu with its level as the start level.
void Vand_Menus::Platform_Profile_ProcessStartupCheck()
{
	if (!s_bMemCardStartup || Vand_LoadAndSave::IsBusy())
		return;
	s_bMemCardStartup = false;
	if (Vand_PlayerProfileLoadAndSave::s_iProfileSlotIndex == -1)
	{
		Kelvo_GUIMenu_System::OpenMenuPage(kuBackgroundPageID, false, false);
		s_iActiveProfileIndex = 0;
		StartProfileEditing();
		return;
	}
	s_iActiveProfileIndex = Vand_PlayerProfileLoadAndSave::s_iProfileSlotIndex;
	SetStartLevelFromLoadedSave();
	OpenMainMenu();
}
