// Sound event playback and the event system over the real sound system: items started by playback
// type, sequences and looping events, the variable glide, the 3D types, volume scales and mixer
// changes; the 128 handles, held and fire-and-forget plays, endless events, and a level reset.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Sound/Kelvo_ActiveSoundSample.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Controller.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Instance.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_SoundEventChunkWriter.h"

namespace
{
// Plays events through the real sound system and steps it frame by frame, checking handles,
// controllers and active sounds on the way. PlayEvent gives out a handle, the handle leads to an
// instance, the instance to its first controllers, and each controller to a child controller or to
// a sound in the sound system. The fixture fixes the frame time and the random seed, so delays can
// be counted in frames and draws predicted from a copy of the generator. Events have to be loaded
// before they are played, and a held handle has to be given back with Stop or FinishedWithHandle.
typedef Tool_SoundEventChunkWriter SoundEventChunkWriter;
typedef Kelvo_Sound_Event_System ES;
typedef Kelvo_ActiveSoundSample A;
constexpr f32 kfFrame_SoundEventSystem = 1.0f / 60.0f;

// Lists samples only, as the 0 in each item says. A test that wants an event as an item writes
// that entry itself.
SoundEventChunkWriter::Event SoundEventSystemEventOf(const char* szName, s32 iType, std::vector<const char*> aszSamples)
{
	SoundEventChunkWriter::Event x;
	x.m_xName = szName;
	x.m_iPlaybackType = iType;
	for (const char* sz : aszSamples)
		x.m_axItems.push_back({Kelvo_GetHashID(sz), 0});
	return x;
}

const Kelvo_Sound_Event* Event(const char* szName)
{
	return Kelvo_Sound_Event_Storage::s_xHandler.FindEvent(Kelvo_GetHashID(szName));
}

// Samples "short" (0.05 s), "long" (0.3 s) and "hum" (looping) of the core tones, and "m1" to "m3",
// three more names of the short tone.
class Kelvo_SoundEventPlayTest : public ::testing::Test
{
protected:
	// The old frame time is saved by a member initialiser, which runs before this body changes it.
	// The fixed seed makes the draws the same in each run.
	Kelvo_SoundEventPlayTest()
	{
		Kelvo_Timers::s_fFrameTime = kfFrame_SoundEventSystem;
		Kelvo_Random::s_xSharedGenerator.Seed(11, 0);
	}
	~Kelvo_SoundEventPlayTest() override { Kelvo_Timers::s_fFrameTime = m_fSavedFrameTime; }

	// The first call also writes the mixer and the samples, ahead of the events that look them up.
	// Later calls must leave them out, because a sample name that is already taken makes the whole
	// load fail.
	void Load(const std::function<void(Tool_ChunkWriter&)>& fnEvents)
	{
		Tool_ChunkWriter w;
		if (!m_bLoaded)
		{
			SoundEventChunkWriter::Mixer xMixer;
			xMixer.m_axChannels = {{"half", "", {0.5f}}};
			SoundEventChunkWriter::WriteMixer(w, xMixer);
			for (const char* sz : {"short", "long", "m1", "m2", "m3"})
			{
				SoundEventChunkWriter::Sample x;
				x.m_xName = sz;
				// Only "long" begins with an l, so the other four names share the short tone.
				x.m_uSoundHash = Kelvo_GetHashID(sz[0] == 'l' ? "long_tone" : "short_tone");
				SoundEventChunkWriter::WriteSample(w, x);
			}
			SoundEventChunkWriter::Sample xHum;
			xHum.m_xName = "hum", xHum.m_uSoundHash = Kelvo_GetHashID("hum_tone"), xHum.m_bLooping = true;
			SoundEventChunkWriter::WriteSample(w, xHum);
			m_bLoaded = true;
		}
		fnEvents(w);
		w.Terminator();
		ASSERT_TRUE(m_xSound.LoadLevelFile(w.Data())) << m_xSound.Disc().LoadLog();
	}
	// A frame: the sound system's update, then its sound rendered.
	static void Frame()
	{
		Kelvo_Sound_System::Update();
		Test_RenderSound(534);
	}
	// Does not check for null, so it may be used only with a handle that is in use.
	static const Kelvo_Sound_Event_Instance& Instance(int iHandle) { return *ES::GetInstance(iHandle); }
	static const Kelvo_Sound_Event_Controller* Top(int iHandle, u32 i = 0)
	{
		return Instance(iHandle).m_apxFirstController[i];
	}
	// Gives null for a missing controller, so a test can pass on a child that may not exist.
	static const A* Sound(const Kelvo_Sound_Event_Controller* pxController)
	{
		return pxController ? Kelvo_Sound_System::GetActiveSound(pxController->m_iSoundSystemHandle) : nullptr;
	}

