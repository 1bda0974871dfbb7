// The demo disc's cutscene "DemoIntro" played from its file, end to end: the demo level as the build
// makes it (Envs/Demo.wii) started by the level start, so the cutscene, its controller, its text page
// and its message blocks come through the real loader; "Menu.PlayCutScene DemoIntro" starts it and the
// in-game frame plays it on virtual time. Its twin is the same cutscene built in code, put in the
// loaded one's place in a second level start before the same command: the two give the same frames.
// Checked: the frames of both at the first camera with the walker walking, the wave with the crate and
// a subtitle, and the hand-held camera after the cut; the golden of each of the file's frames; after
// the end the game's camera and the end block's "Cutscene over".
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <algorithm>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Shape.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AnimationChange.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_FieldOfView.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Subtitle.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Trigger.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugMessageTrigger.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Font.h"
#include "Tests/Support/Test_Golden.h"

namespace
{
typedef Kelvo_Vector_3 V;
const char* const kszIntro = "DemoIntro";
constexpr f32 kfRadiansPerDegree = 0.017453292f;

Kelvo_Cutscene_Track* Track(std::vector<V> axPoints, std::vector<float> afTimes, u32 uFlags)
{
	auto* pxTrack = new Kelvo_Cutscene_Track;
	pxTrack->SetPoints(int(axPoints.size()), axPoints.data());
	for (size_t i = 0; i < afTimes.size(); ++i)
		pxTrack->PointArrivalTimes[i] = afTimes[i];
	pxTrack->m_uTrackFlags = uFlags;
	pxTrack->CalculateLengths();
	return pxTrack;
}

template <class A> A* AddActor(Kelvo_Cutscene* pxScene, int iType, const char* szName, Kelvo_Cutscene_Track* pxTrack)
{
	A* pxActor = static_cast<A*>(Kelvo_Cutscene_Actor::AllocateActor(iType, false, pxScene));
	pxActor->ActorName = szName;
	pxActor->SetTracks(1, new Kelvo_Cutscene_Track*[1]{pxTrack});
	pxScene->AddActor(pxActor);
	return pxActor;
}

template <class E> E* AddEvent(Kelvo_Cutscene* pxScene, int iType, f32 fAt, Kelvo_Cutscene_Actor* pxTarget = nullptr)
{
	E* pxEvent = static_cast<E*>(Kelvo_Cutscene_Event::AllocateEvent(iType, pxScene));
	pxEvent->m_fTriggerTime = fAt;
	if (pxTarget)
	{
		pxEvent->m_pxTargetActor = pxTarget;
		pxEvent->m_xTargetActorName = pxTarget->ActorName;
	}
	pxScene->AddEvent(pxEvent);
	return pxEvent;
}

// DemoIntro as Disc/Envs/Demo.json describes it, built in code.
Kelvo_Cutscene* BuildTwin()
{
	Kelvo_Cutscene* pxScene = Kelvo_Cutscene::AllocateCutscene(0, kszIntro);
	pxScene->m_iCutsceneFlags = KELVO_CUTSCENE_FLAG_WIDESCREEN_BARS | KELVO_CUTSCENE_FLAG_SKIPPABLE |
								KELVO_CUTSCENE_FLAG_END_AT_LAST_TRACK_POINT;
	pxScene->m_usEndCutsceneMessageBlock = 6;
	pxScene->SkinNames.List[0] = "demo_walker";
	pxScene->SkinNames.NumEntries = 1;
	pxScene->AnimationNames.List[0] = "demo_walker_walk";
	pxScene->AnimationNames.List[1] = "demo_walker_wave";
	pxScene->AnimationNames.NumEntries = 2;
	AddActor<Kelvo_Cutscene_Actor>(pxScene, 1, "chest", Track({V(-7, -1.2f, 3), V(5, -1.2f, 3)}, {0, 6}, KELVO_TRACK_FLAG_CONSTANT_SPEED));
	auto* pxMain = AddActor<Kelvo_Cutscene_Actor_Camera>(
		pxScene, 0, "main", Track({V(-6, -2.2f, -6), V(-1, -2.8f, -7.5f), V(4, -2.2f, -6)}, {0, 3, 6},
								  KELVO_TRACK_FLAG_CONSTANT_SPEED | KELVO_TRACK_FLAG_FOLLOW_PITCH));
	pxMain->m_xTargetName = "chest";
	pxMain->m_fInitialFOV = pxMain->m_fCurrentFOV = 75.0f * kfRadiansPerDegree;
	auto* pxHandheld = AddActor<Kelvo_Cutscene_Actor_Camera>(pxScene, 0, "handheld",
															 Track({V(8, -1.6f, 7), V(5, -1.6f, 8)}, {0, 6}, KELVO_TRACK_FLAG_FOLLOW_PITCH));
	pxHandheld->m_xTargetName = "chest";
	pxHandheld->m_fInitialFOV = pxHandheld->m_fCurrentFOV = 75.0f * kfRadiansPerDegree;
	pxHandheld->m_bHandheldCamera = true;
	pxHandheld->m_fHandheldPitch = pxHandheld->m_fHandheldYaw = 0.05f;
	auto* pxWalker = AddActor<Kelvo_Cutscene_Actor_Hierarchy>(pxScene, 2, "walker",
															  Track({V(-7, 0, 3), V(5, 0, 3)}, {0, 6}, KELVO_TRACK_FLAG_CONSTANT_SPEED));
	pxWalker->SkinID = 0;
	pxWalker->AnimID = 0;
	pxWalker->m_iAnimationFlags = 1;
	auto* pxBox = static_cast<Kelvo_Cutscene_Attachment_Shape*>(Kelvo_Cutscene_Attachment::AllocateAttachment(pxWalker, 1));
	pxBox->m_xMarkerName = "hand";
	pxBox->m_xName = "box";
	pxBox->m_uID = 1;
	pxBox->m_xShapeInstance.SetShape(Kelvo_GetHashID("demo_crate"));
	pxWalker->m_iNumberOfAttachments = 1;
	pxWalker->m_ppxAttachments = new Kelvo_Cutscene_Attachment*[1]{pxBox};

	auto* pxFirst = AddEvent<Kelvo_Cutscene_Event_Subtitle>(pxScene, 15, 0.5f);
	pxFirst->m_uTextHash = Kelvo_GetHashID("demo_intro_1");
	pxFirst->m_fDuration = 2.0f;
	auto* pxWave = AddEvent<Kelvo_Cutscene_Event_AnimationChange>(pxScene, 0, 2.0f, pxWalker);
	pxWave->m_iAnimationIndex = 1;
	auto* pxSecond = AddEvent<Kelvo_Cutscene_Event_Subtitle>(pxScene, 15, 2.5f);
	pxSecond->m_uTextHash = Kelvo_GetHashID("demo_intro_2");
	pxSecond->m_fDuration = 2.5f;
	AddEvent<Kelvo_Cutscene_Event_Trigger>(pxScene, 4, 3.0f)->m_sMessageBlock = 5;
	AddEvent<Kelvo_Cutscene_Event>(pxScene, 17, 3.0f, pxHandheld);
	auto* pxNarrow = AddEvent<Kelvo_Cutscene_Event_FieldOfView>(pxScene, 2, 4.0f, pxHandheld);
	pxNarrow->m_fDuration = 1.5f;
	pxNarrow->m_fFinalFOV = 45.0f;
	return pxScene;
}

class Vand_DemoIntro_Frames : public Vand_Game_CoreTest
{
protected:
	Vand_DemoIntro_Frames() { Test_UseDemoLevel(m_xDisc); }
	~Vand_DemoIntro_Frames() override
	{
		EndLevel();
		Kelvo_Font_System::Shutdown();
	}

