// Sound events: the event system's frame update of 32 held instances of a simultaneous event of four
// looping samples (the controller pool's 128 controllers, each owning a sound), with and without a mixer
// change in the frame; with one, every sound's volume is set again from its channel.
#include <benchmark/benchmark.h>

#include "Bench/Bench_TempDisc.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Controller.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_SoundEventChunkWriter.h"
#include "Tools/Lib/Tool_SoundSampleWriter.h"

namespace
{
// The benchmark writes a sound bank to its temporary disc, starts the sound system on it, plays
// one event 32 times and times the event system's update alone. The bank's records refer to each
// other by the hash of their names, so a name changed in one place must change in the others.
// Handles taken at the start are kept to stop the instances at the end, before the sound system
// shuts down.
typedef Tool_SoundEventChunkWriter W;
constexpr int kiInstances = 32;

void BM_SoundEventUpdate32InstancesOf4(benchmark::State& rxState)
{
	const bool bMixerChanged = rxState.range(0) != 0;
	Bench_TempDisc xDisc("Sound_Events");
	Tool_SoundSampleWriter::Tone xTone;
	xTone.m_fSeconds = 0.5f;
	xTone.m_bLooping = true;
	Tool_ChunkWriter xBank;
	Tool_SoundSampleWriter::WriteSample(xBank, 300, "hum", Tool_SoundSampleWriter::ToneEntry(xTone));
	W::Mixer xMixer;
	xMixer.m_axChannels = {{"music", "", {0.5f}}, {"ambience", "music", {0.5f}}};
	W::WriteMixer(xBank, xMixer);
	W::Event xEvent;
	xEvent.m_xName = "four", xEvent.m_iPlaybackType = 0, xEvent.m_i3dType = 3, xEvent.m_xChannel = "ambience";
	// Four separate samples share the one "hum" sound. Each becomes an item of the event, so 32
	// instances of 4 items need 128 controllers.
	for (const char* sz : {"s0", "s1", "s2", "s3"})
	{
		W::Sample xSample;
		xSample.m_xName = sz, xSample.m_uSoundHash = Kelvo_GetHashID("hum"), xSample.m_bLooping = true;
		W::WriteSample(xBank, xSample);
		xEvent.m_axItems.push_back({Kelvo_GetHashID(sz), 0});
	}
	W::WriteEvent(xBank, xEvent);
	// The bank must be on the disc before the sound system is initialised, since the event is
	// looked up straight afterwards.
	Tool_WriteFile(xDisc.m_xRoot + "/Sounds/GmSnd.klvBE", xBank.Terminator().Data());
	Kelvo_Sound_System::Initialise();
	const Kelvo_Sound_Event* pxEvent = Kelvo_Sound_Event_Storage::s_xHandler.FindEvent(Kelvo_GetHashID("four"));
	int aiHandles[kiInstances];
	for (int& ri : aiHandles)
		Kelvo_Sound_Event_System::PlayEvent(pxEvent, &ri, nullptr, 1.0f);
	// The first update after the starts runs here, so its work stays out of the timing.
	Kelvo_Sound_Event_System::Update();
	for (auto _ : rxState)
	{
		// The change is marked again in every iteration, so each timed update meets one; the cost
		// of marking is part of the measured time.
		if (bMixerChanged)
			Kelvo_Sound_Mixer_System::MarkChanged();
		Kelvo_Sound_Event_System::Update();
	}
	// The counts are taken while the instances are still held; after the stops below they would no
	// longer describe the timed load.
	rxState.counters["controllers"] = f64(Kelvo_Sound_Event_Controller::GetNumberInUse());
	rxState.counters["instances"] = f64(Kelvo_Sound_Event_System::GetNumberInUse());
	for (int& ri : aiHandles)
		Kelvo_Sound_Event_System::Stop(ri);
	Kelvo_Sound_System::Shutdown();
}
BENCHMARK(BM_SoundEventUpdate32InstancesOf4)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
