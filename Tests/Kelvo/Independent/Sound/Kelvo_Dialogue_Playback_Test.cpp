// Dialogue playback and the dialogue system over the real sound system and message layer: a trigger's
// event timed by its delays, placed at its speakers, with its designer messages and the finished
// message; single lines by message; the subtitle and its pages; nesting and the controller pool; the
// two handles, held and handle-less, through StopAll and a reset.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Sound/Kelvo_ActiveSoundSample.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Controller.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_PlaybackObject.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_DialogueChunkWriter.h"

namespace
{
typedef Tool_DialogueChunkWriter DialogueChunkWriter;
typedef Kelvo_Dialogue_System DS;
constexpr f32 kfFrame = 1.0f / 60.0f;
constexpr u32 kuDialoguePlaybackNone = 999, kuListener = 500, kuTrigger = 600, kuSpeaker1 = 3001, kuSpeaker2 = 3002;
constexpr u32 kuCharacter1 = 0x11, kuCharacter2 = 0x22;

u32 DialoguePlaybackHash(const char* sz) { return Kelvo_GetHashID(sz); }
Kelvo_Dialogue_Event* DialoguePlaybackFindEvent(const char* sz) { return Kelvo_Dialogue_Storage::s_xHandler.FindEvent(DialoguePlaybackHash(sz)); }
Kelvo_Dialogue_Line* DialoguePlaybackFindLine(const char* sz) { return Kelvo_Dialogue_Storage::s_xHandler.FindLine(DialoguePlaybackHash(sz)); }

DialogueChunkWriter::Line DialoguePlaybackLineOf(const char* szName, const char* szSound, const char16_t* wszText, u32 uCharacter = kuCharacter1,
			   u32 uTemplate = 0)
{
	DialogueChunkWriter::Line x;
	x.m_xName = szName;
	x.m_uSoundHash = DialoguePlaybackHash(szSound);
	x.m_xText = wszText;
	x.m_uCharacter = uCharacter;
	x.m_uTemplateHash = uTemplate;
	return x;
}

DialogueChunkWriter::Item DialoguePlaybackItem(const char* sz, s32 iType = 0, f32 fDelay = 0.0f, u32 uStart = 0, u32 uEnd = 0)
{
	return {DialoguePlaybackHash(sz), iType, fDelay, 0, uStart, uEnd, ""};
}

DialogueChunkWriter::Event DialoguePlaybackEventOf(const char* szName, s32 iType, std::vector<DialogueChunkWriter::Item> axItems)
{
	DialogueChunkWriter::Event x;
	x.m_xName = szName;
	x.m_iPlaybackType = iType;
	x.m_axItems = std::move(axItems);
	return x;
}

// A designer message block of one message with no payload to a destination.
DialogueChunkWriter::Message Designer(u32 uID, u16 usMsgID, u32 uSendTo) { return {uID, "m", 6, {{usMsgID, uSendTo, {}}}}; }

// Samples "voice_a" (180 Hz) and "voice_b" (260 Hz) of 0.3 s; a listener and the trigger as server
// entities; the two speakers as server and client twins, placed apart.
class Kelvo_DialoguePlaybackTest : public Kelvo_EntityTest
{
protected:
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		Kelvo_Timers::s_fFrameTime = Kelvo_Timers::s_fGameTime = kfFrame;
		Kelvo_Random::s_xSharedGenerator.Seed(3, 0);
		for (u32 uGuid : {kuListener, kuTrigger, kuSpeaker1, kuSpeaker2})
			new Kelvo_EntityTest_Server(uGuid, 5);
		Kelvo_Matrix_3x3 xIdentity;
		xIdentity.Identity();
		Kelvo_EntityTest_Renderable::Make(6, kuSpeaker1)->TeleportTo(Kelvo_Vector_3(4.0f, 0.0f, 1.0f), xIdentity);
		Kelvo_EntityTest_Renderable::Make(6, kuSpeaker2)->TeleportTo(Kelvo_Vector_3(-2.0f, 0.0f, 3.0f), xIdentity);
		// One listener at the origin, so that placed lines are heard.
		Kelvo_Sound_System::s_bUseAutomaticSoundCentre = false;
		Kelvo_Sound_System::s_iNumSplitScreens = 1;
		Kelvo_Sound_System::s_axSoundCentre[0] = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
		Kelvo_Sound_System::s_axSoundOrientation[0] = xIdentity;
	}
	void TearDown() override
	{
		Kelvo_Timers::s_fFrameTime = m_fSavedFrame, Kelvo_Timers::s_fGameTime = m_fSavedGame;
		Kelvo_Sound_System::s_bUseAutomaticSoundCentre = true;
		Kelvo_EntityTest::TearDown();
	}
	void Load(const std::function<void(Tool_ChunkWriter&)>& fnChunks) const
	{
		Tool_ChunkWriter w;
		fnChunks(w);
		w.Terminator();
		ASSERT_TRUE(m_xSound.LoadLevelFile(w.Data())) << m_xSound.Disc().LoadLog();
	}
	// A frame: the sound system's update (which advances the dialogue), then its sound rendered.
	static void Frame()
	{
		Kelvo_Sound_System::Update();
		Test_RenderSound(534);
	}
	// Message 128 of a trigger with its two speakers, as the client receives it.
	static void Trigger(const char* szEvent, u16 usBlock = 0xFFFF)
	{
		const std::vector<u8> aucPayload =
			Words({DialoguePlaybackHash(szEvent), 2, u32(usBlock) << 16, kuCharacter1, kuSpeaker1, kuCharacter2, kuSpeaker2});
		Receive(DS::MSG_PLAY_EVENT, aucPayload, kuTrigger);
	}
	static void Receive(u16 usID, const std::vector<u8>& aucPayload, u32 uFrom = kuDialoguePlaybackNone)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, u32(aucPayload.size()), 0, aucPayload.data());
		pxMsg->From = uFrom;
		DS::HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
	}
	// The designer messages and 124 the server entities took, as "guid:id".
	static std::vector<std::string> Messages()
	{
		std::vector<std::string> ax;
		for (const Kelvo_EntityTest_Event& rx : g_axEntityTestLog)
			if (rx.m_cWhat == 'M')
				ax.push_back(std::to_string(rx.m_uGuid) + ":" + std::to_string(rx.m_usMsgID));
		return ax;
	}
	static const Kelvo_Dialogue_Controller* Top(s32 iHandle) { return DS::GetPlaybackObject(iHandle)->m_pxFirstController; }
	static const Kelvo_ActiveSoundSample* Sound(const Kelvo_Dialogue_Controller* px)
	{
		return px ? Kelvo_Sound_System::GetActiveSound(px->m_iSoundSystemHandle) : nullptr;
	}
	static u32 Depth(const Kelvo_Dialogue_Controller* px)
	{
		u32 u = 0;
		for (; px; px = px->m_pxNextController)
			++u;
		return u;
	}

	f32 m_fSavedFrame = Kelvo_Timers::s_fFrameTime, m_fSavedGame = Kelvo_Timers::s_fGameTime;
	Test_SoundSystem m_xSound{{{300, "voice_a", 180.0f, 0.3f}, {301, "voice_b", 260.0f, 0.3f}}};
};
} // namespace

