// The flash save slots through their console commands, as the menu pages drive them: which slots
// hold files, a manual save with the overwrite question, commands that find no kept block, slots
// outside 0 to 2, the help lines, a new game, the banner, the autosave and its switch, success
// recorded only for a write or read that succeeded, a save written to a slot and read back into the
// game and applied by the next level start, and the table of damaged slot files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Wii/LoadAndSave/Kelvo_Wii_NAND.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"
#include "Project/Vandrels/Game/Wii/LoadAndSave/PlayerProfile/Vand_Wii_LoadAndSave.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Project/Vandrels/Game/Independent/LoadAndSave/Vand_SavedState.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_NandFolder.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_GameChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
typedef std::vector<u8> Bytes;
typedef Vand_PlayerProfileLoadAndSave Storage;

// A save as the game writes one, without the engine's chunks: "Ivy" in episode 9 at a checkpoint,
// her progress and "Joe"'s, four upgrades of level 2, 33 seconds and 4 deaths.
struct SavedFile
{
	u32 m_uHeaderEnd = 0; // where the chunk after the header starts
	Bytes m_aucBytes;
};
SavedFile Save(s32 iHeaderVersion = 6, const std::u16string& xHeaderName = u"Ivy", const std::u16string& xSecondName = u"Joe")
{
	Tool_ChunkWriter xFile;
	Tool_GameChunkWriter::WriteSaveHeader(xFile, xHeaderName, 12.0f, "envs\\09_Grna.wii", true, iHeaderVersion);
	const u32 uHeaderEnd = xFile.Position();
	Tool_GameChunkWriter::WritePlayerUpgrades(xFile, {0x80000000u, 2, 2, 2, 2});
	Tool_GameChunkWriter::WritePlayerProfiles(xFile, {u"Ivy", Bytes(35, 0x11), 5, 6, 1}, {xSecondName, Bytes(35, 0x22), 7, 8, 2});
	Tool_GameChunkWriter::WriteGameStats(xFile, 33.0f, 4);
	return {uHeaderEnd, xFile.Terminator().Data()};
}

class Vand_Wii_LoadAndSaveTest : public Vand_Game_CoreTest
{
protected:
	static std::vector<std::string> Run(const std::string& xLine) { return Test_ConsoleRun(xLine); }
	static bool Var(const std::string& xName)
	{
		const std::vector<std::string> axLines = Test_ConsoleRun(xName);
		EXPECT_EQ(axLines.size(), 1u) << xName;
		return !axLines.empty() && axLines[0] == xName + ": true";
	}
	bool Exists(u32 uSlot) const { return std::filesystem::exists(m_xNand.HomeFile(SlotFile(uSlot))); }
	static std::string SlotFile(u32 uSlot) { return "profile" + std::to_string(uSlot) + ".bin"; }
	static Bytes MainBlock() { return Vand_BlockBytes(*Vand_LoadAndSave::s_pxMainSaveBlock); }
	std::string NewLogLines()
	{
		const std::string xLog = m_xDisc.LoadLog();
		const std::string xNew = xLog.substr(m_uLogSeen);
		m_uLogSeen = xLog.size();
		return xNew;
	}
	// The banner's two images on the disc.
	void WriteBannerImages()
	{
		for (const auto& [szName, usWidth, usHeight] :
			 {std::tuple{"graphics/nand_banner.tpl", 192, 64}, std::tuple{"graphics/nand_icon.tpl", 48, 48}})
		{
			Tool_TPLImage xImage;
			xImage.m_usWidth = u16(usWidth);
			xImage.m_usHeight = u16(usHeight);
			xImage.m_xTexels.assign(size_t(usWidth) * usHeight * 2, 0x7F);
			m_xDisc.Write(szName, Tool_WriteTPL({xImage}));
		}
	}

	Vand_SavedState m_xState;
	Test_NandFolder m_xNand;
	size_t m_uLogSeen = 0;
};

TEST_F(Vand_Wii_LoadAndSaveTest, CheckExistingFindsTheOccupiedSlots)
{
	m_xNand.Write("profile0.bin", Save().m_aucBytes);
	m_xNand.Write("profile2.bin", {});
	Run("Menu.Wii.CheckExisting");
	EXPECT_TRUE(Var("Menu.Wii.SaveExists.0"));
	EXPECT_FALSE(Var("Menu.Wii.SaveExists.1"));
	EXPECT_TRUE(Var("Menu.Wii.SaveExists.2")) << "an empty file is a file";
}

