// The particle step at scale: 64 looping effects of 4 emitters, each keeping 256 particles alive with
// turbulence and directional gravity (65,536 particles), updated frame by frame through the particle
// system, with one camera and with two (the emitters test their camera band against each); the same
// frames updated and drawn by the console renderer into the host's graphics processor (the particles a
// white texel each, far off, so the figure is mostly the renderer's own work); and 10^6 releases with
// a cone spread from a sphere volume. Particles a millisecond are reported; the heap's allocations a
// frame once every emitter has its array are counted. Then 1,000 dynamic coronas placed and drawn a
// frame, and 64 beams aged and drawn in two cameras, in microseconds a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "Bench/Bench_HeapCount.h"
#include "Bench/Bench_RenderDisc.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_SourceProperties.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_SpecialFX_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Tests/Support/Test_Particles.h"
#include "Tools/Lib/Tool_BeamWriter.h"

namespace
{
constexpr u32 kuEffects = 64, kuSources = 4, kuParticles = 256, kuEffectHash = 0xBE5C, kuSourceHash = 0xBE5D, kuParticleHash = 0xBE5E;
constexpr f32 kfFrame = 1.0f / 60.0f;
const Kelvo_Matrix_3x3 g_xIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);

void Cameras(s32 iCount)
{
	Kelvo_Camera::SetNumberOfCameras(iCount);
	for (s32 c = 0; c < iCount; ++c)
	{
		Kelvo_Camera::SetCameraIndex(u32(c));
		Kelvo_Camera::s_axCameraStorage[c].m_bIsActive = true;
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetPosition(Kelvo_Vector_3(f32(c) * 5.0f, 0.0f, -40.0f));
	}
	Kelvo_Camera::SetCameraIndex(0);
}

// Templates: a 2 s life released at 128 a second (256 alive), a cone of spread 0.25 from a sphere of
// radius 1, turbulence, gravity, and a camera band of 0 to 1000.
void Templates()
{
	Kelvo_PFX_System::Initialise();
	Kelvo_PerlinNoise_System::Initialise();
	auto* pxParticle = new Kelvo_PFX_Particle_Template;
	pxParticle->m_fMinLifetime = 2.0f;
	Test_ConstantCurve(pxParticle->m_xSize, 0.1f);
	Kelvo_PFX_System::AddParticleTemplate(kuParticleHash, pxParticle);
	auto* pxSource = new Kelvo_PFX_Source_Template;
	pxSource->m_uParticleTemplateHash = kuParticleHash;
	pxSource->m_fDuration = 4.0f;
	pxSource->m_uMaxParticles = kuParticles;
	pxSource->m_uFlags = Kelvo_PFX_Source_Template::kuUseTurbulence | Kelvo_PFX_Source_Template::kuDirectionalGravity |
						 Kelvo_PFX_Source_Template::kuUseRange | Kelvo_PFX_Source_Template::kuLooping;
	pxSource->m_fRangeMax = 1000.0f;
	pxSource->m_fTurbulenceFrequency = 0.5f;
	pxSource->m_xGravityVector = Kelvo_Vector_3(0.0f, 1.0f, 0.0f);
	Test_ConstantCurve(pxSource->m_xReleaseRand, 1.0f);
	Test_ConstantCurve(pxSource->m_xReleaseRate, 128.0f);
	Test_ConstantCurve(pxSource->m_xSpeed, 2.0f);
	Test_ConstantCurve(pxSource->m_xAngleSpread, Kelvo_Vector_3(0.25f, 0.25f, 0.0f));
	Test_ConstantCurve(pxSource->m_xGravityStrength, 2.0f);
	Test_ConstantCurve(pxSource->m_xTurbulenceStrength, 1.0f);
	Kelvo_PFX_System::AddSourceTemplate(kuSourceHash, pxSource);
	Kelvo_PFX_Effect_Template* pxEffect = Test_AddEffectTemplate(kuEffectHash, 4.0f, true);
	delete[] pxEffect->m_pxSources;
	pxEffect->m_uNumSources = kuSources;
	pxEffect->m_pxSources = new Kelvo_PFX_Effect_SourceProperties[kuSources];
	for (u32 i = 0; i < kuSources; ++i)
	{
		pxEffect->m_pxSources[i].m_uTemplate = kuSourceHash;
		pxEffect->m_pxSources[i].m_xVolume.m_eType = Kelvo_Volume_Sphere;
		pxEffect->m_pxSources[i].m_xVolume.m_xSphereDesc.m_fRadius = 1.0f;
	}
}

