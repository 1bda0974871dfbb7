// Interactive music over real streams: the MMUS chunk by version and its bad forms, the request queue,
// bar-aligned changes, files chosen after each loop, the idle timeout, pause nesting and the save's
// MMUG state.
#include <gtest/gtest.h>

#include <functional>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_MetaMusic_Ingame_State.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_MetaMusicChunkWriter.h"

namespace
{
typedef Kelvo_MetaMusic_System MMS;
typedef Tool_MetaMusicChunkWriter MetaMusicChunkWriter;
constexpr Kelvo_MetaMusicState AMB = KELVO_METAMUSIC_AMBIENT, TEN = KELVO_METAMUSIC_TENSION,
							   ACT = KELVO_METAMUSIC_ACTION, INTRO = KELVO_METAMUSIC_INTRO,
							   A2T = KELVO_METAMUSIC_AMBIENT_TO_TENSION, AOUT = KELVO_METAMUSIC_AMBIENTOUTRO,
							   TOUT = KELVO_METAMUSIC_TENSIONOUTRO, NONE = KELVO_METAMUSIC_NOSTATE;

// A silent sound-only movie of the seconds.
std::vector<u8> Silence(f32 fSeconds) { return Test_SilentStream(u32(fSeconds * 30.0f + 0.5f)); }

MetaMusicChunkWriter::State S(s32 iFirst, s32 iCount, f32 fIn = 0.0f, f32 fOut = 0.0f) { return MetaMusicChunkWriter::State{iFirst, iCount, fIn, fOut}; }

// Track "demo": 120 BPM, 8 beats (bars of 4 s) in every loop; intro (2 s), two ambient files (20 s),
// ambient to tension (2 s), tension (20 s), action (20 s), one outro (2 s) for every loop.
MetaMusicChunkWriter::Track DemoTrack()
{
	MetaMusicChunkWriter::Track t;
	t.m_xName = "demo";
	t.m_uNameHash = Kelvo_GetHashID("demo");
	for (u32 i = 0; i < 6; i += 2)
	{
		t.m_afTempo[i] = 120.0f;
		t.m_afTempo[i + 1] = 8.0f;
	}
	t.m_axFiles = {{"mm\\intro"}, {"mm\\amb"}, {"mm\\amb"}, {"mm\\a2t"}, {"mm\\ten"}, {"mm\\act"}, {"mm\\out"}};
	t.m_axStates[INTRO] = S(0, 1);
	t.m_axStates[AMB] = S(1, 2);
	t.m_axStates[A2T] = S(3, 1);
	t.m_axStates[TEN] = S(4, 1);
	t.m_axStates[ACT] = S(5, 1);
	for (s32 s : {1, 2, 3})
		t.m_axStates[s] = S(6, 1);
	return t;
}

std::vector<u8> MusicFile(const std::vector<MetaMusicChunkWriter::Track>& axTracks, s32 iVersion = 5,
						  std::optional<s32> oCount = std::nullopt)
{
	Tool_ChunkWriter x;
	MetaMusicChunkWriter::Write(x, axTracks, iVersion, oCount);
	x.Terminator();
	return x.Data();
}

class Kelvo_MetaMusicTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		m_fFrameTime = Kelvo_Timers::s_fFrameTime;
		m_fGameTime = Kelvo_Timers::s_fGameTime;
		Kelvo_Timers::s_fFrameTime = Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
		for (const char* sz : {"intro", "a2t", "out"})
			m_xSound.Disc().Write(std::string("mm/") + sz + ".bik", Silence(2.0f));
		for (const char* sz : {"amb", "ten", "act"})
			m_xSound.Disc().Write(std::string("mm/") + sz + ".bik", Silence(20.0f));
	}
	void TearDown() override
	{
		MMS::Reset();
		Kelvo_Timers::s_fFrameTime = m_fFrameTime;
		Kelvo_Timers::s_fGameTime = m_fGameTime;
		Host_TimeSetVirtual(m_bWasVirtual);
	}
	bool Load(const std::vector<MetaMusicChunkWriter::Track>& axTracks, s32 iVersion = 5) const
	{
		return m_xSound.LoadLevelFile(MusicFile(axTracks, iVersion));
	}
	// One 60 Hz frame of the sound system.
	static void Frame()
	{
		Host_TimeAdvance(HOST_TICKS_PER_FRAME);
		Kelvo_Sound_System::Update();
	}
	// Frames until the condition holds (at most the seconds); false when it never did.
	static bool RunUntil(const std::function<bool()>& fnDone, f32 fSeconds)
	{
		for (u32 i = 0; i < u32(fSeconds * 60.0f); ++i)
		{
			if (fnDone())
				return true;
			Frame();
		}
		return fnDone();
	}
	static bool Playing(const char* szFile) { return Kelvo_Music_System::GetCurrentTrackHash() == Kelvo_GetHashID(szFile); }
	static f32 Position() { return Kelvo_Music_System::GetCurrentTrackPosition(); }
	static std::vector<std::pair<s32, s32>> Queue()
	{
		std::vector<std::pair<s32, s32>> ax;
		for (s32 k = 0; k < MMS::s_iQueueLength; ++k)
			ax.emplace_back(MMS::GetQueueEntry(k).m_xTrackIndex.m_iTrack, MMS::GetQueueEntry(k).m_eState);
		return ax;
	}
	// Plays the demo track into its ambient loop, 0.5 s in.
	void StartAmbient() const
	{
		ASSERT_TRUE(Load({DemoTrack()}));
		MMS::PlayTrackByIndex({0}, false);
		ASSERT_TRUE(RunUntil([] { return MMS::s_eCurrentState == AMB; }, 3.0f));
		ASSERT_TRUE(RunUntil([] { return Position() >= 0.5f; }, 1.0f));
	}

	Test_SoundSystem m_xSound;
	f32 m_fFrameTime = 0.0f, m_fGameTime = 0.0f;
	bool m_bWasVirtual = false;
};

