// Saving and checkpoints in a running level: which block a save writes and a restore reads, and of
// which kind; the restore of a save read from flash after a level start; the teleports to the
// respawn points with their quaternions; damaged blocks that a restore refuses; and a game chunk of a
// version no reader reads in the middle of a save.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/StartPoint/Vand_ServerEntity_Respawn.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Project/Vandrels/Game/Independent/LoadAndSave/Vand_SavedState.h"
#include "Tests/Support/Test_Console.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_GameChunkWriter.h"

namespace
{
typedef std::vector<u8> Bytes;

// A teleport as a player character received it.
struct Teleport
{
	u32 m_uTo, m_uFrom;
	f32 m_afPosition[3], m_afQuat[4];
	bool m_bWhileLoadingCheckpoint;
};
std::vector<Teleport> s_axTeleports;

// A player character that notes the teleports it receives.
// A respawn point the test owns: no classification, so that the load's reset leaves it.
class TestRespawn : public Vand_ServerEntity_Respawn
{
public:
	explicit TestRespawn(u32 uGuid) : Vand_ServerEntity_Respawn(uGuid) { Classification = 0; }
};

class TeleportedPlayer : public Vand_ServerEntity_Player
{
public:
	TeleportedPlayer(u32 uGuid, u32 uRespawnGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid), Vand_ServerEntity_Player(uGuid)
	{
		m_uRespawnGuid = uRespawnGuid;
		Classification = 0; // lives on the test's stack: no classification, so the load's reset leaves it
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg->GetMsgID() != 135)
			return Vand_ServerEntity_Player::HandleMessage(pxMsg);
		const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_Teleport>();
		EXPECT_EQ(pxMsg->GetDataSize(), 28u);
		if (pxData)
		{
			const Kelvo_Vector_3 xPosition = pxData->m_xPosition.Get();
			const Kelvo_Quat xQuat = pxData->m_xOrientation.Get();
			s_axTeleports.push_back({pxMsg->GetToGuid(), pxMsg->GetFromGuid(), {xPosition.x, xPosition.y, xPosition.z},
									 {xQuat.x, xQuat.y, xQuat.z, xQuat.w}, Vand_Game_Core::IsLoadingCheckpointData()});
		}
		return true;
	}
};

// A rotation of fAngle about a unit axis, as the matrix of its columns.
Kelvo_Matrix_3x3 Rotation(f32 fAngle, f32 x, f32 y, f32 z)
{
	const f32 c = std::cos(fAngle), s = std::sin(fAngle), t = 1.0f - c;
	return Kelvo_Matrix_3x3(t * x * x + c, t * x * y - s * z, t * x * z + s * y, t * x * y + s * z, t * y * y + c,
							t * y * z - s * x, t * x * z - s * y, t * y * z + s * x, t * z * z + c);
}

class Vand_LoadAndSaveTest : public Vand_Game_CoreTest
{
protected:
	Vand_LoadAndSaveTest() { s_axTeleports.clear(); }

	// A save of the running level into the block, the timer marking it.
	static void Save(bool bMidLevel, bool bToCheckpoint, f32 fTimer)
	{
		Vand_Game_Core::s_fLevelTimer = fTimer;
		Vand_LoadAndSave::DoSave(bMidLevel, bToCheckpoint);
	}
	static Bytes Main() { return Vand_BlockBytes(*Vand_LoadAndSave::s_pxMainSaveBlock); }
	static Bytes Mid() { return Vand_BlockBytes(*Vand_LoadAndSave::s_pxMidLevelSaveBlock); }
	static bool Restored() { return Find("Kelvo_LoadAndSave::LoadFromBuffer") >= 0; }

	Vand_SavedState m_xState;
};