void BM_Particles_Update(benchmark::State& rxState)
{
	Templates();
	Cameras(s32(rxState.range(0)));
	Kelvo_Timers::s_fGameTime = kfFrame;
	for (u32 i = 0; i < kuEffects; ++i)
		Kelvo_PFX_Entity_Effect::Create(Kelvo_Vector_3(f32(i % 8) * 4.0f, 0.0f, f32(i / 8) * 4.0f), g_xIdentity, kuEffectHash, nullptr,
										0x000F | Kelvo_PFX_Effect::kusIgnoreModuleLinking);
	auto Frame = [] {
		++Kelvo_Timers::s_uFrameNumber;
		Kelvo_Timers::s_fLocalScaledTime += kfFrame;
		Kelvo_PFX_System::Update();
	};
	// Two particle lives: every emitter full.
	for (int f = 0; f < 240; ++f)
		Frame();
	u64 uLive = 0;
	for (u32 i = 0; i < Kelvo_PFX_System::s_xHandler.m_uNumEffects; ++i)
		for (u32 s = 0; s < kuSources; ++s)
			uLive += Kelvo_PFX_System::s_xHandler.m_ppxEffects[i]->GetSource(s)->m_uNumParticles;
	const u64 uStart = g_uAllocations;
	for (int f = 0; f < 600; ++f)
		Frame();
	rxState.counters["allocs_per_frame"] = f64(g_uAllocations - uStart) / 600.0;
	rxState.counters["live_particles"] = f64(uLive);
	for (auto _ : rxState)
		Frame();
	rxState.counters["particles_per_ms"] =
		benchmark::Counter(f64(uLive) * f64(rxState.iterations()) / 1000.0, benchmark::Counter::kIsRate);
	Kelvo_PFX_System::Shutdown();
	Cameras(1);
}
BENCHMARK(BM_Particles_Update)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Update and draw: the frame's update, then the normal pass of the particle system in a render frame.
void BM_Particles_UpdateAndRender(benchmark::State& rxState)
{
	Bench_RenderDisc xDisc("bench_pfx_particles");
	Templates();
	const int iWhite = Kelvo_Texture_Management::AddTextureWithResetGroup("white_pixel.tpl", 1, nullptr);
	Kelvo_Texture_Management::LoadTextures();
	Kelvo_PFX_System::GetParticleTempByHash(kuParticleHash)->m_iTextureHandle = iWhite;
	Cameras(s32(rxState.range(0)));
	Kelvo_Timers::s_fGameTime = kfFrame;
	for (u32 i = 0; i < kuEffects; ++i)
		Kelvo_PFX_Entity_Effect::Create(Kelvo_Vector_3(f32(i % 8) * 4.0f, 0.0f, f32(i / 8) * 4.0f), g_xIdentity, kuEffectHash, nullptr,
										0x000F | Kelvo_PFX_Effect::kusIgnoreModuleLinking);
	auto Frame = [] {
		++Kelvo_Timers::s_uFrameNumber;
		Kelvo_Timers::s_fLocalScaledTime += kfFrame;
		Kelvo_PFX_System::Update();
		Kelvo_Render::BeginFrame();
		Kelvo_PFX_System::Platform_BeginRender();
		Kelvo_PFX_System::Render(KELVO_PFX_RENDER_NORMAL);
		Kelvo_Render::EndFrame();
		Host_TimeEndOfFrame();
	};
	for (int f = 0; f < 240; ++f)
		Frame();
	u64 uLive = 0;
	for (u32 i = 0; i < Kelvo_PFX_System::s_xHandler.m_uNumEffects; ++i)
		for (u32 s = 0; s < kuSources; ++s)
			uLive += Kelvo_PFX_System::s_xHandler.m_ppxEffects[i]->GetSource(s)->m_uNumParticles;
	rxState.counters["live_particles"] = f64(uLive);
	rxState.counters["drawn_per_frame"] = f64(Kelvo_Render::s_uNumParticlesRendered);
	for (auto _ : rxState)
		Frame();
	rxState.counters["particles_per_ms"] =
		benchmark::Counter(f64(uLive) * f64(rxState.iterations()) / 1000.0, benchmark::Counter::kIsRate);
	Kelvo_PFX_System::Shutdown();
	Kelvo_Texture_Management::Shutdown();
	Cameras(1);
}
BENCHMARK(BM_Particles_UpdateAndRender)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// 10^6 releases: each emitter releases 256 then is emptied.
void BM_Particles_Releases(benchmark::State& rxState)
{
	Templates();
	Kelvo_Timers::s_fGameTime = kfFrame;
	Kelvo_PFX_Effect* pxEffect = new Kelvo_PFX_Effect(0x000F);
	Kelvo_PFX_Volume xSphere;
	xSphere.m_eType = Kelvo_Volume_Sphere;
	xSphere.m_xSphereDesc.m_fRadius = 1.0f;
	Kelvo_PFX_Source xSource(pxEffect, Kelvo_Vector_3(0, 0, 0), g_xIdentity, kuSourceHash, xSphere);
	xSource.m_fAge = 0.5f;
	constexpr u32 kuReleases = 1000000;
	for (auto _ : rxState)
	{
		for (u32 i = 0; i < kuReleases; i += kuParticles)
		{
			for (u32 k = 0; k < kuParticles; ++k)
				xSource.CreateParticle(0.01f);
			xSource.Stop(true);
		}
		benchmark::DoNotOptimize(xSource.m_pxParticles);
	}
	rxState.counters["releases_per_ms"] = benchmark::Counter(f64(kuReleases) * f64(rxState.iterations()) / 1000.0, benchmark::Counter::kIsRate);
	Kelvo_PFX_System::Shutdown();
}
BENCHMARK(BM_Particles_Releases)->Unit(benchmark::kMillisecond);

