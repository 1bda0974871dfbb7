// Sound event data: the readers of samples, events, mappings, the mixer, phonons, shape sounds and the
// obsolete emitter chunk, version by version, with bad input refused whole; the choice rule of each
// playback type and the parameters an event fills in; and the store's trees, aliases, reset point,
// reset and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_PrimeSearch.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"
#include "Kelvo/Independent/Sound/Kelvo_ShapeSound_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Channel.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Preset.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_PlayParams.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Sample.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_VariableParams.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_SoundEventChunkWriter.h"

namespace
{
// Builds sound chunks in memory, loads them as level files into a real sound system and then
// inspects the static stores they fill. A callback writes the chunks, a terminator closes the
// bytes, and the result of the load tells whether the chunks were accepted. Loads within one test
// add up in the same stores, so data that is looked up by hash, such as samples and mixer
// channels, has to be loaded before the events that name it. Where random draws matter, a test
// copies the shared generator and predicts the result from the copy. The last test works without
// the fixture, because it has to hand its own core data to the sound system.
typedef Tool_SoundEventChunkWriter SoundEventChunkWriter;
typedef std::function<void(Tool_ChunkWriter&)> Chunks;

// Adds the terminator itself, so a callback writes only its chunks. The test of bad chunks cannot
// use this, since it has to patch bytes between the writing and the terminator.
std::vector<u8> File_SoundEventData(const Chunks& fnChunks)
{
	Tool_ChunkWriter x;
	fnChunks(x);
	x.Terminator();
	return x.Data();
}

// Fields not passed in keep the writer's defaults, so a test sets only what it checks. The item
// list is taken by value and moved, which lets callers pass a braced list.
SoundEventChunkWriter::Event SoundEventDataEventOf(const char* szName, s32 iType, std::vector<SoundEventChunkWriter::Item> axItems)
{
	SoundEventChunkWriter::Event x;
	x.m_xName = szName;
	x.m_iPlaybackType = iType;
	x.m_axItems = std::move(axItems);
	return x;
}

// Tests that need a sample only as a list entry or a name leave the sound hash at 0; those that
// check the sound give the hash of a tone.
SoundEventChunkWriter::Sample SampleOf(const char* szName, u32 uSoundHash = 0)
{
	SoundEventChunkWriter::Sample x;
	x.m_xName = szName;
	x.m_uSoundHash = uSoundHash;
	return x;
}

// The second value of an item tells the reader which store its hash belongs to: 0 for a sample, 1
// for an event.
SoundEventChunkWriter::Item S_SoundEventData(const char* szName) { return {Kelvo_GetHashID(szName), 0}; }
SoundEventChunkWriter::Item E_SoundEventData(const char* szName) { return {Kelvo_GetHashID(szName), 1}; }

// Returns null for a name that is not stored, which is how the tests show that something was
// refused or deleted. An alias is found here too and gives the event it points at.
Kelvo_Sound_Event* SoundEventDataFindEvent(const char* szName)
{
	return Kelvo_Sound_Event_Storage::s_xHandler.FindEvent(Kelvo_GetHashID(szName));
}
Kelvo_Sound_Sample* FindSample(const char* szName)
{
	return Kelvo_Sound_Event_Storage::s_xHandler.FindSample(Kelvo_GetHashID(szName));
}

// Three level samples "a", "b", "c" (the first two made of the core tone's sound).
void ThreeSamples(Tool_ChunkWriter& x)
{
	// The order matters to the tests that list these samples: "a", "b" and "c" become items 0, 1
	// and 2. Each carries the hash of the one tone in the fixture's bank.
	for (const char* sz : {"a", "b", "c"})
		SoundEventChunkWriter::WriteSample(x, SampleOf(sz, Kelvo_GetHashID("tone")));
}

// The shape-sound store accepts one chunk and silently ignores the next, so entries left by
// another test would block the chunk under test. The constructor body runs after the sound system
// member is built, and the destructor body before it is destroyed, so both resets happen while
// that system exists.
class Kelvo_SoundEventDataTest : public ::testing::Test
{
protected:
	Kelvo_SoundEventDataTest() { Kelvo_ShapeSound_System::Reset(); }
	~Kelvo_SoundEventDataTest() override { Kelvo_ShapeSound_System::Reset(); }
	// False means that a chunk was refused with a message. True does not prove that everything was
	// kept: a second mixer, a second shape-sound chunk or a mapping to an unknown event is dropped
	// and the load still succeeds.
	bool Load(const Chunks& fnChunks) const { return m_xSound.LoadLevelFile(File_SoundEventData(fnChunks)); }
	::testing::AssertionResult Refused(const char* szChunk, const char* szWhy) const
	{
		// Looks at the last log line only, so it has to be called right after the load it asks
		// about, before another one writes to the log.
		return m_xSound.Disc().LastLogLineHas(std::string("chunk ") + szChunk + " refused", {szWhy});
	}

	// The bank holds one tone with ID 300. A sample with the hash of "tone" resolves to that ID,
	// and a hash the bank does not have resolves to 0.
	Test_SoundSystem m_xSound{{{300, "tone", 440.0f, 0.2f}}};
};
} // namespace