std::vector<std::pair<s32, s32>> Q(std::initializer_list<std::pair<s32, s32>> ax) { return ax; }
} // namespace

// Each version reads its own fields; the missing ones take the tempo of the ambient loop, volume 1.0,
// flags 0, the ambient intro loop state and (before version 2) the ambient outro for all three.
TEST_F(Kelvo_MetaMusicTest, EveryVersionReadsItsFieldsAndDefaultsTheRest)
{
	MetaMusicChunkWriter::Track t = DemoTrack();
	const f32 afTempo[6] = {100.0f, 4.0f, 110.0f, 5.0f, 130.0f, 6.0f};
	std::copy(std::begin(afTempo), std::end(afTempo), t.m_afTempo);
	t.m_fDuration = 60.0f;
	t.m_fVolume = 0.5f;
	t.m_uFlags = 0x90000000u;
	t.m_iIntroLoopState = TEN;
	t.m_axStates[AOUT] = S(6, 1, 1.5f, 2.5f);
	t.m_axStates[TOUT] = S(6, 1, 3.0f, 3.0f);
	t.m_axFiles[1].m_fVolume = 0.25f;
	for (s32 iVersion = 0; iVersion <= 5; ++iVersion)
	{
		SCOPED_TRACE(iVersion);
		MMS::Reset();
		ASSERT_TRUE(Load({t}, iVersion));
		ASSERT_EQ(MMS::s_xHandler.m_iNumberOfMusicTracks, 1);
		const Kelvo_MetaMusic& r = MMS::s_xHandler.m_pxMusicTracks[0];
		EXPECT_STREQ(r.m_xName.Buffer, "demo");
		EXPECT_EQ(r.m_uNameHash, t.m_uNameHash);
		EXPECT_EQ(r.m_fDuration, 60.0f);
		EXPECT_EQ(r.m_fTensionBeatsPerMinute, iVersion >= 4 ? 110.0f : 100.0f);
		EXPECT_EQ(r.m_fActionLoopBeats, iVersion >= 4 ? 6.0f : 4.0f);
		EXPECT_EQ(r.m_fVolume, iVersion >= 1 ? 0.5f : 1.0f);
		EXPECT_EQ(r.m_uFlags, iVersion >= 3 ? 0x90000000u : 0u);
		EXPECT_EQ(r.ChooseNewFileAfterEachLoop(), iVersion >= 3);
		EXPECT_EQ(r.m_eIntroLoopState, iVersion >= 5 ? TEN : AMB);
		EXPECT_EQ(r.m_axStates[TOUT].m_fFadeInTime, iVersion >= 2 ? 3.0f : 1.5f);
		EXPECT_EQ(r.m_axStates[KELVO_METAMUSIC_ACTIONOUTRO].m_fFadeOutTime, iVersion >= 2 ? 0.0f : 2.5f);
		EXPECT_EQ(r.m_axStates[AMB].m_iNumberOfFiles, 2);
		ASSERT_EQ(r.m_iNumberOfFiles, 7);
		EXPECT_STREQ(r.m_pxFiles[6].m_xFilename.Buffer, "mm\\out");
		EXPECT_EQ(r.m_pxFiles[1].m_fVolume, iVersion >= 1 ? 0.25f : 1.0f);
	}
	// A second chunk in the level is refused until the next reset.
	MetaMusicChunkWriter::Track xOther = DemoTrack();
	xOther.m_xName = "other";
	EXPECT_FALSE(Load({xOther, xOther}));
	EXPECT_EQ(MMS::s_xHandler.m_iNumberOfMusicTracks, 1);
	EXPECT_STREQ(MMS::s_xHandler.m_pxMusicTracks[0].m_xName.Buffer, "demo");
}

