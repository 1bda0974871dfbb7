// The sound fixture writers: a sample entry and an MRVB chunk pinned to hand-checked bytes, the ADPCM
// encoder's tones decoding back close to what went in, and the padding before an entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Tools/Lib/Tool_ADPCMEncoder.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_ModuleReverbChunkWriter.h"
#include "Tools/Lib/Tool_SoundSampleWriter.h"

namespace
{
typedef Tool_SoundSampleWriter S;

// Decibels of the signal over the error of its decoding.
f64 SignalToNoise(const std::vector<s16>& asIn)
{
	const std::vector<s16> asOut = Tool_ADPCMEncoder::Decode(Tool_ADPCMEncoder::Encode(asIn));
	EXPECT_EQ(asOut.size(), asIn.size());
	f64 fSignal = 0.0, fNoise = 0.0;
	for (size_t i = 0; i < asIn.size() && i < asOut.size(); ++i)
	{
		fSignal += f64(asIn[i]) * asIn[i];
		fNoise += f64(asIn[i] - asOut[i]) * (asIn[i] - asOut[i]);
	}
	return 10.0 * std::log10(fSignal / std::max(fNoise, 1.0));
}
} // namespace

// Three silent samples at 32 kHz, one-shot: the tag, the 96-byte header (big-endian) and one frame.
TEST(Tool_SoundSampleWriter, ADSPEntryHasTheLayoutOfTheHeader)
{
	const std::vector<u8> aucExpected = {
		'D', 'S', 'P', 0,						  // tag
		0, 0, 0, 3,								  // samples
		0, 0, 0, 5,								  // nibbles: up to and with the last sample's (4)
		0, 0, 0x7D, 0,							  // 32,000 a second
		0, 0, 0, 0,								  // not looping, ADPCM
		0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 2,		  // start, end and current address
		0, 0, 0, 0, 0x08, 0, 0, 0,				  // coefficients: (0, 0), (2048, 0),
		0x04, 0, 0, 0, 0x10, 0, 0xF8, 0,		  // (1024, 0), (4096, -2048),
		0x0E, 0, 0xFA, 0, 0x0C, 0, 0xFC, 0,		  // (3584, -1536), (3072, -1024),
		0x06, 0, 0xFE, 0, 0x08, 0, 0, 0,		  // (1536, -512), and the fit of silence: (2048, 0)
		0, 0,									  // gain
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,		  // the start's and the loop's context
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // padding of the header
		0, 0, 0, 0, 0, 0, 0, 0,
		0, 0, 0, 0, 0, 0, 0, 0, // the frame
	};
	EXPECT_EQ(S::DSPEntry({0, 0, 0}, 32000, false), aucExpected);
	const std::vector<u8> aucLooping = S::DSPEntry({0, 0, 0}, 32000, true);
	EXPECT_EQ(aucLooping[17], 1) << "the loop flag";
	EXPECT_EQ(S::BIKEntry({1, 2}), (std::vector<u8>{'B', 'I', 'K', 'i', 1, 2}));
}

TEST(Tool_SoundSampleWriter, TonesDecodeCloseToWhatWentIn)
{
	const struct
	{
		S::Shape m_eShape;
		f32 m_fFrequency;
		f64 m_fLeastDecibels;
	} axCases[] = {{S::SHAPE_SINE, 220.0f, 40.0}, {S::SHAPE_SINE, 3000.0f, 30.0}, {S::SHAPE_TRIANGLE, 330.0f, 30.0},
				   {S::SHAPE_SQUARE, 500.0f, 15.0}, {S::SHAPE_SAW, 500.0f, 15.0}};
	for (const auto& rx : axCases)
	{
		S::Tone xTone;
		xTone.m_eShape = rx.m_eShape;
		xTone.m_fFrequency = rx.m_fFrequency;
		xTone.m_fSeconds = 0.25f;
		const std::vector<s16> asTone = S::ToneSamples(xTone);
		ASSERT_EQ(asTone.size(), 8000u);
		EXPECT_GT(SignalToNoise(asTone), rx.m_fLeastDecibels) << rx.m_eShape << " " << rx.m_fFrequency;
	}
}