TEST_F(Kelvo_SoundEventDataTest, SamplesOfEveryVersionTakeTheSixthFieldAsTheirVolume)
{
	// Each version gets a name of its own, "s0" to "s3", because the samples stay in the store and
	// a second one of the same name would be refused.
	for (s32 iVersion = 0; iVersion <= 3; ++iVersion)
	{
		SoundEventChunkWriter::Sample x = SampleOf(("s" + std::to_string(iVersion)).c_str(), Kelvo_GetHashID("tone"));
		// The two volumes differ, 0.2 and 0.8, so that a reader taking the wrong one of the two
		// fields is caught by the check for 0.8.
		x.m_fUnusedVolume = 0.2f, x.m_fVolume = 0.8f, x.m_fPitch = 1.5f, x.m_bLooping = true, x.m_iVersion = iVersion;
		ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteSample(w, x); })) << iVersion;
		const Kelvo_Sound_Sample* pxSample = FindSample(x.m_xName.c_str());
		ASSERT_NE(pxSample, nullptr) << iVersion;
		EXPECT_EQ(pxSample->m_fVolume, 0.8f);
		EXPECT_EQ(pxSample->m_fPitch, 1.5f);
		EXPECT_TRUE(pxSample->m_bLooping);
		EXPECT_EQ(pxSample->m_eSoundID, 300u);
	}
	// A sample whose sound is not in any bank still loads and can be found; it only has no sound
	// to play.
	SoundEventChunkWriter::Sample xUnknown = SampleOf("unknown_sound", 0x1234);
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteSample(w, xUnknown); }));
	EXPECT_EQ(FindSample("unknown_sound")->m_eSoundID, 0u);
	// A name taken already keeps the first sample; a later version is refused.
	SoundEventChunkWriter::Sample xAgain = SampleOf("s0");
	// The volume differs from the stored 0.8, so the check below would show 0.1 if the second
	// record had overwritten the first.
	xAgain.m_fVolume = 0.1f;
	EXPECT_FALSE(Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteSample(w, xAgain); }));
	EXPECT_EQ(FindSample("s0")->m_fVolume, 0.8f);
	SoundEventChunkWriter::Sample xLater = SampleOf("s4");
	// Version 4 is the first one past the range read in the loop above.
	xLater.m_iVersion = 4;
	EXPECT_FALSE(Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteSample(w, xLater); }));
	EXPECT_TRUE(Refused("SDSM", "version 4"));
	EXPECT_EQ(FindSample("s4"), nullptr);
}

// Version 0 has no endless byte; from 1 it follows the three flags. Unknown items are dropped in
// order; "Master" is no channel even when the mixer has one of that name; the variable block is read
// only for the variable type, and what follows it still reads right.
TEST_F(Kelvo_SoundEventDataTest, EventsReadTheirFieldsVersionByVersion)
{
	SoundEventChunkWriter::Mixer xMixer;
	// Without a real channel called "Master", the null pointer expected for "on_master" could just
	// as well come from a failed lookup.
	xMixer.m_axChannels = {{"Master", "", {}}, {"effects", "", {}}};
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) {
		SoundEventChunkWriter::WriteMixer(w, xMixer);
		ThreeSamples(w);
	}));
	for (s32 iVersion = 0; iVersion <= 4; ++iVersion)
	{
		// The unknown item stands in the middle on purpose: three written items become a list of
		// two, and "c" moves from index 2 to index 1.
		SoundEventChunkWriter::Event x = SoundEventDataEventOf(("e" + std::to_string(iVersion)).c_str(), 2, {S_SoundEventData("a"), S_SoundEventData("nothing"), S_SoundEventData("c")});
		// The endless flag is set for version 0 as well, where it has no byte in the chunk, so the
		// event has to come out without it. From version 1 the byte lies ahead of the 3D type, the
		// radii and the items, and a reader that missed it would get all of those wrong.
		x.m_iVersion = iVersion, x.m_bEndlessPlayback = true, x.m_bEventLooping = true, x.m_bPanOverride = true;
		x.m_bEnvironmentalEffects = false, x.m_i3dType = 3, x.m_fInnerRadius = 2.0f, x.m_fOuterRadius = 9.0f;
		// The numbers given to the float fields differ from one another, so two fields read in the
		// wrong order cannot pass unnoticed.
		x.m_fMinVol = 0.25f, x.m_fMaxVol = 0.5f, x.m_fPan = 0.1f, x.m_fFade = 0.2f, x.m_fPriority = 7.0f;
		x.m_xChannel = "effects";
		ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteEvent(w, x); })) << iVersion;
		const Kelvo_Sound_Event& e = *SoundEventDataFindEvent(x.m_xName.c_str());
		EXPECT_EQ(e.m_bEndlessPlayback, iVersion >= 1) << iVersion;
		ASSERT_EQ(e.m_xPlayableList.Size(), 2u);
		EXPECT_EQ(e.m_xPlayableList[0], FindSample("a"));
		EXPECT_EQ(e.m_xPlayableList[1], FindSample("c"));
		EXPECT_TRUE(e.m_bEventLooping && e.m_bPanOverride && !e.m_bEnvironmentalEffects);
		EXPECT_EQ(e.m_e3dSoundType, KELVO_SOUND_DIRECT);
		EXPECT_EQ(e.m_fInnerRadius, 2.0f);
		EXPECT_EQ(e.m_fOuterRadius, 9.0f);
		EXPECT_EQ(e.m_fMinVol, 0.25f);
		EXPECT_EQ(e.m_fMaxVol, 0.5f);
		EXPECT_EQ(e.m_xSurroundPan.m_fPan, 0.1f);
		EXPECT_EQ(e.m_xSurroundPan.m_fFade, 0.2f);
		EXPECT_EQ(e.m_fPriority, 7.0f);
		// The channel name is read near the end of the record, so a match also shows that the
		// fields before it took up the right number of bytes.
		EXPECT_EQ(e.m_pxMixingChannel, Kelvo_Sound_Mixer_System::FindChannelInternal(Kelvo_GetHashID("effects")));
		EXPECT_EQ(e.GetPlaybackType(), KELVO_PT_ONEBYONE);
	}
	SoundEventChunkWriter::Event xMaster = SoundEventDataEventOf("on_master", 4, {S_SoundEventData("a"), S_SoundEventData("b")});
	// Refers to "on_master", which is written just before it in the same load. An event has to be
	// stored before another can list it, since unknown items are dropped.
	SoundEventChunkWriter::Event xVariable = SoundEventDataEventOf("variable", 5, {S_SoundEventData("a"), E_SoundEventData("on_master")});
	// Six different values, of which the first and the last are checked below: that is enough to
	// show where the block starts and where it ends.
	const f32 afVariable[6] = {0.5f, 2.0f, 0.1f, 0.2f, 0.3f, 0.4f};
	std::copy(afVariable, afVariable + 6, xVariable.m_afVariable);
	xVariable.m_xChannel = "effects";
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) {
		SoundEventChunkWriter::WriteEvent(w, xMaster);
		SoundEventChunkWriter::WriteEvent(w, xVariable);
	}));
	EXPECT_EQ(SoundEventDataFindEvent("on_master")->m_pxMixingChannel, nullptr);
	ASSERT_NE(SoundEventDataFindEvent("on_master")->GetPrimeSearch(), nullptr) << "a CD-player event's order over its list";
	// The order covers the two items left in the list, so its size follows the list that was read.
	EXPECT_EQ(SoundEventDataFindEvent("on_master")->GetPrimeSearch()->GetMaxElements(), 2);
	const Kelvo_Sound_Event& v = *SoundEventDataFindEvent("variable");
	ASSERT_NE(v.GetVariableParams(), nullptr);
	EXPECT_EQ(v.GetVariableParams()->m_fMinInterval, 0.5f);
	EXPECT_EQ(v.GetVariableParams()->m_fMaxPitchChangeTime, 0.4f);
	EXPECT_EQ(v.m_xPlayableList[1], SoundEventDataFindEvent("on_master"));
	EXPECT_NE(v.m_pxMixingChannel, nullptr) << "the channel after the variable block";
	EXPECT_EQ(SoundEventDataFindEvent("e0")->GetVariableParams(), nullptr);
}