// A version-5 chunk of one small track, byte for byte.
TEST_F(Kelvo_MetaMusicTest, AVersionFiveTrackIsWrittenAsPinned)
{
	MetaMusicChunkWriter::Track t;
	t.m_xName = "abcd";
	t.m_uNameHash = 0x01020304u;
	t.m_fDuration = 20.0f;					// 0x41A00000
	t.m_afTempo[0] = t.m_afTempo[2] = 120.0f; // 0x42F00000
	t.m_afTempo[1] = t.m_afTempo[3] = 8.0f;	  // 0x41000000
	t.m_fVolume = 0.5f;						  // 0x3F000000
	t.m_uFlags = 0x10000000u;
	t.m_iIntroLoopState = 4;
	t.m_axStates[0] = S(0, 1, 1.0f, 2.0f); // 0x3F800000, 0x40000000
	t.m_axFiles = {{"m\\i", 0.5f}};
	Tool_ChunkWriter x;
	MetaMusicChunkWriter::Write(x, {t});
	std::vector<u32> auWords = {0x53554D4D, 292, 5, 0, 1, 0x61626364, 0, 0x01020304, 0x41A00000, 0x42F00000, 0x41000000,
								0x42F00000, 0x41000000, 0, 0, 0x3F000000, 0x10000000, 4, 0, 1, 0x3F800000, 0x40000000};
	auWords.insert(auWords.end(), 12 * 4, 0u);
	for (u32 u : {1u, 0x6D5C6900u, 0x3F000000u})
		auWords.push_back(u);
	std::vector<u8> aucExpected;
	for (u32 u : auWords)
		for (s32 iShift = 24; iShift >= 0; iShift -= 8)
			aucExpected.push_back(u8(u >> iShift));
	EXPECT_EQ(x.Body(), aucExpected);
}

// Bad chunks are refused whole, with a line in the load log, and leave no track.
TEST_F(Kelvo_MetaMusicTest, BadChunksAreRefusedWhole)
{
	struct Case
	{
		const char* m_szName;
		std::function<void(MetaMusicChunkWriter::Track&)> m_fnSpoil;
		s32 m_iVersion = 5;
		std::optional<s32> m_oCount;
		const char* m_szWhy;
	};
	const Case axCases[] = {
		{"negative track count", [](MetaMusicChunkWriter::Track&) {}, 5, -2, "tracks are negative"},
		{"tracks past the chunk", [](MetaMusicChunkWriter::Track&) {}, 5, 1000, "tracks are negative or run past"},
		{"negative file count", [](MetaMusicChunkWriter::Track& t) { t.m_oFileCount = -3; }, 5, std::nullopt, "files are negative"},
		{"files past the chunk", [](MetaMusicChunkWriter::Track& t) { t.m_oFileCount = 400; }, 5, std::nullopt, "run past"},
		{"state past the files", [](MetaMusicChunkWriter::Track& t) { t.m_axStates[TEN] = S(6, 2); }, 5, std::nullopt, "outside"},
		{"negative first file", [](MetaMusicChunkWriter::Track& t) { t.m_axStates[TEN] = S(-1, 1); }, 5, std::nullopt, "outside"},
		{"negative state count", [](MetaMusicChunkWriter::Track& t) { t.m_axStates[TEN] = S(4, -1); }, 5, std::nullopt, "outside"},
		{"intro loop state 5", [](MetaMusicChunkWriter::Track& t) { t.m_iIntroLoopState = 5; }, 5, std::nullopt, "not a loop"},
		{"intro loop state 13", [](MetaMusicChunkWriter::Track& t) { t.m_iIntroLoopState = 13; }, 5, std::nullopt, "not a loop"},
		{"version 6", [](MetaMusicChunkWriter::Track&) {}, 6, std::nullopt, "version 6"},
	};
	for (const Case& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szName);
		MMS::Reset();
		MetaMusicChunkWriter::Track xGood = DemoTrack(), xBad = DemoTrack();
		rxCase.m_fnSpoil(xBad);
		EXPECT_FALSE(m_xSound.LoadLevelFile(MusicFile({xGood, xBad}, rxCase.m_iVersion, rxCase.m_oCount)));
		EXPECT_TRUE(m_xSound.Disc().LastLogLineHas("chunk MMUS refused", {rxCase.m_szWhy}));
		EXPECT_EQ(MMS::s_xHandler.m_iNumberOfMusicTracks, 0);
		EXPECT_EQ(MMS::s_xHandler.m_pxMusicTracks, nullptr);
	}
}

