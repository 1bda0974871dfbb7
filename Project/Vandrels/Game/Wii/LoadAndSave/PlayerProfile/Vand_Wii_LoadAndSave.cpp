/*
 * Moves one save block at a time between memory and a slot file in flash, in steps that menu pages
 * drive through console commands. A Begin call keeps the block's address and clears s_bFinished;
 * the write or read that follows leaves its outcome in s_xWrite or s_xRead.
 * NoteFinishedFlashOperation closes those records once the flash layer is idle, and the success
 * commands judge by them, so they belong after the access. The profile storage polls Update, which
 * reports s_bFinished and not the flash state: an idle flash layer alone ends no operation.
 */
#include "Project/Vandrels/Game/Wii/LoadAndSave/PlayerProfile/Vand_Wii_LoadAndSave.h"

#include <initializer_list>

#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Wii/LoadAndSave/Kelvo_Wii_NAND.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"

// The slot last named by a slot command. Autosave and the overwrite command take no slot of their
// own and write to this one.
u32 Vand_Wii_LoadAndSave::s_uProfileIndex = 0;
// The answers of the last Menu.Wii.CheckExisting; the slot commands go by these and do not ask the
// flash layer again.
bool Vand_Wii_LoadAndSave::s_abSaveExists[kuNumSlots] = {};
bool Vand_Wii_LoadAndSave::s_bNANDBusy = false;
bool Vand_Wii_LoadAndSave::s_bCreatedBanner = false;
// True at rest, so Update reports nothing under way before the first Begin call.
bool Vand_Wii_LoadAndSave::s_bFinished = true;
// Borrowed, not owned. StartWrite sets it back to null, so one Begin call gives one write.
const Kelvo_StaticSaveBlock* Vand_Wii_LoadAndSave::s_pxSaveBlock = nullptr;
// Borrowed too, but kept after a read, so another slot can be loaded into the same block without a
// new Begin call.
Kelvo_StaticSaveBlock* Vand_Wii_LoadAndSave::s_pxLoadBlock = nullptr;
// Zero means no menu to return to; only a manual save sets it.
u32 Vand_Wii_LoadAndSave::s_uCallingMenu = 0;

namespace
{
typedef Vand_PlayerProfileLoadAndSave Storage;
const Kelvo_CommandConsole::REMOVE REMOVE = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;

// A read or write of a slot file: started, and once the flash layer is idle again, its outcome.
struct SlotOperation
{
	// Never both true: outstanding while the access runs, ended once its outcome is known. Both
	// false means that none was ever started.
	bool m_bOutstanding = false;
	bool m_bEnded = false;
	u32 m_uSlot = 0;
	KELVO_WII_NAND_RESULT m_eResult = KELVO_WII_NAND_RESULT_OK;
	Kelvo_StaticSaveBlock* m_pxBlock = nullptr; // a read's block
};
SlotOperation s_xRead;
SlotOperation s_xWrite;

// Call this straight after the flash call, before another one replaces the last result. A refused
// start counts as ended at once with its reason; for an accepted one the result is provisional
// until NoteFinishedFlashOperation replaces it.
void Start(SlotOperation& rxOperation, u32 uSlot, bool bStarted)
{
	rxOperation.m_bOutstanding = bStarted;
	rxOperation.m_bEnded = !bStarted;
	rxOperation.m_uSlot = uSlot;
	rxOperation.m_eResult = Kelvo_Wii_NAND::GetLastResult();
}

// Once the read has ended the block holds what it read: the file's bytes at their length, or, when
// it failed, an empty save, so that nothing of a failed read can be applied later.
void EndRead()
{
	Kelvo_StaticSaveBlock* pxBlock = s_xRead.m_pxBlock;
	if (!pxBlock)
		return;
	if (s_xRead.m_eResult == KELVO_WII_NAND_RESULT_OK)
	{
		// The bytes already lie in the buffer, so only the used length is corrected: LoadGame had
		// claimed the full capacity, and for a file of 5000 bytes the length goes back to 0 and
		// then to 5000.
		pxBlock->Clear(false);
		pxBlock->GetAccessPointer(int(Kelvo_Wii_NAND::GetLastReadLength()));
		return;
	}
	pxBlock->Clear(true);
	pxBlock->AddKelvoTerminator();
}

const char* Describe(KELVO_WII_NAND_RESULT eResult)
{
	switch (eResult)
	{
	case KELVO_WII_NAND_RESULT_OK:
		return "it succeeded";
	case KELVO_WII_NAND_RESULT_PENDING:
		return "it has not finished";
	case KELVO_WII_NAND_RESULT_BUSY:
		return "another flash operation was under way";
	case KELVO_WII_NAND_RESULT_BAD_NAME:
		return "the file name was refused";
	case KELVO_WII_NAND_RESULT_BAD_BUFFER:
		return "the block was refused";
	case KELVO_WII_NAND_RESULT_TOO_LARGE:
		return "the file is larger than a save block";
	case KELVO_WII_NAND_RESULT_NOT_FOUND:
		return "the file does not exist";
	case KELVO_WII_NAND_RESULT_EXISTS:
		return "the file exists and was not to be overwritten";
	// Shares the default, so an unexpected value still gives a text that can be printed.
	case KELVO_WII_NAND_RESULT_FAILED:
	default:
		return "the flash memory reported an error";
	}
}

bool Succeeded(const SlotOperation& rxOperation)
{
	// The ended flag has to be tested as well, since the result of a running access is only
	// provisional.
	return rxOperation.m_bEnded && rxOperation.m_eResult == KELVO_WII_NAND_RESULT_OK;
}

// Why an operation has no success to record: it runs still, it failed, or none was started.
const char* WhyNot(const SlotOperation& rxOperation, const char* szNoneStarted)
{
	if (rxOperation.m_bOutstanding)
		return "it has not finished";
	return rxOperation.m_bEnded ? Describe(rxOperation.m_eResult) : szNoneStarted;
}

// A slot command runs only with a slot of 0 to 2 given and no help asked; otherwise its help line.
bool SlotGiven(u32 uSlot, bool bNoParameter, bool bHelp, const char* szHelp)
{
	// A request for help wins even over a valid slot. With three slots, 2 passes and 3 gets the
	// help line.
	if (!bHelp && !bNoParameter && uSlot < Vand_Wii_LoadAndSave::kuNumSlots)
		return true;
	Kelvo_CommandConsole::Printf("%s", szHelp);
	return false;
}

bool Help(bool bHelp, const char* szHelp)
{
	if (bHelp)
		Kelvo_CommandConsole::Printf("%s", szHelp);
	return bHelp;
}
} // namespace

