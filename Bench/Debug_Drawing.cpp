// The development tools' drawing on one core, each as a whole frame through the software graphics
// processor against the frame alone: debug text from its atlas (one overlay quad a visible character),
// the console panel brought down with its scroll-back, the debug-variable menu over two levels, and
// the profile bars. The atlas and font 0 of the demo disc are made into a disc in a temporary folder of
// the benchmark's own, removed when it ends.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Bench/Bench_MonoFont.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_IO.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Wii/Debugging/Kelvo_Wii_Profiling.h"

namespace
{
struct BenchDebug
{
	BenchDebug() : m_xDisc("vandrels-bench-debug")
	{
		std::vector<u8> aucAtlas;
		std::string xError;
		m_bMade = Tool_MakeDebugFontAtlas("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 11, aucAtlas, xError) &&
				  Bench_LoadMonoFont(m_xDisc);
		m_xDisc.Write("graphics/tools/font.tpl", aucAtlas);
		Kelvo_CommandConsole::LateInitialise();
		Kelvo_DebugText::Initialise();
		Kelvo_Texture_Management::LoadTextures();
		// Sixty variables under one category beside the engine's own.
		for (int i = 0; i < 60; ++i)
		{
			m_axNames.push_back(u"Bench.Value" + std::u16string(1, char16_t(u'A' + i / 10)) + char16_t(u'0' + i % 10));
			Kelvo_CommandConsole::AddVar(m_axNames.back().c_str(), &m_afValues[i], 0.0f, 100.0f,
										 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
		}
		for (int i = 0; i < 64; ++i)
			Kelvo_CommandConsole::Printf("Scroll-back line %d: the console keeps the last 64 lines of its output", i);
	}
	~BenchDebug()
	{
		Kelvo_DebugVariableSystem::Close();
		Kelvo_DebugText::Shutdown();
		Kelvo_Font_System::Shutdown();
	}

	Bench_RenderDisc m_xDisc;
	std::vector<std::u16string> m_axNames;
	f32 m_afValues[60] = {};
	bool m_bMade = false;
};

BenchDebug& Debug()
{
	static BenchDebug s_xDebug;
	return s_xDebug;
}

template <typename F> void Frame(F&& rxDraw)
{
	Kelvo_Render::BeginFrame();
	rxDraw();
	Kelvo_Render::EndFrame();
	Kelvo_Timers::HandlePrimaryTimer();
	Host_TimeEndOfFrame();
}

bool Ready(benchmark::State& rxState)
{
	if (Debug().m_bMade)
		return true;
	rxState.SkipWithError("the atlas or the font could not be made");
	return false;
}

// Argument: the blocks of 31 characters added each frame (32 fill the 1 KB buffer); 0 is the frame alone.
void BM_DebugText_Frame(benchmark::State& rxState)
{
	if (!Ready(rxState))
		return;
	const u32 uBlocks = u32(rxState.range(0));
	u32 uGlyphs = 0;
	for (auto _ : rxState)
		Frame([&] {
			for (u32 i = 0; i < uBlocks; ++i)
				Kelvo_DebugText::AddTextBlock(1, 1 + i, 0xFFFFFFFF, 0, "Dynamic: %2u (%2u) awake bodies", i, 32u);
		});
	for (const char* pc = "Dynamic: 31 (32) awake bodies"; *pc; ++pc)
		uGlyphs += *pc != ' ';
	rxState.counters["glyphs"] = double(uGlyphs * uBlocks);
}
BENCHMARK(BM_DebugText_Frame)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// The panel fully down at the platform's text scale: its background, the prompt and the scroll-back
// filling it upwards (about 30 lines).
void BM_Console_PanelFrame(benchmark::State& rxState)
{
	if (!Ready(rxState))
		return;
	Kelvo_CommandConsole_IO* pxIO = Kelvo_CommandConsole::GetIO();
	pxIO->SetDown(true, true);
	for (auto _ : rxState)
		Frame([] { Kelvo_CommandConsole::Render(); });
	pxIO->SetDown(false, true);
}
BENCHMARK(BM_Console_PanelFrame)->Unit(benchmark::kMicrosecond);

// The menu with a variable selected among sixty: level 0 (the engine's categories) and level 1, as
// many rows as fit, with the step box.
void BM_DebugVariableMenu_Frame(benchmark::State& rxState)
{
	if (!Ready(rxState))
		return;
	const std::u16string xSelected = u"Bench.ValueC0";
	xSelected.copy(Kelvo_DebugVariableSystem::s_wszSelectedPath, xSelected.size());
	Kelvo_DebugVariableSystem::s_wszSelectedPath[xSelected.size()] = 0;
	Kelvo_DebugVariableSystem::OpenDisplayDVS();
	for (auto _ : rxState)
		Frame([] { Kelvo_CommandConsole::Render(); });
	Kelvo_DebugVariableSystem::Close();
}
BENCHMARK(BM_DebugVariableMenu_Frame)->Unit(benchmark::kMicrosecond);

// The profile bars with ten sections timed each frame.
void BM_ProfileBars_Frame(benchmark::State& rxState)
{
	if (!Ready(rxState))
		return;
	Kelvo_Wii_Profiling::s_bRenderingEnabled = true;
	for (auto _ : rxState)
		Frame([] {
			for (u32 uSlot = 1; uSlot <= 10; ++uSlot)
			{
				Kelvo_Wii_Profiling::StartProfile(uSlot);
				Kelvo_Wii_Profiling::StopProfile(uSlot);
			}
		});
	Kelvo_Wii_Profiling::s_bRenderingEnabled = false;
}
BENCHMARK(BM_ProfileBars_Frame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
