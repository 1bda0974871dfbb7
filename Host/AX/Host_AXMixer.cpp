/*
 * Renders the running voices' ADPCM data as interleaved 16-bit stereo, pulled by calls to
 * Host_AXRender. That call copies from one shared block and has RenderBlock refill it when used
 * up, so a request may end mid-block and the next carries on there. Each voice keeps its own
 * decoder position, history and phase, which lets MixVoice resume it in the next block.
 */
#include "Host/AX/Host_AXMixer.h"

#include <algorithm>
#include <cstring>

#include "Host/AX/ax.h"
#include "Host/AX/mix.h"
#include "Host/Bink/bink.h"

namespace
{
constexpr u32 kuBlockFrames = AX_SAMPLES_PER_FRAME;
constexpr u32 kuUnitPhase = 0x10000;

struct Mixer
{
	s16 m_asBlock[kuBlockFrames * 2];
	u32 m_uTaken = kuBlockFrames; // frames of the block already handed out
};
Mixer s_xMixer;

s16 Saturate(s64 i) { return s16(std::clamp<s64>(i, -32768, 32767)); }

u32 NibbleAt(const AXVPB& rxVoice, u32 uAddress)
{
	// Addresses count nibbles while uDataStart is doubled to match: with uDataStart 0x100, address
	// 0x203 is offset 3, the low half of byte 1.
	const u32 uOffset = uAddress - rxVoice.uDataStart * 2;
	const u8 uc = rxVoice.pucData[uOffset / 2];
	return uAddress & 1 ? uc & 0xF : uc >> 4;
}

bool Readable(const AXVPB& rxVoice, u32 uAddress)
{
	// The first test keeps the unsigned subtraction from wrapping.
	return uAddress >= rxVoice.uDataStart * 2 && uAddress - rxVoice.uDataStart * 2 < rxVoice.uDataNibbles;
}

// After the end nibble: back to the loop with the loop context, or the end of a one-shot.
void PassEnd(AXVPB& rxVoice)
{
	if (!rxVoice.addr.loopFlag)
	{
		rxVoice.bDecoderEnded = true;
		return;
	}
	rxVoice.addr.currentAddress = rxVoice.addr.loopAddress;
	// A loop address inside a frame skips the header read in DecodeNext, so the scale has to be
	// restored here.
	rxVoice.adpcm.predScale = rxVoice.adpcmLoop.loopPredScale;
	if (rxVoice.type == AX_PB_TYPE_NORMAL)
	{
		rxVoice.adpcm.yn1 = rxVoice.adpcmLoop.loopYn1;
		rxVoice.adpcm.yn2 = rxVoice.adpcmLoop.loopYn2;
	}
}

// The next sample at the current address; false past a one-shot's end or where memory ends.
bool DecodeNext(AXVPB& rxVoice, s32& riSample)
{
	if (rxVoice.bDecoderEnded)
		return false;
	u32 uAddress = rxVoice.addr.currentAddress;
	// Frames are 16 nibbles, the first two being the header: address 0x20 reads 0x20 and 0x21,
	// then decodes 0x22.
	if ((uAddress & 15) < 2)
	{
		// A frame's header: its byte gives the predictor and scale of the samples after it.
		const u32 uHeader = uAddress & ~15u;
		if (!Readable(rxVoice, uHeader + 1))
			return false;
		rxVoice.adpcm.predScale = u16(NibbleAt(rxVoice, uHeader) << 4 | NibbleAt(rxVoice, uHeader + 1));
		uAddress = uHeader + 2;
	}
	if (!Readable(rxVoice, uAddress))
		return false;
	s32 iYn1 = s16(rxVoice.adpcm.yn1), iYn2 = s16(rxVoice.adpcm.yn2);
	riSample = Host_ADPCMDecodeSample(NibbleAt(rxVoice, uAddress), rxVoice.adpcm.predScale, rxVoice.adpcm.coef, iYn1, iYn2);
	rxVoice.adpcm.yn1 = u16(iYn1);
	rxVoice.adpcm.yn2 = u16(iYn2);
	rxVoice.addr.currentAddress = uAddress + 1;
	// The end address is inclusive: its sample is still returned, and the loop or end applies from
	// the next call.
	if (uAddress == rxVoice.addr.endAddress)
		PassEnd(rxVoice);
	return true;
}

void DecodeInto(AXVPB& rxVoice, s32& riSample)
{
	if (!DecodeNext(rxVoice, riSample))
	{
		// Silence stands in as the next sample, so the last real one fades towards zero before
		// MixVoice stops the voice.
		riSample = 0;
		rxVoice.bNextPastEnd = true;
	}
}

bool Prime(AXVPB& rxVoice)
{
	if (!DecodeNext(rxVoice, rxVoice.iCurrent))
		return false;
	DecodeInto(rxVoice, rxVoice.iNext);
	rxVoice.bPrimed = true;
	rxVoice.uPhase = 0;
	return true;
}

void Stop(AXVPB& rxVoice) { rxVoice.state = AX_PB_STATE_STOP; }

// The voice's frames added into the block's sums; a one-shot stops once its last sample has played.
void MixVoice(AXVPB& rxVoice, s32* piSums)
{
	if (!rxVoice.pucData || (!rxVoice.bPrimed && !Prime(rxVoice)))
		return Stop(rxVoice);
	s32 iLeftGain, iRightGain;
	Host_MIXGetGains(rxVoice.index, iLeftGain, iRightGain);
	u64 uPhase = rxVoice.uPhase;
	for (u32 i = 0; i < kuBlockFrames; ++i)
	{
		// Linear interpolation: samples 100 and 200 at phase 0x8000 give 150. The product can
		// exceed 32 bits.
		const s64 iSample = rxVoice.iCurrent + ((s64(rxVoice.iNext - rxVoice.iCurrent) * s64(uPhase)) >> 16);
		piSums[2 * i] += s32((iSample * iLeftGain) >> 15);
		piSums[2 * i + 1] += s32((iSample * iRightGain) >> 15);
		uPhase += rxVoice.srcRatio;
		// A ratio of 0x18000 from phase 0 moves one sample and leaves 0x8000, then two on the
		// following frame.
		for (; uPhase >= kuUnitPhase; uPhase -= kuUnitPhase)
		{
			if (rxVoice.bNextPastEnd)
				return Stop(rxVoice);
			rxVoice.iCurrent = rxVoice.iNext;
			DecodeInto(rxVoice, rxVoice.iNext);
		}
	}
	rxVoice.uPhase = u32(uPhase);
}

void RenderBlock()
{
	if (const AXUserCallback pfnCallback = Host_AXGetCallback())
		pfnCallback();
	s32 aiSums[kuBlockFrames * 2] = {};
	for (u32 i = 0; i < AX_MAX_VOICES; ++i)
	{
		AXVPB& rxVoice = *Host_AXGetVoice(i);
		if (rxVoice.priority != 0 && rxVoice.state == AX_PB_STATE_RUN)
			MixVoice(rxVoice, aiSums);
	}
	Host_BinkMix(aiSums, kuBlockFrames);
	// Clamped only after everything is summed, so loud voices that cancel out are not clipped.
	for (u32 i = 0; i < kuBlockFrames * 2; ++i)
		s_xMixer.m_asBlock[i] = Saturate(aiSums[i]);
	s_xMixer.m_uTaken = 0;
}
} // namespace

