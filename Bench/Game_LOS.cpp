// The game's line of sight as the non-player characters' vision asks it: rays of 20 m at eye height
// (1.6 m above the ground) in every direction across the physics benchmarks' world of 5,000 floor
// triangles, the static world alone and then with 0, 50 and 200 of the game's static physics objects
// (1 m crates) standing about the floor, one in five of them hidden from line of sight.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Bench/Bench_PhysicsWorld.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_LOS.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

namespace
{
const Kelvo_Collision_Box s_xCrate(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
constexpr int kiNumRays = 256;

std::vector<Kelvo_LOS_InputData> MakeRays()
{
	std::vector<Kelvo_LOS_InputData> axRays(kiNumRays);
	for (int i = 0; i < kiNumRays; ++i)
	{
		const f32 x = 5.0f + f32((i * 37) % 40), z = 5.0f + f32((i * 53) % 40), fAngle = 0.37f * f32(i);
		const Kelvo_Vector_3 xEye(x, Bench_PhysicsWorld::GroundHeight(x, z) - 1.6f, z);
		axRays[i].Initialise(xEye, Kelvo_Vector_3(std::sin(fAngle), 0.05f, std::cos(fAngle)), 999, 20.0f);
	}
	return axRays;
}

std::vector<std::unique_ptr<Vand_ServerEntity_PhysicsObject>> PlaceCrates(int iCount)
{
	std::vector<std::unique_ptr<Vand_ServerEntity_PhysicsObject>> apxCrates;
	for (int i = 0; i < iCount; ++i)
	{
		auto pxCrate = std::make_unique<Vand_ServerEntity_PhysicsObject>();
		pxCrate->m_uPhysicalObjectFlags = i % 5 == 4 ? 0x1002u : 0x2u;
		pxCrate->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_STATIC);
		pxCrate->m_pxDynamicObject->SetCollisionObject(&s_xCrate);
		const f32 x = 2.0f + f32((i * 29) % 46), z = 2.0f + f32((i * 31) % 46);
		pxCrate->m_pxDynamicObject->TeleportTo(Kelvo_Vector_3(x, Bench_PhysicsWorld::GroundHeight(x, z) - 0.5f, z));
		apxCrates.push_back(std::move(pxCrate));
	}
	return apxCrates;
}

template <class Test> void RunRays(benchmark::State& rxState, Test&& fnTest)
{
	Kelvo_Physics_System::Reset();
	Bench_PhysicsWorld::Load();
	auto apxCrates = PlaceCrates(int(rxState.range(0)));
	const std::vector<Kelvo_LOS_InputData> axRays = MakeRays();
	int i = 0;
	for (auto _ : rxState)
	{
		benchmark::DoNotOptimize(fnTest(&axRays[i]));
		i = (i + 1) % kiNumRays;
	}
	apxCrates.clear();
	Kelvo_Physics_System::Reset();
	Kelvo_Physics_Environment::Reset();
}

void BM_WorldOnly(benchmark::State& rxState)
{
	RunRays(rxState, [](const Kelvo_LOS_InputData* pxRay) {
		return Kelvo_LOS::TestAgainstEnvironment(pxRay)->m_fDistanceToIntersection;
	});
}
BENCHMARK(BM_WorldOnly)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_WorldAndStatics(benchmark::State& rxState)
{
	RunRays(rxState, [](const Kelvo_LOS_InputData* pxRay) {
		return Vand_LOS::TestAgainstEnvironmentAndStatics(pxRay)->m_fDistanceToIntersection;
	});
}
BENCHMARK(BM_WorldAndStatics)->Arg(0)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
