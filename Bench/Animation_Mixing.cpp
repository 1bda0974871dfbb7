// Animation: one frame of 32 models of 40 bones, each with a looping primary clip, a tween to a
// second clip and a delta group with an additive clip (compressed, 30 keys a bone): the controllers'
// timers, the root pass and the bone pass, per model; and the engine heap's allocations per frame,
// counted by wrapping its allocator at link time. Beside it a plain reference samples the same clips
// at the same points and mixes them with straight loops per bone (no tree, no store), checked at
// set-up to agree with the tree. The same models, posable, also run whole frames through the
// instance's Update with sounds off: timers, the sphere from the blended box, the bones and the posing.
// And 32 smooth-skinned models of 40 bones, each carrying three models, run whole frames through
// Update seen by two cameras, their draws recorded in the hierarchy system's draw functions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "Bench/Bench_HeapCount.h"
#include "Bench/Bench_TempDisc.h"
#include "Host/OS/Host_Options.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_Tween.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Animation/Vand_Animation_Posable.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{
constexpr s32 kiModels = 32;
constexpr s32 kiBones = 40;
constexpr s32 kiKeys = 30;
constexpr f32 kfStep = 1.0f / 60.0f;
constexpr u32 kuActive = KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE;
constexpr u32 kuLooping = KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING;
const Kelvo_Matrix_3x3 kxIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);

struct Model
{
	std::unique_ptr<Vand_Animation_Posable> m_pxAnim;
	Kelvo_AnimationController_Animation* m_pxPrimary;
	Kelvo_AnimationController_Animation* m_pxSecond;
	Kelvo_AnimationController_Animation* m_pxAdditive;
	Kelvo_AnimationBlend_Tween* m_pxTween;
};

// A smooth-skinned model and the models it carries.
struct Skinned
{
	std::unique_ptr<Kelvo_Animation> m_pxAnim;
	std::vector<std::unique_ptr<Kelvo_Animation>> m_apxCarried;
	Kelvo_Vector_3 m_xPosition;
};

// The draws of a frame: smooth skins with the OR of their camera masks, and rigid models.
u32 g_uSkinDraws = 0, g_uSkinMasks = 0, g_uRigidDraws = 0;
void RecordSkin(Kelvo_Animation*, u32 uCamVisFlags, u32, const Kelvo_Vector_3&, f32)
{
	++g_uSkinDraws;
	g_uSkinMasks |= uCamVisFlags;
}
void RecordRigid(Kelvo_Animation*, u32, u32, const Kelvo_Vector_3&, f32) { ++g_uRigidDraws; }

class Scene
{
public:
	Scene()
	{
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::WriteSkin(xFile, Tool_HierarchySamples::ChainSkin("chain", kiBones));
		Tool_HierarchyWriter::Skin xSkinned = Tool_HierarchySamples::ChainSkin("skinned", kiBones);
		xSkinned.m_iVertices = 2000;
		Tool_HierarchyWriter::WriteSkin(xFile, xSkinned);
		Tool_HierarchyWriter::WriteSkin(xFile, Tool_HierarchySamples::ChainSkin("prop", 1));
		Tool_HierarchyWriter::Anim xAdditive = Tool_HierarchySamples::Clip("additive", kiBones, kiKeys);
		xAdditive.m_bDelta = true;
		for (const Tool_HierarchyWriter::Anim& rxClip :
			 {Tool_HierarchySamples::Clip("primary", kiBones, kiKeys), Tool_HierarchySamples::Clip("second", kiBones, kiKeys), xAdditive})
			Tool_HierarchyWriter::WriteCompressedAnim(xFile, 5, false, rxClip);
		Tool_WriteFile(m_xDisc.m_xRoot + "/models.klv", xFile.EndID().Data());
		LoadKelvoFile("models.klv");
		m_pxSkin = Kelvo_Animation_System::s_xHandler.GetSkin("chain");
		for (s32 i = 0; i < kiModels; ++i)
			m_axModels.push_back(MakeModel(i));
		MakeSkinned();
		for (int f = 0; f < 30; ++f)
			Frame();
		CheckReference();
	}
	~Scene()
	{
		m_axSkinned.clear();
		m_axModels.clear();
		Kelvo_Animation_System::Reset();
		Kelvo_FileAccess::Shutdown();
	}

