// The first character's soft ball against triangle soups of 50, 200 and 1,000 triangles (each facing
// the ball, 0.3 to 1.2 m from its centre, on a floor 0.4 m below it), in nanoseconds a call:
// - BM_Tovik_SoftBallRender/<triangles>/<cache>: one stepped frame of Render (carry, relaxation, the
//   bulge, the two collision passes of 42 rays, the posing of the 43 bones; the skin is posed but not
//   drawn), with the environment cache ("TovikBall.UseEnvCache" 1) or through the world's sight test
//   (0). The ball sways 2 cm from side to side between calls so that its particles keep moving.
// - BM_Tovik_PlainRayLoop/<triangles>: the same two passes of rays, from the same origin to the same
//   particles, each tested against every triangle of the soup and the floor in a plain loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Bench/Bench_TempDisc.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Tovik_Tovikball.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"
#include "Tools/Lib/Tool_TovikballWorlds.h"

namespace
{
typedef Kelvo_Vector_3 V;
const V kxCentre(0.0f, -0.4f, 0.0f);
const Kelvo_Matrix_3x3 kxUnturned(1, 0, 0, 0, 1, 0, 0, 0, 1);
constexpr u32 kuGuid = 2000;
constexpr u64 kuSeed = 73;

struct Triangle
{
	V m_axCorner[3];
};

// The ball model on a disc of the benchmark's own, loaded once.
class Model
{
public:
	Model()
	{
		Tool_HierarchyWriter::Skin xSkin;
		xSkin.m_xName = "TovikBall";
		xSkin.m_axBones.push_back(Tool_HierarchyWriter::Bone{});
		for (const V& rx : Tool_ModelMeshWriter::BallPoints(0.4f))
			xSkin.m_axBones.push_back({0, rx, Kelvo_Quat(0, 0, 0, 1), -1, {}});
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::WriteSkin(xFile, xSkin);
		Tool_WriteFile(m_xDisc.m_xRoot + "/ball.klv", xFile.EndID().Data());
		m_bLoaded = Kelvo_ChunkLoading_System::LoadKelvoFile("ball.klv", nullptr);
	}
	~Model()
	{
		Kelvo_Animation_System::Reset();
		Kelvo_FileAccess::Shutdown();
	}
	Bench_TempDisc m_xDisc{"tovik-softball"};
	bool m_bLoaded = false;
};

Model& TheModel()
{
	static Model s_xModel;
	return s_xModel;
}

// The soup of the count on its floor, as the level's static world and as a list for the plain loop.
std::vector<Triangle> LoadSoup(u32 uTriangles)
{
	Tool_PhysicsEnvironmentWriter xWorld;
	xWorld.AddFloor(-3.0f, 3.0f, -3.0f, 3.0f, 0.0f);
	Tool_TovikballWorlds::AddTriangleSoup(xWorld, uTriangles, kxCentre, kuSeed);
	Kelvo_Physics_Environment::Reset();
	xWorld.LoadIntoStaticWorld();
	std::vector<Triangle> axTriangles;
	for (const Tool_PhysicsEnvironmentWriter::Sector& rxSector : xWorld.m_axSectors)
		for (const Tool_PhysicsEnvironmentWriter::Face& rxFace : rxSector.m_axFaces)
		{
			const u32 uCorners = rxFace.m_ausVertex[3] == Tool_PhysicsEnvironmentWriter::kusNoFourthVertex ? 3 : 4;
			for (u32 uFan = 1; uFan + 1 < uCorners; ++uFan)
				axTriangles.push_back({{rxSector.m_axVertices[rxFace.m_ausVertex[0]], rxSector.m_axVertices[rxFace.m_ausVertex[uFan]],
										rxSector.m_axVertices[rxFace.m_ausVertex[uFan + 1]]}});
		}
	return axTriangles;
}

V Place(u64 uCall) { return kxCentre + V((uCall & 1) ? 0.02f : -0.02f, 0.0f, 0.0f); }

void BM_Tovik_SoftBallRender(benchmark::State& rxState)
{
	if (!TheModel().m_bLoaded)
	{
		rxState.SkipWithError("the ball model did not load");
		return;
	}
	const u32 uTriangles = u32(rxState.range(0));
	LoadSoup(uTriangles);
	Vand_Tovik_Tovikball::s_bUseEnvCache = rxState.range(1) != 0;
	Vand_Tovik_Tovikball::s_bRenderSkin = false;
	Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
	Vand_Tovik_Tovikball xBall(Kelvo_GetHashID("TovikBall"));
	if (!xBall.IsValid())
	{
		rxState.SkipWithError("no soft ball");
		return;
	}
	u64 uCall = 0;
	for (u32 f = 0; f < 60; ++f)
		xBall.Render(Place(uCall++), kxUnturned, kuGuid, 0.0f);
	for (auto _ : rxState)
	{
		xBall.Render(Place(uCall++), kxUnturned, kuGuid, 0.0f);
		benchmark::ClobberMemory();
	}
	rxState.counters["floor_y"] = xBall.GetFloorPosition().y;
	rxState.SetLabel(rxState.range(1) ? "environment cache" : "world sight test");
	Vand_Tovik_Tovikball::s_bUseEnvCache = true;
	Vand_Tovik_Tovikball::s_bRenderSkin = true;
}
BENCHMARK(BM_Tovik_SoftBallRender)
	->ArgsProduct({{50, 200, 1000}, {1, 0}})
	->ArgNames({"triangles", "cache"})
	->Unit(benchmark::kNanosecond);

// The rays of a settled ball's two collision passes, each tested against every triangle.
void BM_Tovik_PlainRayLoop(benchmark::State& rxState)
{
	if (!TheModel().m_bLoaded)
	{
		rxState.SkipWithError("the ball model did not load");
		return;
	}
	const std::vector<Triangle> axTriangles = LoadSoup(u32(rxState.range(0)));
	Vand_Tovik_Tovikball::s_bRenderSkin = false;
	Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
	Vand_Tovik_Tovikball xBall(Kelvo_GetHashID("TovikBall"));
	u64 uCall = 0;
	for (u32 f = 0; f < 60; ++f)
		xBall.Render(Place(uCall++), kxUnturned, kuGuid, 0.0f);
	std::vector<V> axTargets(xBall.m_xBones.m_pxWSPositions, xBall.m_xBones.m_pxWSPositions + Vand_Tovik_Tovikball::kuNumParticles);
	const V O = xBall.m_xPosition;
	s64 iHits = 0;
	for (auto _ : rxState)
	{
		iHits = 0;
		for (u32 uPass = 0; uPass < 2; ++uPass)
			for (u32 i = xBall.m_uFirstCollisionBone; i < Vand_Tovik_Tovikball::kuNumParticles; ++i)
			{
				const V d = axTargets[i] - O;
				const f32 l = d.Magnitude();
				if (!(l > 0.0f))
					continue;
				const V u = d * (1.0f / l);
				f32 fNearest = l;
				for (const Triangle& rxTriangle : axTriangles)
				{
					bool bFront = false;
					const f32 fDistance = Kelvo_Maths::RayIntersectsTri(O, u, rxTriangle.m_axCorner[0], rxTriangle.m_axCorner[1],
																		rxTriangle.m_axCorner[2], bFront);
					if (bFront && fDistance > 0.0f && fDistance <= fNearest)
						fNearest = fDistance;
				}
				iHits += fNearest < l ? 1 : 0;
				benchmark::DoNotOptimize(fNearest);
			}
	}
	rxState.counters["hits"] = f64(iHits);
	Vand_Tovik_Tovikball::s_bRenderSkin = true;
}
BENCHMARK(BM_Tovik_PlainRayLoop)->Arg(50)->Arg(200)->Arg(1000)->ArgName("triangles")->Unit(benchmark::kNanosecond);
} // namespace

BENCHMARK_MAIN();
