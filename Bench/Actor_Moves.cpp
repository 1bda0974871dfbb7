// The movement systems of 40 idle client actors, each with a body and eight initial moves that query
// the attractor cache (a filtered, sorted query of one type each) and decline, among 200 attractors
// laid over the actors' ground: one iteration of the first benchmark is one frame's Update of all 40
// (the cache refill and the eight offers); the second times one filtered, sorted query of a full cache.
// The third is one frame of 40 actors climbing ladders in an attractor move that holds a marker of
// their model (a grip on the neck bone) on the ladder's axis: each frame's velocity correction reads the
// marker in the world and its position correction reads it in the model and turns it by the move's
// orientation. Each reports the time per actor or per query in the per_item counter.
#include <benchmark/benchmark.h>

#include <cmath>

#include "Bench/Bench_TempDisc.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Tools/Lib/Tool_AttractorBuilder.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{
constexpr u32 kuActors = 40;
constexpr u32 kuMovesPerActor = 8;
constexpr u32 kuAttractors = 200;
constexpr u32 kuTypes = 4;
const Kelvo_Collision_Box g_xBody(-0.4f, 0.4f, -1.8f, 0.0f, -0.4f, 0.4f);

void Handler(const Kelvo_Message*) {}

bool Enabled(const Kelvo_Attractor_Compiled* pxAttractor) { return (pxAttractor->m_uID & 3) != 0; }
// Nearest the querying actor first.
int ByDistance(const void* pvA, const void* pvB)
{
	const Kelvo_Vector_3& xAt = Vand_Movement_System::GetCallbackActor()->GetCurrentPosition();
	const auto* pxA = *static_cast<const Kelvo_Attractor_Compiled* const*>(pvA);
	const auto* pxB = *static_cast<const Kelvo_Attractor_Compiled* const*>(pvB);
	const f32 fA = (pxA->m_axNodes[0].m_xPosition - xAt).MagnitudeSquared();
	const f32 fB = (pxB->m_axNodes[0].m_xPosition - xAt).MagnitudeSquared();
	return fA < fB ? -1 : (fA > fB ? 1 : 0);
}

class Walker : public Vand_ClientEntity_Actor
{
public:
	explicit Walker(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid) {}
};

// An initial move that looks for an attractor of its type and declines.
class Seeker : public Vand_Move
{
public:
	Seeker(Vand_Movement_System* pxSystem, u32 uID, u32 uType) : Vand_Move(pxSystem, uID), m_uType(uType) {}
	bool ShouldStart(const Vand_Msg_Move_Start*) override
	{
		m_uFound += m_pxParentSystem->GetBestCachedAttractor(m_uType, Enabled, ByDistance) ? 1 : 0;
		return false;
	}
	u32 m_uType;
	u32 m_uFound = 0;
};

// The systems the actors' moves run over.
struct Systems
{
	Systems()
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Physics_System::Reset();
		Kelvo_Network::Initialise(false, true, Handler, Handler, 2, 2, 1, nullptr);
		Kelvo_Attractor_System::Initialise();
	}
	~Systems()
	{
		Kelvo_Entity_System::Reset();
		Kelvo_Attractor_System::Shutdown();
		Kelvo_Physics_System::Reset();
		Kelvo_Network::Shutdown();
		Kelvo_ClassifiedList_System::Shutdown();
	}
};

struct World : Systems
{
	World()
	{
		// Ladders and ledges in rows over the 8 by 5 grid of actors, 3 m apart.
		for (u32 i = 0; i < kuAttractors; ++i)
		{
			const f32 x = f32(i % 20) * 1.0f + 0.2f, z = f32(i / 20) * 1.2f + 0.3f;
			m_axAttractors[i] = Tool_AttractorBuilder::Make(i + 1, 0x100 + i % kuTypes, Kelvo_Vector_3(x, 0.0f, z),
															Kelvo_Vector_3(x, -3.0f, z), 0.4f);
		}
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axAttractors, kuAttractors);
		for (u32 a = 0; a < kuActors; ++a)
		{
			auto* pxActor = new Walker(5000 + a);
			pxActor->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
			pxActor->m_pxDynamicObject->SetCollisionObject(&g_xBody);
			const Kelvo_Vector_3 xAt(f32(a % 8) * 3.0f, 0.0f, f32(a / 8) * 3.0f);
			pxActor->m_pxDynamicObject->TeleportTo(xAt);
			pxActor->Kelvo_Entity_Renderable::TeleportTo(xAt, Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
			pxActor->m_pxMovementSystem = new Vand_Movement_System(pxActor);
			for (u32 m = 0; m < kuMovesPerActor; ++m)
				pxActor->m_pxMovementSystem->AddInitialMove(
					new Seeker(pxActor->m_pxMovementSystem, 0x1000 + m, 0x100 + m % kuTypes));
			m_apxActors[a] = pxActor;
		}
	}
	Kelvo_Attractor_Compiled m_axAttractors[kuAttractors];
	Walker* m_apxActors[kuActors];
};

