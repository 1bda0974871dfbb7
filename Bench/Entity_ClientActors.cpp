// The client actors' animation work of a frame: 64 actors of a 10-bone skin, each playing its walk
// (table entry 11, looping), call PlayAnim for the walk again, as the code flags and moves do every
// frame (the running controller is found and handed back), and UpdateAnimFlagEvents. One iteration
// is one frame of the 64; "per_actor" is the time per actor. The models' timers are stepped between
// iterations outside the timing, so the walk's footstep flags are crossed as they fall (two a second).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Bench/Bench_TempDisc.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{
constexpr u32 kuActors = 64;
constexpr s32 kiBones = 10;
constexpr u32 kuWalkEntry = 11;
constexpr f32 kfStep = 1.0f / 60.0f;

void Handler(const Kelvo_Message*) {}

Kelvo_AnimationController_Animation* PlayWalk(Vand_ClientEntity_Actor& rxActor)
{
	return rxActor.PlayAnim(kuWalkEntry, KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING, 0.2f, false, 16, false, true, -1.0f, true,
							-1.0f, -1.0f, -1.0f, false);
}

class Scene
{
public:
	Scene()
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Network::Initialise(false, true, Handler, Handler, 2, 2, 1, nullptr);
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::Anim xWalk = Tool_HierarchySamples::Clip("walk", kiBones, 5);
		xWalk.m_axIntervals = {{2, 0.25f, 0.27f}, {1, 0.75f, 0.77f}};
		Tool_HierarchySamples::WriteActorCharacter(xFile, "walker", kiBones, "lid", "hat", {xWalk});
		Tool_AnimTableWriter::WriteATBL(xFile, 5, Kelvo_GetHashID("walker_table"), std::nullopt, 0,
										Tool_AnimTableWriter::ActorPage({{kuWalkEntry, Kelvo_GetHashID("walk")}}));
		Tool_WriteFile(m_xDisc.m_xRoot + "/actors.klv", xFile.EndID().Data());
		LoadKelvoFile("actors.klv");
		const Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID("walker_table"));
		for (u32 i = 0; i < kuActors; ++i)
		{
			auto* pxActor = new Vand_ClientEntity_Actor(5000 + i);
			pxActor->m_bClientControlsShapeSkinAndAnim = true;
			pxActor->SetSkin(Kelvo_GetHashID("walker"));
			pxActor->m_pxAnimTable = pxTable;
			pxActor->GetModelAnimation()->UpdateTimers(kfStep * f32(i), true); // the walkers out of step
			if (!PlayWalk(*pxActor))
			{
				std::fprintf(stderr, "the walk did not start\n");
				std::exit(1);
			}
			m_apxActors.push_back(pxActor);
		}
	}

	Bench_TempDisc m_xDisc{"client-actors"};
	std::vector<Vand_ClientEntity_Actor*> m_apxActors;
};

void BM_ClientActors_PlayRunningAnimAndFlagEvents(benchmark::State& rxState)
{
	static Scene s_xScene;
	for (auto _ : rxState)
	{
		for (Vand_ClientEntity_Actor* pxActor : s_xScene.m_apxActors)
		{
			benchmark::DoNotOptimize(PlayWalk(*pxActor));
			pxActor->UpdateAnimFlagEvents();
		}
		rxState.PauseTiming();
		for (Vand_ClientEntity_Actor* pxActor : s_xScene.m_apxActors)
			pxActor->GetModelAnimation()->UpdateTimers(kfStep, true);
		Kelvo_Network::Update();
		rxState.ResumeTiming();
	}
	rxState.counters["per_actor"] =
		benchmark::Counter(kuActors, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClientActors_PlayRunningAnimAndFlagEvents);
} // namespace

BENCHMARK_MAIN();
