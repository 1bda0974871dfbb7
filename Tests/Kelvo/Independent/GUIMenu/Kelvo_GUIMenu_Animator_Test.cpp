// Animator sequences and their players: the UIAN chunk into the sequence store (the first definition
// of a name wins, bad records refused), the clock (loop, back and forth, stop, speed, once a frame),
// the key search and blend, and the animator record.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator.h"

#include <gtest/gtest.h>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Sequence.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Storage.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_GUIMenuWriter.h"

namespace
{
typedef Tool_GUIMenuWriter GUIMenuWriter;
typedef Kelvo_GUIMenu_Animator_Sequence Sequence;
typedef Kelvo_GUIMenu_Animator_Storage Storage;

// Builds a complete chunk file: Data() after the terminator is the form LoadChunkFile takes, while
// Body(), used for the pinned bytes further down, gives the records without the file header.
std::vector<u8> SequenceFile(const std::vector<GUIMenuWriter::Sequence>& axSequences)
{
	Tool_ChunkWriter xFile;
	GUIMenuWriter::WriteSequences(xFile, axSequences);
	xFile.Terminator();
	return xFile.Data();
}

// A float sequence of keys (time, value) over fDuration seconds.
GUIMenuWriter::Sequence FloatSequence(const char* szName, std::vector<std::pair<f32, f32>> axKeys, f32 fDuration, u32 uFlags)
{
	GUIMenuWriter::Sequence xSequence;
	xSequence.m_xName = szName;
	xSequence.m_uModifyType = 15;
	// Times and values go into separate arrays, so the vector and UV set tests can put several
	// floats per key into m_afValues while m_afTimes keeps one entry per key.
	for (const auto& [fTime, fValue] : axKeys)
	{
		// A key time is a fraction of the duration, not a number of seconds: with a duration of 2
		// s and keys at 0 and 1, a timer of 1.0 is half way between them and reads 0.5.
		xSequence.m_afTimes.push_back(fTime);
		xSequence.m_afValues.push_back(fValue);
	}
	xSequence.m_fDuration = fDuration;
	xSequence.m_uFlags = uFlags;
	return xSequence;
}

// The store emptied before and after; frames counted from a fresh number.
class Kelvo_GUIMenu_AnimatorTest : public ::testing::Test
{
protected:
	Kelvo_GUIMenu_AnimatorTest()
	{
		Storage::Reset();
		// The frame number and frame time are globals that the tests overwrite, so the values
		// found here are put back by the destructor.
		m_uSavedFrame = Kelvo_Timers::s_uFrameNumber;
		m_fSavedFrameTime = Kelvo_Timers::s_fFrameTime;
	}
	~Kelvo_GUIMenu_AnimatorTest() override
	{
		Storage::Reset();
		Kelvo_Timers::s_uFrameNumber = m_uSavedFrame;
		Kelvo_Timers::s_fFrameTime = m_fSavedFrameTime;
	}

	// Loads the sequences and answers the animator of the named one at the speed.
	Kelvo_GUIMenu_Animator Load(const std::vector<GUIMenuWriter::Sequence>& axSequences, const char* szName, f32 fSpeed = 1.0f)
	{
		// EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
		// returns void. After a failed load the code carries on to the lookup, which gives null
		// for a name that is not in the store.
		EXPECT_TRUE(m_xDisc.LoadChunkFile("seq.guiBE", SequenceFile(axSequences)));
		Kelvo_GUIMenu_Animator xAnimator;
		xAnimator.m_pxSequence = Storage::FindSequence(Kelvo_GetHashID(szName));
		xAnimator.m_fSpeed = fSpeed;
		return xAnimator;
	}
	// Runs frames of the given time, each asking the animator once; answers the last value.
	static f32 Run(Kelvo_GUIMenu_Animator& rxAnimator, u32 uFrames, f32 fFrameTime)
	{
		f32 fValue = 0.0f;
		for (u32 i = 0; i < uFrames; ++i)
		{
			// The number moves before the question is asked, since an animator advances its clock
			// once per frame number; without this step the later calls would repeat the first
			// value. The clock moves by frame time times speed, so 3 frames of 0.5 s at speed 2
			// add 3 s.
			++Kelvo_Timers::s_uFrameNumber;
			Kelvo_Timers::s_fFrameTime = fFrameTime;
			fValue = rxAnimator.GetFloatData();
		}
		return fValue;
	}

