// The movement systems of 40 players with the playable characters' default move graph (the climbing
// moves on ladders, ledges and poles with the exit jump, the jumps, landings and falls, the melee
// combo, the reactions, the use and the revive) among 200 attractors: 40 ladders, one in front of
// each player, and 80 ledges and 80 poles between them. The players carry the character fixture's
// model and table and stand on the floor. One iteration of the first benchmark is one frame's Update of
// all 40 standing idle (the cache refill and every initial move offered and declining); of the second,
// of all 40 climbing their ladders with the stick held up, after two seconds of frames with their
// models' clips advancing have taken them onto the ladders. Each reports the time per player in the
// per_item counter.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Bench/Bench_TempDisc.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClimbingMoveSet.h"
#include "Tools/Lib/Tool_AttractorBuilder.h"
#include "Tools/Lib/Tool_CharacterFixture.h"
#include "Tools/Lib/Tool_ClimbingCourse.h"

namespace
{
constexpr u32 kuPlayers = 40;
constexpr u32 kuAttractors = 200;
const Kelvo_Collision_Box g_xBody(-0.4f, 0.4f, -1.8f, 0.0f, -0.4f, 0.4f);
typedef Kelvo_Vector_3 V;

void Handler(const Kelvo_Message*) {}

class Player : public Vand_ClientEntity_Player
{
public:
	explicit Player(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK)
	{
		m_bClientControlsShapeSkinAndAnim = true;
		m_pxMovementSystem = new Vand_Movement_System(this);
		// The player's default move graph; its climbing moves by class.
		m_pxClimbing = std::make_unique<Vand_ClimbingMoveSet>(*this);
	}
	std::unique_ptr<Vand_ClimbingMoveSet> m_pxClimbing;
};

// The systems the players' moves run over, the fixture's character loaded from a disc of its own, and
// the players standing 0.3 m before their ladders (8 by 5, 3 m apart, 40 m high), facing them, posed once as
// drawing leaves them.
struct World
{
	World()
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Physics_System::Reset();
		Kelvo_Network::Initialise(false, true, Handler, Handler, 2, 2, 1, nullptr);
		Kelvo_Attractor_System::Initialise();
		Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
		Tool_ChunkWriter xFile;
		Tool_CharacterFixture::Write(xFile);
		Tool_WriteFile(m_xDisc.m_xRoot + "/climbers.klv", xFile.EndID().Data());
		LoadKelvoFile("climbers.klv");
		const Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID(Tool_CharacterFixture::kszTable));
		typedef Tool_ClimbingCourse C;
		u32 uNext = 0;
		for (u32 a = 0; a < kuPlayers; ++a)
		{
			const f32 x = f32(a % 8) * 3.0f, z = f32(a / 8) * 3.0f;
			m_axAttractors[uNext] = Tool_AttractorBuilder::Make(uNext + 1, C::kuLadderType, V(x, 0, z + 2), V(x, -40, z + 2), 0.5f, V(0, 0, -1));
			++uNext;
		}
		while (uNext < kuAttractors)
		{
			const u32 i = uNext - kuPlayers;
			const f32 x = f32(i % 16) * 1.5f + 1.0f, z = f32(i / 16) * 1.5f + 0.7f;
			m_axAttractors[uNext] = i % 2 ? Tool_AttractorBuilder::Make(uNext + 1, C::kuLedgeType, V(x - 0.6f, -2.5f, z), V(x + 0.6f, -2.5f, z), 0.5f, V(0, 0, -1))
										  : Tool_AttractorBuilder::Make(uNext + 1, C::kuPoleType, V(x, 0, z), V(x, -4, z), 0.3f, V(0, 0, -1));
			++uNext;
		}
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axAttractors, kuAttractors);
		for (u32 a = 0; a < kuPlayers; ++a)
		{
			auto* pxPlayer = new Player(7000 + a);
			pxPlayer->SetSkin(Kelvo_GetHashID(Tool_CharacterFixture::kszSkin));
			pxPlayer->m_pxAnimTable = pxTable;
			pxPlayer->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
			pxPlayer->m_pxDynamicObject->SetCollisionObject(&g_xBody);
			const V xAt(f32(a % 8) * 3.0f, 0.0f, f32(a / 8) * 3.0f + 1.7f);
			const Kelvo_Matrix_3x3 xFacing(1, 0, 0, 0, 1, 0, 0, 0, 1);
			pxPlayer->m_pxDynamicObject->TeleportTo(xAt);
			// Standing on the floor, as the body's last step left it (no step runs here).
			pxPlayer->m_pxDynamicObject->m_pxRigidBodyInstance->m_bIsInContactWithFloor = true;
			pxPlayer->Kelvo_Entity_Renderable::TeleportTo(xAt, xFacing);
			if (Kelvo_Animation* pxModel = pxPlayer->GetModelAnimation())
			{
				pxModel->UpdateTimers(-1.0f, false);
				pxModel->Render(xAt, xFacing,
								Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen | Kelvo_Hierarchy_System::kuRenderFlagBonesOnly);
			}
			m_apxPlayers[a] = pxPlayer;
		}
	}
	~World()
	{
		Kelvo_Entity_System::Reset();
		Kelvo_Attractor_System::Shutdown();
		Kelvo_Physics_System::Reset();
		Kelvo_Network::Shutdown();
		Kelvo_ClassifiedList_System::Shutdown();
		Kelvo_AnimTable_System::Reset();
		Kelvo_Animation_System::Reset();
		Kelvo_FileAccess::Shutdown();
	}
	// The stick of every player: pushed up (toward the ladders, +Z) or left alone.
	void Stick(bool bUp)
	{
		for (Player* pxPlayer : m_apxPlayers)
		{
			pxPlayer->m_xControlDirection = Kelvo_Vector_2(0.0f, bUp ? 1.0f : 0.0f);
			pxPlayer->m_fControlSpeed = bUp ? 1.0f : 0.0f;
			pxPlayer->m_xWorldspaceControlDir = V(0, 0, bUp ? 1.0f : 0.0f);
		}
	}
	void Frame()
	{
		for (Player* pxPlayer : m_apxPlayers)
			pxPlayer->m_pxMovementSystem->Update();
	}
	Bench_TempDisc m_xDisc{"climbing"};
	Kelvo_Attractor_Compiled m_axAttractors[kuAttractors];
	Player* m_apxPlayers[kuPlayers] = {};
};