// The fade between two states in its ten cases.
TEST_F(Kelvo_MetaMusicTest, FadeTimesInTheirTenCases)
{
	MetaMusicChunkWriter::Track a = DemoTrack(), b = DemoTrack();
	a.m_axStates[INTRO] = S(0, 1, 0.1f, 0.2f);
	a.m_axStates[AMB] = S(1, 2, 0.3f, 0.4f);
	a.m_axStates[A2T] = S(3, 1, 0.5f, 0.6f);
	a.m_axStates[TEN] = S(4, 1, 0.7f, 0.8f);
	a.m_axStates[AOUT] = S(6, 1, 0.9f, 1.1f);
	b.m_axStates[INTRO] = S(0, 1, 2.1f, 2.2f);
	ASSERT_TRUE(Load({a, b}));
	const Kelvo_MetaMusic_TrackIndex A{0}, B{1}, X{-1};
	struct Case
	{
		Kelvo_MetaMusic_TrackIndex m_xFrom;
		Kelvo_MetaMusicState m_eFrom;
		Kelvo_MetaMusic_TrackIndex m_xTo;
		Kelvo_MetaMusicState m_eTo;
		bool m_bImmediate;
		f32 m_fFade;
	};
	const Case axCases[] = {
		{X, NONE, X, NONE, true, 0.0f},	   // neither track
		{X, NONE, B, INTRO, false, 2.1f},  // from nothing: the intro's fade-in
		{A, AMB, X, NONE, true, 1.1f},	   // to nothing: the outro's fade-out
		{A, AMB, B, INTRO, true, 2.1f},	   // another track at once
		{A, INTRO, B, INTRO, false, 1.1f}, // another track after the outro (the intro's loop is ambient)
		{A, AMB, A, AMB, false, 0.3f},	   // the same loop
		{A, AMB, A, TEN, false, 0.5f},	   // another loop: the transition's fade-in
		{A, AMB, A, AOUT, true, 0.9f},	   // from a loop to the outro
		{A, A2T, A, TEN, true, 0.7f},	   // from a transition at once
		{A, A2T, A, TEN, false, 0.6f},	   // from a transition at its end
	};
	for (const Case& c : axCases)
		EXPECT_FLOAT_EQ(MMS::GetFadeTime(c.m_xFrom, c.m_eFrom, c.m_xTo, c.m_eTo, c.m_bImmediate), c.m_fFade)
			<< c.m_xFrom.m_iTrack << " " << c.m_eFrom << " -> " << c.m_xTo.m_iTrack << " " << c.m_eTo;
}

