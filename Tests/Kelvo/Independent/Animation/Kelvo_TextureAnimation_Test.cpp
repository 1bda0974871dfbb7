// Texture animations from TXAN chunks over the real loader: the timer rules of each kind of sequence,
// frames, interpolation and flags, the handler's once-a-frame answers, message 125, and bad chunks
// refused with a load-log line.
#include <gtest/gtest.h>

#include <cstring>

#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tools/Lib/Tool_TextureAnimationWriter.h"

namespace
{
using Writer_TextureAnimation = Tool_TextureAnimationWriter;
using Sequence = Kelvo_TextureAnimationSequence;
constexpr u32 kuLoop = Sequence::kuLoop, kuInterpolate = Sequence::kuInterpolate, kuBackAndForth = Sequence::kuLoopBackAndForth;

// Four frames a quarter apart whose U is their index, frame 3 adding flag 0x10 and removing 0x1.
std::vector<Writer_TextureAnimation::Frame> Quarters()
{
	return {{0, 0, 0.0f}, {1, 10, 0.25f}, {2, 20, 0.5f}, {3, 30, 0.75f, 0x10, 0x1}};
}

class Kelvo_TextureAnimationTest : public ::testing::Test
{
protected:
	Kelvo_TextureAnimationTest()
	{
		m_uSavedFrame = Kelvo_Timers::s_uFrameNumber;
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		Kelvo_Timers::s_fGameTime = 0.0f;
		Tool_ChunkWriter xFile;
		// Sequences: 0 looping, 1 held, 2 back and forth, 3 interpolated, 4 without frames, 5 of no
		// duration; all of 2 s but the last.
		Writer_TextureAnimation::WriteTXAN(xFile, 2, "water",
						  {{2, kuLoop, Quarters()}, {2, 0, Quarters()}, {2, kuBackAndForth, Quarters()},
						   {2, kuLoop | kuInterpolate, Quarters()}, {2, kuLoop, {}}, {0, kuLoop, Quarters()}});
		Writer_TextureAnimation::WriteTXAN(xFile, 1, "old", {{1, kuLoop, Quarters()}});
		Writer_TextureAnimation::WriteTXAN(xFile, 0, "water", {{1, kuLoop, {{5, 5, 0}}}}); // already loaded: declined
		m_xLoad.Load(xFile);
	}
	~Kelvo_TextureAnimationTest() override
	{
		Kelvo_TextureAnimation_System::Reset();
		Kelvo_Timers::s_uFrameNumber = m_uSavedFrame;
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
	}
	// The U offset for a controller in a new frame (-1: no state).
	static f32 U(Kelvo_TextureAnimationController& rxController, u32 uHash = Kelvo_GetHashID("water"))
	{
		++Kelvo_Timers::s_uFrameNumber;
		Kelvo_TextureAnimationOutput xOut;
		return Kelvo_TextureAnimation_System::s_xHandler.GetAnimationState(uHash, &rxController, &xOut) ? xOut.m_fUOffset : -1.0f;
	}
	static Kelvo_TextureAnimation& Water() { return *Kelvo_TextureAnimation_System::s_xHandler.GetAnimation(Kelvo_GetHashID("water")); }
	static void Message125(const std::vector<u8>& aucPayload)
	{
		std::vector<u8> aucData = aucPayload;
		Kelvo_Message xMsg{};
		xMsg.m_usMsgID = 125;
		xMsg.m_uDataSize = u32(aucData.size());
		xMsg.m_pData = aucData.empty() ? nullptr : aucData.data();
		Kelvo_TextureAnimation_System::HandleMessage(&xMsg);
	}

