// Full-screen movies in process: a movie that cannot be opened (or whose name does not fit) answers -1
// with the music, the screen clearing and the draw-sync callback as they were; a movie plays to its
// last frame, drawn centred and left on screen, its passes counted as frames, with the music paused
// and resumed; a movie's sound plays to its last sample, the last picture held until it has; the first remote's input 0 during the first frame skips it after that frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "Host/AX/Host_AudioSink.h"
#include "Host/GX/GX.h"
#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RemoteInput.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_MovieWriter.h"

namespace
{
typedef Kelvo_Music_System M;
constexpr u32 kuWidth = 64, kuHeight = 32;
const u8 kaucField[3] = {0, 0, 200}, kaucBar[3] = {250, 250, 250};

// Six frames of 64 x 32 at 30 a second: a white bar 16 wide crossing a blue field; silent unless given
// sound (mono, 32,000 frames a second).
std::vector<u8> Movie(std::vector<s16> asSound = {})
{
	Tool_MovieWriter::Movie x;
	x.m_uWidth = kuWidth;
	x.m_uHeight = kuHeight;
	x.m_aaucFrames = Tool_MovieWriter::BarFrames(kuWidth, kuHeight, 6, kaucField, kaucBar, 16);
	x.m_asSound = std::move(asSound);
	return Tool_MovieWriter::Write(x);
}

// The sound output's left channel, as a device would take it.
std::vector<s16> s_asHeard;
void Hear_BinkFMV(const s16* psSamples, u32 uFrames)
{
	for (u32 i = 0; i < uFrames; ++i)
		s_asHeard.push_back(psSamples[2 * i]);
}

class Kelvo_Wii_Bink_FMVTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_xSound.Disc().Write("FMV/bar.bik", Movie());
		m_xSound.Disc().Write("music/theme.bik", Tool_MovieWriter::Write(Tool_MovieWriter::Movie{0, 0, 30, 1, 8000, 1, {}, 300, std::vector<s16>(80000)}));
		M::Play("music\\theme", 1.0f, true, 0.0f);
		m_bScreenClear = Kelvo_Render::s_bEnableScreenClear;
		Kelvo_Render::s_bEnableScreenClear = false;
	}
	void TearDown() override
	{
		M::Stop(0.0f);
		Kelvo_Render::s_bEnableScreenClear = m_bScreenClear;
	}
	static M::ActiveTrack& Primary() { return M::s_axActiveTracks[M::s_uPrimaryTrack]; }
	// Where the movie's top-left corner lands.
	static u32 Left() { return (Kelvo_GX::s_xRenderModeObj.fbWidth - kuWidth) / 2; }
	static u32 Top() { return (Kelvo_GX::s_xRenderModeObj.efbHeight - kuHeight) / 2; }
	// Everything the movie restores, as it was.
	void ExpectRestored()
	{
		EXPECT_FALSE(Kelvo_Render::s_bEnableScreenClear);
		EXPECT_EQ(Primary().m_eState, M::ActiveTrack::ATS_PLAYING) << "the music resumed";
		const GXDrawSyncCallback pfnCallback = GXSetDrawSyncCallback(nullptr);
		EXPECT_EQ(pfnCallback, Kelvo_GX::DrawSyncCallback);
		GXSetDrawSyncCallback(pfnCallback);
	}

	Test_SoundSystem m_xSound;
	Test_Render m_xRender;
	bool m_bScreenClear = false;
};
} // namespace

TEST_F(Kelvo_Wii_Bink_FMVTest, AMovieThatCannotBeOpenedAnswersMinusOneWithEverythingRestored)
{
	Kelvo_Wii_Bink::ForgetMoviesAsked();
	EXPECT_EQ(Kelvo_Wii_Bink::PlayFMV("none", 0), -1);
	ExpectRestored();
	EXPECT_TRUE(m_xSound.Disc().LastLogLineHas("FMV/none.bik: movie not opened", {"cannot be opened"}));
	EXPECT_EQ(Kelvo_Wii_Bink::PlayFMV(std::string(120, 'x').c_str(), 0), -1) << "\"FMV/\" + 120 + \".bik\" is 128";
	ExpectRestored();
	ASSERT_EQ(Kelvo_Wii_Bink::GetNumberOfMoviesAsked(), 2u);
	EXPECT_STREQ(Kelvo_Wii_Bink::GetMovieAsked(0), "FMV/none.bik");
}

