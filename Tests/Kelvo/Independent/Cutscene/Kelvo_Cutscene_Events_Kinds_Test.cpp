// The event kinds of the animation, camera, time, screen, attachment and beam events: each fired through
// the cutscene's own per-frame test on hand-made cutscenes, over the 5-bone rig for the model events.
#include "Tests/Kelvo/Independent/Cutscene/Kelvo_CutsceneTest.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AnimationChange.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Attachment.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AttachmentControl.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Beam.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_ChangeCamera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_ChangeCameraTarget.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_DepthOfField.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Fade.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_FieldOfView.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_LoopBack.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_SecondaryAnimation.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_TextureAnimation.h"
#include "Kelvo/Independent/Rendering/Kelvo_TiledTextureManagement.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_DepthOfField_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_FullScreenSFX_System.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_PrimaryController.h"

namespace
{
typedef Kelvo_ClientCutscene_Actor_Hierarchy Hierarchy;
typedef Kelvo_Cutscene_Event Event;
typedef Kelvo_Vector_3 V;

// Records its switches: "+" on, "-" off.
class LoggingAttachment : public Kelvo_Cutscene_Attachment
{
public:
	LoggingAttachment(Kelvo_Cutscene_Actor_Hierarchy* pxActor, u32 uID) : Kelvo_Cutscene_Attachment(pxActor)
	{
		m_uID = uID;
		m_uFlags = 0;
	}
	void HandleActiveStatusChange() override { m_xLog += m_bActive ? "+" : "-"; }
	std::string m_xLog;
};

class Kelvo_CutsceneEventKinds : public Kelvo_CutsceneTest
{
protected:
	void SetUp() override
	{
		Kelvo_CutsceneTest::SetUp();
		m_fSavedScale = Kelvo_Timers::s_fGameTimeScale;
		Kelvo_Beam_System::Reset();
		Kelvo_DepthOfField_System::Reset();
		Kelvo_FullScreenSFX_System::Reset();
	}
	void TearDown() override
	{
		Kelvo_CutsceneTest::TearDown();
		Kelvo_Timers::s_fGameTimeScale = m_fSavedScale;
		Kelvo_Beam_System::Reset();
		Kelvo_DepthOfField_System::Reset();
		Kelvo_FullScreenSFX_System::Reset();
	}
	// A cutscene naming the rig with the clips "idle" (0) and "walk" (1), and a hierarchy actor of it
	// playing "idle" on a 10 s track.
	Hierarchy* RigActor(const char* szCutscene)
	{
		Kelvo_Cutscene* pxCutscene = NewCutscene(szCutscene);
		pxCutscene->SkinNames.List[0] = Test_AnimationRig::kszSkin;
		pxCutscene->AnimationNames.List[0] = "idle";
		pxCutscene->AnimationNames.List[1] = "walk";
		pxCutscene->AnimationNames.NumEntries = 2;
		auto* pxActor = Add<Hierarchy>(pxCutscene, "walker");
		pxActor->SkinID = 0;
		pxActor->AnimID = 0;
		GiveTracks(*pxActor, {MakeTrack({V(0, 0, 0), V(10, 0, 0)}, {0.0f, 10.0f})});
		return pxActor;
	}
	template <class T> static T* AddEvent(Kelvo_Cutscene* pxCutscene, int iType, float fTime, Kelvo_Cutscene_Actor* pxTarget = nullptr)
	{
		auto* pxEvent = dynamic_cast<T*>(Event::AllocateEvent(iType, pxCutscene));
		EXPECT_NE(pxEvent, nullptr);
		pxEvent->m_fTriggerTime = pxEvent->m_fNextTriggerTime = fTime;
		pxEvent->m_pxTargetActor = pxTarget;
		if (pxTarget)
			pxEvent->m_xTargetActorName = pxTarget->ActorName;
		pxCutscene->AddEvent(pxEvent);
		return pxEvent;
	}
	// Runs the cutscene to the time in steps.
	static void RunTo(Kelvo_Cutscene* pxCutscene, float fTime, float fStep = 0.02f)
	{
		while (pxCutscene->Timer + 1e-4f < fTime)
			pxCutscene->Update(std::min(fStep, fTime - pxCutscene->Timer));
	}
	static bool HasLayer(const Hierarchy& rxActor, int iHandle)
	{
		return rxActor.Animation->m_xControllerAnimationContainer.GetDataByHash(u32(iHandle), false) != nullptr;
	}

