// Rigid boxes stepped directly, one fixed step at a time, against a floor of 3,200 triangles: the
// per-body cost of the world step's share that bodies own (gravity, MoveBase, the contact pass with
// its cache refresh, contact tests, responses and relaxation, and the sleep check). "resting": boxes
// lying on the gently undulating floor, kept awake, each with its clusters of contacts every step;
// "falling": boxes in free fall well above it, integration and the empty contact pass only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

namespace
{
typedef Kelvo_AVector3 V;
typedef Kelvo_Physics_RigidBodyInstance Body;

const int kiGrid = 40; // 40 x 40 quads of 1 m, 16 sectors of 10 x 10

f32 FloorHeight(f32 x, f32 z) { return 0.05f * std::sin(x * 0.3f) * std::cos(z * 0.2f); }

void LoadFloor()
{
	Tool_PhysicsEnvironmentWriter xWorld;
	for (int iSector = 0; iSector < 16; ++iSector)
	{
		xWorld.NewSector();
		const int x0 = (iSector % 4) * 10, z0 = (iSector / 4) * 10;
		for (int z = z0; z < z0 + 10; ++z)
			for (int x = x0; x < x0 + 10; ++x)
			{
				auto Corner = [](int cx, int cz)
				{ return Kelvo_Vector_3(f32(cx), FloorHeight(f32(cx), f32(cz)), f32(cz)); };
				xWorld.AddQuad(Corner(x, z), Corner(x + 1, z), Corner(x + 1, z + 1), Corner(x, z + 1));
			}
	}
	xWorld.LoadIntoStaticWorld();
}

// N unit boxes scattered over the floor, their bottoms fAbove over it.
std::vector<Body*> MakeBoxes(int iCount, const Kelvo_Collision_Box& xBox, f32 fAbove)
{
	std::vector<Body*> apxBodies;
	for (int i = 0; i < iCount; ++i)
	{
		Body* px = Body::GetInstance(Body::CreateDynamicInstance());
		px->m_pxDefinition = new Kelvo_Physics_RigidBodyDefinition(&xBox);
		px->InitialiseFromDefinition();
		const f32 x = 2.0f + f32((i * 37) % 36) + 0.3f, z = 2.0f + f32((i * 53) % 36) + 0.6f;
		px->TeleportTo(V(x, FloorHeight(x, z) - 0.5f - fAbove, z));
		px->WakeUp();
		apxBodies.push_back(px);
	}
	return apxBodies;
}

// One fixed step of a lone body, in the world step's order.
void Step(Body* px)
{
	px->m_bHasAwakePartner = false;
	px->m_xForceEffect += px->GetGravityDirection() * (10.0f * 0.02f * 0.02f * px->m_fGravityScale);
	px->MoveBase();
	px->m_xForceEffect.Set(0, 0, 0);
	px->DestroyContactClusters();
	px->TestForNewContacts();
	px->CheckSleepStatus();
}

void StepBodies(benchmark::State& rxState, f32 fAbove, bool bKeepFalling)
{
	Kelvo_Physics_System::Initialise();
	LoadFloor();
	const Kelvo_Collision_Box xBox(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
	const int iCount = int(rxState.range(0));
	std::vector<Body*> apxBodies = MakeBoxes(iCount, xBox, fAbove);
	// Let resting boxes settle first.
	for (int iStep = 0; iStep < (bKeepFalling ? 0 : 100); ++iStep)
		for (Body* px : apxBodies)
			Step(px);
	std::vector<V> axStart;
	for (Body* px : apxBodies)
		axStart.push_back(px->m_xInstancePosition);
	int iStep = 0;
	for (auto _ : rxState)
	{
		for (size_t i = 0; i < apxBodies.size(); ++i)
		{
			Body* px = apxBodies[i];
			px->WakeUp();
			Step(px);
		}
		// Falling boxes go back up before they reach the floor.
		if (bKeepFalling && ++iStep % 20 == 0)
			for (size_t i = 0; i < apxBodies.size(); ++i)
			{
				apxBodies[i]->TeleportTo(axStart[i]);
				apxBodies[i]->ZeroMomentum();
			}
	}
	rxState.SetItemsProcessed(int64_t(rxState.iterations()) * iCount);
	rxState.counters["us/body-step"] = benchmark::Counter(
		double(iCount) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	Body::Reset();
	Kelvo_Physics_System::Reset();
}

void BM_RestingBoxes(benchmark::State& rxState) { StepBodies(rxState, 0.0f, false); }
BENCHMARK(BM_RestingBoxes)->Arg(16)->Arg(64)->Arg(256);

void BM_FallingBoxes(benchmark::State& rxState) { StepBodies(rxState, 5.0f, true); }
BENCHMARK(BM_FallingBoxes)->Arg(64);
} // namespace

BENCHMARK_MAIN();