// The first line starts half a second after the start, the second a second after the first has
// ended; each sample sits at its speaker with the template's ranges and gain. The designer messages
// come in order (the first item's end message to its speaker), and the trigger hears 124 once.
TEST_F(Kelvo_DialoguePlaybackTest, ATriggersSequentialEventPlaysItsLinesAfterTheirDelaysAtTheirSpeakers)
{
	Load([](Tool_ChunkWriter& w) {
		DialogueChunkWriter::Template xVoice;
		xVoice.m_xName = "voice", xVoice.m_fGain = 0.5f, xVoice.m_fInnerRange = 2.0f, xVoice.m_fOuterRange = 20.0f;
		DialogueChunkWriter::WriteTemplate(w, xVoice);
		DialogueChunkWriter::WriteLine(w, DialoguePlaybackLineOf("first", "voice_a", u"Hello there", kuCharacter1, DialoguePlaybackHash("voice")));
		DialogueChunkWriter::WriteLine(w, DialoguePlaybackLineOf("second", "voice_b", u"Bye", kuCharacter2, DialoguePlaybackHash("voice")));
		DialogueChunkWriter::Event x = DialoguePlaybackEventOf("greet", 0, {DialoguePlaybackItem("first", 0, 0.5f, 1, 2), DialoguePlaybackItem("second", 0, 1.0f, 0, 3)});
		x.m_axMessages = {Designer(1, 201, kuListener), Designer(2, 202, 12), Designer(3, 203, kuListener),
						  Designer(4, 204, kuListener), Designer(5, 205, kuListener)};
		x.m_uInitialMessage = 4, x.m_uFinalMessage = 5;
		DialogueChunkWriter::WriteEvent(w, x);
	});
	Clear();
	Trigger("greet", 7);
	ASSERT_EQ(DS::GetNumHandlesInUse(), 1);
	EXPECT_EQ(DS::GetPlaybackObject(0)->m_usMessageBlockFromInstance, 7u);
	std::vector<u32> auFirstFrames, auSecondFrames;
	u32 uEnded = 0;
	for (u32 f = 1; f <= 180 && !uEnded; ++f)
	{
		Frame();
		const Kelvo_Dialogue_Line* pxCurrent = DS::GetCurrentDialogueLine();
		if (pxCurrent == DialoguePlaybackFindLine("first"))
			auFirstFrames.push_back(f);
		if (pxCurrent == DialoguePlaybackFindLine("second"))
			auSecondFrames.push_back(f);
		if (f == 40)
		{
			const Kelvo_ActiveSoundSample* pxSound = Sound(Top(0));
			ASSERT_NE(pxSound, nullptr);
			EXPECT_EQ(pxSound->m_x3dData.m_xPosition.x, 4.0f);
			EXPECT_EQ(pxSound->m_x3dData.m_xPosition.z, 1.0f);
			EXPECT_EQ(pxSound->m_x3dData.m_xSphericalData.m_fInnerRange, 2.0f);
			EXPECT_EQ(pxSound->m_x3dData.m_xSphericalData.m_fOuterRange, 20.0f);
			EXPECT_NEAR(pxSound->m_fVolume, 0.5f, 1e-5f);
			EXPECT_TRUE(Kelvo_Sound_System::SoundIsPlaying(Top(0)->m_iSoundSystemHandle));
		}
		if (f == 130)
		{
			const Kelvo_ActiveSoundSample* pxSound = Sound(Top(0));
			ASSERT_NE(pxSound, nullptr);
			EXPECT_EQ(pxSound->m_x3dData.m_xPosition.x, -2.0f);
		}
		if (DS::GetNumHandlesInUse() == 0)
			uEnded = f;
	}
	ASSERT_FALSE(auFirstFrames.empty());
	ASSERT_FALSE(auSecondFrames.empty());
	EXPECT_NEAR(f32(auFirstFrames.front()), 30.0f, 1.0f) << "0.5 s after the start";
	const u32 uFirstEnd = auFirstFrames.back() + 1;
	EXPECT_NEAR(f32(uFirstEnd), 30.0f + 18.0f, 2.0f) << "the 0.3 s sample";
	EXPECT_NEAR(f32(auSecondFrames.front()), f32(uFirstEnd) + 60.0f, 1.0f) << "1.0 s after the first ended";
	EXPECT_GT(uEnded, auSecondFrames.back());
	EXPECT_EQ(Messages(), (std::vector<std::string>{"500:204", "500:201", "3001:202", "500:203", "500:205", "600:124"}));
	EXPECT_EQ(Kelvo_Dialogue_Controller::GetNumInUse(), 0);
}

