// The level's objectives, state triggers and transition triggers over the real loader and the
// game's factory rows: their records and refusals, the objective settling once on the client, the
// state trigger's single look at the profile, and the transition's two branches.
#include <gtest/gtest.h>

#include <string>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ClientEntity_Objective.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_Objective.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_StateTrigger.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_TransitionTrigger.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"
#include "Tools/Lib/Tool_GameTriggerWriter.h"

namespace
{
typedef Tool_GameTriggerWriter W_ProgressTriggers;
typedef std::vector<u8> Bytes;

// A head whose trigger block is 0 and whose activation block is none.
W_ProgressTriggers::Head Head(bool bActive)
{
	W_ProgressTriggers::Head xHead;
	xHead.m_bActive = bActive;
	xHead.m_ausBlocks[2] = 0;
	return xHead;
}

Bytes Cut(const Bytes& aucBytes, size_t uSize) { return Bytes(aucBytes.begin(), aucBytes.begin() + uSize); }

class Vand_ProgressTriggers : public Vand_GameObjectLevelTest
{
protected:
	void SetUp() override
	{
		Vand_GameObjectLevelTest::SetUp();
		Vand_Settings::Initialise();
	}
	void TearDown() override
	{
		Vand_Settings::Initialise();
		Vand_GameObjectLevelTest::TearDown();
	}
	static void Frames(u32 uCount)
	{
		for (u32 i = 0; i < uCount; ++i)
			Frame();
	}
};
} // namespace

// Versions 0 and 1 of the objective on both sides; an objective settles once, only while active;
// activation sent to the server reaches the client and switches neither side.
TEST_F(Vand_ProgressTriggers, AnObjectiveSettlesOnceOnTheClient)
{
	W_ProgressTriggers::Objective xObjective;
	xObjective.m_iNumber = 3;
	xObjective.m_uTextID = 0xABCD;
	W_ProgressTriggers::Objective xOld = xObjective;
	xOld.m_uVersion = 0;
	W_ProgressTriggers::Objective xInactive = xObjective;
	xInactive.m_xHead.m_bActive = false;
	const Bytes aucWhole = W_ProgressTriggers::ObjectiveRecord(xObjective);
	ASSERT_TRUE(Load({{800, 0x8022, aucWhole},
					  {801, 0x8022, W_ProgressTriggers::ObjectiveRecord(xOld)},
					  {802, 0x8022, W_ProgressTriggers::ObjectiveRecord(xInactive)},
					  {803, 0x8022, Cut(aucWhole, aucWhole.size() - 2)}}));
	const Vand_ServerEntity_Objective* pxServer = Vand_ServerEntity_Objective::s_xList.Find(800);
	Vand_ClientEntity_Objective* pxClient = Vand_ClientEntity_Objective::s_xList.Find(800);
	ASSERT_NE(pxServer, nullptr);
	ASSERT_NE(pxClient, nullptr);
	EXPECT_EQ(pxServer->m_iObjectiveNumber, 3);
	EXPECT_EQ(pxServer->m_uTextID, 0xABCDu);
	EXPECT_EQ(pxClient->m_iObjectiveNumber, 3);
	EXPECT_EQ(pxClient->GetTextID(), 0xABCDu);
	EXPECT_FALSE(Updates(*pxServer));
	ASSERT_NE(Vand_ClientEntity_Objective::s_xList.Find(801), nullptr);
	EXPECT_EQ(Vand_ClientEntity_Objective::s_xList.Find(801)->GetTextID(), 0u) << "version 0 has no text";
	EXPECT_EQ(Vand_ServerEntity_Objective::s_xList.Find(801)->m_iObjectiveNumber, 3);
	EXPECT_EQ(Vand_ServerEntity_Objective::s_xList.Find(803), nullptr);
	EXPECT_EQ(Vand_ClientEntity_Objective::s_xList.Find(803), nullptr);
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 803, classification 0x8022 refused"), std::string::npos) << m_xWorld.LoadLog();

	// Complete, then failed: it stays complete.
	SendTo(800, Vand_ServerEntity_Objective::MSG_COMPLETE);
	Frame();
	EXPECT_EQ(pxClient->GetState(), Vand_ClientEntity_Objective::COMPLETE);
	SendTo(800, Vand_ServerEntity_Objective::MSG_FAILED);
	Frame();
	EXPECT_EQ(pxClient->GetState(), Vand_ClientEntity_Objective::COMPLETE);
	// Failed first.
	Vand_ClientEntity_Objective* pxOld = Vand_ClientEntity_Objective::s_xList.Find(801);
	SendTo(801, Vand_ServerEntity_Objective::MSG_FAILED);
	Frame();
	EXPECT_EQ(pxOld->GetState(), Vand_ClientEntity_Objective::FAILED);

	// Inactive: activation reaches the client twin and switches neither side; 0x801B is answered and
	// changes nothing.
	const Vand_ServerEntity_Objective* pxInactiveServer = Vand_ServerEntity_Objective::s_xList.Find(802);
	Vand_ClientEntity_Objective* pxInactive = Vand_ClientEntity_Objective::s_xList.Find(802);
	ASSERT_NE(pxInactive, nullptr);
	SendTo(802, Kelvo_ServerEntity_Activatable::MSG_ACTIVATE);
	Frame();
	EXPECT_FALSE(pxInactiveServer->IsActive());
	EXPECT_FALSE(pxInactive->IsActive());
	SendTo(802, Vand_ServerEntity_Objective::MSG_COMPLETE);
	Frame();
	EXPECT_EQ(pxInactive->GetState(), Vand_ClientEntity_Objective::INCOMPLETE);
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_ServerEntity_Objective::MSG_COMPLETE, 0, 0, nullptr);
	EXPECT_TRUE(pxInactive->HandleMessage(pxMsg));
	EXPECT_EQ(pxInactive->GetState(), Vand_ClientEntity_Objective::INCOMPLETE);
	Kelvo_Network::DestroyMessage(pxMsg);
	pxMsg = Kelvo_Network::CreateMessage(Kelvo_ServerEntity_Activatable::MSG_ACTIVATE, 0, 0, nullptr);
	EXPECT_FALSE(pxInactive->HandleMessage(pxMsg));
	EXPECT_FALSE(pxInactive->HandleMessage(nullptr));
	Kelvo_Network::DestroyMessage(pxMsg);

	// The server's save stream carries version 1 and reads back whole.
	Kelvo_Chunk_Memory_Stream xSave(128);
	pxServer->WriteToChunkStream(xSave);
	Vand_ServerEntity_Objective xCopy(900);
	Kelvo_Chunk_Memory_Stream xLoad(xSave.GetBuffer(), xSave.GetPosition());
	xCopy.ReadFromChunkStream(xLoad);
	EXPECT_FALSE(xLoad.HasReadFailed());
	EXPECT_EQ(xLoad.GetPosition(), xSave.GetPosition());
	EXPECT_EQ(xCopy.m_iObjectiveNumber, 3);
	EXPECT_EQ(xCopy.m_uTextID, 0xABCDu);
}

