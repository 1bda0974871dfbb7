// The physics world on the reference scene of ../shared/anchors (Bench_ReferenceScene.h): 200 or
// 1,000 boxes dropped in columns onto the undulating 5,000-triangle floor and the tilted box ramp,
// stepped at the reference's fixed step (0.02 s, one step a frame), measured like for like with
// bullet_boxes and bullet_boxes_perturbed.
//
// The boxes start from the reference's exact floats: make them with the reference's box_starts,
//     mkdir DIR && box_starts 200 > DIR/box_starts_200.txt && box_starts 1000 > DIR/box_starts_1000.txt
// and name the folder in VANDRELS_BOX_STARTS. Then:
// - BM_ReferenceSceneSideBySide/N times every step from the exact starts until every box sleeps, and
//   at least as many steps as the reference takes from them to sleep (756 and 3,338 steps), and prints
//   the median and mean of the first 200 steps (the landing, nothing asleep) and over the reference's
//   whole run, to set beside bullet_boxes N's busy200_median_ms and mean_ms.
// - BM_ReferenceSceneMovedStarts/N runs five starts moved by 1 to 5 um in x (PERTURB_X=1e-6 .. 5e-6
//   of bullet_boxes_perturbed) and prints each start's sleep step and boxes fallen off the floor, and
//   their medians: where the boxes end is chaotic in both engines, so one start says little.
// - BM_ReferenceSceneLanding/N runs the first 200 steps alone (a short run to profile or count
//   instructions of the landing).
// Each run also prints a hash of where every box ended (the bits of its position and orientation), so
// that a change made for speed can be shown to leave every result as it was.
// A box 5 m below the floor has fallen off; the runs do not wait for it (the reference's
// all_but_fallen_asleep_step).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Bench/Bench_ReferenceScene.h"
#include "Bench/Bench_SleepRun.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
const u32 kuMostSteps = 8000;
// 5 m below the floor, as the reference counts a box fallen off it.
const f32 kfFallenBelowY = 5.0f;
const int kiMovedStarts = 5;

// The step at which every box of bullet_boxes N sleeps from the exact starts (its all_asleep_step).
u32 ReferenceSteps(int iCount) { return iCount == 1000 ? 3338 : iCount == 200 ? 756 : 0; }

// The reference's starts for iCount boxes, moved by dPerturbX; false with the reason given to the
// benchmark when the file is missing or does not fit.
bool ReadStarts(benchmark::State& rxState, int iCount, double dPerturbX, std::vector<Bench_ReferenceScene::Drop>& raxDrops)
{
	const char* pcFolder = std::getenv("VANDRELS_BOX_STARTS");
	const std::string sFile = std::string(pcFolder ? pcFolder : ".") + "/box_starts_" + std::to_string(iCount) + ".txt";
	std::string sWhy;
	if (Bench_ReferenceScene::Starts(sFile.c_str(), iCount, dPerturbX, raxDrops, sWhy))
		return true;
	rxState.SkipWithError((sWhy + " (make it with the reference's box_starts; see this program's head)").c_str());
	return false;
}

// A fresh world of the reference scene with the boxes dropped, run until every box on the floor
// sleeps and at least uLeastSteps have run, or uMostSteps.
// Returns the hash of the boxes' final places.
u64 RunScene(const std::vector<Bench_ReferenceScene::Drop>& raxDrops, u32 uLeastSteps, Bench_SleepRun& rxRun,
			 u32 uMostSteps = kuMostSteps)
{
	static const Kelvo_Collision_Box s_xBox(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
	Kelvo_Physics_System::Reset();
	Tool_PhysicsEnvironmentWriter xWorld;
	Bench_ReferenceScene::Build(xWorld);
	xWorld.LoadIntoStaticWorld();
	std::vector<Kelvo_Physics_Object*> apxBoxes;
	for (const Bench_ReferenceScene::Drop& rxDrop : raxDrops)
	{
		Kelvo_Physics_Object* px = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC);
		px->SetCollisionObject(&s_xBox);
		px->SetOrientation(rxDrop.m_xOrientation);
		px->TeleportTo(rxDrop.m_xPosition);
		px->WakeUp();
		apxBoxes.push_back(px);
	}
	rxRun.Run(apxBoxes, uMostSteps, kfFallenBelowY, uLeastSteps);
	u64 uHash = 0xcbf29ce484222325ull;
	for (Kelvo_Physics_Object* px : apxBoxes)
	{
		const Kelvo_Vector_3 xPosition = px->GetPosition();
		const Kelvo_Matrix_3x3 xOrientation = px->GetOrientation();
		u8 auc[sizeof xPosition + sizeof xOrientation];
		std::memcpy(auc, &xPosition, sizeof xPosition);
		std::memcpy(auc + sizeof xPosition, &xOrientation, sizeof xOrientation);
		for (const u8 uc : auc)
			uHash = (uHash ^ uc) * 0x100000001b3ull;
	}
	return uHash;
}