TEST_F(Kelvo_SoundEventDataTest, OneByOneAndRandomChooseByTheirRules)
{
	ASSERT_TRUE(Load([](Tool_ChunkWriter& w) {
		ThreeSamples(w);
		SoundEventChunkWriter::WriteEvent(w, SoundEventDataEventOf("abc", 2, {S_SoundEventData("a"), S_SoundEventData("b"), S_SoundEventData("c")}));
		SoundEventChunkWriter::WriteEvent(w, SoundEventDataEventOf("single", 4, {S_SoundEventData("a")}));
		SoundEventChunkWriter::WriteEvent(w, SoundEventDataEventOf("random", 3, {S_SoundEventData("a"), S_SoundEventData("b"), S_SoundEventData("c")}));
		// Its only item is unknown and gets dropped, which leaves an event with an empty list. The
		// event itself still loads, and playing it gives null.
		SoundEventChunkWriter::WriteEvent(w, SoundEventDataEventOf("empty", 2, {S_SoundEventData("gone")}));
	}));
	const Kelvo_Sound_Event& e = *SoundEventDataFindEvent("abc");
	std::vector<const Kelvo_Sound_Playable*> apxPlayed;
	// The index moves on before it is used. The last played item starts at 0, so four plays give
	// the indices 1, 2, 0 and 1, which are "b", "c", "a" and "b".
	for (int i = 0; i < 4; ++i)
		apxPlayed.push_back(e.GetPlayableSound());
	EXPECT_EQ(apxPlayed, (std::vector<const Kelvo_Sound_Playable*>{FindSample("b"), FindSample("c"), FindSample("a"),
																	FindSample("b")}));
	// An index passed in picks that item whatever the playback type. Index 2 is the last of three,
	// and index 3 gives null instead of wrapping round.
	EXPECT_EQ(e.GetPlayableSound(2), FindSample("c"));
	EXPECT_EQ(e.GetPlayableSound(3), nullptr);
	EXPECT_EQ(e.m_uLastPlayedItem, 1u) << "an index asked for leaves the last played item";
	// A CD-player event with one item returns it again and again. The rule against repeating an
	// item could not be met here, so the order is not consulted and its search count stays 0.
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(SoundEventDataFindEvent("single")->GetPlayableSound(), FindSample("a"));
	EXPECT_EQ(SoundEventDataFindEvent("single")->GetPrimeSearch()->GetSearches(), 0) << "a single item needs no order";
	EXPECT_EQ(SoundEventDataFindEvent("empty")->GetPlayableSound(), nullptr);
	// Random: one draw modulo the count.
	Kelvo_Random::s_xSharedGenerator.Seed(77, 0);
	// The copy is taken right after seeding, so both generators give the same numbers as long as
	// the event draws exactly as often as the test does.
	Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
	const Kelvo_Sound_Event& r = *SoundEventDataFindEvent("random");
	for (int i = 0; i < 20; ++i)
	{
		const u32 uExpected = xCopy.NextBelow(3);
		// The call without an index makes the draw. The call with an index only looks the item up;
		// if it drew a number too, the copy would fall out of step on the next round.
		EXPECT_EQ(r.GetPlayableSound(), r.GetPlayableSound(uExpected));
	}
}

