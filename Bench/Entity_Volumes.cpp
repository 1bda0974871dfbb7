// The volume entities' per-frame work: the game camera's search for the governing camera volume over
// 200 volumes of 4 turned boxes, made for two players walking across them; the client volume
// triggers' occupancy test, 100 triggers of 4 turned boxes each tested against two cameras that walk
// beside (not into) them; and one look-at trigger's actor test over 500 actors looking at its point
// across the physics benchmarks' world, each with its line of sight. Placements are drawn once from a
// fixed seed. Figures are per call: a search, a trigger's test, an actor test of all 500.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Bench/Bench_PhysicsWorld.h"
#include "Bench/Bench_SplitMix64.h"
#include "Bench/Bench_TurnedBoxes.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_Actor.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_CameraVolume.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_ClientVolumeTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_LookAtTrigger.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tools/Lib/Tool_TriggerWriter.h"
#include "Tools/Lib/Tool_VolumeWriter.h"

namespace
{
// Times three kinds of volume work on entities built from seeded draws. Each benchmark holds an
// Entities object while its entities exist, which brings the shared list and entity systems up and
// takes them down. The first two move their test points along Walk, one step an iteration; the
// third keeps its actors still and loads the physics world around them. Cameras, timers and these
// systems are global state, so the order of set-up and teardown matters.
typedef Kelvo_Vector_3 V3;
typedef Tool_VolumeWriter V;
typedef Tool_TriggerWriter T;

// Teardown runs in the reverse order of set-up. Declare it ahead of whatever registers with these
// systems, so that it is destroyed last.
class Entities
{
public:
	Entities()
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
	}
	~Entities()
	{
		Kelvo_Entity_System::Reset();
		Kelvo_ClassifiedList_System::Shutdown();
	}
	Entities(const Entities&) = delete;
	Entities& operator=(const Entities&) = delete;
};

// A walk back and forth across the square along a diagonal, 10 cm a call.
V3 Walk(int i, f32 fOffset)
{
	// A triangle wave that repeats after about 1000 calls: call 700 gives t = 70 and s = 30. z is
	// s shifted and wrapped at 50, so with an offset of 17 it is 47 there, and it jumps back to 0
	// when s climbs past 33.
	const f32 t = std::fmod(0.1f * f32(i), 100.0f);
	const f32 s = t < 50.0f ? t : 100.0f - t;
	return V3(s, 0.0f, std::fmod(s + fOffset, 50.0f));
}

void BM_FindVolume(benchmark::State& rxState)
{
	Entities xEntities;
	Bench_SplitMix64 xDraw{0x5EED0052u};
	Kelvo_Message xActivate = {};
	xActivate.m_usMsgID = 3;
	for (u32 i = 0; i < 200; ++i)
	{
		auto* pxVolume = new Kelvo_ClientEntity_CameraVolume(5000 + i);
		const V::Volumes axBoxes = Bench_FourTurnedBoxes(xDraw);
		pxVolume->m_xVolume.SetVolumes(axBoxes.data(), 4);
		pxVolume->m_xVolume.m_iPriority = s32(xDraw.Below(100));
		pxVolume->HandleMessage(&xActivate);
	}
	// 999 lies outside the guids 5000 to 5199 given above and stands for no previous volume. Each
	// player keeps its own last result, which is fed into its next search.
	u32 auPrevious[2] = {999, 999};
	int i = 0, iFound = 0;
	for (auto _ : rxState)
	{
		for (u32 p = 0; p < 2; ++p)
		{
			const Kelvo_ClientEntity_CameraVolume* pxFound =
				Kelvo_ClientEntity_CameraVolume::FindVolume(Walk(i, 17.0f * f32(p)), auPrevious[p], 1000 + p);
			auPrevious[p] = pxFound ? pxFound->GetGuid() : 999;
			iFound += pxFound != nullptr;
		}
		++i;
	}
	// An iteration makes two searches, so the time column covers both players while the item rate
	// counts single searches.
	rxState.SetItemsProcessed(2 * rxState.iterations());
	rxState.counters["found"] = benchmark::Counter(f64(iFound) / f64(2 * rxState.iterations()));
}
BENCHMARK(BM_FindVolume)->Unit(benchmark::kNanosecond);