// A manual save of the level-start block into occupied slot 1: the pages ask before it is
// overwritten; the block is written once, and the commands after that find none to write.
TEST_F(Vand_Wii_LoadAndSaveTest, AManualSaveAsksBeforeOverwritingAndWritesItsBlockOnce)
{
	StartLevel();
	m_xNand.Write("profile1.bin", {'o', 'l', 'd'});
	const Bytes aucOld = {'o', 'l', 'd'};
	const struct
	{
		const char* m_szCommand; // null: an in-game frame
		Bytes m_aucSlot1;		 // empty: the level-start block
		bool m_bSlot2, m_bBusy;
		u32 m_uOperationState;
		bool m_bInProgress;
	} axSteps[] = {
		{"Menu.Pause.SaveProfile", aucOld, false, false, 1, true},
		{"Menu.Wii.CheckExisting", aucOld, false, false, 1, true},
		{"Menu.Wii.SaveGame 1", aucOld, false, false, 1, true}, // occupied: the overwrite page
		{"Menu.Wii.OverwriteGame", {}, false, true, 1, true},
		{nullptr, {}, false, false, 1, true},
		{"Menu.Wii.OverwriteGame", {}, false, false, 1, true}, // no kept block
		{"Menu.Wii.SaveGame 2", {}, false, false, 1, true},
		{"Menu.Wii.SaveSuccess", {}, false, false, 3, true},
		{"Menu.Wii.Finish", {}, false, false, 3, true},
		{nullptr, {}, false, false, 3, false},
	};
	for (const auto& c : axSteps)
	{
		const std::string xStep = c.m_szCommand ? c.m_szCommand : "a frame";
		if (c.m_szCommand)
			EXPECT_EQ(Run(c.m_szCommand), std::vector<std::string>{}) << xStep;
		else
			Frame();
		EXPECT_EQ(m_xNand.Read("profile1.bin"), c.m_aucSlot1.empty() ? MainBlock() : c.m_aucSlot1) << xStep;
		EXPECT_EQ(Exists(2), c.m_bSlot2) << xStep;
		EXPECT_EQ(Var("Menu.Wii.NANDBusy"), c.m_bBusy) << xStep;
		EXPECT_EQ(Vand_LoadAndSave::GetLoadSaveOperationState(), c.m_uOperationState) << xStep;
		EXPECT_EQ(Vand_LoadAndSave::IsBusy(), c.m_bInProgress) << xStep;
	}
}

// A slot outside 0 to 2, or none, gets the help line and changes nothing; a negative one is refused
// by the console. Every command prints its help line when asked.
TEST_F(Vand_Wii_LoadAndSaveTest, SlotsOutsideTheThreeAreRefusedAndEveryCommandHasItsHelp)
{
	StartLevel();
	Vand_LoadAndSave::DoMemCardSave();
	Vand_Wii_LoadAndSave::s_uProfileIndex = 1;
	const struct
	{
		const char* m_szLine;
		std::string m_xOutput;
	} axRefused[] = {
		{"Menu.Wii.SaveGame 3", "Saves a game at this profile slot"},
		{"Menu.Wii.SaveGame", "Saves a game at this profile slot"},
		{"Menu.Wii.LoadGame 3", "Loads a game at this profile slot"},
		{"Menu.Wii.NewGame 3", "Creates a new game at this profile slot"},
		{"Menu.Wii.SaveGame -1", "Menu.Wii.SaveGame: ERROR: Parameter cannot be negative."},
		{"Menu.Wii.NewGame -1", "Menu.Wii.NewGame: ERROR: Parameter cannot be negative."},
	};
	for (const auto& c : axRefused)
	{
		EXPECT_EQ(Run(c.m_szLine), std::vector<std::string>{c.m_xOutput}) << c.m_szLine;
		EXPECT_EQ(Vand_Wii_LoadAndSave::s_uProfileIndex, 1u) << c.m_szLine;
		EXPECT_EQ(Storage::s_iProfileSlotIndex, 0) << c.m_szLine;
		EXPECT_NE(Vand_Wii_LoadAndSave::s_pxSaveBlock, nullptr) << c.m_szLine << ": the block is kept";
		EXPECT_FALSE(Vand_Wii_LoadAndSave::s_bFinished) << c.m_szLine;
	}
	for (u32 uSlot = 0; uSlot < 4; ++uSlot)
		EXPECT_FALSE(Exists(uSlot));

	const struct
	{
		const char* m_szCommand;
		const char* m_szHelp;
	} axHelp[] = {
		{"Menu.Wii.NewGame", "Creates a new game at this profile slot"},
		{"Menu.Wii.SaveGame", "Saves a game at this profile slot"},
		{"Menu.Wii.OverwriteGame", "Overwrites a game at this profile slot"},
		{"Menu.Wii.CancelOverwrite", "Cancels the overwrite and returns to the previous menu"},
		{"Menu.Wii.LoadGame", "Loads a game at this profile slot"},
		{"Menu.Wii.CreateBanner", "Starts the creation of the banner, if necessary"},
		{"Menu.Wii.SaveSuccess", "Signals that the save has been successful"},
		{"Menu.Wii.LoadSuccess", "Signals that the load has been successful"},
		{"Menu.Wii.Finish", "Sets the focus back to the menu which called the load/save"},
		{"Menu.Wii.CheckExisting", "Checks for existing savegames"},
		{"Menu.Pause.SaveProfile", "Saves the current profile from the pause menu."},
	};
	for (const auto& c : axHelp)
		EXPECT_EQ(Run(std::string("Help ") + c.m_szCommand), std::vector<std::string>{c.m_szHelp}) << c.m_szCommand;
	EXPECT_FALSE(Exists(1));
	EXPECT_FALSE(Vand_Wii_LoadAndSave::s_bFinished) << "help asked for changes nothing";
}