// The effects' front with nothing to draw: its update and its five drawing entries a frame, to show
// that the front itself adds nothing measurable.
void BM_SpecialFX_FrontIdle(benchmark::State& rxState)
{
	Bench_RenderDisc xDisc("bench_pfx_front");
	Templates();
	Cameras(1);
	Kelvo_Timers::s_fGameTime = kfFrame;
	for (auto _ : rxState)
	{
		++Kelvo_Timers::s_uFrameNumber;
		Kelvo_SpecialFX_System::Update();
		Kelvo_SpecialFX_System::RenderDecals();
		Kelvo_SpecialFX_System::RenderProjectEffects();
		Kelvo_SpecialFX_System::RenderSkyboxEffects();
		Kelvo_SpecialFX_System::Render();
		Kelvo_SpecialFX_System::Render2DEffects();
	}
	Kelvo_PFX_System::Shutdown();
}
BENCHMARK(BM_SpecialFX_FrontIdle)->Unit(benchmark::kMicrosecond);

// 1,000 dynamic coronas, each placed by its owner every frame (drawn only in frames that place it) on a
// grid before the camera, white, within 75 units, then drawn by the corona pass in a render frame.
// Their owners look each up by its handle, as the entities do. Allocations a frame are counted once
// the pool has its nodes.
void BM_Coronas_PlaceAndRender(benchmark::State& rxState)
{
	constexpr u32 kuCoronas = 1000;
	Bench_RenderDisc xDisc("bench_pfx_coronas");
	const int iWhite = Kelvo_Texture_Management::AddTextureWithResetGroup("white_pixel.tpl", 1, nullptr);
	Kelvo_Texture_Management::LoadTextures();
	Cameras(1);
	Kelvo_Corona_System::Initialise();
	Kelvo_Corona_Handler& rxHandler = Kelvo_Corona_System::s_xHandler;
	std::vector<int> aiHandles;
	for (u32 i = 0; i < kuCoronas; ++i)
	{
		aiHandles.push_back(rxHandler.CreateCorona());
		Kelvo_Corona* pxCorona = rxHandler.GetCorona(aiHandles.back());
		pxCorona->m_bOnlyDrawIfPositionSetPerFrame = true;
		pxCorona->m_fRadius = 0.2f;
		pxCorona->m_iTextureIndex = iWhite;
		pxCorona->m_fRed = pxCorona->m_fGreen = pxCorona->m_fBlue = 1.0f;
		pxCorona->m_xDirection = Kelvo_Vector_3(0.0f, 0.0f, -1.0f);
	}
	f32 fPhase = 0.0f;
	auto Frame = [&] {
		fPhase += kfFrame;
		for (u32 i = 0; i < kuCoronas; ++i)
			if (Kelvo_Corona* pxCorona = rxHandler.GetCorona(aiHandles[i]))
				pxCorona->Place(Kelvo_Vector_3(f32(i % 40) - 20.0f + fPhase, f32(i / 40) * 0.5f - 6.0f, 0.0f));
		Kelvo_Render::BeginFrame();
		Kelvo_Corona_System::Render();
		Kelvo_Render::EndFrame();
		Host_TimeEndOfFrame();
	};
	Frame();
	rxState.counters["drawn_triangles"] = f64(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_OTHER]);
	const u64 uStart = g_uAllocations;
	for (int f = 0; f < 60; ++f)
		Frame();
	rxState.counters["allocs_per_frame"] = f64(g_uAllocations - uStart) / 60.0;
	for (auto _ : rxState)
		Frame();
	Kelvo_Corona_System::Shutdown();
}
BENCHMARK(BM_Coronas_PlaceAndRender)->Unit(benchmark::kMicrosecond);

