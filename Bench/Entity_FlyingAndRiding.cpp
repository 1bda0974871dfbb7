// The game's projectiles, see-saws and updrafts on their hot paths.
// - Projectiles: 200 stones in flight over the physics benchmarks' floor with its ramp and walls,
//   thrown at 15 m/s by a player at 20 hostile actors standing about the floor (lead and fall
//   allowance towards each), so that their bodies report touching the actors (damage, the person
//   sound) and hitting the floor and walls (the surface sound with its line of sight down to the
//   material). One iteration is one in-game frame: the message layer, every entity's update, the
//   physics step and the end-of-frame client updates; a stone that has ended (after 4 s, or asleep) is
//   thrown again in the same frame, so that 200 are always in flight.
// - See-saws: 100 planks 4 m long on their pivots 1 m above the floor, each with two boxes resting on
//   it (one of 1 kg near one end, one of 2 kg near the other), so that every see-saw finds its riders
//   in its collision reports each frame. "Frame": the whole in-game frame as above (the riders'
//   physics included); "Updates": only the see-saws' own updates over the reports the last step left.
// - Updrafts: GetTotalInfluence over 50 columns scattered over a 50 m square (2 m wide, 10 m high),
//   asked at 1,000 points of the square's volume, a tenth of them inside a column.
// Placements are drawn once from a fixed seed. The servers' client twins are not made (the message
// layer's handlers take nothing): these are the server's costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Bench/Bench_PhysicsWorld.h"
#include "Bench/Bench_SplitMix64.h"
#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ObjectCollisionReport.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Actor_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_ServerEntity_Projectile.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/SeeSaw/Vand_ServerEntity_SeeSaw.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Updraft/Vand_ServerEntity_Updraft.h"

namespace
{
typedef Kelvo_Vector_3 V;

constexpr u32 kuStones = 200;
constexpr u32 kuTargets = 20;
constexpr u32 kuSeeSaws = 100;
constexpr u32 kuUpdrafts = 50;
constexpr u32 kuSamples = 1000;
constexpr f32 kfThrowSpeed = 15.0f;

const Kelvo_Collision_Box g_xPlank(-2.0f, 2.0f, -0.2f, 0.0f, -0.5f, 0.5f);
const Kelvo_Collision_Box g_xRider(-0.3f, 0.3f, -0.6f, 0.0f, -0.3f, 0.3f);

void Handler(const Kelvo_Message*) {}

// The systems a level's entities run in, on the physics benchmarks' floor, in virtual time.
class Level
{
public:
	Level()
	{
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Physics_System::Reset();
		Kelvo_Network::Initialise(false, true, Handler, Handler, 2, 2, 1, nullptr);
		Kelvo_Timers::Initialise();
		Kelvo_Timers::s_fFrameRate = 60.0f;
		Bench_PhysicsWorld::Load();
	}
	~Level()
	{
		Kelvo_Entity_System::Reset();
		Kelvo_Physics_System::Reset();
		Kelvo_Network::Shutdown();
		Kelvo_ClassifiedList_System::Shutdown();
		Kelvo_Timers::Reset();
		Host_TimeSetVirtual(m_bWasVirtual);
	}
	Level(const Level&) = delete;
	Level& operator=(const Level&) = delete;

