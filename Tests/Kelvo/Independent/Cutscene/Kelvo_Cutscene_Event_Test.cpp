// Cutscene events: the factory, the per-frame trigger test (time, enable groups, jumps to a time,
// animation flags and their re-arming), subtitles, the loop over several passes, and the message event
// with static message blocks on the server, on a client, after a load and through SendAllMessages.
#include "Tests/Kelvo/Independent/Cutscene/Kelvo_CutsceneTest.h"

#include <memory>
#include <typeinfo>

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AnimationChange.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Attachment.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AttachmentControl.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Beam.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_ChangeCamera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_ChangeCameraTarget.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_DepthOfField.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Fade.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_FieldOfView.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_SecondaryAnimation.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_TextureAnimation.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_LoopBack.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_NextScriptLine.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Sound.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Subtitle.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_TemplateWrapper.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Trigger.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_StaticMessageTest.h"

namespace
{
using Kelvo_CutsceneEvents = Kelvo_CutsceneTest;

// An actor whose animation flags of the last frame the test sets.
class FlagActor : public Kelvo_Cutscene_Actor
{
public:
	explicit FlagActor(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Actor(pxCutscene, TYPE_HIERARCHY) {}
	u32 GetAnimationFlagsForLastFrame() const override { return m_uFlags; }
	u32 m_uFlags = 0;
};

// Records the cutscene times at which it acted.
class TimesEvent : public Kelvo_Cutscene_Event
{
public:
	TimesEvent(Kelvo_Cutscene* pxCutscene, float fTime, int iEnableID = 0) : Kelvo_Cutscene_Event(pxCutscene, TYPE_NEXT_SCRIPT_LINE)
	{
		m_fTriggerTime = fTime;
		m_iEnableID = iEnableID;
	}
	void Trigger(Kelvo_Cutscene* pxCutscene) override
	{
		m_afActed.push_back(pxCutscene->Timer);
		Kelvo_Cutscene_Event::Trigger(pxCutscene);
	}
	std::vector<float> m_afActed;
};

template <class T> T* AddEvent(Kelvo_Cutscene* pxCutscene, T* pxEvent)
{
	pxCutscene->AddEvent(pxEvent);
	return pxEvent;
}

// Plays from the current time to fEnd in steps of 0.02 s.
void RunTo(Kelvo_Cutscene* pxCutscene, float fEnd)
{
	while (pxCutscene->Playing && pxCutscene->Timer < fEnd - 1e-4f)
		pxCutscene->Update(0.02f);
}

TEST_F(Kelvo_CutsceneEvents, FactoryMakesEveryIdAndRefusesTheRest)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("factory");
	const struct
	{
		int m_iType;
		const std::type_info& m_xClass;
	} axKinds[] = {{1, typeid(Kelvo_Cutscene_Event_TimeScale)},   {4, typeid(Kelvo_Cutscene_Event_Trigger)},
				   {5, typeid(Kelvo_Cutscene_Event_LoopBack)},    {8, typeid(Kelvo_Cutscene_Event_NextScriptLine)},
				   {13, typeid(Kelvo_Cutscene_Event_TemplateWrapper)}, {15, typeid(Kelvo_Cutscene_Event_Subtitle)},
				   {16, typeid(Kelvo_Cutscene_Event_Sound)},
				   {0, typeid(Kelvo_Cutscene_Event_AnimationChange)},
				   {2, typeid(Kelvo_Cutscene_Event_FieldOfView)},
				   {3, typeid(Kelvo_Cutscene_Event_SecondaryAnimation)},
				   {6, typeid(Kelvo_Cutscene_Event_Attachment)},
				   {7, typeid(Kelvo_Cutscene_Event_Attachment)},
				   {9, typeid(Kelvo_Cutscene_Event_Beam)},
				   {10, typeid(Kelvo_Cutscene_Event_Fade)},
				   {11, typeid(Kelvo_Cutscene_Event_Attachment)},
				   {12, typeid(Kelvo_Cutscene_Event_DepthOfField)},
				   {14, typeid(Kelvo_Cutscene_Event_TextureAnimation)},
				   {17, typeid(Kelvo_Cutscene_Event_ChangeCamera)},
				   {18, typeid(Kelvo_Cutscene_Event_ChangeCameraTarget)},
				   {19, typeid(Kelvo_Cutscene_Event_AttachmentControl)}};
	for (const auto& k : axKinds)
	{
		Kelvo_Cutscene_Event* pxEvent = Kelvo_Cutscene_Event::AllocateEvent(k.m_iType, pxCutscene);
		ASSERT_NE(pxEvent, nullptr) << k.m_iType;
		EXPECT_EQ(typeid(*pxEvent), k.m_xClass) << k.m_iType;
		EXPECT_EQ(pxEvent->m_iType, k.m_iType);
		EXPECT_EQ(pxEvent->m_pxCutscene, pxCutscene);
		EXPECT_EQ(pxEvent->m_iParentEventIndex, -1);
		EXPECT_EQ(pxEvent->m_iAnimationFlag, 1);
		EXPECT_EQ(pxEvent->m_iEnableID, 0);
		delete pxEvent;
	}
	for (int iType = 0; iType < 20; ++iType)
	{
		Kelvo_Cutscene_Event* pxEvent = Kelvo_Cutscene_Event::AllocateEvent(iType, pxCutscene);
		EXPECT_NE(pxEvent, nullptr) << iType;
		delete pxEvent;
	}
	EXPECT_EQ(Kelvo_Cutscene_Event::AllocateEvent(20, pxCutscene), nullptr);
	EXPECT_EQ(Kelvo_Cutscene_Event::AllocateEvent(-1, pxCutscene), nullptr);

