// Animation: sampling one bone of a 45-bone clip with 30 keys a bone, plain and compressed, beside a
// plain reference (linear key search, the standard library's trigonometry) checked once to agree;
// and loading about 2 MB of compressed clips, version 5 against version 3 (old keys, converted).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Bench/Bench_TempDisc.h"
#include "Host/OS/Host_Options.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{
constexpr s32 kiBones = 45;
constexpr s32 kiKeys = 30;
constexpr s32 kiSamplesPerRound = 1000000;
// One time serves all 45 bones. 1,000,000 / 45 is 22,222 whole passes, or 999,990 samples, and the
// added one covers the last 10, which makes 22,223 times.
constexpr s32 kiTimes = kiSamplesPerRound / kiBones + 1;
constexpr s32 kiLoadClips = 85; // about 2 MB of version 5 clips

// The plain form sampled the obvious way: the bracketing keys by a walk from the first, the slerp
// through acos and sin in double precision. The first and last keys lie at 0 and 1, as the engine
// takes them.
void ReferenceSample(const Kelvo_Hierarchy_Bone_Anim& rxBone, f32 t, Kelvo_Vector_3& rxPos, Kelvo_Quat& rxQuat)
{
	const s32 n = rxBone.NumberOfKeyFrames;
	s32 k = 0;
	// The walk stops at n - 2 at the latest, so that k + 1 is still a key: with 30 keys k is at
	// most 28. The bone needs at least two keys.
	while (k + 1 < n - 1 && rxBone.KeyFrames[k + 1].Time <= t)
		++k;
	const f64 t0 = k == 0 ? 0.0 : rxBone.KeyFrames[k].Time;
	const f64 t1 = k + 1 == n - 1 ? 1.0 : rxBone.KeyFrames[k + 1].Time;
	// The clamp holds the end poses for times outside 0 to 1. Between keys at 0.2 and 0.4, a time
	// of 0.25 gives f = 0.25.
	const f64 f = std::fmin(1.0, std::fmax(0.0, (t - t0) / (t1 - t0)));
	const Kelvo_Quat& a = rxBone.KeyFrames[k].Quat;
	Kelvo_Quat b = rxBone.KeyFrames[k + 1].Quat;
	f64 d = f64(a.x) * b.x + f64(a.y) * b.y + f64(a.z) * b.z + f64(a.w) * b.w;
	// A quaternion and its negative are the same rotation. Flipping one end takes the shorter way
	// round and keeps d from being negative for acos.
	if (d < 0.0)
	{
		b = -b;
		d = -d;
	}
	f64 w0 = 1.0 - f, w1 = f;
	// Nearly equal rotations keep the linear weights, because sin(fTheta) goes to 0 and would end
	// in 0 / 0 for equal keys. This also keeps a d rounded to just above 1 away from acos.
	// Otherwise, with d = 0.5 and f = 0.5, the angle is 60 degrees and both weights are about
	// 0.577.
	if (d < 0.99945068359375)
	{
		const f64 fTheta = std::acos(d);
		w0 = std::sin((1.0 - f) * fTheta) / std::sin(fTheta);
		w1 = std::sin(f * fTheta) / std::sin(fTheta);
	}
	const f64 x = w0 * a.x + w1 * b.x, y = w0 * a.y + w1 * b.y, z = w0 * a.z + w1 * b.z, w = w0 * a.w + w1 * b.w;
	// Linear weights cut across the arc and give a quaternion shorter than 1, so the length is
	// divided out.
	const f64 fLength = std::sqrt(x * x + y * y + z * z + w * w);
	rxQuat = Kelvo_Quat(f32(x / fLength), f32(y / fLength), f32(z / fLength), f32(w / fLength));
	const Kelvo_Vector_3& p0 = rxBone.Positions[k];
	const Kelvo_Vector_3& p1 = rxBone.Positions[k + 1];
	rxPos = p1 * f32(f) + p0 * f32(1.0 - f);
}