void Vand_Wii_LoadAndSave::GetSlotFileName(u32 uSlot, char (&acName)[16])
{
	// "profile2.bin" takes 12 characters and a terminator, 13 of the 16. The array is passed by
	// reference, so sizeof gives 16 and not the size of a pointer.
	Kelvo_PrintfToBfr(acName, "profile%u.bin", sizeof(acName), true, uSlot);
}

void Vand_Wii_LoadAndSave::Initialise()
{
	// Static initialisers run once per program, so everything is reset here to let a repeated
	// initialisation start from the same state.
	s_uProfileIndex = 0;
	for (bool& rbExists : s_abSaveExists)
		rbExists = false;
	s_bNANDBusy = false;
	s_bCreatedBanner = false;
	s_bFinished = true;
	s_pxSaveBlock = nullptr;
	s_pxLoadBlock = nullptr;
	s_uCallingMenu = 0;
	s_xRead = {};
	s_xWrite = {};

	Kelvo_CommandConsole::AddCmd(u"Menu.Wii.NewGame", ConsoleCmd_NewGame, REMOVE, 0);
	Kelvo_CommandConsole::AddCmd(u"Menu.Wii.SaveGame", ConsoleCmd_SaveGame, REMOVE, 0);
	Kelvo_CommandConsole::AddCmd(u"Menu.Wii.OverwriteGame", ConsoleCmd_OverwriteGame, REMOVE, 0);
	Kelvo_CommandConsole::AddCmd(u"Menu.Wii.CancelOverwrite", ConsoleCmd_CancelOverwrite, REMOVE, 0);
	Kelvo_CommandConsole::AddCmd(u"Menu.Wii.LoadGame", ConsoleCmd_LoadGame, REMOVE, 0);
	Kelvo_CommandConsole::AddCmd(u"Menu.Wii.CreateBanner", ConsoleCmd_CreateBanner, REMOVE, 0);
	Kelvo_CommandConsole::AddCmd(u"Menu.Wii.SaveSuccess", ConsoleCmd_SaveSuccess, REMOVE, 0);
	Kelvo_CommandConsole::AddCmd(u"Menu.Wii.LoadSuccess", ConsoleCmd_LoadSuccess, REMOVE, 0);
	Kelvo_CommandConsole::AddCmd(u"Menu.Wii.Finish", ConsoleCmd_Finish, REMOVE, 0);
	Kelvo_CommandConsole::AddCmd(u"Menu.Wii.CheckExisting", ConsoleCmd_CheckExisting, REMOVE, 0);
	// The console gets the addresses of these statics, so pages see a change as soon as it is
	// made.
	Kelvo_CommandConsole::AddVar(u"Menu.Wii.NANDBusy", &s_bNANDBusy, REMOVE, 0);
	Kelvo_CommandConsole::AddVar(u"Menu.Wii.CreatedBanner", &s_bCreatedBanner, REMOVE, 0);
	// One line per slot, written out: a change of kuNumSlots needs a matching change here.
	Kelvo_CommandConsole::AddVar(u"Menu.Wii.SaveExists.0", &s_abSaveExists[0], REMOVE, 0);
	Kelvo_CommandConsole::AddVar(u"Menu.Wii.SaveExists.1", &s_abSaveExists[1], REMOVE, 0);
	Kelvo_CommandConsole::AddVar(u"Menu.Wii.SaveExists.2", &s_abSaveExists[2], REMOVE, 0);
}