	auto* pxMessage = static_cast<Kelvo_Cutscene_Event_Trigger*>(Kelvo_Cutscene_Event::AllocateEvent(4, pxCutscene));
	auto* pxLoop = static_cast<Kelvo_Cutscene_Event_LoopBack*>(Kelvo_Cutscene_Event::AllocateEvent(5, pxCutscene));
	EXPECT_EQ(pxMessage->m_sMessageBlock, 0xFFFF);
	EXPECT_EQ(pxLoop->m_iEventToLoopBackTo, -1);
	EXPECT_EQ(pxLoop->m_fNumSecondsToLoopBack, 0.0f);
	delete pxMessage;
	delete pxLoop;
	std::unique_ptr<Kelvo_Cutscene_Event> pxSecondary(Kelvo_Cutscene_Event::AllocateEvent(3, pxCutscene));
	EXPECT_FLOAT_EQ(static_cast<Kelvo_Cutscene_Event_SecondaryAnimation&>(*pxSecondary).m_fTweenDuration, 0.0f);
	std::unique_ptr<Kelvo_Cutscene_Event> pxChange(Kelvo_Cutscene_Event::AllocateEvent(0, pxCutscene));
	EXPECT_FLOAT_EQ(static_cast<Kelvo_Cutscene_Event_AnimationChange&>(*pxChange).m_fTweenDuration, 0.2f);
}

// An event at 0 is due in the first frame; it acts only while its group is enabled, and a disabled one
// is consumed: enabling its group later in the play does not make it act.
TEST_F(Kelvo_CutsceneEvents, EnableIdsDecideWhetherADueEventActs)
{
	const struct
	{
		int m_iEnableID;
		u32 m_uEnabled;
		bool m_bActs;
	} axCases[] = {{0, 0, true},          {1, 0x1, true},           {1, 0xFFFFFFFE, false}, {32, 0x80000000, true},
				   {32, 0x7FFFFFFF, false}, {33, 0xFFFFFFFF, false}, {-1, 0xFFFFFFFF, false}};
	for (const auto& c : axCases)
	{
		Kelvo_Cutscene* pxCutscene = NewCutscene(("enable " + std::to_string(c.m_iEnableID) + std::to_string(c.m_uEnabled)).c_str());
		auto* pxEvent = AddEvent(pxCutscene, new TimesEvent(pxCutscene, 0.0f, c.m_iEnableID));
		pxCutscene->Initialise();
		pxCutscene->m_uEnabledEvents = c.m_uEnabled;
		pxCutscene->Update(0.02f);
		EXPECT_EQ(pxEvent->m_afActed.size(), c.m_bActs ? 1u : 0u) << c.m_iEnableID << " " << c.m_uEnabled;
		EXPECT_TRUE(pxEvent->m_bTriggered);
		pxCutscene->m_uEnabledEvents = 0xFFFFFFFF;
		RunTo(pxCutscene, 0.5f);
		EXPECT_EQ(pxEvent->m_afActed.size(), c.m_bActs ? 1u : 0u) << "consumed when due";
	}
}

// Jumping to a time: flagged events are passed over (and count as fired), the others act once.
TEST_F(Kelvo_CutsceneEvents, FlaggedEventsStaySilentWhileAdvancing)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("advance");
	auto* pxPlain = AddEvent(pxCutscene, new TimesEvent(pxCutscene, 1.0f));
	auto* pxFlagged = AddEvent(pxCutscene, new TimesEvent(pxCutscene, 1.0f));
	auto* pxLater = AddEvent(pxCutscene, new TimesEvent(pxCutscene, 3.0f));
	pxFlagged->m_uEventFlags = Kelvo_Cutscene_Event::kuFlagIgnoreWhenAdvancingToTime;
	pxLater->m_uEventFlags = Kelvo_Cutscene_Event::kuFlagIgnoreWhenAdvancingToTime;
	pxCutscene->Initialise();
	pxCutscene->AdvanceToTime(2.0f);
	EXPECT_EQ(pxPlain->m_afActed, std::vector<float>({2.0f}));
	EXPECT_TRUE(pxFlagged->m_afActed.empty());
	EXPECT_TRUE(pxFlagged->m_bTriggered);
	RunTo(pxCutscene, 3.5f);
	ASSERT_EQ(pxLater->m_afActed.size(), 1u) << "played, not jumped over";
	EXPECT_NEAR(pxLater->m_afActed[0], 3.0f, 0.03f);
	EXPECT_TRUE(pxFlagged->m_afActed.empty());
}