// Never the same item twice in a row, never item 0 first, and every item once per cycle of the order.
TEST_F(Kelvo_SoundEventDataTest, ACDPlayerEventVisitsEveryItemOncePerCycle)
{
	ASSERT_TRUE(Load([](Tool_ChunkWriter& w) {
		for (const char* sz : {"a", "b", "c", "d", "f"})
			SoundEventChunkWriter::WriteSample(w, SampleOf(sz));
		SoundEventChunkWriter::WriteEvent(w, SoundEventDataEventOf("five", 4, {S_SoundEventData("a"), S_SoundEventData("b"), S_SoundEventData("c"), S_SoundEventData("d"), S_SoundEventData("f")}));
	}));
	// Twenty seeds give a range of different orders, and a failure names the seed and the play at
	// which it happened.
	for (u32 uSeed = 1; uSeed <= 20; ++uSeed)
	{
		Kelvo_Sound_Event& e = *SoundEventDataFindEvent("five");
		// The event is shared by all rounds, so its state has to be put back each time. Leaving
		// the type and coming back makes a new order, but the last played item has to be set to 0
		// by hand, to agree with uLast below.
		e.SetPlaybackType(KELVO_PT_ONEBYONE); // a fresh order and a fresh start
		e.SetPlaybackType(KELVO_PT_CDPLAYERRANDOM);
		e.m_uLastPlayedItem = 0;
		// Seeding comes after the type changes, so that the plays of a round depend on its seed
		// and not on what earlier rounds drew.
		Kelvo_Random::s_xSharedGenerator.Seed(s32(uSeed), 0);
		std::set<u32> auCycle;
		// Starts at 0 like the event's last played item, so the check against repeats also rejects
		// item 0 as the first play.
		u32 uLast = 0;
		int iSearches = 0;
		for (int i = 0; i < 60; ++i)
		{
			e.GetPlayableSound();
			const u32 uItem = e.m_uLastPlayedItem;
			const int iNow = e.GetPrimeSearch()->GetSearches();
			// The search count rises within a cycle and drops when the order is made anew. The set
			// has to be emptied before the insert below, because the current play already belongs
			// to the new cycle.
			if (iNow < iSearches)
				auCycle.clear(); // regenerated
			iSearches = iNow;
			// uLast is kept when the set is cleared, so this also compares the last item of one
			// cycle with the first item of the next.
			EXPECT_NE(uItem, uLast) << "seed " << uSeed << " play " << i;
			// The insert reports false when the item is in the set already, which means it came
			// twice before the order was renewed.
			EXPECT_TRUE(auCycle.insert(uItem).second) << "seed " << uSeed << " play " << i << ": twice in a cycle";
			uLast = uItem;
		}
	}
}

// Volume, pitch and delay from three draws in that order; a forced pan is averaged with the event's;
// the first channel along the way stays.
TEST_F(Kelvo_SoundEventDataTest, EventsFillInTheirParametersInFiveSteps)
{
	SoundEventChunkWriter::Mixer xMixer;
	xMixer.m_axChannels = {{"one", "", {}}, {"two", "", {}}};
	// The event has no items, because filling in the parameters uses its own ranges, pan and
	// channel and needs nothing to play.
	SoundEventChunkWriter::Event x = SoundEventDataEventOf("ranged", 2, {});
	x.m_fMinVol = 0.5f, x.m_fMaxVol = 1.0f, x.m_fMinPitch = 1.0f, x.m_fMaxPitch = 2.0f, x.m_fMinDelay = 1.0f;
	x.m_fMaxDelay = 3.0f, x.m_bPanOverride = true, x.m_fPan = 0.2f, x.m_fFade = 0.4f, x.m_xChannel = "two";
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) {
		SoundEventChunkWriter::WriteMixer(w, xMixer);
		SoundEventChunkWriter::WriteEvent(w, x);
	}));
	Kelvo_Random::s_xSharedGenerator.Seed(5, 0);
	// The expected values below are worked out from this copy. They draw in separate statements,
	// which fixes the order as volume, pitch, delay; swapping two of the checks would pair them
	// with the wrong draws.
	Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
	Kelvo_Sound_PlayParams xParams;
	// Starting values other than 1 and 0 show how each one is combined: volume multiplies and
	// delay adds. A draw of 0.5 each time would give a volume of 0.5 x 0.75 = 0.375, a pitch of
	// 1.5 and a delay of 0.25 + 1 + 1 = 2.25.
	xParams.m_fVolume = 0.5f;
	xParams.m_fDelay = 0.25f;
	SoundEventDataFindEvent("ranged")->FillInPlayParams(xParams);
	EXPECT_FLOAT_EQ(xParams.m_fVolume, 0.5f * (0.5f + 0.5f * xCopy.NextUnit()));
	EXPECT_FLOAT_EQ(xParams.m_fPitch, 1.0f + xCopy.NextUnit());
	EXPECT_FLOAT_EQ(xParams.m_fDelay, 0.25f + 1.0f + 2.0f * xCopy.NextUnit());
	EXPECT_TRUE(xParams.m_bForcedPan);
	// Nothing was forced before, so the event's own pan is taken as it is and marked as forced for
	// the steps that follow.
	EXPECT_EQ(xParams.m_xSurroundPan.m_fPan, 0.2f);
	EXPECT_EQ(xParams.m_pxMixingChannel, Kelvo_Sound_Mixer_System::FindChannelInternal(Kelvo_GetHashID("two")));
	Kelvo_Sound_PlayParams xForced;
	// Stands for parameters that an outer event has already filled in. The pan becomes (0.6 + 0.2)
	// / 2 = 0.4 and the fade (0 + 0.4) / 2 = 0.2, while channel "one" is kept over the event's
	// "two".
	xForced.m_bForcedPan = true;
	xForced.m_xSurroundPan.m_fPan = 0.6f;
	xForced.m_xSurroundPan.m_fFade = 0.0f;
	xForced.m_pxMixingChannel = Kelvo_Sound_Mixer_System::FindChannelInternal(Kelvo_GetHashID("one"));
	SoundEventDataFindEvent("ranged")->FillInPlayParams(xForced);
	EXPECT_FLOAT_EQ(xForced.m_xSurroundPan.m_fPan, 0.4f);
	EXPECT_FLOAT_EQ(xForced.m_xSurroundPan.m_fFade, 0.2f);
	EXPECT_EQ(xForced.m_pxMixingChannel, Kelvo_Sound_Mixer_System::FindChannelInternal(Kelvo_GetHashID("one")));
	// A sample multiplies volume and pitch only.
	SoundEventChunkWriter::Sample xSample = SampleOf("loud");
	xSample.m_fVolume = 0.5f, xSample.m_fPitch = 2.0f;
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteSample(w, xSample); }));
	// Starts from parameters an event has filled in, so the checks can compare before and after.
	// Multiplying by 0.5 and 2 is exact in floating point, so plain equality will do.
	Kelvo_Sound_PlayParams xSampleParams = xForced;
	FindSample("loud")->FillInPlayParams(xSampleParams);
	EXPECT_EQ(xSampleParams.m_fVolume, xForced.m_fVolume * 0.5f);
	EXPECT_EQ(xSampleParams.m_fPitch, xForced.m_fPitch * 2.0f);
	EXPECT_EQ(xSampleParams.m_fDelay, xForced.m_fDelay);
}

