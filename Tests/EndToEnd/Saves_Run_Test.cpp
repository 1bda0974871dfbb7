// A level chosen in the development front end for two players, played headless from the demo disc
// with two scripted remotes and saved to the console's flash memory through the developer console, as
// the save pages would: the level-start checkpoint restored on request, the pause menu's save into
// slot 0, the banner; what the run leaves in the flash folder, byte for byte (the guard's brain record
// among the entities, its patrol on its stack), and the same bytes from a second identical run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Host/NAND/Host_NANDPath.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_BrainWriter.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
typedef std::vector<u8> Bytes;

// What one run leaves.
struct SavedRun
{
	Test_ProgramResult m_xResult;
	std::string m_xProfile0, m_xBanner, m_xLoadLog;
	bool m_bOtherSlots = true;
};

// The development front end comes up in frame 1 and ignores the remotes for 0.75 s. Remote 0 answers
// its question "NO WAY" (down, A at 70), then on the developer menu, whose map line shows episode 1's
// level, moves on past the episode's hub to the demo level (right at 74 and 77) and to the players' line, chooses two players and
// goes down to ACCEPT (A at 100); the level starts in frame 101 with both remotes' players. The second remote's pause pressed at frame
// 130 is requested in that frame and opens the pause menu, resumed before frame 131 (its close command,
// after the scale is read); frame 131 holds the game time scale at 0 and frame 132 gives 1 again (the
// lines before frames 131 to 133 read it). The checkpoint requested before frame 140 is acted on
// in it, and the second remote still pauses afterwards. The save begins before frame 160: the slots
// are looked at, slot 0 is written at once and the flash memory is busy until frame 160 has seen the
// write end; then the pages' last commands run.
SavedRun PlayAndSave()
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xScript = xDir + "/remotes.txt";
	const std::string xLines = "0 0 nunchuk=off\n0 1 nunchuk=off\n"
							   "60 0 buttons=DOWN\n62 0 buttons=none\n70 0 buttons=A\n72 0 buttons=none\n"
							   "74 0 buttons=RIGHT\n75 0 buttons=none\n77 0 buttons=RIGHT\n78 0 buttons=none\n"
							   "80 0 buttons=DOWN\n82 0 buttons=none\n84 0 buttons=RIGHT\n86 0 buttons=none\n"
							   "90 0 buttons=DOWN\n92 0 buttons=none\n100 0 buttons=A\n102 0 buttons=none\n"
							   "130 1 buttons=2\n131 1 buttons=none\n150 1 buttons=2\n151 1 buttons=none\n";
	EXPECT_TRUE(Tool_WriteFile(xScript, Bytes(xLines.begin(), xLines.end())));
	const std::vector<std::string> axArgs = {
		"--virtual-time", "--input", xScript,
		"--exec-at", "131:Game.TimeScale", "--exec-at", "131:Menu.Pause.CloseMenu", "--exec-at", "132:Game.TimeScale", "--exec-at", "133:Game.TimeScale",
		"--exec-at", "140:Checkpoint.BackToCheckpoint 1", "--exec-at", "141:Checkpoint.BackToCheckpoint",
		"--exec-at", "151:Game.TimeScale", "--exec-at", "151:Menu.Pause.CloseMenu", "--exec-at", "152:Game.TimeScale", "--exec-at", "153:Game.TimeScale",
		"--exec-at", "160:Menu.Pause.SaveProfile", "--exec-at", "160:Menu.Wii.CheckExisting",
		"--exec-at", "160:Menu.Wii.SaveGame 0", "--exec-at", "160:Menu.Wii.NANDBusy",
		"--exec-at", "161:Menu.Wii.NANDBusy", "--exec-at", "161:Menu.Wii.SaveSuccess",
		"--exec-at", "161:Menu.Wii.CreateBanner", "--exec-at", "161:Menu.Wii.CreatedBanner",
		"--exec-at", "161:Menu.Wii.Finish", "--frames", "170"};
	SavedRun xRun;
	xRun.m_xResult = Test_RunVandrels(axArgs);
	const std::string& xRunDir = xRun.m_xResult.m_xDir;
	EXPECT_TRUE(std::filesystem::exists(xRunDir + "/stdout")) << "the run's folder";
	const std::string xHome = xRunDir + "/nand" + Host_NANDHomeDir();
	xRun.m_xProfile0 = Test_ReadFile(xHome + "/profile0.bin");
	xRun.m_xBanner = Test_ReadFile(xHome + "/banner.bin");
	xRun.m_bOtherSlots = !Test_ReadFile(xHome + "/profile1.bin").empty() || !Test_ReadFile(xHome + "/profile2.bin").empty();
	xRun.m_xLoadLog = Test_ReadFile(xRunDir + "/vandrels/logfiles/loads.txt");
	return xRun;
}

// The chunks of a save after its 8-byte header: each chunk's name and bytes, up to the terminator;
// whatever follows the terminator as a last entry named "after".
std::vector<std::pair<std::string, std::string>> Chunks(const std::string& xSave)
{
	std::vector<std::pair<std::string, std::string>> axChunks;
	size_t uOffset = 8;
	while (uOffset + 16 <= xSave.size())
	{
		const u32 uSize = Kelvo_Endian::Load<u32>(reinterpret_cast<const u8*>(xSave.data() + uOffset + 4));
		const std::string xName(xSave.rbegin() + std::ptrdiff_t(xSave.size() - uOffset - 4),
								xSave.rbegin() + std::ptrdiff_t(xSave.size() - uOffset));
		if (xSave.compare(uOffset, 16, std::string(16, '\0')) == 0)
		{
			axChunks.emplace_back("terminator", "");
			uOffset += 16;
			break;
		}
		if (uSize < 16 || uOffset + uSize > xSave.size())
			break;
		axChunks.emplace_back(xName, xSave.substr(uOffset, uSize));
		uOffset += uSize;
	}
	axChunks.emplace_back("after", xSave.substr(std::min(uOffset, xSave.size())));
	return axChunks;
}