void BM_Moves_IdleFrame(benchmark::State& rxState)
{
	World xWorld;
	for (auto _ : rxState)
		for (Walker* pxActor : xWorld.m_apxActors)
			pxActor->m_pxMovementSystem->Update();
	const Vand_Movement_System& rxFirst = *xWorld.m_apxActors[0]->m_pxMovementSystem;
	if (rxFirst.GetNumCachedAttractors() < 4 || rxFirst.GetCurrentMove())
		rxState.SkipWithError("the first actor caches too few attractors or started a move");
	rxState.counters["cached"] = rxFirst.GetNumCachedAttractors();
	rxState.counters["per_item"] =
		benchmark::Counter(f64(rxState.iterations()) * kuActors, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Moves_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_Moves_FilteredSortedQuery(benchmark::State& rxState)
{
	World xWorld;
	Vand_Movement_System& rxMoves = *xWorld.m_apxActors[9]->m_pxMovementSystem;
	rxMoves.Update();
	u32 uType = 0;
	for (auto _ : rxState)
	{
		const Kelvo_Attractor_Compiled** ppxFound = nullptr;
		u32 uCount = 0;
		rxMoves.GetCachedAttractors(0x100 + (uType++ % kuTypes), Enabled, ByDistance, &ppxFound, &uCount);
		benchmark::DoNotOptimize(uCount);
	}
	rxState.counters["cached"] = rxMoves.GetNumCachedAttractors();
	rxState.counters["per_item"] =
		benchmark::Counter(f64(rxState.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Moves_FilteredSortedQuery)->Unit(benchmark::kMicrosecond);

// A climb: an attractor move on the actor's own ladder, looping its clip, holding the grip on the axis.
class Climb : public Vand_Move_Attractor
{
public:
	Climb(Vand_Movement_System* pxSystem, u32 uLadder) : Vand_Move_Attractor(pxSystem, Kelvo_GetHashID("Bench_Climb")), m_uLadder(uLadder)
	{
		SetMoveFlag(kuLoopAnim, true);
		SetAttractorMoveFlag(kuCorrectToAttractorLine, true);
		m_uOffsetMarkerID = Kelvo_GetHashID("grip");
	}
	bool ShouldStart(const Vand_Msg_Move_Start*) override
	{
		SetPendingAttractor(m_uLadder);
		return true;
	}
	u32 m_uLadder;
};

// 40 actors on their own ladders (8 by 5, 3 m apart, each 4 m high), off the axis by up to 0.3 m and
// turned to it by up to 40 degrees, their models posed once as drawing leaves them.
struct ClimbWorld : Systems
{
	ClimbWorld()
	{
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::WriteSkin(xFile, Tool_HierarchySamples::RigSkin("climber"));
		Tool_HierarchyWriter::Marker xGrip;
		xGrip.m_xName = "grip";
		xGrip.m_iBone = 2;
		xGrip.m_xPosition = Kelvo_Vector_3(0.0f, -0.2f, 0.3f);
		Tool_HierarchyWriter::WriteMarkerPoints(xFile, "climber", {xGrip});
		Tool_HierarchyWriter::WriteAnim(xFile, 14, Tool_HierarchySamples::Clip("climb", 5, 4));
		Tool_WriteFile(m_xDisc.m_xRoot + "/climbers.klv", xFile.EndID().Data());
		LoadKelvoFile("climbers.klv");
		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.AddNewTable(Kelvo_GetHashID("climber"), 1, 1);
		pxTable->WriteEntry(0, 0, 0, Kelvo_GetHashID("climb"));
		pxTable->m_uNoOfWeaponStates = 1;
		for (u32 a = 0; a < kuActors; ++a)
		{
			const f32 x = f32(a % 8) * 3.0f, z = f32(a / 8) * 3.0f;
			m_axLadders[a] = Tool_AttractorBuilder::Make(a + 1, 0x100, Kelvo_Vector_3(x, 0.0f, z + 0.5f),
														 Kelvo_Vector_3(x, -4.0f, z + 0.5f), 0.6f, Kelvo_Vector_3(0.0f, 0.0f, -1.0f));
		}
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axLadders, kuActors);
		for (u32 a = 0; a < kuActors; ++a)
		{
			auto* pxActor = new Walker(6000 + a);
			pxActor->m_bClientControlsShapeSkinAndAnim = true;
			pxActor->SetSkin(Kelvo_GetHashID("climber"));
			pxActor->m_pxAnimTable = pxTable;
			const Kelvo_Vector_3 xAt(f32(a % 8) * 3.0f + 0.3f * f32(a % 3) - 0.3f, -1.0f, f32(a / 8) * 3.0f);
			Kelvo_Matrix_3x3 xFacing;
			Kelvo_Euler_3(0.0f, 0.35f * f32(a % 5) - 0.7f, 0.0f).ToMatrix(xFacing);
			pxActor->Kelvo_Entity_Renderable::TeleportTo(xAt, xFacing);
			Kelvo_Animation* pxModel = pxActor->GetModelAnimation();
			if (!pxModel)
				continue;
			pxModel->UpdateTimers(-1.0f, false);
			pxModel->Render(xAt, xFacing,
							Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen | Kelvo_Hierarchy_System::kuRenderFlagBonesOnly);
			pxActor->m_pxMovementSystem = new Vand_Movement_System(pxActor);
			pxActor->m_pxMovementSystem->AddInitialMove(new Climb(pxActor->m_pxMovementSystem, a + 1));
			m_apxActors[a] = pxActor;
		}
	}
	~ClimbWorld()
	{
		Kelvo_Entity_System::Reset();
		Kelvo_AnimTable_System::Reset();
		Kelvo_Animation_System::Reset();
		Kelvo_FileAccess::Shutdown();
	}
	Bench_TempDisc m_xDisc{"climbers"};
	Kelvo_Attractor_Compiled m_axLadders[kuActors];
	Walker* m_apxActors[kuActors] = {};
};

void BM_Moves_AttractorMarkerFrame(benchmark::State& rxState)
{
	ClimbWorld xWorld;
	for (Walker* pxActor : xWorld.m_apxActors)
		if (!pxActor)
		{
			rxState.SkipWithError("an actor has no model");
			return;
		}
	for (auto _ : rxState)
		for (Walker* pxActor : xWorld.m_apxActors)
			pxActor->m_pxMovementSystem->Update();
	// Each actor climbs, pulled toward its ladder, with its grip (not its root) on the axis.
	for (u32 a = 0; a < kuActors; ++a)
	{
		const Walker* pxActor = xWorld.m_apxActors[a];
		const Vand_Movement_System& rxMoves = *pxActor->m_pxMovementSystem;
		const Vand_Move* pxMove = rxMoves.GetCurrentMove();
		Kelvo_Vector_3 xGrip;
		if (!pxMove || pxMove->GetHash() != Kelvo_GetHashID("Bench_Climb") ||
			!pxActor->GetModelAnimation()->GetMarkerLocationFromHash(Kelvo_GetHashID("grip"), &xGrip, nullptr, true))
		{
			rxState.SkipWithError("an actor is not climbing or its grip is not found");
			return;
		}
		// Standing where the move puts it, the grip is on the ladder's axis.
		xGrip += rxMoves.GetMovePosition() - pxActor->GetCurrentPosition();
		const Kelvo_Vector_3 xAxis = xWorld.m_axLadders[a].m_axNodes[0].m_xPosition;
		if (std::fabs(xGrip.x - xAxis.x) > 1e-3f || std::fabs(xGrip.z - xAxis.z) > 1e-3f)
		{
			rxState.SkipWithError("a grip is off its ladder's axis");
			return;
		}
	}
	rxState.counters["per_item"] =
		benchmark::Counter(f64(rxState.iterations()) * kuActors, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Moves_AttractorMarkerFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
