// Cutscene track queries, asked every frame by every actor of a playing cutscene: the position, the
// orientation and the speed at random times over tracks of 8, 64 and 512 points under the flag sets
// plain, constant speed (0x40), point speeds (0x80), constant speed with point roll (0x44) and the
// blend, point orientation, roll and pitch flags together (0x0F); the measuring of a track's lengths
// per point; and one update of a cutscene of 10 actors with 3 tracks of 50 points each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Bench/Bench_SplitMix64.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_CameraTarget.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"

namespace
{
constexpr int kiTimes = 4096;

// A winding, rising path with a point a second, a few holds and straight sections, and orientations
// turning about the vertical.
std::unique_ptr<Kelvo_Cutscene_Track> MakeTrack(int iPoints, u32 uFlags, float fStartTime)
{
	std::vector<Kelvo_Vector_3> axPoints(iPoints);
	for (int i = 0; i < iPoints; ++i)
		axPoints[i].Set(10.0f * std::cos(0.3f * float(i)), 0.25f * float(i), 10.0f * std::sin(0.3f * float(i)));
	auto pxTrack = std::make_unique<Kelvo_Cutscene_Track>();
	pxTrack->SetPoints(iPoints, axPoints.data());
	pxTrack->PointDurations.assign(iPoints, 0.0f);
	for (int i = 0; i < iPoints; ++i)
	{
		pxTrack->PointArrivalTimes[i] = fStartTime + float(i) + (i % 7 == 3 ? 0.5f : 0.0f);
		pxTrack->PointDurations[i] = i % 7 == 3 ? 0.25f : 0.0f;
		pxTrack->PointFlags[i] = i % 5 == 2 ? KELVO_TRACK_POINT_LINEAR : 0;
		pxTrack->m_pxPointOrientations[i] = Kelvo_Quat(0.0f, std::sin(0.15f * float(i)), 0.0f, std::cos(0.15f * float(i)));
	}
	pxTrack->m_uTrackFlags = uFlags;
	pxTrack->CalculateLengths();
	return pxTrack;
}

std::vector<float> RandomTimes(const Kelvo_Cutscene_Track& rxTrack)
{
	Bench_SplitMix64 xRandom{89};
	std::vector<float> afTimes(kiTimes);
	for (float& rfTime : afTimes)
		rfTime = float(xRandom.Range(-1.0, double(rxTrack.GetEndTime()) + 2.0));
	return afTimes;
}

void Args(benchmark::internal::Benchmark* pxBench)
{
	for (int iFlags : {0x00, 0x40, 0x80, 0x44, 0x0F})
		for (int iPoints : {8, 64, 512})
			pxBench->Args({iPoints, iFlags});
}

template <class Query> void RunQueries(benchmark::State& rxState, Query&& fnQuery)
{
	auto pxTrack = MakeTrack(int(rxState.range(0)), u32(rxState.range(1)), 0.0f);
	auto pxNext = MakeTrack(4, 0, pxTrack->GetEndTime() + 1.0f);
	const std::vector<float> afTimes = RandomTimes(*pxTrack);
	size_t i = 0;
	for (auto _ : rxState)
	{
		fnQuery(*pxTrack, pxNext.get(), afTimes[i]);
		i = (i + 1) % afTimes.size();
	}
}

void BM_Position(benchmark::State& rxState)
{
	RunQueries(rxState, [](const Kelvo_Cutscene_Track& rxTrack, const Kelvo_Cutscene_Track* pxNext, float t) {
		Kelvo_Vector_3 x;
		rxTrack.GetPositionFromTime(t, &x, pxNext);
		benchmark::DoNotOptimize(x);
	});
}

void BM_Orientation(benchmark::State& rxState)
{
	RunQueries(rxState, [](const Kelvo_Cutscene_Track& rxTrack, const Kelvo_Cutscene_Track* pxNext, float t) {
		Kelvo_Matrix_3x3 m;
		rxTrack.GetOrientationFromTime(t, &m, pxNext);
		benchmark::DoNotOptimize(m);
	});
}

void BM_Speed(benchmark::State& rxState)
{
	RunQueries(rxState, [](const Kelvo_Cutscene_Track& rxTrack, const Kelvo_Cutscene_Track*, float t) {
		benchmark::DoNotOptimize(rxTrack.GetSpeedFromTime(t));
	});
}

// Per point: the time of one CalculateLengths over the track divided by its points.
void BM_CalculateLengths(benchmark::State& rxState)
{
	auto pxTrack = MakeTrack(int(rxState.range(0)), u32(rxState.range(1)), 0.0f);
	for (auto _ : rxState)
	{
		pxTrack->CalculateLengths();
		benchmark::DoNotOptimize(pxTrack->TrackLength);
	}
	rxState.SetItemsProcessed(rxState.iterations() * rxState.range(0));
}

// 10 actors with 3 tracks of 50 points each, one cutscene update of a frame's time.
void BM_CutsceneUpdate(benchmark::State& rxState)
{
	Kelvo_Cutscene xCutscene("bench");
	xCutscene.m_iCutsceneFlags = KELVO_CUTSCENE_FLAG_LOOP;
	for (int a = 0; a < 10; ++a)
	{
		auto* pxActor = new Kelvo_Cutscene_Actor_CameraTarget(&xCutscene);
		auto** ppxTracks = new Kelvo_Cutscene_Track*[3];
		for (int t = 0; t < 3; ++t)
			ppxTracks[t] = MakeTrack(50, t == 1 ? 0x44 : 0x80, 60.0f * float(t)).release();
		pxActor->SetTracks(3, ppxTracks);
		xCutscene.AddActor(pxActor);
	}
	xCutscene.CutsceneEndTime = 170.0f;
	xCutscene.Initialise();
	for (auto _ : rxState)
	{
		xCutscene.Update(1.0f / 60.0f);
		benchmark::DoNotOptimize(xCutscene.Actors[0]->Position);
	}
	xCutscene.Finish();
}

BENCHMARK(BM_Position)->Apply(Args);
BENCHMARK(BM_Orientation)->Apply(Args);
BENCHMARK(BM_Speed)->Apply(Args);
BENCHMARK(BM_CalculateLengths)->Apply(Args)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutsceneUpdate)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
