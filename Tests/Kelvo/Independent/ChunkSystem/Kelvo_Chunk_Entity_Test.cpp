// The entity factory on ENTI chunks: the flags against the halves made, the GUID counter, overwriting
// a live entity, the game's tables before the engine's, the client part reading from the start, and
// bodies that a creator reads past, refused whole.
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"

namespace
{
typedef std::vector<u8> Bytes;
typedef std::vector<std::string> Seen_t;
using Kelvo_EntityFactory = Kelvo_EntityTest;

constexpr u16 TEST_CLASS = 0x8030;
constexpr u16 OTHER_CLASS = 0x8031;
constexpr u16 ENGINE_CLASS = 44; // a classification no engine class takes

// What the creators saw: where the cursor stood when each was called.
std::vector<size_t> g_auCreatorOffsets;

Kelvo_Entity_Server* CreateSaved(Kelvo_Entity_ChunkData& rxData)
{
	g_auCreatorOffsets.push_back(rxData.Cursor().Offset());
	auto* pxEntity = new Kelvo_EntityTest_Saved(rxData.GetGuid(), rxData.GetClassification());
	pxEntity->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxEntity;
}
// Reads the same data as a stream.
Kelvo_Entity_Server* CreateStreamed(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxEntity = new Kelvo_EntityTest_Saved(rxData.GetGuid(), rxData.GetClassification());
	pxEntity->ReadFromChunkStream(rxData.Stream());
	rxData.Stream() >> pxEntity->m_uValue;
	return pxEntity;
}
Kelvo_Entity_Client* CreateClient(Kelvo_Entity_ChunkData& rxData)
{
	g_auCreatorOffsets.push_back(rxData.Cursor().Offset());
	Kelvo_Entity_Server::SkipDataInChunkBuffer(rxData.Cursor());
	rxData.Cursor().ReadU32();
	return new Kelvo_EntityTest_Client(rxData.GetGuid(), rxData.GetClassification());
}
// Made with no GUID of its own.
Kelvo_Entity_Client* CreateClientTakingThePendingGuid(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_EntityTest_Client(rxData.GetClassification());
}
Kelvo_Entity_Server* CreateNothing(Kelvo_Entity_ChunkData& rxData)
{
	g_auCreatorOffsets.push_back(rxData.Cursor().Offset());
	return nullptr;
}

// A chunk buffer: one event row and the value 0x11223344.
Bytes Buffer() { return Tool_EntityChunkWriter::ServerBuffer({{5, 9}}, {0x11, 0x22, 0x33, 0x44}); }

// Runs the factory on an ENTI chunk as the loader hands it over: the header record and the body.
void Process(u32 uGuid, u16 usClassification, u32 uFlags, const Bytes& xBuffer = Buffer())
{
	Tool_ChunkWriter xOut;
	Tool_EntityChunkWriter::WriteEntity(xOut, uGuid, usClassification, uFlags, xBuffer);
	const Test_Written xWritten(xOut);
	Kelvo_Chunk_Entity xHeader;
	std::memcpy(static_cast<void*>(&xHeader), xWritten.Data(), sizeof(xHeader));
	Kelvo_BE_Cursor xBody(xWritten.Data() + sizeof(xHeader), xWritten.Size() - sizeof(xHeader));
	EXPECT_TRUE(xHeader.Process(xBody));
}

bool HasServer(u32 uGuid) { return Kelvo_Entity_Server::s_xList.Find(uGuid) != nullptr; }
bool HasClient(u32 uGuid) { return Kelvo_Entity_Client::s_xList.Find(uGuid) != nullptr; }

class Kelvo_EntityFactoryTables : public Kelvo_EntityFactory
{
protected:
	void SetUp() override
	{
		Kelvo_EntityFactory::SetUp();
		g_auCreatorOffsets.clear();
	}
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xServer{Kelvo_Chunk_Entity::s_xProjectServerCreators, TEST_CLASS, CreateSaved};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ClientCreator>, Kelvo_Chunk_Entity::ClientCreator>
		m_xClient{Kelvo_Chunk_Entity::s_xProjectClientCreators, TEST_CLASS, CreateClient};
};

// Flag 1: no server entity; flag 2: no client entity; and each half only where its side runs.
TEST_F(Kelvo_EntityFactoryTables, TheFlagsAndTheRunningSidesChooseTheHalves)
{
	const struct
	{
		bool m_bServerRuns, m_bClientRuns;
		u32 m_uFlags;
		bool m_bServer, m_bClient;
	} axCases[] = {
		{true, true, 0, true, true},   {true, true, 1, false, true},	{true, true, 2, true, false},
		{true, true, 3, false, false}, {true, false, 0, true, false}, {false, true, 0, false, true},
	};
	u32 uGuid = 300;
	for (const auto& rxCase : axCases)
	{
		Kelvo_Network::Shutdown();
		StartNetwork(rxCase.m_bServerRuns, rxCase.m_bClientRuns);
		Process(++uGuid, TEST_CLASS, rxCase.m_uFlags);
		EXPECT_EQ(HasServer(uGuid), rxCase.m_bServer) << uGuid;
		EXPECT_EQ(HasClient(uGuid), rxCase.m_bClient) << uGuid;
	}
	auto* pxMade = static_cast<Kelvo_EntityTest_Saved*>(Kelvo_Entity_Server::s_xList.Find(301));
	ASSERT_NE(pxMade, nullptr);
	EXPECT_EQ(pxMade->GetClassification(), TEST_CLASS);
	EXPECT_EQ(pxMade->m_uValue, 0x11223344u);
	ASSERT_EQ(pxMade->GetNumberOfEvents(), 1);
	EXPECT_EQ(pxMade->GetEvents()[0].m_usMessageBlockID, 9);
	EXPECT_EQ(g_auCreatorOffsets[1], 0u) << "the client part reads the buffer from its start again";
}

TEST_F(Kelvo_EntityFactoryTables, LoadedGuidsFrom200000MoveTheCounterEvenWhenNothingIsMade)
{
	Process(150000, TEST_CLASS, 3);
	EXPECT_EQ(Kelvo_Entity_System::NextGameCreatedGuid, 200000u);
	Process(250000, TEST_CLASS, 3);
	EXPECT_EQ(Kelvo_Entity_System::NextGameCreatedGuid, 250001u);
	Process(250000, 0x8032, 0);
	EXPECT_EQ(Kelvo_Entity_System::GetCreatedByGameGuid(), 250001u) << "an unknown classification makes nothing";
	EXPECT_FALSE(HasServer(250000));
}

// A live entity of the chunk's GUID lets its side be made only when it allows overwriting and has the
// chunk's classification; it is left as it is either way.
TEST_F(Kelvo_EntityFactoryTables, ALiveEntityOfTheGuidIsOverwrittenOnlyWhenItAllows)
{
	const struct
	{
		bool m_bAllow;
		u16 m_usChunkClass;
		bool m_bMade;
	} axCases[] = {{true, TEST_CLASS, true}, {false, TEST_CLASS, false}, {true, OTHER_CLASS, false}};
	Kelvo_EntityTest_ScopedCreator xOther(Kelvo_Chunk_Entity::s_xProjectServerCreators, OTHER_CLASS, CreateSaved);
	Kelvo_EntityTest_ScopedCreator xOtherClient(Kelvo_Chunk_Entity::s_xProjectClientCreators, OTHER_CLASS, CreateClient);
	u32 uGuid = 400;
	for (const auto& rxCase : axCases)
	{
		auto* pxServer = new Kelvo_EntityTest_Saved(++uGuid, TEST_CLASS);
		auto* pxClient = new Kelvo_EntityTest_Client(uGuid, TEST_CLASS);
		pxServer->m_bAllowOverwrite = pxClient->m_bAllowOverwrite = rxCase.m_bAllow;
		g_auCreatorOffsets.clear();
		Process(uGuid, rxCase.m_usChunkClass, 0);
		EXPECT_EQ(g_auCreatorOffsets.size(), rxCase.m_bMade ? 2u : 0u) << uGuid;
		EXPECT_EQ(pxServer->m_uValue, 0u) << "the live entity is untouched";
		EXPECT_EQ(Kelvo_Entity_Server::s_xList.Find(uGuid) != pxServer, rxCase.m_bMade) << "a second entity of the GUID";
	}
	auto* pxDead = new Kelvo_EntityTest_Saved(405, TEST_CLASS);
	pxDead->SetAsDestroyed();
	Process(405, TEST_CLASS, 0);
	EXPECT_NE(Kelvo_Entity_Server::s_xList.Find(405, [](const Kelvo_Entity_Server& rx) { return !rx.IsReadyToBeDestroyed(); }),
			  nullptr)
		<< "an entity marked destroyed does not block";
}

// The game's table first; the engine's only when the game has no creator, and only up to 74.
TEST_F(Kelvo_EntityFactoryTables, TheGameTableIsAskedBeforeTheEngineTable)
{
	Kelvo_EntityTest_ScopedCreator xEngine(Kelvo_Chunk_Entity::s_xServerCreators, ENGINE_CLASS, CreateSaved);
	Kelvo_EntityTest_ScopedCreator xEngineHigh(Kelvo_Chunk_Entity::s_xServerCreators, OTHER_CLASS, CreateSaved);
	Process(300, ENGINE_CLASS, 2);
	EXPECT_TRUE(HasServer(300)) << "the engine's row";
	Process(301, OTHER_CLASS, 2);
	EXPECT_FALSE(HasServer(301)) << "the engine's table ends at 74";
	{
		Kelvo_EntityTest_ScopedCreator xGame(Kelvo_Chunk_Entity::s_xProjectServerCreators, ENGINE_CLASS, CreateNothing);
		Process(302, ENGINE_CLASS, 2);
		EXPECT_FALSE(HasServer(302)) << "the game's creator took it, though it made nothing";
	}
	// Classification 6 goes to the game a second time where no server runs.
	Kelvo_EntityTest_ScopedCreator xSix(Kelvo_Chunk_Entity::s_xProjectServerCreators, 6, CreateNothing);
	g_auCreatorOffsets.clear();
	Process(303, 6, 0);
	EXPECT_EQ(g_auCreatorOffsets.size(), 1u);
	Kelvo_Network::Shutdown();
	StartNetwork(false, true);
	Process(304, 6, 0);
	EXPECT_EQ(g_auCreatorOffsets.size(), 2u);
}

// The game's client row of classification 33 is made with no GUID of its own: it takes the chunk's.
TEST_F(Kelvo_EntityFactoryTables, TheGamesEffectClientTakesTheChunksGuid)
{
	Kelvo_EntityTest_ScopedCreator xEffect(Kelvo_Chunk_Entity::s_xProjectClientCreators, 33,
										   CreateClientTakingThePendingGuid);
	Process(300, 33, 1);
	EXPECT_TRUE(HasClient(300));
	EXPECT_EQ(Kelvo_Entity_System::NextClientGuid, 999u);
}

// A creator that reads past the chunk buffer leaves no entity: it is deleted at once and the load log
// names the chunk; an entity of a good chunk beside it stays.
TEST_F(Kelvo_EntityFactoryTables, AnEntityWhoseDataRunsPastTheChunkIsDeletedAtOnce)
{
	Bytes xShortRecord = Buffer();
	xShortRecord.pop_back();
	Bytes xHugeCount = Buffer();
	Kelvo_Endian::Store<u32>(&xHugeCount[4], 0x40000000u);
	const struct
	{
		const char* m_szCase;
		Bytes m_xBuffer;
		bool m_bStream;
	} axCases[] = {
		{"a record cut short", xShortRecord, false},
		{"a count beyond the bytes left", xHugeCount, false},
		{"a stream read past the end", xShortRecord, true},
		{"an empty buffer", {}, false},
	};
	u32 uGuid = 300;
	for (const auto& rxCase : axCases)
	{
		Kelvo_EntityTest_ScopedCreator xStreamed(Kelvo_Chunk_Entity::s_xProjectServerCreators, TEST_CLASS,
												 rxCase.m_bStream ? CreateStreamed : CreateSaved);
		Test_LogCapture xLog;
		Clear();
		Process(++uGuid, TEST_CLASS, 0, rxCase.m_xBuffer);
		EXPECT_FALSE(HasServer(uGuid)) << rxCase.m_szCase;
		EXPECT_FALSE(HasClient(uGuid)) << rxCase.m_szCase;
		EXPECT_EQ(Seen('D').size(), 2u) << rxCase.m_szCase;
		ASSERT_EQ(xLog.Lines().size(), 2u) << rxCase.m_szCase;
		EXPECT_NE(xLog.Lines()[0].find("Entity chunk of GUID " + std::to_string(uGuid) + ", classification 0x8030 refused"),
				  std::string::npos)
			<< xLog.Lines()[0];
	}
	Process(310, TEST_CLASS, 0);
	EXPECT_TRUE(HasServer(310));
	EXPECT_EQ(g_uDestroyListLen, 0u) << "refused entities never wait for the destroy list";
}
} // namespace