void Host_AXRender(s16* psSamples, u32 uFrames)
{
	while (uFrames)
	{
		if (s_xMixer.m_uTaken == kuBlockFrames)
			RenderBlock();
		const u32 uFrom = s_xMixer.m_uTaken;
		// From a used-up block, 100 frames are copied as 96 and then 4.
		const u32 uCount = std::min(uFrames, kuBlockFrames - uFrom);
		std::memcpy(psSamples, &s_xMixer.m_asBlock[uFrom * 2], uCount * 2 * sizeof(s16));
		psSamples += uCount * 2;
		uFrames -= uCount;
		s_xMixer.m_uTaken += uCount;
	}
}

void Host_AXMixerReset() { s_xMixer.m_uTaken = kuBlockFrames; }

s16 Host_ADPCMDecodeSample(u32 uNibble, u32 uPredScale, const u16* puCoefs, s32& riYn1, s32& riYn2)
{
	const s64 iValue = s64(uNibble & 0xF) - (uNibble & 0x8 ? 16 : 0);
	const u32 uPredictor = (uPredScale >> 4) & 7;
	const s64 iCoef1 = s16(puCoefs[uPredictor * 2]), iCoef2 = s16(puCoefs[uPredictor * 2 + 1]);
	// Coefficients have 11 fractional bits; 1024 is half a unit, for rounding.
	const s64 iSum = ((iValue << (uPredScale & 0xF)) << 11) + 1024 + iCoef1 * riYn1 + iCoef2 * riYn2;
	const s16 sSample = Saturate(iSum >> 11);
	riYn2 = riYn1;
	riYn1 = sSample;
	return sSample;
}
