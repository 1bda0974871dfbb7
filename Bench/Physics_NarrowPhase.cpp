// The narrow phase's per-step work: a box swept against world triangles (the actor movement and the
// movement queries), a box overlapping triangles and its contact points (the contact tests), and
// sphere groups swept against a body's environment cache over a terrain of 5,000 triangles (every
// moving body's tunnelling guard), with the cache refresh that feeds them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CCD.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CollisionData.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_SphereGroup.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

namespace
{
typedef Kelvo_AVector3 V;

// Gently undulating heights of a 50 x 50 grid of 1 m quads (+Y is down).
f32 Height(int x, int z) { return 0.3f * std::sin(x * 0.4f) * std::cos(z * 0.3f); }

// The terrain's triangles, quad by quad, fronts up.
std::vector<Kelvo_Physics_Tri> TerrainTriangles()
{
	std::vector<Kelvo_Physics_Tri> axTris;
	for (int z = 0; z < 50; ++z)
		for (int x = 0; x < 50; ++x)
		{
			const V c0(f32(x), Height(x, z), f32(z)), c1(f32(x + 1), Height(x + 1, z), f32(z));
			const V c2(f32(x + 1), Height(x + 1, z + 1), f32(z + 1)), c3(f32(x), Height(x, z + 1), f32(z + 1));
			axTris.emplace_back(c0, c1, c2);
			axTris.emplace_back(c2, c3, c0);
		}
	return axTris;
}

// The same terrain read into the static world as a level's PHEN chunk would be, in 25 sectors.
void LoadTerrain()
{
	Tool_PhysicsEnvironmentWriter xWorld;
	for (int iSector = 0; iSector < 25; ++iSector)
	{
		xWorld.NewSector();
		const int x0 = (iSector % 5) * 10, z0 = (iSector / 5) * 10;
		for (int z = z0; z < z0 + 10; ++z)
			for (int x = x0; x < x0 + 10; ++x)
				xWorld.AddQuad(Kelvo_Vector_3(f32(x), Height(x, z), f32(z)), Kelvo_Vector_3(f32(x + 1), Height(x + 1, z), f32(z)),
							   Kelvo_Vector_3(f32(x + 1), Height(x + 1, z + 1), f32(z + 1)),
							   Kelvo_Vector_3(f32(x), Height(x, z + 1), f32(z + 1)), 0, 0, 0x88);
	}
	xWorld.LoadIntoStaticWorld();
}

// Boxes at scattered places above the terrain, falling this step by 0.2 m.
std::vector<Kelvo_OBB> FallingBoxes(int iCount, f32 fAbove)
{
	std::vector<Kelvo_OBB> axBoxes;
	for (int i = 0; i < iCount; ++i)
	{
		const f32 x = 2.0f + f32((i * 37) % 46), z = 2.0f + f32((i * 53) % 46);
		const f32 a = 0.1f * f32(i % 7);
		const Kelvo_AMatrix3x3 M(V(std::cos(a), 0, -std::sin(a)), V(0, 1, 0), V(std::sin(a), 0, std::cos(a)));
		axBoxes.emplace_back(V(0.5f, 0.5f, 0.5f), V(x, -0.5f - fAbove, z), M);
	}
	return axBoxes;
}

// One box swept down against the 8 triangles under it, each with its own remembered axis, as the
// actor movement sweeps against its cached faces step after step.
void BM_SweptOBBVsTri(benchmark::State& rxState)
{
	const std::vector<Kelvo_Physics_Tri> axTris = TerrainTriangles();
	const std::vector<Kelvo_OBB> axBoxes = FallingBoxes(64, 0.1f);
	std::vector<u32> auAxes(axBoxes.size() * 8, 0);
	const V d(0, 0.2f, 0);
	size_t uSweeps = 0;
	for (auto _ : rxState)
		for (size_t b = 0; b < axBoxes.size(); ++b)
		{
			const int x = int(axBoxes[b].m_xCentre.m_fX) - 1, z = int(axBoxes[b].m_xCentre.m_fZ) - 1;
			for (int k = 0; k < 8; ++k)
			{
				const Kelvo_Physics_Tri& rxTri = axTris[((z + k / 4) * 50 + x + (k / 2) % 2) * 2 + k % 2];
				V xNormal;
				bool bEdge;
				benchmark::DoNotOptimize(Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(
					axBoxes[b], d, rxTri, xNormal, auAxes[b * 8 + k], bEdge, true));
				++uSweeps;
			}
		}
	rxState.SetItemsProcessed(int64_t(uSweeps));
}
BENCHMARK(BM_SweptOBBVsTri);

// Boxes resting a little into the terrain: the overlap test and the contact points that follow.
void BM_OBBVsTriContacts(benchmark::State& rxState)
{
	const std::vector<Kelvo_Physics_Tri> axTris = TerrainTriangles();
	const std::vector<Kelvo_OBB> axBoxes = FallingBoxes(64, -0.05f);
	size_t uTests = 0;
	for (auto _ : rxState)
		for (const Kelvo_OBB& rxBox : axBoxes)
		{
			const int x = int(rxBox.m_xCentre.m_fX), z = int(rxBox.m_xCentre.m_fZ);
			for (int k = 0; k < 2; ++k)
			{
				const Kelvo_Physics_Tri& rxTri = axTris[(z * 50 + x) * 2 + k];
				f32 fPenetration;
				V xNormal, axOnBox[8], axOnTri[8];
				if (Kelvo_Physics_CCD::DoesOBBIntersectTri(rxBox, rxTri, fPenetration, xNormal))
					benchmark::DoNotOptimize(
						Kelvo_Physics_CCD::FindContactPoints_OBBTri(axOnBox, axOnTri, rxBox, rxTri, xNormal));
				++uTests;
			}
		}
	rxState.SetItemsProcessed(int64_t(uTests));
}
BENCHMARK(BM_OBBVsTriContacts);

// A body's cache over a 3 m box of the terrain: a refresh after its box left the held one.
void BM_EnvironmentCacheRefresh(benchmark::State& rxState)
{
	LoadTerrain();
	Kelvo_Physics_EnvironmentCache xCache;
	xCache.SetFlagsOfPolysToIgnore(0);
	int i = 0;
	for (auto _ : rxState)
	{
		const f32 x = 2.0f + f32((i * 37) % 45), z = 2.0f + f32((i * 53) % 45);
		++i;
		xCache.Update(Kelvo_Bounding_Box(x, x + 1.0f, -2.0f, 0.5f, z, z + 1.0f), 1.0f);
	}
	Kelvo_Physics_Environment::Reset();
}
BENCHMARK(BM_EnvironmentCacheRefresh);

// A stack of 4 spheres (an upright 0.3 x 1 x 0.3 body) falling 0.2 m onto the terrain against its
// cached faces and convex edges: the nearest-hit sweep, and the sweep that records several hits.
template <bool bSeveral> void SweepBodies(benchmark::State& rxState)
{
	LoadTerrain();
	const int kiBodies = 64;
	std::vector<Kelvo_Physics_EnvironmentCache> axCaches(kiBodies);
	std::vector<Kelvo_Physics_SphereGroup> axGroups;
	for (int b = 0; b < kiBodies; ++b)
	{
		const V xCentre(2.0f + f32((b * 37) % 46) + 0.3f, -1.25f, 2.0f + f32((b * 53) % 46) + 0.6f);
		axGroups.emplace_back(Kelvo_OBB(V(0.3f, 1.0f, 0.3f), xCentre, Kelvo_Maths::IdentityAMatrix3x3), true);
		axCaches[b].Update(Kelvo_Bounding_Box(xCentre.m_fX - 0.3f, xCentre.m_fX + 0.3f, xCentre.m_fY - 1.0f,
											  xCentre.m_fY + 1.2f, xCentre.m_fZ - 0.3f, xCentre.m_fZ + 0.3f),
						   0.5f);
	}
	const V xDown(0, 1, 0);
	for (auto _ : rxState)
		for (int b = 0; b < kiBodies; ++b)
		{
			if (bSeveral)
			{
				Kelvo_Physics_CollisionData axData[8];
				u32 uCount = 0;
				benchmark::DoNotOptimize(axGroups[b].SweptSpheresVsEnvironment(xDown, 0.2f, axCaches[b], axData, uCount, 8));
			}
			else
			{
				V xNormal;
				u32 uFace;
				bool bEdge;
				benchmark::DoNotOptimize(axGroups[b].SweptSpheresVsEnvironment(xDown, 0.2f, axCaches[b], xNormal, uFace, bEdge));
			}
		}
	rxState.SetItemsProcessed(int64_t(rxState.iterations()) * kiBodies);
	rxState.counters["faces/cache"] = 0;
	u32 uFaces = 0;
	for (const Kelvo_Physics_EnvironmentCache_Face* px = axCaches[0].GetFaceList(); px; px = px->m_pxNext)
		++uFaces;
	rxState.counters["faces/cache"] = uFaces;
	axCaches.clear();
	Kelvo_Physics_Environment::Reset();
}
void BM_SphereStackSweep(benchmark::State& rxState) { SweepBodies<false>(rxState); }
void BM_SphereStackSweepSeveralHits(benchmark::State& rxState) { SweepBodies<true>(rxState); }
BENCHMARK(BM_SphereStackSweep);
BENCHMARK(BM_SphereStackSweepSeveralHits);
} // namespace

BENCHMARK_MAIN();
