#pragma once
// Writes the host movie library's files (Host/Bink/bink.h): the "BIK" tag with its version, the header
// of eight big-endian words, each frame's RGB pixels and the big-endian 16-bit sound. The file is also a
// movie-backed sample's whole entry in a sound resource: its first word is the entry's tag.
//
//     Tool_MovieWriter::Movie x;
//     x.m_uWidth = 4; x.m_uHeight = 2; x.m_uRate = 30;
//     x.m_aaucFrames = {...}; x.m_asSound = Tool_SoundSampleWriter::ToneSamples(...);
//     const std::vector<u8> aucFile = Tool_MovieWriter::Write(x);
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_MovieWriter
{
public:
	struct Movie
	{
		u32 m_uWidth = 0; // 0 and 0: sound only
		u32 m_uHeight = 0;
		u32 m_uRate = 30; // frames a second = rate / divisor
		u32 m_uDivisor = 1;
		u32 m_uSoundRate = 32000;
		u32 m_uChannels = 1;
		// Each frame's pixels, width x height x (R, G, B), rows from the top. A sound-only movie still
		// has frames: give their count in m_uSoundOnlyFrames.
		std::vector<std::vector<u8>> m_aaucFrames;
		u32 m_uSoundOnlyFrames = 0;
		std::vector<s16> m_asSound; // channels interleaved
	};

	static std::vector<u8> Write(const Movie& rxMovie);
	// Frames of a bar crossing a coloured field: a vertical bar of the bar colour, uBarWidth wide,
	// moving from the left edge to the right over the frames.
	static std::vector<std::vector<u8>> BarFrames(u32 uWidth, u32 uHeight, u32 uFrames, const u8* pucField,
												  const u8* pucBar, u32 uBarWidth);
};