	Test_Disc m_xDisc;
	u32 m_uSavedFrame;
	f32 m_fSavedFrameTime;
};
} // namespace

// The timer after frames of a sequence of duration 2 s with keys 0 at 0 and 1 at 1, interpolated.
TEST_F(Kelvo_GUIMenu_AnimatorTest, ClockLoopsBouncesOrStopsAtItsEnds)
{
	// Looping wraps the timer at the duration: 5 s over 2 s leaves 1.0, and one step of -0.5 from
	// 0 lands on 1.5. Back and forth wraps at twice the duration: a timer of 3.0 is stored as it
	// is but played at 4 - 3 = 1 s, giving 0.5, while 4.5 s wraps to 0.5 and gives 0.25. With no
	// loop flag the timer is held between 0 and 2.
	const struct
	{
		const char* m_szCase;
		u32 m_uFlags;
		f32 m_fSpeed;
		u32 m_uFrames;
		f32 m_fFrameTime;
		f32 m_fTimer;
		f32 m_fValue;
	} axCases[] = {
		{"loop after 5 s", Sequence::FLAG_LOOP, 1.0f, 10, 0.5f, 1.0f, 0.5f},
		{"loop backwards one frame", Sequence::FLAG_LOOP, -1.0f, 1, 0.5f, 1.5f, 0.75f},
		{"bounce at 3 s plays backwards", Sequence::FLAG_LOOP_BACK_AND_FORTH, 1.0f, 6, 0.5f, 3.0f, 0.5f},
		{"bounce wraps at 4 s", Sequence::FLAG_LOOP_BACK_AND_FORTH, 1.0f, 9, 0.5f, 0.5f, 0.25f},
		{"no loop stops at the end", 0, 1.0f, 10, 0.5f, 2.0f, 1.0f},
		{"no loop backwards stops at 0", 0, -1.0f, 3, 0.5f, 0.0f, 0.0f},
		{"speed 0 never moves", Sequence::FLAG_LOOP, 0.0f, 5, 0.5f, 0.0f, 0.0f},
		{"speed 2 loops twice as fast", Sequence::FLAG_LOOP, 2.0f, 3, 0.5f, 1.0f, 0.5f},
	};
	for (const auto& rxCase : axCases)
	{
		// Needed for each case: the first definition of a name wins, so without the reset every
		// later case would play the flags of the first "clock".
		Storage::Reset();
		Kelvo_GUIMenu_Animator xAnimator = Load(
			{FloatSequence("clock", {{0.0f, 0.0f}, {1.0f, 1.0f}}, 2.0f, rxCase.m_uFlags | Sequence::FLAG_INTERPOLATE)},
			"clock", rxCase.m_fSpeed);
		ASSERT_NE(xAnimator.m_pxSequence, nullptr);
		const f32 fValue = Run(xAnimator, rxCase.m_uFrames, rxCase.m_fFrameTime);
		EXPECT_FLOAT_EQ(xAnimator.m_fTimer, rxCase.m_fTimer) << rxCase.m_szCase;
		EXPECT_FLOAT_EQ(fValue, rxCase.m_fValue) << rxCase.m_szCase;
	}
}

// The sequence of 1 s with keys 10 at 0.5 and 20 at 1.0, its value at timer t.
TEST_F(Kelvo_GUIMenu_AnimatorTest, KeySearchAndBlendStayWithinTheKeys)
{
	// At 0.75 the blend is (0.75 - 0.5) / (1.0 - 0.5) = 0.5, which gives 15. Without the flag the
	// last key reached supplies the value, so 0.99 still reads 10.
	const struct
	{
		u32 m_uFlags;
		f32 m_fTimer;
		f32 m_fValue;
	} axCases[] = {
		{Sequence::FLAG_INTERPOLATE, 0.2f, 10.0f}, // before the first key: the blend (-0.6) clamped to 0
		{Sequence::FLAG_INTERPOLATE, 0.75f, 15.0f},
		{Sequence::FLAG_INTERPOLATE, 1.0f, 20.0f},
		{0, 0.75f, 10.0f}, // without interpolation the value steps at each key time
		{0, 0.5f, 10.0f},
		{0, 0.99f, 10.0f},
	};
	Kelvo_GUIMenu_Animator xAnimator;
	for (const auto& rxCase : axCases)
	{
		Storage::Reset();
		// Speed 0 keeps the clock still, so the questions below cannot move the timer away from
		// the value under test.
		xAnimator = Load({FloatSequence("keys", {{0.5f, 10.0f}, {1.0f, 20.0f}}, 1.0f, rxCase.m_uFlags)}, "keys", 0.0f);
		// Set after the assignment, which leaves the timer at 0.
		xAnimator.m_fTimer = rxCase.m_fTimer;
		u32 uFrom = 9, uTo = 9;
		// Starts outside the range 0 to 1, so an Update that answered true without writing the
		// fraction would fail the check below.
		f32 fFraction = -1.0f;
		ASSERT_TRUE(xAnimator.Update(uFrom, uTo, fFraction));
		EXPECT_GE(fFraction, 0.0f);
		EXPECT_LE(fFraction, 1.0f);
		EXPECT_FLOAT_EQ(xAnimator.GetFloatData(), rxCase.m_fValue) << rxCase.m_uFlags << " at " << rxCase.m_fTimer;
	}
}