	// Each model starts its clips at its own point.
	Model MakeModel(s32 i)
	{
		Model xModel;
		xModel.m_pxAnim = std::make_unique<Vand_Animation_Posable>(Kelvo_GetHashID("chain"));
		xModel.m_pxAnim->m_xHipOrient = Kelvo_Euler_3(0.1f, 0.3f, 0.0f);
		xModel.m_pxAnim->m_xHeadOrient = Kelvo_Euler_3(-0.1f, 0.2f, 0.0f);
		Kelvo_Animation& rxAnim = *xModel.m_pxAnim;
		xModel.m_pxPrimary = rxAnim.CreateControllerAnimation(1, kuActive | kuLooping, 10, Kelvo_GetHashID("primary"), nullptr, nullptr);
		xModel.m_pxTween = new Kelvo_AnimationBlend_Tween(1000.0f, false);
		xModel.m_pxSecond = rxAnim.CreateControllerAnimation(2, kuActive | kuLooping, 10, Kelvo_GetHashID("second"), xModel.m_pxTween, nullptr);
		Kelvo_AnimationController_Group* pxDelta = rxAnim.CreateControllerGroup(3, kuActive, 5, new Kelvo_AnimationBlend(1.0f), nullptr);
		xModel.m_pxAdditive = rxAnim.CreateControllerAnimation(4, kuActive | kuLooping, 1, Kelvo_GetHashID("additive"), nullptr, pxDelta);
		for (Kelvo_AnimationController_Animation* pxController : {xModel.m_pxPrimary, xModel.m_pxSecond, xModel.m_pxAdditive})
		{
			pxController->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
			pxController->SetTimeDelay(-0.1f * f32(i % 7));
		}
		// The tween is well into its fade: both clips count.
		xModel.m_pxTween->m_fTimer = 300.0f + 10.0f * f32(i);
		return xModel;
	}

	// One frame of every model: timers, root pass, bone pass.
	void Frame()
	{
		++Kelvo_Timers::s_uFrameNumber;
		for (Model& rxModel : m_axModels)
		{
			Kelvo_AnimationController_Group& rxRoot = rxModel.m_pxAnim->m_xRootControllerGroup;
			rxRoot.UpdateTimers(kfStep, false);
			rxRoot.BlendBoundingBox(*m_pxSkin, 1.0f, nullptr);
			rxRoot.BlendBoneData(*m_pxSkin, 1, kiBones - 1, 1.0f, nullptr);
		}
	}

	// One frame of every model through Update, sounds off, the bones made though no camera looks.
	void UpdateFrame()
	{
		++Kelvo_Timers::s_uFrameNumber;
		constexpr u32 kuFlags = Kelvo_Animation::kuRenderFlagNoSounds | Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen;
		for (Model& rxModel : m_axModels)
			rxModel.m_pxAnim->Update(Kelvo_Vector_3(0, 0, 0), kxIdentity, kfStep, kuFlags);
	}

	// Smooth-skinned models of the chain's skeleton (the skin "skinned" has vertices, so it draws as a
	// smooth skin), each playing the primary clip and carrying three one-bone models on bones 10, 20
	// and 39.
	void MakeSkinned()
	{
		const Kelvo_Quat xNoTurn(0.0f, 0.0f, 0.0f, 1.0f);
		for (s32 i = 0; i < kiModels; ++i)
		{
			Skinned xModel;
			xModel.m_pxAnim = std::make_unique<Kelvo_Animation>(Kelvo_GetHashID("skinned"));
			Kelvo_AnimationController_Animation* pxClip =
				xModel.m_pxAnim->CreateControllerAnimation(1, kuActive | kuLooping, 10, Kelvo_GetHashID("primary"), nullptr, nullptr);
			pxClip->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
			pxClip->SetTimeDelay(-0.1f * f32(i % 7));
			xModel.m_xPosition = Kelvo_Vector_3(-6.0f + 1.5f * f32(i % 8), 0.0f, 8.0f + 2.0f * f32(i / 8));
			// A first pose to link to.
			xModel.m_pxAnim->Update(xModel.m_xPosition, kxIdentity, 0.0f,
									Kelvo_Animation::kuRenderFlagNoSounds | Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen);
			for (const s32 iBone : {10, 20, kiBones - 1})
			{
				xModel.m_apxCarried.push_back(std::make_unique<Kelvo_Animation>(Kelvo_GetHashID("prop")));
				if (!xModel.m_pxAnim->LinkAnimation_BoneRelativeObjectSpace(xModel.m_apxCarried.back().get(),
																			Kelvo_Vector_3(0.1f, 0.0f, 0.0f), xNoTurn, iBone, false, 0))
				{
					std::fprintf(stderr, "a carried model could not be linked to bone %d\n", iBone);
					std::exit(1);
				}
			}
			m_axSkinned.push_back(std::move(xModel));
		}
	}