// Trigger time 2.0 and a flag seen at 5.0: the action is timed for 7.0 and the event re-arms only once
// the clock is past 7.0, then fires at the next flag. Flags the event does not ask for, and actors that
// have no animation flags (a camera target), never fire it.
TEST_F(Kelvo_CutsceneEvents, AnimationFlagEventsTimeTheirActionAndReArmAfterIt)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("flags");
	auto* pxActor = Add<FlagActor>(pxCutscene, "walker");
	auto* pxTarget = Add<Kelvo_Cutscene_Actor_CameraTarget>(pxCutscene, "target");
	auto* pxEvent = AddEvent(pxCutscene, new TimesEvent(pxCutscene, 2.0f));
	auto* pxOtherBit = AddEvent(pxCutscene, new TimesEvent(pxCutscene, 0.0f));
	auto* pxOnTarget = AddEvent(pxCutscene, new TimesEvent(pxCutscene, 0.0f));
	pxEvent->m_pxAnimationFlagActor = pxActor;
	pxEvent->m_iAnimationFlag = 0x4;
	pxOtherBit->m_pxAnimationFlagActor = pxActor;
	pxOtherBit->m_iAnimationFlag = 0x1;
	pxOnTarget->m_pxAnimationFlagActor = pxTarget;
	pxOnTarget->m_iAnimationFlag = -1;
	pxCutscene->Initialise();
	RunTo(pxCutscene, 5.0f);
	EXPECT_TRUE(pxEvent->m_afActed.empty()) << "not due by time";
	pxActor->m_uFlags = 0x4;
	pxCutscene->Update(0.0f);
	EXPECT_EQ(pxEvent->m_afActed.size(), 1u);
	EXPECT_FLOAT_EQ(pxEvent->m_fNextTriggerTime, pxCutscene->Timer + 2.0f);
	const float fActionTime = pxEvent->m_fNextTriggerTime;
	while (pxCutscene->Timer + 0.02f <= fActionTime)
	{
		pxCutscene->Update(0.02f);
		EXPECT_TRUE(pxEvent->m_bTriggered) << pxCutscene->Timer;
	}
	EXPECT_EQ(pxEvent->m_afActed.size(), 1u);
	pxCutscene->Update(0.02f);
	EXPECT_FALSE(pxEvent->m_bTriggered) << "re-armed strictly after its action time";
	pxCutscene->Update(0.02f);
	EXPECT_EQ(pxEvent->m_afActed.size(), 2u) << "fires at the next flag";
	EXPECT_TRUE(pxOtherBit->m_afActed.empty());
	EXPECT_TRUE(pxOnTarget->m_afActed.empty());
}