// Several readers may share one animator within a frame. If the second question moved the clock
// again, it would read 0.5 instead of 0.25.
TEST_F(Kelvo_GUIMenu_AnimatorTest, TwoReadersInOneFrameAdvanceTheClockOnce)
{
	Kelvo_GUIMenu_Animator xAnimator =
		Load({FloatSequence("fade", {{0.0f, 0.0f}, {1.0f, 1.0f}}, 1.0f, Sequence::FLAG_INTERPOLATE)}, "fade");
	++Kelvo_Timers::s_uFrameNumber;
	Kelvo_Timers::s_fFrameTime = 0.25f;
	const f32 fFirst = xAnimator.GetFloatData();
	EXPECT_FLOAT_EQ(xAnimator.GetFloatData(), fFirst);
	EXPECT_FLOAT_EQ(fFirst, 0.25f);
	EXPECT_FLOAT_EQ(xAnimator.GetDuration(), 1.0f);

	Kelvo_GUIMenu_Animator xCopy;
	// Assignment takes over the sequence but not the progress: the source stands at 0.25, while
	// the copy begins at 0 with no frame stamped.
	xCopy = xAnimator;
	EXPECT_EQ(xCopy.m_fTimer, 0.0f);
	EXPECT_EQ(xCopy.m_uFrameStamp, Kelvo_GUIMenu_Animator::NO_FRAME);
	EXPECT_EQ(xCopy.m_pxSequence, xAnimator.m_pxSequence);
}

TEST_F(Kelvo_GUIMenu_AnimatorTest, VectorAndUVSetKeysBlendComponentByComponent)
{
	// FloatSequence is called without keys just for the name, modify type, duration and flags; the
	// data type, times and values are filled in by hand.
	GUIMenuWriter::Sequence xSlide = FloatSequence("slide", {}, 2.0f, Sequence::FLAG_INTERPOLATE);
	xSlide.m_uDataType = KELVO_GUIMENU_ANIMATOR_DATA_TYPE_VECTOR2;
	xSlide.m_afTimes = {0.0f, 1.0f};
	// Two floats per key, x then y: (-100, 0) at the start and (0, 40) at the end.
	xSlide.m_afValues = {-100.0f, 0.0f, 0.0f, 40.0f};
	GUIMenuWriter::Sequence xScroll = FloatSequence("scroll", {}, 1.0f, Sequence::FLAG_INTERPOLATE);
	xScroll.m_uDataType = KELVO_GUIMENU_ANIMATOR_DATA_TYPE_UVSET;
	xScroll.m_afTimes = {0.0f, 1.0f};
	// Four floats per key in the order u0, v0, u1, v1: the first key is (0, 0) and (1, 1), the
	// second (1, 0) and (2, 1).
	xScroll.m_afValues = {0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 2.0f, 1.0f};
	Kelvo_GUIMenu_Animator xSlider = Load({xSlide, xScroll}, "slide");
	Kelvo_GUIMenu_Animator xScroller;
	// Both sequences came in with the one file, so the second animator needs no load of its own.
	// Its speed stays at the default, which the expected halves show to be 1.
	xScroller.m_pxSequence = Storage::FindSequence(Kelvo_GetHashID("scroll"));
	++Kelvo_Timers::s_uFrameNumber;
	Kelvo_Timers::s_fFrameTime = 0.5f;
	// One frame of 0.5 s is a quarter of the 2 s slide, so x is -100 + 0.25 * 100 = -75 and y is
	// 0.25 * 40 = 10. The same frame is half of the 1 s scroll, which takes u0 from 0 to 0.5 and
	// u1 from 1 to 1.5.
	const Kelvo_Vector_2 xPosition = xSlider.GetVector2Data();
	EXPECT_FLOAT_EQ(xPosition.x, -75.0f);
	EXPECT_FLOAT_EQ(xPosition.y, 10.0f);
	const Kelvo_GUIMenu_UV_Set xUV = xScroller.GetUVSetData();
	EXPECT_FLOAT_EQ(xUV.xUV0.u, 0.5f);
	EXPECT_FLOAT_EQ(xUV.xUV1.u, 1.5f);
	EXPECT_FLOAT_EQ(xUV.xUV1.v, 1.0f);

	// An animator without a sequence may be asked anything: it answers zeros and false, whatever
	// the argument.
	Kelvo_GUIMenu_Animator xNone;
	EXPECT_EQ(xNone.GetFloatData(), 0.0f);
	EXPECT_EQ(xNone.GetVector2Data().x, 0.0f);
	EXPECT_FALSE(xNone.ShouldUseAnimator(0xFFFFFFFF));
	EXPECT_FALSE(xNone.IsLooping());
	EXPECT_EQ(xNone.GetDuration(), 0.0f);
	EXPECT_TRUE(xSlider.ShouldUseAnimator(2));
	EXPECT_FALSE(xSlider.ShouldUseAnimator(4));
}

