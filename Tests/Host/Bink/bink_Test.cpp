// The host's movie library: a hand-written file read back, frames due on the virtual clock, pause,
// going to a frame, the sound mixed at its volume and following the pictures, a movie opened from an
// open file at an offset, and files refused with the reason.
#include <gtest/gtest.h>

#include "Host/AX/Host_AXMixer.h"
#include "Host/Bink/bink.h"
#include "Host/DVD/dvd.h"
#include "Host/OS/Host_Time.h"
#include "Host/OS/OSTime.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_MovieWriter.h"
#include "Tools/Lib/Tool_SoundSampleWriter.h"

namespace
{
// One picture's time in clock ticks. The clock test stops one tick short of it and then adds that
// tick, so it checks the exact moment a frame falls due.
constexpr s64 kiTicksPerFrame30 = OS_TIMER_CLOCK / 30;

// Each number goes in as four bytes, highest first, as the movie header holds them: 15 becomes 0,
// 0, 0, 15.
std::vector<u8> Words(std::initializer_list<u32> auWords)
{
	std::vector<u8> auc;
	for (u32 u : auWords)
		for (int iShift = 24; iShift >= 0; iShift -= 8)
			auc.push_back(u8(u >> iShift));
	return auc;
}

std::vector<u8> Join(std::vector<u8> a, const std::vector<u8>& b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

// A 2 x 1 movie of three frames at 30 a second whose frame n (from 1) has red n, and one channel of
// 8,000 sound frames a second holding a 250 Hz tone at half amplitude, a tenth of a second long.
std::vector<u8> ThreeFrames()
{
	Tool_MovieWriter::Movie x;
	x.m_uWidth = 2;
	x.m_uHeight = 1;
	x.m_uRate = 30;
	x.m_uSoundRate = 8000;
	// Both texels of frame n have red n, so one byte is enough to tell which frame was decoded.
	for (u8 n = 1; n <= 3; ++n)
		x.m_aaucFrames.push_back({n, 10, 20, n, 30, 40});
	// The tone's rate must equal the movie's sound rate, or it would play at another pitch. At
	// 8,000 a second one period of 250 Hz is 32 samples.
	Tool_SoundSampleWriter::Tone xTone;
	xTone.m_fFrequency = 250.0f;
	xTone.m_fAmplitude = 0.5f;
	xTone.m_fSeconds = 0.1f;
	xTone.m_uSampleRate = 8000;
	x.m_asSound = Tool_SoundSampleWriter::ToneSamples(xTone);
	return Tool_MovieWriter::Write(x);
}

// Runs each test on the virtual clock, so time passes only when a test advances it or renders
// sound. TearDown closes the movie while the disc folder and the texel buffer still exist.
class Host_Bink : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		Host_AXMixerReset();
	}
	void TearDown() override
	{
		if (m_pxBink)
			BinkClose(m_pxBink);
		Host_TimeSetVirtual(m_bWasVirtual);
	}
	// Overwrites the same disc file and the one handle on every call. A refused file leaves the
	// handle null, so calls may follow one another only while no movie is open.
	HBINK Open(const std::vector<u8>& aucFile)
	{
		m_xDisc.Write("FMV/movie.bik", aucFile);
		m_pxBink = BinkOpen("FMV/movie.bik", BINK_OPEN_NO_FRAME_BUFFERS);
		return m_pxBink;
	}
	// The red of the first texel after decoding the current frame.
	u8 Red()
	{
		// UseOwnBuffers must have run first: the movies are opened without frame buffers, and the
		// texel vector is empty until then.
		BinkDoFrame(m_pxBink);
		return m_aucTexels[0];
	}
	void UseOwnBuffers()
	{
		// The library says how many bytes it needs, and later decodes write straight into the
		// vector. It must not be resized while the movie is open.
		BINKFRAMEBUFFERS xBuffers;
		BinkGetFrameBuffersInfo(m_pxBink, &xBuffers);
		m_aucTexels.assign(xBuffers.Bytes, 0);
		xBuffers.Buffer = m_aucTexels.data();
		BinkRegisterFrameBuffers(m_pxBink, &xBuffers);
	}

