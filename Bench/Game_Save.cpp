// Saving and restoring a checkpoint on one core, in microseconds: a mid-level save of the demo level
// (the save a respawn point takes inside an in-game frame) with 0, 250 and 1,000 further savable
// entities of 64 bytes each; the restore of the level-start save as a checkpoint (the level put back
// and the players made again) and as a progress-only load; and a save block written to a flash slot
// file through the save slots' overwrite command (the host's file write included).
#include <benchmark/benchmark.h>

#include <cstring>

#include "Bench/Bench_GameLevel.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"
#include "Project/Vandrels/Game/Wii/LoadAndSave/PlayerProfile/Vand_Wii_LoadAndSave.h"

namespace
{
using namespace Bench_GameLevel;

// A savable entity whose chunk is its common head and 64 bytes of its own.
class SavedEntity : public Kelvo_Entity_Server
{
public:
	SavedEntity() : Kelvo_Entity_Server(NO_GUID) { Classification = 0x8030; }
	bool CanBeSavedToChunk() const override { return true; }
	u32 GetChunkBufferSize() override { return Kelvo_Entity_Server::GetChunkBufferSize() + sizeof(m_aucRecord); }
	void FillInChunkBuffer(char*& rpcCursor) override
	{
		Kelvo_Entity_Server::FillInChunkBuffer(rpcCursor);
		std::memcpy(rpcCursor, m_aucRecord, sizeof(m_aucRecord));
		rpcCursor += sizeof(m_aucRecord);
	}
	u8 m_aucRecord[64] = {};
};

// Argument: the savable entities added to the level (the next level start's reset deletes them).
void BM_Game_CheckpointSave(benchmark::State& rxState)
{
	StartUp();
	StartLevel(2);
	for (s64 i = 0; i < rxState.range(0); ++i)
		new SavedEntity();
	for (auto _ : rxState)
		Vand_LoadAndSave::DoSave(true, true);
	rxState.counters["bytes"] = f64(Vand_LoadAndSave::s_pxMidLevelSaveBlock->GetSpaceUsed());
	StartLevel(2);
}
BENCHMARK(BM_Game_CheckpointSave)->Arg(0)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Argument: 1 a checkpoint restore, 0 a progress-only one.
void BM_Game_Restore(benchmark::State& rxState)
{
	StartUp();
	StartLevel(2);
	void (*pfnRestore)(const Kelvo_ProtoSaveBlock&) =
		rxState.range(0) ? Vand_LoadAndSave::DoCheckpointLoad : Vand_LoadAndSave::DoNonCheckpointLoad;
	for (auto _ : rxState)
		pfnRestore(*Vand_LoadAndSave::s_pxMainSaveBlock);
}
BENCHMARK(BM_Game_Restore)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Game_SaveToFlashSlot(benchmark::State& rxState)
{
	StartUp();
	StartLevel(2);
	Vand_PlayerProfileLoadAndSave::s_iProfileSlotIndex = 0;
	for (auto _ : rxState)
	{
		Vand_Wii_LoadAndSave::BeginManualSave(*Vand_LoadAndSave::s_pxMainSaveBlock);
		Kelvo_CommandConsole::Execute(u"Menu.Wii.OverwriteGame", nullptr, [](const char16_t*) {});
		Vand_Wii_LoadAndSave::Update();
	}
	rxState.counters["bytes"] = f64(Vand_LoadAndSave::s_pxMainSaveBlock->GetSpaceUsed());
}
BENCHMARK(BM_Game_SaveToFlashSlot)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