// Each state trigger's trigger block is block 0; the profile is at its defaults, with the changes
// each case makes before the first frame. The triggers of earlier cases stay, having looked.
TEST_F(Vand_ProgressTriggers, AStateTriggerLooksOnceAtItsFirstActiveUpdate)
{
	const struct
	{
		const char* m_szCase;
		W_ProgressTriggers::StateTrigger m_xRecord;
		u32 m_uProfileLevels, m_uProfileTutorials, m_uProfileLast;
		bool m_bFires;
	} axCases[] = {
		{"all masks 0, any level", {0, Head(true)}, 0, 0, 0, true},
		{"levels complete", {0, Head(true), 0, 0x5, 0x2}, 0x15, 0, 0, true},
		{"a level not complete", {0, Head(true), 0, 0x5, 0}, 0x4, 0, 0, false},
		{"a level that must be incomplete is complete", {0, Head(true), 0, 0, 0x2}, 0x3, 0, 0, false},
		{"the last level", {0, Head(true), 0, 0, 0, 7}, 0, 0, 7, true},
		{"another last level", {0, Head(true), 0, 0, 0, 7}, 0, 0, 6, false},
		{"tutorials complete and incomplete", {0, Head(true), 0, 0, 0, 999, 0x8, 0x1}, 0, 0x8, 0, true},
		{"a tutorial that must be incomplete is complete", {0, Head(true), 0, 0, 0, 999, 0, 0x1}, 0, 0x9, 0, false},
		{"fired word 1: never looks", {0, Head(true), 1}, 0, 0, 0, false},
		{"fired word 2 reads as not fired", {7, Head(true), 2}, 0, 0, 0, true},
	};
	u32 uGuid = 830;
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		ASSERT_TRUE(Load({{uGuid, 0x8029, W_ProgressTriggers::StateTriggerRecord(c.m_xRecord)}}));
		ASSERT_NE(Vand_ServerEntity_StateTrigger::s_xList.Find(uGuid++), nullptr);
		Vand_PlayerProfile* pxProfile = Vand_Settings::GetPlayerProfile(0);
		pxProfile->m_uLevelsComplete = c.m_uProfileLevels;
		pxProfile->m_uTutorialsComplete = c.m_uProfileTutorials;
		pxProfile->m_uLastLevel = c.m_uProfileLast;
		g_axEntityTestLog.clear();
		Frames(3);
		EXPECT_EQ(Fired(), c.m_bFires ? std::vector<u16>{0} : std::vector<u16>{});
		// The profile changed to match everything changes nothing.
		pxProfile->m_uLevelsComplete = c.m_xRecord.m_uLevelsComplete;
		pxProfile->m_uTutorialsComplete = c.m_xRecord.m_uTutorialsComplete;
		pxProfile->m_uLastLevel = c.m_xRecord.m_uLastLevel;
		g_axEntityTestLog.clear();
		Frames(3);
		EXPECT_EQ(Fired(), std::vector<u16>{});
		Vand_Settings::Initialise();
	}
}

