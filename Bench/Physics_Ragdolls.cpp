// Ragdolls stepped by the whole world step: 16 ragdolls of 15 nodes (a zig-zag chain of 15 bones,
// each node joined to the next, with a joint limit at every node past the second), dropped from 1 to
// 2.5 m onto the physics benchmarks' floor of 5,000 triangles, lying nearly flat. "falling": the first
// 20 steps after the drop, all in the air (integration, constraints, the cache refresh, no contacts);
// "lying": steps once they lie on the floor, their sleep timers cleared every step so that they stay
// awake, each node in contact. Microseconds per world step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Bench/Bench_PhysicsWorld.h"
#include "Bench/Bench_TempDisc.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Contact.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_RagdollDescription.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

namespace
{
constexpr u32 kuRagdolls = 16;
constexpr u32 kuNodes = 15;

class Scene
{
public:
	Scene() : m_xDesc(Test_RagdollDescription::Chain(kuNodes))
	{
		Tool_HierarchyWriter::Skin xSkin;
		xSkin.m_xName = "zigzag";
		for (u32 b = 0; b < kuNodes; ++b)
			xSkin.m_axBones.push_back({s32(b) - 1, Kelvo_Vector_3(b == 0 ? 0.0f : (b & 1) ? 0.06f : -0.06f, b == 0 ? 0.0f : -0.1f, 0.0f),
									   Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f), -1, {}});
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::WriteSkin(xFile, xSkin);
		Tool_WriteFile(m_xDisc.m_xRoot + "/ragdoll.klv", xFile.EndID().Data());
		LoadKelvoFile("ragdoll.klv");
		for (u32 n = 2; n < kuNodes; ++n)
		{
			m_xDesc.m_axJoints.push_back({u8(n - 1), u8(n), -0.3f, 0.3f, -0.3f, 0.3f});
			m_xDesc.m_aucJointFlags.push_back(u8(n % 3));
		}
		for (u32 i = 0; i < kuRagdolls; ++i)
			m_apxAnims.push_back(std::make_unique<Kelvo_Animation>("zigzag"));
		Kelvo_Physics_Contact::Initialise();
	}

	// The world reset and loaded, and the ragdolls made over it, nearly flat, their lowest node 1 to
	// 2.5 m above the ground.
	void Drop()
	{
		Kelvo_Physics_System::Reset();
		Bench_PhysicsWorld::Load();
		Kelvo_Quat xFlat;
		xFlat.FromRotation(1.45f, Kelvo_Vector_3(1, 0, 0));
		for (u32 i = 0; i < kuRagdolls; ++i)
		{
			const f32 x = 5.0f + 10.0f * f32(i % 4), z = 5.0f + 10.0f * f32(i / 4);
			const f32 fDrop = 1.0f + 0.1f * f32((i * 7) % 16);
			Test_RagdollDescription::PoseAtRest(*m_apxAnims[i],
												Kelvo_Vector_3(x, Bench_PhysicsWorld::GroundHeight(x, z) - 0.15f - fDrop, z), xFlat);
			m_aiRagdolls[i] = Kelvo_Physics_Ragdoll_System::CreateRagdoll(m_apxAnims[i].get(), m_xDesc.Get(),
																		   m_xDesc.Flags(), 0.98f);
		}
	}
	void KeepAwake()
	{
		for (int iHandle : m_aiRagdolls)
		{
			Kelvo_Physics_Ragdoll* px = Kelvo_Physics_Ragdoll_System::GetRagdoll(iHandle);
			px->m_fTimeMotionless = px->m_fTimeInContact = 0.0f;
		}
	}
	u32 NodesInContact() const
	{
		u32 u = 0;
		for (int iHandle : m_aiRagdolls)
		{
			const Kelvo_Physics_Ragdoll* px = Kelvo_Physics_Ragdoll_System::GetRagdoll(iHandle);
			for (u32 n = 0; n < px->m_uNumberOfNodes; ++n)
				u += px->m_pxNodes[n].m_pxContact != nullptr;
		}
		return u;
	}
	static void Step()
	{
		Kelvo_Timers::s_fGameTime = Kelvo_Physics_System::GetTimeSlice();
		Kelvo_Physics_System::Update();
	}

	Bench_TempDisc m_xDisc{"ragdolls"};
	Test_RagdollDescription m_xDesc;
	std::vector<std::unique_ptr<Kelvo_Animation>> m_apxAnims;
	int m_aiRagdolls[kuRagdolls] = {};
};

Scene& TheScene()
{
	static Scene s_xScene;
	return s_xScene;
}

void BM_RagdollsFalling(benchmark::State& rxState)
{
	Scene& rxScene = TheScene();
	u32 uStep = 20;
	for (auto _ : rxState)
	{
		if (uStep == 20)
		{
			rxState.PauseTiming();
			rxScene.Drop();
			uStep = 0;
			rxState.ResumeTiming();
		}
		Scene::Step();
		++uStep;
	}
	rxState.counters["contacts"] = double(rxScene.NodesInContact());
}
BENCHMARK(BM_RagdollsFalling)->Unit(benchmark::kMicrosecond);

void BM_RagdollsLying(benchmark::State& rxState)
{
	Scene& rxScene = TheScene();
	rxScene.Drop();
	for (u32 i = 0; i < 200; ++i)
	{
		rxScene.KeepAwake();
		Scene::Step();
	}
	for (auto _ : rxState)
	{
		rxScene.KeepAwake();
		Scene::Step();
	}
	rxState.counters["contacts"] = double(rxScene.NodesInContact());
}
BENCHMARK(BM_RagdollsLying)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
