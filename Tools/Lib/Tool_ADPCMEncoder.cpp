/*
 * Encode fills the coefficient table first, then codes the signal frame by frame, trying each
 * predictor with each scale through TryFrame and keeping the closest result. The decoder's
 * two-sample history runs through the whole signal, so each frame starts from what the chosen
 * previous frame decodes to. Decode walks the same layout with the same history rule.
 */
#include "Tools/Lib/Tool_ADPCMEncoder.h"

#include <algorithm>
#include <cmath>

#include "Host/AX/Host_AXMixer.h"

namespace
{
constexpr u32 kuNumPredictors = 8;
constexpr u32 kuMostScale = 12;
constexpr f64 kfUnity = 2048.0; // coefficients have 11 fraction bits

// First- and second-order predictors for the pairs the fit does not give.
constexpr s16 kasFixedCoefs[kuNumPredictors - 1][2] = {
	{0, 0}, {2048, 0}, {1024, 0}, {4096, -2048}, {3584, -1536}, {3072, -1024}, {1536, -512}};

// Converts to 11 fraction bits, so 1.0 becomes 2048, and holds the result within 16 bits.
s16 ClampCoef(f64 f) { return s16(std::clamp(std::lround(f * kfUnity), -32768l, 32767l)); }

// The second-order predictor x[n] ~ a x[n-1] + b x[n-2] that fits the signal best.
void FitPredictor(const std::vector<s16>& asSamples, s16& rsA, s16& rsB)
{
	// Sums of products for the least-squares equations. They start at the third sample, the first
	// with two before it.
	f64 r11 = 0, r12 = 0, r22 = 0, r01 = 0, r02 = 0;
	for (size_t n = 2; n < asSamples.size(); ++n)
	{
		const f64 x0 = asSamples[n], x1 = asSamples[n - 1], x2 = asSamples[n - 2];
		r11 += x1 * x1;
		r12 += x1 * x2;
		r22 += x2 * x2;
		r01 += x0 * x1;
		r02 += x0 * x2;
	}
	const f64 fDet = r11 * r22 - r12 * r12;
	// The equations have no single answer for silence, a constant signal (r11 = r12 = r22) or
	// fewer than three samples; the pair then simply repeats the previous sample.
	if (std::fabs(fDet) < 1e-6)
	{
		rsA = 2048;
		rsB = 0;
		return;
	}
	rsA = ClampCoef((r01 * r22 - r02 * r12) / fDet);
	rsB = ClampCoef((r02 * r11 - r01 * r12) / fDet);
}

// The outcome of one trial, including the decoder history after it, so the winner can be carried
// on without decoding again.
struct FrameChoice
{
	u8 m_aucNibbles[Tool_ADPCMEncoder::kuSamplesPerFrame];
	u32 m_uPredScale;
	f64 m_fError;
	s32 m_iYn1, m_iYn2;
};

// One frame with the given predictor and scale, each nibble the one whose decoded sample is closest.
FrameChoice TryFrame(const s16* psInput, u32 uCount, const u16* puCoefs, u32 uPredictor, u32 uScale, s32 iYn1, s32 iYn2)
{
	FrameChoice x{{}, uPredictor << 4 | uScale, 0.0, iYn1, iYn2};
	const s64 iCoef1 = s16(puCoefs[uPredictor * 2]), iCoef2 = s16(puCoefs[uPredictor * 2 + 1]);
	// A short last frame is filled up with zero targets, which take nibbles but do not count
	// towards the error.
	for (u32 i = 0; i < Tool_ADPCMEncoder::kuSamplesPerFrame; ++i)
	{
		// The decoder gives the nibble times 2^scale plus the prediction rounded down: the nibble is the
		// rest over 2^scale, rounded.
		const s64 iTarget = i < uCount ? psInput[i] : 0;
		// Adding 1024, half of 2048, rounds to the nearest. With coefficients 4096 and -2048 and
		// history 100 and 90 this gives 110; a target of 120 at scale 1 then needs nibble 10 / 2 =
		// 5.
		const s64 iPredicted = (iCoef1 * x.m_iYn1 + iCoef2 * x.m_iYn2 + 1024) >> 11;
		const s64 iNibble = std::clamp<s64>(std::llround(f64(iTarget - iPredicted) / f64(1 << uScale)), -8, 7);
		// Negative nibbles are kept in four-bit two's complement: -3 is stored as 0xD.
		x.m_aucNibbles[i] = u8(iNibble & 0xF);
		// Decoding moves the history on by the decoded sample, not the input, so later nibbles
		// make up for earlier rounding.
		const s16 sDecoded = Host_ADPCMDecodeSample(x.m_aucNibbles[i], x.m_uPredScale, puCoefs, x.m_iYn1, x.m_iYn2);
		if (i < uCount)
			x.m_fError += f64(iTarget - sDecoded) * f64(iTarget - sDecoded);
	}
	return x;
}
} // namespace

