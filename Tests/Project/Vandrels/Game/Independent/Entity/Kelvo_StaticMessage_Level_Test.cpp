// A level file with static messages (format 6), entities whose event tables name its blocks, a
// blueprint and a start position, read through the loader and run frame by frame with the game's
// filter: immediate and delayed messages, the one-player flag, and pending delays that a save holds in
// order and a load restores.
#include "Tests/Kelvo/Independent/Entity/Kelvo_StaticMessageTest.h"

#include <cstring>

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_StaticMessage_System.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"
#include "Tools/Lib/Tool_StartPositionChunkWriter.h"

namespace
{
typedef std::vector<std::string> Seen_t;
constexpr u16 CLASS = 0x8030;
constexpr u32 TYPE = 0x7777, BLUEPRINT = 0x100;

Kelvo_Entity_Server* Create(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxEntity = new Kelvo_EntityTest_Saved(rxData.GetGuid(), rxData.GetClassification());
	pxEntity->InitialiseFromChunkBuffer(rxData.Cursor());
	pxEntity->SetNeverUpdateClient();
	return pxEntity;
}

class Kelvo_StaticMessageLevel : public Kelvo_StaticMessageTest
{
protected:
	void SetUp() override
	{
		Kelvo_StaticMessageTest::SetUp();
		Kelvo_Environment_System::Reset();
		Kelvo_StaticMessage_System::SetMessageFilterCallback(Vand_StaticMessage_System::MessageFilterCallback);
		m_uSavedPlayers = Vand_Settings::s_uNumberOfLocalPlayers;
		Vand_Settings::s_uNumberOfLocalPlayers = 2;
	}
	void TearDown() override
	{
		Vand_Settings::s_uNumberOfLocalPlayers = m_uSavedPlayers;
		Kelvo_Blueprint_System::Shutdown();
		Kelvo_Environment_System::Reset();
		Kelvo_Module_System::Reset();
		Kelvo_StaticMessageTest::TearDown();
	}
	static Message Flagged(Message x)
	{
		x.m_uFlags = Kelvo_StaticMessage::FLAG_ONE_PLAYER_HELD_BACK;
		return x;
	}
	std::vector<u8> Level() const
	{
		Tool_ChunkWriter xFile;
		Tool_ModuleListChunkWriter::Write(xFile, "level", {}); // the level's environment, which holds its start positions
		Tool_StaticMessageChunkWriter::Write(
			xFile, 6, true, false, 0,
			{{To(301, 30), To(301, 31, 0.5f), Flagged(To(301, 32, 0.75f))},
			 {Flagged(To(302, 40))},
			 {To(303, 50, 0.25f), To(303, 51, 0.25f), To(301, 52, 5.0f), To(301, 53, 6.0f), To(301, 54, 7.0f)}});
		const std::vector<u8> aucNoEvents = Tool_EntityChunkWriter::ServerBuffer({}, {0, 0, 0, 0});
		Tool_EntityChunkWriter::WriteEntity(xFile, 300, CLASS, 2,
											Tool_EntityChunkWriter::ServerBuffer({{1, 0}, {2, 1}, {3, 2}}, {0, 0, 0, 0}));
		for (u32 uGuid : {301u, 302u, 303u})
			Tool_EntityChunkWriter::WriteEntity(xFile, uGuid, CLASS, 2, aucNoEvents);
		Tool_BlueprintChunkWriter::Parameter xParameter;
		xParameter.m_uHash = 1;
		xParameter.m_axValues = {Tool_BlueprintChunkWriter::Value::Int(42)};
		Tool_BlueprintChunkWriter::Blueprint xBlueprint;
		xBlueprint.m_uHash = BLUEPRINT;
		xBlueprint.m_axParameters = {xParameter};
		Tool_BlueprintChunkWriter::Write(xFile, {{TYPE, "actor", {xBlueprint}}});
		Tool_StartPositionChunkWriter::Write(xFile, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {5, 6, 7}, 1, 2);
		return xFile.EndID().Data();
	}
	static Kelvo_Entity_Server* Firer() { return Kelvo_Entity_Server::s_xList.Find(300); }