// A line with no length shows its subtitle a second per twelve characters, at least a second; with
// no sample it still shows for that long. A no-subtitle template plays the sample and sets no line.
// Message 74 speaks with no speaker, 75 with its sender; 80 clears the subtitle while the sample goes
// on; lines unknown or payloads too short for their hash play nothing.
TEST_F(Kelvo_DialoguePlaybackTest, SingleLinesByMessageShowTheirSubtitleForTheirDuration)
{
	Load([](Tool_ChunkWriter& w) {
		DialogueChunkWriter::Template xQuiet;
		xQuiet.m_xName = "quiet", xQuiet.m_bNoSubtitle = true;
		DialogueChunkWriter::WriteTemplate(w, xQuiet);
		DialogueChunkWriter::WriteLine(w, DialoguePlaybackLineOf("thirty", "no_such_sample", u"This line holds thirty letters"));
		DialogueChunkWriter::WriteLine(w, DialoguePlaybackLineOf("six", "no_such_sample", u"Short!"));
		DialogueChunkWriter::WriteLine(w, DialoguePlaybackLineOf("hushed", "voice_a", u"Unseen", kuCharacter1, DialoguePlaybackHash("quiet")));
		DialogueChunkWriter::WriteLine(w, DialoguePlaybackLineOf("spoken", "voice_a", u"Spoken"));
	});
	ASSERT_EQ(std::u16string(DialoguePlaybackFindLine("thirty")->m_wszText).size(), 30u);
	for (const auto& [szLine, fSeconds] : {std::pair{"thirty", 2.5f}, std::pair{"six", 1.0f}})
	{
		Receive(DS::MSG_PLAY_LINE, Words({DialoguePlaybackHash(szLine)}));
		ASSERT_EQ(DS::GetNumHandlesInUse(), 1) << szLine;
		EXPECT_EQ(DS::GetCurrentDialogueLine(), DialoguePlaybackFindLine(szLine));
		EXPECT_EQ(DS::s_fSubtitleDuration, fSeconds) << szLine;
		u32 uFrames = 0;
		while (DS::GetNumHandlesInUse() > 0 && uFrames < 400)
			Frame(), ++uFrames;
		EXPECT_NEAR(f32(uFrames), fSeconds * 60.0f, 2.0f) << szLine;
		EXPECT_EQ(DS::GetCurrentDialogueLine(), nullptr) << szLine;
	}
	Receive(DS::MSG_PLAY_LINE, Words({DialoguePlaybackHash("hushed")}));
	EXPECT_EQ(DS::GetCurrentDialogueLine(), nullptr);
	EXPECT_TRUE(Kelvo_Sound_System::SoundIsPlaying(Top(0)->m_iSoundSystemHandle));
	DS::StopAll();
	Frame();
	EXPECT_EQ(DS::GetNumHandlesInUse(), 0);

	Receive(DS::MSG_PLAY_LINE_FROM_SENDER, Words({DialoguePlaybackHash("spoken")}), kuSpeaker2);
	EXPECT_EQ(DS::s_uSpeakerGuid, kuSpeaker2);
	EXPECT_EQ(Top(0)->m_uCurrentSpeaker, kuSpeaker2);
	Receive(DS::MSG_CLEAR_SUBTITLE, {});
	EXPECT_EQ(DS::GetCurrentDialogueLine(), nullptr);
	Frame();
	EXPECT_TRUE(Kelvo_Sound_System::SoundIsPlaying(Top(0)->m_iSoundSystemHandle)) << "the sample goes on";
	for (u32 f = 0; f < 30; ++f)
		Frame();
	EXPECT_EQ(DS::GetNumHandlesInUse(), 0);
	Receive(DS::MSG_PLAY_LINE, Words({DialoguePlaybackHash("nothing_named_so")}));
	Receive(DS::MSG_PLAY_LINE, {0, 0, 0});
	Receive(DS::MSG_PLAY_LINE_FROM_SENDER, {}, kuSpeaker1);
	EXPECT_EQ(DS::GetNumHandlesInUse(), 0);
}

