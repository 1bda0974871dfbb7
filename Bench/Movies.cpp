// Movies: ten seconds of two sound-only streams (stereo, 32,000 frames a second) and one 320 x 240
// movie at 30 frames a second with its sound, decoded as they fall due and mixed into the audio
// output a 60 Hz frame at a time, on virtual time. The time is per second of sound. The movie is two
// seconds long and plays round five times: the host library holds a movie's frames in memory, and
// ten seconds of pictures would not fit the console's main heap.
#include <benchmark/benchmark.h>

#include "Bench/Bench_TempDisc.h"
#include "Host/AX/Host_AXMixer.h"
#include "Host/AX/Host_AudioSink.h"
#include "Host/Bink/bink.h"
#include "Host/OS/Host_Time.h"
#include "Host/OS/OSTime.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_MovieWriter.h"
#include "Tools/Lib/Tool_SoundSampleWriter.h"

namespace
{
constexpr u32 kuSeconds = 10;
constexpr u32 kuMovieSeconds = 2;

std::vector<u8> Movie(u32 uWidth, u32 uHeight, u32 uChannels, u32 uSeconds)
{
	Tool_MovieWriter::Movie x;
	x.m_uWidth = uWidth;
	x.m_uHeight = uHeight;
	x.m_uChannels = uChannels;
	const u8 aucField[3] = {16, 32, 96}, aucBar[3] = {240, 240, 240};
	if (uWidth)
		x.m_aaucFrames = Tool_MovieWriter::BarFrames(uWidth, uHeight, 30 * uSeconds, aucField, aucBar, 32);
	else
		x.m_uSoundOnlyFrames = 30 * uSeconds;
	Tool_SoundSampleWriter::Tone xTone;
	xTone.m_fFrequency = 523.0f;
	xTone.m_fAmplitude = 0.25f;
	xTone.m_fSeconds = f32(uSeconds);
	const std::vector<s16> asMono = Tool_SoundSampleWriter::ToneSamples(xTone);
	for (s16 s : asMono)
		for (u32 c = 0; c < uChannels; ++c)
			x.m_asSound.push_back(s);
	return Tool_MovieWriter::Write(x);
}

void BM_TwoStreamsAndAMovieForTenSeconds(benchmark::State& rxState)
{
	Bench_TempDisc xDisc("Movies");
	Tool_WriteFile(xDisc.m_xRoot + "/stream.bik", Movie(0, 0, 2, kuSeconds));
	Tool_WriteFile(xDisc.m_xRoot + "/movie.bik", Movie(320, 240, 1, kuMovieSeconds));
	Host_TimeSetVirtual(true);
	std::vector<u8> aucPlane(320 * 240 * 4);
	std::vector<s16> asOut(HOST_AUDIO_RATE / 60 * 2);
	for (auto _ : rxState)
	{
		HBINK apxBinks[3] = {BinkOpen("stream.bik", 0), BinkOpen("stream.bik", 0), BinkOpen("movie.bik", BINK_OPEN_NO_FRAME_BUFFERS)};
		BINKFRAMEBUFFERS xBuffers;
		BinkGetFrameBuffersInfo(apxBinks[2], &xBuffers);
		xBuffers.Buffer = aucPlane.data();
		BinkRegisterFrameBuffers(apxBinks[2], &xBuffers);
		Host_AXMixerReset();
		for (u32 uFrame = 0; uFrame < 60 * kuSeconds; ++uFrame)
		{
			for (HBINK pxBink : apxBinks)
				if (!BinkWait(pxBink))
				{
					BinkDoFrame(pxBink);
					BinkNextFrame(pxBink);
				}
			Host_AXRender(asOut.data(), HOST_AUDIO_RATE / 60);
			Host_TimeAdvance(HOST_TICKS_PER_FRAME);
		}
		for (HBINK pxBink : apxBinks)
			BinkClose(pxBink);
		benchmark::DoNotOptimize(asOut.data());
	}
	rxState.counters["us_per_second_of_sound"] =
		benchmark::Counter(f64(kuSeconds), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TwoStreamsAndAMovieForTenSeconds)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
