#pragma once
// Sound in tests: banks of tone samples written as the sound resources hold them, the sound system
// started over a scratch disc whose core sound file is such a bank, the mixed output taken from the
// voices, and what a listener would hear in it (a channel's level, a tone's strength, the dominant
// frequency of a stretch).
#include <string>
#include <vector>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Camera/Kelvo_CameraData.h"
#include "Tests/Support/Test_Disc.h"

struct Test_ToneSample
{
	u32 m_uSoundID;
	std::string m_xName;
	f32 m_fFrequency;
	f32 m_fSeconds;
	bool m_bLooping = false;
	f32 m_fAmplitude = 0.8f;
	u32 m_uSampleRate = 32000;
};

// A chunk file of one RSCF sample chunk per tone.
std::vector<u8> Test_SoundBank(const std::vector<Test_ToneSample>& axSamples);

// A silent sound-only movie of the frames (30 a second, 8 kHz), as streams and music play them.
std::vector<u8> Test_SilentStream(u32 uFrames);

// The cameras as they are, put back when the keeper ends; meanwhile none is active.
class Test_CameraKeeper
{
public:
	Test_CameraKeeper();
	~Test_CameraKeeper();
	Test_CameraKeeper(const Test_CameraKeeper&) = delete;
	Test_CameraKeeper& operator=(const Test_CameraKeeper&) = delete;

private:
	Kelvo_CameraData m_axCameras[Kelvo_Camera::kuNumberOfCameraSlots];
	u32 m_uCurrent;
};

// The sound system started over a scratch disc (the core sound file "Sounds/GmSnd.klvBE" made of the
// given samples), with no camera active; stopped at the end, the cameras as they were.
class Test_SoundSystem
{
public:
	explicit Test_SoundSystem(const std::vector<Test_ToneSample>& axCoreSamples = {});
	// The core sound file as given (a chunk file with its terminator).
	explicit Test_SoundSystem(const std::vector<u8>& aucCoreFile);
	~Test_SoundSystem();
	Test_SoundSystem(const Test_SoundSystem&) = delete;
	Test_SoundSystem& operator=(const Test_SoundSystem&) = delete;

	// Loads a level bank through the chunk loader; true when the load log gained no line.
	bool LoadLevelBank(const std::vector<Test_ToneSample>& axSamples) const;
	// Loads a chunk file through the chunk loader; true when the load log gained no line.
	bool LoadLevelFile(const std::vector<u8>& aucFile) const;
	const Test_Disc& Disc() const { return m_xDisc; }

private:
	Test_CameraKeeper m_xCameras;
	Test_Disc m_xDisc;
};

// The mixer's next frames, each channel scaled to -1 to 1.
struct Test_Stereo
{
	std::vector<f32> m_afLeft, m_afRight;
};
Test_Stereo Test_RenderSound(u32 uFrames);

// The root mean square of a stretch (the whole when uCount is 0).
f32 Test_RMS(const std::vector<f32>& afSamples, size_t uFrom = 0, size_t uCount = 0);
// The amplitude of the frequency's sine in a stretch (a sine of amplitude a gives about a).
f32 Test_ToneAmplitude(const std::vector<f32>& afSamples, f32 fFrequency, size_t uFrom, size_t uCount);
// The strongest frequency of a stretch, searched from 50 Hz to 2 kHz (or within the band given) in
// steps of 5 Hz.
f32 Test_DominantFrequency(const std::vector<f32>& afSamples, size_t uFrom, size_t uCount, f32 fLowest = 50.0f,
						   f32 fHighest = 2000.0f);