TEST_F(Vand_LoadAndSaveTest, ASaveGoesToTheBlockItsCallerAsksFor)
{
	const VAND_GAMETYPES NORMAL = VAND_GAMETYPE_NORMAL, CATAPULT = VAND_GAMETYPE_WIIMOMENT_CATAPULT;
	enum WRITTEN
	{
		NONE,
		MAIN,
		MID
	};
	const struct
	{
		const char* m_szCase;
		bool m_bMidLevel, m_bToCheckpoint;
		VAND_GAMETYPES m_eType;
		bool m_bFlashSaveWaits; // a save read from flash waits in the mid-level block
		WRITTEN m_eWritten;
		bool m_bHasMidLevelSave, m_bKind;
	} axCases[] = {
		{"the level start", false, true, NORMAL, false, MAIN, false, true},
		{"a respawn point", true, true, NORMAL, false, MID, true, true},
		{"leaving the episode-complete menu", true, false, NORMAL, false, MID, true, false},
		{"a new profile", false, false, NORMAL, false, MAIN, false, false},
		{"a respawn point in a mini-game", true, true, CATAPULT, false, NONE, false, false},
		{"a mini-game's level start", false, true, CATAPULT, false, MAIN, false, true},
		{"the level start while a flash save waits", false, true, NORMAL, true, MAIN, true, true},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		Vand_Settings::s_eGameType = c.m_eType;
		StartLevel();
		Vand_LoadAndSave::s_bSaveReturnsToCheckpoint = false;
		Vand_LoadAndSave::s_bHasMidLevelSave = c.m_bFlashSaveWaits;
		Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint = c.m_bFlashSaveWaits;
		const Bytes aucMain = Main(), aucMid = Mid();
		Save(c.m_bMidLevel, c.m_bToCheckpoint, 42.0f);
		EXPECT_EQ(Main() != aucMain, c.m_eWritten == MAIN);
		EXPECT_EQ(Mid() != aucMid, c.m_eWritten == MID);
		EXPECT_EQ(Vand_LoadAndSave::s_bHasMidLevelSave, c.m_bHasMidLevelSave);
		EXPECT_EQ(Vand_LoadAndSave::s_bSaveReturnsToCheckpoint, c.m_bKind);
		Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint = false;
	}
}

// The level-start save holds the timer 1, the mid-level save 2; each case restores from the running
// timer 9.
TEST_F(Vand_LoadAndSaveTest, ARestoreReadsTheBlockAndKindOfTheLastSave)
{
	const struct
	{
		const char* m_szCase;
		bool m_bMidLevel;
		bool m_bHasMidLevelSave, m_bKind;
		VAND_GAMETYPES m_eType;
		f32 m_fTimer;
		bool m_bWholeLevel;
	} axCases[] = {
		{"a checkpoint with a mid-level save", true, true, true, VAND_GAMETYPE_NORMAL, 2.0f, true},
		{"a checkpoint without one", true, false, true, VAND_GAMETYPE_NORMAL, 1.0f, true},
		{"a restart", false, true, true, VAND_GAMETYPE_NORMAL, 1.0f, true},
		{"a checkpoint after leaving the episode-complete menu", true, true, false, VAND_GAMETYPE_NORMAL, 2.0f, false},
		{"a mid-level restore in a mini-game", true, true, true, VAND_GAMETYPE_WIIMOMENT_SUPERFOOD, 9.0f, false},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		StartLevel();
		Save(false, true, 1.0f);
		Save(true, true, 2.0f);
		Vand_Settings::s_eGameType = c.m_eType;
		Vand_LoadAndSave::s_bHasMidLevelSave = c.m_bHasMidLevelSave;
		Vand_LoadAndSave::s_bSaveReturnsToCheckpoint = c.m_bKind;
		Vand_Game_Core::s_fLevelTimer = 9.0f;
		ClearTrace();
		Vand_LoadAndSave::DoLoad(c.m_bMidLevel);
		EXPECT_EQ(Vand_Game_Core::s_fLevelTimer, c.m_fTimer);
		EXPECT_EQ(Restored(), c.m_bWholeLevel);
		Vand_Settings::s_eGameType = VAND_GAMETYPE_NORMAL;
	}
}

