// A level file made with the fixture writer, read through the real loader: ENTI chunks of test
// classes put in the game's tables (every combination of the flags, a GUID of the run-time range, a
// classification no table lists, a body cut short) and an ENTT chunk; then a frame, and an in-game
// save loaded back after a reset.
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"

namespace
{
typedef std::vector<std::string> Seen_t;
typedef Tool_EntityChunkWriter Writer_EntityLevel;

constexpr u16 TWINNED = 0x8030;		// made on both sides from its chunk
constexpr u16 UPDATE_TWINNED = 0x8031; // its twin comes from its first client update

Kelvo_Entity_Server* CreateServer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxEntity = new Kelvo_EntityTest_Saved(rxData.GetGuid(), rxData.GetClassification());
	pxEntity->InitialiseFromChunkBuffer(rxData.Cursor());
	pxEntity->m_bSendsClientUpdates = rxData.GetClassification() == UPDATE_TWINNED;
	if (!pxEntity->m_bSendsClientUpdates)
		pxEntity->SetNeverUpdateClient();
	return pxEntity;
}
// Reads the buffer as the server does, to the end of the value.
Kelvo_Entity_Client* CreateClient(Kelvo_Entity_ChunkData& rxData)
{
	Kelvo_Entity_Server::SkipDataInChunkBuffer(rxData.Cursor());
	rxData.Cursor().ReadU32();
	return new Kelvo_EntityTest_Client(rxData.GetGuid(), rxData.GetClassification());
}
Kelvo_Entity_Client* CreateFromUpdate(const Kelvo_Message* pxMsg)
{
	auto* pxEntity = new Kelvo_EntityTest_Client(pxMsg->GetEntityClassification());
	pxEntity->HandleMessage(pxMsg);
	return pxEntity;
}

std::vector<u8> Buffer(u16 usBlock, u32 uValue)
{
	return Writer_EntityLevel::ServerBuffer({{1, usBlock}, {2, 0xFFFF}},
								{u8(uValue >> 24), u8(uValue >> 16), u8(uValue >> 8), u8(uValue)});
}

// Where the chunk cut short starts in the level file.
u32 g_uCutChunkOffset = 0;

std::vector<u8> Level()
{
	Tool_ChunkWriter xFile;
	Writer_EntityLevel::WriteEntity(xFile, 300, TWINNED, 0, Buffer(10, 30));
	Writer_EntityLevel::WriteEntity(xFile, 301, TWINNED, Writer_EntityLevel::kuFlagNoServer, Buffer(11, 31));
	Writer_EntityLevel::WriteEntity(xFile, 302, TWINNED, Writer_EntityLevel::kuFlagNoClient, Buffer(12, 32));
	Writer_EntityLevel::WriteEntity(xFile, 303, TWINNED, Writer_EntityLevel::kuFlagNoServer | Writer_EntityLevel::kuFlagNoClient, Buffer(13, 33));
	Writer_EntityLevel::WriteEntity(xFile, 250000, UPDATE_TWINNED, Writer_EntityLevel::kuFlagNoClient, Buffer(14, 34));
	Writer_EntityLevel::WriteEntity(xFile, 304, 0x8032, 0, Buffer(15, 35));
	std::vector<u8> xCut = Buffer(16, 36);
	xCut.erase(xCut.end() - 2, xCut.end());
	g_uCutChunkOffset = xFile.Position();
	Writer_EntityLevel::WriteEntity(xFile, 305, TWINNED, 0, xCut);
	Writer_EntityLevel::WriteToolsData(xFile, {1, 2, 3, 4});
	return xFile.EndID().Data();
}

std::vector<std::string> Servers()
{
	std::vector<std::string> axServers;
	for (u32 uGuid : {300u, 301u, 302u, 303u, 304u, 305u, 250000u})
	{
		if (const auto* pxEntity = static_cast<const Kelvo_EntityTest_Saved*>(Kelvo_Entity_Server::s_xList.Find(uGuid)))
			axServers.push_back(std::to_string(uGuid) + ":" + std::to_string(pxEntity->GetClassification()) + " v" +
								std::to_string(pxEntity->m_uValue) + " block" +
								std::to_string(pxEntity->GetEvents()[0].m_usMessageBlockID));
	}
	return axServers;
}

class Kelvo_EntityLevel : public Kelvo_EntityTest
{
protected:
	Test_Disc m_xDisc;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_axServers[2] = {{Kelvo_Chunk_Entity::s_xProjectServerCreators, TWINNED, CreateServer},
						  {Kelvo_Chunk_Entity::s_xProjectServerCreators, UPDATE_TWINNED, CreateServer}};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ClientCreator>, Kelvo_Chunk_Entity::ClientCreator>
		m_xClient{Kelvo_Chunk_Entity::s_xProjectClientCreators, TWINNED, CreateClient};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xFromUpdate{Vand_Entity_System::s_xClientCreatorsFromUpdate, UPDATE_TWINNED, CreateFromUpdate};
};

TEST_F(Kelvo_EntityLevel, ALevelsEntitiesAreMadeRunAndSurviveASaveAndLoad)
{
	m_xDisc.Write("envs/entities.wii", Level());
	ASSERT_TRUE(LoadKelvoFile("envs\\entities.wii"));
	const Seen_t axServers = {"300:32816 v30 block10", "302:32816 v32 block12", "250000:32817 v34 block14"};
	EXPECT_EQ(Servers(), axServers);
	EXPECT_NE(Kelvo_Entity_Client::s_xList.Find(300), nullptr);
	EXPECT_NE(Kelvo_Entity_Client::s_xList.Find(301), nullptr);
	for (u32 uGuid : {302u, 303u, 304u, 305u, 250000u})
		EXPECT_EQ(Kelvo_Entity_Client::s_xList.Find(uGuid), nullptr) << uGuid;
	EXPECT_EQ(Kelvo_Entity_System::NextGameCreatedGuid, 250001u);
	// The refusal's line names the file and where the chunk starts in it.
	EXPECT_NE(m_xDisc.LoadLog().find("envs\\entities.wii: Entity chunk of GUID 305, classification 0x8030 refused"),
			  std::string::npos)
		<< m_xDisc.LoadLog();
	EXPECT_NE(m_xDisc.LoadLog().find("bad value at offset " + std::to_string(g_uCutChunkOffset) + "\n"), std::string::npos)
		<< m_xDisc.LoadLog() << " is not at " << g_uCutChunkOffset;

	// One frame: servers then clients by classification; at its end the run-time entity's first
	// client update makes its twin, which applies it.
	Clear();
	Kelvo_Entity_System::Update();
	Kelvo_Network::Update();
	Kelvo_Network::EndOfFrameUpdate();
	const Seen_t axUpdates = Seen('U');
	ASSERT_EQ(axUpdates.size(), 5u);
	EXPECT_EQ(axUpdates[2], "S32817:250000");
	EXPECT_EQ(axUpdates[3].substr(0, 7), "C32816:");
	EXPECT_EQ(Seen('M'), (Seen_t{"C32817:250000"}));
	EXPECT_NE(Kelvo_Entity_Client::s_xList.Find(250000), nullptr);

	// Saved, reset and loaded: the same server entities with their GUIDs, classifications and events.
	Kelvo_StaticSaveBlock xBlock(4096);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xBlock));
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xBlock, true));
	EXPECT_EQ(Servers(), axServers);
	EXPECT_NE(Kelvo_Entity_Client::s_xList.Find(300), nullptr);
	EXPECT_EQ(Kelvo_Entity_System::NextGameCreatedGuid, 250001u);
}
} // namespace
