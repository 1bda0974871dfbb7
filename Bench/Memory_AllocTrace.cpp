// The allocation trace of ../shared/anchors' alloc_trace (Bench_AllocTrace.h: 10 million mallocs and
// frees, 50,000 live blocks and 190 MiB at the peak) replayed through our allocator and through the C
// library's malloc; ns per operation of CPU time.
//
// Each replay runs as a fresh process starts, so that the two are compared as alternating processes
// compare them: our allocator on a new region of its own (a Kelvo_MallocState over a fresh 1 GiB
// mapping, its pages faulted in as it first touches them), and the C library's malloc in a child
// process started for that one replay (this program run again with --replay-child), which reads the
// trace from a file in alloc_trace's format, as alloc_trace's own "replay" does. A replay of the C
// library's malloc in this process would meet a heap already grown and faulted in by the trace's
// generation and by earlier iterations, and come out faster than in a process of its own (each later
// iteration faster than the one before).
// BM_ReplayKelvoMallocChild runs our allocator in a child the same way, to show that its in-process
// figure is a fresh process's. alloc_trace's "replay", run alternating with this, gives the ratio to
// report.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "Bench/Bench_AllocTrace.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_MallocState.h"

namespace
{
const char* const kszChildFlag = "--replay-child";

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

double CpuSeconds()
{
	timespec xTime{};
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &xTime);
	return double(xTime.tv_sec) + 1e-9 * double(xTime.tv_nsec);
}

template <class Allocate, class Release>
void Replay(const std::vector<Bench_AllocTrace::Record>& raxRecords, u32 uSlots, Allocate&& fnAllocate, Release&& fnRelease)
{
	std::vector<void*> ap(uSlots, nullptr);
	for (const Bench_AllocTrace::Record& rx : raxRecords)
		if (rx.m_uSize)
			ap[rx.m_uSlot] = fnAllocate(rx.m_uSize);
		else
			fnRelease(ap[rx.m_uSlot]);
	benchmark::DoNotOptimize(ap.data());
}

// Our allocator over a fresh region; the region's size at the end is the heap's peak.
struct KelvoRun
{
	double m_dSeconds;
	size_t m_uPeak;
	long m_iFaults;
};
KelvoRun ReplayKelvo(const std::vector<Bench_AllocTrace::Record>& raxRecords, u32 uSlots)
{
	Region xRegion;
	Kelvo_MallocState xHeap(Region::MoreCore, Region::OutOfMemory, &xRegion);
	const long iFaultsBefore = MinorFaults();
	const double dStart = CpuSeconds();
	Replay(raxRecords, uSlots, [&](size_t u) { return xHeap.Malloc(u); }, [&](void* p) { xHeap.Free(p); });
	return {CpuSeconds() - dStart, xRegion.m_uBreak, MinorFaults() - iFaultsBefore};
}

// alloc_trace's file: a 32-byte header ("ALLOCTR1", the record count, the slot count, the largest
// live count, the seed) and the records of two little-endian 32-bit words.
struct FileHeader
{
	char m_acMagic[8];
	uint64_t m_uRecords;
	uint32_t m_uSlots;
	uint32_t m_uMostLive;
	uint64_t m_uSeed;
};
static_assert(sizeof(FileHeader) == 32 && sizeof(Bench_AllocTrace::Record) == 8);

// The trace, made once, and its file in a temporary folder of this run's own (removed at exit).
struct TraceFile
{
	Bench_AllocTrace::Trace m_xTrace = Bench_AllocTrace::Make();
	std::string m_sFolder;
	std::string m_sPath;

	TraceFile()
	{
		std::printf("trace: %zu operations, %u slots, records FNV-1a %016llx\n", m_xTrace.m_axRecords.size(),
					m_xTrace.m_uSlots, static_cast<unsigned long long>(Bench_AllocTrace::Hash(m_xTrace.m_axRecords)));
		std::string sTemplate = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
								"/vandrels-bench-alloctrace-XXXXXX";
		if (!mkdtemp(sTemplate.data()))
			return;
		m_sFolder = sTemplate;
		m_sPath = m_sFolder + "/trace.bin";
		FileHeader xHeader{};
		std::memcpy(xHeader.m_acMagic, "ALLOCTR1", 8);
		xHeader.m_uRecords = m_xTrace.m_axRecords.size();
		xHeader.m_uSlots = m_xTrace.m_uSlots;
		xHeader.m_uSeed = 42;
		FILE* pxFile = std::fopen(m_sPath.c_str(), "wb");
		const bool bWritten = pxFile && std::fwrite(&xHeader, sizeof xHeader, 1, pxFile) == 1 &&
							  std::fwrite(m_xTrace.m_axRecords.data(), sizeof(Bench_AllocTrace::Record),
										  m_xTrace.m_axRecords.size(), pxFile) == m_xTrace.m_axRecords.size();
		if (pxFile)
			std::fclose(pxFile);
		if (!bWritten)
			m_sPath.clear();
	}
	~TraceFile()
	{
		if (m_sFolder.empty())
			return;
		std::remove((m_sFolder + "/trace.bin").c_str());
		rmdir(m_sFolder.c_str());
	}
};

