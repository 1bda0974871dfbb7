// The server actors' frame: 64 playable-type actors with actor bodies run their Update (timers, the
// health-recharge test, the respawn-point test of every frame), eight of them in a lasting melee
// attack whose fan walks 2,000 other physical objects each frame. One iteration is one frame of the 64
// updates. The physics is not stepped, so the bodies touch no floor and the respawn test stops at the
// contact check: the figure is the actors' own work, the fans' walk most of it.
#include <benchmark/benchmark.h>

#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicsObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

namespace
{
constexpr u32 kuActors = 64;
constexpr u32 kuFighters = 8;
constexpr u32 kuObjects = 2000;
const Kelvo_Collision_Box g_xCube(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);

void Handler(const Kelvo_Message*) {}

// A physical object the fans walk past: out of reach, not destructible.
class Crate : public Kelvo_ServerEntity_PhysicsObject, public Vand_ServerEntity_PhysicalObject
{
public:
	Crate() : Kelvo_Entity_Server(NO_GUID), Kelvo_ServerEntity_PhysicalObject(-1) { Classification = 0x803F; }
	bool HandleMessage(const Kelvo_Message* pxMsg) override { return Vand_ServerEntity_PhysicalObject::HandleMessage(pxMsg); }
	void Update() override { Vand_ServerEntity_PhysicalObject::Update(); }
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override
	{
		Vand_ServerEntity_PhysicalObject::InitialiseFromChunkBuffer(rxCursor);
	}
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override
	{
		Vand_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
	}
	u32 GetChunkBufferSize() override { return 0; }
	void FillInChunkBuffer(char*&) override {}
	void MakeClientUpdateMessage() override { Vand_ServerEntity_PhysicalObject::MakeClientUpdateMessage(); }
};

void BM_Actors_UpdateWithMelee(benchmark::State& rxState)
{
	Kelvo_ClassifiedList_System::Initialise();
	Kelvo_Entity_System::Initialise();
	Kelvo_Physics_System::Reset();
	Kelvo_Network::Initialise(false, true, Handler, Handler, 2, 2, 1, nullptr);
	const f32 fSavedSlice = Kelvo_Timers::s_fGameTime;
	Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
	for (u32 i = 0; i < kuObjects; ++i)
	{
		auto* pxCrate = new Crate;
		pxCrate->SetupPhysicsObject(KELVO_PHYSICS_OBJECT_STATIC, false);
		pxCrate->m_pxDynamicObject->SetCollisionObject(&g_xCube);
		pxCrate->m_pxDynamicObject->TeleportTo(Kelvo_Vector_3(100.0f + f32(i % 50) * 2.0f, -0.5f, f32(i / 50) * 2.0f));
	}
	Vand_ServerEntity_Actor* apxActors[kuActors];
	for (u32 i = 0; i < kuActors; ++i)
	{
		auto* pxActor = new Vand_ServerEntity_Actor;
		pxActor->m_eCharacterType = VAND_CHARACTER_TYPE_TOVIK;
		pxActor->m_fInitialHealth = 100.0f;
		pxActor->m_fHealth = 50.0f;
		pxActor->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		pxActor->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
		pxActor->m_pxDynamicObject->SetCollisionObject(&g_xCube);
		pxActor->m_pxDynamicObject->TeleportTo(Kelvo_Vector_3(f32(i % 8) * 3.0f, 0.0f, f32(i / 8) * 3.0f));
		apxActors[i] = pxActor;
	}
	Vand_Message_Actor_BeginMeleeAttack xAttack{};
	xAttack.m_fDamage = 0.0f;
	xAttack.m_fRange = 2.0f;
	xAttack.m_fHeight = 2.0f;
	xAttack.m_fHalfAngleWidth = 0.8f;
	for (u32 i = 0; i < kuFighters; ++i)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_ServerEntity_Actor::MSG_BEGIN_MELEE, sizeof(xAttack), 0, &xAttack);
		apxActors[i]->HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
	}
	for (auto _ : rxState)
	{
		for (Vand_ServerEntity_Actor* pxActor : apxActors)
			pxActor->Update();
		benchmark::DoNotOptimize(apxActors[0]->m_uNumValidRespawnFrames);
	}
	rxState.SetItemsProcessed(rxState.iterations() * kuActors);
	if (!apxActors[0]->m_pxStoredMeleeData)
		rxState.SkipWithError("the melee attack did not last");
	Kelvo_Timers::s_fGameTime = fSavedSlice;
	Kelvo_Entity_System::Reset();
	Kelvo_Physics_System::Reset();
	Kelvo_Network::Shutdown();
	Kelvo_ClassifiedList_System::Shutdown();
}
BENCHMARK(BM_Actors_UpdateWithMelee)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