// The second "fade" is skipped whole: the sequence after it reads in step. Reset empties the store.
TEST_F(Kelvo_GUIMenu_AnimatorTest, TheFirstSequenceOfANameWinsAndResetEmptiesTheStore)
{
	// "Fade" and "fade" are one name, since the hash ignores case. This record has a different key
	// count, data type and duration from the first, so skipping it by the size of the stored one
	// would leave "after" misread.
	GUIMenuWriter::Sequence xSecond = FloatSequence("Fade", {{0.0f, 5.0f}, {0.5f, 6.0f}, {1.0f, 7.0f}}, 9.0f, 0);
	xSecond.m_uDataType = KELVO_GUIMENU_ANIMATOR_DATA_TYPE_VECTOR2;
	xSecond.m_afValues = {1, 2, 3, 4, 5, 6};
	// The returned animator is dropped; the test looks at what the load left in the store.
	Load({FloatSequence("fade", {{0.0f, 1.0f}}, 1.0f, 0), xSecond, FloatSequence("after", {{0.0f, 3.0f}}, 4.0f, 0)}, "fade");
	const Sequence* pxFade = Storage::FindSequence(Kelvo_GetHashID("fade"));
	const Sequence* pxAfter = Storage::FindSequence(Kelvo_GetHashID("after"));
	ASSERT_NE(pxFade, nullptr);
	ASSERT_NE(pxAfter, nullptr);
	EXPECT_EQ(pxFade->m_fDuration, 1.0f);
	EXPECT_EQ(pxFade->m_uNumberOfFrames, 1u);
	EXPECT_EQ(pxAfter->m_fDuration, 4.0f);
	// A repeated name is no error: the file loads, and the stored duration stays 1 rather than 8.
	EXPECT_TRUE(m_xDisc.LoadChunkFile("later.guiBE", SequenceFile({FloatSequence("fade", {{0.0f, 8.0f}}, 8.0f, 0)})));
	EXPECT_EQ(Storage::FindSequence(Kelvo_GetHashID("fade"))->m_fDuration, 1.0f);

	Storage::Reset();
	EXPECT_EQ(Storage::FindSequence(Kelvo_GetHashID("fade")), nullptr);
	EXPECT_EQ(Storage::FindSequence(Kelvo_GetHashID("after")), nullptr);
}

