// The remote libraries over the input source: samples of present remotes, none of absent ones, the
// nunchuk's fields zero without a nunchuk, button edges between reads.
#include "Host/KPAD/kpad.h"

#include <gtest/gtest.h>

#include <string>

#include "Host/KPAD/Host_KPAD.h"
#include "Host/OS/Host_Time.h"
#include "Host/WPAD/Host_WPAD.h"

namespace
{
struct Remotes : ::testing::Test
{
	// Parameters and pointer sensing are kept between calls, so each test starts by putting them
	// back to their defaults.
	void SetUp() override { KPADInit(); }
	void TearDown() override { Host_WPADUseScriptText(nullptr, 0); }
	// Uses the script with its frame 0 at the frame in progress.
	static void Use(const char* szScript) { Host_WPADUseScriptText(szScript, Host_TimeFramesCompleted()); }
	KPADStatus m_axSamples[KPAD_MAX_READ_BUFS] = {};
};
} // namespace

TEST_F(Remotes, APresentRemoteGivesOneSampleWithEveryField)
{
	// A script line gives the frame, then the channel, then the fields; this one is frame 0,
	// channel 1. The fractions are all exact in binary.
	Use("0 1 buttons=A,Z acc=0.5,-1,0.25 nacc=-0.5,0,1 stick=0.75,-0.5 pointer=0.25,-0.125\n");
	EXPECT_EQ(KPADRead(1, m_axSamples, KPAD_MAX_READ_BUFS), 1);
	const KPADStatus& rx = m_axSamples[0];
	EXPECT_EQ(rx.hold, WPAD_BUTTON_A | WPAD_BUTTON_Z);
	EXPECT_EQ(rx.dev_type, WPAD_DEV_FREESTYLE);
	EXPECT_EQ(rx.wpad_err, WPAD_ERR_NONE);
	EXPECT_FLOAT_EQ(rx.acc.x, 0.5f);
	EXPECT_FLOAT_EQ(rx.acc.y, -1.0f);
	EXPECT_FLOAT_EQ(rx.acc.z, 0.25f);
	EXPECT_FLOAT_EQ(rx.pos.x, 0.25f);
	EXPECT_FLOAT_EQ(rx.pos.y, -0.125f);
	EXPECT_FLOAT_EQ(rx.ex_status.fs.stick.x, 0.75f);
	EXPECT_FLOAT_EQ(rx.ex_status.fs.stick.y, -0.5f);
	EXPECT_FLOAT_EQ(rx.ex_status.fs.acc.x, -0.5f);
	EXPECT_FLOAT_EQ(rx.ex_status.fs.acc.z, 1.0f);

	// 99 is a marker that the probe has to overwrite.
	u32 uType = 99;
	EXPECT_EQ(WPADProbe(1, &uType), WPAD_ERR_NONE);
	EXPECT_EQ(uType, WPAD_DEV_FREESTYLE);
}

TEST_F(Remotes, AbsentRemotesAndBadArgumentsGiveNoSamples)
{
	Use("0 1 on\n");
	// Channels 0, 2 and 3 have no line in the script, while -1 and 4 are no channels at all; both
	// kinds must give the same answers.
	for (s32 iChan : {0, 2, 3, -1, 4})
	{
		EXPECT_EQ(KPADRead(iChan, m_axSamples, KPAD_MAX_READ_BUFS), 0) << iChan;
		u32 uType = 99;
		EXPECT_EQ(WPADProbe(iChan, &uType), WPAD_ERR_NO_CONTROLLER) << iChan;
		EXPECT_EQ(uType, WPAD_DEV_NOT_FOUND) << iChan;
	}
	// Channel 1 is present, so these zeros come from the arguments alone: no room, then no array.
	// Room for one sample is enough, as the last read shows.
	EXPECT_EQ(KPADRead(1, m_axSamples, 0), 0);
	EXPECT_EQ(KPADRead(1, nullptr, 16), 0);
	EXPECT_EQ(KPADRead(1, m_axSamples, 1), 1);
}

TEST_F(Remotes, WithoutANunchukItsButtonsAndTheExtensionFieldsReadZero)
{
	// The script still sets Z, the stick and the nunchuk's acceleration, so the zeros below show
	// that nunchuk=off overrides them.
	Use("0 0 nunchuk=off buttons=A,C,Z stick=1,1 nacc=1,1,1\n");
	ASSERT_EQ(KPADRead(0, m_axSamples, KPAD_MAX_READ_BUFS), 1);
	EXPECT_EQ(m_axSamples[0].dev_type, WPAD_DEV_CORE);
	EXPECT_EQ(m_axSamples[0].hold, WPAD_BUTTON_A); // the nunchuk's buttons are gone with it
	EXPECT_EQ(m_axSamples[0].ex_status.fs.stick.x, 0.0f);
	EXPECT_EQ(m_axSamples[0].ex_status.fs.stick.y, 0.0f);
	EXPECT_EQ(m_axSamples[0].ex_status.fs.acc.x, 0.0f);
	EXPECT_EQ(m_axSamples[0].ex_status.fs.acc.y, 0.0f);
	EXPECT_EQ(m_axSamples[0].ex_status.fs.acc.z, 0.0f);
}