	// One in-game frame.
	static void Frame()
	{
		Host_TimeAdvance(HOST_TICKS_PER_FRAME);
		Kelvo_Timers::HandlePrimaryTimer();
		Kelvo_Network::Update();
		Kelvo_Entity_System::Update();
		Kelvo_Physics_System::Update();
		Kelvo_Network::EndOfFrameUpdate();
	}

private:
	bool m_bWasVirtual = false;
};

// An active actor of the side with a fat adult's body standing on the floor, facing +Z.
Vand_ServerEntity_Actor* MakeActor(u32 eAllegiance, f32 x, f32 z)
{
	auto* pxActor = new Vand_ServerEntity_Actor(Kelvo_Entity::NO_GUID);
	pxActor->m_eAllegiance = eAllegiance;
	pxActor->m_aeAllegianceReaction[VAND_ALLEGIANCE_ENEMY_TYPE_1] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	pxActor->m_fHealth = pxActor->m_fInitialHealth = 1.0e9f;
	pxActor->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
	pxActor->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
	pxActor->SetBBType(VAND_BB_TYPE_FAT_ADULT);
	pxActor->SetPosition(V(x, Bench_PhysicsWorld::FloorHeight(x, z), z));
	return pxActor;
}

class Thrower
{
public:
	Thrower() : m_xDraw{0x5EED0079u}
	{
		m_pxFirer = MakeActor(VAND_ALLEGIANCE_PLAYER, 25.0f, 2.0f);
		for (u32 i = 0; i < kuTargets; ++i)
			m_auTargets.push_back(MakeActor(VAND_ALLEGIANCE_ENEMY_TYPE_1, 5.0f + 40.0f * Draw(), 10.0f + 35.0f * Draw())->GetGuid());
	}
	f32 Draw() { return f32(m_xDraw.Uniform()); }
	// A stone from a point about the floor at one of the targets; its GUID.
	u32 Throw()
	{
		const f32 x = 3.0f + 44.0f * Draw(), z = 3.0f + 44.0f * Draw();
		Vand_Msg_CreateProjectile xLaunch{};
		xLaunch.m_eType = VAND_PROJECTILE_STONE;
		xLaunch.m_uTargetGuid = m_auTargets[m_uNext++ % kuTargets];
		xLaunch.m_xPosition.Set(V(x, Bench_PhysicsWorld::FloorHeight(x, z) - 1.5f, z));
		xLaunch.m_xDirection.Set(V(0.0f, 0.0f, 1.0f));
		xLaunch.m_fSpeed = kfThrowSpeed;
		xLaunch.m_fPower = 1.0f;
		const Vand_ServerEntity_Projectile* pxStone = Vand_ServerEntity_Projectile::CreateFromLaunch(xLaunch, m_pxFirer);
		return pxStone ? pxStone->GetGuid() : Kelvo_Entity::NO_GUID;
	}

private:
	Bench_SplitMix64 m_xDraw;
	Vand_ServerEntity_Actor* m_pxFirer = nullptr;
	std::vector<u32> m_auTargets;
	u32 m_uNext = 0;
};

// The damage messages the stones send, counted on their way to the actors.
u64 g_uHits = 0;
bool CountHit(const Kelvo_Message* pxMsg)
{
	if (pxMsg->GetMsgID() == Vand_Msg_Damage::MSG_ID)
		++g_uHits;
	return false;
}

void BM_Projectiles_InFlight(benchmark::State& rxState)
{
	Level xLevel;
	g_uHits = 0;
	Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = CountHit;
	Thrower xThrower;
	std::vector<u32> auStones;
	for (u32 i = 0; i < kuStones; ++i)
		auStones.push_back(xThrower.Throw());
	u64 uThrown = kuStones, uFrames = 0;
	for (auto _ : rxState)
	{
		Level::Frame();
		++uFrames;
		for (u32& ruStone : auStones)
			if (!Vand_ServerEntity_Projectile::FindProjectile(ruStone))
			{
				ruStone = xThrower.Throw();
				++uThrown;
			}
	}
	rxState.SetItemsProcessed(rxState.iterations() * kuStones);
	Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
	rxState.counters["thrown_per_frame"] = f64(uThrown - kuStones) / f64(uFrames);
	rxState.counters["hits_per_frame"] = f64(g_uHits) / f64(uFrames);
}
BENCHMARK(BM_Projectiles_InFlight)->Unit(benchmark::kMicrosecond);

// An actor's body of the inverse mass, without an entity, standing on a plank at the place.
Kelvo_Physics_Object* MakeRider(const V& xPosition, f32 fInvMass)
{
	Kelvo_Physics_Object* pxRider = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
	pxRider->SetCollisionObject(&g_xRider);
	pxRider->SetInvMass(fInvMass);
	pxRider->TeleportTo(xPosition);
	return pxRider;
}

// 100 see-saws in rows 5 m apart, each with its two riders, settled for 2 s.
std::vector<Vand_ServerEntity_SeeSaw*> MakeSeeSaws()
{
	std::vector<Vand_ServerEntity_SeeSaw*> apxSeeSaws;
	for (u32 i = 0; i < kuSeeSaws; ++i)
	{
		const f32 x = 5.0f + 5.0f * f32(i % 10), z = 3.0f + 4.5f * f32(i / 10);
		auto* pxSeeSaw = new Vand_ServerEntity_SeeSaw(Kelvo_Entity::NO_GUID);
		pxSeeSaw->m_pxDynamicObject->SetCollisionObject(&g_xPlank);
		pxSeeSaw->m_xPivotWorld = V(x, Bench_PhysicsWorld::FloorHeight(x, z) - 1.0f, z);
		pxSeeSaw->InitialisePosition(pxSeeSaw->m_xPivotWorld);
		apxSeeSaws.push_back(pxSeeSaw);
		MakeRider(pxSeeSaw->m_xPivotWorld + V(1.2f, -0.25f, 0.0f), 1.0f);
		MakeRider(pxSeeSaw->m_xPivotWorld + V(-1.2f, -0.25f, 0.0f), 0.5f);
	}
	for (int i = 0; i < 120; ++i)
		Level::Frame();
	return apxSeeSaws;
}

// The riders found in the see-saws' reports, a see-saw on average.
f64 ReportsPerSeeSaw(const std::vector<Vand_ServerEntity_SeeSaw*>& apxSeeSaws)
{
	u32 uReports = 0;
	for (const Vand_ServerEntity_SeeSaw* pxSeeSaw : apxSeeSaws)
		for (const Kelvo_Physics_ObjectCollisionReport* px = pxSeeSaw->m_pxDynamicObject->GetObjectCollisionReportList(); px;
			 px = px->m_pxNextReport)
			++uReports;
	return f64(uReports) / f64(apxSeeSaws.size());
}

void BM_SeeSaws_Frame(benchmark::State& rxState)
{
	Level xLevel;
	const std::vector<Vand_ServerEntity_SeeSaw*> apxSeeSaws = MakeSeeSaws();
	for (auto _ : rxState)
		Level::Frame();
	rxState.SetItemsProcessed(rxState.iterations() * kuSeeSaws);
	rxState.counters["reports_per_seesaw"] = ReportsPerSeeSaw(apxSeeSaws);
	if (ReportsPerSeeSaw(apxSeeSaws) < 1.0)
		rxState.SkipWithError("the riders fell off");
}
BENCHMARK(BM_SeeSaws_Frame)->Unit(benchmark::kMicrosecond);

void BM_SeeSaws_Updates(benchmark::State& rxState)
{
	Level xLevel;
	const std::vector<Vand_ServerEntity_SeeSaw*> apxSeeSaws = MakeSeeSaws();
	for (auto _ : rxState)
	{
		for (Vand_ServerEntity_SeeSaw* pxSeeSaw : apxSeeSaws)
			pxSeeSaw->Update();
		benchmark::DoNotOptimize(apxSeeSaws.back()->m_fXSpeed);
	}
	rxState.SetItemsProcessed(rxState.iterations() * kuSeeSaws);
	rxState.counters["reports_per_seesaw"] = ReportsPerSeeSaw(apxSeeSaws);
	f64 dTilt = 0.0;
	for (const Vand_ServerEntity_SeeSaw* pxSeeSaw : apxSeeSaws)
		dTilt += std::fabs(pxSeeSaw->m_xRelativeOrient.z) + std::fabs(pxSeeSaw->m_xRelativeOrient.x);
	if (dTilt == 0.0)
		rxState.SkipWithError("the riders tilt nothing");
}
BENCHMARK(BM_SeeSaws_Updates)->Unit(benchmark::kMicrosecond);

void BM_Updrafts_TotalInfluence(benchmark::State& rxState)
{
	Level xLevel;
	Bench_SplitMix64 xDraw{0x5EED0137u};
	const auto Draw = [&] { return f32(xDraw.Uniform()); };
	std::vector<V> axColumns;
	for (u32 i = 0; i < kuUpdrafts; ++i)
	{
		auto* pxUpdraft = new Vand_ServerEntity_Updraft(Kelvo_Entity::NO_GUID);
		axColumns.push_back(V(50.0f * Draw(), 0.0f, 50.0f * Draw()));
		pxUpdraft->InitialisePosition(axColumns.back());
	}
	// A tenth of the points inside a column, the rest anywhere in the 10 m over the square.
	std::vector<V> axSamples;
	for (u32 i = 0; i < kuSamples; ++i)
	{
		if (i % 10 == 0)
		{
			const V& c = axColumns[i / 10 % kuUpdrafts];
			axSamples.push_back(V(c.x + 1.2f * (Draw() - 0.5f), -10.0f * Draw(), c.z + 1.2f * (Draw() - 0.5f)));
		}
		else
			axSamples.push_back(V(50.0f * Draw(), -10.0f * Draw(), 50.0f * Draw()));
	}
	f32 fTotal = 0.0f;
	for (auto _ : rxState)
	{
		for (const V& p : axSamples)
			fTotal += Vand_ServerEntity_Updraft::GetTotalInfluence(p);
		benchmark::DoNotOptimize(fTotal);
	}
	rxState.SetItemsProcessed(rxState.iterations() * kuSamples);
	if (!(fTotal > 0.0f))
		rxState.SkipWithError("no point felt an updraft");
}
BENCHMARK(BM_Updrafts_TotalInfluence)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