// Subtitles at 2, 6 and 4 in that order: the first ends at the first later one in array order (6),
// cut by its own duration when that ends sooner; the last one with no later subtitle runs to the end.
TEST_F(Kelvo_CutsceneEvents, SubtitlesEndAtTheFirstLaterSubtitleOrTheirDuration)
{
	const struct
	{
		float m_fDuration;
		float m_fEnd;
	} axCases[] = {{0.0f, 6.0f}, {1.5f, 3.5f}, {10.0f, 6.0f}, {4.0f, 6.0f}};
	for (const auto& c : axCases)
	{
		Kelvo_Cutscene* pxCutscene = NewCutscene(("subtitles " + std::to_string(c.m_fDuration)).c_str());
		pxCutscene->CutsceneEndTime = 9.0f;
		const float afTimes[] = {2.0f, 6.0f, 4.0f};
		for (int i = 0; i < 3; ++i)
		{
			auto* pxSubtitle = AddEvent(pxCutscene, new Kelvo_Cutscene_Event_Subtitle(pxCutscene));
			pxSubtitle->m_fTriggerTime = afTimes[i];
			pxSubtitle->m_uTextHash = 100 + u32(i);
		}
		static_cast<Kelvo_Cutscene_Event_Subtitle*>(pxCutscene->Events[0])->m_fDuration = c.m_fDuration;
		pxCutscene->Initialise();
		RunTo(pxCutscene, 2.01f);
		EXPECT_EQ(pxCutscene->m_uSubtitleHash, 100u);
		EXPECT_NEAR(pxCutscene->m_fSubtitleStartTime, 2.0f, 0.03f);
		EXPECT_FLOAT_EQ(pxCutscene->m_fSubtitleEndTime, c.m_fEnd) << c.m_fDuration;
		RunTo(pxCutscene, 4.01f);
		EXPECT_EQ(pxCutscene->m_uSubtitleHash, 102u);
		EXPECT_FLOAT_EQ(pxCutscene->m_fSubtitleEndTime, 6.0f) << "the one at 6, first later in array order";
		RunTo(pxCutscene, 6.01f);
		EXPECT_EQ(pxCutscene->m_uSubtitleHash, 101u);
		EXPECT_FLOAT_EQ(pxCutscene->m_fSubtitleEndTime, 9.0f) << "none later: the cutscene's end";
		pxCutscene->Finish();
	}
}

// A loop at 10 replaying 5 s, fired at 10.02: the events at 5, 7 and 10 fire next at 10, 12 and 15,
// and on every later pass a period on (the stretch is replayed each pass, none skipped).
TEST_F(Kelvo_CutsceneEvents, LoopReplaysItsStretchOnEveryPass)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("loop");
	pxCutscene->CutsceneEndTime = 24.0f;
	auto* pxBefore = AddEvent(pxCutscene, new TimesEvent(pxCutscene, 4.0f));
	auto* pxAt5 = AddEvent(pxCutscene, new TimesEvent(pxCutscene, 5.0f));
	auto* pxAt7 = AddEvent(pxCutscene, new TimesEvent(pxCutscene, 7.0f));
	auto* pxLoop = AddEvent(pxCutscene, new Kelvo_Cutscene_Event_LoopBack(pxCutscene));
	pxLoop->m_fTriggerTime = 10.0f;
	pxLoop->m_fNumSecondsToLoopBack = 5.0f;
	pxCutscene->Initialise();
	RunTo(pxCutscene, 10.02f);
	EXPECT_FLOAT_EQ(pxAt5->m_fNextTriggerTime, 10.0f);
	EXPECT_FLOAT_EQ(pxAt7->m_fNextTriggerTime, 12.0f);
	EXPECT_FLOAT_EQ(pxLoop->m_fNextTriggerTime, 15.0f);
	RunTo(pxCutscene, 24.0f);
	auto Near = [](const std::vector<float>& afActed, std::vector<float> afExpected) {
		ASSERT_EQ(afActed.size(), afExpected.size());
		for (size_t i = 0; i < afActed.size(); ++i)
			EXPECT_NEAR(afActed[i], afExpected[i], 0.03f) << i;
	};
	Near(pxBefore->m_afActed, {4.0f});
	Near(pxAt5->m_afActed, {5.0f, 10.02f, 15.02f, 20.02f});
	Near(pxAt7->m_afActed, {7.0f, 12.0f, 17.0f, 22.0f});

	// Fired late, a whole period past it (15.6 for 10 and 5): this pass ends at 15, so events move by 10.
	pxCutscene->Initialise();
	pxCutscene->Timer = 15.6f;
	pxLoop->Trigger(pxCutscene);
	EXPECT_FLOAT_EQ(pxAt5->m_fNextTriggerTime, 15.0f);
	EXPECT_FLOAT_EQ(pxAt7->m_fNextTriggerTime, 17.0f);
	EXPECT_FALSE(pxBefore->m_bTriggered) << "before the stretch: not touched";
	EXPECT_FLOAT_EQ(pxBefore->m_fNextTriggerTime, 4.0f);
}