void Vand_Wii_LoadAndSave::Shutdown() {}

bool Vand_Wii_LoadAndSave::Update()
{
	NoteFinishedFlashOperation();
	s_bNANDBusy = Kelvo_Wii_NAND::s_eState != KELVO_WII_NAND_IDLE;
	return s_bFinished;
}

// A read or write of ours that the flash layer has ended: its outcome is kept for the success
// commands, and a read's block takes the file's length.
void Vand_Wii_LoadAndSave::NoteFinishedFlashOperation()
{
	// While an access runs, the last result is not yet its outcome.
	if (Kelvo_Wii_NAND::s_eState != KELVO_WII_NAND_IDLE)
		return;
	for (SlotOperation* pxOperation : {&s_xRead, &s_xWrite})
	{
		if (!pxOperation->m_bOutstanding)
			continue;
		// Changing the flags takes each outcome once; later idle calls skip the record, so EndRead
		// cannot apply another read's length to this block.
		pxOperation->m_bOutstanding = false;
		pxOperation->m_bEnded = true;
		pxOperation->m_eResult = Kelvo_Wii_NAND::GetLastResult();
		if (pxOperation == &s_xRead)
			EndRead();
	}
}

void Vand_Wii_LoadAndSave::BeginManualSave(const Kelvo_StaticSaveBlock& rxBlock)
{
	// Read before the page opens, because opening it can move the focus.
	s_uCallingMenu = Kelvo_GUIMenu_System::GetFocusedMenuByID();
	Kelvo_GUIMenu_System::OpenMenuPage(kuChooseSaveSlotPageID, true, true);
	s_pxSaveBlock = &rxBlock;
	s_bFinished = false;
	s_bCreatedBanner = false;
}

void Vand_Wii_LoadAndSave::BeginAutoSave(const Kelvo_StaticSaveBlock& rxBlock)
{
	// Must come before StartWrite, which writes nothing without a kept block.
	s_pxSaveBlock = &rxBlock;
	StartWrite(true);
	s_bFinished = false;
	s_bCreatedBanner = false;
}

void Vand_Wii_LoadAndSave::BeginStartup(Kelvo_StaticSaveBlock& rxBlock)
{
	s_pxLoadBlock = &rxBlock;
	// -1 stands for no profile in use; the overwrite and cancel commands read it as a new game.
	Storage::s_iProfileSlotIndex = -1;
	Kelvo_GUIMenu_System::OpenMenuPage(kuStartupPageID, true, false);
	s_bFinished = false;
}

void Vand_Wii_LoadAndSave::BeginLoad(Kelvo_StaticSaveBlock& rxBlock)
{
	s_pxLoadBlock = &rxBlock;
	Kelvo_GUIMenu_System::OpenMenuPage(kuChooseLoadSlotPageID, true, false);
	s_bFinished = false;
}

// The kept block's used bytes to the slot of s_uProfileIndex; the block is forgotten once its write
// has started. Without a kept block nothing is written.
void Vand_Wii_LoadAndSave::StartWrite(bool bOverwrite)
{
	if (!s_pxSaveBlock)
	{
		__Kelvo_OutputToDebugger("Flash save slots: no save waits to be written to slot %u\n", s_uProfileIndex);
		return;
	}
	Kelvo_GUIMenu_System::OpenMenuPage(kuSavingPageID, true, false);
	char acName[16];
	GetSlotFileName(s_uProfileIndex, acName);
	const bool bStarted =
		Kelvo_Wii_NAND::WriteFile(acName, s_pxSaveBlock->GetStart(), s_pxSaveBlock->GetSpaceUsed(), bOverwrite, true);
	Start(s_xWrite, s_uProfileIndex, bStarted);
	s_pxSaveBlock = nullptr;
	// Set at once, so a page that looks before the next Update does not take the write as over;
	// Update then replaces it with the real state.
	s_bNANDBusy = true;
}