// The script moves with the main-loop frame; reads within one frame see the same state, and the
// press and release edges compare with the channel's previous read.
TEST_F(Remotes, TheScriptAdvancesWithTheMainLoopFrame)
{
	// Frame numbers count from the frame in progress when Use is called. Frame 0 has no line here,
	// so the remote is absent at first.
	Use("1 0 buttons=A\n"
		"2 0 buttons=A,B\n"
		"3 0 buttons=B\n"
		"4 0 off\n");
	struct Expected
	{
		s32 m_iCount;
		u32 m_uHold, m_uTrig, m_uRelease;
	};
	// One row per frame, 0 to 4. In frame 2, B joins the held A, so only B is a press; in frame 3,
	// A is let go, so A is the release and nothing is pressed.
	const Expected axFrames[] = {
		{0, 0, 0, 0},
		{1, WPAD_BUTTON_A, WPAD_BUTTON_A, 0},
		{1, WPAD_BUTTON_A | WPAD_BUTTON_B, WPAD_BUTTON_B, 0},
		{1, WPAD_BUTTON_B, 0, WPAD_BUTTON_A},
		{0, 0, 0, 0},
	};
	for (const Expected& rxExpected : axFrames)
	{
		// The second read compares with the first one of the same frame, so both edges must be
		// zero while hold stays the same.
		for (int iRead = 0; iRead < 2; ++iRead)
		{
			ASSERT_EQ(KPADRead(0, m_axSamples, KPAD_MAX_READ_BUFS), rxExpected.m_iCount);
			// Without a sample the array still holds an earlier read's values, so the fields are
			// not compared.
			if (!rxExpected.m_iCount)
				continue;
			EXPECT_EQ(m_axSamples[0].hold, rxExpected.m_uHold);
			EXPECT_EQ(m_axSamples[0].trig, iRead ? 0u : rxExpected.m_uTrig);
			EXPECT_EQ(m_axSamples[0].release, iRead ? 0u : rxExpected.m_uRelease);
		}
		// The script moves on only here, after both reads of the frame.
		Host_TimeEndOfFrame();
	}
}

TEST_F(Remotes, ParametersAreKeptPerChannelAndInitRestoresTheDefaults)
{
	KPADSetAccParam(2, 0.1f, 0.5f);
	KPADSetBtnRepeat(2, 0.75f, 0.25f);
	KPADSetPosParam(7, 1.0f, 1.0f); // no such channel: ignored
	EXPECT_FLOAT_EQ(Host_KPADGetParams(2).m_afAcc[0], 0.1f);
	EXPECT_FLOAT_EQ(Host_KPADGetParams(2).m_afAcc[1], 0.5f);
	EXPECT_FLOAT_EQ(Host_KPADGetParams(2).m_afBtnRepeat[0], 0.75f);
	// A neighbouring channel still has its default, so the setters for channel 2 did not spill
	// over.
	EXPECT_FLOAT_EQ(Host_KPADGetParams(1).m_afAcc[0], 0.0f);
	KPADInit();
	EXPECT_FLOAT_EQ(Host_KPADGetParams(2).m_afAcc[0], 0.0f);
	EXPECT_FLOAT_EQ(Host_KPADGetParams(2).m_afAcc[1], 1.0f);
}

TEST_F(Remotes, PointerSensingIsRecordedPerChannelAndInitSwitchesItOn)
{
	for (s32 iChan = 0; iChan < WPAD_MAX_CONTROLLERS; ++iChan)
		EXPECT_TRUE(Host_KPADIsDPDEnabled(iChan)) << iChan;
	// Channel 3 is switched off and on again, so the last call counts; channel 1 stays off until
	// KPADInit.
	KPADDisableDPD(1);
	KPADDisableDPD(3);
	KPADEnableDPD(3);
	KPADDisableDPD(9); // no such channel: ignored
	// The loop below indexes this by channel, so it needs an entry for each of
	// WPAD_MAX_CONTROLLERS.
	const bool abExpected[] = {true, false, true, true};
	for (s32 iChan = 0; iChan < WPAD_MAX_CONTROLLERS; ++iChan)
		EXPECT_EQ(Host_KPADIsDPDEnabled(iChan), abExpected[iChan]) << iChan;
	EXPECT_FALSE(Host_KPADIsDPDEnabled(9));
	KPADInit();
	EXPECT_TRUE(Host_KPADIsDPDEnabled(1));
}