// A save read from flash memory waits in the mid-level block; the level start applies it by its kind
// when a profile is in use outside the mini-games, and the wait ends in every case.
TEST_F(Vand_LoadAndSaveTest, TheLevelStartAppliesAWaitingFlashSave)
{
	const struct
	{
		const char* m_szCase;
		bool m_bWaits;
		s32 m_iSlot;
		VAND_GAMETYPES m_eType;
		bool m_bKind;
		bool m_bApplied, m_bWholeLevel;
	} axCases[] = {
		{"a checkpoint save", true, 0, VAND_GAMETYPE_NORMAL, true, true, true},
		{"a progress save", true, 2, VAND_GAMETYPE_NORMAL, false, true, false},
		{"no profile in use", true, -1, VAND_GAMETYPE_NORMAL, true, false, false},
		{"a mini-game", true, 0, VAND_GAMETYPE_WIIMOMENT_CATAPULT, true, false, false},
		{"no save waits", false, 0, VAND_GAMETYPE_NORMAL, true, false, false},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		StartLevel();
		const TeleportedPlayer xPlayer(2000, 3000);
		const TestRespawn xRespawn(3000);
		Vand_SavedState::FillProfile(0, u"Saved", 7);
		Save(true, c.m_bKind, 5.0f);
		Vand_SavedState::FillProfile(0, u"Now", 8);
		Vand_Game_Core::s_fLevelTimer = 0.0f;
		Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint = c.m_bWaits;
		Vand_PlayerProfileLoadAndSave::s_iProfileSlotIndex = c.m_iSlot;
		Vand_Settings::s_eGameType = c.m_eType;
		s_axTeleports.clear();
		ClearTrace();
		Vand_LoadAndSave::DoRestoreCheckpoint();
		EXPECT_EQ(Test_Narrow(Vand_Settings::s_axPlayerProfile[0].m_wszProfileName), c.m_bApplied ? "Saved" : "Now");
		EXPECT_EQ(Vand_Game_Core::s_fLevelTimer, c.m_bApplied ? 5.0f : 0.0f);
		EXPECT_EQ(Restored(), c.m_bWholeLevel);
		ASSERT_EQ(s_axTeleports.size(), c.m_bWholeLevel ? 1u : 0u);
		if (c.m_bWholeLevel)
		{
			EXPECT_TRUE(s_axTeleports[0].m_bWhileLoadingCheckpoint);
		}
		EXPECT_FALSE(Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint);
		EXPECT_FALSE(Vand_Game_Core::IsLoadingCheckpointData());
		Vand_Settings::s_eGameType = VAND_GAMETYPE_NORMAL;
	}
}

// After the level is put back, each player character whose respawn point exists gets a teleport
// there from 0: its position and the quaternion of its matrix, from the trace when that is positive,
// else from the largest diagonal element.
TEST_F(Vand_LoadAndSaveTest, ACheckpointLoadSendsEachPlayerToItsRespawnPoint)
{
	StartLevel();
	const f32 fHalf = 1.3962634f; // 80 degrees: half of a 160-degree turn
	const struct
	{
		const char* m_szCase;
		Kelvo_Matrix_3x3 m_xOrientation;
		f32 m_afQuat[4];
	} axPoints[] = {
		{"a positive trace", Rotation(1.0471976f, 0.0f, 1.0f, 0.0f), {0.0f, 0.5f, 0.0f, 0.8660254f}},
		{"x largest", Rotation(2.0f * fHalf, 1.0f, 0.0f, 0.0f), {std::sin(fHalf), 0.0f, 0.0f, std::cos(fHalf)}},
		{"y largest", Rotation(2.0f * fHalf, 0.0f, 1.0f, 0.0f), {0.0f, std::sin(fHalf), 0.0f, std::cos(fHalf)}},
		{"z largest", Rotation(2.0f * fHalf, 0.0f, 0.0f, 1.0f), {0.0f, 0.0f, std::sin(fHalf), std::cos(fHalf)}},
	};
	std::vector<std::unique_ptr<TestRespawn>> apxRespawns;
	std::vector<std::unique_ptr<TeleportedPlayer>> apxPlayers;
	for (u32 i = 0; i < 4; ++i)
	{
		apxRespawns.emplace_back(new TestRespawn(3000 + i));
		apxRespawns.back()->m_xPosition = Kelvo_Vector_3(f32(i), -2.5f, 100.0f + f32(i));
		apxRespawns.back()->m_xOrientation = axPoints[i].m_xOrientation;
		apxPlayers.emplace_back(new TeleportedPlayer(2000 + i, 3000 + i));
	}
	// No point, a point that does not exist, a point ready to be destroyed: these stay where they are.
	apxPlayers.emplace_back(new TeleportedPlayer(2004, 999));
	apxPlayers.emplace_back(new TeleportedPlayer(2005, 3999));
	// The entity system's destroy list deletes the marked point in the restore's reset.
	(new Vand_ServerEntity_Respawn(3006))->SetAsDestroyed();
	apxPlayers.emplace_back(new TeleportedPlayer(2006, 3006));

	Vand_LoadAndSave::DoCheckpointLoad(*Vand_LoadAndSave::s_pxMainSaveBlock);
	ASSERT_EQ(s_axTeleports.size(), 4u);
	for (const Teleport& rx : s_axTeleports)
	{
		const u32 i = rx.m_uTo - 2000;
		ASSERT_LT(i, 4u) << rx.m_uTo;
		SCOPED_TRACE(axPoints[i].m_szCase);
		EXPECT_EQ(rx.m_uFrom, 0u);
		EXPECT_EQ(rx.m_afPosition[0], f32(i));
		EXPECT_EQ(rx.m_afPosition[1], -2.5f);
		EXPECT_EQ(rx.m_afPosition[2], 100.0f + f32(i));
		for (int k = 0; k < 4; ++k)
			EXPECT_NEAR(rx.m_afQuat[k], axPoints[i].m_afQuat[k], 1e-6f) << k;
	}

	// A restore that fails (an empty block) sends nobody anywhere; so does an empty message pool.
	s_axTeleports.clear();
	Kelvo_StaticSaveBlock xEmpty(0x100);
	xEmpty.AddKelvoTerminator();
	Vand_LoadAndSave::DoCheckpointLoad(xEmpty);
	{
		const Vand_ExhaustedMessagePool xPool;
		Vand_LoadAndSave::SendPlayersToRespawnPoints();
	}
	EXPECT_TRUE(s_axTeleports.empty());
}

