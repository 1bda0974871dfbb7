// Sound: the host mixer rendering one second of sound (32,000 frames) from 48 looping DSP-ADPCM voices at
// rates from 0.5 to 1.5, spread across the pan with levels from -60 to 0 (the time of an iteration is the
// time of a second of sound); and the sound system's frame update of 128 looping positional sounds heard
// by two listeners, a third of them in range (the first 48 of those on voices), the rest out of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Bench/Bench_TempDisc.h"
#include "Host/AX/Host_AXMixer.h"
#include "Host/AX/ax.h"
#include "Host/AX/mix.h"
#include "Host/OS/OSAddress.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Handle_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Tools/Lib/Tool_ADPCMEncoder.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_SoundSampleWriter.h"

namespace
{
constexpr u32 kuVoices = 48;
constexpr u32 kuSecond = 32000;
constexpr s32 kiSounds = 128;

// A second of a 440 Hz sine, encoded, in the second memory bank; its nibble address.
u32 PlaceTone(Tool_ADPCMEncoder::Encoded& rxEncoded)
{
	Tool_SoundSampleWriter::Tone xTone;
	xTone.m_fFrequency = 440.0f;
	rxEncoded = Tool_ADPCMEncoder::Encode(Tool_SoundSampleWriter::ToneSamples(xTone));
	void* pData = Kelvo_Wii_MEM2::Allocate(u32(rxEncoded.m_aucData.size()), true);
	std::memcpy(pData, rxEncoded.m_aucData.data(), rxEncoded.m_aucData.size());
	return OSCachedToPhysical(pData) * 2;
}

void StartVoice(u32 uVoice, u32 uBase, const Tool_ADPCMEncoder::Encoded& rxEncoded)
{
	AXVPB* pxVoice = AXAcquireVoice(1, nullptr, uVoice);
	MIXInitChannel(pxVoice, 0, -60 + s32(uVoice * 60 / kuVoices), -960, -960, -960, s32(uVoice * 127 / (kuVoices - 1)),
				   127, 0);
	AXPBADPCM xAdpcm{};
	std::memcpy(xAdpcm.coef, rxEncoded.m_auCoefs, sizeof(xAdpcm.coef));
	xAdpcm.predScale = rxEncoded.m_uFirstPredScale;
	AXSetVoiceAdpcm(pxVoice, &xAdpcm);
	const AXPBADPCMLOOP xLoop{rxEncoded.m_uFirstPredScale, 0, 0};
	AXSetVoiceAdpcmLoop(pxVoice, &xLoop);
	AXSetVoiceSrcRatio(pxVoice, 0.5f + f32(uVoice) / f32(kuVoices));
	const u32 uEnd = uBase + Tool_ADPCMEncoder::NibbleAddress(rxEncoded.m_uNumSamples - 1);
	const AXPBADDR xAddr{1, AX_PB_FORMAT_ADPCM, uBase + 2, uEnd, uBase + 2 + (uVoice % 7) * 16};
	AXSetVoiceAddr(pxVoice, &xAddr);
	AXSetVoiceState(pxVoice, AX_PB_STATE_RUN);
}

void BM_MixerSecondOf48Voices(benchmark::State& rxState)
{
	AXInit();
	MIXInit();
	AXRegisterCallback(MIXUpdateSettings);
	Tool_ADPCMEncoder::Encoded xEncoded;
	const u32 uBase = PlaceTone(xEncoded);
	for (u32 v = 0; v < kuVoices; ++v)
		StartVoice(v, uBase, xEncoded);
	std::vector<s16> asOut(kuSecond * 2);
	for (auto _ : rxState)
	{
		Host_AXRender(asOut.data(), kuSecond);
		benchmark::DoNotOptimize(asOut.data());
	}
	s64 iSum = 0;
	for (s16 s : asOut)
		iSum += std::abs(s);
	rxState.counters["mean_level"] = f64(iSum) / f64(asOut.size());
	AXQuit();
	MIXQuit();
}
BENCHMARK(BM_MixerSecondOf48Voices)->Unit(benchmark::kMicrosecond);

void PlaceListener(u32 uCamera, const Kelvo_Vector_3& xPlace)
{
	Kelvo_Camera::SetCameraIndex(uCamera);
	Kelvo_Camera::s_axCameraStorage[uCamera].m_bIsActive = true;
	Kelvo_Camera::SetToDefaults();
	Kelvo_Camera::SetPosition(xPlace);
	Kelvo_Camera::SetOrientation(Kelvo_Euler_3(0.0f, 0.3f * f32(uCamera), 0.0f));
}

void BM_SoundUpdate128PositionalTwoListeners(benchmark::State& rxState)
{
	Bench_TempDisc xDisc("Sound_Mixing");
	Tool_SoundSampleWriter::Tone xTone;
	xTone.m_fFrequency = 500.0f;
	xTone.m_fSeconds = 0.5f;
	xTone.m_bLooping = true;
	Tool_ChunkWriter xBank;
	Tool_SoundSampleWriter::WriteSample(xBank, 300, "hum", Tool_SoundSampleWriter::ToneEntry(xTone));
	Tool_WriteFile(xDisc.m_xRoot + "/Sounds/GmSnd.klvBE", xBank.Terminator().Data());
	Kelvo_Sound_System::Initialise();
	PlaceListener(0, Kelvo_Vector_3(0, -1, 0));
	PlaceListener(1, Kelvo_Vector_3(30, -1, 0));
	std::vector<s32> aiSounds;
	for (s32 i = 0; i < kiSounds; ++i)
	{
		// Every third within 10 m of a listener, the rest 100 m and more away.
		const f32 fAngle = f32(i) * 0.7f;
		const f32 fDistance = i % 3 == 0 ? 2.0f + f32(i % 8) : 100.0f + f32(i);
		const Kelvo_Vector_3 xPlace((i % 2 ? 30.0f : 0.0f) + fDistance * std::sin(fAngle), -1.0f, fDistance * std::cos(fAngle));
		const s32 iSound = Kelvo_Sound_System::Create3dSound(300, &xPlace, 12.0f, 2.0f);
		Kelvo_Sound_System::PlaySound(iSound, true);
		aiSounds.push_back(iSound);
	}
	for (auto _ : rxState)
		Kelvo_Sound_System::Update();
	rxState.counters["sounds"] = f64(Kelvo_Sound_System::GetNumberOfActiveSounds());
	rxState.counters["voices"] = f64(Kelvo_Sound_System::s_pxPlayingSoundHandleListWithoutEQ->GetNumberInUse());
	Kelvo_Sound_System::Shutdown();
	Kelvo_Camera::s_axCameraStorage[0].m_bIsActive = Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = false;
}
BENCHMARK(BM_SoundUpdate128PositionalTwoListeners)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