bool Vand_Wii_LoadAndSave::ConsoleCmd_NewGame(u32 uSlot, bool bNoParameter, bool bHelp)
{
	// Help that was asked for returns true as handled; a missing or bad slot returns false.
	if (!SlotGiven(uSlot, bNoParameter, bHelp, "Creates a new game at this profile slot"))
		return bHelp;
	Storage::s_iProfileSlotIndex = -1;
	s_uProfileIndex = uSlot;
	// Nothing is written for a new game. With slot 1 empty the operation ends here, and the next
	// autosave goes to "profile1.bin".
	if (!s_abSaveExists[uSlot])
		s_bFinished = true;
	else
		Kelvo_GUIMenu_System::OpenMenuPage(kuOverwritePageID, true, false);
	return true;
}

bool Vand_Wii_LoadAndSave::ConsoleCmd_SaveGame(u32 uSlot, bool bNoParameter, bool bHelp)
{
	if (!SlotGiven(uSlot, bNoParameter, bHelp, "Saves a game at this profile slot"))
		return bHelp;
	s_uProfileIndex = uSlot;
	// An empty slot is written without leave to overwrite, so a file the last check did not see is
	// refused rather than replaced.
	if (!s_abSaveExists[uSlot])
		StartWrite(false);
	else
		Kelvo_GUIMenu_System::OpenMenuPage(kuOverwritePageID, true, false);
	return true;
}

bool Vand_Wii_LoadAndSave::ConsoleCmd_OverwriteGame(bool bHelp)
{
	if (Help(bHelp, "Overwrites a game at this profile slot"))
		return true;
	// For a new game the player's consent is all that is needed: the old file stays until a later
	// save to the slot replaces it.
	if (Storage::s_iProfileSlotIndex != -1)
		StartWrite(true);
	else
		s_bFinished = true;
	return true;
}

bool Vand_Wii_LoadAndSave::ConsoleCmd_CancelOverwrite(bool bHelp)
{
	if (Help(bHelp, "Cancels the overwrite and returns to the previous menu"))
		return true;
	// The operation stays unfinished and a waiting save block stays kept, so the player can still
	// choose another slot.
	Kelvo_GUIMenu_System::OpenMenuPage(Storage::s_iProfileSlotIndex == -1 ? kuNewGameCancelledPageID : kuChooseSaveSlotPageID,
									   true, false);
	return true;
}

// The block is emptied and its whole buffer read into; once the read has ended the block's used
// length is the file's (EndRead).
bool Vand_Wii_LoadAndSave::ConsoleCmd_LoadGame(u32 uSlot, bool bNoParameter, bool bHelp)
{
	if (!SlotGiven(uSlot, bNoParameter, bHelp, "Loads a game at this profile slot"))
		return bHelp;
	s_uProfileIndex = uSlot;
	if (!s_abSaveExists[uSlot])
		return true;
	if (!s_pxLoadBlock)
	{
		__Kelvo_OutputToDebugger("Flash save slots: no load has begun, so slot %u has no block to be read into\n", uSlot);
		return true;
	}
	s_pxLoadBlock->Clear(false);
	const u32 uCapacity = s_pxLoadBlock->GetSize();
	char* pcBuffer = s_pxLoadBlock->GetAccessPointer(int(uCapacity));
	char acName[16];
	GetSlotFileName(uSlot, acName);
	// Set before the read starts, because EndRead needs it even when the start is refused.
	s_xRead.m_pxBlock = s_pxLoadBlock;
	Start(s_xRead, uSlot, Kelvo_Wii_NAND::ReadFile(acName, pcBuffer, uCapacity, true));
	// A refused read is never outstanding, so NoteFinishedFlashOperation would pass it over and
	// the block would go on claiming its full capacity.
	if (s_xRead.m_bEnded)
		EndRead();
	// Marks a profile as in use, whichever slot it came from: loading slot 2 gives 0 here and 2 in
	// s_uProfileIndex.
	Storage::s_iProfileSlotIndex = 0;
	Kelvo_GUIMenu_System::CloseMenuPage(kuChooseLoadSlotPageID);
	Kelvo_GUIMenu_System::OpenMenuPage(kuLoadingPageID, true, false);
	s_bNANDBusy = true;
	return true;
}

