// Animation line of sight: 1,000 rays against 32 posed characters of 12 bones (section boxes on every
// bone, collision meshes on the pelvis and the head) walking on a grid, as the entity line of sight
// asks every model in turn: each ray against every model, most turned away by the model's sphere;
// and the same rays each against the one model it was aimed at, where the sections are tested.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "Bench/Bench_SplitMix64.h"
#include "Bench/Bench_TempDisc.h"
#include "Host/OS/Host_Options.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{
constexpr s32 kiModels = 32;
constexpr s32 kiRays = 1000;
constexpr f32 kfStep = 1.0f / 60.0f;
const Kelvo_Matrix_3x3 kxIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);

struct Ray
{
	Kelvo_LOS_InputData m_xInput;
	s32 m_iTarget;
};

class Scene
{
public:
	Scene()
	{
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::WriteSkin(xFile, Tool_HierarchySamples::HeroSkin());
		Tool_HierarchyWriter::WriteSectionBBs(xFile, Tool_HierarchySamples::kszSkin, Tool_HierarchySamples::HeroSectionBoxes());
		Tool_HierarchyWriter::WriteAnim(xFile, 14, Tool_HierarchySamples::Walk("walk"));
		Tool_WriteFile(m_xDisc.m_xRoot + "/models.klv", xFile.EndID().Data());
		LoadKelvoFile("models.klv");

		// A grid of 8 x 4 walkers 3 apart, each at its own point of the walk, posed by one frame.
		++Kelvo_Timers::s_uFrameNumber;
		for (s32 i = 0; i < kiModels; ++i)
		{
			auto pxModel = std::make_unique<Kelvo_Animation>(Kelvo_GetHashID(Tool_HierarchySamples::kszSkin));
			pxModel->m_usAllBitFlags |= Kelvo_Animation::kusCalculateBSUsingBones;
			pxModel->m_xPrimaryWrapper.StartAnim2(Kelvo_GetHashID("walk"), Kelvo_Animation_PrimaryWrapper::kiFlagLooping, 0.0f,
												  -0.037f * f32(i));
			m_axPlaces.push_back(Kelvo_Vector_3(3.0f * f32(i % 8), 0.0f, 3.0f * f32(i / 8)));
			pxModel->Update(m_axPlaces.back(), kxIdentity, kfStep,
							Kelvo_Animation::kuRenderFlagNoSounds | Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen);
			m_axModels.push_back(std::move(pxModel));
		}
		// Rays from a ring about the grid at chest height to a point near a model's body, so that about
		// half meet a section.
		Bench_SplitMix64 xRandom{0x105u};
		for (s32 r = 0; r < kiRays; ++r)
		{
			const s32 iTarget = s32(xRandom.Below(kiModels));
			const f32 fAngle = f32(xRandom.Range(0.0, 6.2831853));
			const Kelvo_Vector_3 xCentre(10.5f, -1.0f, 4.5f);
			const Kelvo_Vector_3 xOrigin = xCentre + Kelvo_Vector_3(30.0f * std::cos(fAngle), -0.5f, 30.0f * std::sin(fAngle));
			const Kelvo_Vector_3 xAim = m_axPlaces[size_t(iTarget)] +
										Kelvo_Vector_3(f32(xRandom.Range(-0.3, 0.3)), f32(xRandom.Range(-1.8, 0.0)),
													   f32(xRandom.Range(-0.3, 0.3)));
			Kelvo_Vector_3 xDirection = xAim - xOrigin;
			xDirection.Normalise();
			Ray xRay;
			xRay.m_xInput.Initialise(xOrigin, xDirection, Kelvo_LOS_InputData::kuNoEntity, 100.0f);
			xRay.m_xInput.m_xBoneScale = Kelvo_Vector_3(1.0f, 1.0f, 1.0f);
			xRay.m_iTarget = iTarget;
			m_axRays.push_back(xRay);
		}
	}
	~Scene()
	{
		m_axModels.clear();
		Kelvo_Animation_System::Reset();
		Kelvo_FileAccess::Shutdown();
	}

	// The rays against every model (bAll) or against the model each was aimed at; the hits.
	s32 Cast(bool bAll) const
	{
		s32 iHits = 0;
		for (const Ray& rxRay : m_axRays)
		{
			Kelvo_LOS_OutputData xOutput;
			xOutput.Reset(rxRay.m_xInput.m_fInitialMaximumRange);
			bool bHit = false;
			for (s32 i = bAll ? 0 : rxRay.m_iTarget; i < (bAll ? kiModels : rxRay.m_iTarget + 1); ++i)
				bHit |= m_axModels[size_t(i)]->LOSTest(m_axPlaces[size_t(i)], kxIdentity, &rxRay.m_xInput, &xOutput);
			iHits += bHit ? 1 : 0;
		}
		return iHits;
	}

	Bench_TempDisc m_xDisc{"los"};
	std::vector<std::unique_ptr<Kelvo_Animation>> m_axModels;
	std::vector<Kelvo_Vector_3> m_axPlaces;
	std::vector<Ray> m_axRays;
};

Scene& TheScene()
{
	static Scene s_xScene;
	return s_xScene;
}

void Cast(benchmark::State& rxState, bool bAll, const char* szLabel)
{
	const Scene& rxScene = TheScene();
	s32 iHits = 0;
	for (auto _ : rxState)
		benchmark::DoNotOptimize(iHits = rxScene.Cast(bAll));
	rxState.counters["hits"] = iHits;
	rxState.counters["per_ray"] =
		benchmark::Counter(f64(kiRays) * f64(rxState.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	rxState.SetLabel(szLabel);
}

void BM_RaysAgainstEveryModel(benchmark::State& rxState) { Cast(rxState, true, "1,000 rays, each against 32 posed models"); }
BENCHMARK(BM_RaysAgainstEveryModel)->Unit(benchmark::kMicrosecond);

void BM_RaysAgainstTheirModel(benchmark::State& rxState) { Cast(rxState, false, "1,000 rays, each against the model aimed at"); }
BENCHMARK(BM_RaysAgainstTheirModel)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