struct BenchDisc
{
	// The order matters: the clips are written, then loaded, then looked up, and the check comes
	// last because it needs both the clips and the times. The two load files are only written
	// here.
	BenchDisc()
	{
		Tool_ChunkWriter xClips;
		Tool_HierarchyWriter::WriteAnim(xClips, 14, Tool_HierarchySamples::Clip("plain", kiBones, kiKeys));
		Tool_HierarchyWriter::WriteCompressedAnim(xClips, 5, false, Tool_HierarchySamples::Clip("packed", kiBones, kiKeys));
		Tool_WriteFile(m_xDisc.m_xRoot + "/clips.klv", xClips.EndID().Data());
		for (const s32 iVersion : {3, 5})
		{
			Tool_ChunkWriter xFile;
			for (s32 i = 0; i < kiLoadClips; ++i)
				Tool_HierarchyWriter::WriteCompressedAnim(xFile, iVersion, false,
														  Tool_HierarchySamples::Clip("load" + std::to_string(i), kiBones, kiKeys));
			// The comparison serves as the index: 0 holds the size for version 3 and 1 that for
			// version 5. A failed write leaves a size of 0.
			m_auLoadSize[iVersion == 5] = Tool_WriteFile(m_xDisc.m_xRoot + "/load" + std::to_string(iVersion) + ".klv",
														 xFile.EndID().Data())
											  ? u32(xFile.Data().size())
											  : 0;
		}
		LoadKelvoFile("clips.klv");
		m_pxPlain = Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID("plain"));
		m_pxPacked = Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID("packed"));
		// 7919 and 22,223 share no factor, so each step from 0 to 22,222 comes up once, in
		// scattered order, and the times cover 0 to 1 with both ends. The first are 0, about
		// 0.356, 0.713 and 0.069. The largest product is about 176 million, which fits in an s32.
		for (s32 i = 0; i < kiTimes; ++i)
			m_afTimes.push_back(f32((i * 7919) % kiTimes) / f32(kiTimes - 1));
		CheckReference();
	}
	~BenchDisc()
	{
		Kelvo_Animation_System::Reset();
		Kelvo_FileAccess::Shutdown();
	}

	// The reference and the engine agree on every bone at a thousand times.
	void CheckReference() const
	{
		if (!m_pxPlain || !m_pxPacked)
		{
			std::fprintf(stderr, "the clips did not load\n");
			std::exit(1);
		}
		for (s32 i = 0; i < 1000; ++i)
			for (s32 b = 0; b < kiBones; ++b)
			{
				Kelvo_Vector_3 xPos, xReferencePos;
				Kelvo_Quat xQuat, xReferenceQuat;
				m_pxPlain->GetRelativeBonePosition(b, m_afTimes[i], &xPos, &xQuat);
				ReferenceSample(m_pxPlain->BoneAnims[b], m_afTimes[i], xReferencePos, xReferenceQuat);
				// The absolute value accepts either sign of the same rotation. The dot product is
				// the cosine of half the angle between the two, so the limit allows about 0.003
				// radians.
				if (std::fabs(xQuat.Dot(xReferenceQuat)) < 1.0f - 1e-6f || (xPos - xReferencePos).Magnitude() > 1e-5f)
				{
					std::fprintf(stderr, "the reference disagrees at bone %d, time %f\n", b, m_afTimes[i]);
					std::exit(1);
				}
			}
	}

	Bench_TempDisc m_xDisc{"anim"};
	const Kelvo_Hierarchy_Anim* m_pxPlain = nullptr;
	const Kelvo_Hierarchy_Anim* m_pxPacked = nullptr;
	std::vector<f32> m_afTimes;
	u32 m_auLoadSize[2] = {};
};

// Built on first use and then shared. The benchmarks call this before their timed loops, so
// writing, loading and checking the clips are not measured.
BenchDisc& Disc()
{
	static BenchDisc s_xDisc;
	return s_xDisc;
}

