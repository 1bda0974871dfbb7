// The whole game frame of `make run` on one core, in milliseconds per frame: the program's start-up
// and main loop in process, headless on virtual time (each frame 1/60 s of game time, as the demo
// runs are played), the demo disc's playable level started from the console as `make run` starts it
// ("Menu.LoadNamedEpisode Demo") and the demo input script playing: Tovik, filmed from behind by
// player 1's game camera, stands for a second, then walks, runs and stops in the first guard's zone.
// The frames measured are the script's frames 60 to 239, from the stick's first push through the walk,
// the run and the first half second of the stop, each timed on the thread's processor clock and split
// by stage through the game core's steps:
// - simulation: every step of the in-game frame but the render and the AI (input, messages,
//   entities, physics, menus, HUD, console, sound) and the main loop's own;
// - AI: the AI system's update (its brains, senses and navigation);
// - world pass: the module system's render of the level's environment;
// - models: the sorted render's entities and its two translucent replays;
// - effects: decals, the project's effects, the particle effects and the 2D effects;
// - post-process: the game look's screen passes (copies, colourise, outlines, glow), each of them
//   also apart (ms_look_<pass>: the copies, glow mask, halved copy, colourise, filtered environment,
//   sky box, outline replay, ink lines and glow composite);
// - HUD and menus: the HUD, the menus, the health bars, the debug texts and overlays and the console;
// - display copy: the render's end of frame;
// - other render: the rest of the render (cameras, the environment's update, the frame's set-up).
// The counters give the frame's mean, median and largest in ms, its mean and median instructions in
// millions (the thread's, in user space; where the kernel gives the counter), each stage's mean when
// split, and the world pass's triangles in the last frame measured. With candidates (the first
// argument), that many targetable objects stand in reach of Tovik's way, so that his aim weighs them
// every frame.
//
// Each run starts the level again as the first did (the console line, the script's frame 0 one frame
// before the level's start), so that the runs, repetitions included, measure the same frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "Bench/Bench_GameLevel.h"
#include "Bench/Bench_RenderClock.h"
#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"
#include "Kelvo/Wii/Main/Kelvo_Wii_ExecLines.h"
#include "Kelvo/Wii/Rendering/Kelvo_Wii_ROMFont.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

