// Spline queries, which run several times a frame for every character on a link and every moving
// lift: by distance (with and without the orientation), by proportion, and a lift spline's by travel
// time over the default speed curve and over a varying 16-sample curve. Each set runs 10^6 queries on
// a 64-point spline, the distances drawn once from a fixed seed; the reference is a plain
// Catmull-Rom written here that finds the section with std::lower_bound over the cumulative
// distances. Before timing, the spline and the reference must agree on the section and the position.
// Beside them: a gamescene spline's queries by time, a type-1 attractor's cycle of pulses and node
// look-ups by GUID.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Bench/Bench_SplitMix64.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/AttractorNode/Kelvo_ServerNode_GamesceneAttractor.h"
#include "Kelvo/Independent/Entity/Locations/Spline/GamesceneSpline/Kelvo_ServerNode_GamesceneSpline.h"
#include "Kelvo/Independent/Entity/Locations/Spline/LiftSpline/Kelvo_ServerNode_LiftSpline.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
constexpr s32 kiPoints = 64;
constexpr u32 kuQueries = 1000000;

// A winding path: 64 track points on a rising spiral, orientations turning about the vertical,
// cumulative distances measured over 20 steps a section.
void Fill(Kelvo_ServerNode_Spline& rxSpline)
{
	const s32 n = kiPoints;
	rxSpline.m_iNumberOfTrackPoints = n;
	rxSpline.m_pxTrackPoints = new Kelvo_Vector_3[n];
	rxSpline.m_pxTrackOrientations = new Kelvo_Quat[n - 2];
	rxSpline.m_pfCumulativeDistances = new f32[n - 1];
	for (s32 i = 0; i < n; ++i)
		rxSpline.m_pxTrackPoints[i].Set(10.0f * std::cos(0.3f * f32(i)), 0.25f * f32(i), 10.0f * std::sin(0.3f * f32(i)));
	for (s32 i = 0; i < n - 2; ++i)
		rxSpline.m_pxTrackOrientations[i] = Kelvo_Quat(0.0f, std::sin(0.15f * f32(i)), 0.0f, std::cos(0.15f * f32(i)));
	f32 fDistance = 0.0f;
	rxSpline.m_pfCumulativeDistances[0] = 0.0f;
	for (s32 k = 0; k + 3 < n; ++k)
	{
		Kelvo_Vector_3 xLast = rxSpline.m_pxTrackPoints[k + 1];
		for (int j = 1; j <= 20; ++j)
		{
			Kelvo_Vector_3 xNext;
			SmoothTrackPosition(&rxSpline.m_pxTrackPoints[k], f32(j) / 20.0f, &xNext);
			fDistance += (xNext - xLast).Magnitude();
			xLast = xNext;
		}
		rxSpline.m_pfCumulativeDistances[k + 1] = fDistance;
	}
	rxSpline.m_pfCumulativeDistances[n - 2] = fDistance;
}