template <class Sample> void SampleRound(benchmark::State& rxState, Sample&& fnSample)
{
	const std::vector<f32>& afTimes = Disc().m_afTimes;
	for (auto _ : rxState)
	{
		Kelvo_Vector_3 xPos;
		Kelvo_Quat xQuat;
		s32 iDone = 0;
		// The outer loop ends by the sample count alone. Its last pass uses i = 22,222, the final
		// entry of the times, and stops after 10 bones.
		for (s32 i = 0; iDone < kiSamplesPerRound; ++i)
			for (s32 b = 0; b < kiBones && iDone < kiSamplesPerRound; ++b, ++iDone)
			{
				fnSample(b, afTimes[size_t(i)], xPos, xQuat);
				benchmark::DoNotOptimize(xPos);
				benchmark::DoNotOptimize(xQuat);
			}
	}
	// Shown as time per sample: a round of 50 milliseconds comes out as 50 nanoseconds.
	rxState.counters["per_sample"] = benchmark::Counter(f64(kiSamplesPerRound) * f64(rxState.iterations()),
														benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	rxState.SetLabel("10^6 samples of a 45-bone clip, 30 keys a bone");
}

void BM_SamplePlain(benchmark::State& rxState)
{
	const Kelvo_Hierarchy_Anim& rxAnim = *Disc().m_pxPlain;
	SampleRound(rxState, [&](s32 b, f32 t, Kelvo_Vector_3& p, Kelvo_Quat& q) { rxAnim.GetRelativeBonePosition(b, t, &p, &q); });
}
// The sampling benchmarks are registered ahead of the loading ones, which empty the store that the
// clip pointers were taken from.
BENCHMARK(BM_SamplePlain)->Unit(benchmark::kMillisecond);

void BM_SampleCompressed(benchmark::State& rxState)
{
	const Kelvo_Hierarchy_Anim& rxAnim = *Disc().m_pxPacked;
	SampleRound(rxState, [&](s32 b, f32 t, Kelvo_Vector_3& p, Kelvo_Quat& q) { rxAnim.GetRelativeBonePosition(b, t, &p, &q); });
}
BENCHMARK(BM_SampleCompressed)->Unit(benchmark::kMillisecond);

void BM_SamplePlainReference(benchmark::State& rxState)
{
	const Kelvo_Hierarchy_Anim& rxAnim = *Disc().m_pxPlain;
	SampleRound(rxState, [&](s32 b, f32 t, Kelvo_Vector_3& p, Kelvo_Quat& q) { ReferenceSample(rxAnim.BoneAnims[b], t, p, q); });
}
BENCHMARK(BM_SamplePlainReference)->Unit(benchmark::kMillisecond);

// Each round loads the file into an empty store; emptying it is not timed.
void LoadClips(benchmark::State& rxState, s32 iVersion)
{
	const std::string xName = "load" + std::to_string(iVersion) + ".klv";
	// Besides giving the size, this call makes sure the load files exist when a filter runs only
	// the loading benchmarks.
	const u32 uSize = Disc().m_auLoadSize[iVersion == 5];
	// Clears out the sampling clips, so that the first timed load also starts from an empty store.
	Kelvo_Animation_System::Reset();
	for (auto _ : rxState)
	{
		benchmark::DoNotOptimize(LoadKelvoFile(xName.c_str()));
		rxState.PauseTiming();
		Kelvo_Animation_System::Reset();
		rxState.ResumeTiming();
	}
	rxState.SetBytesProcessed(s64(rxState.iterations()) * s64(uSize));
	rxState.SetLabel(std::to_string(kiLoadClips) + " clips, " + std::to_string(uSize >> 10) + " KB: MB/s of file");
}
void BM_LoadCompressedVersion5(benchmark::State& rxState) { LoadClips(rxState, 5); }
void BM_LoadCompressedVersion3(benchmark::State& rxState) { LoadClips(rxState, 3); }
BENCHMARK(BM_LoadCompressedVersion5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCompressedVersion3)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
