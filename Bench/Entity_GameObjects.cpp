// The game objects on their hot paths.
// - Pickups: 500 active pickups of every kind spread over a 50 m square, asked by each of two players
//   (Tovik and Jorv, standing among them, each pickup reaching 3 m) whether they may collect them, as the players' use search
//   does each frame. One iteration is the 1,000 CanUse calls.
// - Destructibles: 200 destructible objects with three attack slots each, burning, run their server
//   Update (self-destruct test, the physics object's update, slot following, burning, the occupied-slot
//   events), and their 200 twins queue their health bars for two cameras, as their drawing does; the
//   queues are then emptied without drawing (the drawing is at most 16 quads a camera). One iteration
//   is one frame of both.
#include <benchmark/benchmark.h>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ClientEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"

namespace
{
constexpr u32 kuPickups = 500;
constexpr u32 kuDestructibles = 200;
constexpr u32 kuSlots = 3;
// A 1 m cube centred on its object. The 200 objects are all given this one box by address, so it
// has to outlive them, which a namespace constant does.
const Kelvo_Collision_Box g_xCube(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);

void Handler(const Kelvo_Message*) {}

// A player of a given character, active and at full health, so that the benchmark needs no level
// data to have somebody who asks for pickups.
class Player : public Vand_ServerEntity_Player
{
public:
	// The bases named before Vand_ServerEntity_Player are virtual ones, which the most derived
	// class has to construct itself. Left out here, they would not get the GUID from the calls
	// further up.
	Player(u32 uGuid, u16 usClassification, VAND_CHARACTER_TYPE eType)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
		  Vand_ServerEntity_Player(uGuid)
	{
		Classification = usClassification;
		m_eCharacterType = eType;
		m_fHealth = m_fInitialHealth = 100.0f;
		SetChunkedFlag(kuIsActive, true);
	}
};

// The systems the entities live in, set up and torn down around one benchmark. Each benchmark
// declares it before it makes any entity, and its destructor runs when the benchmark function
// ends.
class World
{
public:
	World()
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Physics_System::Reset();
		Kelvo_Network::Initialise(false, true, Handler, Handler, 2, 2, 1, nullptr);
		// The slice is a global, so the old value is kept for the destructor. No timer is run
		// here, so each iteration sees the same 1/60 s however long it really takes.
		m_fSavedSlice = Kelvo_Timers::s_fGameTime;
		Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
	}
	~World()
	{
		Kelvo_Timers::s_fGameTime = m_fSavedSlice;
		// The entities are reset while the physics, the network and the classified lists are still
		// up; the lists, initialised first, are shut down last.
		Kelvo_Entity_System::Reset();
		Kelvo_StaticMessage_System::Reset();
		Kelvo_Physics_System::Reset();
		Kelvo_Network::Shutdown();
		Kelvo_ClassifiedList_System::Shutdown();
	}
	f32 m_fSavedSlice = 0.0f;
};

void BM_Pickups_CanUse(benchmark::State& rxState)
{
	World xWorld;
	Player* apxPlayers[2] = {new Player(2000, 0x800A, VAND_CHARACTER_TYPE_TOVIK), new Player(2001, 0x8009, VAND_CHARACTER_TYPE_JORV)};
	apxPlayers[0]->SetPosition(Kelvo_Vector_3(25.0f, 0.0f, 25.0f));
	apxPlayers[1]->SetPosition(Kelvo_Vector_3(10.0f, 0.0f, 40.0f));
	Vand_ServerEntity_PickupObject* apxPickups[kuPickups];
	for (u32 i = 0; i < kuPickups; ++i)
	{
		auto* pxPickup = new Vand_ServerEntity_PickupObject(3000 + i);
		// 26 types over rows of 25 shift by one column a row, so a type is not tied to one column:
		// pickup 25 is type 25 at the start of the second row, pickup 26 is type 0 beside it.
		pxPickup->m_eType = i % 26;
		pxPickup->m_iValue = 10;
		pxPickup->m_fPickupRadius = 3.0f;
		// 25 columns 2 m apart and 20 rows 2.5 m apart, so X runs to 48 and Z to 47.5. Pickup 405
		// (column 5, row 16) lies exactly at the second player's place (10, 40); the first player
		// stands 1 m from pickups 262 and 263.
		pxPickup->SetPosition(Kelvo_Vector_3(f32(i % 25) * 2.0f, 0.0f, f32(i / 25) * 2.5f));
		pxPickup->SetActive(true);
		apxPickups[i] = pxPickup;
	}
	u32 uCollectable = 0;
	for (auto _ : rxState)
	{
		// Started afresh each iteration, so that the counter reports one frame's figure and not a
		// sum over the run.
		uCollectable = 0;
		for (Player* pxPlayer : apxPlayers)
			for (Vand_ServerEntity_PickupObject* pxPickup : apxPickups)
			{
				u32 uNeeded = 0;
				uCollectable += pxPickup->CanUse(pxPlayer, &uNeeded) ? 1u : 0u;
			}
		benchmark::DoNotOptimize(uCollectable);
	}
	rxState.SetItemsProcessed(rxState.iterations() * kuPickups * 2);
	rxState.counters["collectable"] = f64(uCollectable);
	// Without this check, a run in which every call turned the player down would still give a
	// plausible time.
	if (uCollectable == 0)
		rxState.SkipWithError("no pickup was in reach");
}
BENCHMARK(BM_Pickups_CanUse)->Unit(benchmark::kMicrosecond);

