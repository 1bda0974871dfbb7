// The audio voices and mixer: a hand-built DSP-ADPCM frame decodes to its hand-worked samples; a looping
// voice wraps with its loop context, a one-shot stops at its end and reads stopped; a ratio of 2.0 plays
// twice as fast; pan 0 and 127 put a voice in one channel, 63 and 64 in both alike; levels follow the
// mixer's rule; a channel made with mode 8 is silent until unmuted, and settings wait for the next
// audio frame; a voice of a higher priority takes one of a lower.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Host/AX/Host_AXMixer.h"
#include "Host/AX/ax.h"
#include "Host/AX/mix.h"
#include "Host/OS/OSAddress.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"

namespace
{
// One frame: predictor 1 (the pair 2.0, -1.0), scale 4; nibbles 1 1 0 0 -1 -1 0 0 7 -8 0 0 0 0.
const u8 kaucFrame[8] = {0x12, 0x11, 0x00, 0xFF, 0x00, 0x78, 0x00, 0x00};
// With no history each sample is 4n + 2 y1 - y2.
const s16 kasFrameSamples[14] = {4, 12, 20, 28, 32, 32, 32, 32, 60, 56, 52, 48, 44, 40};

struct Host_AXTest : ::testing::Test
{
	void SetUp() override
	{
		AXInit();
		MIXInit();
		AXRegisterCallback(MIXUpdateSettings);
	}
	void TearDown() override
	{
		AXQuit();
		MIXQuit();
		for (void* p : m_apBlocks)
			Kelvo_Wii_MEM2::Free(p);
	}

	// The bytes in the second memory bank; their first nibble's address.
	u32 Place(const std::vector<u8>& aucData)
	{
		void* p = Kelvo_Wii_MEM2::Allocate(u32(aucData.size()), true);
		std::memcpy(p, aucData.data(), aucData.size());
		m_apBlocks.push_back(p);
		return OSCachedToPhysical(p) * 2;
	}

	// A running voice over the frames at uBase, from its first sample to its sample uLast, at full
	// level with the pan given (applied at the next audio frame).
	AXVPB* Start(u32 uBase, u32 uLast, bool bLooping, s32 iPan, f32 fRatio = 1.0f)
	{
		AXVPB* pxVoice = AXAcquireVoice(1, nullptr, 0);
		MIXInitChannel(pxVoice, 0, 0, -960, -960, -960, iPan, 127, 0);
		AXPBADPCM xAdpcm{};
		xAdpcm.coef[2] = 4096;
		xAdpcm.coef[3] = u16(-2048);
		xAdpcm.predScale = kaucFrame[0];
		AXSetVoiceAdpcm(pxVoice, &xAdpcm);
		AXSetVoiceSrcRatio(pxVoice, fRatio);
		const u32 uEnd = uBase + uLast / 14 * 16 + 2 + uLast % 14;
		const AXPBADDR xAddr{u16(bLooping), AX_PB_FORMAT_ADPCM, uBase + 2, uEnd, uBase + 2};
		AXSetVoiceAddr(pxVoice, &xAddr);
		AXSetVoiceState(pxVoice, AX_PB_STATE_RUN);
		return pxVoice;
	}

	// Left (bRight false) or right samples of the next frames, taken in pieces of uPiece.
	static std::vector<s16> Render(u32 uFrames, bool bRight, u32 uPiece = 1000)
	{
		std::vector<s16> asAll(uFrames * 2);
		for (u32 uDone = 0; uDone < uFrames; uDone += uPiece)
			Host_AXRender(&asAll[uDone * 2], std::min(uPiece, uFrames - uDone));
		std::vector<s16> asOut;
		for (u32 i = 0; i < uFrames; ++i)
			asOut.push_back(asAll[i * 2 + (bRight ? 1 : 0)]);
		return asOut;
	}

	std::vector<void*> m_apBlocks;
};

std::vector<u8> Frames(u32 uCount)
{
	std::vector<u8> aucOut;
	for (u32 i = 0; i < uCount; ++i)
		aucOut.insert(aucOut.end(), kaucFrame, kaucFrame + 8);
	return aucOut;
}
} // namespace