// With a target actor only that actor's events move (the loop's own too, as it names the actor); a
// target event sets the start; a target index outside the events counts as none; a loop of no length
// only marks itself fired instead of re-arming every due event each frame.
TEST_F(Kelvo_CutsceneEvents, LoopSelectionTargetsAndEmptyLoops)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("targets");
	auto* pxActor = Add<Kelvo_Cutscene_Actor_CameraTarget>(pxCutscene, "a");
	auto* pxMine = AddEvent(pxCutscene, new TimesEvent(pxCutscene, 6.0f));
	auto* pxOther = AddEvent(pxCutscene, new TimesEvent(pxCutscene, 6.0f));
	auto* pxLoop = AddEvent(pxCutscene, new Kelvo_Cutscene_Event_LoopBack(pxCutscene));
	pxMine->m_pxTargetActor = pxActor;
	pxLoop->m_pxTargetActor = pxActor;
	pxLoop->m_fTriggerTime = 8.0f;
	pxLoop->m_iEventToLoopBackTo = 0;
	pxCutscene->Initialise();
	RunTo(pxCutscene, 7.0f);
	pxCutscene->Timer = 8.02f;
	pxLoop->Trigger(pxCutscene);
	EXPECT_FLOAT_EQ(pxLoop->m_fNumSecondsToLoopBack, 2.0f);
	EXPECT_FALSE(pxMine->m_bTriggered);
	EXPECT_FLOAT_EQ(pxMine->m_fNextTriggerTime, 8.0f);
	EXPECT_FLOAT_EQ(pxLoop->m_fNextTriggerTime, 10.0f);
	EXPECT_TRUE(pxOther->m_bTriggered) << "another actor's event";
	EXPECT_FLOAT_EQ(pxOther->m_fNextTriggerTime, 6.0f);

	for (int iTarget : {-1, 3, 99})
	{
		pxLoop->m_pxTargetActor = nullptr;
		pxLoop->m_iEventToLoopBackTo = iTarget;
		pxLoop->m_fNumSecondsToLoopBack = 0.0f;
		pxMine->m_afActed.clear();
		pxCutscene->Initialise();
		RunTo(pxCutscene, 8.5f);
		EXPECT_TRUE(pxLoop->m_bTriggered) << iTarget;
		EXPECT_EQ(pxMine->m_afActed.size(), 1u) << iTarget << ": fired once this play, not every frame";
	}
}

// The message event over the level's static messages: blocks of the entity set sent to a recording
// server entity.
class Kelvo_CutsceneMessageEvents : public Kelvo_StaticMessageTest
{
protected:
	void TearDown() override
	{
		Kelvo_Cutscene_System::Reset();
		Kelvo_StaticMessageTest::TearDown();
	}
	Kelvo_Cutscene* NewCutscene(const char* szName)
	{
		Kelvo_Cutscene* pxCutscene = Kelvo_Cutscene::AllocateCutscene(0, szName);
		pxCutscene->m_iCutsceneFlags = 0;
		EXPECT_TRUE(Kelvo_Cutscene_System::s_xHandler.AddCutscene(pxCutscene));
		return pxCutscene;
	}
	Kelvo_Cutscene_Event_Trigger* AddMessage(Kelvo_Cutscene* pxCutscene, float fTime, u16 usBlock, int iEnableID = 0,
											 u32 uFlags = 0)
	{
		auto* pxEvent = new Kelvo_Cutscene_Event_Trigger(pxCutscene);
		pxEvent->m_fTriggerTime = fTime;
		pxEvent->m_sMessageBlock = usBlock;
		pxEvent->m_iEnableID = iEnableID;
		pxEvent->m_uEventFlags = uFlags;
		pxCutscene->AddEvent(pxEvent);
		return pxEvent;
	}
};

