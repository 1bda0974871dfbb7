#pragma once
// Encodes 16-bit PCM as DSP-ADPCM: 8-byte frames of a predictor-and-scale byte and 14 four-bit samples.
// The eight coefficient pairs are a fixed set of first- and second-order predictors plus the
// second-order predictor that fits the whole signal best (least squares), which a steady tone follows
// almost exactly. Each frame takes the pair and scale whose decoded samples lie closest to the input,
// worked out with the voices' own decoder, so the sample decodes on the voices as encoded here.
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ADPCMEncoder
{
public:
	static constexpr u32 kuSamplesPerFrame = 14;
	static constexpr u32 kuBytesPerFrame = 8;

	struct Encoded
	{
		std::vector<u8> m_aucData; // whole frames
		u16 m_auCoefs[16];
		u32 m_uNumSamples;
		u16 m_uFirstPredScale; // the first frame's header byte
	};

	static Encoded Encode(const std::vector<s16>& asSamples);
	// The nibble address of sample i from the data's start: 16 nibbles a frame, the first two its header.
	static u32 NibbleAddress(u32 uSample) { return uSample / kuSamplesPerFrame * 16 + 2 + uSample % kuSamplesPerFrame; }
	// Decodes encoded data back to PCM with the voices' decoder, from zero history.
	static std::vector<s16> Decode(const Encoded& rxEncoded);
};
