// The demo disc's dialogue in process, over the real loader, the disc's core sounds and demo level and
// the real mixer and message layer: "demo_greeting", started by message 128 from its trigger with the
// demo character's speaker, plays its first line (180 Hz) 0.5 s after the start and its second (260 Hz)
// 1.0 s after the first ends, each placed at the speaker; the second line's subtitle pages change at
// the share of its time its first page's characters take; 124 reaches the trigger once. Tovik's global
// taunt, which the game's dialogue manager finds for the demo level, plays the core's lines one by one
// and keeps its place through an in-game save; a level reset keeps the core's lines and template.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Dialogue_InGame.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Support/Test_DemoDiscSound.h"

namespace
{
typedef Kelvo_Dialogue_System DS;
typedef Kelvo_Sound_System S_DialogueEndToEnd;
constexpr f32 kfFrame = 1.0f / 60.0f;
constexpr u32 kuTrigger = 3211, kuSpeaker = 4000;
u32 H(const char* sz) { return Kelvo_GetHashID(sz); }
Kelvo_Dialogue_Handler& Store_DialogueEndToEnd() { return Kelvo_Dialogue_Storage::s_xHandler; }

// The demo disc as the build makes it: the sound system started over it (the core's template and
// lines loaded and kept) and the demo level loaded before the message layer starts (so that none of
// its entities is made); then the trigger as a test server entity and the speaker as a client one,
// 4 m to the listener's right, the listener at the origin facing +Z.
class Dialogue_EndToEnd : public Kelvo_EntityTest
{
protected:
	Dialogue_EndToEnd() { m_bLoaded = LoadKelvoFile("Envs\\Demo.wii"); }
	void SetUp() override
	{
		ASSERT_TRUE(m_bLoaded);
		ASSERT_EQ(m_xSound.Disc().LoadLog(), "");
		Kelvo_EntityTest::SetUp();
		Kelvo_Timers::s_fFrameTime = Kelvo_Timers::s_fGameTime = kfFrame;
		new Kelvo_EntityTest_Server(kuTrigger, 5);
		new Kelvo_EntityTest_Server(kuSpeaker, 5);
		Kelvo_Matrix_3x3 xIdentity;
		xIdentity.Identity();
		Kelvo_EntityTest_Renderable::Make(6, kuSpeaker)->TeleportTo(Kelvo_Vector_3(4.0f, 0.0f, 0.0f), xIdentity);
		m_iSavedSplitScreens = S_DialogueEndToEnd::s_iNumSplitScreens;
		S_DialogueEndToEnd::s_bUseAutomaticSoundCentre = false;
		S_DialogueEndToEnd::s_iNumSplitScreens = 1;
		S_DialogueEndToEnd::s_axSoundCentre[0] = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
		S_DialogueEndToEnd::s_axSoundOrientation[0] = xIdentity;
	}
	void TearDown() override
	{
		DS::s_pfnProjectRenderSubtitles = nullptr;
		Kelvo_Timers::s_fFrameTime = m_fSavedFrame, Kelvo_Timers::s_fGameTime = m_fSavedGame;
		S_DialogueEndToEnd::s_bUseAutomaticSoundCentre = true;
		S_DialogueEndToEnd::s_iNumSplitScreens = m_iSavedSplitScreens;
		// The rolls drew from the shared generators: started again as a fresh process starts them.
		Kelvo_Random::Initialise();
		Kelvo_EntityTest::TearDown();
	}

	// One frame: the sound system's update (which advances the dialogue), the subtitles drawn, then the
	// frame's sound (533 1/3 frames of sound a frame), kept.
	void Frame()
	{
		S_DialogueEndToEnd::Update();
		DS::RenderSubtitles();
		const Test_Stereo x = Test_RenderSound(533 + (++m_uFrame % 3 == 0 ? 1 : 0));
		m_xHeard.m_afLeft.insert(m_xHeard.m_afLeft.end(), x.m_afLeft.begin(), x.m_afLeft.end());
		m_xHeard.m_afRight.insert(m_xHeard.m_afRight.end(), x.m_afRight.begin(), x.m_afRight.end());
	}
	// The trigger's 128: the event and its one speaker, no message block.
	static void Trigger(const char* szEvent)
	{
		const std::vector<u8> aucPayload = Words({H(szEvent), 1, 0xFFFFu << 16, H("demo_walker"), kuSpeaker});
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(DS::MSG_PLAY_EVENT, u32(aucPayload.size()), 0, aucPayload.data());
		pxMsg->From = kuTrigger;
		DS::HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
	}
	// The level of a tone on one side over a whole swell of the voices' tremolo (0.2 s) from a sample.
	static f32 Level(const std::vector<f32>& af, f32 fFrequency, size_t uAt)
	{
		return Test_ToneAmplitude(af, fFrequency, uAt, 6400);
	}