// The reference: the section by binary search, then the same curve.
s32 ReferenceSection(const f32* cd, s32 n, f32 d)
{
	const s32 k = s32(std::lower_bound(cd + 1, cd + n - 2, d) - (cd + 1));
	return std::min(k, n - 4);
}
void ReferencePosition(const Kelvo_ServerNode_Spline& rxSpline, f32 d, Kelvo_Vector_3& rxOut)
{
	const f32* cd = rxSpline.m_pfCumulativeDistances;
	const s32 n = rxSpline.m_iNumberOfTrackPoints;
	d = std::clamp(d, cd[0], cd[n - 3]);
	const s32 k = ReferenceSection(cd, n, d);
	const f32 s = cd[k + 1] - cd[k];
	const f32 t = s > 0.0f && d > cd[k] ? (d - cd[k]) / s : 0.0f;
	const Kelvo_Vector_3* p = &rxSpline.m_pxTrackPoints[k];
	const f32 t2 = t * t, t3 = t2 * t;
	auto C = [&](f32 p0, f32 p1, f32 p2, f32 p3) {
		return p1 + 0.5f * ((p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
	};
	rxOut.Set(C(p[0].x, p[1].x, p[2].x, p[3].x), C(p[0].y, p[1].y, p[2].y, p[3].y), C(p[0].z, p[1].z, p[2].z, p[3].z));
}

class Scene
{
public:
	Scene()
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		m_pxSpline = new Kelvo_ServerNode_LiftSpline(500);
		Fill(*m_pxSpline);
		m_pxSpline->m_fTotalTimeRequired = 20.0f;
		m_pxVarying = new Kelvo_ServerNode_LiftSpline(501);
		Fill(*m_pxVarying);
		m_pxVarying->m_fTotalTimeRequired = 20.0f;
		Kelvo_Graph<f32>& rxGraph = *m_pxVarying->m_pxSpeedOverTimeGraph;
		for (u32 i = 0; i < rxGraph.m_uNumberOfDiscreteSamples; ++i)
			rxGraph.m_pxDiscreteSamples[i] = 1.0f + 0.75f * std::sin(0.7f * f32(i));
		Bench_SplitMix64 xDraw{0x5EED0037u};
		const f32 fLength = m_pxSpline->GetLength();
		m_afDistances.resize(kuQueries);
		for (f32& rf : m_afDistances)
			rf = f32(xDraw.Range(-1.0, double(fLength) + 1.0));
		m_bAgrees = Agrees();
	}
	~Scene() { Kelvo_Entity_System::Reset(); }

	// The same section and positions within 1e-5 m for every drawn distance.
	bool Agrees() const
	{
		const f32* cd = m_pxSpline->m_pfCumulativeDistances;
		for (f32 d : m_afDistances)
		{
			Kelvo_Vector_3 xGot, xWant;
			const f32 fUsed = m_pxSpline->GetPositionFromDistance(d, xGot, nullptr);
			ReferencePosition(*m_pxSpline, d, xWant);
			s32 k = 0;
			while (k < kiPoints - 4 && !(cd[k + 1] >= fUsed))
				++k;
			if (k != ReferenceSection(cd, kiPoints, fUsed) || (xGot - xWant).Magnitude() > 1e-5f)
			{
				std::fprintf(stderr, "the spline and the reference differ at %f\n", double(d));
				return false;
			}
		}
		return true;
	}

	Kelvo_ServerNode_LiftSpline* m_pxSpline = nullptr;
	Kelvo_ServerNode_LiftSpline* m_pxVarying = nullptr;
	std::vector<f32> m_afDistances;
	bool m_bAgrees = false;
};

Scene& TheScene()
{
	static Scene s_xScene;
	return s_xScene;
}

template <class Query> void Run(benchmark::State& rxState, Query fnQuery)
{
	Scene& rxScene = TheScene();
	if (!rxScene.m_bAgrees)
	{
		rxState.SkipWithError("the spline and the reference disagree");
		return;
	}
	for (auto _ : rxState)
	{
		Kelvo_Vector_3 xSum(0, 0, 0);
		for (f32 d : rxScene.m_afDistances)
		{
			Kelvo_Vector_3 xOut;
			fnQuery(rxScene, d, xOut);
			xSum = xSum + xOut;
		}
		benchmark::DoNotOptimize(xSum);
	}
	rxState.SetItemsProcessed(int64_t(rxState.iterations()) * kuQueries);
}

void BM_Reference(benchmark::State& rxState)
{
	Run(rxState, [](Scene& rx, f32 d, Kelvo_Vector_3& rxOut) { ReferencePosition(*rx.m_pxSpline, d, rxOut); });
}
void BM_PositionFromDistance(benchmark::State& rxState)
{
	Run(rxState, [](Scene& rx, f32 d, Kelvo_Vector_3& rxOut) { rx.m_pxSpline->GetPositionFromDistance(d, rxOut, nullptr); });
}
void BM_PositionAndOrientationFromDistance(benchmark::State& rxState)
{
	Run(rxState, [](Scene& rx, f32 d, Kelvo_Vector_3& rxOut) {
		Kelvo_Quat xOrientation;
		rx.m_pxSpline->GetPositionFromDistance(d, rxOut, &xOrientation);
		benchmark::DoNotOptimize(xOrientation);
	});
}
void BM_PositionFromProportion(benchmark::State& rxState)
{
	Run(rxState, [](Scene& rx, f32 d, Kelvo_Vector_3& rxOut) {
		rx.m_pxSpline->GetPositionFromProportion(d / rx.m_pxSpline->GetLength(), rxOut, nullptr);
	});
}
void BM_LiftPositionFromTime_DefaultCurve(benchmark::State& rxState)
{
	Run(rxState, [](Scene& rx, f32 d, Kelvo_Vector_3& rxOut) { rx.m_pxSpline->GetPositionFromTime(d * 0.1f, rxOut, nullptr); });
}
void BM_LiftPositionFromTime_VaryingCurve(benchmark::State& rxState)
{
	Run(rxState, [](Scene& rx, f32 d, Kelvo_Vector_3& rxOut) { rx.m_pxVarying->GetPositionFromTime(d * 0.1f, rxOut, nullptr); });
}
BENCHMARK(BM_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PositionFromDistance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PositionAndOrientationFromDistance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PositionFromProportion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiftPositionFromTime_DefaultCurve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiftPositionFromTime_VaryingCurve)->Unit(benchmark::kMillisecond);
} // namespace