// Requests as they reach the queue: by message, again for a track queued or playing, state changes
// with the tension fallback and a cancelled transition, a stop, and the ring of 8.
TEST_F(Kelvo_MetaMusicTest, RequestsBuildTheQueue)
{
	MetaMusicChunkWriter::Track xNoAction = DemoTrack();
	xNoAction.m_xName = "quiet";
	xNoAction.m_uNameHash = Kelvo_GetHashID("quiet");
	xNoAction.m_axStates[ACT] = S(0, 0);
	ASSERT_TRUE(Load({DemoTrack(), xNoAction}));
	auto Send = [](u16 usID, std::vector<u8> auc) {
		Kelvo_Message xMsg{};
		xMsg.m_usMsgID = usID;
		xMsg.m_uDataSize = u32(auc.size());
		xMsg.m_pData = auc.data();
		MMS::HandleMessage(&xMsg);
	};
	const u32 uQuiet = Kelvo_GetHashID("quiet");
	Send(114, {u8(uQuiet >> 24), u8(uQuiet >> 16), u8(uQuiet >> 8), u8(uQuiet), 0, 0, 0});
	EXPECT_EQ(Queue(), Q({})) << "a short payload counts as none";
	Send(114, {0, 0, 0, 9, 0, 0, 0, 0});
	EXPECT_EQ(Queue(), Q({})) << "an unknown track";
	Send(114, {u8(uQuiet >> 24), u8(uQuiet >> 16), u8(uQuiet >> 8), u8(uQuiet), 0, 0, 0, 0});
	EXPECT_EQ(Queue(), Q({{1, INTRO}, {1, AMB}}));
	EXPECT_EQ(MMS::s_xLastTrackRequested.m_iTrack, 1);
	MMS::PlayTrackByIndex({1}, false);
	EXPECT_EQ(Queue(), Q({{1, INTRO}, {1, AMB}})) << "already queued";
	Send(115, {u8(ACT)});
	EXPECT_EQ(Queue(), Q({{1, INTRO}, {1, AMB}})) << "a short payload counts as none";
	Send(115, {u8(ACT), 0});
	EXPECT_EQ(Queue(), Q({{1, INTRO}, {1, A2T}, {1, TEN}})) << "no action music: tension instead";
	MMS::ChangeState(KELVO_METAMUSIC_TENSION_TO_ACTION);
	EXPECT_EQ(Queue(), Q({{1, INTRO}, {1, A2T}, {1, TEN}})) << "not a loop";

	// Playing: the track's ambient loop, asked for again, then a change and its cancellation.
	MMS::Reset();
	StartAmbient();
	EXPECT_EQ(Queue(), Q({}));
	MMS::s_fIdleTimer = 3.0f;
	MMS::PlayTrackByIndex({0}, false);
	EXPECT_EQ(Queue(), Q({})) << "the track playing in its loop";
	EXPECT_EQ(MMS::s_fIdleTimer, 0.0f);
	MMS::ChangeState(TEN);
	EXPECT_EQ(Queue(), Q({{0, A2T}, {0, TEN}}));
	EXPECT_TRUE(MMS::GetQueueEntry(0).m_bImmediate) << "from a loop the transition cuts in at the bar";
	EXPECT_FALSE(MMS::GetQueueEntry(1).m_bImmediate);
	MMS::ChangeState(AMB);
	EXPECT_EQ(Queue(), Q({})) << "back to the loop playing: the transition is cancelled";
	MMS::StopTrack(false);
	EXPECT_EQ(Queue(), Q({{0, AOUT}}));
	EXPECT_TRUE(MMS::GetQueueEntry(0).m_bImmediate);
	MMS::PlayTrackByIndex({0}, false);
	EXPECT_EQ(Queue(), Q({})) << "asked again before the outro: the outro is dropped, the loop plays on";
	for (s32 i = 0; i < 10; ++i)
		MMS::ChangeState(i % 2 ? TEN : ACT);
	EXPECT_LE(MMS::s_iQueueLength, MMS::kiQueueSize);
	MMS::StopTrack(true);
	EXPECT_EQ(Queue(), Q({}));
	EXPECT_EQ(MMS::s_xCurrentTrack.m_iTrack, -1);
	EXPECT_EQ(Kelvo_Music_System::GetCurrentTrackHash(), 0u);
}

