// Loading: decoding a compressed file and reading a level of many small chunks through the loader,
// both from disc files on the host (written to a temporary disc folder first, so read from the page
// cache). BM_DecodeReferenceLevel decodes the reference level file of ../shared/anchors' load_bench
// (Bench_ReferenceLevel.h), compressed with our own writer: its MB/s of output read side by side with
// load_bench's zlib and canonical-Huffman figures.
//
// BM_CopyLevelOfSmallChunks copies the small chunks' bytes with memcpy and times it as load_bench does
// (20 MiB, out of the caches, the median of twenty copies), the measure of the loading goal: the load's
// time per byte (BM_LoadLevelOfSmallChunks' GB_decimal) as a multiple of memcpy's on the same bytes
// (its GB_decimal).
//
// BM_LoadLevelOfCutscenes reads a level of cutscenes (50, each of 10 actors with 3 tracks of 50 points and
// 20 events) through the same loader: its GB_decimal beside BM_LoadLevelOfSmallChunks' is the goal's
// comparison (at least half of it).
//
// Google Benchmark prints bytes_per_second with 1024-based prefixes; the counters "MB_decimal" and
// "GB_decimal" give the same rate in 1e6 and 1e9 bytes per second (CPU time), the units of load_bench
// and of the loading goals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "Bench/Bench_ReferenceLevel.h"
#include "Bench/Bench_TempDisc.h"
#include "Host/OS/Host_Options.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_CutsceneChunkWriter.h"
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

constexpr u32 CUTSCENES = 50, CUTSCENE_ACTORS = 10, ACTOR_TRACKS = 3, TRACK_POINTS = 50, CUTSCENE_EVENTS = 20;

// Cutscenes of every actor kind (cameras aimed at camera targets, hierarchy and shape actors), each
// actor with its tracks of curved points, and events of several kinds naming the actors.
std::vector<u8> CutsceneLevelFile()
{
	typedef Tool_CutsceneChunkWriter W;
	Tool_ChunkWriter xFile;
	std::mt19937 xRandom(5);
	const auto Coordinate = [&xRandom] { return f32(xRandom() % 2000) / 100.0f - 10.0f; };
	for (u32 c = 0; c < CUTSCENES; ++c)
	{
		W::Cutscene xScene;
		xScene.m_xName = "bench_cutscene_" + std::to_string(c);
		xScene.m_iNumberOfActors = s32(CUTSCENE_ACTORS);
		xScene.m_iNumberOfEvents = s32(CUTSCENE_EVENTS);
		xScene.m_axLists[0].m_axPairs = {{0, "demo_walker"}};
		xScene.m_axLists[2].m_axPairs = {{0, "demo_walker_walk"}, {1, "demo_walker_wave"}};
		W::WriteCutscene(xFile, xScene);
		for (u32 a = 0; a < CUTSCENE_ACTORS; ++a)
		{
			W::Actor xActor;
			xActor.m_iType = s32(a % 4);
			xActor.m_xName = "actor_" + std::to_string(a);
			xActor.m_iNumberOfTracks = s32(ACTOR_TRACKS);
			xActor.m_xTarget = std::string("actor_1");
			xActor.m_iSkin = xActor.m_iAnimation = 0;
			xActor.m_uShape = 0x1234;
			W::WriteActor(xFile, xActor);
			for (u32 t = 0; t < ACTOR_TRACKS; ++t)
			{
				W::Track xTrack;
				for (u32 p = 0; p < TRACK_POINTS; ++p)
				{
					xTrack.m_axPoints.push_back({Coordinate(), -1.0f, Coordinate()});
					xTrack.m_afTimes.push_back(f32(t * TRACK_POINTS + p) * 0.1f);
				}
				xTrack.m_uTrackFlags = t == 0 ? 0x40 : 0x8;
				W::WriteTrack(xFile, xTrack);
			}
		}
		for (u32 e = 0; e < CUTSCENE_EVENTS; ++e)
		{
			W::Event xEvent;
			xEvent.m_fTriggerTime = f32(e) * 0.5f;
			xEvent.m_xTarget = "actor_" + std::to_string((e % 5) * 2 % CUTSCENE_ACTORS);
			switch (e % 4)
			{
			case 0: xEvent.m_iType = 0, xEvent.m_axPayload = W::AnimationChange(11, 1, 0.2f, 1, 0.0f, 0.0f); break;
			case 1: xEvent.m_iType = 15, xEvent.m_axPayload = {W::Field::U32(e), W::Field::F32(1.0f)}; break;
			case 2: xEvent.m_iType = 2, xEvent.m_axPayload = {W::Field::F32(1.0f), W::Field::F32(50.0f)}; break;
			default: xEvent.m_iType = 17; break;
			}
			W::WriteEvent(xFile, xEvent);
		}
	}
	return xFile.EndID().Data();
}

