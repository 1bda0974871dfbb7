// The first character rolling, in microseconds:
// - BM_Tovik_RollingFrame: one frame of the demo level's Tovik as the fat ball under full stick (owned
//   by 1000, toggle mode 2 keeping him rolling, calories unlimited): the input, the client half's frame
//   with the ball's dynamics and its 36-byte command, which the server half handles at once, then the
//   server half's frame and its 172-byte client update, which the client half handles at once. The
//   physics world is not stepped, so that every frame does the same work.
// - BM_Tovik_DealTovikballDamage: the rolling ball's contact damage over 100 or 1000 client physical
//   objects wearing Tovik's skin, spread over 40 m around him (a few within the 4 m radius, whose
//   damage messages go out).
// After the warm-up the engine heap's allocations are counted over the measured iterations (the
// message layer takes its records from its pool, so none are expected): heap_allocs_per_iteration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Bench/Bench_GameLevel.h"
#include "Bench/Bench_HeapCount.h"
#include "Host/WPAD/Host_WPAD.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

namespace
{
using namespace Bench_GameLevel;
constexpr u32 kuWarmUpFrames = 120;
constexpr u32 kuFirstTarget = 43000;
constexpr f32 kfSlamRadius = 4.0f;

struct Scene
{
	Scene()
	{
		StartUp();
		Host_WPADUseScriptText("0 0 on stick=0,1\n", u32(Host_TimeFramesCompleted()));
		StartLevel(1);
		m_pxClient = dynamic_cast<Vand_ClientEntity_Tovik*>(Vand_ClientEntity_Player::FindPlayer(2000));
		m_pxServer = dynamic_cast<Vand_ServerEntity_Tovik*>(Vand_ServerEntity_Player::FindPlayer(2000));
		m_pxLocal = Vand_Player::FindPlayer(1000);
		if (!m_pxClient || !m_pxServer || !m_pxLocal)
			return;
		m_pxServer->m_iTovikballToggleControl = 2;
		m_pxServer->m_iTovikballCalorieControl = 2;
		for (u32 f = 0; f < kuWarmUpFrames; ++f)
			Frame();
	}
	bool Ready() const
	{
		return m_pxClient && m_pxServer && m_pxLocal && m_pxServer->m_uOwnerGUID == 1000 &&
			   m_pxClient->m_eBallState == VAND_TOVIK_FAT_BALL;
	}
	// Why the scene is not ready, for the error line.
	std::string Why() const
	{
		if (!m_pxClient || !m_pxServer || !m_pxLocal)
			return "no Tovik 2000 or local player 1000 (is the demo disc built?)";
		return "owner " + std::to_string(m_pxServer->m_uOwnerGUID) + ", server form " + std::to_string(m_pxServer->m_eBallState) +
			   ", client form " + std::to_string(m_pxClient->m_eBallState);
	}
	void Frame()
	{
		Kelvo_Input::Update();
		Kelvo_ControlManager::Update();
		m_pxLocal->UpdateControlData();
		m_pxClient->Update();
		m_pxServer->Update();
		m_pxServer->MakeClientUpdateMessage();
		EndOfPass();
	}

	Vand_ClientEntity_Tovik* m_pxClient = nullptr;
	Vand_ServerEntity_Tovik* m_pxServer = nullptr;
	Vand_Player* m_pxLocal = nullptr;
};

// A client physical object wearing the skin, standing still.
class Target : public Vand_ClientEntity_PhysicalObject
{
public:
	Target(u32 uGuid, u32 uSkin, const Kelvo_Vector_3& xAt) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_PhysicalObject(uGuid)
	{
		GetShapeInstance().SetAnimationPointer(new Kelvo_Animation(uSkin));
		Kelvo_Entity_Renderable::TeleportTo(xAt, Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	}
	void Render() override {}
};

void BM_Tovik_RollingFrame(benchmark::State& rxState)
{
	Scene xScene;
	if (!xScene.Ready())
		return rxState.SkipWithError(("the level start gave no owned, rolling Tovik: " + xScene.Why()).c_str());
	const u64 uAllocationsBefore = g_uAllocations;
	for (auto _ : rxState)
		xScene.Frame();
	const u64 uAllocations = g_uAllocations - uAllocationsBefore;
	rxState.counters["heap_allocs_per_iteration"] =
		Bench_HeapCounted() ? double(uAllocations) / double(rxState.iterations()) : -1.0;
	rxState.counters["control_speed"] = xScene.m_pxClient->m_fControlSpeed;
	rxState.counters["rolling"] = xScene.m_pxClient->m_eBallState == VAND_TOVIK_FAT_BALL;
}
BENCHMARK(BM_Tovik_RollingFrame)->Unit(benchmark::kMicrosecond);

// Argument: the number of client physical objects.
void BM_Tovik_DealTovikballDamage(benchmark::State& rxState)
{
	Scene xScene;
	if (!xScene.Ready())
		return rxState.SkipWithError(("the level start gave no owned, rolling Tovik: " + xScene.Why()).c_str());
	const Kelvo_Animation* pxModel = xScene.m_pxClient->GetShapeInstance().m_pxAnimation;
	const u32 uSkin = pxModel && pxModel->GetSkin() ? pxModel->GetSkin()->m_uNameHashID : 0;
	if (uSkin == 0)
		return rxState.SkipWithError("Tovik wears no skin");
	const Kelvo_Vector_3 xCentre = xScene.m_pxClient->GetCurrentPosition();
	const u32 uTargets = u32(rxState.range(0));
	std::vector<std::unique_ptr<Target>> apxTargets;
	for (u32 i = 0; i < uTargets; ++i)
	{
		const f32 fAngle = 2.39996f * f32(i);
		const f32 fDistance = 20.0f * std::sqrt(f32(i) / f32(uTargets));
		apxTargets.push_back(std::make_unique<Target>(
			kuFirstTarget + i, uSkin, xCentre + Kelvo_Vector_3(std::sin(fAngle) * fDistance, 0.0f, std::cos(fAngle) * fDistance)));
	}
	for (u32 i = 0; i < 10; ++i)
	{
		xScene.m_pxClient->DealTovikballDamage(kfSlamRadius);
		EndOfPass();
	}
	const u64 uAllocationsBefore = g_uAllocations;
	for (auto _ : rxState)
	{
		xScene.m_pxClient->DealTovikballDamage(kfSlamRadius);
		EndOfPass();
	}
	const u64 uAllocations = g_uAllocations - uAllocationsBefore;
	rxState.counters["heap_allocs_per_iteration"] =
		Bench_HeapCounted() ? double(uAllocations) / double(rxState.iterations()) : -1.0;
	apxTargets.clear();
}
BENCHMARK(BM_Tovik_DealTovikballDamage)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