	// One frame of every skinned model through Update, sounds off.
	void SkinnedFrame()
	{
		++Kelvo_Timers::s_uFrameNumber;
		g_uSkinDraws = g_uSkinMasks = g_uRigidDraws = 0;
		for (Skinned& rxModel : m_axSkinned)
			rxModel.m_pxAnim->Update(rxModel.m_xPosition, kxIdentity, kfStep, Kelvo_Animation::kuRenderFlagNoSounds);
	}

	// The plain mix of one model: the second clip over the primary by the tween's weight, then the
	// additive clip's rotation on top and its offset added.
	static void Reference(const Model& rxModel, Kelvo_Hierarchy_Bone_RestFrame* pxOut)
	{
		const f32 w = rxModel.m_pxTween->GetWeight();
		for (s32 b = 0; b < kiBones; ++b)
		{
			Kelvo_Hierarchy_Bone_RestFrame xPrimary, xSecond, xAdd;
			rxModel.m_pxPrimary->m_pxAnimation->GetRelativeBonePosition(b, rxModel.m_pxPrimary->m_fAnimPlayed, &xPrimary.Position, &xPrimary.Quat);
			rxModel.m_pxSecond->m_pxAnimation->GetRelativeBonePosition(b, rxModel.m_pxSecond->m_fAnimPlayed, &xSecond.Position, &xSecond.Quat);
			rxModel.m_pxAdditive->m_pxAnimation->GetRelativeBonePosition(b, rxModel.m_pxAdditive->m_fAnimPlayed, &xAdd.Position, &xAdd.Quat);
			Kelvo_Quat xMixed;
			xMixed.Slerp(xPrimary.Quat, xSecond.Quat, w);
			pxOut[b].Quat = xMixed * xAdd.Quat;
			pxOut[b].Position = xPrimary.Position * (1.0f - w) + xSecond.Position * w + xAdd.Position;
		}
	}

	void CheckReference() const
	{
		Kelvo_Hierarchy_Bone_RestFrame axExpected[kiBones];
		for (const Model& rxModel : m_axModels)
		{
			Reference(rxModel, axExpected);
			const Kelvo_Hierarchy_Bone_RestFrame* pxStore = rxModel.m_pxAnim->GetTweenStore()->m_pxPosition;
			for (s32 b = 0; b < kiBones; ++b)
			{
				const f32 fSign = pxStore[b].Quat.Dot(axExpected[b].Quat) < 0.0f ? -1.0f : 1.0f;
				const Kelvo_Quat xDiff = pxStore[b].Quat + axExpected[b].Quat * -fSign;
				const Kelvo_Vector_3 xOffset = pxStore[b].Position - axExpected[b].Position;
				const f32 fWorst = std::fmax(std::fmax(std::fmax(std::fabs(xDiff.x), std::fabs(xDiff.y)), std::fmax(std::fabs(xDiff.z), std::fabs(xDiff.w))),
											 std::fmax(std::fmax(std::fabs(xOffset.x), std::fabs(xOffset.y)), std::fabs(xOffset.z)));
				if (!(fWorst <= 1e-5f))
				{
					std::fprintf(stderr, "the reference disagrees with the tree at bone %d by %g\n", b, fWorst);
					std::exit(1);
				}
			}
		}
	}

	Bench_TempDisc m_xDisc{"mix"};
	const Kelvo_Hierarchy_Skin* m_pxSkin = nullptr;
	std::vector<Model> m_axModels;
	std::vector<Skinned> m_axSkinned;
};