	u32 m_uSavedPlayers = 0;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xCreator{Kelvo_Chunk_Entity::s_xProjectServerCreators, CLASS, Create};
};

TEST_F(Kelvo_StaticMessageLevel, EventsFireTheLevelsBlocksAndPendingDelaysSurviveASave)
{
	ASSERT_TRUE(LoadFile(Level())) << m_xDisc.LoadLog();
	Kelvo_Blueprint* pxBlueprint = nullptr;
	ASSERT_TRUE(Kelvo_Blueprint_System::GetBlueprint(TYPE, BLUEPRINT, pxBlueprint));
	Kelvo_Value xValue;
	ASSERT_TRUE(pxBlueprint->GetParameterValue(1, xValue));
	EXPECT_EQ(xValue.m_xValue.m_iValue, 42);
	const Kelvo_Environment& rxEnvironment = *Kelvo_Environment_System::s_pxCurrentEnvironment;
	ASSERT_EQ(rxEnvironment.NumberOfStartPositions, 2);
	EXPECT_EQ(rxEnvironment.StartPositions[1].Position.z, 7.0f);
	EXPECT_EQ(rxEnvironment.StartPositions[1].TeamNumber, 2);

	// The immediate message arrives before the call returns; the delayed ones in their frames.
	ASSERT_NE(Firer(), nullptr);
	Firer()->SendMessagesForEvent(1);
	EXPECT_EQ(Received(), (Seen_t{"301#30"}));
	const Seen_t axFrames[] = {{}, {"301#31"}, {"301#32"}, {}};
	for (const Seen_t& rxFrame : axFrames)
	{
		Clear();
		Kelvo_Entity_System::Update();
		EXPECT_EQ(Received(), rxFrame);
	}
	// The one-player flag: held back with one local player, sent with two.
	Clear();
	Vand_Settings::s_uNumberOfLocalPlayers = 1;
	Firer()->SendMessagesForEvent(2);
	EXPECT_TRUE(Received().empty());
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	Firer()->SendMessagesForEvent(2);
	EXPECT_EQ(Received(), (Seen_t{"302#40"}));

	// Two messages due in one frame; the first one's receiver saves: the save holds the three waiting
	// entries in queue order (a due entry's slot took the last waiting one: 54, 53, 52) and then the
	// one still being sent.
	Firer()->SendMessagesForEvent(3);
	Kelvo_StaticSaveBlock xSave(4096);
	auto* pxSaver = static_cast<Kelvo_EntityTest_Server*>(Kelvo_Entity_Server::s_xList.Find(303));
	pxSaver->m_fnOnMessage = [&xSave](Kelvo_EntityTest_Server& rxSelf, const Kelvo_Message* pxMsg) {
		if (pxMsg->GetMsgID() == 50)
		{
			EXPECT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
		}
		rxSelf.m_fnOnMessage = nullptr;
	};
	Clear();
	Kelvo_Entity_System::Update();
	EXPECT_EQ(Received(), (Seen_t{"303#50", "303#51"}));
	const char* pcSmgm = static_cast<const char*>(memmem(xSave.GetStart(), xSave.GetSpaceUsed(), "MGMS", 4));
	ASSERT_NE(pcSmgm, nullptr);
	const u8* pucEntries = reinterpret_cast<const u8*>(pcSmgm) + 20;
	EXPECT_EQ(Kelvo_Endian::Load<s32>(pucEntries - 4), 4);
	const u16 ausIndices[] = {4, 3, 2, 1};
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(Kelvo_Endian::Load<u16>(pucEntries + 12 * i + 2), ausIndices[i]) << i;

	// Loaded after a reset: the entities again, and the pending delays in the saved order, the one
	// that was being sent first due.
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	ASSERT_NE(Firer(), nullptr);
	EXPECT_EQ(Firer()->GetNumberOfEvents(), 3);
	EXPECT_EQ(Handler().m_iNumDelayedMessages, 4);
	Clear();
	Kelvo_Entity_System::Update();
	EXPECT_EQ(Received(), (Seen_t{"303#51"}));
}
} // namespace