namespace
{
// A class that answers a larger chunk-buffer size than it writes, and one saved as a stream.
class Kelvo_EntityTest_Short : public Kelvo_EntityTest_Saved
{
public:
	using Kelvo_EntityTest_Saved::Kelvo_EntityTest_Saved;
	u32 GetChunkBufferSize() override { return Kelvo_EntityTest_Saved::GetChunkBufferSize() + 8; }
};
// One that answers 4 bytes fewer than it writes.
class Kelvo_EntityTest_Long : public Kelvo_EntityTest_Saved
{
public:
	using Kelvo_EntityTest_Saved::Kelvo_EntityTest_Saved;
	u32 GetChunkBufferSize() override { return Kelvo_EntityTest_Saved::GetChunkBufferSize() - 4; }
};
class Kelvo_EntityTest_Streamed : public Kelvo_EntityTest_Saved
{
public:
	using Kelvo_EntityTest_Saved::Kelvo_EntityTest_Saved;
	bool IsFilledFromChunkBuffer() const override { return false; }
	bool IsChunkBufferServerOnly() const override { return true; }
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override
	{
		Kelvo_Entity_Server::WriteToChunkStream(rxStream);
		rxStream << m_uValue;
	}
};

// Saved in the chunk-buffer form (n + 24 bytes, the whole reservation zeroed first, flags 0) and the
// stream form (flags 2), then recreated by a load after a reset with their GUIDs, classes and events.
TEST_F(Kelvo_EntityFactoryTables, BothSaveFormsRoundTripThroughTheFactory)
{
	Kelvo_EntityTest_ScopedCreator xStreamed(Kelvo_Chunk_Entity::s_xProjectServerCreators, OTHER_CLASS, CreateStreamed);
	Kelvo_EntityTest_ScopedCreator xStreamedClient(Kelvo_Chunk_Entity::s_xProjectClientCreators, OTHER_CLASS, CreateClient);
	const Bytes xEvents = Tool_EntityChunkWriter::ServerBuffer({{5, 9}}, {});
	auto* pxShort = new Kelvo_EntityTest_Short(300, TEST_CLASS);
	auto* pxStreamed = new Kelvo_EntityTest_Streamed(301, OTHER_CLASS);
	for (Kelvo_EntityTest_Saved* px : {static_cast<Kelvo_EntityTest_Saved*>(pxShort), static_cast<Kelvo_EntityTest_Saved*>(pxStreamed)})
	{
		Kelvo_BE_Cursor xCursor(xEvents.data(), xEvents.size());
		px->InitialiseFromChunkBuffer(xCursor);
		px->m_uValue = px->GetGuid() * 2;
	}
	Kelvo_StaticSaveBlock xBlock(512);
	xBlock.AddData(std::vector<u8>(500, 0xEE).data(), 500); // stale bytes where the chunks will go
	xBlock.Clear(true);
	Kelvo_Chunk_Entity::Create(pxShort, xBlock);
	Kelvo_Chunk_Entity::Create(pxStreamed, xBlock);
	const u8* pucBlock = reinterpret_cast<const u8*>(xBlock.GetStart()) + 8;
	const Bytes xExpected = {
		// chunk-buffer form: 24 + 12 + 4 + 8 bytes, flags 0, the 8 bytes not written are zero
		'I', 'T', 'N', 'E', 0, 0, 0, 48, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0x2C, 0x80, 0x30, 0, 0,
		0, 0, 0, 0, 0, 0, 0, 1, 0, 5, 0, 9, 0, 0, 2, 0x58, 0, 0, 0, 0, 0, 0, 0, 0,
		// stream form: flags 2, the same data
		'I', 'T', 'N', 'E', 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1, 0x2D, 0x80, 0x31, 0, 0,
		0, 0, 0, 0, 0, 0, 0, 1, 0, 5, 0, 9, 0, 0, 2, 0x5A};
	ASSERT_EQ(xBlock.GetSpaceUsed(), 8 + xExpected.size());
	EXPECT_EQ(Bytes(pucBlock, pucBlock + xExpected.size()), xExpected);

	Kelvo_StaticSaveBlock xSave(1024);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	for (u32 uGuid : {300u, 301u})
	{
		const auto* pxLoaded = static_cast<const Kelvo_EntityTest_Saved*>(Kelvo_Entity_Server::s_xList.Find(uGuid));
		ASSERT_NE(pxLoaded, nullptr) << uGuid;
		EXPECT_EQ(pxLoaded->GetClassification(), uGuid == 300 ? TEST_CLASS : OTHER_CLASS);
		EXPECT_EQ(pxLoaded->m_uValue, uGuid * 2);
		ASSERT_EQ(pxLoaded->GetNumberOfEvents(), 1);
		EXPECT_EQ(pxLoaded->GetEvents()[0].m_usMessageBlockID, 9);
	}
	EXPECT_NE(Kelvo_Entity_Client::s_xList.Find(300), nullptr);
	EXPECT_EQ(Kelvo_Entity_Client::s_xList.Find(301), nullptr) << "a server-only chunk makes no client";
}

// An entity that writes more than its size answer is not saved, with a line in the load log, and
// nothing of it reaches the block: the bytes after its reservation stay as the block had them and the
// next entity's chunk follows the last whole one.
TEST_F(Kelvo_EntityFactoryTables, AnEntityWritingPastItsChunkBufferIsNotSaved)
{
	auto* pxLong = new Kelvo_EntityTest_Long(300, TEST_CLASS);
	auto* pxGood = new Kelvo_EntityTest_Saved(301, TEST_CLASS);
	Kelvo_StaticSaveBlock xBlock(512);
	xBlock.AddData(std::vector<u8>(500, 0xEE).data(), 500);
	xBlock.Clear(true);
	Test_LogCapture xLog;
	Kelvo_Chunk_Entity::Create(pxLong, xBlock);
	EXPECT_EQ(xBlock.GetSpaceUsed(), 8u) << "nothing reserved";
	const u8* pucAfter = reinterpret_cast<const u8*>(xBlock.GetStart()) + 8;
	EXPECT_EQ(Bytes(pucAfter, pucAfter + 64), Bytes(64, 0xEE)) << "nothing written past the block's end of use";
	ASSERT_EQ(xLog.Lines().size(), 1u);
	EXPECT_NE(xLog.Lines()[0].find("Entity of GUID 300, classification 0x8030 not saved: it wrote 12 bytes into its chunk "
								   "buffer of 8"),
			  std::string::npos)
		<< xLog.Lines()[0];
	Kelvo_Chunk_Entity::Create(pxGood, xBlock);
	EXPECT_EQ(xBlock.GetSpaceUsed(), 8u + 24u + 12u) << "the next entity is saved whole";
	EXPECT_EQ(std::memcmp(pucAfter, "ITNE", 4), 0);
}
} // namespace