	Test_Disc m_xDisc;
	HBINK m_pxBink = nullptr;
	std::vector<u8> m_aucTexels;
	bool m_bWasVirtual = false;
};
} // namespace

TEST_F(Host_Bink, AHandWrittenFileReadsBackFrameByFrame)
{
	// "BIK" 1, 2 x 1, 2 frames at 15/1, sound at 4 Hz, 2 channels, 1 frame of sound.
	const std::vector<u8> aucFile = Join(Join({'B', 'I', 'K', 1}, Words({2, 1, 2, 15, 1, 4, 2, 1})),
										 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x12, 0x34, 0xFF, 0xFE});
	// The file is 52 bytes: a 4-byte tag with the version, eight header words, two frames of 2
	// texels at 3 bytes, and one sound frame of two 16-bit samples.
	m_xDisc.Write("FMV/hand.bik", aucFile);
	m_pxBink = BinkOpen("FMV/hand.bik", BINK_OPEN_NO_FRAME_BUFFERS);
	ASSERT_NE(m_pxBink, nullptr) << BinkGetError();
	EXPECT_EQ(m_pxBink->Width, 2u);
	EXPECT_EQ(m_pxBink->Height, 1u);
	EXPECT_EQ(m_pxBink->Frames, 2u);
	EXPECT_EQ(m_pxBink->FrameNum, 1u);
	EXPECT_EQ(m_pxBink->FrameRate, 15u);
	EXPECT_EQ(m_pxBink->FrameRateDiv, 1u);
	EXPECT_EQ(m_pxBink->SoundChannels, 2u);
	EXPECT_EQ(m_pxBink->FileBytes, aucFile.size());
	UseOwnBuffers();
	// Three bytes a texel in the file become four in the buffer, 2 x 1 x 4 = 8, with the fourth
	// set to 255.
	ASSERT_EQ(m_aucTexels.size(), 8u);
	BinkDoFrame(m_pxBink);
	EXPECT_EQ(m_aucTexels, (std::vector<u8>{1, 2, 3, 255, 4, 5, 6, 255}));
	BinkNextFrame(m_pxBink);
	BinkDoFrame(m_pxBink);
	EXPECT_EQ(m_aucTexels, (std::vector<u8>{7, 8, 9, 255, 10, 11, 12, 255}));
	BinkNextFrame(m_pxBink);
	EXPECT_EQ(m_pxBink->FrameNum, 1u) << "from the last frame to the first";
}

TEST_F(Host_Bink, FramesFallDueOnTheClockAndAPauseHoldsFrameAndTime)
{
	ASSERT_NE(Open(ThreeFrames()), nullptr) << BinkGetError();
	EXPECT_EQ(BinkWait(m_pxBink), 0) << "frame 1 is due at once";
	BinkNextFrame(m_pxBink);
	EXPECT_NE(BinkWait(m_pxBink), 0);
	Host_TimeAdvance(kiTicksPerFrame30 - 1);
	EXPECT_NE(BinkWait(m_pxBink), 0);
	// The clock stands one tick before frame 2. Ten frame times pass while paused, and if any of
	// them counted, the frame would be due right after the pause ends.
	BinkPause(m_pxBink, 1);
	Host_TimeAdvance(10 * kiTicksPerFrame30);
	EXPECT_NE(BinkWait(m_pxBink), 0) << "paused";
	BinkPause(m_pxBink, 0);
	EXPECT_NE(BinkWait(m_pxBink), 0) << "the pause did not count";
	Host_TimeAdvance(1);
	EXPECT_EQ(BinkWait(m_pxBink), 0) << "frame 2 at 1/30 s of running";
	// Skipping is asked for only once the following frame is due as well: at 1/30 s only frame 2
	// is, at 2/30 s frame 3 too.
	EXPECT_EQ(BinkShouldSkip(m_pxBink), 0);
	Host_TimeAdvance(kiTicksPerFrame30);
	EXPECT_NE(BinkShouldSkip(m_pxBink), 0) << "frame 3 is due too";

	UseOwnBuffers();
	BinkGoto(m_pxBink, 0, 0);
	EXPECT_EQ(m_pxBink->FrameNum, 1u) << "frame 0 shows frame 1";
	EXPECT_EQ(Red(), 1);
	BinkGoto(m_pxBink, 3, 0);
	EXPECT_EQ(Red(), 3);
	EXPECT_EQ(BinkWait(m_pxBink), 0) << "a frame gone to is due";
	BinkGoto(m_pxBink, 9, 0);
	EXPECT_EQ(m_pxBink->FrameNum, 3u) << "past the last: the last";
}