// The intro plays once and hands over to the loop at its end; a change to tension at 9.0 s into the
// loop waits for the bar line at 12.0 s, one at 8.03 s happens at once (the 8.0 s line counts), and
// with no tempo the change is at once.
TEST_F(Kelvo_MetaMusicTest, ChangesWaitForTheBarLine)
{
	struct Case
	{
		f32 m_fBPM;
		f32 m_fAskAt;
		f32 m_fExpected;
	};
	for (const Case& c : {Case{120.0f, 9.0f, 12.0f}, Case{120.0f, 8.03f, 8.03f}, Case{0.0f, 9.0f, 9.0f}})
	{
		SCOPED_TRACE(c.m_fAskAt);
		MMS::Reset();
		MetaMusicChunkWriter::Track t = DemoTrack();
		t.m_afTempo[0] = c.m_fBPM;
		t.m_axStates[AMB] = S(1, 1);
		ASSERT_TRUE(Load({t}));
		MMS::PlayTrackByIndex({0}, false);
		Frame();
		EXPECT_TRUE(Playing("mm\\intro"));
		EXPECT_FALSE(Kelvo_Music_System::IsCurrentTrackLooping());
		ASSERT_TRUE(RunUntil([] { return MMS::s_eCurrentState == AMB; }, 3.0f));
		EXPECT_TRUE(Playing("mm\\amb"));
		EXPECT_TRUE(Kelvo_Music_System::IsCurrentTrackLooping());
		ASSERT_TRUE(RunUntil([&] { return Position() >= c.m_fAskAt; }, 12.0f));
		MMS::ChangeState(TEN);
		f32 fLast = Position();
		ASSERT_TRUE(RunUntil(
			[&] {
				if (MMS::s_eCurrentState == A2T)
					return true;
				fLast = Position();
				return false;
			},
			6.0f));
		EXPECT_NEAR(fLast, c.m_fExpected, 0.04f) << "the loop's position when the transition began";
		EXPECT_TRUE(Playing("mm\\a2t"));
		ASSERT_TRUE(RunUntil([] { return MMS::s_eCurrentState == TEN; }, 2.5f));
		EXPECT_TRUE(Playing("mm\\ten"));
		EXPECT_EQ(Queue(), Q({}));
	}
}

// With a new file after each loop and three files, a loop file plays once and another of the three
// follows, chosen by the shared generator; with one file the loop's file loops.
TEST_F(Kelvo_MetaMusicTest, ANewFileAfterEachLoop)
{
	MetaMusicChunkWriter::Track t = DemoTrack();
	t.m_uFlags = Kelvo_MetaMusic::kuChooseNewFileAfterEachLoop;
	t.m_axFiles.insert(t.m_axFiles.end(), {{"mm\\a2t"}, {"mm\\out"}, {"mm\\intro"}});
	t.m_axStates[AMB] = S(7, 3);
	ASSERT_TRUE(Load({t}));
	Kelvo_Random::s_xSharedGenerator.Seed(7, 11);
	Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
	MMS::PlayTrackByIndex({0}, false);
	ASSERT_TRUE(RunUntil([] { return MMS::s_eCurrentState == AMB; }, 3.0f));
	xCopy.Next(); // the intro's draw
	const char* aszLoop[3] = {"mm\\a2t", "mm\\out", "mm\\intro"};
	for (u32 i = 0; i < 4; ++i)
	{
		SCOPED_TRACE(i);
		const char* szExpected = aszLoop[xCopy.Next() % 3];
		EXPECT_TRUE(Playing(szExpected)) << szExpected;
		EXPECT_FALSE(Kelvo_Music_System::IsCurrentTrackLooping());
		EXPECT_EQ(Queue(), Q({{0, AMB}})) << "another file of the loop follows";
		const u32 uHash = Kelvo_Music_System::GetCurrentTrackHash();
		ASSERT_TRUE(RunUntil([] { return Position() > 1.0f; }, 2.0f));
		ASSERT_TRUE(RunUntil([&] { return Position() < 1.0f || Kelvo_Music_System::GetCurrentTrackHash() != uHash; }, 2.0f));
		Frame();
	}
}

// A duration of 60 s ends the track through its outro after 60 s of game time in its loop without a
// request (a request starts the count again); 0 never does. The outro ends the music.
TEST_F(Kelvo_MetaMusicTest, TheIdleTimeoutEndsTheTrackThroughItsOutro)
{
	for (f32 fDuration : {60.0f, 0.0f})
	{
		SCOPED_TRACE(fDuration);
		MMS::Reset();
		MetaMusicChunkWriter::Track t = DemoTrack();
		t.m_fDuration = fDuration;
		ASSERT_TRUE(Load({t}));
		MMS::PlayTrackByIndex({0}, false);
		ASSERT_TRUE(RunUntil([] { return MMS::s_eCurrentState == AMB; }, 3.0f));
		Kelvo_Timers::s_fGameTime = 1.0f;
		for (u32 i = 0; i < 40; ++i)
			MMS::Update();
		MMS::ChangeState(AMB);
		for (u32 i = 0; i < 60; ++i)
			MMS::Update();
		EXPECT_EQ(Queue(), Q({})) << "60 s since the request";
		MMS::Update();
		Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
		if (fDuration == 0.0f)
		{
			EXPECT_EQ(Queue(), Q({}));
			continue;
		}
		EXPECT_EQ(Queue(), Q({{0, AOUT}}));
		ASSERT_TRUE(RunUntil([] { return MMS::s_eCurrentState == AOUT; }, 6.0f));
		EXPECT_TRUE(Playing("mm\\out"));
		ASSERT_TRUE(RunUntil([] { return MMS::s_xCurrentTrack.m_iTrack == -1; }, 3.0f));
		ASSERT_TRUE(RunUntil([] { return Kelvo_Music_System::GetNumberOfSoundHandlesUsed() == 0; }, 1.0f));
	}
}

