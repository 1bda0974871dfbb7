// Presenting a frame in the window, as every shown frame is presented: the display buffer's YUV turned
// into RGB (the video interface's conversion), then the window's upload, scaling to 1280 x 960 and
// present. Under an X server when DISPLAY names one (the renderer SDL2 picks there), else on SDL2's
// dummy driver (its software renderer into memory).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Host/VI/Host_Xfb.h"
#include "Host/Window/Host_Window.h"

namespace
{
constexpr u32 kuWidth = 640, kuHeight = 480;

bool Open()
{
	static bool s_bOpen = false;
	if (s_bOpen)
		return true;
	const char* szDisplay = std::getenv("DISPLAY");
	if (!szDisplay || !*szDisplay)
		setenv("SDL_VIDEODRIVER", "dummy", 1);
	const char* szWhy = nullptr;
	s_bOpen = Host_WindowOpen(&szWhy);
	if (s_bOpen)
		Host_WindowSetSize(1280, 960);
	return s_bOpen;
}

// A display buffer of varied colour, so that no conversion takes a shortcut.
std::vector<u8> TestBuffer()
{
	std::vector<u8> aucXfb(kuWidth * kuHeight * 2);
	for (u32 i = 0; i < kuWidth * kuHeight / 2; ++i)
		Host_XfbEncodePair(0xFF000000u | (i * 2654435761u >> 8), 0xFF000000u | (i * 40503u), &aucXfb[i * 4]);
	return aucXfb;
}

void BM_Window_XfbToRGB(benchmark::State& rxState)
{
	const std::vector<u8> aucXfb = TestBuffer();
	std::vector<u8> aucRGB(kuWidth * kuHeight * 3);
	for (auto _ : rxState)
	{
		Host_XfbToRGB(aucXfb.data(), kuWidth, kuHeight, aucRGB.data());
		benchmark::DoNotOptimize(aucRGB.data());
	}
}
BENCHMARK(BM_Window_XfbToRGB)->Unit(benchmark::kMicrosecond);

// Argument 1: with the conversion, the whole of a shown frame's cost.
void BM_Window_Present(benchmark::State& rxState)
{
	if (!Open())
	{
		rxState.SkipWithError("no window");
		return;
	}
	const bool bConvert = rxState.range(0) != 0;
	const std::vector<u8> aucXfb = TestBuffer();
	std::vector<u8> aucRGB(kuWidth * kuHeight * 3);
	Host_XfbToRGB(aucXfb.data(), kuWidth, kuHeight, aucRGB.data());
	for (auto _ : rxState)
	{
		if (bConvert)
			Host_XfbToRGB(aucXfb.data(), kuWidth, kuHeight, aucRGB.data());
		Host_WindowShowFrame(aucRGB.data(), kuWidth, kuHeight);
	}
}
BENCHMARK(BM_Window_Present)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