// The tone at half amplitude comes out at volume / 32768 of it, only while the movie runs, from where
// its pictures stand.
TEST_F(Host_Bink, TheSoundPlaysAtItsVolumeWhileRunningAndFollowsThePictures)
{
	ASSERT_NE(Open(ThreeFrames()), nullptr);
	// 1,536 output frames at 32,000 a second are 48 ms, twelve whole periods of the tone. Two such
	// renders use 3,072 of the sound's 3,200 frames, so both lie inside it.
	EXPECT_NEAR(Test_ToneAmplitude(Test_RenderSound(1536).m_afLeft, 250.0f, 0, 1536), 0.5f, 0.01f);
	BinkSetVolume(m_pxBink, 0, 16384);
	const Test_Stereo xHalf = Test_RenderSound(1536); // whole blocks of the mixer
	EXPECT_NEAR(Test_ToneAmplitude(xHalf.m_afLeft, 250.0f, 0, 1536), 0.25f, 0.01f);
	EXPECT_NEAR(Test_ToneAmplitude(xHalf.m_afRight, 250.0f, 0, 1536), 0.25f, 0.01f) << "one channel on both sides";
	BinkPause(m_pxBink, 1);
	EXPECT_EQ(Test_RMS(Test_RenderSound(960).m_afLeft), 0.0f) << "paused";
	BinkPause(m_pxBink, 0);
	// Only 128 output frames of sound were left before this jump, so the 960 rendered next can be
	// loud only if the sound moved with the picture.
	BinkGoto(m_pxBink, 3, 0); // 2/30 s in: 1,067 frames of output before the sound's 0.1 s end
	EXPECT_GT(Test_RMS(Test_RenderSound(960).m_afLeft), 0.1f);
	// About 107 frames of tone remain at the start of this render, so the measurement begins at
	// frame 192.
	EXPECT_EQ(Test_RMS(Test_RenderSound(960).m_afLeft, 192), 0.0f) << "the sound has ended";
	BinkClose(m_pxBink);
	// TearDown closes any handle that is not null, so a test that closes its movie itself must
	// clear it.
	m_pxBink = nullptr;
	EXPECT_EQ(Host_BinkOpenMovies(), 0u);
}