TEST(Host_ADPCM, AHandBuiltFrameDecodesToItsSamples)
{
	u16 auCoefs[16] = {};
	auCoefs[2] = 4096;
	auCoefs[3] = u16(-2048);
	s32 iYn1 = 0, iYn2 = 0;
	for (u32 i = 0; i < 14; ++i)
	{
		const u8 ucByte = kaucFrame[1 + i / 2];
		EXPECT_EQ(Host_ADPCMDecodeSample(i % 2 ? ucByte & 0xF : ucByte >> 4, kaucFrame[0], auCoefs, iYn1, iYn2),
				  kasFrameSamples[i])
			<< "sample " << i;
	}
	// Sums beyond 16 bits saturate, either way.
	auCoefs[0] = 0x7FFF;
	iYn1 = 32767;
	iYn2 = 0;
	EXPECT_EQ(Host_ADPCMDecodeSample(7, 0x0F, auCoefs, iYn1, iYn2), 32767);
	iYn1 = -32768;
	iYn2 = 0;
	EXPECT_EQ(Host_ADPCMDecodeSample(8, 0x0F, auCoefs, iYn1, iYn2), -32768);
}

// Pan 0: the samples come out in the left channel as decoded, and none in the right; the voice stops
// after its last sample and reads stopped, whatever pieces the output is taken in.
TEST_F(Host_AXTest, AOneShotPlaysItsSamplesOnceAndStops)
{
	AXVPB* pxVoice = Start(Place(Frames(1)), 13, false, 0);
	const std::vector<s16> asLeft = Render(20, false, 7);
	for (u32 i = 0; i < 14; ++i)
		EXPECT_EQ(asLeft[i], kasFrameSamples[i]) << i;
	for (u32 i = 14; i < 20; ++i)
		EXPECT_EQ(asLeft[i], 0) << "silent after its end: " << i;
	EXPECT_EQ(pxVoice->state, AX_PB_STATE_STOP);
	EXPECT_EQ(Render(20, true), std::vector<s16>(20, 0)) << "nothing on the right";
}

// After its end nibble the voice goes back to its loop address with the loop context: the history
// of 100 and 100 shifts every sample of the second pass by 100.
TEST_F(Host_AXTest, ALoopingVoiceWrapsWithItsLoopContext)
{
	AXVPB* pxVoice = Start(Place(Frames(1)), 13, true, 0);
	const AXPBADPCMLOOP xLoop{kaucFrame[0], 100, 100};
	AXSetVoiceAdpcmLoop(pxVoice, &xLoop);
	const std::vector<s16> asLeft = Render(28, false);
	for (u32 i = 0; i < 14; ++i)
	{
		EXPECT_EQ(asLeft[i], kasFrameSamples[i]) << i;
		EXPECT_EQ(asLeft[14 + i], kasFrameSamples[i] + 100) << "second pass " << i;
	}
	EXPECT_EQ(pxVoice->state, AX_PB_STATE_RUN);
}

// Two frames at a ratio of 2.0: every second sample, in half the time. The second frame's header is
// read as the voice passes it.
TEST_F(Host_AXTest, ARatioOfTwoPlaysTwiceAsFast)
{
	AXVPB* pxVoice = Start(Place(Frames(2)), 27, false, 0, 2.0f);
	const std::vector<s16> asLeft = Render(16, false);
	s32 iYn1 = 0, iYn2 = 0;
	u16 auCoefs[16] = {};
	auCoefs[2] = 4096;
	auCoefs[3] = u16(-2048);
	std::vector<s16> asDecoded;
	for (u32 i = 0; i < 28; ++i)
	{
		const u8 ucByte = kaucFrame[1 + i % 14 / 2];
		asDecoded.push_back(Host_ADPCMDecodeSample(i % 2 ? ucByte & 0xF : ucByte >> 4, kaucFrame[0], auCoefs, iYn1, iYn2));
	}
	for (u32 i = 0; i < 14; ++i)
		EXPECT_EQ(asLeft[i], asDecoded[2 * i]) << i;
	EXPECT_EQ(asLeft[14], 0);
	EXPECT_EQ(pxVoice->state, AX_PB_STATE_STOP);
}