// Written even when the banner cannot be made (the images missing from the disc): the step is done.
bool Vand_Wii_LoadAndSave::ConsoleCmd_CreateBanner(bool bHelp)
{
	if (Help(bHelp, "Starts the creation of the banner, if necessary"))
		return true;
	// Must come first: the banner calls below replace the last result, and with it the outcome of
	// a read or write that has just ended.
	NoteFinishedFlashOperation();
	if (!Kelvo_Wii_NAND::DoesBannerExist() &&
		!Kelvo_Wii_NAND::WriteBanner(kwszBannerTitle, kwszBannerComment, kszBannerImage, kszBannerIcon, true))
	{
		const KELVO_WII_NAND_RESULT eResult = Kelvo_Wii_NAND::GetLastResult();
		// Here "not found" concerns the source images, so it gets its own message instead of the
		// text Describe has for a slot file.
		if (eResult == KELVO_WII_NAND_RESULT_NOT_FOUND)
			Kelvo_LogLoadFault(Kelvo_Wii_NAND::szBANNER_FILENAME, 0, "not written: its images %s and %s cannot be read",
							   kszBannerImage, kszBannerIcon);
		else
			Kelvo_LogLoadFault(Kelvo_Wii_NAND::szBANNER_FILENAME, 0, "not written: %s", Describe(eResult));
	}
	s_bCreatedBanner = true;
	return true;
}

bool Vand_Wii_LoadAndSave::ConsoleCmd_SaveSuccess(bool bHelp)
{
	if (Help(bHelp, "Signals that the save has been successful"))
		return true;
	// A page can call this before the next Update; without this step a write that has already
	// ended would still count as running.
	NoteFinishedFlashOperation();
	if (!Succeeded(s_xWrite))
	{
		char acName[16];
		GetSlotFileName(s_xWrite.m_uSlot, acName);
		__Kelvo_OutputToDebugger("Menu.Wii.SaveSuccess: the save to %s is not recorded: %s\n", acName,
								 WhyNot(s_xWrite, "no save was written"));
		return true;
	}
	Storage::s_bLoadSaveOperationState = Storage::OPERATION_SAVED;
	return true;
}

bool Vand_Wii_LoadAndSave::ConsoleCmd_LoadSuccess(bool bHelp)
{
	if (Help(bHelp, "Signals that the load has been successful"))
		return true;
	NoteFinishedFlashOperation();
	char acName[16];
	// Named after the slot that was read, since s_uProfileIndex may have moved on.
	GetSlotFileName(s_xRead.m_uSlot, acName);
	Kelvo_StaticSaveBlock* pxBlock = s_xRead.m_pxBlock;
	if (!Succeeded(s_xRead) || !pxBlock)
	{
		Kelvo_LogLoadFault(acName, 0, "the save is not applied: %s", WhyNot(s_xRead, "no save was read"));
		return true;
	}
	// The checks run in this order because each relies on the one before: the bytes must have
	// arrived, then form a whole save, and only then are they handed to the game.
	if (!Vand_LoadAndSave::LoadDataValidationFunction(pxBlock->GetStart(), pxBlock->GetSpaceUsed(), 0))
	{
		Kelvo_LogLoadFault(acName, 0, "the save is not applied: it is not a whole save");
		return true;
	}
	if (!Vand_LoadAndSave::GameLoadedCallback(*pxBlock))
	{
		Kelvo_LogLoadFault(acName, 0, "the save is not applied: its header chunk cannot be read");
		return true;
	}
	Storage::s_bLoadSaveOperationState = Storage::OPERATION_LOADED;
	return true;
}

bool Vand_Wii_LoadAndSave::ConsoleCmd_Finish(bool bHelp)
{
	if (Help(bHelp, "Sets the focus back to the menu which called the load/save"))
		return true;
	if (s_uCallingMenu)
	{
		Kelvo_GUIMenu_System::SetFocusedMenuByID(s_uCallingMenu);
		// Cleared after use, so a later finish, after a load for example, does not move the focus
		// to an old menu.
		s_uCallingMenu = 0;
	}
	s_bFinished = true;
	return true;
}

bool Vand_Wii_LoadAndSave::ConsoleCmd_CheckExisting(bool bHelp)
{
	if (Help(bHelp, "Checks for existing savegames"))
		return true;
	for (u32 uSlot = 0; uSlot < kuNumSlots; ++uSlot)
	{
		char acName[16];
		GetSlotFileName(uSlot, acName);
		// A negative size means no file; an empty file has size 0 and counts as existing.
		s_abSaveExists[uSlot] = Kelvo_Wii_NAND::GetFileSize(acName) >= 0;
	}
	return true;
}