Scene& TheScene()
{
	static Scene s_xScene;
	return s_xScene;
}

// Allocations per frame over 100 frames run outside the timing (-1 when the heap is not counted:
// a build whose allocation operators are not the engine heap's).
template <class Frame> f64 AllocationsPerFrame(Frame&& fnFrame)
{
	if (!Bench_HeapCounted())
		return -1.0;
	const u64 uStart = g_uAllocations;
	for (int f = 0; f < 100; ++f)
		fnFrame();
	return f64(g_uAllocations - uStart) / 100.0;
}

// Times whole frames of the 32 models: per model, and the heap's allocations per frame.
template <class Frame> void TimeFrames(benchmark::State& rxState, Frame&& fnFrame, const char* szLabel)
{
	const f64 fAllocations = AllocationsPerFrame(fnFrame);
	for (auto _ : rxState)
		fnFrame();
	rxState.counters["per_model"] = benchmark::Counter(f64(kiModels) * f64(rxState.iterations()),
													   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	rxState.counters["allocs_per_frame"] = fAllocations;
	rxState.SetLabel(szLabel);
}

void BM_MixingFrame(benchmark::State& rxState)
{
	Scene& rxScene = TheScene();
	TimeFrames(rxState, [&] { rxScene.Frame(); }, "32 models of 40 bones: timers, root pass, bone pass");
}
BENCHMARK(BM_MixingFrame)->Unit(benchmark::kMicrosecond);

void BM_MixingReference(benchmark::State& rxState)
{
	Scene& rxScene = TheScene();
	Kelvo_Hierarchy_Bone_RestFrame axPose[kiBones];
	for (auto _ : rxState)
		for (const Model& rxModel : rxScene.m_axModels)
		{
			Scene::Reference(rxModel, axPose);
			benchmark::DoNotOptimize(axPose);
		}
	rxState.counters["per_model"] = benchmark::Counter(f64(kiModels) * f64(rxState.iterations()),
													   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	rxState.SetLabel("the same samples mixed by straight loops");
}
BENCHMARK(BM_MixingReference)->Unit(benchmark::kMicrosecond);

void BM_PosableUpdate(benchmark::State& rxState)
{
	Scene& rxScene = TheScene();
	TimeFrames(rxState, [&] { rxScene.UpdateFrame(); }, "the same models, posable, through Update with sounds off");
}
BENCHMARK(BM_PosableUpdate)->Unit(benchmark::kMicrosecond);

// The smooth-skinned models seen by two cameras, their draws recorded: per model, its frame with its
// three carried models (culling, bone pass, world bones and the draws).
void BM_SkinnedModelsUpdate(benchmark::State& rxState)
{
	Scene& rxScene = TheScene();
	Kelvo_Camera::SetNumberOfCameras(2);
	for (u32 c = 0; c < 2; ++c)
	{
		Kelvo_Camera::SetCameraIndex(c);
		Kelvo_Camera::s_axCameraStorage[c].m_bIsActive = true;
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetPosition(Kelvo_Vector_3(f32(c), -2.0f, -10.0f));
		Kelvo_Camera::SetOrientation(Kelvo_Euler_3(0.0f, 0.0f, 0.0f));
	}
	Kelvo_Camera::SetCameraIndex(0);
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = true; // "Render.Enable.Objects"
	Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = RecordSkin;
	Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = RecordRigid;
	rxScene.SkinnedFrame();
	// Every skin drawn once, for both cameras, and every carried model.
	if (g_uSkinDraws != u32(kiModels) || g_uSkinMasks != 0b11 || g_uRigidDraws != 3u * kiModels)
	{
		std::fprintf(stderr, "the skinned frame drew %u skins (masks %x) and %u carried models, not %d and %d\n",
					 g_uSkinDraws, g_uSkinMasks, g_uRigidDraws, kiModels, 3 * kiModels);
		std::exit(1);
	}
	TimeFrames(rxState, [&] { rxScene.SkinnedFrame(); },
			   "32 smooth skins of 40 bones, 3 carried models each, two cameras, draws recorded");
	Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = nullptr;
	Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = nullptr;
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = false;
	Kelvo_Camera::SetNumberOfCameras(1);
}
BENCHMARK(BM_SkinnedModelsUpdate)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