// Inactive, it never looks; activated it fires once, and switched off and on again it does not look
// a second time. The fired mark travels through the save stream; a record cut short is refused.
TEST_F(Vand_ProgressTriggers, AStateTriggerWaitsForActivationAndKeepsItsMark)
{
	const Bytes aucWhole = W_ProgressTriggers::StateTriggerRecord({0, Head(false)});
	ASSERT_TRUE(Load({{811, 0x8029, aucWhole}, {812, 0x8029, Cut(aucWhole, aucWhole.size() - 4)}}));
	Vand_ServerEntity_StateTrigger* pxTrigger = Vand_ServerEntity_StateTrigger::s_xList.Find(811);
	ASSERT_NE(pxTrigger, nullptr);
	EXPECT_EQ(Vand_ServerEntity_StateTrigger::s_xList.Find(812), nullptr);
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 812, classification 0x8029 refused"), std::string::npos);
	g_axEntityTestLog.clear();
	Frames(3);
	EXPECT_FALSE(pxTrigger->m_bFired);
	EXPECT_EQ(Fired(), std::vector<u16>{});
	SendTo(811, Kelvo_ServerEntity_Activatable::MSG_ACTIVATE);
	Frames(3);
	EXPECT_TRUE(pxTrigger->m_bFired);
	EXPECT_EQ(Fired(), std::vector<u16>{0});
	SendTo(811, Kelvo_ServerEntity_Activatable::MSG_DEACTIVATE);
	Frame();
	SendTo(811, Kelvo_ServerEntity_Activatable::MSG_ACTIVATE);
	g_axEntityTestLog.clear();
	Frames(3);
	EXPECT_EQ(Fired(), std::vector<u16>{});

	Kelvo_Chunk_Memory_Stream xSave(128);
	pxTrigger->WriteToChunkStream(xSave);
	Vand_ServerEntity_StateTrigger xCopy(900);
	Kelvo_Chunk_Memory_Stream xLoad(xSave.GetBuffer(), xSave.GetPosition());
	xCopy.ReadFromChunkStream(xLoad);
	EXPECT_FALSE(xLoad.HasReadFailed());
	EXPECT_EQ(xLoad.GetPosition(), xSave.GetPosition());
	EXPECT_TRUE(xCopy.m_bFired);
	EXPECT_FALSE(xCopy.IsTriggered());
}

TEST(Vand_TransitionTriggerName, OnlyPlainLevelNamesPass)
{
	const struct
	{
		std::string m_xName;
		bool m_bPlain;
	} axCases[] = {
		{"", true},
		{"Demo", true},
		{"wm_catapult.v2", true},
		{std::string(64, 'a'), true},
		{std::string(65, 'a'), false},
		{"envs/Demo", false},
		{"envs\\Demo", false},
		{"..", false},
		{"a..b", false},
		{"Demo\n", false},
		{"De\x7Fmo", false},
		{"c:Demo", false},
	};
	for (const auto& c : axCases)
		EXPECT_EQ(Vand_ServerEntity_TransitionTrigger::IsPlainLevelName(c.m_xName.c_str()), c.m_bPlain) << c.m_xName;
}