	Test_HierarchyLoad m_xLoad;
	u32 m_uSavedFrame;
	f32 m_fSavedGameTime;
};

TEST_F(Kelvo_TextureAnimationTest, TimerRulesOfEachKindOfSequence)
{
	const struct
	{
		u32 m_uSequence;
		f32 m_fTimer;
		f32 m_fU;
	} axCases[] = {
		{0, 5.0f, 2},	// looping: 5 s is 1 s in, t = 0.5
		{0, -0.5f, 3},	// -0.5 s is 1.5 s
		{1, 5.0f, 3},	// held at the end
		{1, -1.0f, 0},	// and at the start running backwards
		{2, 3.0f, 2},	// back and forth: 3 s is 1 s on the way back
		{3, 0.75f, 1.5f}, // interpolated half way from frame 1 to 2
		{3, 1.9f, 3},	// the last frame held, not run towards frame 0
		{4, 1.0f, -1},	// no frames: no state
		{5, 1.0f, 0},	// no duration: the start
		{6, 0.0f, -1},	// no such sequence
	};
	for (const auto& rxCase : axCases)
	{
		Kelvo_TextureAnimationController xController;
		xController.m_uSequence = rxCase.m_uSequence;
		xController.m_fTimer = rxCase.m_fTimer;
		EXPECT_NEAR(U(xController), rxCase.m_fU, 1e-5f) << rxCase.m_uSequence << " at " << rxCase.m_fTimer;
		if (rxCase.m_fU >= 0.0f)
		{
			EXPECT_EQ(xController.m_fTimer, rxCase.m_fTimer) << "a caller's controller keeps its unwrapped timer";
		}
	}
	// The animation's own controller keeps the wrapped timer.
	Water().m_xAnimController.m_fTimer = 5.0f;
	Kelvo_TextureAnimationOutput xOut;
	++Kelvo_Timers::s_uFrameNumber;
	ASSERT_TRUE(Kelvo_TextureAnimation_System::s_xHandler.GetAnimationState(Kelvo_GetHashID("water"), nullptr, &xOut));
	EXPECT_EQ(Water().m_xAnimController.m_fTimer, 1.0f);
}

TEST_F(Kelvo_TextureAnimationTest, TheTimerAdvancesOnceAFrameAndAnswersAreShared)
{
	Kelvo_TextureAnimation_Handler& rxStore = Kelvo_TextureAnimation_System::s_xHandler;
	const u32 uWater = Kelvo_GetHashID("water");
	Kelvo_TextureAnimationController xController;
	xController.m_fSpeed = 1.234f;
	Kelvo_Timers::s_fGameTime = 0.5f;
	U(xController);
	Kelvo_TextureAnimationOutput xOut;
	EXPECT_TRUE(rxStore.GetAnimationState(uWater, &xController, &xOut));
	EXPECT_EQ(rxStore.GetMaterialFlags(uWater, &xController, 0x3), 0x3u) << "frame 0 adds and removes nothing";
	EXPECT_FLOAT_EQ(xController.m_fTimer, 0.617f) << "one advance in the frame";
	xController.m_fSpeed = 0.0f;
	xController.m_fTimer = 1.6f;
	U(xController);
	EXPECT_EQ(xController.m_fTimer, 1.6f) << "speed 0 never advances";
	EXPECT_EQ(rxStore.GetMaterialFlags(uWater, &xController, 0x3), 0x12u) << "frame 3: 0x10 added, 0x1 removed";
	EXPECT_FALSE(rxStore.GetAnimationState(0, &xController, &xOut));
	EXPECT_EQ(rxStore.GetMaterialFlags(Kelvo_GetHashID("none"), &xController, 0x3), 0x3u);
	// Version 1 reads the flag words and clears them.
	Kelvo_TextureAnimationController xOld;
	xOld.m_fTimer = 0.9f;
	xOld.m_fSpeed = 0.0f;
	EXPECT_EQ(U(xOld, Kelvo_GetHashID("old")), 3.0f);
	EXPECT_EQ(rxStore.GetMaterialFlags(Kelvo_GetHashID("old"), &xOld, 0x3), 0x3u);
	EXPECT_EQ(Water().m_axSequences.size(), 6u) << "the second water was declined";
}

TEST_F(Kelvo_TextureAnimationTest, Message125SetsSequenceAndSpeed)
{
	Kelvo_TextureAnimationController& rxOwn = Water().m_xAnimController;
	rxOwn.m_fTimer = 0.5f;
	const u32 uWater = Kelvo_GetHashID("water");
	auto Payload = [uWater](s16 sSpeed, u8 ucSequence)
	{
		Kelvo_Message_EnvironmentTextureAnimation x;
		x.m_uAnimHash = uWater;
		x.m_sSpeed = sSpeed;
		x.m_ucSequence = ucSequence;
		x.m_ucPadding = 0;
		std::vector<u8> auc(sizeof(x));
		std::memcpy(auc.data(), &x, sizeof(x));
		return auc;
	};
	Message125(Payload(-150, 0));
	EXPECT_EQ(rxOwn.m_fTimer, 0.5f) << "the same sequence keeps the timer";
	EXPECT_EQ(rxOwn.m_fSpeed, -1.5f);
	Message125(Payload(200, 2));
	EXPECT_EQ(rxOwn.m_uSequence, 2u);
	EXPECT_EQ(rxOwn.m_fTimer, 0.0f) << "another restarts it";
	EXPECT_EQ(rxOwn.m_fSpeed, 2.0f);
	std::vector<u8> aucShort = Payload(300, 1);
	aucShort.pop_back();
	Message125(aucShort);
	EXPECT_EQ(rxOwn.m_uSequence, 2u) << "a short payload changes nothing";
	Message125({});
	EXPECT_EQ(rxOwn.m_fSpeed, 2.0f);
}

TEST_F(Kelvo_TextureAnimationTest, BadChunksAreRefusedWithALine)
{
	Tool_ChunkWriter xFile;
	xFile.Begin("TXAN", 1).String("neg").S32(-1).End();
	xFile.Begin("TXAN", 1).String("many").S32(1000).F32(1).U32(0).U32(0).End();
	xFile.Begin("TXAN", 1).String("frames").S32(1).F32(1).U32(0).S32(0x7FFFFFFF).F32(0).End();
	xFile.Begin("TXAN", 1).String("cut").End();
	m_xLoad.Load(xFile);
	const std::string xLog = m_xLoad.LoadLog();
	for (const char* szLine : {"chunk TXAN refused: its sequence count is negative or runs past the body",
							   "chunk TXAN refused: a frame count is negative or runs past the body",
							   "chunk TXAN refused: its body is cut short"})
		EXPECT_NE(xLog.find(szLine), std::string::npos) << szLine << "\n" << xLog;
	for (const char* szName : {"neg", "many", "frames", "cut"})
		EXPECT_EQ(Kelvo_TextureAnimation_System::s_xHandler.GetAnimation(Kelvo_GetHashID(szName)), nullptr) << szName;
}
} // namespace