// "ab\ncd" over 5 s shows "ab" while the rounded share is 0 or 1, "cd" from 1.5 s (share 2 lands on
// the break, which belongs to the next page) and nothing from 4.5 s. A text starting with a break
// shows its first real line. A subtitle past its time stays current but is not drawn.
TEST_F(Kelvo_DialoguePlaybackTest, SubtitlesWithLineBreaksShowOnePageAtATime)
{
	std::vector<std::u16string> axDrawn;
	static std::vector<std::u16string>* s_paxDrawn;
	s_paxDrawn = &axDrawn;
	DS::s_pfnProjectRenderSubtitles = [](const char16_t* wsz) { s_paxDrawn->push_back(wsz); };
	Kelvo_Dialogue_Line* pxLine = new Kelvo_Dialogue_Line("paged");
	pxLine->SetText(new char16_t[6]{u'a', u'b', 10, u'c', u'd', 0});
	DS::SetCurrentDialogueLine(pxLine, kuDialoguePlaybackNone, 5.0f);
	EXPECT_TRUE(DS::s_bSplitSubtitle);
	EXPECT_EQ(DS::s_iSubtitleLength, 5);
	Kelvo_Timers::s_fGameTime = 0.25f;
	std::vector<std::u16string> axExpected;
	for (u32 i = 1; i <= 20; ++i)
	{
		const f32 fTimer = 0.25f * f32(i);
		axExpected.push_back(fTimer < 1.5f ? u"ab" : fTimer < 4.5f ? u"cd" : u"");
		DS::RenderSubtitles();
	}
	while (!axExpected.empty() && axExpected.back().empty())
		axExpected.pop_back();
	EXPECT_EQ(axDrawn, axExpected);
	EXPECT_EQ(DS::GetCurrentDialogueLine(), pxLine) << "current until its playback removes it";

	axDrawn.clear();
	pxLine->SetText(new char16_t[7]{10, u'x', u'y', 10, u'z', u'w', 0});
	DS::SetCurrentDialogueLine(pxLine, kuDialoguePlaybackNone, 6.0f);
	DS::RenderSubtitles();
	pxLine->SetText(new char16_t[5]{u'%', u'd', u'%', u's', 0});
	DS::SetCurrentDialogueLine(pxLine, kuDialoguePlaybackNone, 6.0f);
	DS::RenderSubtitles();
	EXPECT_EQ(axDrawn, (std::vector<std::u16string>{u"xy", u"%d%s"}));
	DS::s_pfnProjectRenderSubtitles = nullptr;
	delete pxLine;
	EXPECT_EQ(DS::GetCurrentDialogueLine(), nullptr);
}