void BM_ClientVolumeTriggers(benchmark::State& rxState)
{
	Entities xEntities;
	Bench_SplitMix64 xDraw{0x5EED0040u};
	std::vector<Kelvo_ClientEntity_ClientVolumeTrigger*> apxTriggers;
	for (u32 i = 0; i < 100; ++i)
	{
		V::VolumeTrigger xPart;
		xPart.m_axVolumes = Bench_FourTurnedBoxes(xDraw);
		xPart.m_bClientWord = true;
		const T::Bytes aucData = T::Join({T::ActivatableHead(3, true), T::TriggerPart(4, {}), V::VolumeTriggerPart(xPart)});
		Kelvo_BE_Cursor xCursor(aucData.data(), aucData.size());
		apxTriggers.push_back(new Kelvo_ClientEntity_ClientVolumeTrigger(6000 + i, xCursor));
	}
	// The camera count is global, so it is saved here and put back after the loop.
	const s32 iCameras = Kelvo_Camera::GetNumberOfCameras();
	Kelvo_Camera::SetNumberOfCameras(2);
	int i = 0, iOccupied = 0;
	for (auto _ : rxState)
	{
		for (u32 c = 0; c < 2; ++c)
		{
			Kelvo_Camera::SetCameraIndex(c);
			Kelvo_Camera::s_axCameraStorage[c].m_bIsActive = true;
			Kelvo_Camera::SetPosition(Walk(i, 23.0f * f32(c)) + V3(0.0f, -1.6f, 0.0f));
		}
		// One trigger is tested per iteration, call 250 taking trigger 50, but moving both cameras
		// is timed with it.
		iOccupied += apxTriggers[size_t(i % 100)]->IsVolumeOccupied();
		++i;
	}
	Kelvo_Camera::SetNumberOfCameras(iCameras);
	Kelvo_Camera::SetCameraIndex(0);
	rxState.SetItemsProcessed(rxState.iterations());
	rxState.counters["occupied"] = benchmark::Counter(f64(iOccupied) / f64(rxState.iterations()));
}
BENCHMARK(BM_ClientVolumeTriggers)->Unit(benchmark::kNanosecond);

// An actor standing about the square, facing the point, with health.
class Actor : public Kelvo_ServerEntity_PhysicalObject
{
public:
	Actor(u32 uGuid, const V3& xAt, const V3& xPoint)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(0), m_xAt(xAt)
	{
		Classification = 0x8001;
		m_fHealth = 1.0f;
		const V3 d = xPoint - xAt;
		// Only a yaw is made: the angle is 0 for a point along +z and a quarter turn for one along
		// +x, as in atan2(10, 0). A difference in height is ignored.
		Kelvo_Euler_3(0.0f, std::atan2(d.x, d.z), 0.0f).ToMatrix(m_xFacing);
		Kelvo_ServerEntity_Actor::s_xList.Add(this);
	}
	~Actor() override { Kelvo_ServerEntity_Actor::s_xList.Remove(this); }
	const V3& GetPosition() const override { return m_xAt; }
	const Kelvo_Matrix_3x3& GetOrientation() const override { return m_xFacing; }

	V3 m_xAt;
	Kelvo_Matrix_3x3 m_xFacing;
};

void BM_LookAtActorTest(benchmark::State& rxState)
{
	Kelvo_Physics_System::Reset();
	Bench_PhysicsWorld::Load();
	{
		Entities xEntities;
		const V3 xPoint(25.0f, -1.5f, 25.0f);
		V::LookAt xSettings;
		// Actors stand at most 24 m from the point in x and in z, about 34 m on the flat, so this
		// limit turns none away unless the heights differ by over 21 m.
		xSettings.m_fMaxDistance = 40.0f;
		xSettings.m_fCosMaxAngle = 0.5f;
		xSettings.m_uTriggeringTypes = 2;
		// More than the 500 actors made below, so the count cannot reach it.
		xSettings.m_iNumberRequired = 1000;
		xSettings.m_xPosition = xPoint;
		xSettings.m_uFlags = Kelvo_ServerEntity_LookAtTrigger::kuFlagUseLOS;
		const T::Bytes aucData = T::Join({T::ActivatableHead(3, true), T::TriggerPart(4, {}), V::LookAtPart(xSettings)});
		Kelvo_BE_Cursor xCursor(aucData.data(), aucData.size());
		auto* pxLookAt = new Kelvo_ServerEntity_LookAtTrigger(7000, xCursor);
		Bench_SplitMix64 xDraw{0x5EED0035u};
		std::vector<std::unique_ptr<Actor>> apxActors;
		for (u32 i = 0; i < 500; ++i)
		{
			// Separate declarators fix the order of the two draws; as arguments of one call, their
			// order would be up to the compiler.
			const f32 x = f32(xDraw.Range(1.0, 49.0)), z = f32(xDraw.Range(1.0, 49.0));
			apxActors.push_back(std::make_unique<Actor>(100000 + i, V3(x, Bench_PhysicsWorld::GroundHeight(x, z) - 1.6f, z), xPoint));
		}
		Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
		s32 iCounted = 0;
		for (auto _ : rxState)
		{
			// Zeroed each time so that each Update starts from the same timer state, whatever the
			// last one left.
			pxLookAt->m_fUpdateTimer = 0.0f;
			pxLookAt->Update();
			iCounted = pxLookAt->m_iNumberCurrentlyTriggering;
		}
		rxState.SetItemsProcessed(rxState.iterations());
		rxState.counters["looking"] = benchmark::Counter(f64(iCounted));
		// The actors' destructors take them off the static actor list before Entities brings the
		// systems down at the end of this block.
		apxActors.clear();
	}
	Kelvo_Physics_System::Reset();
	Kelvo_Physics_Environment::Reset();
}
BENCHMARK(BM_LookAtActorTest)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