// A gamescene spline on the same 64-point path with a 32-entry distance-time table, queried by time
// over its whole table; a type-1 attractor's cycle of four pulses over 2,000 physical objects, each
// pulse a message 63 delivered to a quarter of them; look-ups by GUID in the 4-bucket node registry
// holding 1,000 nodes.
namespace
{
constexpr u32 kuTableEntries = 32;
constexpr u32 kuAttracted = 2000;
constexpr u32 kuNodes = 1000;

void Ignore(const Kelvo_Message*) {}

class GamesceneScene
{
public:
	GamesceneScene()
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Network::Initialise(false, true, Ignore, Ignore, 2, 2, 1, nullptr);
		m_pxSpline = new Kelvo_ServerNode_GamesceneSpline(600);
		Fill(*m_pxSpline);
		m_pxSpline->m_uNumDistanceTimeGraphEntries = kuTableEntries;
		m_pxSpline->m_pxDistanceTimeGraphPoints = new Kelvo_DistanceTime_GraphPoint[kuTableEntries];
		for (u32 i = 0; i < kuTableEntries; ++i)
		{
			const f32 u = f32(i) / f32(kuTableEntries - 1);
			m_pxSpline->m_pxDistanceTimeGraphPoints[i] = {u * u, 20.0f * u};
		}
		Bench_SplitMix64 xDraw{0x5EED0038u};
		m_afTimes.resize(kuQueries);
		for (f32& rf : m_afTimes)
			rf = f32(xDraw.Range(-0.5, 20.5));

		m_pxAttractor = new Kelvo_ServerNode_GamesceneAttractor(601);
		m_pxAttractor->m_uTargetType = Kelvo_ServerNode_GamesceneAttractor::kuTargetQuarters;
		m_pxAttractor->m_uTargetCondition = 1;
		for (u32 i = 0; i < kuAttracted; ++i)
			new Kelvo_ServerEntity_PhysicalObject(0, 1000 + i);
		Kelvo_Hashed_List_It<Kelvo_ServerEntity_PhysicalObject> xWalk(Kelvo_ServerEntity_PhysicalObject::s_xList);
		for (; !xWalk.Done(); xWalk.Next())
			xWalk.GetCurrent()->SetHealth(1.0f);

		for (u32 i = 0; i < kuNodes; ++i)
			new Kelvo_ServerEntity_Node(5000 + 7 * i);
		m_auGuids.resize(kuQueries);
		for (u32& ru : m_auGuids)
			ru = 5000 + 7 * u32(xDraw.Range(0.0, double(kuNodes) - 0.5));
	}
	~GamesceneScene()
	{
		Kelvo_Entity_System::Reset();
		Kelvo_Network::Shutdown();
	}

	Kelvo_ServerNode_GamesceneSpline* m_pxSpline = nullptr;
	Kelvo_ServerNode_GamesceneAttractor* m_pxAttractor = nullptr;
	std::vector<f32> m_afTimes;
	std::vector<u32> m_auGuids;
};

void BM_GamescenePositionFromTime(benchmark::State& rxState)
{
	GamesceneScene xScene;
	for (auto _ : rxState)
	{
		Kelvo_Vector_3 xSum(0, 0, 0);
		for (f32 t : xScene.m_afTimes)
		{
			Kelvo_Vector_3 xOut;
			xScene.m_pxSpline->GetPositionFromTime(t, xOut, nullptr);
			xSum = xSum + xOut;
		}
		benchmark::DoNotOptimize(xSum);
	}
	rxState.SetItemsProcessed(int64_t(rxState.iterations()) * kuQueries);
}
void BM_AttractorQuarterCycle(benchmark::State& rxState)
{
	GamesceneScene xScene;
	for (auto _ : rxState)
		for (int i = 0; i < 4; ++i)
			xScene.m_pxAttractor->SendAttractionPulse();
	rxState.SetItemsProcessed(int64_t(rxState.iterations()) * kuAttracted);
}
void BM_NodeRegistryLookUp(benchmark::State& rxState)
{
	GamesceneScene xScene;
	for (auto _ : rxState)
	{
		u32 uFound = 0;
		for (u32 uGuid : xScene.m_auGuids)
			uFound += Kelvo_ServerEntity_Node::FindNode(uGuid) != nullptr;
		benchmark::DoNotOptimize(uFound);
	}
	rxState.SetItemsProcessed(int64_t(rxState.iterations()) * kuQueries);
}
BENCHMARK(BM_GamescenePositionFromTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttractorQuarterCycle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NodeRegistryLookUp)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
