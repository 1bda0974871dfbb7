// The client actors' presentation work of a frame: 16 characters of a 10-bone skin with on-model hair
// (Wenn's set-up: two face clips and a hair model of five pose controllers) and eyelids, each running
// its posing and blinking and its Render: the bone pass, the on-model update for every camera and, with
// two cameras, the copy of the model for the second camera and its draw. The frame's draws go to the
// hierarchy system with object drawing off, so the figure is the actors' own work. One iteration is
// one frame of the 16, for one camera and for two; "per_actor" is the time per character and
// "allocations" the heap allocations a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Bench/Bench_HeapCount.h"
#include "Bench/Bench_TempDisc.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_OnModel_Names.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{
constexpr u32 kuActors = 16;
constexpr s32 kiBones = 10;
constexpr f32 kfStep = 1.0f / 60.0f;

void Handler(const Kelvo_Message*) {}

// Wenn's set-up and hair setter, as her character classes will call them.
class HairedActor : public Vand_ClientEntity_Actor
{
public:
	explicit HairedActor(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
	{
		m_bClientControlsShapeSkinAndAnim = true;
	}
	void InitOnModelAnim() override { InitWennOnModelAnim(); }
	void SetOnModelAnimPosition(const Kelvo_Euler_3& xEuler, u32 uCamera) override { SetWennOnModelAnimPosition(xEuler, uCamera); }
};

void PlaceCamera(u32 uCamera, const Kelvo_Vector_3& xPosition, f32 fHeading)
{
	Kelvo_Camera::SetCameraIndex(uCamera);
	Kelvo_Camera::s_axCameraStorage[uCamera].m_bIsActive = true;
	Kelvo_Camera::SetToDefaults();
	Kelvo_Camera::SetPosition(xPosition);
	Kelvo_Camera::SetOrientation(Kelvo_Euler_3(0.0f, fHeading, 0.0f));
}

class Scene
{
public:
	Scene()
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Network::Initialise(false, true, Handler, Handler, 2, 2, 1, nullptr);
		typedef Vand_OnModel_Names N;
		Tool_ChunkWriter xFile;
		std::vector<Tool_HierarchyWriter::Anim> axClips = {Tool_HierarchySamples::Clip(N::kszWennFace, kiBones, 5),
															Tool_HierarchySamples::Clip(N::kszWennFace45, kiBones, 5)};
		Tool_HierarchySamples::WriteActorCharacter(xFile, "wenn", kiBones, "lid", "", axClips);
		Tool_HierarchySamples::WriteHairModel(xFile, N::kszWennHairSkin, {std::begin(N::kaszHairPoses), std::end(N::kaszHairPoses)});
		Tool_WriteFile(m_xDisc.m_xRoot + "/wenn.klv", xFile.EndID().Data());
		LoadKelvoFile("wenn.klv");
		for (u32 i = 0; i < kuActors; ++i)
		{
			auto* pxActor = new HairedActor(6000 + i);
			pxActor->SetSkin(Kelvo_GetHashID("wenn"));
			Kelvo_Animation* pxModel = pxActor->GetModelAnimation();
			for (const auto& [uMarker, iID] : {std::pair{Vand_ClientEntity_Actor::kuLeftEyelidMarker, Vand_ClientEntity_Actor::kiLeftEyelidAttachID},
											   std::pair{Vand_ClientEntity_Actor::kuRightEyelidMarker, Vand_ClientEntity_Actor::kiRightEyelidAttachID}})
				pxModel->LinkAnimation(new Kelvo_Animation(Kelvo_GetHashID("lid")), uMarker, true, iID);
			pxActor->SetActorFlag(Vand_ClientEntity_Actor::kuHasEyelids, true);
			if (!pxModel->GetAttachmentByID(Vand_ClientEntity_Actor::kiWennHairAttachID) || !pxActor->m_pxAnimForOtherCamera)
			{
				std::fprintf(stderr, "the hair was not set up\n");
				std::exit(1);
			}
			// In a ring of 3 m, each facing out.
			const f32 fAngle = 6.2831853f * f32(i) / f32(kuActors);
			Kelvo_Matrix_3x3 xFacing;
			Kelvo_Euler_3(0.0f, fAngle, 0.0f).ToMatrix(xFacing);
			pxActor->Kelvo_Entity_Renderable::TeleportTo(Kelvo_Vector_3(3.0f * std::sin(fAngle), 0.0f, 3.0f * std::cos(fAngle)),
														  xFacing);
			m_apxActors.push_back(pxActor);
		}
		Kelvo_Timers::s_fGameTime = kfStep;
	}

	void Frame()
	{
		++Kelvo_Timers::s_uFrameNumber;
		for (Vand_ClientEntity_Actor* pxActor : m_apxActors)
		{
			pxActor->UpdatePosing();
			pxActor->UpdateEyelids();
			pxActor->Render();
		}
	}

	Bench_TempDisc m_xDisc{"client-actor-presentation"};
	std::vector<Vand_ClientEntity_Actor*> m_apxActors;
};

void BM_ClientActors_PresentationFrame(benchmark::State& rxState)
{
	static Scene s_xScene;
	const u32 uCameras = u32(rxState.range(0));
	Kelvo_Camera::SetNumberOfCameras(s32(uCameras));
	PlaceCamera(0, Kelvo_Vector_3(0.0f, -1.5f, -8.0f), 0.0f);
	Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = false;
	if (uCameras > 1)
		PlaceCamera(1, Kelvo_Vector_3(0.0f, -6.0f, 8.0f), 3.14159265f);
	Kelvo_Camera::SetCameraIndex(0);
	s_xScene.Frame(); // the first frame makes what later frames reuse
	const bool bCounted = Bench_HeapCounted(); // -1 allocations when not
	u64 uFrames = 0;
	const u64 uAllocationsBefore = g_uAllocations;
	for (auto _ : rxState)
	{
		s_xScene.Frame();
		++uFrames;
	}
	const u64 uAllocations = g_uAllocations - uAllocationsBefore;
	rxState.counters["per_actor"] =
		benchmark::Counter(kuActors, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	rxState.counters["allocations"] = benchmark::Counter(
		!bCounted ? -1.0 : uFrames ? double(uAllocations) / double(uFrames) : 0.0);
}
BENCHMARK(BM_ClientActors_PresentationFrame)->ArgName("cameras")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
