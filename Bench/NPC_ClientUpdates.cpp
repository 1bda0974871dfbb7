// Non-player characters mirroring their state on their client twins: 32 server halves standing on the
// demo disc's playable level, each sending its 172-byte client update every frame for 600 frames (one
// iteration): the server writes it (the actor's part, the NPC words, the one-shot requests cleared),
// the message layer hands it to the twin at once (the local server), and the twin reads it (the actor
// base's part and the NPC words). Every frame half the characters carry a one-shot animation and a
// mob request that flips, so the twins' reading of both runs. The twins were made by the characters'
// first updates before the measure. Reported: the time per update, and the engine heap's
// allocations per update (the message layer takes its records from its pool, so none are expected).
#include <benchmark/benchmark.h>

#include <vector>

#include "Bench/Bench_GameLevel.h"
#include "Bench/Bench_HeapCount.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"

namespace
{
using namespace Bench_GameLevel;
constexpr u32 kuPairs = 32;
constexpr u32 kuFrames = 600;
constexpr u32 kuFirstNPC = 43000;

Vand_ServerActor_NPC* MakeNPC(u32 i)
{
	auto* pxNPC = new Vand_ServerActor_NPC(kuFirstNPC + i, -1);
	pxNPC->m_fHealth = pxNPC->m_fInitialHealth = 100.0f;
	pxNPC->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
	pxNPC->SetBBType(VAND_BB_TYPE_FAT_ADULT);
	pxNPC->SetPosition(Kelvo_Vector_3(f32(i % 8) * 2.0f, -1.0f, f32(i / 8) * 2.0f));
	pxNPC->m_uWeapon = 0x889D1DDBu;
	pxNPC->m_uSoundEventPainHashID = 0x0AD6EC98u;
	return pxNPC;
}

void Frame(std::vector<Vand_ServerActor_NPC*>& rapxNPCs, u32 uFrame)
{
	for (u32 i = 0; i < kuPairs; ++i)
	{
		Vand_ServerActor_NPC* pxNPC = rapxNPCs[i];
		if ((i + uFrame) % 2 == 0)
		{
			pxNPC->m_uAnimToPlay = 0x1234u + uFrame;
			pxNPC->SetNPCFlag(Vand_ServerActor_NPC::kuMobWaitRequested, (uFrame / 2) % 2 != 0);
		}
		pxNPC->MakeClientUpdateMessage();
	}
}

void BM_NPC_ClientUpdates(benchmark::State& rxState)
{
	StartUp();
	StartLevel(1);
	std::vector<Vand_ServerActor_NPC*> apxNPCs;
	for (u32 i = 0; i < kuPairs; ++i)
		apxNPCs.push_back(MakeNPC(i));
	Frame(apxNPCs, 0); // the twins are made by these first updates
	for (u32 i = 0; i < kuPairs; ++i)
		if (!Vand_ClientActor_NPC::FindNPC(kuFirstNPC + i))
		{
			rxState.SkipWithError("a first client update made no twin");
			EndLevel();
			return;
		}
	const u64 uAllocationsBefore = g_uAllocations;
	for (auto _ : rxState)
		for (u32 uFrame = 1; uFrame <= kuFrames; ++uFrame)
			Frame(apxNPCs, uFrame);
	const u64 uAllocations = g_uAllocations - uAllocationsBefore;
	const double dUpdates = double(kuPairs) * double(kuFrames);
	// The time per update (write, send and read).
	rxState.counters["per_update"] =
		benchmark::Counter(dUpdates, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	rxState.counters["heap_allocs_per_update"] =
		Bench_HeapCounted() ? double(uAllocations) / (dUpdates * double(rxState.iterations())) : -1.0;
	const Vand_ClientActor_NPC* pxTwin = Vand_ClientActor_NPC::FindNPC(kuFirstNPC);
	rxState.counters["twin_took_weapon"] = pxTwin && pxTwin->m_uWeapon == 0x889D1DDBu;
	EndLevel();
}
BENCHMARK(BM_NPC_ClientUpdates)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