TEST_F(Kelvo_SoundEventDataTest, MappingsMixerShapeSoundsAndPhononsAreRead)
{
	SoundEventChunkWriter::Mixer xMixer;
	xMixer.m_fMasterVolume = 0.5f;
	// Covers the three kinds of output: "music" names none, "effects" names a channel read before
	// it, and "ui" names one that does not exist and so ends with a null output.
	xMixer.m_axChannels = {{"music", "", {0.5f}}, {"effects", "music", {}}, {"ui", "nowhere", {}}};
	xMixer.m_axChannels[0].m_xSettings.m_bIgnoreGameSpeedPitch = true;
	// The preset's master volume of 0.25 differs from the mixer's 0.5. The mixer still reports 0.5
	// after the load, so applying "Default" changes the channel settings and leaves the live
	// master volume alone.
	SoundEventChunkWriter::Preset xDefault{"Default", 0.25f, {{"effects", {0.75f}}}};
	// "quiet" has a setting for a channel the mixer lacks. That does not make the chunk bad: the
	// load succeeds and the preset can be found.
	xMixer.m_axPresets = {xDefault, {"quiet", 1.0f, {{"music", {0.125f}}, {"missing", {0.0f}}}}};
	SoundEventChunkWriter::Phonon xPhonon;
	xPhonon.m_uEventHash = Kelvo_GetHashID("abc");
	xPhonon.m_afPosition[0] = 3.0f;
	xPhonon.m_bUseCuboidFalloff = true;
	// The third side stays 0, so the largest radius is the length of (3, 4, 0), the root of 9 +
	// 16, which is 5.
	xPhonon.m_afOuterCuboid[0] = 3.0f, xPhonon.m_afOuterCuboid[1] = 4.0f;
	SoundEventChunkWriter::Phonon xUnknownEvent;
	// A phonon with an unknown event hash is kept with a null event, unlike a mapping to an
	// unknown event, which is dropped.
	xUnknownEvent.m_uGuid = 4000, xUnknownEvent.m_uEventHash = 0x5555, xUnknownEvent.m_bStartsActive = false;
	// The event is written ahead of the mapping and the phonons, because both look it up by its
	// hash.
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) {
		ThreeSamples(w);
		SoundEventChunkWriter::WriteEvent(w, SoundEventDataEventOf("abc", 2, {S_SoundEventData("a"), S_SoundEventData("b"), S_SoundEventData("c")}));
		SoundEventChunkWriter::WriteMapping(w, "alias", Kelvo_GetHashID("abc"));
		SoundEventChunkWriter::WriteMixer(w, xMixer);
		SoundEventChunkWriter::WritePhonons(w, {xPhonon, xUnknownEvent, xPhonon}, true, "tools name");
		SoundEventChunkWriter::WriteShapeSounds(w, {{0xAAAA, 3, 4}, {0xBBBB, -1, 5}});
	}));
	EXPECT_EQ(SoundEventDataFindEvent("alias"), SoundEventDataFindEvent("abc"));
	// Counts the entries that lead to the event: its own name and the alias. The event may be
	// deleted only when the last of them goes.
	EXPECT_EQ(SoundEventDataFindEvent("abc")->m_uMappingCount, 2u);
	EXPECT_TRUE(Load([](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteMapping(w, "alias2", 0x9999); })) << "dropped silently";
	EXPECT_EQ(SoundEventDataFindEvent("alias2"), nullptr);

	const Kelvo_Sound_Mixer& m = *Kelvo_Sound_Mixer_System::s_pxInstance;
	ASSERT_EQ(m.m_xChannelsArray.Size(), 3u);
	EXPECT_EQ(m.m_fMasterVolume, 0.5f);
	const Kelvo_Sound_Mixer_Channel& rxEffects = *m.m_xChannelsArray[1];
	EXPECT_EQ(rxEffects.m_uHashID, Kelvo_GetHashID("effects"));
	EXPECT_EQ(rxEffects.m_pxOutput, m.m_xChannelsArray[0]);
	EXPECT_EQ(m.m_xChannelsArray[2]->m_pxOutput, nullptr);
	EXPECT_TRUE(Kelvo_Sound_Mixer_System::IsIgnoreGameSpeedPitch(m.m_xChannelsArray[0]));
	EXPECT_FALSE(Kelvo_Sound_Mixer_System::IsIgnoreGameSpeedPitch(nullptr));
	EXPECT_EQ(rxEffects.m_xSettings.m_fVolume, 0.75f) << "\"Default\" applied after reading";
	ASSERT_TRUE(Kelvo_Sound_Mixer_System::FindPreset(Kelvo_GetHashID("quiet")));
	EXPECT_EQ(Kelvo_Sound_Mixer_System::FindPreset(Kelvo_GetHashID("Default"))->m_fMasterVolume, 0.25f);
	SoundEventChunkWriter::Mixer xSecond;
	xSecond.m_axChannels = {{"other", "", {}}};
	// A mixer is in place already, so this chunk is passed over: the load reports success, and
	// only the missing channel shows that nothing was taken from it.
	EXPECT_TRUE(Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteMixer(w, xSecond); })) << "refused silently";
	EXPECT_EQ(Kelvo_Sound_Mixer_System::FindChannelInternal(Kelvo_GetHashID("other")), nullptr);

	// 999, then 4000, then 999 again: 100000, 4000 and 100001.
	const Kelvo_Phonon* pxFirst = Kelvo_Phonon_System::s_xHandler.FindPhonon(100000);
	ASSERT_NE(pxFirst, nullptr);
	EXPECT_EQ(pxFirst->m_pxEvent, SoundEventDataFindEvent("abc"));
	EXPECT_EQ(pxFirst->m_xPosition.x, 3.0f);
	EXPECT_EQ(pxFirst->m_fLargestRadius, 5.0f) << "cuboid (3, 4, 0)";
	EXPECT_TRUE(pxFirst->m_bIsActive && pxFirst->m_bHasChanged && pxFirst->m_bShouldTrigger);
	const Kelvo_Phonon* pxUnknown = Kelvo_Phonon_System::s_xHandler.FindPhonon(4000);
	ASSERT_NE(pxUnknown, nullptr);
	EXPECT_EQ(pxUnknown->m_pxEvent, nullptr);
	EXPECT_FALSE(pxUnknown->m_bIsActive);
	EXPECT_EQ(pxUnknown->m_fLargestRadius, 30.0f);
	EXPECT_NE(Kelvo_Phonon_System::s_xHandler.FindPhonon(100001), nullptr) << "999 after 4000";

	const Kelvo_ShapeSounds* pxShape = Kelvo_ShapeSound_System::s_xHandler.m_xShapeSoundTree.GetDataByHash(0xBBBB, false);
	ASSERT_NE(pxShape, nullptr);
	EXPECT_EQ(pxShape->m_iDestroyedSound, 5);
	EXPECT_TRUE(Load([](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteShapeSounds(w, {{0xCCCC, 1, 1}}); })) << "refused silently";
	EXPECT_EQ(Kelvo_ShapeSound_System::s_xHandler.m_xShapeSoundTree.GetDataByHash(0xCCCC, false), nullptr);
	// The mapping behind the obsolete chunk is the real check. It can be read only if the reader
	// steps over exactly the length of the chunk before it.
	EXPECT_TRUE(Load([](Tool_ChunkWriter& w) {
		SoundEventChunkWriter::WriteObsoletePhonons(w);
		SoundEventChunkWriter::WriteMapping(w, "after_phon", Kelvo_GetHashID("abc"));
	})) << "read past silently";
	EXPECT_EQ(SoundEventDataFindEvent("after_phon"), SoundEventDataFindEvent("abc"));
}