TEST_F(Host_AXTest, PanAndLevelFollowTheMixersRules)
{
	f32 fLeft, fRight;
	Host_MIXPanToFactors(127, fLeft, fRight);
	EXPECT_EQ(fLeft, 0.0f);
	EXPECT_EQ(fRight, 1.0f);
	for (s32 iCentre : {63, 64})
	{
		Host_MIXPanToFactors(iCentre, fLeft, fRight);
		EXPECT_EQ(fLeft, fRight) << iCentre;
		EXPECT_NEAR(fLeft, 0.7071f, 1e-4f) << iCentre;
	}
	const struct
	{
		s32 m_iLevel;
		f32 m_fAmplitude;
	} axLevels[] = {{0, 1.0f}, {-72, 0.5012f}, {-240, 0.1f}, {-479, 0.01f}, {-480, 0.0f}, {-960, 0.0f}, {60, 1.778f}, {500, 1.778f}};
	for (const auto& rx : axLevels)
		EXPECT_NEAR(Host_MIXLevelToAmplitude(rx.m_iLevel), rx.m_fAmplitude, 1e-3f) << rx.m_iLevel;

	// Pan 127 in the output: all of the voice on the right.
	Start(Place(Frames(1)), 13, false, 127);
	std::vector<s16> asFrames(28);
	Host_AXRender(asFrames.data(), 14);
	for (u32 i = 0; i < 14; ++i)
	{
		EXPECT_EQ(asFrames[2 * i], 0) << "nothing on the left: " << i;
		EXPECT_EQ(asFrames[2 * i + 1], kasFrameSamples[i]) << i;
	}
}

// Mode 8 makes the channel muted; unmuting, like every setting, waits for the audio frame's update.
TEST_F(Host_AXTest, AChannelMadeWithModeEightIsSilentUntilUnmuted)
{
	AXVPB* pxVoice = Start(Place(Frames(40)), 40 * 14 - 1, false, 0);
	MIXInitChannel(pxVoice, MIX_MODE_MUTE, 0, -960, -960, -960, 0, 127, 0);
	EXPECT_EQ(Render(96, false), std::vector<s16>(96, 0)) << "muted";
	MIXUnMute(pxVoice);
	MIXSetInput(pxVoice, -72);
	EXPECT_TRUE(Host_MIXGetChannel(pxVoice->index).m_bMuted) << "queued until the next audio frame";
	const std::vector<s16> asHeard = Render(96, false);
	EXPECT_FALSE(Host_MIXGetChannel(pxVoice->index).m_bMuted);
	EXPECT_EQ(Host_MIXGetChannel(pxVoice->index).m_iInput, -72);
	s32 iLoudest = 0;
	for (s16 s : asHeard)
		iLoudest = std::max<s32>(iLoudest, std::abs(s));
	EXPECT_GT(iLoudest, 0) << "heard once unmuted";
}

TEST_F(Host_AXTest, AVoiceOfHigherPriorityTakesOneOfLower)
{
	static u32 s_uDropped = 0xFFFF;
	s_uDropped = 0xFFFF;
	for (u32 i = 0; i < AX_MAX_VOICES; ++i)
		ASSERT_NE(AXAcquireVoice(i == 5 ? 1 : 2, [](void* p) { s_uDropped = static_cast<AXVPB*>(p)->userContext; }, i),
				  nullptr);
	EXPECT_EQ(AXAcquireVoice(1, nullptr, 99), nullptr) << "no voice of lower priority than 1";
	AXVPB* pxVoice = AXAcquireVoice(3, nullptr, 99);
	ASSERT_NE(pxVoice, nullptr);
	EXPECT_EQ(s_uDropped, 5u) << "the one voice of priority 1 was taken, its owner told";
	EXPECT_EQ(pxVoice->userContext, 99u);
	AXFreeVoice(pxVoice);
	EXPECT_EQ(AXAcquireVoice(1, nullptr, 7), pxVoice) << "a freed voice is free for any priority";
}
