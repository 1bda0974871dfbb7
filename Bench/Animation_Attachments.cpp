// Animation attachments: the refresh of the cached places of 32 models of 40 bones, each carrying a
// model on a marker, a model held to a bone and an effect on a marker, then the world place of each
// attachment read once: per model, one frame of a new pose (the bones composed once into model-space
// frames and every attachment refreshed from them) and three reads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "Bench/Bench_TempDisc.h"
#include "Host/OS/Host_Options.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment_Effects.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Tests/Support/Test_Particles.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{
constexpr s32 kiModels = 32;
constexpr s32 kiBones = 40;

// Built anew each time the library calls the benchmark function, which may happen several times
// with different iteration counts, so the destructor has to leave the global systems ready for
// another set-up.
class Scene
{
public:
	Scene()
	{
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::WriteSkin(xFile, Tool_HierarchySamples::ChainSkin("chain", kiBones));
		std::vector<Tool_HierarchyWriter::Marker> axMarkers(3);
		const char* aszNames[] = {"hand", "head", "spark"};
		const s32 aiBones[] = {kiBones - 1, 20, 30};
		for (int i = 0; i < 3; ++i)
		{
			axMarkers[size_t(i)].m_xName = aszNames[i];
			axMarkers[size_t(i)].m_iBone = aiBones[i];
			axMarkers[size_t(i)].m_xPosition = Kelvo_Vector_3(0.1f, 0.0f, 0.05f);
		}
		Tool_HierarchyWriter::WriteMarkerPoints(xFile, "chain", axMarkers);
		Tool_HierarchyWriter::WriteSkin(xFile, Tool_HierarchySamples::ChainSkin("prop", 2));
		Tool_WriteFile(m_xDisc.m_xRoot + "/models.klv", xFile.EndID().Data());
		LoadKelvoFile("models.klv");
		Kelvo_PFX_System::Initialise();
		// The template has to be there before an effect is created from its hash. The effect made
		// next is a single one, and its handle goes into the attachment of each of the 32 models.
		Test_AddEffectTemplate(Kelvo_GetHashID("spark"));
		const u32 uEffect = Kelvo_PFX_Entity_Effect::Create(Kelvo_Vector_3(0, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1),
															Kelvo_GetHashID("spark"), nullptr, 0x000F);
		for (s32 i = 0; i < kiModels; ++i)
		{
			auto pxModel = std::make_unique<Kelvo_Animation>(Kelvo_GetHashID("chain"));
			Kelvo_Hierarchy_Tween& rxStore = *pxModel->GetTweenStore();
			rxStore.SetNumberOfBones(kiBones);
			// The pose is written straight into the store, with no clip playing. Each quaternion
			// is a turn of about 0.2 radians about y (sin 0.1 is about 0.0998, cos 0.1 about
			// 0.995), and the z offset depends on the model: 0 for model 0, 0.31 for model 31.
			for (s32 b = 0; b < kiBones; ++b)
				rxStore.m_pxPosition[b] = {Kelvo_Vector_3(0.0f, -0.1f, 0.01f * f32(i)), Kelvo_Quat(0.0f, 0.0998f, 0.0f, 0.995f)};
			rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid, true);
			pxModel->m_xPosition = Kelvo_Vector_3(f32(i), 0.0f, 5.0f);
			pxModel->LinkAnimation(new Kelvo_Animation(Kelvo_GetHashID("prop")), "hand", true, 1);
			// Stamps the written pose with the current frame before the object-space link to bone
			// 10, which needs a pose to link to.
			pxModel->ForceLastBonesUpdateFrameStamp(Kelvo_Timers::s_uFrameNumber);
			pxModel->LinkAnimation_BoneRelativeObjectSpace(new Kelvo_Animation(Kelvo_GetHashID("prop")), Kelvo_Vector_3(0, -1, 0),
														   Kelvo_Quat(0, 0, 0, 1), 10, true, 2);
			(new Kelvo_AnimationAttachment_PFX(uEffect, false))->LinkAttachment(pxModel.get(), "spark", true);
			m_axModels.push_back(std::move(pxModel));
		}
	}
	~Scene()
	{
		// The models go while the systems they use are still up. As a member, the vector would
		// otherwise be destroyed after this body, and so after the shutdowns.
		m_axModels.clear();
		Kelvo_PFX_System::Shutdown();
		Kelvo_Animation_System::Reset();
		Kelvo_FileAccess::Shutdown();
	}

	// A new bone evaluation of every model, then each attachment's world place read.
	f32 Frame()
	{
		// The number rises on every call, so the stamp given to the models is a new one and the
		// cached places count as out of date.
		const u32 uFrame = ++Kelvo_Timers::s_uFrameNumber;
		f32 fSum = 0.0f;
		for (const std::unique_ptr<Kelvo_Animation>& rpxModel : m_axModels)
		{
			rpxModel->ForceLastBonesUpdateFrameStamp(uFrame);
			for (const Kelvo_AnimationAttachment* px = rpxModel->m_pxFirstAttachment; px; px = px->m_pxNextAttachment)
			{
				Kelvo_Vector_3 xAt;
				Kelvo_Matrix_3x3 xTurn;
				// Only attachments that report a place add to the sum, so a total of 0 tells the
				// caller that none did.
				if (px->GetWorldRelativePosition(&xAt, &xTurn))
					fSum += xAt.x + xTurn.e11;
			}
		}
		return fSum;
	}

	Bench_TempDisc m_xDisc{"attach"};
	std::vector<std::unique_ptr<Kelvo_Animation>> m_axModels;
};

void BM_AttachmentRefresh(benchmark::State& rxState)
{
	Scene xScene;
	// This first frame runs before the timed loop and doubles as the check.
	if (xScene.Frame() == 0.0f)
	{
		rxState.SkipWithError("the attachments have no place");
		return;
	}
	for (auto _ : rxState)
		benchmark::DoNotOptimize(xScene.Frame());
	// Rate and invert together give time per model: a frame of 64 microseconds shows as 2.
	rxState.counters["per_model"] = benchmark::Counter(f64(kiModels) * f64(rxState.iterations()),
													   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	rxState.SetLabel("32 models of 40 bones, 3 attachments each: refresh and read");
}
BENCHMARK(BM_AttachmentRefresh)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