// Five levels of events hold five controllers while the innermost line plays; a second such playback
// gets the other three, so its fourth-level item ends at once with its end message and its parent
// moves on. A sub-event with probability 0 is skipped without its end message. A third request while
// both playbacks run is dropped.
TEST_F(Kelvo_DialoguePlaybackTest, NestedEventsShareThePoolOfEightControllers)
{
	Load([](Tool_ChunkWriter& w) {
		DialogueChunkWriter::WriteLine(w, DialoguePlaybackLineOf("deep", "voice_a", u"Deep"));
		DialogueChunkWriter::WriteLine(w, DialoguePlaybackLineOf("after", "voice_b", u"After"));
		DialogueChunkWriter::Event x = DialoguePlaybackEventOf("n5", 0, {DialoguePlaybackItem("deep")});
		DialogueChunkWriter::WriteEvent(w, x);
		for (const char* sz : {"n4", "n3", "n2"})
		{
			DialogueChunkWriter::Event xLevel = DialoguePlaybackEventOf(sz, 0, {DialoguePlaybackItem(x.m_xName.c_str(), 1, 0.0f, 0, 9)});
			xLevel.m_axMessages = {Designer(9, 209, kuListener)};
			DialogueChunkWriter::WriteEvent(w, xLevel);
			x = xLevel;
		}
		DialogueChunkWriter::WriteEvent(w, DialoguePlaybackEventOf("n1", 0, {DialoguePlaybackItem("n2", 1), DialoguePlaybackItem("after")}));
		DialogueChunkWriter::Event xNever = DialoguePlaybackEventOf("never", 0, {DialoguePlaybackItem("deep")});
		xNever.m_ucProbability = 0;
		DialogueChunkWriter::WriteEvent(w, xNever);
		DialogueChunkWriter::Event xSkipping = DialoguePlaybackEventOf("skipping", 0, {DialoguePlaybackItem("never", 1, 0.0f, 0, 9), DialoguePlaybackItem("after", 0, 0.0f, 0, 8)});
		xSkipping.m_axMessages = {Designer(9, 209, kuListener), Designer(8, 208, kuListener)};
		DialogueChunkWriter::WriteEvent(w, xSkipping);
	});
	s32 aiHandles[3] = {-1, -1, -1};
	DS::PlayEvent(DialoguePlaybackFindEvent("n1"), kuDialoguePlaybackNone, &aiHandles[0]);
	ASSERT_EQ(aiHandles[0], 0);
	EXPECT_EQ(Depth(Top(0)), 5u);
	EXPECT_EQ(Kelvo_Dialogue_Controller::GetNumInUse(), 5);
	Clear();
	DS::PlayEvent(DialoguePlaybackFindEvent("n1"), kuDialoguePlaybackNone, &aiHandles[1]);
	ASSERT_EQ(aiHandles[1], 1);
	EXPECT_EQ(Depth(Top(1)), 3u) << "n1, n2 and n3 only";
	EXPECT_EQ(Kelvo_Dialogue_Controller::GetNumInUse(), 8);
	DS::PlayEvent(DialoguePlaybackFindEvent("n1"), kuDialoguePlaybackNone, &aiHandles[2]);
	EXPECT_EQ(aiHandles[2], -1);
	Frame();
	EXPECT_EQ(Messages(), (std::vector<std::string>{"500:209", "500:209"}))
		<< "n3's item that got no controller ends with its end message, then n2's item n3";
	EXPECT_EQ(Depth(Top(1)), 1u);
	EXPECT_EQ(Top(1)->m_uCurrentItem, 1u);
	EXPECT_EQ(Top(1)->m_pxDialogueLine, DialoguePlaybackFindLine("after")) << "n1 moved on";
	EXPECT_EQ(Depth(Top(0)), 5u);
	EXPECT_TRUE(DS::IsPlaying(0));
	DS::Stop(aiHandles[0]);
	DS::Stop(aiHandles[1]);
	EXPECT_EQ(aiHandles[0], -1);
	EXPECT_EQ(Kelvo_Dialogue_Controller::GetNumInUse(), 0);

	Clear();
	DS::PlayEvent(DialoguePlaybackFindEvent("skipping"), kuDialoguePlaybackNone, nullptr);
	Frame();
	EXPECT_EQ(DS::GetCurrentDialogueLine(), DialoguePlaybackFindLine("after")) << "the parent moved on";
	for (u32 f = 0; f < 30; ++f)
		Frame();
	EXPECT_EQ(Messages(), (std::vector<std::string>{"500:208"}));
	EXPECT_EQ(DS::GetNumHandlesInUse(), 0) << "a handle-less playback is released when it ends";
}