	Test_DemoDiscSound m_xSound;
	bool m_bLoaded = false;
	Test_Stereo m_xHeard;
	u32 m_uFrame = 0;
	f32 m_fSavedFrame = Kelvo_Timers::s_fFrameTime, m_fSavedGame = Kelvo_Timers::s_fGameTime;
	s32 m_iSavedSplitScreens = 1;
};
} // namespace

TEST_F(Dialogue_EndToEnd, TheGreetingPlaysItsLinesAtTheSpeakerAndPagesItsSubtitle)
{
	static std::vector<std::u16string>* s_paxDrawn;
	std::vector<std::u16string> axDrawn;
	s_paxDrawn = &axDrawn;
	DS::s_pfnProjectRenderSubtitles = [](const char16_t* wsz) { s_paxDrawn->push_back(wsz); };
	g_axEntityTestLog.clear();
	Trigger("demo_greeting");
	// Frame by frame: what the line being heard is, by its voice, and the subtitle page drawn.
	std::vector<u32> auFirst, auSecond;
	std::vector<std::pair<u32, std::u16string>> axPages;
	for (u32 f = 1; f <= 7 * 60; ++f)
	{
		axDrawn.clear();
		Frame();
		const Kelvo_Dialogue_Line* px = DS::GetCurrentDialogueLine();
		if (px && px == Store_DialogueEndToEnd().FindLine(H("demo_line_1")))
			auFirst.push_back(f);
		if (px && px == Store_DialogueEndToEnd().FindLine(H("demo_line_2")))
			auSecond.push_back(f);
		if (!axDrawn.empty() && (axPages.empty() || axPages.back().second != axDrawn.back()))
			axPages.emplace_back(f, axDrawn.back());
	}
	// The first line from 0.5 s for its sample's 1.5 s; the second 1.0 s after it, for 3 s.
	ASSERT_FALSE(auFirst.empty());
	ASSERT_FALSE(auSecond.empty());
	EXPECT_NEAR(f32(auFirst.front()) * kfFrame, 0.5f, 2 * kfFrame);
	EXPECT_NEAR(f32(auFirst.back() - auFirst.front() + 1) * kfFrame, 1.5f, 2 * kfFrame);
	EXPECT_NEAR(f32(auSecond.front() - auFirst.back() - 1) * kfFrame, 1.0f, 2 * kfFrame);
	EXPECT_NEAR(f32(auSecond.back() - auSecond.front() + 1) * kfFrame, 3.0f, 2 * kfFrame);
	// The pages: the first line's whole; the second's first page for 14 of its 27 characters' share
	// (rounded: from 1.5 s of its 3 s the share reaches the break), then its second.
	ASSERT_EQ(axPages.size(), 3u);
	EXPECT_EQ(axPages[0].second, u"Welcome to the demo.");
	EXPECT_EQ(axPages[1].second, u"Mind the ramp!");
	EXPECT_EQ(axPages[2].second, u"It is steep.");
	EXPECT_EQ(axPages[1].first, auSecond.front());
	EXPECT_NEAR(f32(axPages[2].first - axPages[1].first) * kfFrame, 1.5f, 2 * kfFrame);

	// Heard at the speaker, 4 m to the right: louder on the right; the template's inner range (5 m)
	// takes it whole.
	for (const auto& [u, fFrequency] : {std::pair{auFirst.front() + 15, 180.0f}, std::pair{auSecond.front() + 60, 260.0f}})
	{
		const size_t uAt = size_t(f32(u) * 32000.0f * kfFrame);
		const f32 fLeft = Level(m_xHeard.m_afLeft, fFrequency, uAt), fRight = Level(m_xHeard.m_afRight, fFrequency, uAt);
		EXPECT_GT(fRight, 0.05f) << fFrequency;
		EXPECT_GT(fRight, 1.5f * fLeft) << fFrequency;
	}
	// 124 reached the trigger once, after the greeting.
	u32 uFinished = 0;
	for (const Kelvo_EntityTest_Event& rx : g_axEntityTestLog)
		uFinished += rx.m_cWhat == 'M' && rx.m_uGuid == kuTrigger && rx.m_usMsgID == 124;
	EXPECT_EQ(uFinished, 1u);
	EXPECT_EQ(DS::GetNumHandlesInUse(), 0);
}

