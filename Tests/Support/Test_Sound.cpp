/*
 * Builds sound files from tone descriptions, runs the sound system over them and measures what the
 * mixer puts out. A test starts a Test_SoundSystem, may load a level bank, takes frames with
 * Test_RenderSound and passes a channel to the measuring functions. Those work on plain sample
 * vectors and touch no engine state, while rendering moves the shared mixer on.
 */
#include "Tests/Support/Test_Sound.h"

#include <cmath>

#include "Host/AX/Host_AXMixer.h"
#include "Host/AX/Host_AudioSink.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_MovieWriter.h"
#include "Tools/Lib/Tool_SoundSampleWriter.h"

namespace
{
constexpr f64 kfTwoPi = 6.283185307179586;
} // namespace

std::vector<u8> Test_SilentStream(u32 uFrames)
{
	Tool_MovieWriter::Movie x;
	x.m_uSoundOnlyFrames = uFrames;
	x.m_uSoundRate = 8000;
	// Widened before multiplying, then rounded down: 30 frames give 8000 samples, 10 frames give
	// 2666.
	x.m_asSound.assign(size_t(uFrames) * 8000 / 30, 0);
	return Tool_MovieWriter::Write(x);
}

std::vector<u8> Test_SoundBank(const std::vector<Test_ToneSample>& axSamples)
{
	Tool_ChunkWriter xFile;
	for (const Test_ToneSample& rx : axSamples)
	{
		Tool_SoundSampleWriter::Tone xTone;
		xTone.m_fFrequency = rx.m_fFrequency;
		xTone.m_fSeconds = rx.m_fSeconds;
		xTone.m_fAmplitude = rx.m_fAmplitude;
		xTone.m_bLooping = rx.m_bLooping;
		xTone.m_uSampleRate = rx.m_uSampleRate;
		Tool_SoundSampleWriter::WriteSample(xFile, rx.m_uSoundID, rx.m_xName.c_str(), Tool_SoundSampleWriter::ToneEntry(xTone));
	}
	xFile.Terminator();
	return xFile.Data();
}

Test_CameraKeeper::Test_CameraKeeper() : m_uCurrent(Kelvo_Camera::s_uCameraIndex)
{
	for (u32 c = 0; c < Kelvo_Camera::kuNumberOfCameraSlots; ++c)
	{
		// The copy is taken before the flag is cleared, so the destructor brings back the cameras
		// that were active.
		m_axCameras[c] = Kelvo_Camera::s_axCameraStorage[c];
		Kelvo_Camera::s_axCameraStorage[c].m_bIsActive = false;
	}
}

Test_CameraKeeper::~Test_CameraKeeper()
{
	for (u32 c = 0; c < Kelvo_Camera::kuNumberOfCameraSlots; ++c)
		Kelvo_Camera::s_axCameraStorage[c] = m_axCameras[c];
	Kelvo_Camera::SetCameraIndex(m_uCurrent);
}

Test_SoundSystem::Test_SoundSystem(const std::vector<Test_ToneSample>& axCoreSamples)
	: Test_SoundSystem(Test_SoundBank(axCoreSamples))
{
}

// The file has to be on the disc before Initialise. m_xCameras is declared before m_xDisc, so the
// cameras are saved before anything here runs and put back last, after Shutdown and the disc's
// end.
Test_SoundSystem::Test_SoundSystem(const std::vector<u8>& aucCoreFile)
{
	m_xDisc.Write("Sounds/GmSnd.klvBE", aucCoreFile);
	Kelvo_Sound_System::Initialise();
	Host_AXMixerReset();
}

Test_SoundSystem::~Test_SoundSystem() { Kelvo_Sound_System::Shutdown(); }

bool Test_SoundSystem::LoadLevelBank(const std::vector<Test_ToneSample>& axSamples) const
{
	return LoadLevelFile(Test_SoundBank(axSamples));
}

bool Test_SoundSystem::LoadLevelFile(const std::vector<u8>& aucFile) const
{
	return m_xDisc.LoadChunkFile("level_sounds.klv", aucFile);
}

