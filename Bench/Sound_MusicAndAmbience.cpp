// Interactive music and streamed ambience: one frame's update of both systems, the music with a full
// queue of eight entries waiting on a looping file (its transition point worked out every frame), the
// ambience with both slots filled from 64 zones and the camera moving so that both slots' volumes
// change every frame (a zone search each 0.25 s).
#include <benchmark/benchmark.h>

#include "Bench/Bench_TempDisc.h"
#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Independent/Sound/Kelvo_StreamingBackgroundSound_System.h"
#include "Tools/Lib/Tool_AmbienceChunkWriter.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_MetaMusicChunkWriter.h"
#include "Tools/Lib/Tool_MovieWriter.h"
#include "Tools/Lib/Tool_SoundSampleWriter.h"

namespace
{
std::vector<u8> Silence(u32 uSeconds)
{
	Tool_MovieWriter::Movie x;
	x.m_uSoundOnlyFrames = 30 * uSeconds;
	x.m_uSoundRate = 8000;
	x.m_asSound.assign(size_t(uSeconds) * 8000, 0);
	return Tool_MovieWriter::Write(x);
}

void BM_MusicAndAmbienceUpdate(benchmark::State& rxState)
{
	Bench_TempDisc xDisc("Sound_MusicAndAmbience");
	Tool_SoundSampleWriter::Tone xTone;
	Tool_ChunkWriter xBank;
	Tool_SoundSampleWriter::WriteSample(xBank, 300, "hum", Tool_SoundSampleWriter::ToneEntry(xTone));
	Tool_WriteFile(xDisc.m_xRoot + "/Sounds/GmSnd.klvBE", xBank.Terminator().Data());
	for (const char* sz : {"loop", "a", "b"})
		Tool_WriteFile(xDisc.m_xRoot + "/bench/" + sz + ".bik", Silence(60));

	Tool_MetaMusicChunkWriter::Track xTrack;
	xTrack.m_xName = "bench";
	xTrack.m_afTempo[0] = 120.0f, xTrack.m_afTempo[1] = 8.0f;
	xTrack.m_axFiles = {{"bench\\loop"}};
	for (auto& rxState : xTrack.m_axStates)
		rxState = {0, 1, 0.5f, 0.5f};
	Tool_AmbienceChunkWriter::Ambience xAmbience;
	xAmbience.m_xDefaultFile = "bench\\a";
	for (u32 i = 0; i < 64; ++i)
	{
		Tool_AmbienceChunkWriter::Zone z;
		z.m_xFile = i % 2 ? "bench\\a" : "bench\\b";
		const f32 fX = f32(i % 8) * 10.0f, fY = f32(i / 8) * 10.0f;
		z.m_xInner = Kelvo_Bounding_Box(fX - 2.0f, fX + 2.0f, fY - 2.0f, fY + 2.0f, -2.0f, 2.0f);
		z.m_xOuter = Kelvo_Bounding_Box(fX - 7.0f, fX + 7.0f, fY - 7.0f, fY + 7.0f, -7.0f, 7.0f);
		z.m_afOrient[2] = 0.1f, z.m_afOrient[3] = 0.99498744f;
		xAmbience.m_axZones.push_back(z);
	}
	Tool_ChunkWriter xLevel;
	Tool_MetaMusicChunkWriter::Write(xLevel, {xTrack});
	Tool_AmbienceChunkWriter::Write(xLevel, xAmbience);
	Tool_WriteFile(xDisc.m_xRoot + "/bench/level.klvBE", xLevel.Terminator().Data());

	Host_TimeSetVirtual(true);
	Kelvo_Sound_System::Initialise();
	Kelvo_ChunkLoading_System::LoadKelvoFile("bench\\level.klvBE", nullptr);
	Kelvo_Timers::s_fFrameTime = Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
	Kelvo_Camera::s_axCameraStorage[0].Position = Kelvo_Vector_3(35.0f, 35.0f, 0.0f);
	Kelvo_MetaMusic_System::PlayTrackByIndex({0}, false);
	Kelvo_MetaMusic_System::Update();
	Kelvo_MetaMusic_System::PlayNextInQueue();
	// The intro's stream, fading out beside the loop, goes at once: of the two streams, music holds
	// one and the ambience the other (its second slot plays silent, without a stream).
	Kelvo_Music_System::StopSecondary();
	for (u32 i = 0; i < 60; ++i)
		Kelvo_Music_System::Update(); // the loop's fade-in ends
	// Eight queued entries of a state without music ahead of the tension loop, so that each frame's
	// look-ahead for the next playable entry walks the whole ring.
	for (Kelvo_MetaMusic_QueueEntry& rxEntry : Kelvo_MetaMusic_System::s_axQueue)
		rxEntry = {{0}, KELVO_METAMUSIC_NOSTATE, false};
	Kelvo_MetaMusic_System::s_axQueue[(Kelvo_MetaMusic_System::s_iQueuePosition + 7) % 8].m_eState = KELVO_METAMUSIC_TENSION;
	Kelvo_MetaMusic_System::s_iQueueLength = 8;
	u32 uFrame = 0;
	for (auto _ : rxState)
	{
		const f32 fPhase = f32(uFrame++ % 600) / 600.0f;
		Kelvo_Camera::s_axCameraStorage[0].Position = Kelvo_Vector_3(33.0f + 4.0f * fPhase, 35.0f, 0.0f);
		Kelvo_MetaMusic_System::s_fTransitionPosition = -1.0f;
		Kelvo_MetaMusic_System::Update();
		Kelvo_StreamingBackgroundSound_System::Update();
	}
	rxState.counters["ambience_slots"] = f64((Kelvo_StreamingBackgroundSound_System::g_axActiveSound[0].m_iIndex != -1) +
											 (Kelvo_StreamingBackgroundSound_System::g_axActiveSound[1].m_iIndex != -1));
	rxState.counters["music_fading"] = Kelvo_Music_System::IsCurrentTrackFading() ? 1.0 : 0.0;
	rxState.counters["queued"] = f64(Kelvo_MetaMusic_System::s_iQueueLength);
	rxState.counters["ambience_streams"] = f64((Kelvo_StreamingBackgroundSound_System::g_axActiveSound[0].m_iSoundHandle != -1) +
											   (Kelvo_StreamingBackgroundSound_System::g_axActiveSound[1].m_iSoundHandle != -1));
	Kelvo_Sound_System::Shutdown();
}
BENCHMARK(BM_MusicAndAmbienceUpdate)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