	// The generators and noise as a fresh process has them, so that both runs draw the same numbers
	// (the level's particles), and the debug texts' screen lines from the first (the count runs on
	// over level starts).
	static void FreshGenerators()
	{
		Kelvo_ServerEntity_DebugMessageTrigger::m_uStringDisplayCount = 0;
		Kelvo_Random::Initialise();
		Kelvo_PerlinNoise_System::s_bNoiseInitialised = false;
		std::fill(std::begin(Kelvo_PerlinNoise_System::s_aiPermutation), std::end(Kelvo_PerlinNoise_System::s_aiPermutation), 0);
		std::fill(std::begin(Kelvo_PerlinNoise_System::s_axGradients), std::end(Kelvo_PerlinNoise_System::s_axGradients),
				  Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		Vand_SpecialFX::s_uDynamicIDCounter = 1;
	}

	// The frames of the level started afresh, the cutscene (or its code twin) started after 10 frames,
	// at each frame count given after that. Only the two frames before each of them are drawn.
	std::vector<Test_Picture> Play(bool bTwin, const std::vector<int>& aiFrames)
	{
		Test_LeaveOutDraws xLeftOut;
		FreshGenerators();
		StartLevel();
		for (int i = 0; i < 10; ++i)
			Frame();
		// The subtitles' font in slot 0.
		Kelvo_Font_System::Shutdown();
		EXPECT_TRUE(Test_LoadFont(m_xDisc, Test_UnitFont(), "unit"));
		Kelvo_Cutscene_Handler& rxHandler = Kelvo_Cutscene_System::s_xHandler;
		const u32 uHash = Kelvo_GetHashID(kszIntro);
		Kelvo_Cutscene* pxLoaded = rxHandler.GetCutsceneByHash(uHash);
		EXPECT_NE(pxLoaded, nullptr) << "the level's cutscene";
		if (pxLoaded && bTwin)
		{
			rxHandler.m_xCutsceneStorage.Remove(uHash);
			delete pxLoaded;
			EXPECT_TRUE(rxHandler.AddCutscene(BuildTwin()));
		}
		m_pxCutscene = rxHandler.GetCutsceneByHash(uHash);
		Test_ConsoleRun(std::string("Menu.PlayCutScene ") + kszIntro);
		std::vector<Test_Picture> axPictures;
		int iFrame = 0;
		for (int iAt : aiFrames)
		{
			while (iFrame < iAt)
			{
				xLeftOut.Drawing(iAt - iFrame <= 2);
				Frame();
				++iFrame;
			}
			axPictures.push_back(Test_ShownFrame());
		}
		return axPictures;
	}

	Kelvo_Cutscene* m_pxCutscene = nullptr;
};

// At 60 frames a second: 1 s (the first camera, the walker walking), 2.25 s (the wave, the crate in
// the hand, the first subtitle), 3.5 s (the hand-held camera after the cut, the second subtitle, the
// message event's "Take two"), and for the file 6.5 s, after the end: the game's camera without bars
// and the end block's "Cutscene over". The twin's frames may differ from the file's only in the level's
// fountain, whose particles differ by a few pixels between level starts.
TEST_F(Vand_DemoIntro_Frames, TheFileGivesTheFramesOfItsCodeBuiltTwin)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	const std::vector<int> aiFrames = {60, 135, 210};
	const char* const aszGoldens[] = {"demointro_walk", "demointro_wave", "demointro_handheld"};
	std::vector<int> aiFileFrames = aiFrames;
	aiFileFrames.push_back(390);
	const std::vector<Test_Picture> axFile = Play(false, aiFileFrames);
	ASSERT_NE(m_pxCutscene, nullptr);
	EXPECT_EQ(m_pxCutscene->NumberOfActors, 4);
	EXPECT_EQ(m_pxCutscene->NumberOfEvents, 6);
	EXPECT_FALSE(m_pxCutscene->Playing) << "ended at its last track point, 6 s";
	EXPECT_TRUE(Test_MatchesGolden("demointro_over", axFile[3]));
	EXPECT_EQ("", m_xDisc.LoadLog());
	const std::vector<Test_Picture> axTwin = Play(true, aiFrames);
	ASSERT_NE(m_pxCutscene, nullptr);
	EXPECT_TRUE(m_pxCutscene->Playing);
	for (size_t i = 0; i < aiFrames.size(); ++i)
	{
		EXPECT_TRUE(Test_MatchesGolden(aszGoldens[i], axFile[i])) << "the file's frame " << aiFrames[i];
		EXPECT_TRUE(Test_MatchesPicture(std::string(aszGoldens[i]) + "_twin", axFile[i], axTwin[i]))
			<< "the twin's frame " << aiFrames[i];
	}
}
} // namespace