TEST_F(Kelvo_SoundEventDataTest, PhononGuidsCountFrom100000AndSkipTakenOnes)
{
	// xAsk keeps the writer's default GUID of 999, which asks the reader to give out a free one.
	SoundEventChunkWriter::Phonon xAsk, x100000;
	x100000.m_uGuid = 100000;
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WritePhonons(w, {xAsk, xAsk}); }));
	EXPECT_NE(Kelvo_Phonon_System::s_xHandler.FindPhonon(100000), nullptr);
	EXPECT_NE(Kelvo_Phonon_System::s_xHandler.FindPhonon(100001), nullptr);
	// The reset empties the tree and puts the counter back as well, so the next load starts
	// counting from 100000 again.
	Kelvo_Phonon_System::Reset();
	EXPECT_EQ(Kelvo_Phonon_System::s_xHandler.m_xPhononTree.GetNumberOfNodes(), 0);
	EXPECT_EQ(Kelvo_Phonon_System::s_uNextGuid, 100000u);
	// The first record claims 100000 outright. The first request then finds that number taken and
	// gets 100001, and the second gets 100002.
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WritePhonons(w, {x100000, xAsk, xAsk}); }));
	for (u32 uGuid : {100000u, 100001u, 100002u})
		EXPECT_NE(Kelvo_Phonon_System::s_xHandler.FindPhonon(uGuid), nullptr) << uGuid;
	// A record whose GUID is taken is skipped by its length, the trailing string included, and the one
	// after it reads right.
	SoundEventChunkWriter::Phonon xTaken, xAfter;
	xTaken.m_uGuid = 100001, xTaken.m_afPosition[1] = 9.0f;
	xAfter.m_uGuid = 7, xAfter.m_afPosition[1] = 2.0f;
	// A GUID that is taken does not fail the load, unlike a sample name that is taken. The earlier
	// phonon keeps its height of 0, not 9, and the record behind the skipped one is still read at
	// the right place.
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WritePhonons(w, {xTaken, xAfter}, true, "a longer tools name"); }));
	EXPECT_EQ(Kelvo_Phonon_System::s_xHandler.FindPhonon(100001)->m_xPosition.y, 0.0f);
	ASSERT_NE(Kelvo_Phonon_System::s_xHandler.FindPhonon(7), nullptr);
	EXPECT_EQ(Kelvo_Phonon_System::s_xHandler.FindPhonon(7)->m_xPosition.y, 2.0f);
}