// A tremolo of 4 cycles a second and depth 0.5: the level is full at the start and at each whole
// cycle, 1 - 0.5 half-way through one, and the tone's frequency stays.
TEST(Tool_SoundSampleWriter, ATremoloSwellsTheLevelAtItsRate)
{
	S::Tone xTone;
	xTone.m_fFrequency = 200.0f;
	xTone.m_fSeconds = 0.5f;
	xTone.m_fAmplitude = 0.8f;
	xTone.m_fTremoloRate = 4.0f;
	xTone.m_fTremoloDepth = 0.5f;
	const std::vector<s16> asTone = S::ToneSamples(xTone);
	ASSERT_EQ(asTone.size(), 16000u);
	// The peak of each 200 Hz cycle (160 samples) round a time, as a share of full scale.
	const auto PeakAt = [&](u32 uSample)
	{
		s32 iPeak = 0;
		for (u32 i = uSample - 80; i < uSample + 80; ++i)
			iPeak = std::max(iPeak, std::abs(s32(asTone[i])));
		return f32(iPeak) / 32767.0f;
	};
	EXPECT_NEAR(PeakAt(80), 0.8f, 0.01f) << "full at the start";
	EXPECT_NEAR(PeakAt(4000), 0.4f, 0.01f) << "1 - depth half-way through the first cycle";
	EXPECT_NEAR(PeakAt(8000), 0.8f, 0.01f) << "full again after one cycle";
	EXPECT_NEAR(PeakAt(12000), 0.4f, 0.01f);
	xTone.m_fTremoloDepth = 0.0f;
	const std::vector<s16> asSteady = S::ToneSamples(xTone);
	EXPECT_EQ(asSteady[4000 + 40], s16(std::lround(0.8 * 32767.0))) << "no depth: no swell";
}

// Padded, the tag starts at the next multiple of 32 of the file (after a zero word), outside the
// entry's size; at a multiple already, after one zero word.
TEST(Tool_SoundSampleWriter, PaddingPutsTheTagAtAMultipleOf32)
{
	for (const char* szName : {"a", "abcdefgh"})
	{
		Tool_ChunkWriter xFile;
		const std::vector<u8> aucEntry = S::BIKEntry({9});
		S::WriteSample(xFile, 7, szName, aucEntry, true);
		const std::vector<u8> aucData = xFile.Data();
		const u32 uAfterName = 8 + 28 + u32(std::string(szName).size() / 4 + 1) * 4;
		const u32 uTag = u32(aucData.size()) - u32(aucEntry.size());
		EXPECT_EQ(uTag % 32, 0u) << szName;
		EXPECT_GE(uTag - uAfterName, 4u) << szName;
		for (u32 i = uAfterName; i < uTag; ++i)
			EXPECT_EQ(aucData[i], 0) << szName << " " << i;
		EXPECT_EQ(aucData[8 + 16 + 11], aucEntry.size()) << "the size counts from the tag";
	}
}

TEST(Tool_ModuleReverbChunkWriter, MRVBHasTheLayoutOfItsHeader)
{
	Tool_ChunkWriter xFile;
	Tool_ModuleReverbChunkWriter::Write(xFile, 2, {1, -1, 3});
	const std::vector<u8> aucExpected = {
		'B', 'V', 'R', 'M', 0, 0, 0, 36, 0, 0, 0, 0, 0, 0, 0, 0, // ID reversed, size, version, flags
		0, 0, 0, 3, 0, 0, 0, 2,									 // three modules, default 2
		0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 3,			 // their types
	};
	EXPECT_EQ(xFile.Body(), aucExpected);
}