// A progress-only restore of a damaged block reads nothing: the block is checked whole first, so a
// size of 0 cannot loop and nothing past the block is read.
TEST_F(Vand_LoadAndSaveTest, AProgressRestoreOfADamagedBlockReadsNothing)
{
	const auto Save = [](bool bTerminator) {
		Tool_ChunkWriter xFile;
		Tool_GameChunkWriter::WriteSaveHeader(xFile, u"Gus", 0.0f, "envs\\06_Shd.wii", false);
		Tool_GameChunkWriter::WritePlayerUpgrades(xFile, {0, 3, 3, 3, 3});
		if (bTerminator)
			xFile.Terminator();
		return xFile.Data();
	};
	Tool_ChunkWriter xSizeZero;
	Tool_GameChunkWriter::WritePlayerUpgrades(xSizeZero, {0, 3, 3, 3, 3});
	xSizeZero.Begin("plpr", 3).End();
	xSizeZero.PatchU32(xSizeZero.Position() - 12, 0);
	Tool_ChunkWriter xPastEnd;
	Tool_GameChunkWriter::WritePlayerUpgrades(xPastEnd, {0, 3, 3, 3, 3});
	xPastEnd.Begin("stat", 1).U32(0).U32(0).End();
	xPastEnd.PatchU32(xPastEnd.Position() - 20, 0x1000);
	const struct
	{
		const char* m_szCase;
		Bytes m_aucBlock;
		const char* m_szLogged;
	} axCases[] = {
		{"a chunk size of 0", xSizeZero.Terminator().Data(), "chunk plpr of size 0"},
		{"a chunk past the block", xPastEnd.Terminator().Data(), "chunk stat of size 4096"},
		{"no terminator", Save(false), "no terminator"},
		{"not a save", Bytes{'K', 'e', 'l', 'p', 'o', ' ', ' ', ' ', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
		 "no \"Kelvo\" header"},
	};
	for (const auto& c : axCases)
	{
		Vand_SavedState::Reset();
		const std::string xBefore = Vand_SavedState::State();
		Kelvo_StaticSaveBlock xBlock(0x1000);
		xBlock.Clear(false);
		xBlock.AddData(c.m_aucBlock.data(), int(c.m_aucBlock.size()));
		const size_t uLogged = m_xDisc.LoadLog().size();
		Vand_LoadAndSave::DoNonCheckpointLoad(xBlock);
		EXPECT_EQ(Vand_SavedState::State(), xBefore) << c.m_szCase;
		EXPECT_NE(m_xDisc.LoadLog().find(c.m_szLogged, uLogged), std::string::npos) << c.m_szCase;
	}
	// The same save with its terminator is read.
	Kelvo_StaticSaveBlock xBlock(0x1000);
	xBlock.Clear(false);
	const Bytes aucWhole = Save(true);
	xBlock.AddData(aucWhole.data(), int(aucWhole.size()));
	Vand_LoadAndSave::DoNonCheckpointLoad(xBlock);
	EXPECT_EQ(Vand_PlayerUpgrades::m_uJorvGlideLevel, 3u);
	EXPECT_STREQ(Vand_LoadAndSave::s_szLevelFileName, "envs\\06_Shd.wii");
}

// The header must come first; an empty save has none and passes.
TEST_F(Vand_LoadAndSaveTest, TheHeaderIsReadOnlyAsTheFirstChunk)
{
	const auto Block = [](const Bytes& aucBytes) {
		auto pxBlock = std::make_unique<Kelvo_StaticSaveBlock>(0x1000);
		pxBlock->Clear(false);
		pxBlock->AddData(aucBytes.data(), int(aucBytes.size()));
		return pxBlock;
	};
	Tool_ChunkWriter xFirst, xSecond, xOldHeader;
	Tool_GameChunkWriter::WriteSaveHeader(xFirst, u"Hal", 0.0f, "envs\\07_Pnda.wii", true);
	Tool_GameChunkWriter::WriteGameStats(xSecond, 1.0f, 2);
	Tool_GameChunkWriter::WriteSaveHeader(xSecond, u"Hal", 0.0f, "envs\\07_Pnda.wii", true);
	Tool_GameChunkWriter::WriteSaveHeader(xOldHeader, u"Hal", 0.0f, "envs\\07_Pnda.wii", true, 5);
	EXPECT_TRUE(Vand_LoadAndSave::RestoreHeader(*Block(Tool_ChunkWriter().Terminator().Data()))) << "an empty save";
	EXPECT_STREQ(Vand_LoadAndSave::s_szLevelFileName, "");
	EXPECT_FALSE(Vand_LoadAndSave::RestoreHeader(*Block(xSecond.Terminator().Data())));
	EXPECT_NE(m_xDisc.LoadLog().find("the first chunk is stat, not the header chunk lshd"), std::string::npos);
	EXPECT_FALSE(Vand_LoadAndSave::GameLoadedCallback(*Block(xSecond.Data())));
	EXPECT_EQ(Vand_Game_Core::s_fLevelTimer, 0.0f) << "nothing of it is applied";
	EXPECT_TRUE(Vand_LoadAndSave::RestoreHeader(*Block(xOldHeader.Terminator().Data()))) << "a version passed over";
	EXPECT_STREQ(Vand_LoadAndSave::s_szLevelFileName, "");
	EXPECT_TRUE(Vand_LoadAndSave::RestoreHeader(*Block(xFirst.Terminator().Data())));
	EXPECT_STREQ(Vand_LoadAndSave::s_szLevelFileName, "envs\\07_Pnda.wii");
	EXPECT_TRUE(Vand_LoadAndSave::s_bSaveReturnsToCheckpoint);
}

// The engine's load moves on by each chunk's size and gives the game's reader a cursor bounded to
// its chunk: a profile chunk of a version no reader reads, whose body looks like further chunks, is
// passed over whole, and the upgrades after it are read.
TEST_F(Vand_LoadAndSaveTest, AGameChunkOfAnUnreadVersionIsPassedOverWhole)
{
	Tool_ChunkWriter xFile;
	xFile.Begin("plpr", 9);
	Tool_GameChunkWriter::WritePlayerUpgrades(xFile, {1, 9, 9, 9, 9});
	xFile.End();
	Tool_GameChunkWriter::WritePlayerUpgrades(xFile, {2, 4, 5, 6, 7});
	const Bytes aucBlock = xFile.Terminator().Data();
	Kelvo_StaticSaveBlock xBlock(0x1000);
	xBlock.Clear(false);
	xBlock.AddData(aucBlock.data(), int(aucBlock.size()));
	EXPECT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xBlock, false));
	EXPECT_EQ(Vand_PlayerUpgrades::m_xFlags.m_uAllFlags, 2u);
	EXPECT_EQ(Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel, 7u);
	EXPECT_NE(m_xDisc.LoadLog().find("chunk plpr of version 9 is not read"), std::string::npos);
}
} // namespace
