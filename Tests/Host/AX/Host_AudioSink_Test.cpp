// The audio sink: a WAV file of 16-bit stereo at 32,000 frames a second whose length follows the
// clock frame by frame, holding what the source gives (silence without one), whole after every write.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Host/AX/Host_AudioSink.h"
#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Host/OS/OSTime.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
struct Host_AudioSinkTest : ::testing::Test
{
	void SetUp() override
	{
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		Host_TimeEndOfFrame(); // ends any frame an earlier test left open, so each frame below passes time
		Host_AudioSinkReset();
	}
	void TearDown() override
	{
		Host_AudioSetSource(nullptr);
		Host_GetOptions() = m_xOptions;
		Host_AudioSinkReset();
		Host_TimeSetVirtual(m_bWasVirtual);
	}

	bool m_bWasVirtual = true;
	const Host_Options m_xOptions = Host_GetOptions();
};

u32 U32At(const std::string& x, size_t i)
{
	return u32(u8(x[i])) | u32(u8(x[i + 1])) << 8 | u32(u8(x[i + 2])) << 16 | u32(u8(x[i + 3])) << 24;
}

// A ramp that goes on from call to call: left n, right -n.
void Ramp(s16* psSamples, u32 uFrames)
{
	static s16 s_sNext = 0;
	for (u32 i = 0; i < uFrames; ++i, ++s_sNext)
	{
		psSamples[2 * i] = s_sNext;
		psSamples[2 * i + 1] = s16(-s_sNext);
	}
}
} // namespace

TEST_F(Host_AudioSinkTest, TheFileFollowsTheClockFrameByFrameAndIsWholeAfterEveryFrame)
{
	const std::string xPath = Test_ScratchDir("Host_AudioSink") + "/out.wav";
	Host_GetOptions().m_szAudioOut = xPath.c_str();
	Host_AudioRunTo(OSGetTime());
	EXPECT_EQ(Test_ReadFile(xPath).size(), 44u) << "an empty WAV from the start";
	const u32 auExpectedFrames[] = {533, 1066, 1600}; // 32,000 / 60 frames of sound a frame, rounded down
	for (const u32 uExpected : auExpectedFrames)
	{
		Host_TimeEndOfFrame();
		const std::string x = Test_ReadFile(xPath);
		ASSERT_EQ(x.size(), 44u + 4 * uExpected);
		EXPECT_EQ(x.substr(0, 4), "RIFF");
		EXPECT_EQ(U32At(x, 4), 36 + 4 * uExpected);
		EXPECT_EQ(x.substr(8, 8), "WAVEfmt ");
		EXPECT_EQ(U32At(x, 16), 16u);
		EXPECT_EQ(U32At(x, 20), 1u | 2u << 16) << "PCM, two channels";
		EXPECT_EQ(U32At(x, 24), 32000u);
		EXPECT_EQ(U32At(x, 28), 128000u);
		EXPECT_EQ(U32At(x, 32), 4u | 16u << 16) << "4 bytes a frame, 16 bits a sample";
		EXPECT_EQ(x.substr(36, 4), "data");
		EXPECT_EQ(U32At(x, 40), 4 * uExpected);
		EXPECT_EQ(x.find_first_not_of('\0', 44), std::string::npos) << "silence while there is no source";
	}
	EXPECT_EQ(Host_AudioFramesRun(), 1600u);
}

// The sound device, when there is one, takes the same samples as the file.
TEST_F(Host_AudioSinkTest, TheSourcesSamplesAreWrittenInOrder)
{
	const std::string xPath = Test_ScratchDir("Host_AudioSink_Source") + "/out.wav";
	Host_GetOptions().m_szAudioOut = xPath.c_str();
	Host_AudioRunTo(OSGetTime());
	s16 asFirst[2];
	Ramp(asFirst, 1);
	Host_AudioSetSource(Ramp);
	static std::vector<s16> s_asDevice;
	s_asDevice.clear();
	Host_AudioSetDevice([](const s16* ps, u32 uFrames) { s_asDevice.insert(s_asDevice.end(), ps, ps + 2 * uFrames); });
	for (int i = 0; i < 3; ++i)
		Host_TimeEndOfFrame();
	Host_AudioSetDevice(nullptr);
	const std::string x = Test_ReadFile(xPath);
	ASSERT_EQ(x.size(), 44u + 4 * 1600);
	std::vector<s16> asSamples(2 * 1600);
	std::memcpy(asSamples.data(), x.data() + 44, 4 * 1600);
	for (u32 i = 0; i < 1600; ++i)
	{
		ASSERT_EQ(asSamples[2 * i], s16(asFirst[0] + 1 + i)) << i;
		ASSERT_EQ(asSamples[2 * i + 1], s16(-asSamples[2 * i])) << i;
	}
	EXPECT_EQ(s_asDevice, asSamples);
}

TEST_F(Host_AudioSinkTest, AFileThatCannotBeWrittenIsReportedOnceAndTheSoundStillRuns)
{
	const std::string xPath = Test_ScratchDir("Host_AudioSink_Unwritable") + "/no-folder/out.wav";
	Host_GetOptions().m_szAudioOut = xPath.c_str();
	::testing::internal::CaptureStderr();
	Host_AudioRunTo(OSGetTime());
	Host_TimeEndOfFrame();
	Host_TimeEndOfFrame();
	const std::string xErr = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(xErr.find("--audio-out: cannot write " + xPath), std::string::npos) << xErr;
	EXPECT_EQ(xErr.find("--audio-out", 1), std::string::npos) << "reported once";
	EXPECT_EQ(Host_AudioFramesRun(), 1066u);
}
