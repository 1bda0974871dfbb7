/*
 * Makes sound entries and wraps them in resource chunks. A tone is first sampled to 16-bit PCM,
 * then encoded to ADPCM and put behind a tag and header; a movie only gets its tag. WriteSample
 * takes either kind of finished entry and adds the chunk's fields around it.
 */
#include "Tools/Lib/Tool_SoundSampleWriter.h"

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Tools/Lib/Tool_ADPCMEncoder.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
constexpr f64 kfTwoPi = 6.283185307179586;
constexpr u32 kuEntryAlignment = 32;

template <class T> void Put(std::vector<u8>& rxOut, T xValue)
{
	u8 auc[sizeof(T)];
	Kelvo_Endian::Store<T>(auc, xValue);
	rxOut.insert(rxOut.end(), auc, auc + sizeof(T));
}

// The shape's value at a phase in cycles, from -1 to 1.
f64 ShapeAt(Tool_SoundSampleWriter::Shape eShape, f64 fCycles)
{
	// Taking the floor away brings a phase into 0 to 1, negative ones included: -0.25 becomes
	// 0.75.
	const f64 fPhase = fCycles - std::floor(fCycles);
	switch (eShape)
	{
	case Tool_SoundSampleWriter::SHAPE_SQUARE:
		return fPhase < 0.5 ? 1.0 : -1.0;
	case Tool_SoundSampleWriter::SHAPE_TRIANGLE:
		// Rises from 0 to 1 at a quarter cycle, falls through 0 at a half to -1 at three quarters,
		// then returns to 0.
		return fPhase < 0.25 ? 4.0 * fPhase : fPhase < 0.75 ? 2.0 - 4.0 * fPhase : 4.0 * fPhase - 4.0;
	case Tool_SoundSampleWriter::SHAPE_SAW:
		// Shifted by half a cycle so that it starts at 0: it climbs towards 1, drops to -1 at the
		// half and climbs back.
		return fPhase < 0.5 ? 2.0 * fPhase : 2.0 * fPhase - 2.0;
	default:
		return std::sin(kfTwoPi * fPhase);
	}
}
} // namespace

std::vector<s16> Tool_SoundSampleWriter::ToneSamples(const Tone& rxTone)
{
	const size_t uCount = size_t(std::llround(f64(rxTone.m_fSeconds) * rxTone.m_uSampleRate));
	std::vector<s16> asOut(uCount);
	for (size_t i = 0; i < uCount; ++i)
	{
		const f64 fSeconds = f64(i) / rxTone.m_uSampleRate;
		const f64 fValue = ShapeAt(rxTone.m_eShape, f64(rxTone.m_fFrequency) * fSeconds);
		// The cosine term runs from 0 to 2, so half the depth scales it: a depth of 0.5 takes the
		// level from 1 down to 0.5. A rate of 0 leaves the factor at 1.
		const f64 fSwell = 1.0 - f64(rxTone.m_fTremoloDepth) * 0.5 * (1.0 - std::cos(kfTwoPi * rxTone.m_fTremoloRate * fSeconds));
		// Clamping comes before the scaling, so an amplitude above 1 flattens the peaks instead of
		// overflowing 16 bits.
		asOut[i] = s16(std::lround(std::clamp(fValue * fSwell * rxTone.m_fAmplitude, -1.0, 1.0) * 32767.0));
	}
	return asOut;
}

std::vector<u8> Tool_SoundSampleWriter::DSPEntry(const std::vector<s16>& asSamples, u32 uSampleRate, bool bLooping)
{
	const Tool_ADPCMEncoder::Encoded xEncoded = Tool_ADPCMEncoder::Encode(asSamples);
	const u32 uCount = xEncoded.m_uNumSamples;
	// With no samples there is no last nibble, and the end falls back to the start address, 2.
	const u32 uEnd = uCount ? Tool_ADPCMEncoder::NibbleAddress(uCount - 1) : 2;
	std::vector<u8> aucOut = {'D', 'S', 'P', 0};
	Put<u32>(aucOut, uCount);
	Put<u32>(aucOut, uEnd + 1); // nibbles up to the last sample's, headers included
	Put<u32>(aucOut, uSampleRate);
	Put<u16>(aucOut, bLooping ? 1 : 0);
	Put<u16>(aucOut, 0); // format: ADPCM
	Put<u32>(aucOut, 2); // start: the first sample, after the first frame's header
	Put<u32>(aucOut, uEnd);
	Put<u32>(aucOut, 2); // current
	for (u16 uCoef : xEncoded.m_auCoefs)
		Put<u16>(aucOut, uCoef);
	Put<u16>(aucOut, 0); // gain
	// The start's context: its frame's header and no history; a loop goes back to the start.
	for (u16 uField : {xEncoded.m_uFirstPredScale, u16(0), u16(0), xEncoded.m_uFirstPredScale, u16(0), u16(0)})
		Put<u16>(aucOut, uField);
	// With the sixteen coefficients, the fields after the tag take 74 bytes so far; these 22 zero
	// bytes complete the 96 of kuHeaderBytes, and the data must begin right after them.
	aucOut.resize(aucOut.size() + 11 * 2, 0);
	aucOut.insert(aucOut.end(), xEncoded.m_aucData.begin(), xEncoded.m_aucData.end());
	return aucOut;
}

std::vector<u8> Tool_SoundSampleWriter::ToneEntry(const Tone& rxTone)
{
	return DSPEntry(ToneSamples(rxTone), rxTone.m_uSampleRate, rxTone.m_bLooping);
}

std::vector<u8> Tool_SoundSampleWriter::BIKEntry(const std::vector<u8>& aucMovie)
{
	// The tag takes the place of the movie's own first four bytes, so the caller passes what
	// follows them.
	std::vector<u8> aucOut = {'B', 'I', 'K', 'i'};
	aucOut.insert(aucOut.end(), aucMovie.begin(), aucMovie.end());
	return aucOut;
}

void Tool_SoundSampleWriter::WriteSample(Tool_ChunkWriter& rxWriter, u32 uSoundID, const char* szName,
										 const std::vector<u8>& aucEntry, bool bPadded)
{
	rxWriter.Begin("RSCF").U32(kuResourceKind).U32(uSoundID).U32(u32(aucEntry.size())).String(szName);
	if (bPadded)
	{
		const u32 uMisalignment = rxWriter.Position() % kuEntryAlignment;
		rxWriter.Fill(uMisalignment ? kuEntryAlignment - uMisalignment : 4);
	}
	rxWriter.Bytes(aucEntry.data(), u32(aucEntry.size())).End();
}