// A new game on an empty slot ends the operation; on an occupied one the pages ask first, and the
// overwrite of a new game only ends it (nothing is written).
TEST_F(Vand_Wii_LoadAndSaveTest, ANewGameEndsAtOnceOnAnEmptySlot)
{
	StartLevel();
	m_xNand.Write("profile2.bin", {'o', 'l', 'd'});
	Vand_LoadAndSave::DoMemCardStartup();
	Run("Menu.Wii.CheckExisting");
	Run("Menu.Wii.NewGame 2");
	EXPECT_EQ(Storage::s_iProfileSlotIndex, -1);
	EXPECT_EQ(Vand_Wii_LoadAndSave::s_uProfileIndex, 2u);
	Frame();
	EXPECT_TRUE(Vand_LoadAndSave::IsBusy()) << "the pages ask about the occupied slot";
	Run("Menu.Wii.OverwriteGame");
	Frame();
	EXPECT_FALSE(Vand_LoadAndSave::IsBusy());
	EXPECT_EQ(m_xNand.Read("profile2.bin"), (Bytes{'o', 'l', 'd'}));

	Vand_LoadAndSave::DoMemCardStartup();
	Run("Menu.Wii.NewGame 0");
	Frame();
	EXPECT_FALSE(Vand_LoadAndSave::IsBusy());
	EXPECT_FALSE(Exists(0));
}

// The banner is made from the disc's two images when it does not exist; the step counts as done
// whether or not anything was written.
TEST_F(Vand_Wii_LoadAndSaveTest, TheBannerIsWrittenOnlyWhenMissing)
{
	EXPECT_TRUE(Run("Menu.Wii.CreateBanner").empty());
	EXPECT_TRUE(Var("Menu.Wii.CreatedBanner")) << "no images on the disc: nothing written";
	EXPECT_FALSE(Exists(0));
	EXPECT_FALSE(std::filesystem::exists(m_xNand.HomeFile("banner.bin")));
	EXPECT_NE(NewLogLines().find("banner.bin: not written: its images /graphics/nand_banner.tpl and "
								 "/graphics/nand_icon.tpl cannot be read"),
			  std::string::npos);

	WriteBannerImages();
	Vand_Wii_LoadAndSave::s_bCreatedBanner = false;
	Run("Menu.Wii.CreateBanner");
	EXPECT_TRUE(Var("Menu.Wii.CreatedBanner"));
	const Bytes aucBanner = m_xNand.Read("banner.bin");
	ASSERT_EQ(aucBanner.size(), 29344u);
	std::u16string xTitle, xComment;
	for (u32 i = 0; i < 32 && Kelvo_Endian::Load<char16_t>(&aucBanner[32 + 2 * i]); ++i)
		xTitle += Kelvo_Endian::Load<char16_t>(&aucBanner[32 + 2 * i]);
	for (u32 i = 0; i < 32 && Kelvo_Endian::Load<char16_t>(&aucBanner[96 + 2 * i]); ++i)
		xComment += Kelvo_Endian::Load<char16_t>(&aucBanner[96 + 2 * i]);
	EXPECT_EQ(xTitle, u"Vandrels");
	EXPECT_EQ(xComment, u"Episode progress and checkpoint");
	EXPECT_EQ(aucBanner[160], 0x7F);

	ASSERT_TRUE(Kelvo_Wii_NAND::WriteBanner(u"Other", u"Other", "/graphics/nand_banner.tpl", "/graphics/nand_icon.tpl", true));
	const Bytes aucOther = m_xNand.Read("banner.bin");
	Vand_Wii_LoadAndSave::s_bCreatedBanner = false;
	Run("Menu.Wii.CreateBanner");
	EXPECT_TRUE(Var("Menu.Wii.CreatedBanner"));
	EXPECT_EQ(m_xNand.Read("banner.bin"), aucOther) << "an existing banner is kept";
	EXPECT_EQ(NewLogLines(), "");
}

