// The in-game menus the running level opens: pause, episode complete and failed, and the mini-game
// pages. Their layouts, the pause menu's rules for the second player and the episode-complete times
// come with the game menus.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"

void Vand_Menus::LoadBackgroundLayouts() {}

void Vand_Menus::LoadPauseMenu() {}

bool Vand_Menus::OpenPauseMenu(u32)
{
	if (!Kelvo_GUIMenu_System::OpenMenuPage(kuPauseMenuPageID, true, true))
		return false;
	Kelvo_GUIMenu_System::OpenMenuPage(kuBackgroundPageID, false, false);
	return true;
}

bool Vand_Menus::IsPauseMenuOpen() { return Kelvo_GUIMenu_System::IsMenuPageHashActive(kuPauseMenuPageID); }

bool Vand_Menus::IsWiiMomentMenuOpen()
{
	return Kelvo_GUIMenu_System::IsMenuPageHashActive(kuWiiMomentGameOverPageID) ||
		   Kelvo_GUIMenu_System::IsMenuPageHashActive(kuWiiMomentNextPlayerPageID);
}

void Vand_Menus::OpenWiiMomentGameOverMenu() { Kelvo_GUIMenu_System::OpenMenuPage(kuWiiMomentGameOverPageID, true, true); }

void Vand_Menus::OpenWiiMomentNextPlayerMenu()
{
	Kelvo_GUIMenu_System::OpenMenuPage(kuWiiMomentNextPlayerPageID, true, true);
}

void Vand_Menus::OpenEpisodeCompleteMenu() { Kelvo_GUIMenu_System::OpenMenuPage(kuEpisodeCompletePageID, true, true); }

void Vand_Menus::OpenEpisodeFailedMenu() { Kelvo_GUIMenu_System::OpenMenuPage(kuEpisodeFailedPageID, true, true); }

bool Vand_Menus::ConsoleCmd_SaveProfile(bool bHelp)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("Saves the current profile from the pause menu.");
		return true;
	}
	Vand_LoadAndSave::DoMemCardSave();
	return true;
}