	f32 m_fSavedFrameTime = Kelvo_Timers::s_fFrameTime;
	bool m_bLoaded = false;
	Test_SoundSystem m_xSound{{{300, "short_tone", 440.0f, 0.05f},
							   {301, "long_tone", 440.0f, 0.3f},
							   {302, "hum_tone", 440.0f, 0.25f, true}}};
};
} // namespace

TEST_F(Kelvo_SoundEventPlayTest, SimultaneousEventsStartAtMostFourItemsAndSubEventsNest)
{
	SoundEventChunkWriter::Event xChild = SoundEventSystemEventOf("child", 2, {"m1", "m2"});
	SoundEventChunkWriter::Event xParent = SoundEventSystemEventOf("parent", 0, {"short", "long", "m1", "m2", "m3", "hum"});
	// Puts an event in the last of the six places. Only the first four items are started, so the
	// child does not play here.
	xParent.m_axItems[5] = {Kelvo_GetHashID("child"), 1};
	Load([&](Tool_ChunkWriter& w) {
		SoundEventChunkWriter::WriteEvent(w, xChild);
		SoundEventChunkWriter::WriteEvent(w, xParent);
	});
	int iHandle = -1;
	ES::PlayEvent(Event("parent"), &iHandle, nullptr, 1.0f);
	ASSERT_EQ(iHandle, 0);
	EXPECT_EQ(Kelvo_Sound_Event_Controller::GetNumberInUse(), 4) << "items 0 to 3 of six";
	for (u32 i = 0; i < 4; ++i)
		EXPECT_EQ(Top(iHandle, i)->m_uCurrentItem, i);
	EXPECT_EQ(Instance(iHandle).m_uNumPlayControllers, 4u);
	// Takes the handle by reference and sets it to -1. The controllers are freed at once, without
	// waiting for the next update.
	ES::Stop(iHandle);
	EXPECT_EQ(iHandle, -1);
	EXPECT_EQ(Kelvo_Sound_Event_Controller::GetNumberInUse(), 0);
	// An event listed in an event plays on a child controller; the parent's result passes down.
	SoundEventChunkWriter::Event xOuter = SoundEventSystemEventOf("outer", 2, {});
	xOuter.m_axItems = {{Kelvo_GetHashID("child"), 1}};
	// Equal limits make the drawn volume certain, so the child's sound can be checked against
	// exactly 0.5.
	xOuter.m_fMinVol = xOuter.m_fMaxVol = 0.5f;
	Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteEvent(w, xOuter); });
	ES::PlayEvent(Event("outer"), &iHandle, nullptr, 1.0f);
	// The outer event has its own controller at the top, and the child event hangs below it as the
	// next controller; the sound belongs to the child.
	const Kelvo_Sound_Event_Controller* pxChild = Top(iHandle)->m_apxNextController[0];
	ASSERT_NE(pxChild, nullptr);
	EXPECT_EQ(pxChild->m_pxEvent, Event("child"));
	EXPECT_FLOAT_EQ(Sound(pxChild)->m_fVolume, 0.5f);
	ES::Stop(iHandle);
}

