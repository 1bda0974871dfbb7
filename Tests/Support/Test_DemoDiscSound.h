#pragma once
// Sound over the demo disc as the build makes it: in process, the systems a level loads into and the
// sound system started over the disc; for the executable's runs, the WAV it writes read back and where
// a tone starts in it.
#include <string>
#include <vector>

#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_LevelSystems.h"
#include "Tests/Support/Test_Sound.h"

// The systems a level loads into started, and the sound system started over the demo disc (its core
// sounds loaded; files the test writes land in a folder of its own beside the disc's); all stopped at
// the end, the cameras as they were.
class Test_DemoDiscSound
{
public:
	Test_DemoDiscSound();
	Test_DemoDiscSound(const Test_DemoDiscSound&) = delete;
	Test_DemoDiscSound& operator=(const Test_DemoDiscSound&) = delete;

	const Test_Disc& Disc() const { return m_xDisc; }

private:
	Test_CameraKeeper m_xCameras;
	Test_Disc m_xDisc;
	Test_LevelSystems m_xSystems;
};

// The left side of a 16-bit stereo WAV file's bytes (after its 44-byte header), scaled to -1 to 1.
std::vector<f32> Test_WavLeft(const std::string& xWav);
// The first sample from uFrom on whose 0.05 s stretch (5 ms steps) holds the frequency's tone at fLevel
// or more, as the stretch's middle; the end when none does.
size_t Test_ToneOnset(const std::vector<f32>& afSamples, f32 fFrequency, f32 fLevel, size_t uFrom);