namespace
{
// A player character the test owns, with the respawn point it reached.
class RespawnedPlayer : public Vand_ServerEntity_Player
{
public:
	explicit RespawnedPlayer(u32 uGuid)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
		  Vand_ServerEntity_Player(uGuid)
	{
		m_uRespawnGuid = 4321;
		Classification = 0;
	}
};

class Vand_TransitionTrigger : public Vand_Game_CoreTest
{
protected:
	// A level of transition triggers to the names, GUIDs from 820 on, all inactive.
	void StartWith(const std::vector<std::string>& axNames)
	{
		Tool_ChunkWriter xFile;
		for (size_t i = 0; i < axNames.size(); ++i)
		{
			W_ProgressTriggers::TransitionTrigger xTrigger;
			xTrigger.m_xHead.m_bActive = false;
			xTrigger.m_xLevelName = axNames[i];
			Tool_EntityChunkWriter::WriteEntity(xFile, 820 + u32(i), Vand_ServerEntity_TransitionTrigger::CLASSIFICATION,
												Tool_EntityChunkWriter::kuFlagNoClient, W_ProgressTriggers::TransitionTriggerRecord(xTrigger));
		}
		xFile.Terminator();
		WriteLevel("transitions", xFile.Data());
		StartLevel();
	}
	// Message 5, or another, straight to the trigger; its answer.
	static bool Send(u32 uGuid, u16 usMsgID = Kelvo_ServerEntity_Activatable::MSG_TRIGGER)
	{
		Kelvo_Entity_Server* pxTrigger = Kelvo_Entity_Server::s_xList.Find(uGuid);
		EXPECT_NE(pxTrigger, nullptr);
		if (!pxTrigger)
			return false;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, 0, 0, nullptr);
		const bool bAnswer = pxTrigger->HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
		return bAnswer;
	}
	static void ClearRequests()
	{
		Vand_Core::s_ePendingGameState = VAND_GAMESTATE_VOID;
		Vand_Settings::SetPendingLevelName("unchanged");
		Vand_LoadAndSave::s_bHasMidLevelSave = false;
		Vand_LoadAndSave::s_bSaveReturnsToCheckpoint = false;
	}
};
} // namespace

// Ordinary and mini-game names, each from an inactive trigger: the pending name, the state asked for,
// the carried state or the mid-level save to the checkpoint, and the players' respawn points.
TEST_F(Vand_TransitionTrigger, MessageFiveChangesTheLevelByItsName)
{
	StartWith({"Demo", "WMcatapult", "Demo_wm", "", "../envs/x"});
	RespawnedPlayer xFirst(1000), xSecond(1001), xOther(1002);
	const struct
	{
		u32 m_uGuid;
		const char* m_szName;
		bool m_bMiniGame;
	} axCases[] = {
		{820, "Demo", false},
		{822, "Demo_wm", false},
		{823, "", false},
		{821, "WMcatapult", true},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		ClearRequests();
		Vand_Settings::s_xTransitionData.Clear();
		EXPECT_TRUE(Send(c.m_uGuid));
		EXPECT_STREQ(Vand_Settings::s_szPendingLevelName, c.m_szName);
		EXPECT_EQ(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_TRANSITION);
		EXPECT_EQ(Vand_LoadAndSave::s_bHasMidLevelSave, c.m_bMiniGame);
		EXPECT_EQ(Vand_LoadAndSave::s_bSaveReturnsToCheckpoint, c.m_bMiniGame);
		EXPECT_EQ(Vand_Settings::s_xTransitionData.IsValid(), !c.m_bMiniGame);
		EXPECT_EQ(xFirst.m_uRespawnGuid, c.m_bMiniGame ? Kelvo_Entity::NO_GUID : 4321u);
		EXPECT_EQ(xSecond.m_uRespawnGuid, c.m_bMiniGame ? Kelvo_Entity::NO_GUID : 4321u);
		EXPECT_EQ(xOther.m_uRespawnGuid, 4321u);
	}
	// Other messages do nothing; a name that is not plain refuses the transition with a log line.
	ClearRequests();
	EXPECT_FALSE(Send(820, Kelvo_ServerEntity_Activatable::MSG_ACTIVATE));
	EXPECT_EQ(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_VOID);
	std::string xLog;
	const Kelvo_LoadRefusal::OutputFunction pfnOld = Kelvo_LoadRefusal::s_pfnOutput;
	static std::string* s_pxLog = &xLog;
	s_pxLog = &xLog;
	Kelvo_LoadRefusal::s_pfnOutput = [](const char* szLine) { *s_pxLog += szLine; };
	EXPECT_FALSE(Send(824));
	Kelvo_LoadRefusal::s_pfnOutput = pfnOld;
	EXPECT_EQ(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_VOID);
	EXPECT_STREQ(Vand_Settings::s_szPendingLevelName, "unchanged");
	EXPECT_NE(xLog.find("Transition trigger 824"), std::string::npos) << xLog;
}

// The mini-game branch finds no player: the save and the request follow all the same.
TEST_F(Vand_TransitionTrigger, AMiniGameWithoutPlayersStillSavesAndTransitions)
{
	StartWith({"wmfood"});
	ClearRequests();
	EXPECT_TRUE(Send(820));
	EXPECT_EQ(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_TRANSITION);
	EXPECT_TRUE(Vand_LoadAndSave::s_bHasMidLevelSave);
	EXPECT_TRUE(Vand_LoadAndSave::s_bSaveReturnsToCheckpoint);
}