// Hand-checked bytes of a UIAN chunk holding "a" twice (float keys, one each).
TEST_F(Kelvo_GUIMenu_AnimatorTest, SequenceChunkIsPinnedToItsBytes)
{
	Tool_ChunkWriter xChunk;
	GUIMenuWriter::WriteSequences(xChunk, {FloatSequence("a", {{0.0f, 1.0f}}, 2.0f, Sequence::FLAG_LOOP),
							   FloatSequence("a", {{0.0f, 0.0f}}, 1.0f, 0)});
	// Each entry is 40 bytes, big-endian: the name padded to four bytes, five words, then the key
	// time, the key value, the duration (0x40000000 is 2.0f) and the flags. The second entry
	// differs in value, duration and flags, so the load below can tell which one was kept.
	const std::vector<u8> aucEntry1 = {'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 15, 0, 0, 0, 1, 0, 0, 0, 1,
									   0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x80, 0, 0, 0};
	const std::vector<u8> aucEntry2 = {'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 15, 0, 0, 0, 1, 0, 0, 0, 1,
									   0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0};
	// The tag is stored with its letters reversed. The size counts the chunk's own header: 20
	// bytes up to and including the sequence count, plus two entries of 40, make 100.
	std::vector<u8> aucExpected = {'N', 'A', 'I', 'U', 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
	aucExpected.insert(aucExpected.end(), aucEntry1.begin(), aucEntry1.end());
	aucExpected.insert(aucExpected.end(), aucEntry2.begin(), aucEntry2.end());
	EXPECT_EQ(xChunk.Body(), aucExpected);

	// Added after the comparison, so that the expected bytes cover the chunk alone.
	xChunk.Terminator();
	EXPECT_TRUE(m_xDisc.LoadChunkFile("pinned.guiBE", xChunk.Data()));
	const Sequence* pxA = Storage::FindSequence(Kelvo_GetHashID("a"));
	ASSERT_NE(pxA, nullptr);
	EXPECT_EQ(pxA->m_fDuration, 2.0f);
	EXPECT_TRUE(pxA->IsLoop());
}

// Counts and values that the chunk cannot hold or the clock cannot play end the chunk with a line in
// the load log; the entries before them stay.
TEST_F(Kelvo_GUIMenu_AnimatorTest, BadSequencesAreRefusedWithALoadLogLine)
{
	GUIMenuWriter::Sequence xTooMany = FloatSequence("many", {{0.0f, 1.0f}}, 1.0f, 0);
	// The override writes a count that differs from the one key present. At four bytes per float,
	// 0x40000000 keys make 2^32 bytes, which is 0 in 32 bits, so a size check done in 32 bits
	// would let it through.
	xTooMany.m_iCountOverride = 0x40000000;
	GUIMenuWriter::Sequence xWrapping = xTooMany;
	xWrapping.m_iCountOverride = 0xFFFFFFFF;
	GUIMenuWriter::Sequence xBadVersion = FloatSequence("v1", {{0.0f, 1.0f}}, 1.0f, 0);
	xBadVersion.m_uVersion = 1;
	const struct
	{
		const char* m_szCase;
		GUIMenuWriter::Sequence m_xSequence;
		const char* m_szLog;
	} axCases[] = {
		{"key count past the chunk", xTooMany, "keys do not fit"},
		{"key count that would wrap", xWrapping, "keys do not fit"},
		{"no keys", FloatSequence("none", {}, 1.0f, 0), "cannot play"},
		{"duration 0", FloatSequence("zero", {{0.0f, 1.0f}}, 0.0f, 0), "cannot play"},
		{"negative duration", FloatSequence("neg", {{0.0f, 1.0f}}, -1.0f, 0), "cannot play"},
		{"version 1", xBadVersion, "sequence 1 of 3 refused"},
	};
	for (const auto& rxCase : axCases)
	{
		Storage::Reset();
		// The bad record sits between two sound ones, so the checks can show that the entry before
		// it is kept and the one after it is not reached.
		const std::vector<GUIMenuWriter::Sequence> axSequences = {FloatSequence("good", {{0.0f, 1.0f}}, 1.0f, 0), rxCase.m_xSequence,
														FloatSequence("later", {{0.0f, 1.0f}}, 1.0f, 0)};
		// The log grows from case to case and several cases expect the same words, so the search
		// starts where the log ended before this load.
		const size_t uLogged = m_xDisc.LoadLog().size();
		EXPECT_FALSE(m_xDisc.LoadChunkFile("bad.guiBE", SequenceFile(axSequences))) << rxCase.m_szCase;
		EXPECT_NE(m_xDisc.LoadLog().find(rxCase.m_szLog, uLogged), std::string::npos) << rxCase.m_szCase;
		EXPECT_NE(Storage::FindSequence(Kelvo_GetHashID("good")), nullptr) << rxCase.m_szCase;
		EXPECT_EQ(Storage::FindSequence(Kelvo_GetHashID(rxCase.m_xSequence.m_xName.c_str())), nullptr) << rxCase.m_szCase;
		EXPECT_EQ(Storage::FindSequence(Kelvo_GetHashID("later")), nullptr) << rxCase.m_szCase;
	}
	GUIMenuWriter::Sequence xOne = FloatSequence("one", {{0.0f, 1.0f}}, 1.0f, 0);
	Tool_ChunkWriter xHuge;
	// A chunk with a count of 2^27 and no entries behind it.
	xHuge.Begin("UIAN").U32(0x08000000).End().Terminator();
	EXPECT_FALSE(m_xDisc.LoadChunkFile("huge.guiBE", xHuge.Data()));
	EXPECT_TRUE(m_xDisc.LastLogLineHas("huge.guiBE", {"sequences do not fit"}));
	Tool_ChunkWriter xLater;
	// The last argument is the version of the chunk itself, not of an entry as in xBadVersion. The
	// sequence is sound, so the refusal comes from the chunk's version.
	GUIMenuWriter::WriteSequences(xLater, {xOne}, 1);
	xLater.Terminator();
	EXPECT_FALSE(m_xDisc.LoadChunkFile("v1.guiBE", xLater.Data()));
	EXPECT_TRUE(m_xDisc.LastLogLineHas("v1.guiBE", {"UIAN refused", "version 1"}));
	EXPECT_EQ(Storage::FindSequence(Kelvo_GetHashID("one")), nullptr);
}

// Versions 0 and 1 (its four unknown bytes dropped); an unknown name gives no sequence; above 1 only
// the version is read.
TEST_F(Kelvo_GUIMenu_AnimatorTest, AnimatorRecordsFindTheirSequenceByName)
{
	// Stored as "Pulse" and asked for as "pulse" and "PULSE", which relies on the hash ignoring
	// case.
	Load({FloatSequence("Pulse", {{0.0f, 1.0f}}, 1.0f, Sequence::FLAG_LOOP)}, "pulse");
	Tool_ChunkWriter xRecords;
	GUIMenuWriter::WriteAnimator(xRecords, "pulse", 0.5f, 0);
	GUIMenuWriter::WriteAnimator(xRecords, "PULSE", -2.0f, 1, 0xDEADBEEF);
	GUIMenuWriter::WriteAnimator(xRecords, "missing", 3.0f, 0);
	GUIMenuWriter::WriteAnimator(xRecords, "pulse", 1.0f, 2);
	const std::vector<u8> aucBytes = xRecords.Body();
	Kelvo_Chunk_Memory_Stream xStream(static_cast<const void*>(aucBytes.data()), u32(aucBytes.size()));
	Kelvo_GUIMenu_Animator axAnimators[4];
	// The records lie back to back, so these three must be read in full for the next one to start
	// at its version word. The missing name also answers true; it just leaves the sequence null.
	for (u32 i = 0; i < 3; ++i)
		ASSERT_TRUE(axAnimators[i].ReadFromChunkStream(xStream)) << i;
	EXPECT_FALSE(axAnimators[3].ReadFromChunkStream(xStream));
	// What remains is the rest of the refused record: "pulse" with its terminator padded to 8
	// bytes, and the 4 bytes of the speed.
	EXPECT_EQ(xStream.GetBytesLeft(), 12u);
	EXPECT_EQ(axAnimators[0].m_pxSequence, Storage::FindSequence(Kelvo_GetHashID("pulse")));
	EXPECT_EQ(axAnimators[0].m_fSpeed, 0.5f);
	EXPECT_EQ(axAnimators[1].m_pxSequence, axAnimators[0].m_pxSequence);
	EXPECT_EQ(axAnimators[1].m_fSpeed, -2.0f);
	// The duration is that of playback: 1 s at speed -2 lasts 0.5 s, and the sign does not make it
	// negative.
	EXPECT_FLOAT_EQ(axAnimators[1].GetDuration(), 0.5f);
	EXPECT_TRUE(axAnimators[1].IsLooping());
	EXPECT_EQ(axAnimators[2].m_pxSequence, nullptr);
	EXPECT_EQ(axAnimators[3].m_pxSequence, nullptr);
}