Test_Stereo Test_RenderSound(u32 uFrames)
{
	std::vector<s16> asFrames(size_t(uFrames) * HOST_AUDIO_CHANNELS);
	Host_AXRender(asFrames.data(), uFrames);
	Test_Stereo xOut;
	for (u32 i = 0; i < uFrames; ++i)
	{
		// Samples are interleaved, left then right. Dividing by 32768 maps -32768 to exactly -1,
		// while 32767 stays just below 1.
		xOut.m_afLeft.push_back(f32(asFrames[2 * i]) / 32768.0f);
		xOut.m_afRight.push_back(f32(asFrames[2 * i + 1]) / 32768.0f);
	}
	return xOut;
}

f32 Test_RMS(const std::vector<f32>& afSamples, size_t uFrom, size_t uCount)
{
	// A stretch running past the end is cut there; one that starts at or past the end is empty and
	// gives 0 instead of a division by zero.
	const size_t uEnd = uCount ? std::min(afSamples.size(), uFrom + uCount) : afSamples.size();
	f64 fSum = 0.0;
	for (size_t i = uFrom; i < uEnd; ++i)
		fSum += f64(afSamples[i]) * afSamples[i];
	return uEnd > uFrom ? f32(std::sqrt(fSum / f64(uEnd - uFrom))) : 0.0f;
}

// A single bin of the Fourier transform, scaled so that a sine of amplitude a gives a. The bin's
// cosine and sine are turned on by one sample's rotation at a time rather than computed for each
// sample (the tests that scan sound call this for thousands of stretches, unoptimised): in doubles
// the rotation's rounding stays near 1e-12 over a minute of sound, far below any tolerance here.
f32 Test_ToneAmplitude(const std::vector<f32>& afSamples, f32 fFrequency, size_t uFrom, size_t uCount)
{
	const size_t uEnd = std::min(afSamples.size(), uFrom + uCount);
	if (uEnd <= uFrom)
		return 0.0f;
	// The angle in radians the tone advances per sample at the mixer's output rate, so samples at
	// another rate would be measured at the wrong frequency.
	const f64 fStep = kfTwoPi * fFrequency / HOST_AUDIO_RATE;
	const f64 fStepCos = std::cos(fStep), fStepSin = std::sin(fStep);
	f64 fCos = 1.0, fSin = 0.0, fRe = 0.0, fIm = 0.0;
	const f32* const pfEnd = afSamples.data() + uEnd;
	for (const f32* pf = afSamples.data() + uFrom; pf != pfEnd; ++pf)
	{
		fRe += *pf * fCos;
		fIm += *pf * fSin;
		// Held in a temporary because the sine's update still needs the old cosine.
		const f64 fNextCos = fCos * fStepCos - fSin * fStepSin;
		fSin = fSin * fStepCos + fCos * fStepSin;
		fCos = fNextCos;
	}
	// Over whole cycles a sine of amplitude a sums to a * count / 2, hence the factor 2. Taking
	// both parts' magnitude makes the result independent of the tone's phase.
	return f32(2.0 * std::sqrt(fRe * fRe + fIm * fIm) / f64(uEnd - uFrom));
}

f32 Test_DominantFrequency(const std::vector<f32>& afSamples, size_t uFrom, size_t uCount, f32 fLowest, f32 fHighest)
{
	// Silence never exceeds the starting amplitude, so it gives 0 Hz; between equal amplitudes the
	// lower frequency stays. The default band takes 391 passes over the stretch.
	f32 fBest = 0.0f, fBestAmplitude = 0.0f;
	for (f32 f = fLowest; f <= fHighest; f += 5.0f)
	{
		const f32 fAmplitude = Test_ToneAmplitude(afSamples, f, uFrom, uCount);
		if (fAmplitude > fBestAmplitude)
		{
			fBest = f;
			fBestAmplitude = fAmplitude;
		}
	}
	return fBest;
}