// With autosaves off an autosave ends at once and touches nothing; on, it overwrites the slot of the
// last file operation and ends with the pages' last command.
TEST_F(Vand_Wii_LoadAndSaveTest, AnAutosaveWritesTheLastSlotUnlessSwitchedOff)
{
	StartLevel();
	m_xNand.Write("profile2.bin", {'o', 'l', 'd'});
	Vand_Wii_LoadAndSave::s_uProfileIndex = 2;
	Storage::s_bLoadSaveOperationState = 3;
	Storage::s_bAutosaveOn = false;
	Vand_LoadAndSave::DoMemCardAutosave();
	EXPECT_EQ(Storage::s_eResult, VAND_LOADSAVE_NOTNEEDED);
	EXPECT_EQ(Storage::s_bLoadSaveOperationState, 3u);
	EXPECT_FALSE(Vand_LoadAndSave::IsBusy());
	EXPECT_EQ(m_xNand.Read("profile2.bin"), (Bytes{'o', 'l', 'd'}));

	Storage::s_bAutosaveOn = true;
	Vand_LoadAndSave::DoMemCardAutosave();
	EXPECT_EQ(Storage::s_bLoadSaveOperationState, 1u);
	EXPECT_EQ(m_xNand.Read("profile2.bin"), MainBlock());
	EXPECT_TRUE(Var("Menu.Wii.NANDBusy"));
	Frame();
	EXPECT_FALSE(Var("Menu.Wii.NANDBusy"));
	EXPECT_TRUE(Vand_LoadAndSave::IsBusy());
	Run("Menu.Wii.Finish");
	Frame();
	EXPECT_FALSE(Vand_LoadAndSave::IsBusy());
}

// "Menu.Wii.SaveSuccess" records only a write that succeeded: none at all, or one refused because a
// file appeared in the slot meanwhile, leaves the operation state at 1 with a line saying why.
TEST_F(Vand_Wii_LoadAndSaveTest, ASaveIsRecordedOnlyWhenItsWriteSucceeded)
{
	StartLevel();
	Vand_LoadAndSave::DoMemCardSave();
	::testing::internal::CaptureStderr();
	Run("Menu.Wii.SaveSuccess");
	std::string xReport = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(xReport.find("Menu.Wii.SaveSuccess: the save to profile0.bin is not recorded: no save was written"),
			  std::string::npos)
		<< xReport;
	EXPECT_EQ(Storage::s_bLoadSaveOperationState, 1u);

	Run("Menu.Wii.CheckExisting");
	m_xNand.Write("profile0.bin", {'n', 'e', 'w'});
	Run("Menu.Wii.SaveGame 0");
	Frame();
	::testing::internal::CaptureStderr();
	Run("Menu.Wii.SaveSuccess");
	xReport = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(xReport.find("not recorded: the file exists and was not to be overwritten"), std::string::npos) << xReport;
	EXPECT_EQ(Storage::s_bLoadSaveOperationState, 1u);
	EXPECT_EQ(m_xNand.Read("profile0.bin"), (Bytes{'n', 'e', 'w'}));
}