// Two pauses and one unpause leave the music paused; the second resumes the same file. Released for
// a cutscene, the music comes back as the interrupted loop from a new file. Unpausing when nothing
// is paused changes nothing.
TEST_F(Kelvo_MetaMusicTest, PausesNestAndAReleasedLoopStartsAgain)
{
	StartAmbient();
	MMS::Pause(true);
	MMS::Pause(true);
	EXPECT_EQ(MMS::GetPauseCount(), 2);
	MMS::Unpause();
	EXPECT_EQ(MMS::GetPauseCount(), 1);
	const f32 fAt = Position();
	for (u32 i = 0; i < 30; ++i)
		Frame();
	EXPECT_EQ(Position(), fAt) << "still paused";
	MMS::Unpause();
	for (u32 i = 0; i < 30; ++i)
		Frame();
	EXPECT_GT(Position(), fAt + 0.4f);
	EXPECT_TRUE(Playing("mm\\amb"));
	MMS::Unpause();
	EXPECT_EQ(MMS::GetPauseCount(), 0);
	EXPECT_TRUE(Playing("mm\\amb"));

	MMS::Pause(false);
	MMS::PauseAndReleaseSound(true);
	EXPECT_EQ(Kelvo_Music_System::GetNumberOfSoundHandlesUsed(), 0) << "released at once";
	MMS::Unpause();
	EXPECT_EQ(Kelvo_Music_System::GetNumberOfSoundHandlesUsed(), 0);
	MMS::Unpause();
	EXPECT_EQ(MMS::s_eCurrentState, AMB);
	EXPECT_TRUE(Playing("mm\\amb"));
	EXPECT_LT(Position(), 0.1f) << "from the start of a new file";
}

// The save holds the newest queued entry (a transition's target), else the one playing; restoring
// queues it to start at once. No music saves -1 and -1; an old save's empty body, a state outside
// -1 to 12 and a track outside the list restore to silence.
TEST_F(Kelvo_MetaMusicTest, TheSavedStateRestoresIntoTheQueuedTarget)
{
	StartAmbient();
	MMS::ChangeState(TEN);
	auto Saved = [] {
		Kelvo_StaticSaveBlock xSave(256);
		Kelvo_Chunk_MetaMusic_Ingame_State::Create(xSave);
		return std::vector<u8>(xSave.GetStart() + 8 + 16, xSave.GetStart() + xSave.GetSpaceUsed());
	};
	EXPECT_EQ(Saved(), (std::vector<u8>{0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0}));
	auto Restore = [](const std::vector<u8>& auc) {
		Kelvo_Chunk_MetaMusic_Ingame_State xChunk{};
		Kelvo_BE_Cursor xCursor(auc.data(), auc.size());
		xChunk.Process(xCursor);
	};
	Restore(Saved());
	EXPECT_EQ(MMS::s_xCurrentTrack.m_iTrack, -1);
	EXPECT_EQ(Queue(), Q({{0, TEN}}));
	EXPECT_TRUE(MMS::GetQueueEntry(0).m_bImmediate);
	Frame();
	EXPECT_EQ(MMS::s_eCurrentState, TEN);
	EXPECT_TRUE(Playing("mm\\ten"));

	MMS::StopTrack(true);
	EXPECT_EQ(Saved(), (std::vector<u8>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
	for (const std::vector<u8>& auc : {std::vector<u8>{}, std::vector<u8>{0, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0, 0},
									   std::vector<u8>{0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 1},
									   std::vector<u8>{0, 0, 0, 0, 0, 0, 0, 4, 0xFF, 0xFF, 0xFF, 0xFE}})
	{
		MMS::PlayTrackByIndex({0}, false);
		Restore(auc);
		EXPECT_EQ(Queue(), Q({})) << auc.size();
		EXPECT_EQ(MMS::s_xCurrentTrack.m_iTrack, -1);
	}
}