std::string Wide(const std::u16string& xText)
{
	std::string x;
	for (char16_t wc : xText)
		x += {char(wc >> 8), char(wc & 0xFF)};
	return x + std::string(2, '\0');
}

TEST(Saves, ALevelIsPlayedRestoredToItsCheckpointAndSavedToSlotZero)
{
	const SavedRun x = PlayAndSave();
	EXPECT_EQ(x.m_xResult.m_iExitStatus, 0) << x.m_xResult.m_xStderr;
	EXPECT_EQ(x.m_xResult.m_xStdout, "Game.TimeScale: 1.000000\nGame.TimeScale: 0.000000\nGame.TimeScale: 1.000000\n"
									 "Checkpoint.BackToCheckpoint: false\n"
									 "Game.TimeScale: 1.000000\nGame.TimeScale: 0.000000\nGame.TimeScale: 1.000000\n"
									 "Menu.Wii.NANDBusy: true\nMenu.Wii.NANDBusy: false\n"
									 "Menu.Wii.CreatedBanner: true\n");
	EXPECT_NE(x.m_xResult.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_NE(Test_FilesOpened(x.m_xResult).find("Opening Envs\\Demo.wii"), std::string::npos) << "the level the front end chose";
	for (const char* szReport : {"runtime error", "Sanitizer"})
		EXPECT_EQ(x.m_xResult.m_xStderr.find(szReport), std::string::npos) << szReport;
	EXPECT_EQ(x.m_xResult.m_xStderr.find("not recorded"), std::string::npos) << "the save succeeded";
	EXPECT_EQ(x.m_xLoadLog, "") << "nothing failed to load";

	ASSERT_EQ(x.m_xProfile0.substr(0, 8), "Kelvo   ");
	const auto axChunks = Chunks(x.m_xProfile0);
	std::vector<std::string> axNames;
	for (const auto& rx : axChunks)
		if (rx.first != "ENTI")
			axNames.push_back(rx.first);
	// DLIG: the level's one-by-one dialogue event ("Tovik_global_taunt") keeps its progress.
	EXPECT_EQ(axNames, (std::vector<std::string>{"lshd", "MMUG", "DLIG", "ATIG", "plug", "plpr", "stat", "terminator", "after"}));
	EXPECT_EQ(axChunks.back().second, "") << "nothing after the terminator";

	// The header: a zero date, "Player 1", 0 percent, the level, a checkpoint save, padding to 4.
	std::string xHeaderBody = std::string(8, '\0') + Wide(u"Player 1") + std::string(4, '\0') + "Envs\\Demo.wii";
	xHeaderBody += std::string(1, '\0') + "\x01";
	xHeaderBody += std::string((4 - (8 + 16 + xHeaderBody.size()) % 4) % 4, '\0');
	ASSERT_FALSE(axChunks.empty());
	EXPECT_EQ(axChunks[0].second.substr(16), xHeaderBody);
	EXPECT_EQ(axChunks[0].second.substr(8, 8), std::string("\0\0\0\x06\0\0\0\0", 8)) << "version 6, flags 0";
	for (const auto& rx : axChunks)
		if (rx.first == "plpr")
		{
			const std::string xBody = rx.second.substr(16);
			EXPECT_EQ(xBody.substr(0, 18), Wide(u"Player 1"));
			EXPECT_EQ(xBody.substr(18 + 47, 18), Wide(u"Player 2"));
		}
	// The two guards (GUIDs 4610 and 4611, classification 0x8003): each brain's record guarding its zone
	// (4600 and 4605), its stack the grunt manager (type 1011) that their blueprint names, activated
	// (flags: activated, the base's fixed bit and its type; the children below it are not saved).
	for (const auto& [uGuid, uZone] : {std::pair<u32, u32>{4610, 4600}, std::pair<u32, u32>{4611, 4605}})
	{
		Tool_BrainWriter::GameBrain xGuardBrain;
		xGuardBrain.m_axRoots = {{1011, 0xA00003F3u}};
		xGuardBrain.m_uGuardZone = uZone;
		const Bytes aucBrain = Tool_BrainWriter::GameBrainRecord(xGuardBrain);
		const std::string xGuardHead{'\0', '\0', char(uGuid >> 8), char(uGuid & 0xFF), '\x80', '\x03'};
		int iGuards = 0;
		for (const auto& rx : axChunks)
			if (rx.first == "ENTI" && rx.second.compare(16, 6, xGuardHead) == 0)
			{
				++iGuards;
				EXPECT_NE(rx.second.find(std::string(aucBrain.begin(), aucBrain.end())), std::string::npos)
					<< "guard " << uGuid << "'s brain record";
			}
		EXPECT_EQ(iGuards, 1) << "guard " << uGuid;
	}
	EXPECT_EQ(x.m_xBanner.size(), 29344u);
	EXPECT_FALSE(x.m_bOtherSlots);

	const SavedRun xAgain = PlayAndSave();
	EXPECT_EQ(xAgain.m_xResult.m_iExitStatus, 0);
	EXPECT_TRUE(xAgain.m_xProfile0 == x.m_xProfile0) << "a second identical run writes the same save";
	EXPECT_TRUE(xAgain.m_xBanner == x.m_xBanner) << "and the same banner";
}
} // namespace