// Each item of an all-sequential event starts after the same drawn delay.
TEST_F(Kelvo_SoundEventPlayTest, AnAllSequentialEventWaitsTheSameDelayBeforeEachItem)
{
	SoundEventChunkWriter::Event x = SoundEventSystemEventOf("sequence", 1, {"short", "m1", "m2"});
	x.m_fMinDelay = 1.0f, x.m_fMaxDelay = 2.0f;
	Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteEvent(w, x); });
	int iHandle = -1;
	ES::PlayEvent(Event("sequence"), &iHandle, nullptr, 1.0f);
	const Kelvo_Sound_Event_Controller* pxController = Top(iHandle);
	// Read before the first frame, while the remaining time is still the whole delay that was
	// drawn.
	const f32 fDelay = pxController->m_fRemainingDelayTime;
	EXPECT_GE(fDelay, 1.0f);
	EXPECT_LT(fDelay, 2.0f);
	std::vector<int> aiStartFrames;
	u32 uItem = 0;
	// The limit of about 8 seconds is enough for the slowest case: three items of at most 2 s
	// delay and 0.05 s tone take 6.15 s.
	for (int iFrame = 1; iFrame < 60 * 8 && ES::IsPlaying(iHandle); ++iFrame)
	{
		Frame();
		// The item index changes when the next item begins its wait, and at that moment the
		// remaining time is back at the full delay. Item 0 is current from the start, so only
		// items 1 and 2 are noted.
		if (pxController->m_uCurrentItem != uItem)
		{
			uItem = pxController->m_uCurrentItem;
			EXPECT_EQ(pxController->m_fRemainingDelayTime, fDelay) << "item " << uItem;
			aiStartFrames.push_back(iFrame);
		}
	}
	EXPECT_EQ(uItem, 2u);
	ASSERT_EQ(aiStartFrames.size(), 2u);
	const int iGap = aiStartFrames[1] - aiStartFrames[0];
	// With a delay of 1.5 s the gap would be about 1.55 s, or 93 frames. The tolerance of 0.1 s
	// allows for six frames of rounding to whole updates.
	EXPECT_NEAR(iGap * kfFrame_SoundEventSystem, fDelay + 0.05f, 0.1f) << "the delay and the short tone";
	EXPECT_FALSE(ES::IsPlaying(iHandle));
	ES::Stop(iHandle);
}

TEST_F(Kelvo_SoundEventPlayTest, LoopingEventsRestartByTheirType)
{
	SoundEventChunkWriter::Event xByOne = SoundEventSystemEventOf("abc", 2, {"m1", "m2", "m3"});
	xByOne.m_bEventLooping = true;
	xByOne.m_fMinVol = 0.5f; // new draws at each restart
	SoundEventChunkWriter::Event xTogether = SoundEventSystemEventOf("together", 0, {"short", "long"});
	xTogether.m_bEventLooping = true;
	Load([&](Tool_ChunkWriter& w) {
		SoundEventChunkWriter::WriteEvent(w, xByOne);
		SoundEventChunkWriter::WriteEvent(w, xTogether);
	});
	int iHandle = -1;
	ES::PlayEvent(Event("abc"), &iHandle, nullptr, 1.0f);
	// The first item has started inside PlayEvent, so it is noted before any frame runs. It is
	// item 1, since the index moves on before it is used.
	std::vector<u32> auPlayed{Event("abc")->m_uLastPlayedItem};
	std::vector<f32> afVolumes{Top(iHandle)->m_fSoundPlayVolume};
	for (int i = 0; i < 60 && auPlayed.size() < 4; ++i)
	{
		Frame();
		// A new play is noticed by its item index, which works because neighbouring items of a
		// three-item cycle always differ.
		if (Event("abc")->m_uLastPlayedItem != auPlayed.back())
		{
			auPlayed.push_back(Event("abc")->m_uLastPlayedItem);
			afVolumes.push_back(Top(iHandle)->m_fSoundPlayVolume);
		}
	}
	EXPECT_EQ(auPlayed, (std::vector<u32>{1, 2, 0, 1}));
	EXPECT_NE(afVolumes[0], afVolumes[1]);
	EXPECT_TRUE(ES::IsPlaying(iHandle));
	ES::Stop(iHandle);
	// Each item of a looping simultaneous event starts again as soon as it ends: the short one is
	// playing again while the long one still plays its first time.
	ES::PlayEvent(Event("together"), &iHandle, nullptr, 1.0f);
	// Nine frames are 0.15 s: three times the length of the short tone but only half of the long
	// one, so the short one can be playing only if it was started again.
	for (int i = 0; i < 9; ++i)
		Frame();
	EXPECT_TRUE(Top(iHandle, 0)->m_bActive);
	EXPECT_TRUE(Kelvo_Sound_System::SoundIsPlaying(Top(iHandle, 0)->m_iSoundSystemHandle)) << "restarted";
	EXPECT_TRUE(Kelvo_Sound_System::SoundIsPlaying(Top(iHandle, 1)->m_iSoundSystemHandle));
	ES::Stop(iHandle);
}

