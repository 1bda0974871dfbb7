/*
 * Starts the demo disc as an overlay the test can write to, and measures recorded sound by reading
 * samples and searching them for a tone.
 */
#include "Tests/Support/Test_DemoDiscSound.h"

#include <cstring>

#include "Host/AX/Host_AudioSink.h"
#include "Tests/Support/Test_Paths.h"

Test_DemoDiscSound::Test_DemoDiscSound() : m_xDisc(std::string(Test_BinaryDir()) + "/disc", Test_Disc::Overlay{}) {}

std::vector<f32> Test_WavLeft(const std::string& xWav)
{
	constexpr size_t kuHeader = 44;
	std::vector<f32> af;
	// Each step is one left and right pair; an incomplete pair at the end is dropped.
	for (size_t i = kuHeader; i + 4 <= xWav.size(); i += 4)
	{
		s16 s;
		std::memcpy(&s, xWav.data() + i, 2);
		af.push_back(f32(s) / 32768.0f);
	}
	return af;
}

size_t Test_ToneOnset(const std::vector<f32>& afSamples, f32 fFrequency, f32 fLevel, size_t uFrom)
{
	constexpr size_t kuStretch = HOST_AUDIO_RATE / 20, kuStep = HOST_AUDIO_RATE / 200;
	// The earliest possible answer is uFrom plus half a stretch.
	for (size_t u = uFrom; u + kuStretch <= afSamples.size(); u += kuStep)
		if (Test_ToneAmplitude(afSamples, fFrequency, u, kuStretch) >= fLevel)
			return u + kuStretch / 2;
	return afSamples.size();
}