// Each bad chunk is refused with a line in the load log and nothing of it is kept.
TEST_F(Kelvo_SoundEventDataTest, BadChunksAreRefusedWhole)
{
	// The samples the bad events list are really there, so each event case fails for the one fault
	// it is meant to have.
	ASSERT_TRUE(Load(ThreeSamples));
	struct Case
	{
		const char* m_szWhat;
		const char* m_szChunk;
		// The callbacks capture the test's local objects by reference, so the cases are valid only
		// inside this function.
		Chunks m_fnWrite;
		u32 m_uPatchAt; // from the chunk's start; 0: no patch
		u32 m_uPatch;
	};
	SoundEventChunkWriter::Event xEvent = SoundEventDataEventOf("bad_event", 2, {S_SoundEventData("a"), S_SoundEventData("b")});
	SoundEventChunkWriter::Event xType = xEvent, x3d = xEvent, xNegativeType = xEvent;
	// 6 and 5 lie just above the highest playback type, 5, and the highest 3D type, 4, that load
	// elsewhere in these tests; -1 lies just below 0.
	xType.m_iPlaybackType = 6, x3d.m_i3dType = 5, xNegativeType.m_iPlaybackType = -1;
	SoundEventChunkWriter::Mixer xMixer;
	xMixer.m_axChannels = {{"c1", "", {}}};
	xMixer.m_axPresets = {{"Default", 1.0f, {{"c1", {0.5f}}}}};
	SoundEventChunkWriter::Sample xSample = SampleOf("bad_sample");
	// The patch offset of the sample case below counts through the layout of version 1, so the two
	// have to change together.
	xSample.m_iVersion = 1;
	// Offsets after the 16-byte header: the event's name "bad_event" takes 12 bytes, then 9 floats, the
	// type, four bools, the 3D type, two radii: the item count sits at 16 + 12 + 36 + 4 + 4 + 4 + 8.
	const u32 uEventCount = 16 + 12 + 36 + 4 + 4 + 4 + 8;
	// The mixer offsets are added up field by field. The preset count lies at 48, and the setting
	// count 16 bytes later at 64: 4 for the count itself, 8 for "Default" with its end, and 4
	// more. Names are padded to a multiple of 4, so a renamed object moves the offsets behind it.
	// The phonon and shape-sound counts come first in their bodies, at 16.
	const Case axCases[] = {
		{"an event's item count past the body", "SDEV", [&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteEvent(w, xEvent); },
		 uEventCount, 1000},
		{"an event's playback type above the range", "SDEV", [&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteEvent(w, xType); }, 0, 0},
		{"an event's playback type below the range", "SDEV", [&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteEvent(w, xNegativeType); }, 0, 0},
		{"an event's 3D type above the range", "SDEV", [&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteEvent(w, x3d); }, 0, 0},
		{"an event's name without its end", "SDEV", [&](Tool_ChunkWriter& w) {
			 // The text has 21 characters and only 20 bytes are written, so neither the last
			 // letter nor the closing zero is in the chunk, and the reader has to stop at the end
			 // of the body.
			 w.Begin("SDEV", 4).Bytes("bad_event_without_end", 20).End();
		 }, 0, 0},
		{"a sample's negative record count", "SDSM", [&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteSample(w, xSample); },
		 16 + 12 + 4 + 4 + 12 + 1 + 8 /* the bool, two empty strings */, 0xFFFFFFFF},
		{"a mixer's channel count past the body", "SDMX", [&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteMixer(w, xMixer); }, 16 + 4, 50},
		{"a mixer's preset count past the body", "SDMX", [&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteMixer(w, xMixer); },
		 16 + 4 + 4 + 4 + 4 + 12 + 4, 9},
		{"a preset's setting count past the body", "SDMX", [&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteMixer(w, xMixer); },
		 16 + 4 + 4 + 4 + 4 + 12 + 4 + 4 + 8 + 4, 7},
		{"a phonon count past the body", "SDPH", [&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WritePhonons(w, {SoundEventChunkWriter::Phonon()}); }, 16, 2},
		{"a negative phonon count", "SDPH", [&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WritePhonons(w, {SoundEventChunkWriter::Phonon()}); }, 16, 0xFFFFFFFF},
		{"a shape-sound count past the body", "SHSN", [&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteShapeSounds(w, {{1, 2, 3}}); }, 16, 2},
		{"a negative shape-sound count", "SHSN", [&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteShapeSounds(w, {{1, 2, 3}}); }, 16, 0x80000000},
	};
	for (const Case& rxCase : axCases)
	{
		Tool_ChunkWriter w;
		// The offsets in the table count from the start of the chunk, so this is added to them
		// when patching.
		const u32 uStart = w.Position();
		rxCase.m_fnWrite(w);
		if (rxCase.m_uPatchAt)
			w.PatchU32(uStart + rxCase.m_uPatchAt, rxCase.m_uPatch);
		w.Terminator();
		EXPECT_FALSE(m_xSound.LoadLevelFile(w.Data())) << rxCase.m_szWhat;
		EXPECT_TRUE(Refused(rxCase.m_szChunk, "")) << rxCase.m_szWhat;
	}
	// These checks run after all the cases and show that nothing was left behind by a chunk that
	// broke off halfway, such as a channel read before a bad preset count.
	EXPECT_EQ(SoundEventDataFindEvent("bad_event"), nullptr);
	EXPECT_EQ(FindSample("bad_sample"), nullptr);
	EXPECT_EQ(Kelvo_Sound_Mixer_System::s_pxInstance->m_xChannelsArray.Size(), 0u);
	EXPECT_EQ(Kelvo_Sound_Mixer_System::FindChannelInternal(Kelvo_GetHashID("c1")), nullptr);
	EXPECT_EQ(Kelvo_Sound_Mixer_System::FindPreset(Kelvo_GetHashID("Default")), nullptr);
	EXPECT_EQ(Kelvo_Phonon_System::s_xHandler.m_xPhononTree.GetNumberOfNodes(), 0);
	EXPECT_EQ(Kelvo_ShapeSound_System::s_xHandler.m_xShapeSoundTree.GetNumberOfNodes(), 0);
	// The good forms of the same chunks load afterwards.
	EXPECT_TRUE(Load([&](Tool_ChunkWriter& w) {
		// The same writers without a patch load well, so the refusals came from the faults alone,
		// and the refused event did not use up its name.
		SoundEventChunkWriter::WriteEvent(w, xEvent);
		SoundEventChunkWriter::WriteMixer(w, xMixer);
	}));
	EXPECT_NE(SoundEventDataFindEvent("bad_event"), nullptr);
}