void BM_Destructibles_UpdateWithBars(benchmark::State& rxState)
{
	World xWorld;
	Kelvo_Camera::SetNumberOfCameras(2);
	for (u32 uCamera = 0; uCamera < 2; ++uCamera)
	{
		Kelvo_Camera::SetCameraIndex(uCamera);
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetViewingArea(1.0f, 0.5f, 0.0f, 0.5f * f32(uCamera));
		Kelvo_Camera::SetPosition(Kelvo_Vector_3(20.0f * f32(uCamera), -2.0f, -10.0f));
		Kelvo_Camera::SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	}
	// The loop leaves camera 1 selected.
	Kelvo_Camera::SetCameraIndex(0);
	Vand_ServerEntity_DestructibleObject* apxObjects[kuDestructibles];
	Vand_ClientEntity_DestructibleObject* apxTwins[kuDestructibles];
	for (u32 i = 0; i < kuDestructibles; ++i)
	{
		// 20 columns 2 m apart and 10 rows 3 m apart. With the cube's half metre each way, the
		// boxes span Y from -1 to 0.
		const Kelvo_Vector_3 xAt(f32(i % 20) * 2.0f, -0.5f, f32(i / 20) * 3.0f);
		auto* pxObject = new Vand_ServerEntity_DestructibleObject(3000 + i);
		pxObject->SetupPhysicsObject(KELVO_PHYSICS_OBJECT_DYNAMIC, false);
		pxObject->m_pxDynamicObject->SetCollisionObject(&g_xCube);
		pxObject->m_pxDynamicObject->TeleportTo(xAt);
		// Large enough for burning not to wear it down over a long run: floats near 1e9 are 64
		// apart, so taking off less than 32 leaves the value as it was.
		pxObject->m_fInitialHealth = 1.0e9f;
		pxObject->m_fHealth = 1.0e9f;
		pxObject->SetDestructibleFlag(Vand_ServerEntity_DestructibleObject::kuIsOnFire | Vand_ServerEntity_DestructibleObject::kuShowHealthBar,
									  true);
		// The count has to match the length of the array allocated below.
		pxObject->m_uNumberOfMobAttractors = kuSlots;
		pxObject->m_pxMobAttractor = new Vand_MobAttractor[kuSlots];
		apxObjects[i] = pxObject;
		// The twin bears the same GUID as its server object, but its health is set separately: 0
		// to 99 of 100, so twin 150 shows a half-full bar.
		auto* pxTwin = new Vand_ClientEntity_DestructibleObject(3000 + i);
		pxTwin->TeleportTo(xAt, Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		pxTwin->m_fInitialHealth = 100.0f;
		pxTwin->m_fHealth = f32(i % 100);
		pxTwin->m_bShowHealthBar = true;
		apxTwins[i] = pxTwin;
	}
	u32 uQueued = 0;
	for (auto _ : rxState)
	{
		for (Vand_ServerEntity_DestructibleObject* pxObject : apxObjects)
			pxObject->Update();
		for (const Vand_ClientEntity_DestructibleObject* pxTwin : apxTwins)
			pxTwin->PreRenderHealthBar();
		// The counts are read before they are cleared. Without the clearing, the next iteration
		// would find the queues already full and no longer time the queueing.
		uQueued = Vand_ClientEntity_DestructibleObject::s_uNumberOfHealthBars[0] +
				  Vand_ClientEntity_DestructibleObject::s_uNumberOfHealthBars[1];
		Vand_ClientEntity_DestructibleObject::s_uNumberOfHealthBars[0] = 0;
		Vand_ClientEntity_DestructibleObject::s_uNumberOfHealthBars[1] = 0;
		benchmark::DoNotOptimize(uQueued);
	}
	rxState.SetItemsProcessed(rxState.iterations() * kuDestructibles);
	rxState.counters["bars"] = f64(uQueued);
	// 200 twins compete for 16 places, 8 a camera. A lower total would mean that bars were turned
	// away before queueing, and the time would not be that of a full frame.
	if (uQueued != 16)
		rxState.SkipWithError("the two queues were not full");
	// The number of cameras is global and World does not restore it, so it is put back here for
	// whatever runs next in the process.
	Kelvo_Camera::SetNumberOfCameras(1);
}
BENCHMARK(BM_Destructibles_UpdateWithBars)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
