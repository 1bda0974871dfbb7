// The allocation trace of ../shared/anchors' alloc_trace (Bench_AllocTrace.h: 10 million mallocs and
// frees, 50,000 live blocks and 190 MiB at the peak) replayed through our allocator on a fresh heap of
// its own (a Kelvo_MallocState over a new 1 GiB region each run, as a fresh process starts), and
// through the C library's malloc for scale; ns per operation. alloc_trace's own "replay" of the same
// trace, run alternating with this, gives the ratio to report.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <sys/resource.h>
#include <vector>

#include "Bench/Bench_AllocTrace.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_MallocState.h"

namespace
{
const Bench_AllocTrace::Trace& Trace()
{
	static const Bench_AllocTrace::Trace s_xTrace = [] {
		Bench_AllocTrace::Trace xTrace = Bench_AllocTrace::Make();
		std::printf("trace: %zu operations, %u slots, records FNV-1a %016llx\n", xTrace.m_axRecords.size(),
					xTrace.m_uSlots, static_cast<unsigned long long>(Bench_AllocTrace::Hash(xTrace.m_axRecords)));
		return xTrace;
	}();
	return s_xTrace;
}

// A fresh region for one heap, handed out by break as the heap asks.
struct Region
{
	static constexpr size_t kuSize = size_t(1) << 30;
	u8* m_puc = static_cast<u8*>(mmap(nullptr, kuSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
	size_t m_uBreak = 0;
	~Region() { munmap(m_puc, kuSize); }

	static uintptr_t MoreCore(void* pContext, s32 iSize)
	{
		Region& rx = *static_cast<Region*>(pContext);
		if (iSize < 0 || rx.m_uBreak + size_t(iSize) > kuSize)
			return Kelvo_MallocState::kMoreCoreFailure;
		const uintptr_t uOld = reinterpret_cast<uintptr_t>(rx.m_puc) + rx.m_uBreak;
		rx.m_uBreak += size_t(iSize);
		return uOld;
	}
	static void OutOfMemory(void*) { std::abort(); }
};

long MinorFaults()
{
	rusage xUsage{};
	getrusage(RUSAGE_SELF, &xUsage);
	return xUsage.ru_minflt;
}

template <class Allocate, class Release> void Replay(Allocate&& fnAllocate, Release&& fnRelease)
{
	const Bench_AllocTrace::Trace& rxTrace = Trace();
	std::vector<void*> ap(rxTrace.m_uSlots, nullptr);
	for (const Bench_AllocTrace::Record& rx : rxTrace.m_axRecords)
		if (rx.m_uSize)
			ap[rx.m_uSlot] = fnAllocate(rx.m_uSize);
		else
			fnRelease(ap[rx.m_uSlot]);
	benchmark::DoNotOptimize(ap.data());
}

// Also reports the region's size at the end (the heap's peak) and the minor page faults of a run,
// which alloc_trace prints as maxrss_MiB and minflt.
void BM_ReplayKelvoMalloc(benchmark::State& rxState)
{
	size_t uPeak = 0;
	long iFaults = 0;
	for (auto _ : rxState)
	{
		rxState.PauseTiming();
		{
			Region xRegion;
			Kelvo_MallocState xHeap(Region::MoreCore, Region::OutOfMemory, &xRegion);
			const long iFaultsBefore = MinorFaults();
			rxState.ResumeTiming();
			Replay([&](size_t u) { return xHeap.Malloc(u); }, [&](void* p) { xHeap.Free(p); });
			rxState.PauseTiming();
			iFaults = MinorFaults() - iFaultsBefore;
			uPeak = xRegion.m_uBreak;
		}
		rxState.ResumeTiming();
	}
	rxState.SetItemsProcessed(s64(rxState.iterations()) * s64(Trace().m_axRecords.size()));
	rxState.counters["peak_MiB"] = double(uPeak) / (1 << 20);
	rxState.counters["minflt"] = double(iFaults);
}
BENCHMARK(BM_ReplayKelvoMalloc)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplayLibcMalloc(benchmark::State& rxState)
{
	for (auto _ : rxState)
		Replay([](size_t u) { return std::malloc(u); }, [](void* p) { std::free(p); });
	rxState.SetItemsProcessed(s64(rxState.iterations()) * s64(Trace().m_axRecords.size()));
}
BENCHMARK(BM_ReplayLibcMalloc)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