struct BenchDisc
{
	BenchDisc()
	{
		SetProjectSpecificChunkParser(Vand_ChunkLoading_System::ParseChunk, Vand_ChunkLoading_System::ParseChunkInPlace);
		std::vector<u8> xPlain = LevelLikeBytes(DECODED_SIZE);
		Tool_WriteFile(m_xDisc.m_xRoot + "/big.cmp", Tool_KelvoCmpWriter::Compress(xPlain));
		m_xLevel = LevelFile();
		Tool_WriteFile(m_xDisc.m_xRoot + "/level.wii", m_xLevel);
		m_xCutscenes = CutsceneLevelFile();
		Tool_WriteFile(m_xDisc.m_xRoot + "/cutscenes.wii", m_xCutscenes);
		const std::vector<u8> xReference = Bench_ReferenceLevel::Make();
		Tool_WriteFile(m_xDisc.m_xRoot + "/reference.cmp", Tool_KelvoCmpWriter::Compress(xReference));
	}
	~BenchDisc()
	{
		Kelvo_FileAccess::Shutdown();
	}
	Bench_TempDisc m_xDisc{"chunks"};
	std::vector<u8> m_xLevel;
	std::vector<u8> m_xCutscenes;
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

// The same file's bytes through file access in 32 KB reads, nothing parsed: the part of the load's
// time that the disc layer and the file buffer take.
void BM_ReadLevelOfSmallChunks(benchmark::State& rxState)
{
	const size_t uFileSize = Disc().m_xLevel.size();
	std::vector<u8> xPiece(Kelvo_FileAccess::FILE_BUFFER_SIZE);
	for (auto _ : rxState)
	{
		const int iHandle = Kelvo_FileAccess::Open("level.wii");
		for (size_t uDone = 0; uDone < uFileSize; uDone += xPiece.size())
			Kelvo_FileAccess::ReadData(iHandle, xPiece.data(), int(std::min(xPiece.size(), uFileSize - uDone)));
		Kelvo_FileAccess::Close(iHandle);
		benchmark::ClobberMemory();
	}
	rxState.SetBytesProcessed(s64(rxState.iterations()) * s64(uFileSize));
	SetDecimalRate(rxState, "GB_decimal", uFileSize, 1e9);
	rxState.SetLabel("GB_decimal: 1e9 bytes of file per second");
}
BENCHMARK(BM_ReadLevelOfSmallChunks)->Unit(benchmark::kMillisecond);

// memcpy as the reference program's load_bench measures it, the same measurement: the small chunks'
// file repeated to 20 MiB, so that these are the same bytes, in a block of the C library's allocator
// (for a block this large a fresh mapping of its own, as load_bench's buffers are, rather than a block
// of the engine's heap), written just before, then copied into another such block whose pages were
// touched (written) before timing; twenty copies one after the other, each timed alone by the wall
// clock, the figure the median copy's. The first copies after the buffers were written run slower, and
// the mean over the hundreds of back-to-back copies that the benchmark library makes came out about a
// fifth above load_bench's median in alternating runs (this measurement about level with it). A load's
// time per byte (BM_LoadLevelOfSmallChunks' GB_decimal) is read as a multiple of this one's. Copying
// only the 8 MB file, which stays in the last-level cache from one copy to the next, ran about twice
// as fast and doubled the multiple against the reference's figure.
void BM_CopyLevelOfSmallChunks(benchmark::State& rxState)
{
	constexpr size_t uBytes = Bench_ReferenceLevel::kuBytes;
	constexpr int COPIES = 20;
	const std::vector<u8>& rxLevel = Disc().m_xLevel;
	const std::unique_ptr<u8, decltype(&std::free)> xSource(static_cast<u8*>(std::malloc(uBytes)), &std::free);
	const std::unique_ptr<u8, decltype(&std::free)> xCopy(static_cast<u8*>(std::malloc(uBytes + 64)), &std::free);
	if (!xSource || !xCopy)
	{
		rxState.SkipWithError("no memory for the copy's buffers");
		return;
	}
	for (size_t uDone = 0; uDone < uBytes; uDone += rxLevel.size())
		std::memcpy(xSource.get() + uDone, rxLevel.data(), std::min(rxLevel.size(), uBytes - uDone));
	std::memset(xCopy.get(), 1, uBytes + 64);
	std::vector<f64> xSeconds;
	for (auto _ : rxState)
	{
		xSeconds.clear();
		for (int i = 0; i < COPIES; ++i)
		{
			const auto xStart = std::chrono::steady_clock::now();
			std::memcpy(xCopy.get(), xSource.get(), uBytes);
			benchmark::ClobberMemory();
			xSeconds.push_back(std::chrono::duration<f64>(std::chrono::steady_clock::now() - xStart).count());
		}
		std::sort(xSeconds.begin(), xSeconds.end());
		rxState.SetIterationTime((xSeconds[COPIES / 2 - 1] + xSeconds[COPIES / 2]) / 2);
	}
	if (std::memcmp(xCopy.get(), xSource.get(), uBytes) != 0)
		rxState.SkipWithError("the copy differs from its source");
	const f64 fMedian = (xSeconds[COPIES / 2 - 1] + xSeconds[COPIES / 2]) / 2;
	rxState.counters["GB_decimal"] = f64(uBytes) / fMedian / 1e9;
	rxState.counters["min_GB_decimal"] = f64(uBytes) / xSeconds.back() / 1e9;
	rxState.counters["max_GB_decimal"] = f64(uBytes) / xSeconds.front() / 1e9;
	rxState.SetLabel("20 MiB of the level's bytes, median of 20 copies; GB_decimal: 1e9 bytes per second");
}
BENCHMARK(BM_CopyLevelOfSmallChunks)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The cutscenes read are released between loads, untimed: a second load of one name would skip it.
void BM_LoadLevelOfCutscenes(benchmark::State& rxState)
{
	const size_t uFileSize = Disc().m_xCutscenes.size();
	for (auto _ : rxState)
	{
		benchmark::DoNotOptimize(LoadKelvoFile("cutscenes.wii"));
		rxState.PauseTiming();
		Kelvo_Cutscene_System::Reset();
		rxState.ResumeTiming();
	}
	if (std::filesystem::exists(Disc().m_xDisc.m_xRoot + "/logfiles/loads.txt"))
		rxState.SkipWithError("the load log has lines: chunks of the level were refused");
	rxState.SetBytesProcessed(s64(rxState.iterations()) * s64(uFileSize));
	SetDecimalRate(rxState, "GB_decimal", uFileSize, 1e9);
	SetDecimalRate(rxState, "MB_decimal", uFileSize, 1e6);
	rxState.SetLabel(std::to_string(CUTSCENES) + " cutscenes, " + std::to_string(uFileSize) +
					 " bytes; GB_decimal and MB_decimal: 1e9 and 1e6 bytes of file per second");
}
BENCHMARK(BM_LoadLevelOfCutscenes)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
