// Name hashing and the bounded print: both run everywhere (every texture, sound, animation and
// console lookup hashes a name; every diagnostic, console line and file name is printed).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"

namespace
{
const char* const kaszNames[] = {
	"abc",
	"Textures\\Player_Tovik_Diffuse.tpl",
	"sounds/dialogue/english/episode03_jorv_wenn_argument_line_0042_take2_final_mix_normalised.wav",
};

void BM_GetHashID(benchmark::State& rxState)
{
	const char* szName = kaszNames[rxState.range(0)];
	for (auto _ : rxState)
		benchmark::DoNotOptimize(Kelvo_GetHashID(szName));
	rxState.SetLabel(szName);
}
BENCHMARK(BM_GetHashID)->DenseRange(0, 2);

void BM_GetHashID_IgnoreExtension(benchmark::State& rxState)
{
	const char* szName = kaszNames[rxState.range(0)];
	for (auto _ : rxState)
		benchmark::DoNotOptimize(Kelvo_GetHashID_IgnoreExtension(szName));
}
BENCHMARK(BM_GetHashID_IgnoreExtension)->DenseRange(0, 2);

void BM_PrintfToBfr_Strings(benchmark::State& rxState)
{
	char ac[64];
	for (auto _ : rxState)
		benchmark::DoNotOptimize(Kelvo_PrintfToBfr(ac, "%s_%s_%s", sizeof(ac), true, "tovik", "episode03", "a"));
}
BENCHMARK(BM_PrintfToBfr_Strings);

void BM_PrintfToBfr_Numbers(benchmark::State& rxState)
{
	char ac[128];
	for (auto _ : rxState)
		benchmark::DoNotOptimize(
			Kelvo_PrintfToBfr(ac, "frame %u: %d entities, %.2f ms", sizeof(ac), true, 1234u, -56, 16.7f));
}
BENCHMARK(BM_PrintfToBfr_Numbers);

void BM_PrintfToBfr_WideTimer(benchmark::State& rxState)
{
	char16_t awc[64];
	for (auto _ : rxState)
		benchmark::DoNotOptimize(Kelvo_PrintfToBfr(awc, u"%i:%.2i.%.2i", 64, true, 3, 7, 42));
}
BENCHMARK(BM_PrintfToBfr_WideTimer);

// The C library on the same numeric format, for scale.
void BM_snprintf_Numbers(benchmark::State& rxState)
{
	char ac[128];
	for (auto _ : rxState)
		benchmark::DoNotOptimize(std::snprintf(ac, sizeof(ac), "frame %u: %d entities, %.2f ms", 1234u, -56, 16.7));
}
BENCHMARK(BM_snprintf_Numbers);
} // namespace

BENCHMARK_MAIN();
