#pragma once
// Writes sound samples as the sound resources hold them (the data of resource kind 3 of "RSCF"): an
// entry from its tag, "DSP" with the 96-byte DSP-ADPCM header and the ADPCM data, or "BIK" with a movie;
// before the tag, optionally, a zero word and padding to the next multiple of 32 bytes of the file.
// Samples are made from generated tones.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

class Tool_SoundSampleWriter
{
public:
	static constexpr u32 kuResourceKind = 3;
	static constexpr u32 kuHeaderBytes = 96;
	static constexpr u32 kuDynamicID = 0x7FFFFFFF;

	enum Shape
	{
		SHAPE_SINE,
		SHAPE_SQUARE,
		SHAPE_TRIANGLE,
		SHAPE_SAW,
	};

	struct Tone
	{
		Shape m_eShape = SHAPE_SINE;
		f32 m_fFrequency = 440.0f; // cycles a second
		f32 m_fSeconds = 1.0f;
		f32 m_fAmplitude = 1.0f; // 1.0: full scale
		bool m_bLooping = false;
		u32 m_uSampleRate = 32000;
		// A slow swell of the level, as a voice has: tremolo cycles a second (0: none) and its depth
		// (0 to 1), the level falling from full to 1 - depth and back each cycle.
		f32 m_fTremoloRate = 0.0f;
		f32 m_fTremoloDepth = 0.0f;
	};

	// The tone's samples: round(seconds x rate) of them, starting at phase 0 (and, with a tremolo, at
	// full level).
	static std::vector<s16> ToneSamples(const Tone& rxTone);
	// A "DSP" entry of the PCM: the tag, the header (start at nibble 2, end at the last sample's
	// nibble, the first frame's context, the loop context the start's) and the data.
	static std::vector<u8> DSPEntry(const std::vector<s16>& asSamples, u32 uSampleRate, bool bLooping);
	static std::vector<u8> ToneEntry(const Tone& rxTone);
	// A "BIK" entry: the tag "BIKi", then the movie's further bytes.
	static std::vector<u8> BIKEntry(const std::vector<u8>& aucMovie);
	// The RSCF chunk of a sample: its sound ID (kuDynamicID for a dynamic one), the name its hash is
	// taken from, and the entry; with bPadded, a zero word and padding to the next multiple of 32 bytes
	// of the file come first (outside the entry's size).
	static void WriteSample(Tool_ChunkWriter& rxWriter, u32 uSoundID, const char* szName, const std::vector<u8>& aucEntry,
							bool bPadded = false);
};