// Blocks 0 to 2 send 300 messages 10, 11 and 12: the server machine sends each due block once; a
// client-only machine and a cutscene resuming after a load send nothing, yet the events count as fired.
TEST_F(Kelvo_CutsceneMessageEvents, MessageEventsSendTheirBlockOnTheServerOnly)
{
	new Kelvo_EntityTest_Server(300, 5);
	ASSERT_TRUE(LoadBlocks({{To(300, 10)}, {To(300, 11)}, {To(300, 12)}}));
	Kelvo_Cutscene* pxCutscene = NewCutscene("messages");
	Kelvo_Cutscene_Event_Trigger* apxEvents[] = {AddMessage(pxCutscene, 1.0f, 0), AddMessage(pxCutscene, 2.0f, 1),
												 AddMessage(pxCutscene, 3.0f, 0xFFFF)};
	pxCutscene->CutsceneEndTime = 5.0f;
	pxCutscene->Initialise();
	RunTo(pxCutscene, 4.0f);
	EXPECT_EQ(Received(), std::vector<std::string>({"300#10", "300#11"}));

	const auto pfnServer = Kelvo_Network::s_pfnProject_ServerMessageHandler;
	Kelvo_Network::s_pfnProject_ServerMessageHandler = nullptr;
	g_axEntityTestLog.clear();
	pxCutscene->Initialise();
	RunTo(pxCutscene, 4.0f);
	Kelvo_Network::s_pfnProject_ServerMessageHandler = pfnServer;
	EXPECT_TRUE(Received().empty()) << "a client machine";
	for (auto* pxEvent : apxEvents)
		EXPECT_TRUE(pxEvent->m_bTriggered);

	pxCutscene->Initialise();
	pxCutscene->m_bSkipMessagesAfterLoad = true;
	RunTo(pxCutscene, 4.0f);
	pxCutscene->m_bSkipMessagesAfterLoad = false;
	EXPECT_TRUE(Received().empty()) << "resumed after a load";
	pxCutscene->Finish();

	// Clean-up gives the block back and forgets it.
	pxCutscene->PreDestructionCleanup();
	EXPECT_EQ(Handler().GetNumberOfMessagesInBlock(0), 0);
	EXPECT_EQ(apxEvents[0]->m_sMessageBlock, 0xFFFF);
	EXPECT_EQ(Handler().GetNumberOfMessagesInBlock(2), 1) << "no event owns block 2";
}

// Sending a cutscene's messages without playing it: every message event without the ignore flag sends
// its block once, whatever its time and enable group, then the end block.
TEST_F(Kelvo_CutsceneMessageEvents, SendAllMessagesSendsEveryBlockNotIgnored)
{
	new Kelvo_EntityTest_Server(300, 5);
	ASSERT_TRUE(LoadBlocks({{To(300, 10)}, {To(300, 11)}, {To(300, 12)}, {To(300, 13)}}));
	Kelvo_Cutscene* pxCutscene = NewCutscene("all messages");
	AddMessage(pxCutscene, 50.0f, 0, 33);
	AddMessage(pxCutscene, 1.0f, 1, 0, Kelvo_Cutscene_Event::kuFlagIgnoreWhenAdvancingToTime);
	AddMessage(pxCutscene, 2.0f, 2);
	pxCutscene->m_usEndCutsceneMessageBlock = 3;
	pxCutscene->SendAllMessages();
	EXPECT_EQ(Received(), std::vector<std::string>({"300#10", "300#12", "300#13"}));
	EXPECT_FALSE(pxCutscene->Playing);
}
} // namespace