// A looping sample with a delay starts when its delay has run out.
TEST_F(Kelvo_SoundEventPlayTest, ADelayedLoopingSampleStartsAfterItsDelay)
{
	SoundEventChunkWriter::Event x = SoundEventSystemEventOf("later_hum", 2, {"hum"});
	// Equal limits give a delay of exactly 0.5 s, which is 30 frames. The checks come after 28 and
	// 32 frames, on either side of that point.
	x.m_fMinDelay = x.m_fMaxDelay = 0.5f;
	x.m_bEndlessPlayback = true;
	Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteEvent(w, x); });
	int iHandle = -1;
	ES::PlayEvent(Event("later_hum"), &iHandle, nullptr, 1.0f);
	const s32 iSound = Top(iHandle)->m_iSoundSystemHandle;
	// The sound has its handle during the wait already, so "not playing" here means that it has
	// not started, not that it is missing.
	ASSERT_NE(iSound, -1);
	EXPECT_FALSE(Kelvo_Sound_System::SoundIsPlaying(iSound));
	for (int i = 0; i < 28; ++i)
		Frame();
	EXPECT_FALSE(Kelvo_Sound_System::SoundIsPlaying(iSound)) << "still waiting";
	for (int i = 0; i < 4; ++i)
		Frame();
	EXPECT_TRUE(Kelvo_Sound_System::SoundIsPlaying(iSound));
	EXPECT_TRUE(ES::IsPlaying(iHandle));
	EXPECT_TRUE(ES::IsLooping(iHandle));
	ES::Stop(iHandle);
}

// Random position: no place, a random forced pan and fade; no-pan: placed, not panned; direct:
// neither; point: both, with the event's radii.
TEST_F(Kelvo_SoundEventPlayTest, The3DTypesPlaceAndPanTheirSounds)
{
	struct Case
	{
		s32 m_iType;
		bool m_bPlaced, m_bPanned, m_bForced;
	};
	const Case axCases[] = {{4, false, true, true}, {2, true, false, false}, {3, false, true, false}, {0, true, true, false}};
	Load([&](Tool_ChunkWriter& w) {
		for (const Case& c : axCases)
		{
			SoundEventChunkWriter::Event x = SoundEventSystemEventOf(("type" + std::to_string(c.m_iType)).c_str(), 2, {"long"});
			x.m_i3dType = c.m_iType;
			x.m_fInnerRadius = 2.0f, x.m_fOuterRadius = 8.0f;
			SoundEventChunkWriter::WriteEvent(w, x);
		}
	});
	const Kelvo_Vector_3 xPlace(1.0f, 2.0f, 3.0f);
	for (const Case& c : axCases)
	{
		// Copied just before the play, so that the copy's next numbers are the ones the play will
		// draw.
		Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
		int iHandle = -1;
		// A place is passed in for all four types, so a sound without one shows that its type
		// ignores the place.
		ES::PlayEvent(Event(("type" + std::to_string(c.m_iType)).c_str()), &iHandle, &xPlace, 1.0f);
		const A& rxSound = *Sound(Top(iHandle));
		EXPECT_EQ(rxSound.Is(A::kuUse3dVol), c.m_bPlaced) << c.m_iType;
		EXPECT_EQ(rxSound.Is(A::kuUse3dPan), c.m_bPanned) << c.m_iType;
		EXPECT_EQ(rxSound.Is(A::kuForcedPanAndFade), c.m_bForced) << c.m_iType;
		EXPECT_EQ(Top(iHandle)->m_bSoundUsesPosition, c.m_bPlaced) << c.m_iType;
		if (c.m_iType == 4)
		{
			for (int i = 0; i < 3; ++i)
				xCopy.NextUnit(); // volume, pitch, delay
			// One draw picks an angle, and the pan and fade lie on a circle of radius 0.5 around
			// the middle, so both stay between 0 and 1. A draw of 0.25 is a quarter turn and gives
			// pan 1 and fade 0.5.
			const f32 fTheta = 6.2831855f * xCopy.NextUnit();
			EXPECT_NEAR(rxSound.m_fForcedPan, 0.5f * (1.0f + std::sin(fTheta)), 1e-5f);
			EXPECT_NEAR(rxSound.m_fForcedFade, 0.5f * (1.0f + std::cos(fTheta)), 1e-5f);
		}
		if (c.m_bPlaced)
		{
			EXPECT_EQ(rxSound.m_x3dData.m_xPosition.z, 3.0f);
			EXPECT_EQ(rxSound.m_x3dData.m_xSphericalData.m_fOuterRange, 8.0f);
		}
		ES::Stop(iHandle);
	}
}