namespace
{
constexpr u32 kuFirstFrame = 60, kuEndFrame = 240; // the walk and the run, and the stop's first half second
constexpr u32 kuFirstCandidate = 40000;
bool s_bStarted = false; // the program's start-up made


// The program's start-up as main() makes it, headless on virtual time, the data folder a temporary
// one of the run's own.
void StartUp()
{
	static const Bench_GameLevel::DataFolder s_xData;
	Host_Options& rxOptions = Host_GetOptions();
	rxOptions.m_bHeadless = true;
	rxOptions.m_bVirtualTime = true;
	Host_TimeSetVirtual(true);
	Kelvo_Wii_ROMFont::Initialise();
	Kelvo_Viewport::Height = 480;
	Kelvo_Viewport::Width = 640;
	Kelvo_Viewport::CentreX = 320.0f;
	Kelvo_Viewport::CentreY = 240.0f;
	Kelvo_Core::EarlyInitialise();
	Vand_Core::EarlyInitialise();
	Kelvo_Core::LateInitialise();
	Vand_Core::LateInitialise();
}

// One pass of the main loop, as main() runs it.
bool MainLoopPass()
{
	Kelvo_Wii_ExecLines::RunFrameLines(Host_TimeFramesCompleted());
	const bool bGoOn = Vand_Core::MainLoop();
	Host_TimeEndOfFrame();
	return bGoOn;
}

// The demo disc's input script.
const std::string& DemoScript()
{
	static const std::string s_xScript = [] {
		std::ifstream xFile(std::string(Host_GetDiscRoot()) + "/Input/demo.txt");
		std::stringstream xText;
		xText << xFile.rdbuf();
		return xText.str();
	}();
	return s_xScript;
}

// The generators, the noise tables and the models' line identifiers live for the whole process. As
// the first play's level starts they are taken as they stand (as `make run` has them there); each
// later play puts them back so, the noise tables not built, so that it draws the same numbers (the
// fountain's particles among them) as the first.
void SameStartAsTheFirstPlay()
{
	static bool s_bTaken = false;
	static Kelvo_RandomGenerator s_xShared, s_xSeeded;
	static u32 s_uLineID = 0;
	if (!s_bTaken)
	{
		s_bTaken = true;
		s_xShared = Kelvo_Random::s_xSharedGenerator;
		s_xSeeded = Kelvo_Random::s_xSeededGenerator;
		s_uLineID = Vand_SpecialFX::s_uDynamicIDCounter;
		return;
	}
	Kelvo_Random::s_xSharedGenerator = s_xShared;
	Kelvo_Random::s_xSeededGenerator = s_xSeeded;
	Kelvo_PerlinNoise_System::s_bNoiseInitialised = false;
	std::fill(std::begin(Kelvo_PerlinNoise_System::s_aiPermutation), std::end(Kelvo_PerlinNoise_System::s_aiPermutation), 0);
	std::fill(std::begin(Kelvo_PerlinNoise_System::s_axGradients), std::end(Kelvo_PerlinNoise_System::s_axGradients),
			  Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	Vand_SpecialFX::s_uDynamicIDCounter = s_uLineID;
}

// `make run`'s start of the level: the console line, then the passes until the level has started
// (in `make run` the line's request is taken in frame 0 and the level starts in frame 1), the script's
// frame 0 set one frame before that. Returns the main-loop frame that is the script's frame 0, or -1
// when the level did not start.
s64 StartTheLevel()
{
	if (!s_bStarted)
	{
		StartUp();
		s_bStarted = true;
	}
	Host_WPADUseScriptText(DemoScript().c_str(), Host_TimeFramesCompleted());
	Kelvo_Wii_ExecLines::Run("Menu.LoadNamedEpisode Demo");
	bool bLeft = false;
	for (u32 uPass = 0; uPass < 600; ++uPass)
	{
		if (!bLeft && Vand_Core::s_eGameState != VAND_GAMESTATE_IN_GAME)
		{
			bLeft = true;
			SameStartAsTheFirstPlay();
		}
		const u32 uFrame = Host_TimeFramesCompleted();
		if (!MainLoopPass())
			return -1;
		if (bLeft && Vand_Core::s_eGameState == VAND_GAMESTATE_IN_GAME)
		{
			Host_WPADUseScriptText(DemoScript().c_str(), uFrame - 1);
			return s64(uFrame) - 1;
		}
	}
	return -1;
}

bool IsRenderStep(const char* szStep)
{
	u32 uCount = 0;
	const Kelvo_Core::Step* pxSteps = Vand_Game_Core::GetSteps(VAND_GAME_CORE_SEQUENCE_RENDER, uCount);
	for (u32 i = 0; i < uCount; ++i)
		if (Bench_StepClock::Same(pxSteps[i].m_szName, szStep))
			return true;
	return false;
}

// Arguments: the number of targetable candidates along Tovik's way; 1 to split the frame by stage,
// 0 for the frame alone (the step clock reads the thread's clock once a step, a system call of 1 to 3
// us on these machines: some 0.1 ms a frame).
void BM_Game_WholeFrame(benchmark::State& rxState)
{
	const bool bSplit = rxState.range(1) != 0;
	const s64 iScriptStart = StartTheLevel();
	if (iScriptStart < 0)
		return rxState.SkipWithError("the level did not start");
	const u32 uFirstFrame = u32(iScriptStart) + kuFirstFrame, uEndFrame = u32(iScriptStart) + kuEndFrame;
	while (Host_TimeFramesCompleted() < uFirstFrame)
		if (!MainLoopPass())
			return rxState.SkipWithError("the program stopped before the walk");
	Vand_ClientEntity_Player* pxTovik = Vand_ClientEntity_Player::FindPlayer(2000);
	if (!pxTovik || Vand_Core::s_eGameState != VAND_GAMESTATE_IN_GAME)
		return rxState.SkipWithError("no level with Tovik in it");
	const Kelvo_Vector_3 xStart = pxTovik->GetCurrentPosition();
	std::vector<std::unique_ptr<Bench_GameLevel::Candidate>> apxCandidates;
	for (u32 i = 0; i < u32(rxState.range(0)); ++i)
	{
		// Spread 1 to 9 m around the first 8 m of his way (he walks along +Z).
		const f32 fAngle = 2.39996f * f32(i);
		const f32 fDistance = 1.0f + 8.0f * f32((i * 37) % 101) / 100.0f;
		const Kelvo_Vector_3 xAt = xStart + Kelvo_Vector_3(std::sin(fAngle) * fDistance, -0.9f, 4.0f + std::cos(fAngle) * fDistance);
		apxCandidates.push_back(std::make_unique<Bench_GameLevel::Candidate>(kuFirstCandidate + i, xAt));
	}

	std::vector<double> adFrameMs, adFrameInstructions;
	const Bench_InstructionCounter xInstructions;
	if (bSplit)
	{
		Bench_StepClock::Start();
		Bench_ScreenPassClock::Start();
	}
	for (auto _ : rxState)
	{
		while (Host_TimeFramesCompleted() < uEndFrame)
		{
			const u64 uInstructionsBefore = xInstructions.Read();
			const Bench_ThreadClock::time_point xFrameStart = Bench_ThreadClock::now();
			MainLoopPass();
			if (bSplit)
				Bench_StepClock::EndOfFrame();
			adFrameMs.push_back(Bench_ThreadClock::MsSince(xFrameStart));
			adFrameInstructions.push_back(double(xInstructions.Read() - uInstructionsBefore));
		}
		double dTotal = 0.0;
		for (double d : adFrameMs)
			dTotal += d;
		rxState.SetIterationTime(dTotal / 1000.0 / double(adFrameMs.size()));
	}
	if (bSplit)
	{
		Bench_StepClock::Stop();
		Bench_ScreenPassClock::Stop();
	}

	double dWhole = 0.0, dRender = 0.0;
	for (double d : adFrameMs)
		dWhole += d;
	for (const auto& [szStep, dMs] : Bench_StepClock::Totals())
		if (IsRenderStep(szStep))
			dRender += dMs;
	const double n = double(adFrameMs.size());
	const double dWorld = Bench_StepClock::Ms("Kelvo_Module_System::Render");
	const double dModels = Bench_StepClock::Ms("Vand_SortedRender::RenderEntities") +
						   Bench_StepClock::Ms("Vand_SortedRender::RenderTranslucentEntitiesEarly") +
						   Bench_StepClock::Ms("Vand_SortedRender::RenderTranslucentEntitiesLate");
	const double dPost = Bench_StepClock::Ms("Vand_SpecialFX::RenderLines");
	const double dCopy = Bench_StepClock::Ms("Kelvo_Render::EndFrame");
	auto Sum = [](std::initializer_list<const char*> xSteps) {
		double dMs = 0.0;
		for (const char* szStep : xSteps)
			dMs += Bench_StepClock::Ms(szStep);
		return dMs;
	};
	const double dAI = Sum({"Quor_System::Update"});
	const double dEffects = Sum({"Kelvo_SpecialFX_System::RenderDecals", "Kelvo_SpecialFX_System::RenderProjectEffects",
								 "Kelvo_SpecialFX_System::Render", "Kelvo_SpecialFX_System::Render2DEffects"});
	const double dHUD = Sum({"Vand_ClientEntity_DestructibleObject::RenderHealthBars", "Vand_HUD_System::Render", "Kelvo_GUIMenu_System::Render",
							 "Kelvo_DebugMessageTrigger_Messages::Render", "Kelvo_DebugWaypointTrigger_Messages::Render",
							 "Kelvo_CommandConsole::Render", "Vand_DebugInfo_System::Render", "Quor_Project_Brain::RenderDebugInfo",
							 "Kelvo_Physics_System::DebuggingRender", "EntityStats"});
	std::vector<double> adSorted = adFrameMs;
	std::sort(adSorted.begin(), adSorted.end());
	rxState.counters["ms_frame_mean"] = dWhole / n;
	rxState.counters["ms_frame_median"] = adSorted[adSorted.size() / 2];
	rxState.counters["ms_frame_max"] = adSorted.back();
	if (xInstructions.Available())
	{
		std::sort(adFrameInstructions.begin(), adFrameInstructions.end());
		double dInstructions = 0.0;
		for (double d : adFrameInstructions)
			dInstructions += d;
		rxState.counters["minstr_frame_mean"] = dInstructions / n / 1e6;
		rxState.counters["minstr_frame_median"] = adFrameInstructions[adFrameInstructions.size() / 2] / 1e6;
	}
	if (bSplit)
	{
		rxState.counters["ms_simulation"] = (dWhole - dRender - dAI) / n;
		rxState.counters["ms_ai"] = dAI / n;
		rxState.counters["ms_effects"] = dEffects / n;
		rxState.counters["ms_hud_and_menus"] = dHUD / n;
		rxState.counters["ms_world_pass"] = dWorld / n;
		rxState.counters["ms_models"] = dModels / n;
		rxState.counters["ms_post_process"] = dPost / n;
		rxState.counters["ms_display_copy"] = dCopy / n;
		rxState.counters["ms_other_render"] = (dRender - dWorld - dModels - dEffects - dPost - dHUD - dCopy) / n;
		for (const auto& [xPass, dMs] : Bench_ScreenPassClock::Totals())
		{
			std::string xName = "ms_look_" + xPass;
			std::replace(xName.begin(), xName.end(), ' ', '_');
			rxState.counters[xName] = dMs / n;
		}
	}
	rxState.counters["frames"] = n;
	rxState.counters["world_triangles"] = Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_ENV];
	rxState.counters["model_triangles"] = Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_HIER] +
										  Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SKIN];
	const Kelvo_Vector_3 xWalked = pxTovik->GetCurrentPosition() - xStart;
	rxState.counters["m_walked"] = std::sqrt(xWalked.x * xWalked.x + xWalked.z * xWalked.z);
	rxState.counters["has_target"] = pxTovik->m_uTargetGuid != Kelvo_Entity::NO_GUID;
}
BENCHMARK(BM_Game_WholeFrame)->ArgsProduct({{0, 10, 100}, {1}})->Args({0, 0})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

// The benchmarks, then the program's shutdown as main() ends it, so that the last play's level and
// its sounds are let go before the statics they use.
int main(int iArgc, char** apszArgv)
{
	benchmark::Initialize(&iArgc, apszArgv);
	if (benchmark::ReportUnrecognizedArguments(iArgc, apszArgv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	if (s_bStarted)
	{
		Vand_Core::Shutdown();
		Kelvo_Core::Shutdown();
	}
	return 0;
}