// Core data (loaded before the reset point) stays through resets; the level's events, aliases and
// samples go, an event with an alias once both entries are gone.
TEST(Kelvo_SoundEventStore, AResetKeepsTheCoreDataAndShutdownEmptiesTheStore)
{
	// Handed to the constructor of the sound system, which loads it before the reset point is set;
	// that alone makes it core data.
	const std::vector<u8> aucCore = File_SoundEventData([](Tool_ChunkWriter& w) {
		SoundEventChunkWriter::WriteSample(w, SampleOf("core_sample"));
		SoundEventChunkWriter::WriteEvent(w, SoundEventDataEventOf("core_event", 2, {S_SoundEventData("core_sample")}));
	});
	Test_SoundSystem xSound(aucCore);
	Kelvo_Sound_Event_Handler& rxStore = Kelvo_Sound_Event_Storage::s_xHandler;
	ASSERT_NE(SoundEventDataFindEvent("core_event"), nullptr);
	ASSERT_TRUE(xSound.LoadLevelFile(File_SoundEventData([](Tool_ChunkWriter& w) {
		SoundEventChunkWriter::WriteSample(w, SampleOf("level_sample"));
		// The level event lists a core sample, and an alias made by the level points at a core
		// event, so the reset has to separate the two kinds of data in both directions.
		SoundEventChunkWriter::WriteEvent(w, SoundEventDataEventOf("level_event", 2, {S_SoundEventData("level_sample"), S_SoundEventData("core_sample")}));
		SoundEventChunkWriter::WriteMapping(w, "level_alias", Kelvo_GetHashID("level_event"));
		SoundEventChunkWriter::WriteMapping(w, "core_alias", Kelvo_GetHashID("core_event"));
	})));
	// A level file cannot replace a core sample either: the name is taken and the load fails.
	EXPECT_FALSE(xSound.LoadLevelFile(File_SoundEventData([](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteSample(w, SampleOf("core_sample")); })));
	EXPECT_EQ(Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(Kelvo_GetHashID("core_alias"), true),
			  SoundEventDataFindEvent("core_event"));
	EXPECT_EQ(SoundEventDataFindEvent("core_event")->m_uMappingCount, 2u);
	// The entries are "core_event", "level_event", "level_alias" and "core_alias"; an alias counts
	// like an event.
	EXPECT_EQ(rxStore.GetNumberOfEventEntries(), 4);
	Kelvo_Sound_System::Reset();
	EXPECT_EQ(SoundEventDataFindEvent("level_event"), nullptr);
	EXPECT_EQ(SoundEventDataFindEvent("level_alias"), nullptr);
	EXPECT_EQ(SoundEventDataFindEvent("core_alias"), nullptr);
	EXPECT_EQ(FindSample("level_sample"), nullptr);
	ASSERT_NE(SoundEventDataFindEvent("core_event"), nullptr);
	// The level's alias is gone and has given back its count, so only the entry under the event's
	// own name is left.
	EXPECT_EQ(SoundEventDataFindEvent("core_event")->m_uMappingCount, 1u);
	EXPECT_NE(FindSample("core_sample"), nullptr);
	EXPECT_EQ(rxStore.GetNumberOfEventEntries(), 1);
	EXPECT_EQ(rxStore.GetNumberOfSamples(), 1);
	Kelvo_Sound_Event_Storage::Shutdown();
	EXPECT_EQ(SoundEventDataFindEvent("core_event"), nullptr);
	EXPECT_EQ(FindSample("core_sample"), nullptr);
	EXPECT_EQ(rxStore.GetNumberOfEventEntries(), 0);
	// The same bytes go in again, now as a level file. This works only because the shutdown has
	// freed the names; a sample name still in use would fail the load.
	ASSERT_TRUE(xSound.LoadLevelFile(aucCore)) << "the store fills again";
	EXPECT_NE(SoundEventDataFindEvent("core_event"), nullptr);
}