// With change times of 0 the item jumps to each new target at once; the six draws come in order.
TEST_F(Kelvo_SoundEventPlayTest, AVariableEventJumpsToItsTargetsWithoutChangeTime)
{
	SoundEventChunkWriter::Event x = SoundEventSystemEventOf("varying", 5, {"hum"});
	x.m_fMinVol = 0.2f, x.m_fMaxVol = 0.6f, x.m_fMinPitch = 0.5f, x.m_fMaxPitch = 1.5f;
	// The first two values bound the interval between targets, 0.5 to 1 s. The rest are 0, so
	// nothing glides.
	const f32 afVariable[6] = {0.5f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
	std::copy(afVariable, afVariable + 6, x.m_afVariable);
	x.m_bEndlessPlayback = true;
	Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteEvent(w, x); });
	int iHandle = -1;
	ES::PlayEvent(Event("varying"), &iHandle, nullptr, 1.0f);
	// Copied after PlayEvent, which makes draws of its own; the targets checked below are drawn in
	// the first frame.
	Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
	Frame();
	const f32 fVolume = 0.2f + 0.4f * xCopy.NextUnit();
	const f32 fInterval = 0.5f + 0.5f * xCopy.NextUnit();
	// Thrown away to keep the copy in step: one more number is drawn between the interval and the
	// pitch. With draws of 0.5 the volume would be 0.4, the interval 0.75 s and the pitch 1.
	xCopy.NextUnit();
	const f32 fPitch = 0.5f + 1.0f * xCopy.NextUnit();
	const Kelvo_Sound_Event_Controller& c = *Top(iHandle);
	EXPECT_FLOAT_EQ(c.m_fSoundPlayVolume, fVolume);
	EXPECT_FLOAT_EQ(c.m_fSoundPlayPitch, fPitch);
	EXPECT_FLOAT_EQ(Sound(&c)->m_fVolume, fVolume);
	// The next targets come when the interval has run out, again at once.
	int iFrames = 0;
	// Without a glide the volume stays exactly the same until the next target, so comparing for
	// equality works. The limit of 120 frames is twice the longest interval.
	while (c.m_fSoundPlayVolume == fVolume && iFrames < 120)
	{
		Frame();
		++iFrames;
	}
	EXPECT_NEAR(iFrames * kfFrame_SoundEventSystem, fInterval, 2 * kfFrame_SoundEventSystem);
	ES::Stop(iHandle);
}