// StopAll stops every playback but keeps the handles a caller holds; Reset releases only the
// handle-less ones; Stop gives a held handle back. A trigger event with probability 0 never plays.
// Stopping a playback removes its subtitle and sends no finished message.
TEST_F(Kelvo_DialoguePlaybackTest, HeldHandlesSurviveStopAllAndReset)
{
	Load([](Tool_ChunkWriter& w) {
		DialogueChunkWriter::WriteLine(w, DialoguePlaybackLineOf("long", "no_such_sample", u"A long line to keep the subtitle up."));
		DialogueChunkWriter::WriteEvent(w, DialoguePlaybackEventOf("talk", 0, {DialoguePlaybackItem("long")}));
		DialogueChunkWriter::Event xNever = DialoguePlaybackEventOf("never", 0, {DialoguePlaybackItem("long")});
		xNever.m_ucProbability = 0;
		DialogueChunkWriter::WriteEvent(w, xNever);
	});
	Kelvo_Dialogue_Storage::s_xHandler.SetResetPoint();
	s32 iHeld = -1;
	DS::PlayEvent(DialoguePlaybackFindEvent("talk"), kuSpeaker1, &iHeld);
	ASSERT_EQ(iHeld, 0);
	DS::StopAll();
	EXPECT_FALSE(DS::IsPlaying(iHeld));
	EXPECT_EQ(DS::GetCurrentDialogueLine(), nullptr);
	EXPECT_EQ(DS::GetNumHandlesInUse(), 1);
	Frame();
	DS::Reset();
	EXPECT_EQ(DS::GetNumHandlesInUse(), 1) << "held through the update and the reset";
	Clear();
	Trigger("talk");
	ASSERT_EQ(DS::GetNumHandlesInUse(), 2);
	EXPECT_TRUE(DS::IsPlaying(1));
	DS::Reset();
	EXPECT_EQ(DS::GetNumHandlesInUse(), 1) << "the trigger's playback had no external handle";
	for (u32 f = 0; f < 60; ++f)
		Trigger("never");
	EXPECT_EQ(DS::GetNumHandlesInUse(), 1);
	for (u32 f = 0; f < 300; ++f)
		Frame();
	EXPECT_EQ(Messages(), std::vector<std::string>{}) << "no 124 from a stopped or unplayed trigger event";
	DS::Stop(iHeld);
	EXPECT_EQ(iHeld, -1);
	EXPECT_EQ(DS::GetNumHandlesInUse(), 0);
}

