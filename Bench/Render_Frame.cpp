// The render front end's fixed cost of a frame on one core, in microseconds: BeginFrame and EndFrame
// with nothing drawn between them (the GX layer's bracket, the swap, the clearing display copy of the
// 640 x 480 frame and the retrace on virtual time), alone and with the statistics overlay's FPS and
// debug-information lines in the ROM font, and with the HOME-button menu open over it.
#include <benchmark/benchmark.h>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Wii/HomeButton/Kelvo_Wii_HomeButtonMenu.h"
#include "Kelvo/Wii/Rendering/Kelvo_Wii_ROMFont.h"

namespace
{
void StartUp()
{
	static bool s_bStarted = false;
	if (s_bStarted)
		return;
	s_bStarted = true;
	Host_TimeSetVirtual(true);
	Kelvo_Viewport::Width = 640;
	Kelvo_Viewport::Height = 480;
	Kelvo_CommandConsole::EarlyInitialise();
	Kelvo_Timers::Initialise();
	Kelvo_Wii_ROMFont::Initialise();
	Kelvo_Render::Initialise();
	Kelvo_Camera::SetToDefaults();
}

void Frame()
{
	Kelvo_Render::BeginFrame();
	Kelvo_Render::EndFrame();
	Kelvo_Timers::HandlePrimaryTimer();
	Host_TimeEndOfFrame();
}

// Argument 1: with the statistics overlay's FPS and debug-information lines.
void BM_Render_EmptyFrame(benchmark::State& rxState)
{
	StartUp();
	const bool bStatistics = rxState.range(0) != 0;
	Kelvo_CommandConsole::Execute(bStatistics ? u"Wii.ShowFPS 1" : u"Wii.ShowFPS 0", nullptr, nullptr);
	Kelvo_CommandConsole::Execute(bStatistics ? u"Wii.ShowDebugInfo 1" : u"Wii.ShowDebugInfo 0", nullptr, nullptr);
	for (auto _ : rxState)
		Frame();
}
BENCHMARK(BM_Render_EmptyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The menu open (no remote there): the dimmed picture, three choices and their labels.
void BM_Render_HomeButtonMenuFrame(benchmark::State& rxState)
{
	StartUp();
	Kelvo_CommandConsole::Execute(u"Wii.ShowFPS 0", nullptr, nullptr);
	Kelvo_CommandConsole::Execute(u"Wii.ShowDebugInfo 0", nullptr, nullptr);
	HBMInit();
	Kelvo_Wii_HomeButtonMenu::m_uState = Kelvo_Wii_HomeButtonMenu::STATE_OPEN;
	for (auto _ : rxState)
		Frame();
	Kelvo_Wii_HomeButtonMenu::m_uState = Kelvo_Wii_HomeButtonMenu::STATE_CLOSED;
}
BENCHMARK(BM_Render_HomeButtonMenuFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