// The scale applies at once without the channel's volume; the next mixer change brings it back.
TEST_F(Kelvo_SoundEventPlayTest, AVolumeScaleHoldsUntilTheMixerChanges)
{
	SoundEventChunkWriter::Event x = SoundEventSystemEventOf("on_half", 2, {"hum"});
	x.m_xChannel = "half";
	x.m_bEndlessPlayback = true;
	Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteEvent(w, x); });
	// Runs an update before the play, so that a mixer change left over from loading is not taken
	// for a later one.
	Frame();
	int iHandle = -1;
	ES::PlayEvent(Event("on_half"), &iHandle, nullptr, 1.0f);
	const Kelvo_Sound_Event_Controller* pxController = Top(iHandle);
	EXPECT_FLOAT_EQ(Sound(pxController)->m_fVolume, 0.5f);
	ES::SetVolumeScale(iHandle, 0.5f);
	// The value stays 0.5 but comes about differently: before it was play volume 1 x channel 0.5,
	// now it is 1 x scale 0.5. After the mixer change both count, which gives 0.25.
	EXPECT_FLOAT_EQ(Sound(pxController)->m_fVolume, 0.5f) << "play volume x scale";
	Frame();
	EXPECT_FLOAT_EQ(Sound(pxController)->m_fVolume, 0.5f) << "no mixer change";
	Kelvo_Sound_Mixer_System::MarkChanged();
	Frame();
	EXPECT_FLOAT_EQ(Sound(pxController)->m_fVolume, 0.25f);
	ES::Stop(iHandle);
}

TEST_F(Kelvo_SoundEventPlayTest, The129thHeldPlayGetsNoHandleAndAStoppedOneComesNext)
{
	Load([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteEvent(w, SoundEventSystemEventOf("blip", 2, {"short"})); });
	int aiHandles[ES::kiNumInstances];
	for (int& ri : aiHandles)
		ES::PlayEvent(Event("blip"), &ri, nullptr, 1.0f);
	for (int i = 0; i < ES::kiNumInstances; ++i)
		EXPECT_EQ(aiHandles[i], i);
	// Starts at a value that is neither -1 nor a handle expected here, so the -1 checked below
	// must have been written by the refused play.
	int iExtra = 55;
	ES::PlayEvent(Event("blip"), &iExtra, nullptr, 1.0f);
	EXPECT_EQ(iExtra, -1);
	ES::Stop(aiHandles[40]);
	EXPECT_EQ(aiHandles[40], -1);
	ES::PlayEvent(Event("blip"), &iExtra, nullptr, 1.0f);
	// With all the others in use, the one that was just freed is the only handle left to give out.
	EXPECT_EQ(iExtra, 40);
	int iNone = -1;
	ES::Stop(iNone);
	EXPECT_EQ(iNone, -1);
	ES::PlayEvent(nullptr, &iNone, nullptr, 1.0f);
	EXPECT_EQ(iNone, -1);
	EXPECT_FALSE(ES::IsPlaying(-1));
}

TEST_F(Kelvo_SoundEventPlayTest, HeldAndFireAndForgetPlaysEndAsTheirHoldersSay)
{
	SoundEventChunkWriter::Event xEndless = SoundEventSystemEventOf("endless", 2, {"hum"});
	xEndless.m_bEndlessPlayback = true;
	Load([&](Tool_ChunkWriter& w) {
		SoundEventChunkWriter::WriteEvent(w, SoundEventSystemEventOf("blip", 2, {"short"}));
		SoundEventChunkWriter::WriteEvent(w, xEndless);
	});
	ES::PlayEvent(Event("endless"), nullptr, nullptr, 1.0f);
	EXPECT_EQ(ES::GetNumberInUse(), 0) << "an endless event needs a holder";
	ES::PlayEvent(Event("blip"), nullptr, nullptr, 1.0f); // handle 0, frees itself
	int iHeld = -1, iGivenUp = -1, iEndless = -1;
	ES::PlayEvent(Event("blip"), &iHeld, nullptr, 1.0f);
	ES::PlayEvent(Event("blip"), &iGivenUp, nullptr, 1.0f);
	ES::PlayEvent(Event("endless"), &iEndless, nullptr, 1.0f);
	EXPECT_EQ(ES::GetNumberInUse(), 4);
	ES::FinishedWithHandle(iGivenUp);
	EXPECT_EQ(iGivenUp, -1);
	// The call below sets the caller's handle to -1, so a copy is needed to ask about the play
	// afterwards.
	int iEndlessCopy = iEndless;
	ES::FinishedWithHandle(iEndless);
	EXPECT_FALSE(ES::IsPlaying(iEndlessCopy)) << "an endless one stops at once";
	Frame();
	EXPECT_EQ(ES::GetNumberInUse(), 3) << "and is freed at the next update";
	// Ten frames are about 0.17 s, well past the 0.05 s of the short tone.
	for (int i = 0; i < 10; ++i)
		Frame();
	EXPECT_EQ(ES::GetNumberInUse(), 1) << "the ended one-shots free themselves, the held one stays";
	EXPECT_FALSE(ES::IsPlaying(iHeld));
	// A held play that has ended keeps its handle until its holder gives it back, so a holder that
	// forgets uses up one of the 128.
	ES::Stop(iHeld);
	EXPECT_EQ(ES::GetNumberInUse(), 0);
}