// The manager names Tovik's taunt in the demo level by the global fallback; the taunt plays the core's
// two lines one by one; saved after its first play and restored after its second, the second line is
// next again. A level reset drops the level's lines and events and keeps the core's.
TEST_F(Dialogue_EndToEnd, TheGlobalTauntKeepsItsPlaceThroughASaveAndTheCoreLinesStay)
{
	char acLevel[sizeof(Vand_Settings::s_acLevelName)];
	std::memcpy(acLevel, Vand_Settings::s_acLevelName, sizeof(acLevel));
	std::snprintf(Vand_Settings::s_acLevelName, sizeof(Vand_Settings::s_acLevelName), "Envs\\Demo.wii");
	Vand_Dialogue_Manager::ResetForNewLevel();
	const u32 uTaunt = Vand_Dialogue_Manager::FindDialogueEventHashForCharacterAction("Tovik", "taunt");
	std::memcpy(Vand_Settings::s_acLevelName, acLevel, sizeof(acLevel));
	Vand_Dialogue_Manager::ResetForNewLevel();
	EXPECT_EQ(uTaunt, H("Tovik_global_taunt"));

	Kelvo_Dialogue_Event* pxTaunt = Store_DialogueEndToEnd().FindEvent(uTaunt);
	ASSERT_NE(pxTaunt, nullptr);
	EXPECT_EQ(pxTaunt->GetPlayableIndex(), 0);
	Kelvo_StaticSaveBlock xBlock(256);
	xBlock.Clear(false);
	Kelvo_Chunk_Dialogue_InGame::Create(&xBlock);
	const std::vector<u8> aucSaved(xBlock.GetStart(), xBlock.GetStart() + xBlock.GetSpaceUsed());
	EXPECT_EQ(pxTaunt->GetPlayableIndex(), 1);
	EXPECT_EQ(pxTaunt->GetPlayableIndex(), 0);
	Kelvo_Chunk_Dialogue_InGame xChunk;
	ASSERT_GT(aucSaved.size(), sizeof(xChunk));
	std::memcpy(static_cast<void*>(&xChunk), aucSaved.data(), sizeof(xChunk));
	Kelvo_BE_Cursor xBody(aucSaved.data() + sizeof(xChunk), aucSaved.size() - sizeof(xChunk));
	Store_DialogueEndToEnd().ResetInGameState();
	ASSERT_TRUE(xChunk.Process(xBody));

	// Restored behind the first play, the taunt plays its second line next: its 240 Hz heard, unplaced
	// (no speaker given), and its subtitle current.
	s32 iHandle = -1;
	DS::PlayEvent(pxTaunt, Kelvo_Entity::NO_GUID, &iHandle);
	for (u32 f = 0; f < 30; ++f)
		Frame();
	EXPECT_EQ(DS::GetCurrentDialogueLine(), Store_DialogueEndToEnd().FindLine(H("demo_taunt_2")));
	const size_t uAt = m_xHeard.m_afLeft.size() - 6400;
	EXPECT_GT(Level(m_xHeard.m_afLeft, 240.0f, uAt), 0.05f) << "the second taunt";
	EXPECT_LT(Level(m_xHeard.m_afLeft, 220.0f, uAt), 0.01f) << "not the first";
	DS::Stop(iHandle);

	S_DialogueEndToEnd::Reset();
	for (const char* sz : {"demo_taunt_1", "demo_taunt_2"})
		EXPECT_NE(Store_DialogueEndToEnd().FindLine(H(sz)), nullptr) << sz;
	EXPECT_NE(Store_DialogueEndToEnd().FindLineTemplate(H("demo_voice")), nullptr);
	for (const char* sz : {"demo_line_1", "demo_line_2"})
		EXPECT_EQ(Store_DialogueEndToEnd().FindLine(H(sz)), nullptr) << sz;
	for (const char* sz : {"demo_greeting", "Tovik_global_taunt"})
		EXPECT_EQ(Store_DialogueEndToEnd().FindEvent(H(sz)), nullptr) << sz;
}