// 64 beams, a full pool, across the view of two cameras (split screen), aged and drawn a frame: the
// beam update and the beam pass in a render frame, each beam a strip of 6 vertices per camera.
void BM_Beams_UpdateAndRender(benchmark::State& rxState)
{
	Bench_RenderDisc xDisc("bench_pfx_beams");
	Tool_TPLImage xStripe;
	xStripe.m_usWidth = 64;
	xStripe.m_usHeight = 16;
	xStripe.m_xTexels = Tool_TileRGB5A3(std::vector<u32>(64 * 16, 0xFFFFFFFFu), 64, 16);
	xDisc.Write("graphics/beams.tpl", Tool_WriteTPL({xStripe}));
	Tool_ChunkWriter xFile;
	Tool_BeamWriter::WriteTiles(xFile, "beams.tpl", {Tool_Tile{"bench_beam", 0.0f, 0.0f, 1.0f, 1.0f, 64.0f, 16.0f}});
	xDisc.Write("graphics/beams.klvBE", xFile.Terminator().Data());
	Kelvo_Beam_System::Initialise();
	Kelvo_Beam_Template xTemplate;
	xTemplate.fInitialRadius = 0.2f, xTemplate.fEndRadius = 0.05f;
	xTemplate.fNearSpeed = 0.5f, xTemplate.fFarSpeed = 0.5f;
	xTemplate.fDecayRate = 0.0f;
	xTemplate.uTileHashID = Kelvo_GetHashID("bench_beam");
	Kelvo_Beam_System::SetupTemplates(&xTemplate, 1);
	Cameras(2);
	for (u32 i = 0; i < Kelvo_Beam_System::kuMaxBeams; ++i)
		Kelvo_Beam_System::CreateBeam(Kelvo_Vector_3(-8.0f, f32(i) * 0.2f - 6.0f, 0.0f), Kelvo_Vector_3(8.0f, f32(i) * 0.2f - 6.0f, 2.0f),
									  xTemplate);
	rxState.counters["beams"] = f64(Kelvo_Beam_System::GetNumberOfActiveBeams());
	Kelvo_Timers::s_fGameTime = kfFrame;
	auto Frame = [] {
		Kelvo_Beam_System::Update();
		Kelvo_Render::BeginFrame();
		Kelvo_Beam_System::Render();
		Kelvo_Render::EndFrame();
		Host_TimeEndOfFrame();
	};
	Frame();
	rxState.counters["drawn_triangles"] = f64(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_OTHER]);
	const u64 uStart = g_uAllocations;
	for (int f = 0; f < 60; ++f)
		Frame();
	rxState.counters["allocs_per_frame"] = f64(g_uAllocations - uStart) / 60.0;
	for (auto _ : rxState)
		Frame();
	Kelvo_Beam_System::Shutdown();
	Cameras(1);
}
BENCHMARK(BM_Beams_UpdateAndRender)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