// Six frames at 30 a second: twelve passes of 1/60 s, the last frame drawn at its size in the middle
// of the screen, black round it.
TEST_F(Kelvo_Wii_Bink_FMVTest, AMoviePlaysToItsLastFrameCentredAndLeavesItOnScreen)
{
	const u32 uFrame = Host_TimeFramesCompleted();
	EXPECT_EQ(Kelvo_Wii_Bink::PlayFMV("bar", 0), 0);
	const u32 uPasses = Host_TimeFramesCompleted() - uFrame;
	EXPECT_GE(uPasses, 10u);
	EXPECT_LE(uPasses, 12u);
	ExpectRestored();
	const Test_Picture xShown = Test_ShownFrame();
	EXPECT_TRUE(Test_PixelNear(xShown.Pixel(Left() + kuWidth - 4, Top() + 4), 0xFAFAFA)) << "the bar at the right";
	EXPECT_TRUE(Test_PixelNear(xShown.Pixel(Left() + 4, Top() + kuHeight - 4), 0x0000C8)) << "the field";
	EXPECT_TRUE(Test_PixelNear(xShown.Pixel(Left() - 2, Top() + 4), 0x000000)) << "black round it";
	EXPECT_TRUE(Test_PixelNear(xShown.Pixel(Left() + 4, Top() + kuHeight + 2), 0x000000));
}

// The pictures' six frames are due by 1/6 s, the sound runs to 0.2 s: a step of half full scale to its
// last sample. All of its 6,400 frames are heard, none cut at the last picture, and that picture stays.
TEST_F(Kelvo_Wii_Bink_FMVTest, TheSoundPlaysToItsLastSampleWithTheLastPictureHeld)
{
	constexpr u32 kuSoundFrames = 6400;
	m_xSound.Disc().Write("FMV/step.bik", Movie(std::vector<s16>(kuSoundFrames, 16384)));
	s_asHeard.clear();
	Host_AudioSetDevice(Hear_BinkFMV);
	const u32 uFrame = Host_TimeFramesCompleted();
	EXPECT_EQ(Kelvo_Wii_Bink::PlayFMV("step", 0), 0);
	const u32 uPasses = Host_TimeFramesCompleted() - uFrame;
	Host_TimeEndOfFrame(); // the block the last sample was mixed into is handed out
	Host_AudioSetDevice(nullptr);
	EXPECT_GE(uPasses, 12u) << "0.2 s of sound";
	EXPECT_LE(uPasses, 13u);
	const size_t uFirst = std::find_if(s_asHeard.begin(), s_asHeard.end(), [](s16 s) { return s != 0; }) - s_asHeard.begin();
	ASSERT_LT(uFirst, s_asHeard.size());
	const s16 sLevel = s_asHeard[uFirst];
	EXPECT_GT(sLevel, 0);
	const size_t uHeard = size_t(std::count(s_asHeard.begin(), s_asHeard.end(), sLevel));
	EXPECT_EQ(uHeard, kuSoundFrames) << "every sample, each once";
	EXPECT_TRUE(std::all_of(s_asHeard.begin() + std::ptrdiff_t(uFirst), s_asHeard.begin() + std::ptrdiff_t(uFirst + uHeard),
							[sLevel](s16 s) { return s == sLevel; }))
		<< "heard without a gap";
	EXPECT_TRUE(Test_PixelNear(Test_ShownFrame().Pixel(Left() + kuWidth - 4, Top() + 4), 0xFAFAFA)) << "the last picture";
}

TEST_F(Kelvo_Wii_Bink_FMVTest, InputZeroDuringTheFirstFrameSkipsTheMovieAfterIt)
{
	Test_RemoteInput xInput("0 0 buttons=A\n");
	const u32 uFrame = Host_TimeFramesCompleted();
	EXPECT_EQ(Kelvo_Wii_Bink::PlayFMV("bar", 0), 0);
	EXPECT_LE(Host_TimeFramesCompleted() - uFrame, 1u);
	ExpectRestored();
	const Test_Picture xShown = Test_ShownFrame();
	EXPECT_TRUE(Test_PixelNear(xShown.Pixel(Left() + 4, Top() + 4), 0xFAFAFA)) << "the first frame: the bar at the left";
	EXPECT_TRUE(Test_PixelNear(xShown.Pixel(Left() + kuWidth - 4, Top() + 4), 0x0000C8));
}