Tool_ADPCMEncoder::Encoded Tool_ADPCMEncoder::Encode(const std::vector<s16>& asSamples)
{
	Encoded xOut{};
	xOut.m_uNumSamples = u32(asSamples.size());
	for (u32 p = 0; p + 1 < kuNumPredictors; ++p)
	{
		xOut.m_auCoefs[p * 2] = u16(kasFixedCoefs[p][0]);
		xOut.m_auCoefs[p * 2 + 1] = u16(kasFixedCoefs[p][1]);
	}
	s16 sA, sB;
	FitPredictor(asSamples, sA, sB);
	xOut.m_auCoefs[14] = u16(sA);
	xOut.m_auCoefs[15] = u16(sB);
	s32 iYn1 = 0, iYn2 = 0;
	for (u32 uStart = 0; uStart < asSamples.size(); uStart += kuSamplesPerFrame)
	{
		const u32 uCount = std::min<u32>(kuSamplesPerFrame, u32(asSamples.size()) - uStart);
		FrameChoice xBest{};
		// A negative error marks that nothing has been chosen yet. On equal errors the earlier
		// trial stays, so lower predictors and scales win ties.
		xBest.m_fError = -1.0;
		for (u32 p = 0; p < kuNumPredictors; ++p)
			for (u32 s = 0; s <= kuMostScale; ++s)
			{
				const FrameChoice x = TryFrame(&asSamples[uStart], uCount, xOut.m_auCoefs, p, s, iYn1, iYn2);
				if (xBest.m_fError < 0.0 || x.m_fError < xBest.m_fError)
					xBest = x;
			}
		if (uStart == 0)
			xOut.m_uFirstPredScale = u16(xBest.m_uPredScale);
		xOut.m_aucData.push_back(u8(xBest.m_uPredScale));
		for (u32 i = 0; i < kuSamplesPerFrame; i += 2)
			xOut.m_aucData.push_back(u8(xBest.m_aucNibbles[i] << 4 | xBest.m_aucNibbles[i + 1]));
		// The next frame must predict from the winner's history, as the decoder will; that of the
		// last trial would drift from it.
		iYn1 = xBest.m_iYn1;
		iYn2 = xBest.m_iYn2;
	}
	return xOut;
}

std::vector<s16> Tool_ADPCMEncoder::Decode(const Encoded& rxEncoded)
{
	std::vector<s16> asOut;
	s32 iYn1 = 0, iYn2 = 0;
	for (u32 i = 0; i < rxEncoded.m_uNumSamples; ++i)
	{
		// Sample 17 is the fourth of frame 1: its byte is 1 + 3 / 2 = 2 within the frame, and
		// being odd it takes the low nibble.
		const u32 uFrame = i / kuSamplesPerFrame, uInFrame = i % kuSamplesPerFrame;
		const u8* pucFrame = &rxEncoded.m_aucData[uFrame * kuBytesPerFrame];
		const u8 ucByte = pucFrame[1 + uInFrame / 2];
		const u32 uNibble = uInFrame % 2 ? ucByte & 0xF : ucByte >> 4;
		asOut.push_back(Host_ADPCMDecodeSample(uNibble, pucFrame[0], rxEncoded.m_auCoefs, iYn1, iYn2));
	}
	return asOut;
}