void Clear()
{
	Kelvo_Physics_System::Reset();
	Kelvo_Physics_Environment::Reset();
}

// The exact starts run as the benchmark's one iteration; false when the starts file is missing.
bool RunExactStarts(benchmark::State& rxState, u32 uLeastSteps, u32 uMostSteps, Bench_SleepRun& rxRun, u64& ruHash)
{
	std::vector<Bench_ReferenceScene::Drop> axDrops;
	if (!ReadStarts(rxState, int(rxState.range(0)), 0.0, axDrops))
		return false;
	for (auto _ : rxState)
		ruHash = RunScene(axDrops, uLeastSteps, rxRun, uMostSteps);
	return true;
}

void BM_ReferenceSceneSideBySide(benchmark::State& rxState)
{
	const int iCount = int(rxState.range(0));
	const u32 uWindow = ReferenceSteps(iCount);
	Bench_SleepRun xRun;
	u64 uHash = 0;
	if (!RunExactStarts(rxState, uWindow, kuMostSteps, xRun, uHash))
		return;
	xRun.Report(rxState, iCount);
	std::printf("; end state %016llx", static_cast<unsigned long long>(uHash));
	std::printf("\n  first 200 steps: median %.4f ms, mean %.4f ms; the reference's %u steps: median %.4f ms, mean %.4f ms\n",
				xRun.MedianOfFirst(200), xRun.MeanOfFirst(200), uWindow, xRun.MedianOfFirst(uWindow), xRun.MeanOfFirst(uWindow));
	rxState.counters["first200_mean_ms"] = xRun.MeanOfFirst(200);
	rxState.counters["window_mean_ms"] = xRun.MeanOfFirst(uWindow);
	rxState.counters["window_median_ms"] = xRun.MedianOfFirst(uWindow);
	Clear();
}
BENCHMARK(BM_ReferenceSceneSideBySide)->Arg(200)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReferenceSceneLanding(benchmark::State& rxState)
{
	Bench_SleepRun xRun;
	u64 uHash = 0;
	if (!RunExactStarts(rxState, 0, 200, xRun, uHash))
		return;
	std::printf("%d boxes, first 200 steps: median %.4f ms, mean %.4f ms; state %016llx\n", int(rxState.range(0)),
				xRun.MedianOfFirst(200), xRun.MeanOfFirst(200), static_cast<unsigned long long>(uHash));
	rxState.counters["first200_median_ms"] = xRun.MedianOfFirst(200);
	rxState.counters["first200_mean_ms"] = xRun.MeanOfFirst(200);
	Clear();
}
BENCHMARK(BM_ReferenceSceneLanding)->Arg(200)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReferenceSceneMovedStarts(benchmark::State& rxState)
{
	const int iCount = int(rxState.range(0));
	std::vector<std::vector<Bench_ReferenceScene::Drop>> aaxStarts(kiMovedStarts);
	for (int i = 0; i < kiMovedStarts; ++i)
		if (!ReadStarts(rxState, iCount, 1e-6 * (i + 1), aaxStarts[i]))
			return;
	std::vector<double> adAsleep, adFallen;
	for (auto _ : rxState)
	{
		adAsleep.clear();
		adFallen.clear();
		for (int i = 0; i < kiMovedStarts; ++i)
		{
			Bench_SleepRun xRun;
			const u64 uHash = RunScene(aaxStarts[i], 0, xRun);
			// A start that never sleeps counts as the step limit.
			adAsleep.push_back(xRun.AllAsleepAt() ? double(xRun.AllAsleepAt()) : double(kuMostSteps));
			adFallen.push_back(double(xRun.FallenCount()));
			std::printf("%d boxes moved %d um: all asleep at step %u, %u fell off; end state %016llx\n", iCount, i + 1,
						xRun.AllAsleepAt(), xRun.FallenCount(), static_cast<unsigned long long>(uHash));
		}
	}
	std::printf("%d boxes over %d moved starts: all asleep at step %.0f (median; %.0f-%.0f), fell off %.0f (median; %.0f-%.0f)\n",
				iCount, kiMovedStarts, Bench_SleepRun::Median(adAsleep), *std::min_element(adAsleep.begin(), adAsleep.end()),
				*std::max_element(adAsleep.begin(), adAsleep.end()), Bench_SleepRun::Median(adFallen),
				*std::min_element(adFallen.begin(), adFallen.end()), *std::max_element(adFallen.begin(), adFallen.end()));
	rxState.counters["asleep_at_step_median"] = Bench_SleepRun::Median(adAsleep);
	rxState.counters["fallen_median"] = Bench_SleepRun::Median(adFallen);
	Clear();
}
BENCHMARK(BM_ReferenceSceneMovedStarts)->Arg(200)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