	float m_fSavedScale = 1.0f;
	Test_AnimationRig m_xRig;
};

// Flags 5 with both top bits play to a position with flags 4 and leave the movement out; flags 5 alone
// change with flags 5 and take the movement; a camera target gets its flags unmasked, index -1 too.
TEST_F(Kelvo_CutsceneEventKinds, AnimationChangeSplitsItsFlags)
{
	m_xRig.Load({Test_AnimationRig::Clip("idle", {}), Test_AnimationRig::Clip("walk", {}, 2.0f)});
	const struct
	{
		u32 m_uFlags;
		bool m_bToPosition;
	} axCases[] = {{0xC0000005u, true}, {0x5u, false}};
	for (const auto& c : axCases)
	{
		Hierarchy* pxActor = RigActor(c.m_bToPosition ? "to position" : "change");
		auto* pxEvent = AddEvent<Kelvo_Cutscene_Event_AnimationChange>(pxActor->Cutscene, 0, 1.0f, pxActor);
		pxEvent->m_iAnimationIndex = 1;
		pxEvent->m_iAnimationFlags = int(c.m_uFlags);
		pxEvent->m_fStartTimer = 0.5f;
		pxEvent->m_fEndTimer = 1.5f;
		pxActor->Cutscene->Initialise();
		pxActor->m_bIgnoreAnimMovement = !c.m_bToPosition;
		RunTo(pxActor->Cutscene, 1.04f);
		const Kelvo_AnimationController_Animation* pxPrimary = Test_PrimaryController(pxActor->Animation->m_xPrimaryWrapper);
		ASSERT_NE(pxPrimary, nullptr);
		EXPECT_EQ(pxPrimary->m_uAnimationHash, Kelvo_GetHashID("walk"));
		const int iActorFlags = c.m_bToPosition ? 0x4 : 0x5;
		EXPECT_EQ(pxPrimary->m_uFlags & 0xFFFF0001u,
				  Kelvo_Animation_PrimaryWrapper::ConvertAnimFlagsToControllerFlags(iActorFlags) & 0xFFFF0001u);
		EXPECT_EQ(pxActor->m_bIgnoreAnimMovement, c.m_bToPosition);
		pxActor->Cutscene->Finish();
	}

	Kelvo_Cutscene* pxCutscene = CameraCutscene("camera animation", 0);
	auto* pxCamera = static_cast<Kelvo_Cutscene_Actor_Camera*>(pxCutscene->Actors[0]);
	auto* pxEvent = AddEvent<Kelvo_Cutscene_Event_AnimationChange>(pxCutscene, 0, 0.5f, pxCamera);
	pxEvent->m_iAnimationFlags = int(0xC0000005u);
	pxCutscene->Initialise();
	RunTo(pxCutscene, 0.6f);
	EXPECT_EQ(pxCamera->m_iAnimationFlags, int(0xC0000005u));
}

// A layer of 2 s fired at 3.0 is removed in the first frame at 5.0 or later, or by the finish; with a
// duration of 0 the actor keeps it; a loop back re-arming the event removes the layer still held before
// playing the next.
TEST_F(Kelvo_CutsceneEventKinds, SecondaryLayerIsRemovedAfterItsDuration)
{
	m_xRig.Load({Test_AnimationRig::Clip("idle", {}), Test_AnimationRig::Clip("walk", {}, 10.0f)});
	Hierarchy* pxActor = RigActor("layers");
	auto* pxTimed = AddEvent<Kelvo_Cutscene_Event_SecondaryAnimation>(pxActor->Cutscene, 3, 3.0f, pxActor);
	pxTimed->m_iAnimationIndex = 1;
	pxTimed->m_fDuration = 2.0f;
	auto* pxForGood = AddEvent<Kelvo_Cutscene_Event_SecondaryAnimation>(pxActor->Cutscene, 3, 3.0f, pxActor);
	pxForGood->m_iAnimationIndex = 1;
	pxActor->Cutscene->Initialise();
	RunTo(pxActor->Cutscene, 3.02f, 0.03f);
	const int iLayer = pxTimed->m_iAnimHandle;
	ASSERT_NE(iLayer, -1);
	EXPECT_TRUE(HasLayer(*pxActor, iLayer));
	EXPECT_EQ(pxForGood->m_iAnimHandle, -1) << "left to the actor";
	RunTo(pxActor->Cutscene, 4.98f);
	EXPECT_TRUE(HasLayer(*pxActor, iLayer));
	RunTo(pxActor->Cutscene, 5.02f);
	EXPECT_FALSE(HasLayer(*pxActor, iLayer));
	EXPECT_EQ(pxTimed->m_iAnimHandle, -1);

	// Fired again at 6.5 s by a loop back of 3.5 s at 6 s, its layer (now 5 s long) still held.
	AddEvent<Kelvo_Cutscene_Event_LoopBack>(pxActor->Cutscene, 5, 6.0f)->m_fNumSecondsToLoopBack = 3.5f;
	pxTimed->m_fDuration = 5.0f;
	pxActor->Cutscene->Initialise();
	RunTo(pxActor->Cutscene, 3.1f);
	const int iHeld = pxTimed->m_iAnimHandle;
	ASSERT_NE(iHeld, -1);
	RunTo(pxActor->Cutscene, 6.6f);
	EXPECT_NE(pxTimed->m_iAnimHandle, iHeld) << "fired again";
	EXPECT_FALSE(HasLayer(*pxActor, iHeld)) << "the earlier layer is not left behind";
	const int iLast = pxTimed->m_iAnimHandle;
	Kelvo_Animation* pxModel = pxActor->Animation;
	pxTimed->Finish();
	EXPECT_EQ(pxTimed->m_iAnimHandle, -1);
	EXPECT_EQ(pxModel->m_xControllerAnimationContainer.GetDataByHash(u32(iLast), false), nullptr);
	pxActor->Cutscene->Finish();
}

// Two events of one animation slot give it back once; the texture animation takes the sequence with
// flag 1 and the speed with flag 2.
TEST_F(Kelvo_CutsceneEventKinds, SharedSlotIsReleasedOnceAndTextureFlagsChoose)
{
	m_xRig.Load({Test_AnimationRig::Clip("idle", {}), Test_AnimationRig::Clip("walk", {})});
	Hierarchy* pxActor = RigActor("slots");
	Kelvo_Cutscene& rxCutscene = *pxActor->Cutscene;
	rxCutscene.AnimationFileNames.List[1] = "walk.klv";
	rxCutscene.AnimationFileNames.NumEntries = 1;
	auto* pxFirst = AddEvent<Kelvo_Cutscene_Event_AnimationChange>(&rxCutscene, 0, 1.0f, pxActor);
	auto* pxSecond = AddEvent<Kelvo_Cutscene_Event_SecondaryAnimation>(&rxCutscene, 3, 1.0f, pxActor);
	pxFirst->m_iAnimationIndex = pxSecond->m_iAnimationIndex = 1;
	pxFirst->PreDestructionCleanup(&rxCutscene);
	pxSecond->PreDestructionCleanup(&rxCutscene);
	EXPECT_EQ(pxSecond->m_iAnimationIndex, -1);
	EXPECT_EQ(rxCutscene.AnimationNames.NumEntries, 1);
	EXPECT_EQ(rxCutscene.AnimationFileNames.NumEntries, 0);
	EXPECT_EQ(rxCutscene.AnimationNames.List[1].Buffer, nullptr);

	const struct
	{
		u32 m_uFlags;
		u32 m_uSequence;
		float m_fSpeed;
	} axCases[] = {{0x1, 3, 1.0f}, {0x2, 0, 2.5f}, {0x3, 3, 2.5f}, {0x0, 0, 1.0f}};
	for (const auto& c : axCases)
	{
		Hierarchy* pxModel = RigActor(("texture " + std::to_string(c.m_uFlags)).c_str());
		auto* pxEvent = AddEvent<Kelvo_Cutscene_Event_TextureAnimation>(pxModel->Cutscene, 14, 0.5f, pxModel);
		pxEvent->m_iSequence = 3;
		pxEvent->m_fSpeed = 2.5f;
		pxEvent->m_uTextureAnimFlags = c.m_uFlags;
		pxModel->Cutscene->Initialise();
		RunTo(pxModel->Cutscene, 0.6f);
		EXPECT_EQ(pxModel->Animation->m_xTextureAnimController.m_uSequence, c.m_uSequence) << c.m_uFlags;
		EXPECT_FLOAT_EQ(pxModel->Animation->m_xTextureAnimController.m_fSpeed, c.m_fSpeed) << c.m_uFlags;
		pxModel->Cutscene->Finish();
	}
}

// The scale in force at the start comes back at the finish, fired or not.
TEST_F(Kelvo_CutsceneEventKinds, TimeScaleIsPutBackAtTheFinish)
{
	for (float fStop : {1.0f, 3.0f})
	{
		Kelvo_Timers::s_fGameTimeScale = 0.8f;
		Kelvo_Cutscene* pxCutscene = NewCutscene(fStop < 2.0f ? "scale unfired" : "scale fired");
		AddEvent<Kelvo_Cutscene_Event_TimeScale>(pxCutscene, 1, 2.0f)->m_fTimeScale = 0.5f;
		pxCutscene->Initialise();
		RunTo(pxCutscene, fStop);
		EXPECT_FLOAT_EQ(Kelvo_Timers::s_fGameTimeScale, fStop < 2.0f ? 0.8f : 0.5f);
		pxCutscene->Finish();
		EXPECT_FLOAT_EQ(Kelvo_Timers::s_fGameTimeScale, 0.8f);
	}
}

// 40 to 80 degrees over 2 s from 1.0 gives 60 at 2.0, on every camera with an empty name; a named
// camera alone; a name that matched nothing changes nothing; duration 0 applies the final value at
// once; the disable switch freezes it; an event timed from an animation flag holds its start value
// until its time.
TEST_F(Kelvo_CutsceneEventKinds, FieldOfViewRamps)
{
	Kelvo_Cutscene* pxCutscene = CameraCutscene("fov", 0);
	auto* pxFirst = static_cast<Kelvo_Cutscene_Actor_Camera*>(pxCutscene->Actors[0]);
	auto* pxSecond = Add<Kelvo_ClientCutscene_Actor_Camera>(pxCutscene, "cam2");
	GiveTracks(*pxSecond, {MakeTrack({V(0, 0, 0), V(0, 0, 10)}, {0.0f, 10.0f})});
	auto* pxAll = AddEvent<Kelvo_Cutscene_Event_FieldOfView>(pxCutscene, 2, 1.0f);
	pxAll->m_fDuration = 2.0f;
	pxAll->m_fFinalFOV = 80.0f;
	// The active camera hands its 40 degrees to the engine camera.
	pxFirst->m_fInitialFOV = pxSecond->m_fInitialFOV = 40.0f * Kelvo_Cutscene_Event_FieldOfView::kfRadiansPerDegree;
	pxCutscene->Initialise();
	RunTo(pxCutscene, 2.0f);
	EXPECT_NEAR(pxAll->m_fInitialFOV, 40.0f, 1e-3f);
	EXPECT_NEAR(pxFirst->m_fCurrentFOV, 1.0472f, 1e-3f);
	EXPECT_NEAR(pxSecond->m_fCurrentFOV, 1.0472f, 1e-3f);
	Kelvo_ClientCutscene_Actor_Camera::Disable = true;
	RunTo(pxCutscene, 2.5f);
	EXPECT_NEAR(pxFirst->m_fCurrentFOV, 1.0472f, 1e-3f) << "frozen";
	Kelvo_ClientCutscene_Actor_Camera::Disable = false;
	RunTo(pxCutscene, 3.2f);
	EXPECT_NEAR(pxFirst->m_fCurrentFOV, 80.0f * Kelvo_Cutscene_Event_FieldOfView::kfRadiansPerDegree, 1e-5f);
	EXPECT_TRUE(pxAll->m_bFinished);

	auto* pxNamed = AddEvent<Kelvo_Cutscene_Event_FieldOfView>(pxCutscene, 2, 4.0f, pxSecond);
	pxNamed->m_fFinalFOV = 30.0f;
	auto* pxUnmatched = AddEvent<Kelvo_Cutscene_Event_FieldOfView>(pxCutscene, 2, 4.0f);
	pxUnmatched->m_xTargetActorName = "nobody";
	pxUnmatched->m_fFinalFOV = 10.0f;
	pxUnmatched->m_fDuration = 1.0f;
	RunTo(pxCutscene, 4.02f);
	EXPECT_NEAR(pxSecond->m_fCurrentFOV, 30.0f * Kelvo_Cutscene_Event_FieldOfView::kfRadiansPerDegree, 1e-5f) << "duration 0";
	EXPECT_TRUE(pxNamed->m_bFinished);
	EXPECT_NEAR(pxFirst->m_fCurrentFOV, 80.0f * Kelvo_Cutscene_Event_FieldOfView::kfRadiansPerDegree, 1e-5f) << "untouched";
	EXPECT_FLOAT_EQ(pxUnmatched->m_fInitialFOV, 10.0f);

	// Timed 1 s after an animation flag: before its time it holds the start value.
	auto* pxFlagged = new Kelvo_Cutscene_Event_FieldOfView(pxCutscene);
	pxFlagged->m_fTriggerTime = 1.0f;
	pxFlagged->m_fFinalFOV = 90.0f;
	pxFlagged->m_pxAnimationFlagActor = pxFirst;
	pxFlagged->m_xTargetActorName = "cam";
	pxFlagged->m_pxTargetActor = pxFirst;
	pxFlagged->m_fNextTriggerTime = 5.0f;
	pxFlagged->Trigger(pxCutscene);
	EXPECT_NEAR(pxFirst->m_fCurrentFOV, 80.0f * Kelvo_Cutscene_Event_FieldOfView::kfRadiansPerDegree, 1e-5f) << "holds";
	pxCutscene->Timer = pxFlagged->m_fNextTriggerTime;
	pxFlagged->UpdateAfterTrigger(pxCutscene);
	EXPECT_NEAR(pxFirst->m_fCurrentFOV, 90.0f * Kelvo_Cutscene_Event_FieldOfView::kfRadiansPerDegree, 1e-5f);
	delete pxFlagged;
}

// The colour word, rounded half away from zero, channels clamped; flags 1 fade to it, 0 from it; a
// jump past the trigger shortens the fade, and with the messages after a load skipped and nothing left
// no fade starts; flag 2 cancels the fade at the finish.
TEST_F(Kelvo_CutsceneEventKinds, FadeColourKindAndLength)
{
	EXPECT_EQ(Kelvo_Cutscene_Event_Fade::Colour(1.0f, 0.5f, 0.0f), 0xFFFF8000u);
	EXPECT_EQ(Kelvo_Cutscene_Event_Fade::Colour(2.0f, -1.0f, 0.2f), 0xFFFF0033u) << "no spill into the neighbours";
	const struct
	{
		u32 m_uFlags;
		float m_fJumpTo;
		bool m_bSkipping;
		Kelvo_FullScreenSFX_System::FADE m_eKind;
		float m_fDuration;
	} axCases[] = {{1, 0.0f, false, Kelvo_FullScreenSFX_System::FADE_TO_COLOUR, 1.0f},
				   {0, 0.0f, false, Kelvo_FullScreenSFX_System::FADE_FROM_COLOUR, 1.0f},
				   {1, 3.4f, false, Kelvo_FullScreenSFX_System::FADE_TO_COLOUR, 0.6f},
				   {1, 5.0f, false, Kelvo_FullScreenSFX_System::FADE_TO_COLOUR, 0.0f},
				   {3, 5.0f, true, Kelvo_FullScreenSFX_System::FADE_NONE, 0.0f}};
	int iCase = 0;
	for (const auto& c : axCases)
	{
		Kelvo_FullScreenSFX_System::CancelFade();
		Kelvo_Cutscene* pxCutscene = NewCutscene(("fade " + std::to_string(iCase++)).c_str());
		auto* pxFade = AddEvent<Kelvo_Cutscene_Event_Fade>(pxCutscene, 10, 3.0f);
		pxFade->m_fRed = 1.0f;
		pxFade->m_fGreen = 0.5f;
		pxFade->m_uFlags = c.m_uFlags;
		pxCutscene->Initialise();
		if (c.m_fJumpTo > 0.0f)
		{
			pxCutscene->m_bSkipMessagesAfterLoad = c.m_bSkipping;
			pxCutscene->AdvanceToTime(c.m_fJumpTo);
		}
		else
			RunTo(pxCutscene, 3.02f);
		EXPECT_EQ(Kelvo_FullScreenSFX_System::s_eFade, c.m_eKind) << iCase;
		EXPECT_NEAR(Kelvo_FullScreenSFX_System::s_fFadeDuration, c.m_fDuration, 1e-4f) << iCase;
		if (c.m_eKind != Kelvo_FullScreenSFX_System::FADE_NONE)
		{
			// Opaque red-orange; a fade to the colour starts from alpha 0.
			EXPECT_EQ(Kelvo_FullScreenSFX_System::s_uFadeColour & 0x00FFFFFFu, 0xFF8000u);
			EXPECT_EQ(Kelvo_FullScreenSFX_System::s_fOriginalFadeAlpha, 255.0f);
		}
		pxCutscene->Finish();
		EXPECT_EQ(Kelvo_FullScreenSFX_System::s_eFade == Kelvo_FullScreenSFX_System::FADE_NONE, (c.m_uFlags & 2) != 0 || c.m_bSkipping)
			<< iCase;
	}
}

// Both distances 0 switch depth of field off; with a target it follows the target's GUID; without, near
// and far Z. The settings from the start come back at the finish only when the event counts as fired,
// which it also does when its time came while cameras were disabled.
TEST_F(Kelvo_CutsceneEventKinds, DepthOfFieldIsSetAndPutBack)
{
	Kelvo_DepthOfField_System::SetNearAndFarZ(2.0f, 30.0f);
	Kelvo_Cutscene* pxCutscene = CameraCutscene("depth", 0);
	Kelvo_Cutscene_Actor* pxTarget = pxCutscene->Actors[0];
	pxTarget->m_uGuid = 4321;
	auto* pxFollow = AddEvent<Kelvo_Cutscene_Event_DepthOfField>(pxCutscene, 12, 1.0f, pxTarget);
	pxFollow->m_fDistInFront = 0.5f;
	pxFollow->m_fDistBehind = 2.0f;
	auto* pxNearFar = AddEvent<Kelvo_Cutscene_Event_DepthOfField>(pxCutscene, 12, 2.0f);
	pxNearFar->m_fDistInFront = 4.0f;
	pxNearFar->m_fDistBehind = 40.0f;
	auto* pxOff = AddEvent<Kelvo_Cutscene_Event_DepthOfField>(pxCutscene, 12, 3.0f);
	auto* pxLate = AddEvent<Kelvo_Cutscene_Event_DepthOfField>(pxCutscene, 12, 9.0f);
	pxLate->m_fDistInFront = 1.0f;
	pxCutscene->Initialise();
	RunTo(pxCutscene, 1.02f);
	EXPECT_EQ(Kelvo_DepthOfField_System::s_uFollowEntity, 4321u);
	EXPECT_FLOAT_EQ(Kelvo_DepthOfField_System::s_fFollowEntityDistBehind, 2.0f);
	RunTo(pxCutscene, 2.02f);
	EXPECT_EQ(Kelvo_DepthOfField_System::s_uFollowEntity, 999u);
	EXPECT_FLOAT_EQ(Kelvo_DepthOfField_System::s_fCurrentNearZ, 4.0f);
	EXPECT_FLOAT_EQ(Kelvo_DepthOfField_System::s_fCurrentFarZ, 40.0f);
	Kelvo_ClientCutscene_Actor_Camera::Disable = true;
	RunTo(pxCutscene, 3.02f);
	EXPECT_TRUE(pxOff->m_bTriggered);
	EXPECT_FLOAT_EQ(Kelvo_DepthOfField_System::s_fCurrentFarZ, 40.0f) << "nothing while disabled";
	Kelvo_ClientCutscene_Actor_Camera::Disable = false;
	pxFollow->m_bTriggered = false; // as if it had not come
	pxNearFar->m_bTriggered = false;
	pxCutscene->Finish();
	EXPECT_FLOAT_EQ(Kelvo_DepthOfField_System::s_fCurrentNearZ, 2.0f) << "put back by the disabled event";
	EXPECT_FLOAT_EQ(Kelvo_DepthOfField_System::s_fCurrentFarZ, 30.0f);
	EXPECT_FALSE(pxLate->m_bTriggered);

	Kelvo_DepthOfField_System::SetNearAndFarZ(7.0f, 8.0f);
	Kelvo_Cutscene* pxUnfired = NewCutscene("depth unfired");
	AddEvent<Kelvo_Cutscene_Event_DepthOfField>(pxUnfired, 12, 5.0f);
	pxUnfired->Initialise();
	Kelvo_DepthOfField_System::SetNearAndFarZ(1.0f, 2.0f);
	pxUnfired->Finish();
	EXPECT_FLOAT_EQ(Kelvo_DepthOfField_System::s_fCurrentNearZ, 1.0f) << "not put back when it never fired";
}

// The change of camera makes the target the active camera; the change of target points it at the named
// actor; neither acts on an actor that is not a camera.
TEST_F(Kelvo_CutsceneEventKinds, CameraChanges)
{
	Kelvo_Cutscene* pxCutscene = CameraCutscene("cameras", 0);
	auto* pxFirst = static_cast<Kelvo_Cutscene_Actor_Camera*>(pxCutscene->Actors[0]);
	auto* pxSecond = Add<Kelvo_ClientCutscene_Actor_Camera>(pxCutscene, "cam2");
	GiveTracks(*pxSecond, {MakeTrack({V(0, 0, 0), V(0, 0, 10)}, {0.0f, 10.0f})});
	auto* pxMark = Add<Kelvo_Cutscene_Actor_CameraTarget>(pxCutscene, "mark");
	GiveTracks(*pxMark, {MakeTrack({V(5, 0, 5), V(6, 0, 5)}, {0.0f, 10.0f})});
	AddEvent<Kelvo_Cutscene_Event_ChangeCamera>(pxCutscene, 17, 1.0f, pxSecond);
	AddEvent<Kelvo_Cutscene_Event_ChangeCamera>(pxCutscene, 17, 1.5f, pxMark);
	AddEvent<Kelvo_Cutscene_Event_ChangeCameraTarget>(pxCutscene, 18, 2.0f, pxSecond)->m_xCameraTargetName = "mark";
	AddEvent<Kelvo_Cutscene_Event_ChangeCameraTarget>(pxCutscene, 18, 2.0f, pxMark)->m_xCameraTargetName = "cam";
	pxCutscene->Initialise();
	pxCutscene->m_pxActiveCamera = pxFirst;
	RunTo(pxCutscene, 1.02f);
	EXPECT_EQ(pxCutscene->m_pxActiveCamera, pxSecond);
	RunTo(pxCutscene, 2.02f);
	EXPECT_EQ(pxCutscene->m_pxActiveCamera, pxSecond) << "not a camera";
	EXPECT_EQ(pxSecond->Target, pxMark);
}

// Ids 6, 7 and 11 by the id they were made with: a restart of an inactive attachment is one activation,
// of an active one an off and an on; id 0 does nothing. The control list applies its commands in order,
// id 0 included, other commands nothing. Neither acts on a camera.
TEST_F(Kelvo_CutsceneEventKinds, AttachmentEventsSwitchById)
{
	m_xRig.Load({Test_AnimationRig::Clip("idle", {})});
	Hierarchy* pxActor = RigActor("attachments");
	pxActor->m_iNumberOfAttachments = 3;
	pxActor->m_ppxAttachments =
		new Kelvo_Cutscene_Attachment*[3]{new LoggingAttachment(pxActor, 1), new LoggingAttachment(pxActor, 2), new LoggingAttachment(pxActor, 0)};
	auto Log = [&](int i) { return static_cast<LoggingAttachment*>(pxActor->m_ppxAttachments[i])->m_xLog; };
	Kelvo_Cutscene* pxCutscene = pxActor->Cutscene;
	AddEvent<Kelvo_Cutscene_Event_Attachment>(pxCutscene, 11, 1.0f, pxActor)->m_uAttachmentID = 1;
	AddEvent<Kelvo_Cutscene_Event_Attachment>(pxCutscene, 11, 2.0f, pxActor)->m_uAttachmentID = 1;
	AddEvent<Kelvo_Cutscene_Event_Attachment>(pxCutscene, 7, 3.0f, pxActor)->m_uAttachmentID = 1;
	AddEvent<Kelvo_Cutscene_Event_Attachment>(pxCutscene, 6, 3.0f, pxActor)->m_uAttachmentID = 0;
	auto* pxControl = AddEvent<Kelvo_Cutscene_Event_AttachmentControl>(pxCutscene, 19, 4.0f, pxActor);
	pxControl->m_pxAttachments = {{2, 1}, {0, 1}, {2, 3}, {1, 9}, {0, 2}};
	Kelvo_Cutscene* pxCameraCutscene = CameraCutscene("attachment on a camera", 0);
	AddEvent<Kelvo_Cutscene_Event_Attachment>(pxCameraCutscene, 6, 0.5f, pxCameraCutscene->Actors[0])->m_uAttachmentID = 1;
	pxCutscene->Initialise();
	RunTo(pxCutscene, 1.02f);
	EXPECT_EQ(Log(0), "+");
	RunTo(pxCutscene, 2.02f);
	EXPECT_EQ(Log(0), "+-+");
	RunTo(pxCutscene, 3.02f);
	EXPECT_EQ(Log(0), "+-+-");
	EXPECT_EQ(Log(2), "") << "id 0 names none";
	RunTo(pxCutscene, 4.02f);
	EXPECT_EQ(Log(1), "+-+");
	EXPECT_EQ(Log(2), "+-") << "control entries of id 0 are applied";
	EXPECT_EQ(Log(0), "+-+-") << "command 9 does nothing";
	pxCameraCutscene->Initialise();
	RunTo(pxCameraCutscene, 0.6f);
}

// Duration 2.0 from 1.0, first updated at 1.1: decay 0.5, a first slice of 0.1, slices each frame
// until the one that reaches 3.0, then none; the finish gives it back; duration 0 or no tile makes no
// beam; a loop back re-arming the event gives the held beam back before making the next.
TEST_F(Kelvo_CutsceneEventKinds, BeamTakesCutsceneTimeSlices)
{
	Kelvo_TiledTextureInfo xTile;
	ASSERT_NE(Kelvo_TiledTextureManagement::AddTile(Kelvo_GetHashID("beam_tile"), xTile), -1);
	Kelvo_Cutscene* pxCutscene = NewCutscene("beam");
	auto* pxBeam = AddEvent<Kelvo_Cutscene_Event_Beam>(pxCutscene, 9, 1.0f);
	pxBeam->m_xParam.m_xEndPosition = V(0, -3, 0);
	pxBeam->m_xParam.m_fDuration = 2.0f;
	pxBeam->m_xParam.m_xTemplate.uTileHashID = Kelvo_GetHashID("beam_tile");
	auto* pxNone = AddEvent<Kelvo_Cutscene_Event_Beam>(pxCutscene, 9, 1.0f);
	pxNone->m_xParam.m_xEndPosition = V(0, -3, 0);
	pxNone->m_xParam.m_fDuration = 0.0f;
	pxNone->m_xParam.m_xTemplate.uTileHashID = Kelvo_GetHashID("beam_tile");
	auto* pxUntiled = AddEvent<Kelvo_Cutscene_Event_Beam>(pxCutscene, 9, 1.0f);
	pxUntiled->m_xParam.m_xEndPosition = V(0, -3, 0);
	pxCutscene->Initialise();
	RunTo(pxCutscene, 0.95f, 0.25f);
	pxCutscene->Update(0.15f);
	ASSERT_NE(pxBeam->m_uBeamID, 0u);
	EXPECT_EQ(pxNone->m_uBeamID, 0u);
	EXPECT_EQ(pxUntiled->m_uBeamID, 0u);
	EXPECT_EQ(Kelvo_Beam_System::GetNumberOfActiveBeams(), 1u);
	const Kelvo_Beam* pxLive = Kelvo_Beam_System::GetBeamByID(pxBeam->m_uBeamID);
	ASSERT_NE(pxLive, nullptr);
	EXPECT_FLOAT_EQ(pxLive->m_pxTemplate->fDecayRate, 0.5f);
	EXPECT_NEAR(pxLive->m_fTimesliceOverride, 0.1f, 1e-5f) << "caught up from the trigger time";
	RunTo(pxCutscene, 2.95f, 0.25f);
	pxCutscene->Update(0.25f);
	EXPECT_NEAR(pxLive->m_fTimesliceOverride, 2.2f, 1e-4f) << "the slice that reached 3.0";
	pxCutscene->Update(0.25f);
	EXPECT_NEAR(pxLive->m_fTimesliceOverride, 2.2f, 1e-4f) << "then no more";

	// A loop of 3 s at 3.5 s fires the beam again at 4, 7, ... with its beam still held.
	AddEvent<Kelvo_Cutscene_Event_LoopBack>(pxCutscene, 5, 3.5f)->m_fNumSecondsToLoopBack = 3.0f;
	const u32 uFirst = pxBeam->m_uBeamID;
	RunTo(pxCutscene, 9.0f, 0.25f);
	EXPECT_NE(pxBeam->m_uBeamID, uFirst);
	EXPECT_EQ(Kelvo_Beam_System::GetNumberOfActiveBeams(), 1u) << "a held beam is given back";
	pxCutscene->Finish();
	EXPECT_EQ(pxBeam->m_uBeamID, 0u);
	EXPECT_EQ(Kelvo_Beam_System::GetNumberOfActiveBeams(), 0u);
	Kelvo_TiledTextureManagement::Reset();
}
} // namespace