// Message 128 believes its mapping count only when the mappings fit the payload.
TEST_F(Kelvo_DialoguePlaybackTest, ATriggerMessageWhoseMappingsDoNotFitIsIgnored)
{
	Load([](Tool_ChunkWriter& w) {
		DialogueChunkWriter::WriteLine(w, DialoguePlaybackLineOf("l", "voice_a", u"L"));
		DialogueChunkWriter::WriteEvent(w, DialoguePlaybackEventOf("talk", 0, {DialoguePlaybackItem("l")}));
	});
	for (const std::vector<u8>& aucPayload :
		 {Words({DialoguePlaybackHash("talk"), 2, 0xFFFF0000, 1, 2, 3}), Words({DialoguePlaybackHash("talk"), 0x20000000, 0xFFFF0000}), Words({DialoguePlaybackHash("talk"), 0})})
		Receive(DS::MSG_PLAY_EVENT, aucPayload, kuTrigger);
	EXPECT_EQ(DS::GetNumHandlesInUse(), 0);
	Receive(DS::MSG_PLAY_EVENT, Words({DialoguePlaybackHash("talk"), 1, 0xFFFF0000, kuCharacter1, kuSpeaker1}), kuTrigger);
	ASSERT_EQ(DS::GetNumHandlesInUse(), 1);
	EXPECT_EQ(Top(0)->m_uCurrentSpeaker, kuSpeaker1);
}