// A reset stops fire-and-forget plays and held plays of level events (their holders' handles stay and
// read not playing); a held play of a core event is left to its holder. Level events go.
TEST(Kelvo_SoundEventReset, AResetStopsWhatWouldPointAtDeletedEvents)
{
	Tool_ChunkWriter xCore;
	SoundEventChunkWriter::Sample xHum;
	xHum.m_xName = "hum", xHum.m_uSoundHash = Kelvo_GetHashID("hum_tone"), xHum.m_bLooping = true;
	SoundEventChunkWriter::WriteSample(xCore, xHum);
	SoundEventChunkWriter::Event xCoreEvent = SoundEventSystemEventOf("core_hum", 2, {"hum"});
	xCoreEvent.m_bEndlessPlayback = true;
	SoundEventChunkWriter::WriteEvent(xCore, xCoreEvent);
	xCore.Terminator();
	std::vector<u8> aucCore = Test_SoundBank({{302, "hum_tone", 440.0f, 0.25f, true}});
	// The bank and the events have to form one core file. A terminator between them would end the
	// reading before the events.
	aucCore.resize(aucCore.size() - 16); // the bank's terminator
	const std::vector<u8> aucEvents = xCore.Body();
	aucCore.insert(aucCore.end(), aucEvents.begin(), aucEvents.end());
	Test_SoundSystem xSound(aucCore);
	ASSERT_NE(Event("core_hum"), nullptr);
	Tool_ChunkWriter xLevel;
	SoundEventChunkWriter::Event xLevelEvent = SoundEventSystemEventOf("level_hum", 2, {"hum"});
	xLevelEvent.m_bEndlessPlayback = true;
	SoundEventChunkWriter::WriteEvent(xLevel, xLevelEvent);
	// Not endless, so it may be played without a holder, but its looping sample keeps it going
	// until the reset.
	SoundEventChunkWriter::WriteEvent(xLevel, SoundEventSystemEventOf("level_once", 2, {"hum"}));
	xLevel.Terminator();
	ASSERT_TRUE(xSound.LoadLevelFile(xLevel.Data()));
	int iCore = -1, iLevel = -1;
	ES::PlayEvent(Event("core_hum"), &iCore, nullptr, 1.0f);
	ES::PlayEvent(Event("level_hum"), &iLevel, nullptr, 1.0f);
	ES::PlayEvent(Event("level_once"), nullptr, nullptr, 1.0f);
	EXPECT_EQ(ES::GetNumberInUse(), 3);
	Kelvo_Sound_System::Reset();
	EXPECT_EQ(Event("level_hum"), nullptr);
	// The two left are the held plays. The stopped level play still occupies its instance, so its
	// handle cannot go to another play while the holder has it.
	EXPECT_EQ(ES::GetNumberInUse(), 2) << "the fire-and-forget play is gone";
	EXPECT_FALSE(ES::IsPlaying(iLevel));
	EXPECT_EQ(ES::GetInstance(iLevel)->GetEvent(), nullptr) << "nothing points at the deleted event";
	EXPECT_EQ(ES::GetInstance(iCore)->GetEvent(), Event("core_hum"));
	// The holder may still stop a play that the reset has ended; this is what frees its instance.
	ES::Stop(iLevel);
	ES::Stop(iCore);
	EXPECT_EQ(ES::GetNumberInUse(), 0);
}
