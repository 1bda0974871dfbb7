// Loading: decoding a compressed file and reading a level of many small chunks through the loader,
// both from disc files on the host (written to a temporary disc folder first, so read from the page
// cache). BM_DecodeReferenceLevel decodes the reference level file of ../shared/anchors' load_bench
// (Bench_ReferenceLevel.h), compressed with our own writer: its MB/s of output read side by side with
// load_bench's zlib and canonical-Huffman figures.
//
// Google Benchmark prints bytes_per_second with 1024-based prefixes; the counters "MB_decimal" and
// "GB_decimal" give the same rate in 1e6 and 1e9 bytes per second (CPU time), the units of load_bench
// and of the loading goals.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "Bench/Bench_ReferenceLevel.h"
#include "Bench/Bench_TempDisc.h"
#include "Host/OS/Host_Options.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_KelvoCmpWriter.h"

namespace
{
// Bytes per second of CPU time in units of uUnit bytes (1e6, 1e9).
void SetDecimalRate(benchmark::State& rxState, const char* szName, size_t uBytesPerIteration, f64 fUnit)
{
	rxState.counters[szName] =
		benchmark::Counter(f64(rxState.iterations()) * f64(uBytesPerIteration) / fUnit, benchmark::Counter::kIsRate);
}

constexpr size_t DECODED_SIZE = 20u << 20;
constexpr u32 LEVEL_CHUNKS = 100000;

// Bytes with the skew of real level data: runs of few values, some noise.
std::vector<u8> LevelLikeBytes(size_t uSize)
{
	std::mt19937 xRandom(11);
	std::vector<u8> xData(uSize);
	for (size_t i = 0; i < uSize; ++i)
		xData[i] = xRandom() % 4 == 0 ? u8(xRandom()) : u8("\0\0\0\x01\x3F\x80\xFF"[xRandom() % 7]);
	return xData;
}

// A level of small chunks: file information, chunks of table IDs whose readers skip their bodies or
// read nothing, padding, the game's own statistics chunk (of the version it reads) and IDs nobody
// knows: no chunk is refused, so the load log stays empty and the loading itself is timed.
std::vector<u8> LevelFile()
{
	const char* const aszIDs[] = {"RSFL", "ENTI", "MTRL", "PADD", "stat", "ZZZZ", "ENTT", "LITE"};
	const u32 auHeaderWords[] = {1, 2, 1, 0, 0, 0, 0, 4};
	const s32 aiVersions[] = {0, 0, 0, 0, 1, 0, 0, 0};
	const u32 auLeastBody[] = {16, 16, 16, 16, 16, 16, 16, 28}; // lights without a light: their colours
	Tool_ChunkWriter xFile;
	xFile.Begin("FNFO").U32(0).End();
	std::mt19937 xRandom(3);
	for (u32 i = 0; i < LEVEL_CHUNKS; ++i)
	{
		const u32 uKind = xRandom() % 8;
		xFile.Begin(aszIDs[uKind], aiVersions[uKind])
			.Fill(4 * auHeaderWords[uKind])
			.Fill(auLeastBody[uKind] + 4 * (xRandom() % 24), 0x5A)
			.End();
	}
	return xFile.EndID().Data();
}

struct BenchDisc
{
	BenchDisc()
	{
		SetProjectSpecificChunkParser(Vand_ChunkLoading_System::ParseChunk);
		std::vector<u8> xPlain = LevelLikeBytes(DECODED_SIZE);
		Tool_WriteFile(m_xDisc.m_xRoot + "/big.cmp", Tool_KelvoCmpWriter::Compress(xPlain));
		m_xLevel = LevelFile();
		Tool_WriteFile(m_xDisc.m_xRoot + "/level.wii", m_xLevel);
		const std::vector<u8> xReference = Bench_ReferenceLevel::Make();
		Tool_WriteFile(m_xDisc.m_xRoot + "/reference.cmp", Tool_KelvoCmpWriter::Compress(xReference));
	}
	~BenchDisc()
	{
		Kelvo_FileAccess::Shutdown();
	}
	Bench_TempDisc m_xDisc{"chunks"};
	std::vector<u8> m_xLevel;
};

BenchDisc& Disc()
{
	static BenchDisc s_xDisc;
	return s_xDisc;
}

// Opens a compressed file of the disc and decodes uDecodedSize bytes of it in 64 KB pieces.
void DecodeFile(const char* szName, size_t uDecodedSize, std::vector<u8>& rxPiece)
{
	const int iHandle = Kelvo_FileAccess::Open(szName);
	Kelvo_FileAccess::ReadData(iHandle, rxPiece.data(), 8);
	Kelvo_FileAccess::SetCompressed(iHandle);
	for (size_t uDone = 0; uDone < uDecodedSize; uDone += rxPiece.size())
		Kelvo_FileAccess::ReadData(iHandle, rxPiece.data(), int(std::min(rxPiece.size(), uDecodedSize - uDone)));
	Kelvo_FileAccess::Close(iHandle);
}

void BM_DecodeCompressedFile(benchmark::State& rxState)
{
	Disc();
	std::vector<u8> xPiece(64 * 1024);
	for (auto _ : rxState)
		DecodeFile("big.cmp", DECODED_SIZE, xPiece);
	rxState.SetBytesProcessed(s64(rxState.iterations()) * s64(DECODED_SIZE));
	SetDecimalRate(rxState, "MB_decimal", DECODED_SIZE, 1e6);
	rxState.SetLabel("MB_decimal: 1e6 bytes of decoded output per second");
}
BENCHMARK(BM_DecodeCompressedFile)->Unit(benchmark::kMillisecond);

void BM_DecodeReferenceLevel(benchmark::State& rxState)
{
	Disc();
	std::vector<u8> xPiece(64 * 1024);
	for (auto _ : rxState)
		DecodeFile("reference.cmp", Bench_ReferenceLevel::kuBytes, xPiece);
	rxState.SetBytesProcessed(s64(rxState.iterations()) * s64(Bench_ReferenceLevel::kuBytes));
	SetDecimalRate(rxState, "MB_decimal", Bench_ReferenceLevel::kuBytes, 1e6);
	rxState.SetLabel("MB_decimal: 1e6 bytes of decoded output per second");
}
BENCHMARK(BM_DecodeReferenceLevel)->Unit(benchmark::kMillisecond);

void BM_LoadLevelOfSmallChunks(benchmark::State& rxState)
{
	const size_t uFileSize = Disc().m_xLevel.size();
	for (auto _ : rxState)
		benchmark::DoNotOptimize(LoadKelvoFile("level.wii"));
	// A refused chunk would time the load log rather than the loading: the figure is void then.
	if (std::filesystem::exists(Disc().m_xDisc.m_xRoot + "/logfiles/loads.txt"))
		rxState.SkipWithError("the load log has lines: chunks of the level were refused");
	rxState.SetBytesProcessed(s64(rxState.iterations()) * s64(uFileSize));
	SetDecimalRate(rxState, "GB_decimal", uFileSize, 1e9);
	rxState.SetLabel(std::to_string(LEVEL_CHUNKS) + " chunks, " + std::to_string(uFileSize) +
					 " bytes; GB_decimal: 1e9 bytes of file per second");
}
BENCHMARK(BM_LoadLevelOfSmallChunks)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