void PerPlayer(benchmark::State& rxState)
{
	rxState.counters["per_item"] =
		benchmark::Counter(f64(rxState.iterations()) * kuPlayers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Climbing_IdleFrame(benchmark::State& rxState)
{
	World xWorld;
	xWorld.Stick(false);
	for (auto _ : rxState)
		xWorld.Frame();
	const Vand_Movement_System& rxFirst = *xWorld.m_apxPlayers[0]->GetMovementSystem();
	for (Player* pxPlayer : xWorld.m_apxPlayers)
		if (const Vand_Move* pxMove = pxPlayer->m_pxMovementSystem->GetCurrentMove())
		{
			rxState.SkipWithError((std::string("an idle player started ") + pxMove->GetName()).c_str());
			return;
		}
	if (rxFirst.GetNumCachedAttractors() < 2)
		rxState.SkipWithError("the first player caches too few attractors");
	rxState.counters["cached"] = rxFirst.GetNumCachedAttractors();
	PerPlayer(rxState);
}
BENCHMARK(BM_Climbing_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_Climbing_ClimbFrame(benchmark::State& rxState)
{
	World xWorld;
	xWorld.Stick(true);
	// Up to the ladders, onto them and climbing.
	for (int i = 0; i < 120; ++i)
	{
		for (Player* pxPlayer : xWorld.m_apxPlayers)
			if (Kelvo_Animation* pxModel = pxPlayer->GetModelAnimation())
			{
				pxModel->UpdateTimers(Kelvo_Timers::s_fGameTime, true);
				pxModel->UpdateBoundingBox(pxPlayer->GetCurrentPosition(), pxPlayer->GetCurrentOrientation());
			}
		xWorld.Frame();
	}
	for (Player* pxPlayer : xWorld.m_apxPlayers)
		if (pxPlayer->m_pxMovementSystem->GetCurrentMove() != pxPlayer->m_pxClimbing->m_pxLadderClimbUp)
		{
			const Vand_Move* pxMove = pxPlayer->m_pxMovementSystem->GetCurrentMove();
			rxState.SkipWithError((std::string("a player is not climbing its ladder: ") + (pxMove ? pxMove->GetName() : "-")).c_str());
			return;
		}
	for (auto _ : rxState)
		xWorld.Frame();
	for (Player* pxPlayer : xWorld.m_apxPlayers)
		if (pxPlayer->m_pxMovementSystem->GetCurrentMove() != pxPlayer->m_pxClimbing->m_pxLadderClimbUp)
			rxState.SkipWithError("a player stopped climbing");
	PerPlayer(rxState);
}
BENCHMARK(BM_Climbing_ClimbFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