TraceFile& Trace()
{
	static TraceFile s_xTrace;
	return s_xTrace;
}

// The child's side: reads the file and replays it once; prints the replay's CPU seconds, the minor
// faults and (for our allocator) the peak on one line.
int RunChild(const char* szKind, const char* szPath)
{
	FILE* pxFile = std::fopen(szPath, "rb");
	FileHeader xHeader{};
	if (!pxFile || std::fread(&xHeader, sizeof xHeader, 1, pxFile) != 1 || std::memcmp(xHeader.m_acMagic, "ALLOCTR1", 8))
		return 2;
	std::vector<Bench_AllocTrace::Record> axRecords(xHeader.m_uRecords);
	if (std::fread(axRecords.data(), sizeof(Bench_AllocTrace::Record), axRecords.size(), pxFile) != axRecords.size())
		return 2;
	std::fclose(pxFile);
	if (!std::strcmp(szKind, "kelvo"))
	{
		const KelvoRun xRun = ReplayKelvo(axRecords, xHeader.m_uSlots);
		std::printf("%.9f %ld %zu\n", xRun.m_dSeconds, xRun.m_iFaults, xRun.m_uPeak);
		return 0;
	}
	const long iFaultsBefore = MinorFaults();
	const double dStart = CpuSeconds();
	Replay(axRecords, xHeader.m_uSlots, [](size_t u) { return std::malloc(u); }, [](void* p) { std::free(p); });
	const double dSeconds = CpuSeconds() - dStart;
	std::printf("%.9f %ld 0\n", dSeconds, MinorFaults() - iFaultsBefore);
	return 0;
}

// Runs one replay in a child process; false with the reason given to the benchmark when it fails.
bool ReplayInChild(benchmark::State& rxState, const char* szKind, double& rdSeconds, long& riFaults, size_t& ruPeak)
{
	char acSelf[4096];
	const ssize_t iLength = readlink("/proc/self/exe", acSelf, sizeof acSelf - 1);
	if (iLength <= 0 || Trace().m_sPath.empty())
	{
		rxState.SkipWithError("cannot start the child replay (no path to this program or no trace file)");
		return false;
	}
	acSelf[iLength] = 0;
	const std::string sCommand =
		std::string("'") + acSelf + "' " + kszChildFlag + " " + szKind + " '" + Trace().m_sPath + "'";
	FILE* pxChild = popen(sCommand.c_str(), "r");
	unsigned long long uPeak = 0;
	const bool bRead = pxChild && std::fscanf(pxChild, "%lf %ld %llu", &rdSeconds, &riFaults, &uPeak) == 3;
	const bool bExited = pxChild && pclose(pxChild) == 0;
	if (!bRead || !bExited)
	{
		rxState.SkipWithError("the child replay failed");
		return false;
	}
	ruPeak = size_t(uPeak);
	return true;
}

void Report(benchmark::State& rxState, size_t uPeak, long iFaults)
{
	rxState.SetItemsProcessed(s64(rxState.iterations()) * s64(Trace().m_xTrace.m_axRecords.size()));
	if (uPeak)
		rxState.counters["peak_MiB"] = double(uPeak) / (1 << 20);
	rxState.counters["minflt"] = double(iFaults);
}

// Also reports the region's size at the end (the heap's peak) and the minor page faults of a run,
// which alloc_trace prints as maxrss_MiB and minflt.
void BM_ReplayKelvoMalloc(benchmark::State& rxState)
{
	const Bench_AllocTrace::Trace& rxTrace = Trace().m_xTrace;
	KelvoRun xRun{};
	for (auto _ : rxState)
	{
		xRun = ReplayKelvo(rxTrace.m_axRecords, rxTrace.m_uSlots);
		rxState.SetIterationTime(xRun.m_dSeconds);
	}
	Report(rxState, xRun.m_uPeak, xRun.m_iFaults);
}
BENCHMARK(BM_ReplayKelvoMalloc)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

template <const char* szKind> void ReplayChild(benchmark::State& rxState)
{
	double dSeconds = 0.0;
	long iFaults = 0;
	size_t uPeak = 0;
	for (auto _ : rxState)
	{
		if (!ReplayInChild(rxState, szKind, dSeconds, iFaults, uPeak))
			return;
		rxState.SetIterationTime(dSeconds);
	}
	Report(rxState, uPeak, iFaults);
}
constexpr char kszKelvo[] = "kelvo";
constexpr char kszLibc[] = "libc";
void BM_ReplayKelvoMallocChild(benchmark::State& rxState) { ReplayChild<kszKelvo>(rxState); }
void BM_ReplayLibcMallocChild(benchmark::State& rxState) { ReplayChild<kszLibc>(rxState); }
BENCHMARK(BM_ReplayKelvoMallocChild)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_ReplayLibcMallocChild)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
} // namespace

int main(int argc, char** argv)
{
	if (argc == 4 && !std::strcmp(argv[1], kszChildFlag))
		return RunChild(argv[2], argv[3]);
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
