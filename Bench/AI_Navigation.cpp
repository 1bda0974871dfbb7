// The waypoint graph's searches, on square 8-neighbour grids of about 1,000, 10,000 and 60,000
// waypoints 2 m apart (radius 1.5 m, links in metres): A* between 1,000 seeded pairs of waypoints with
// the route manager's straight-line estimate and the default step cost, in microseconds per search
// with the pops per search (each pop asks the goal test once); and the nearest waypoint to 1,000
// seeded positions on the graph (the tree answers) and off it (beside the grid, where the tree's box
// meets nothing and every waypoint is scored). BM_ParseNavigationChunk reads the grids of 10,000 and
// 60,000 waypoints as a level's NAV1 chunk from a disc file (written first to a temporary disc, so
// read from the page cache) through the loader, on the main thread, where the loader's yield after
// each record returns at once: MB_decimal is 1e6 bytes of file per second of CPU time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Bench/Bench_NavGrid.h"
#include "Bench/Bench_SplitMix64.h"
#include "Bench/Bench_TempDisc.h"
#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Tools/Lib/Tool_NavigationChunkWriter.h"

namespace
{
typedef Quor_Project_Route_Manager Routes;
constexpr int kiPairs = 1000;
constexpr f32 kfSpacing = 2.0f;
long g_lPops = 0;

bool CountingGoal(int iWaypoint)
{
	++g_lPops;
	return Routes::GoalAchievedFunction(iWaypoint);
}

// The grid side for the case's waypoint count.
int Side(int iWaypoints) { return int(std::lround(std::sqrt(double(iWaypoints)))); }

void BM_AStar(benchmark::State& rxState)
{
	const int iSide = Side(int(rxState.range(0)));
	const int n = iSide * iSide;
	Bench_BuildNavGrid(iSide);
	Bench_SplitMix64 xRandom{12345};
	std::vector<std::pair<u16, u16>> axPairs;
	for (int i = 0; i < kiPairs; ++i)
		axPairs.emplace_back(u16(xRandom.Below(u64(n))), u16(xRandom.Below(u64(n))));
	Kelvo_AI_Navigation_Handler& rxGraph = Kelvo_AI_Navigation_System::s_xHandler;
	std::vector<u16> ausRoute(65536);
	long lSearches = 0, lWaypoints = 0;
	g_lPops = 0;
	for (auto _ : rxState)
		for (const auto& rxPair : axPairs)
		{
			Routes::SetRouteDestination(rxPair.second);
			int iLength = 0;
			rxGraph.FindRouteCustom(ausRoute.data(), iLength, int(ausRoute.size()), rxPair.first, 0x3,
									Routes::GoalCostEstimateFunction, Kelvo_AI_Navigation_System::DefaultTraversalCostFunction,
									CountingGoal, Routes::LinkFlagsTestFunction);
			benchmark::DoNotOptimize(iLength);
			++lSearches;
			lWaypoints += iLength;
		}
	Routes::ResetRouteDestination();
	rxState.counters["us_per_search"] = benchmark::Counter(double(lSearches) / 1e6,
														   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	rxState.counters["pops_per_search"] = double(g_lPops) / double(lSearches);
	rxState.counters["route_length"] = double(lWaypoints) / double(lSearches);
	rxState.counters["waypoints"] = n;
	Kelvo_AI_Navigation_System::s_xHandler.Reset();
}
BENCHMARK(BM_AStar)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_NearestWaypoint(benchmark::State& rxState)
{
	const int iSide = Side(int(rxState.range(0)));
	const bool bOffGraph = rxState.range(1) != 0;
	Bench_BuildNavGrid(iSide);
	Bench_SplitMix64 xRandom{777};
	const f32 fExtent = kfSpacing * f32(iSide - 1);
	std::vector<Kelvo_Vector_3> axPositions;
	for (int i = 0; i < kiPairs; ++i)
	{
		const f32 x = f32(xRandom.Range(0.0, fExtent)), z = f32(xRandom.Range(0.0, fExtent));
		axPositions.emplace_back(bOffGraph ? -10.0f - x : x, 0.0f, z);
	}
	const Kelvo_AI_Navigation_Handler& rxGraph = Kelvo_AI_Navigation_System::s_xHandler;
	long lQueries = 0;
	for (auto _ : rxState)
		for (const Kelvo_Vector_3& rxAt : axPositions)
		{
			benchmark::DoNotOptimize(rxGraph.FindWaypointNearestTo(rxAt, Kelvo_AI_Navigation_Handler::kucAnyZone, false));
			++lQueries;
		}
	rxState.counters["us_per_query"] = benchmark::Counter(double(lQueries) / 1e6,
														  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	Kelvo_AI_Navigation_System::s_xHandler.Reset();
}
BENCHMARK(BM_NearestWaypoint)->Args({10000, 0})->Args({10000, 1})->Args({60000, 0})->Args({60000, 1})->Unit(benchmark::kMillisecond);

void BM_ParseNavigationChunk(benchmark::State& rxState)
{
	const int iSide = Side(int(rxState.range(0)));
	const int n = iSide * iSide;
	std::vector<Tool_NavWaypoint> axWaypoints(static_cast<size_t>(n));
	for (int i = 0; i < n; ++i)
	{
		Tool_NavWaypoint& rx = axWaypoints[size_t(i)];
		rx.m_xPosition = Kelvo_Vector_3(kfSpacing * f32(i % iSide), 0.0f, kfSpacing * f32(i / iSide));
		rx.m_fRadius = 1.5f;
		for (int dz = -1; dz <= 1; ++dz)
			for (int dx = -1; dx <= 1; ++dx)
			{
				const int x = i % iSide + dx, z = i / iSide + dz;
				if ((dx || dz) && x >= 0 && x < iSide && z >= 0 && z < iSide)
					rx.m_axLinks.push_back({u16(z * iSide + x), 0, (dx && dz) ? 2.82f : 2.0f});
			}
	}
	const Bench_TempDisc xDisc("nav1");
	Tool_ChunkWriter xFile;
	Tool_NavigationChunkWriter::Write(xFile, axWaypoints);
	xFile.Terminator();
	const std::vector<u8> aucFile = xFile.Data();
	Tool_WriteFile(xDisc.m_xRoot + "/nav.wii", aucFile);
	for (auto _ : rxState)
	{
		rxState.PauseTiming();
		Kelvo_AI_Navigation_System::Reset();
		rxState.ResumeTiming();
		benchmark::DoNotOptimize(LoadKelvoFile("nav.wii"));
	}
	// A refused chunk would time the load log rather than the reading: the figure is void then.
	if (Kelvo_AI_Navigation_System::s_xHandler.m_usNumWaypoints != n ||
		std::filesystem::exists(xDisc.m_xRoot + "/logfiles/loads.txt"))
		rxState.SkipWithError("the chunk was refused");
	rxState.counters["MB_decimal"] =
		benchmark::Counter(double(rxState.iterations()) * double(aucFile.size()) / 1e6, benchmark::Counter::kIsRate);
	rxState.counters["waypoints"] = n;
	rxState.SetLabel(std::to_string(aucFile.size()) + " bytes");
	Kelvo_AI_Navigation_System::Reset();
}
BENCHMARK(BM_ParseNavigationChunk)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