TEST_F(Host_Bink, AMovieOpensFromAnOpenFileAtTheOffsetInItsUserData)
{
	const std::vector<u8> aucMovie = ThreeFrames();
	// Filler on both sides of the movie shows that its start comes from the offset and its size
	// from its own header, not from the length of the file.
	std::vector<u8> aucFile(100, 0xEE);
	aucFile.insert(aucFile.end(), aucMovie.begin(), aucMovie.end());
	aucFile.resize(aucFile.size() + 50, 0xEE);
	m_xDisc.Write("Sounds/bank.bin", aucFile);
	DVDFileInfo xFile{};
	ASSERT_TRUE(DVDFastOpen(DVDConvertPathToEntrynum("Sounds/bank.bin"), &xFile));
	xFile.userData = reinterpret_cast<void*>(uintptr_t(100));
	// With the file-handle flag the name argument is really a pointer to the open file's
	// DVDFileInfo, whose userData holds the offset as a number.
	m_pxBink = BinkOpen(reinterpret_cast<const char*>(&xFile), BINK_OPEN_FILE_HANDLE | BINK_OPEN_NO_FRAME_BUFFERS);
	ASSERT_NE(m_pxBink, nullptr) << BinkGetError();
	EXPECT_EQ(m_pxBink->Frames, 3u);
	EXPECT_EQ(m_pxBink->FileBytes, aucMovie.size());
	UseOwnBuffers();
	EXPECT_EQ(Red(), 1);
	// One byte further on, the data begins with "IK" instead of "BIK", so the open fails. The
	// result is not stored, which keeps the first movie's handle for TearDown.
	xFile.userData = reinterpret_cast<void*>(uintptr_t(101));
	EXPECT_EQ(BinkOpen(reinterpret_cast<const char*>(&xFile), BINK_OPEN_FILE_HANDLE), nullptr);
	EXPECT_STRNE(BinkGetError(), "");
	DVDClose(&xFile);
}

TEST_F(Host_Bink, FilesThatDisagreeWithThemselvesAreRefusedWithTheReason)
{
	const std::vector<u8> aucGood = ThreeFrames();
	// Overwrites bytes in a copy of the good file without changing its length, so each case breaks
	// one thing.
	auto Patched = [&](size_t uAt, std::vector<u8> aucBytes) {
		std::vector<u8> auc = aucGood;
		std::copy(aucBytes.begin(), aucBytes.end(), auc.begin() + std::ptrdiff_t(uAt));
		return auc;
	};
	// Offsets follow the header: tag 0, version 3, width 4, height 8, frames 12, rate 16, divisor
	// 20, sound rate 24, channels 28, sound frames 32. A width of 65,535 is within the limit, but
	// its three frames need 589,815 bytes, more than the file has.
	const struct
	{
		const char* m_szCase;
		std::vector<u8> m_aucFile;
		const char* m_szReason;
	} axCases[] = {
		{"not a movie", Patched(0, {'D', 'S', 'P'}), "BIK"},
		{"version", Patched(3, {2}), "version 2"},
		{"rate 0", Patched(16, {0, 0, 0, 0}), "rate"},
		{"divisor 0", Patched(20, {0, 0, 0, 0}), "divisor"},
		{"no channels", Patched(28, {0, 0, 0, 0}), "channel"},
		{"three channels", Patched(28, {0, 0, 0, 3}), "channel"},
		{"sound at rate 0", Patched(24, {0, 0, 0, 0}), "rate of 0"},
		{"no frames", Patched(12, {0, 0, 0, 0}), "no frames"},
		{"one side 0", Patched(4, {0, 0, 0, 0}), "width"},
		{"frames past the end", Patched(12, {0xFF, 0xFF, 0xFF, 0xFF}), "picture bytes"},
		{"huge pictures", Patched(4, {0, 0, 0xFF, 0xFF}), "picture bytes"},
		{"too wide", Patched(4, {0x10, 0, 0, 0}), "65535"},
		{"sound past the end", Patched(32, {0x7F, 0xFF, 0xFF, 0xFF}), "bytes"},
		{"cut short", std::vector<u8>(aucGood.begin(), aucGood.end() - 1), "bytes"},
		{"no header", std::vector<u8>(aucGood.begin(), aucGood.begin() + 20), "header"},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szCase);
		EXPECT_EQ(Open(rxCase.m_aucFile), nullptr);
		EXPECT_NE(std::string(BinkGetError()).find(rxCase.m_szReason), std::string::npos) << BinkGetError();
	}
	EXPECT_EQ(BinkOpen("FMV/none.bik", 0), nullptr);
	EXPECT_NE(std::string(BinkGetError()).find("FMV/none.bik"), std::string::npos);
	// A refused file must not leave a movie counted as open.
	EXPECT_EQ(Host_BinkOpenMovies(), 0u);
}
