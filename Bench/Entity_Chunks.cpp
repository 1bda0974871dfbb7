// Loading entities: a level of 10,000 ENTI chunks of a small test class (the common head with two
// events and a 16-byte record) read through the chunk loader from a disc file on the host, each
// making its server and client entity (the entities deleted between runs, outside the timing); and
// the reset that deletes them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Bench/Bench_TempDisc.h"
#include "Host/OS/Host_Options.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"

namespace
{
constexpr u32 ENTITIES = 10000;
constexpr u16 CLASSIFICATION = 0x8030;

class Server : public Kelvo_Entity_Server
{
public:
	explicit Server(u32 uGuid) : Kelvo_Entity_Server(uGuid) { Classification = CLASSIFICATION; }
	u32 m_auRecord[4] = {};
};

class Client : public Kelvo_Entity_Client
{
public:
	explicit Client(u32 uGuid) : Kelvo_Entity_Client(uGuid) { Classification = CLASSIFICATION; }
};

// The reads must follow the order in which the chunk was written: the common head with its events
// first, then four 32-bit words, the 16 bytes of the record. Each read moves the cursor on, so the
// record can't be read before the head.
Kelvo_Entity_Server* CreateServer(Kelvo_Entity_ChunkData& rxData)
{
	Server* pxServer = new Server(rxData.GetGuid());
	pxServer->InitialiseFromChunkBuffer(rxData.Cursor());
	for (u32& ru : pxServer->m_auRecord)
		ru = rxData.Cursor().ReadU32();
	return pxServer;
}

// Takes nothing from the buffer but steps over the same head and record that CreateServer reads.
// The 16 is the size of m_auRecord, so a change to the record has to be made here, in CreateServer
// and in the level's writer together.
Kelvo_Entity_Client* CreateClient(Kelvo_Entity_ChunkData& rxData)
{
	Kelvo_Entity_Server::SkipDataInChunkBuffer(rxData.Cursor());
	rxData.Cursor().Skip(16);
	return new Client(rxData.GetGuid());
}

void Handler(const Kelvo_Message*) {}

// Built anew on each call of a benchmark function, before its timed loop, so writing the level is
// not measured.
struct BenchLevel
{
	BenchLevel()
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Network::Initialise(false, true, Handler, Handler, 2, 2, 1, nullptr);
		// The creators are keyed by the classification written into each chunk below, and are set
		// before either benchmark loads the file.
		Kelvo_Chunk_Entity::s_xProjectServerCreators.Set(CLASSIFICATION, CreateServer);
		Kelvo_Chunk_Entity::s_xProjectClientCreators.Set(CLASSIFICATION, CreateClient);
		Tool_ChunkWriter xFile;
		// GUIDs run from 1000 to 10999 without repeats. The record's fill byte wraps at 256:
		// entity 300 gets sixteen bytes of 44, read back as four words of 0x2C2C2C2C.
		for (u32 i = 0; i < ENTITIES; ++i)
			Tool_EntityChunkWriter::WriteEntity(
				xFile, 1000 + i, CLASSIFICATION, 0,
				Tool_EntityChunkWriter::ServerBuffer({{1, u16(i)}, {2, 0xFFFF}}, std::vector<u8>(16, u8(i))));
		m_xLevel = xFile.EndID().Data();
		Tool_WriteFile(m_xDisc.m_xRoot + "/entities.wii", m_xLevel);
	}
	// This body runs before the members are destroyed, so file access is shut down while m_xDisc
	// still exists.
	~BenchLevel()
	{
		Kelvo_Entity_System::Reset();
		Kelvo_Network::Shutdown();
		Kelvo_FileAccess::Shutdown();
	}
	Bench_TempDisc m_xDisc{"entities"};
	std::vector<u8> m_xLevel;
};

void BM_LoadEntityChunks(benchmark::State& rxState)
{
	BenchLevel xLevel;
	for (auto _ : rxState)
	{
		benchmark::DoNotOptimize(LoadKelvoFile("entities.wii"));
		rxState.PauseTiming();
		// The file holds the same GUIDs on every pass, so the entities of one load are deleted
		// before the next.
		Kelvo_Entity_System::Reset();
		rxState.ResumeTiming();
	}
	rxState.SetBytesProcessed(s64(rxState.iterations()) * s64(xLevel.m_xLevel.size()));
	rxState.SetLabel(std::to_string(ENTITIES) + " ENTI chunks, " + std::to_string(xLevel.m_xLevel.size() >> 10) +
					 " KB: MB/s of file");
}
BENCHMARK(BM_LoadEntityChunks)->Unit(benchmark::kMillisecond);

// The reset that ends such a level: every entity deleted, leaving its registries.
void BM_ResetEntities(benchmark::State& rxState)
{
	BenchLevel xLevel;
	for (auto _ : rxState)
	{
		rxState.PauseTiming();
		LoadKelvoFile("entities.wii");
		rxState.ResumeTiming();
		Kelvo_Entity_System::Reset();
	}
	// Each chunk makes a server and a client entity, so one reset counts as 20,000 items.
	rxState.SetItemsProcessed(rxState.iterations() * 2 * ENTITIES);
	rxState.SetLabel("entities deleted per second");
}
BENCHMARK(BM_ResetEntities)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