// A checkpoint save written to slot 0 and read back into the game: the header's level and kind, both
// profiles and the upgrades come back at "Menu.Wii.LoadSuccess", and the next level start applies the
// whole save through DoRestoreCheckpoint.
TEST_F(Vand_Wii_LoadAndSaveTest, ASaveWrittenToASlotIsReadBackAndAppliedAtTheNextLevelStart)
{
	WriteLevel("09_Grna", {});
	StartLevel();
	Vand_SavedState::FillProfile(0, u"Kit", 3);
	Vand_SavedState::FillProfile(1, u"Lou", 9);
	Vand_PlayerUpgrades::m_uJorvGlideLevel = 3;
	Vand_LoadAndSave::DoSave(true, true);
	Vand_LoadAndSave::SetLevelFileName("envs\\09_Grna.wii"); // as the saved header will set it
	const std::string xSaved = Vand_SavedState::State();
	for (const char* szLine : {"Menu.Pause.SaveProfile", "Menu.Wii.CheckExisting", "Menu.Wii.SaveGame 0"})
		Run(szLine);
	Frame();
	for (const char* szLine : {"Menu.Wii.SaveSuccess", "Menu.Wii.Finish"})
		Run(szLine);
	Frame();
	EXPECT_FALSE(Vand_LoadAndSave::IsBusy());
	const Bytes aucFile = m_xNand.Read("profile0.bin");
	EXPECT_EQ(aucFile, Vand_BlockBytes(*Vand_LoadAndSave::s_pxMidLevelSaveBlock));

	Vand_SavedState::Reset();
	Vand_LoadAndSave::s_pxMidLevelSaveBlock->Clear(true);
	Vand_LoadAndSave::DoMemCardLoad();
	Storage::s_iProfileSlotIndex = -1;
	for (const char* szLine : {"Menu.Wii.CheckExisting", "Menu.Wii.LoadGame 1"})
		Run(szLine);
	EXPECT_FALSE(Var("Menu.Wii.NANDBusy")) << "slot 1 has no file to read";
	EXPECT_EQ(Storage::s_iProfileSlotIndex, -1);
	Run("Menu.Wii.LoadGame 0");
	EXPECT_TRUE(Var("Menu.Wii.NANDBusy"));
	Frame();
	EXPECT_FALSE(Var("Menu.Wii.NANDBusy"));
	EXPECT_EQ(Vand_LoadAndSave::s_pxMidLevelSaveBlock->GetSpaceUsed(), aucFile.size()) << "the file's length";
	Run("Menu.Wii.LoadSuccess");
	EXPECT_EQ(Storage::s_bLoadSaveOperationState, 2u);
	EXPECT_EQ(Storage::s_iProfileSlotIndex, 0);
	EXPECT_EQ(Vand_SavedState::State(), xSaved);
	EXPECT_STREQ(Vand_LoadAndSave::s_szLevelFileName, "envs\\09_Grna.wii");
	Run("Menu.Wii.Finish");
	Frame();

	// The menus start the saved level with the save waiting; its start applies the whole save.
	Vand_SavedState::FillProfile(0, u"Changed", 1);
	Vand_PlayerUpgrades::m_uJorvGlideLevel = 1;
	Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint = true;
	Vand_Settings::SetLevelName(Vand_LoadAndSave::s_szLevelFileName);
	ClearTrace();
	StartLevel();
	const int iRestore = Find("Vand_LoadAndSave::DoRestoreCheckpoint");
	ASSERT_GE(iRestore, 0);
	EXPECT_GT(Find("Kelvo_LoadAndSave::LoadFromBuffer"), iRestore);
	EXPECT_EQ(Vand_SavedState::State(), xSaved);
	EXPECT_FALSE(Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint);
	EXPECT_EQ(NewLogLines(), "");
}

