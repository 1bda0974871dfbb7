// The game menus' start-up, the start level and its load.
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"

#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"

char Vand_Menus::s_acStartLevelName[kuStartLevelNameSize] = {};
bool Vand_Menus::s_bDevMode = true;

void Vand_Menus::Initialise()
{
	Kelvo_GUIMenu_System::RegisterExternalMessageCallback(Menu_Callback);
	ClearLocalVariables();
	RegisterConsoleVars();
}

void Vand_Menus::Shutdown() {}

void Vand_Menus::Update() {}

void Vand_Menus::Start() {}

void Vand_Menus::Menu_Callback(const Kelvo_Message_GUIMenu_Notify*) {}

void Vand_Menus::ClearLocalVariables() { s_acStartLevelName[0] = '\0'; }

void Vand_Menus::RegisterConsoleVars()
{
	Kelvo_CommandConsole::AddCmd(u"Menu.LoadNamedEpisode", ConsoleCmd_LoadNamedEpisode,
								 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	Kelvo_CommandConsole::AddCmd(u"Menu.Pause.SaveProfile", ConsoleCmd_SaveProfile,
								 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	Kelvo_CommandConsole::AddVar(u"Menu.DevMode", &s_bDevMode, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
}

void Vand_Menus::SetStartLevelName(const char* szPath)
{
	if (szPath)
		Kelvo_PrintfToBfr(s_acStartLevelName, "%s", kuStartLevelNameSize, true, szPath);
}

void Vand_Menus::LoadLevel()
{
	Vand_Settings::SetLevelName(s_acStartLevelName);
	Vand_Core::s_bStartedFromDevMenu = false;
	Vand_Core::RequestState(VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST);
}

// The short name becomes "envs\NAME.wii". The path goes to the disc, which keeps every path inside
// the disc's folder.
bool Vand_Menus::ConsoleCmd_LoadNamedEpisode(const char* szName, bool bNoParameter, bool bHelp)
{
	if (bHelp || bNoParameter)
	{
		Kelvo_CommandConsole::Printf("Menu.LoadNamedEpisode");
		Kelvo_CommandConsole::Printf("    will load the episode named passed as a parameter.");
		return true;
	}
	char acPath[kuStartLevelNameSize];
	Kelvo_PrintfToBfr(acPath, "envs\\%s.%s", sizeof(acPath), true, szName, Platform_GetLevelExtension());
	SetStartLevelName(acPath);
	LoadLevel();
	return true;
}
