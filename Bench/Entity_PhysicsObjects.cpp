// Physics objects' client updates for one frame: 2,000 server physics objects with dynamic bodies, in
// the client-update list's mode always, each with its client twin on this machine. One iteration is
// the end-of-frame cycle: every server builds message 90 (its body's place and orientation as a
// quaternion, its model and flags), sends it, and its twin applies it (health, model, place with the
// velocity estimate, visibility, parent). The bodies stand still between frames.
#include <benchmark/benchmark.h>

#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicsObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicsObject.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
constexpr u32 kuPairs = 2000;
const Kelvo_Collision_Box g_xCube(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);

void Handler(const Kelvo_Message*) {}

class Level
{
public:
	Level()
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Physics_System::Reset();
		Kelvo_Network::Initialise(false, true, Handler, Handler, 2, 2, 1, nullptr);
		for (u32 i = 0; i < kuPairs; ++i)
		{
			auto* pxServer = new Kelvo_ServerEntity_PhysicsObject;
			pxServer->SetupPhysicsObject(KELVO_PHYSICS_OBJECT_DYNAMIC, false);
			pxServer->m_pxDynamicObject->SetCollisionObject(&g_xCube);
			pxServer->m_pxDynamicObject->TeleportTo(Kelvo_Vector_3(f32(i % 50) * 2.0f, -1.0f, f32(i / 50) * 2.0f));
			pxServer->m_fHealth = 1.0f;
			Kelvo_Entity_System::NextClientGuid = pxServer->GetGuid();
			new Kelvo_ClientEntity_PhysicsObject;
		}
		Kelvo_Entity_System::Update(); // sorts every entity into its classification
	}
	~Level()
	{
		Kelvo_Entity_System::Reset();
		Kelvo_Physics_System::Reset();
		Kelvo_Network::Shutdown();
	}
};

void BM_PhysicsObjects_ClientUpdates(benchmark::State& rxState)
{
	Level xLevel;
	for (auto _ : rxState)
		Kelvo_Entity_System::GetClientUpdates(true);
	rxState.SetItemsProcessed(rxState.iterations() * kuPairs);
}
BENCHMARK(BM_PhysicsObjects_ClientUpdates)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