// Damaged slot files: each is refused, or its damaged chunk passed over, with a line in the load log;
// nothing is applied from a refused save, and no walk loops or reads past the file.
TEST_F(Vand_Wii_LoadAndSaveTest, DamagedSlotFilesAreRefusedOrTheirChunksPassedOver)
{
	const SavedFile xGood = Save();
	const u32 uPlug = xGood.m_uHeaderEnd;
	const auto Patched = [&](u32 uOffset, u32 uWord) {
		Bytes aucBytes = xGood.m_aucBytes;
		Kelvo_Endian::Store<u32>(&aucBytes[uOffset], uWord);
		return aucBytes;
	};
	const auto Cut = [&](size_t uLength) { return Bytes(xGood.m_aucBytes.begin(), xGood.m_aucBytes.begin() + uLength); };
	Bytes aucNotKelvo = xGood.m_aucBytes;
	aucNotKelvo[4] = 'x';
	Bytes aucTooLarge = xGood.m_aucBytes;
	aucTooLarge.resize(0x40001, 0);
	Tool_ChunkWriter xHeaderSecond;
	Tool_GameChunkWriter::WriteGameStats(xHeaderSecond, 1.0f, 1);
	Tool_GameChunkWriter::WriteSaveHeader(xHeaderSecond, u"Ivy", 1.0f, "envs\\09_Grna.wii", true);
	enum OUTCOME
	{
		REFUSED,	 // nothing applied, the operation state stays 1
		CHUNK_SKIPPED, // the save applied but for the damaged chunk
		EMPTY,		 // a whole save with nothing in it
	};
	const struct
	{
		const char* m_szCase;
		Bytes m_aucFile;
		OUTCOME m_eOutcome;
		const char* m_szLogged;
	} axCases[] = {
		{"not beginning with Kelvo", aucNotKelvo, REFUSED, "no \"Kelvo\" header"},
		{"an empty file", {}, REFUSED, "no \"Kelvo\" header"},
		{"cut inside a chunk header", Cut(uPlug + 6), REFUSED, "chunk plug of size 0"},
		{"cut inside a body", Cut(uPlug + 20), REFUSED, "chunk plug of size 36"},
		{"a chunk size of 0", Patched(uPlug + 4, 0), REFUSED, "chunk plug of size 0"},
		{"a chunk size below 16", Patched(uPlug + 4, 12), REFUSED, "chunk plug of size 12"},
		{"a chunk size past the file", Patched(uPlug + 4, 0x10000), REFUSED, "chunk plug of size 65536"},
		{"no terminator", Cut(xGood.m_aucBytes.size() - 16), REFUSED, "no terminator"},
		{"the header chunk not first", xHeaderSecond.Terminator().Data(), REFUSED, "the first chunk is stat"},
		{"a header name without its terminator", Save(6, std::u16string(70, u'n')).m_aucBytes, REFUSED,
		 "the profile name has no terminator within 64 characters"},
		{"larger than a save block", aucTooLarge, REFUSED, "the file is larger than a save block"},
		{"a profile name without its terminator", Save(6, u"Ivy", u"ABCDEFGHIJKLMNOPQ").m_aucBytes, CHUNK_SKIPPED,
		 "a name has no terminator within 16 characters"},
		{"a header of an unknown version", Save(7).m_aucBytes, CHUNK_SKIPPED, "chunk lshd of version 7 is not read"},
		{"an empty save", Tool_ChunkWriter().Terminator().Data(), EMPTY, ""},
	};
	StartLevel();
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		Vand_SavedState::Reset();
		const std::string xBefore = Vand_SavedState::State();
		m_xNand.Write("profile1.bin", c.m_aucFile);
		Vand_LoadAndSave::DoMemCardLoad();
		Run("Menu.Wii.CheckExisting");
		Run("Menu.Wii.LoadGame 1");
		Run("Menu.Wii.LoadSuccess");
		const std::string xLog = NewLogLines();
		EXPECT_NE(xLog.find(c.m_szLogged), std::string::npos) << xLog;
		EXPECT_EQ(Storage::s_bLoadSaveOperationState, c.m_eOutcome == REFUSED ? 1u : 2u);
		if (c.m_eOutcome != CHUNK_SKIPPED)
			EXPECT_EQ(Vand_SavedState::State(), xBefore);
		else
			EXPECT_EQ(Vand_PlayerUpgrades::m_uJorvGlideLevel, 2u) << "the rest of the save is applied";
		if (c.m_eOutcome == EMPTY)
		{
			EXPECT_EQ(xLog, "");
			EXPECT_EQ(Vand_LoadAndSave::s_pxMidLevelSaveBlock->GetSpaceUsed(), 24u);
			ClearTrace();
			EXPECT_FALSE(Vand_Game_Core::LoadFromBlock(Vand_LoadAndSave::s_pxMidLevelSaveBlock))
				<< "an empty save does not empty the level";
			EXPECT_TRUE(Trace().empty());
		}
		Run("Menu.Wii.Finish");
		Frame();
	}
}
} // namespace
