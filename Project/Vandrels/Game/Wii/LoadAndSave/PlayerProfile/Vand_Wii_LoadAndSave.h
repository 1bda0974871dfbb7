#pragma once
// The flash save slots: three slot files "profile0.bin" to "profile2.bin", each the used bytes of one
// save block, and the save banner "banner.bin" that the console's data-management screen shows.
//
// The profile storage starts each operation here (BeginStartup, BeginLoad, BeginManualSave,
// BeginAutoSave) by opening a menu page; the conversation with the player then runs in menu pages,
// which call the console commands below and watch the variables. An operation lasts until Update
// reports it finished, which "Menu.Wii.Finish", "Menu.Wii.NewGame" on an empty slot and
// "Menu.Wii.OverwriteGame" for a new game bring about. "Menu.Wii.NANDBusy" is true from the start of
// a flash read or write until the Update after it ends.
//
// Commands: "Menu.Wii.NewGame SLOT", "Menu.Wii.SaveGame SLOT", "Menu.Wii.OverwriteGame",
// "Menu.Wii.CancelOverwrite", "Menu.Wii.LoadGame SLOT", "Menu.Wii.CreateBanner", "Menu.Wii.SaveSuccess",
// "Menu.Wii.LoadSuccess", "Menu.Wii.Finish", "Menu.Wii.CheckExisting"; a slot outside 0 to 2 is
// refused with the command's help line. Variables (bool): "Menu.Wii.NANDBusy", "Menu.Wii.CreatedBanner",
// "Menu.Wii.SaveExists.0" to ".2".
//
// A slot file is outside data. "Menu.Wii.SaveSuccess" records a save only when its write succeeded,
// and "Menu.Wii.LoadSuccess" applies a read save only when the read succeeded, the file is a whole
// save and its header reads; otherwise a line says why and the operation state stays 1. Static
// members only; main thread.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_StaticSaveBlock;

class Vand_Wii_LoadAndSave
{
public:
	static constexpr u32 kuNumSlots = 3;
	static constexpr u32 kuChooseSaveSlotPageID = 0x91C426C0;
	static constexpr u32 kuSavingPageID = 0x64CBF462;
	static constexpr u32 kuOverwritePageID = 0xC7A4B400;
	static constexpr u32 kuNewGameCancelledPageID = 0xE2D435FD;
	static constexpr u32 kuStartupPageID = 0xA30775BB;
	static constexpr u32 kuChooseLoadSlotPageID = 0xD99DDCF7;
	static constexpr u32 kuLoadingPageID = 0xD9208CD4;
	static constexpr const char16_t* kwszBannerTitle = u"Vandrels";
	static constexpr const char16_t* kwszBannerComment = u"Episode progress and checkpoint";
	static constexpr const char* kszBannerImage = "/graphics/nand_banner.tpl";
	static constexpr const char* kszBannerIcon = "/graphics/nand_icon.tpl";

	// Registers the commands and variables, removed at shutdown.
	static void Initialise();
	static void Shutdown();
	// The flash layer's state into "Menu.Wii.NANDBusy" (a finished read or write noted); whether the
	// operation has finished.
	static bool Update();
	static void BeginManualSave(const Kelvo_StaticSaveBlock& rxBlock);
	// The block's used bytes to the slot of the last file operation, overwriting.
	static void BeginAutoSave(const Kelvo_StaticSaveBlock& rxBlock);
	static void BeginStartup(Kelvo_StaticSaveBlock& rxBlock);
	static void BeginLoad(Kelvo_StaticSaveBlock& rxBlock);

	// "profile<slot>.bin".
	static void GetSlotFileName(u32 uSlot, char (&acName)[16]);

	static u32 s_uProfileIndex;
	static bool s_abSaveExists[kuNumSlots];
	static bool s_bNANDBusy;
	static bool s_bCreatedBanner;
	static bool s_bFinished;
	static const Kelvo_StaticSaveBlock* s_pxSaveBlock;
	static Kelvo_StaticSaveBlock* s_pxLoadBlock;
	static u32 s_uCallingMenu;

private:
	static bool ConsoleCmd_NewGame(u32 uSlot, bool bNoParameter, bool bHelp);
	static bool ConsoleCmd_SaveGame(u32 uSlot, bool bNoParameter, bool bHelp);
	static bool ConsoleCmd_OverwriteGame(bool bHelp);
	static bool ConsoleCmd_CancelOverwrite(bool bHelp);
	static bool ConsoleCmd_LoadGame(u32 uSlot, bool bNoParameter, bool bHelp);
	static bool ConsoleCmd_CreateBanner(bool bHelp);
	static bool ConsoleCmd_SaveSuccess(bool bHelp);
	static bool ConsoleCmd_LoadSuccess(bool bHelp);
	static bool ConsoleCmd_Finish(bool bHelp);
	static bool ConsoleCmd_CheckExisting(bool bHelp);

	static void StartWrite(bool bOverwrite);
	static void NoteFinishedFlashOperation();
};
