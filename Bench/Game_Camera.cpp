// The game camera over the camera level's static world (two rooms, a doorway, a wall, a ramp), with
// its players' character-controller bodies walking by the physics world's steps (not timed):
// - "TwoFollowCameras": two players' default follow cameras, each sweeping its two springs through
//   the world every frame (four movement queries a frame), the volume search, the mode update and the
//   engine camera; microseconds per frame for both;
// - "FourBlendedModes": one camera holding four blended modes of different types (fixed angle, rail,
//   spiral and a default follow camera) that never finish blending; microseconds per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Default.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Tools/Lib/Tool_CameraLevel.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

namespace
{
const u32 kuFrames = 1200;
const f32 kfFrame = 1.0f / 60.0f;
const f32 kfWalkSpeed = 4.0f;
const Kelvo_Collision_Box s_xShape(-0.3f, 0.3f, -1.8f, 0.0f, -0.3f, 0.3f);

// A player walking a circle of 5 m radius about a centre, its body driven by the world's steps.
struct Walker
{
	std::unique_ptr<Vand_ClientEntity_Player> m_pxPlayer;
	Kelvo_Vector_3 m_xCentre;
	f32 m_fAngle;

	Walker(u32 uGuid, const Kelvo_Vector_3& xCentre, f32 fAngle)
		: m_pxPlayer(new Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK)), m_xCentre(xCentre), m_fAngle(fAngle)
	{
		Kelvo_Physics_Object* pxBody = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		pxBody->SetCollisionObject(&s_xShape);
		pxBody->TeleportTo(Point() - Kelvo_Vector_3(0, 0.01f, 0));
		pxBody->WakeUp();
		m_pxPlayer->m_pxDynamicObject = pxBody;
		Show();
	}
	Kelvo_Vector_3 Point() const
	{
		return m_xCentre + Kelvo_Vector_3(5.0f * std::sin(m_fAngle), 0.0f, 5.0f * std::cos(m_fAngle));
	}
	// Walks on along the circle, facing the way it goes.
	void Steer()
	{
		m_fAngle += kfWalkSpeed / 5.0f * kfFrame;
		const f32 fHeading = m_fAngle + 1.5707964f;
		m_pxPlayer->m_fOrientY = fHeading;
		m_pxPlayer->m_pxDynamicObject->SetLinVelocity(
			Kelvo_Vector_3(kfWalkSpeed * std::sin(fHeading), 0.0f, kfWalkSpeed * std::cos(fHeading)));
	}
	// The player entity stands where its body is.
	void Show()
	{
		Kelvo_Matrix_3x3 xFacing;
		Kelvo_Euler_3(0.0f, m_pxPlayer->m_fOrientY, 0.0f).ToMatrix(xFacing);
		m_pxPlayer->TeleportTo(m_pxPlayer->m_pxDynamicObject->GetPosition(), xFacing);
	}
};

void LoadLevel()
{
	Kelvo_ClassifiedList_System::Initialise();
	Kelvo_Physics_System::Reset();
	Tool_PhysicsEnvironmentWriter xWorld;
	Tool_CameraLevel::Write(xWorld);
	xWorld.LoadIntoStaticWorld();
}

// Runs the frames: the walkers and the world between the timed camera updates.
template <class Cameras> double RunFrames(std::vector<std::unique_ptr<Walker>>& raxWalkers, Cameras&& fnCameras)
{
	std::chrono::duration<double, std::micro> xTotal(0.0);
	for (u32 uFrame = 0; uFrame < kuFrames; ++uFrame)
	{
		Kelvo_Timers::s_fFrameTime = kfFrame;
		Kelvo_Timers::s_fGameTime = kfFrame;
		Kelvo_Timers::s_fLocalScaledTime += kfFrame;
		for (auto& rpxWalker : raxWalkers)
			rpxWalker->Steer();
		Kelvo_Physics_System::Update();
		for (auto& rpxWalker : raxWalkers)
			rpxWalker->Show();
		const auto xStart = std::chrono::steady_clock::now();
		fnCameras();
		xTotal += std::chrono::steady_clock::now() - xStart;
	}
	return xTotal.count();
}

void Report(benchmark::State& rxState, double dMicroseconds, const char* szName)
{
	const double dPerFrame = dMicroseconds / double(kuFrames);
	std::printf("%s: %.2f us per frame (%u frames; the frame budget is 16,667 us)\n", szName, dPerFrame, kuFrames);
	rxState.counters["us_per_frame"] = dPerFrame;
	rxState.SetIterationTime(dMicroseconds * 1e-6);
}

void BM_TwoFollowCameras(benchmark::State& rxState)
{
	for (auto _ : rxState)
	{
		LoadLevel();
		std::vector<std::unique_ptr<Walker>> axWalkers;
		// Round the free-standing wall in room A, and over the ramp and the doorway in room B.
		axWalkers.emplace_back(new Walker(2000, Kelvo_Vector_3(-3, 0, 9), 0.0f));
		axWalkers.emplace_back(new Walker(2001, Kelvo_Vector_3(3, 0, 24), 2.0f));
		const double dMicroseconds = RunFrames(axWalkers, [&] {
			for (auto& rpxWalker : axWalkers)
				rpxWalker->m_pxPlayer->m_pxGameCamera->Update();
		});
		Report(rxState, dMicroseconds, "two follow cameras");

	}
	Kelvo_Physics_System::Reset();
}

// Four modes of one camera at a quarter each: the front one never reaches full weight.
void HoldFourModes(Vand_GameCamera& rxCamera)
{
	Vand_CameraVolumeData xData;
	xData.m_xRailCam.m_xCameraRailStart.Set(-6, -3, 20);
	xData.m_xRailCam.m_xCameraRailEnd.Set(6, -3, 20);
	xData.m_xRailCam.m_fRadius = 1.0f;
	Vand_CameraModeList& rxList = rxCamera.m_xModeList;
	rxList.AddNewMode(new Vand_CameraMode_Default(rxCamera, true), false);
	for (CameraType eType : {TYPE_SPIRAL_CAM, TYPE_RAIL_CAM, TYPE_FIXED_ANGLE})
	{
		xData.m_xShared.m_iType = eType;
		rxList.AddNewMode(Vand_CameraMode::Create(rxCamera, xData, 500 + u32(eType)), true);
	}
	for (s32 i = 0; i < rxList.m_iNumActiveBlendedModes; ++i)
		rxList.m_apxMode[i]->m_fInterpolationWeight = 0.25f;
}

void BM_FourBlendedModes(benchmark::State& rxState)
{
	for (auto _ : rxState)
	{
		LoadLevel();
		std::vector<std::unique_ptr<Walker>> axWalkers;
		axWalkers.emplace_back(new Walker(2000, Kelvo_Vector_3(3, 0, 24), 0.0f));
		Vand_GameCamera& rxCamera = *axWalkers[0]->m_pxPlayer->m_pxGameCamera;
		HoldFourModes(rxCamera);
		const double dMicroseconds = RunFrames(axWalkers, [&] {
			rxCamera.m_xModeList.Update();
			rxCamera.SetCamera();
		});
		Report(rxState, dMicroseconds, "four blended modes");
	}
	Kelvo_Physics_System::Reset();
}

BENCHMARK(BM_TwoFollowCameras)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourBlendedModes)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
