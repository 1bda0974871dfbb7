// The game's interactive and physics objects on their hot paths, on the demo disc's playable level
// started as the state machine starts it with one local player (Tovik, owned by 1000, standing still).
// - The use choice, in microseconds per player per frame: 0, 10, 100 or 500 interactive objects made
//   as the game makes them at run time, active, of priorities 1 to 3, spread over 24 m around the
//   player (so some are within their 5 m reach and most are not), each use origin facing the way he
//   faces (the heading test passes, the reach decides), one in eight for Jorv alone (so Tovik is
//   refused with a hint). A frame is the server player's own update (its use-target walk among the
//   rest), 0 objects giving the rest's cost.
// - 2,000 hand-pickable game physics objects with dynamic bodies standing in a grid (the physics
//   world is not stepped, so every frame does the same work): one iteration runs each object's
//   Update, with the bodies kept awake (the hand's checks and the wake-or-freeze test over the
//   collision reports) or once they have frozen at rest (their first Update froze them and re-blocked
//   their links; then only the hand's checks); or the end-of-frame client-update cycle, in which each
//   fills its 80-byte update and its twin, made from its first one, takes it (the level's own
//   entities' updates included).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Bench/Bench_GameLevel.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ServerEntity_Interactive.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ClientEntity_PhysicsObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

namespace
{
using namespace Bench_GameLevel;
constexpr u32 kuPhysicsObjects = 2000;
constexpr u32 kuWarmUpFrames = 30;
constexpr u32 kuJorvOnly = 0x01;

// The level with its one player; null when the level start gave none.
Vand_ServerEntity_Player* StartWithPlayer()
{
	StartUp();
	StartLevel(1);
	Vand_ServerEntity_Player* pxPlayer = Vand_ServerEntity_Player::FindPlayer(2000);
	return pxPlayer && pxPlayer->m_uOwnerGUID == 1000 ? pxPlayer : nullptr;
}

// The objects leave with the level: the entity reset deletes them.
void BM_InteractiveObjects_UseChoice(benchmark::State& rxState)
{
	Vand_ServerEntity_Player* pxPlayer = StartWithPlayer();
	if (!pxPlayer)
	{
		EndLevel();
		return rxState.SkipWithError("the level start gave no owned player");
	}
	const u32 uObjects = u32(rxState.range(0));
	const Kelvo_Vector_3 xAt = pxPlayer->GetPosition();
	const f32 fFacing = Vand_ServerEntity_Interactive::HeadingOf(pxPlayer->GetOrientation());
	const Kelvo_Matrix_3x3 xIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);
	u32 uInReach = 0;
	for (u32 i = 0; i < uObjects; ++i)
	{
		Vand_ServerEntity_Interactive* pxObject = Vand_ServerEntity_Interactive::Create();
		const f32 fAngle = 2.39996f * f32(i);
		const f32 fDistance = 12.0f * std::sqrt(f32(i) / f32(uObjects));
		pxObject->TeleportTo(xAt + Kelvo_Vector_3(std::sin(fAngle) * fDistance, 0.0f, std::cos(fAngle) * fDistance), xIdentity,
							 false);
		pxObject->m_fOriginAngle = fFacing;
		pxObject->m_uPriority = 1 + i % 3;
		if (i % 8 == 7)
			pxObject->m_uVandrels = kuJorvOnly;
		pxObject->SetActive(true);
		uInReach += pxObject->IsInUseArea(pxPlayer) ? 1 : 0;
	}
	for (u32 f = 0; f < kuWarmUpFrames; ++f)
	{
		pxPlayer->Update();
		EndOfPass();
	}
	for (auto _ : rxState)
	{
		pxPlayer->Update();
		EndOfPass();
	}
	rxState.counters["in_reach"] = uInReach;
	rxState.counters["use_target_found"] = pxPlayer->m_uUseGuid != Kelvo_Entity::NO_GUID;
	EndLevel();
}
BENCHMARK(BM_InteractiveObjects_UseChoice)->Arg(0)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

struct PhysicsObjects
{
	PhysicsObjects()
	{
		m_bReady = StartWithPlayer() != nullptr;
		const Kelvo_Matrix_3x3 xIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);
		for (u32 i = 0; i < kuPhysicsObjects && m_bReady; ++i)
		{
			Vand_ServerEntity_PhysicsObject* pxObject = Vand_ServerEntity_PhysicsObject::Create();
			pxObject->TeleportTo(Kelvo_Vector_3(-40.0f + 2.0f * f32(i % 40), -1.0f, -50.0f + 2.0f * f32(i / 40)), xIdentity, false);
			pxObject->SetCanBePickedUpByHandOfZantor(true);
			m_apxObjects.push_back(pxObject);
		}
		EndOfPass();
	}
	~PhysicsObjects() { EndLevel(); }
	// Every object's twin made from its first update.
	bool TwinsMade() const
	{
		for (const Vand_ServerEntity_PhysicsObject* px : m_apxObjects)
			if (!Vand_ClientEntity_PhysicsObject::FindObject(px->GetGuid()))
				return false;
		return m_bReady;
	}
	bool m_bReady = false;
	std::vector<Vand_ServerEntity_PhysicsObject*> m_apxObjects;
};

// Argument: 1 for the bodies kept awake, 0 for the bodies frozen at rest.
void BM_GamePhysicsObjects_Update(benchmark::State& rxState)
{
	PhysicsObjects xObjects;
	if (!xObjects.m_bReady)
		return rxState.SkipWithError("the level start gave no owned player");
	const bool bAwake = rxState.range(0) != 0;
	for (Vand_ServerEntity_PhysicsObject* px : xObjects.m_apxObjects)
		bAwake ? px->m_pxDynamicObject->WakeUp() : px->Update();
	for (auto _ : rxState)
		for (Vand_ServerEntity_PhysicsObject* px : xObjects.m_apxObjects)
			px->Update();
	rxState.SetItemsProcessed(rxState.iterations() * kuPhysicsObjects);
	u32 uFrozen = 0;
	for (const Vand_ServerEntity_PhysicsObject* px : xObjects.m_apxObjects)
		uFrozen += px->m_pxDynamicObject && px->m_pxDynamicObject->m_eType != KELVO_PHYSICS_OBJECT_DYNAMIC ? 1 : 0;
	rxState.counters["frozen"] = uFrozen;
}
BENCHMARK(BM_GamePhysicsObjects_Update)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_GamePhysicsObjects_ClientUpdates(benchmark::State& rxState)
{
	PhysicsObjects xObjects;
	if (!xObjects.TwinsMade())
		return rxState.SkipWithError("the objects' twins were not made");
	for (auto _ : rxState)
		Kelvo_Entity_System::GetClientUpdates(true);
	rxState.SetItemsProcessed(rxState.iterations() * kuPhysicsObjects);
}
BENCHMARK(BM_GamePhysicsObjects_ClientUpdates)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
