// The main heap's general allocator under malloc/free mixes: each step frees the oldest of a window
// of live blocks and allocates a new one. The C library's allocator runs the same mixes for scale.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "Kelvo/Independent/Core/Memory/Kelvo_Memory.h"

namespace
{
constexpr size_t kWindow = 1024;

// Sizes: small (to 128 bytes, the fast and small bins), large (1 KB to 64 KB) or a game-like mix.
std::vector<size_t> MakeSizes(int iMix)
{
	std::mt19937 xRandom(1234);
	std::vector<size_t> auSizes(1 << 16);
	for (size_t& ruSize : auSizes)
	{
		const bool bLarge = iMix == 1 || (iMix == 2 && xRandom() % 10 == 0);
		ruSize = bLarge ? 1024 + xRandom() % (63 * 1024) : 8 + xRandom() % 121;
	}
	return auSizes;
}

template <void* (*Allocate)(size_t), void (*Release)(void*)>
void Mix(benchmark::State& rxState)
{
	const std::vector<size_t> auSizes = MakeSizes(static_cast<int>(rxState.range(0)));
	std::vector<void*> ap(kWindow, nullptr);
	size_t uStep = 0;
	for (auto _ : rxState)
	{
		void*& rp = ap[uStep % kWindow];
		Release(rp);
		rp = Allocate(auSizes[uStep % auSizes.size()]);
		benchmark::DoNotOptimize(rp);
		++uStep;
	}
	for (void* p : ap)
		Release(p);
	rxState.SetItemsProcessed(static_cast<s64>(uStep));
}

void* KelvoAllocate(size_t uBytes) { return Kelvo_Malloc::malloc(uBytes); }
void KelvoRelease(void* p) { Kelvo_Malloc::free(p); }
void* LibcAllocate(size_t uBytes) { return std::malloc(uBytes); }
void LibcRelease(void* p) { std::free(p); }

// 0 small, 1 large, 2 mixed.
BENCHMARK(Mix<KelvoAllocate, KelvoRelease>)->Name("Kelvo_Malloc/mix")->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(Mix<LibcAllocate, LibcRelease>)->Name("libc_malloc/mix")->Arg(0)->Arg(1)->Arg(2);

void Memalign32(benchmark::State& rxState)
{
	std::vector<void*> ap(kWindow, nullptr);
	size_t uStep = 0;
	for (auto _ : rxState)
	{
		void*& rp = ap[uStep % kWindow];
		Kelvo_Malloc::free(rp);
		rp = Kelvo_AllocateAlign(64 + (uStep * 97) % 4000, 32);
		benchmark::DoNotOptimize(rp);
		++uStep;
	}
	for (void* p : ap)
		Kelvo_Malloc::free(p);
}
BENCHMARK(Memalign32)->Name("Kelvo_AllocateAlign/32");
} // namespace

BENCHMARK_MAIN();
