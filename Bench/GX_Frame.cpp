// The software graphics processor on a frame of the game's look at 640 x 480, on one core, in
// milliseconds: a world of 50,000 depth-tested triangles drawn in codes, then the engine's screen
// post-process (three full-frame copies and one halved, the glow mask, colourise, ink-line and glow
// composite passes of up to 10 stages with several taps and one indirect lookup each) and the
// display copy that clears the frame. BM_GX_Frame is the whole frame; the others run one part of it
// over the frame the first one left (Tests/Host/GX/GXGameLook.h has the set-ups).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Tests/Host/GX/GXGameLook.h"

namespace
{
GXGameLook& Look()
{
	static GXGameLook* s_pxLook = nullptr;
	if (!s_pxLook)
	{
		s_pxLook = new GXGameLook();
		s_pxLook->Frame();
	}
	return *s_pxLook;
}

// The label is a hash of the frame shown (the display copy), the same for every optimisation.
void BM_GX_Frame(benchmark::State& rxState)
{
	GXGameLook& rxLook = Look();
	for (auto _ : rxState)
		rxLook.Frame();
	u64 uHash = 1469598103934665603ull;
	for (u8 uc : rxLook.Xfb())
		uHash = (uHash ^ uc) * 1099511628211ull;
	char acLabel[32];
	std::snprintf(acLabel, sizeof(acLabel), "shown frame %016llX", static_cast<unsigned long long>(uHash));
	rxState.SetLabel(acLabel);
}
BENCHMARK(BM_GX_Frame)->Unit(benchmark::kMillisecond);

template <void (GXGameLook::*PART)()> void BM_GX_FramePart(benchmark::State& rxState)
{
	GXGameLook& rxLook = Look();
	for (auto _ : rxState)
		(rxLook.*PART)();
}

void WorldAndDisplayCopy(GXGameLook& rxLook)
{
	rxLook.DrawWorld();
	GXCopyDisp(const_cast<u8*>(rxLook.Xfb().data()), GX_TRUE);
}

void BM_GX_Frame_World(benchmark::State& rxState)
{
	GXGameLook& rxLook = Look();
	for (auto _ : rxState)
		WorldAndDisplayCopy(rxLook);
	rxLook.Frame();
}
BENCHMARK(BM_GX_Frame_World)->Unit(benchmark::kMillisecond);

void Copies(GXGameLook& rxLook)
{
	rxLook.CopyFrame();
	rxLook.CopyGlow();
}

void BM_GX_Frame_Copies(benchmark::State& rxState)
{
	GXGameLook& rxLook = Look();
	for (auto _ : rxState)
		Copies(rxLook);
}
BENCHMARK(BM_GX_Frame_Copies)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_GX_FramePart<&GXGameLook::GlowMask>)->Name("BM_GX_Frame_GlowMask")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GX_FramePart<&GXGameLook::Colourise>)->Name("BM_GX_Frame_Colourise")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GX_FramePart<&GXGameLook::InkLines>)->Name("BM_GX_Frame_InkLines")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GX_FramePart<&GXGameLook::GlowComposite>)->Name("BM_GX_Frame_GlowComposite")->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
