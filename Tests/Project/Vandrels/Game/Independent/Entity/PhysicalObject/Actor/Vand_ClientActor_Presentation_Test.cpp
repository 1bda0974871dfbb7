// The client actor's presentation services: gamescene sequences with their fidgets, posing, blinking
// and forced eye models, and the blob shadow.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientActorPresentationTest.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_AnimatedTween.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_Posable.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_System.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_FidgetAnimTemplate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Tests/Support/Test_Maths.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_Particles.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

namespace
{
typedef Quor_Gamescene_AnimSequenceData Data;
typedef Quor_Gamescene_AnimTemplate_System Templates;
typedef Quor_Gamescene_AnimTemplate Template;

Data Sequence(u32 uID, f32 fStart)
{
	Data xData;
	xData.m_uAnimTemplateSequenceID = uID;
	xData.m_fStartTimer = fStart;
	return xData;
}

class Vand_ClientActorPresentation : public Vand_ClientActorPresentationTest
{
protected:
	void SetUp() override
	{
		Vand_ClientActorPresentationTest::SetUp();
		m_fSavedClock = Kelvo_Timers::s_fLocalScaledTime;
		Kelvo_Timers::s_fGameTime = 0.0f;
		// 5: seq_a once (1 s), then seq_b tweened, looping backwards and mirrored for ever, idling with
		// fidget template 9 (1 to 3 s apart). 6: seq_a once. 7: seq_b for ever with the empty fidget
		// template 10.
		Templates::AllocateAnimTemplatePointers(5);
		auto* pxFive = new Template(Template::TYPE_STATIC);
		pxFive->m_uUniqueID = 5;
		pxFive->AddEntry(Entry("seq_a", false, false));
		auto* pxEndless = Entry("seq_b", true, true);
		pxEndless->m_bBackwards = pxEndless->m_bMirror = true;
		pxEndless->m_uFidgetBehaviourID = 9;
		pxFive->AddEntry(pxEndless);
		auto* pxSix = new Template(Template::TYPE_STATIC);
		pxSix->m_uUniqueID = 6;
		pxSix->AddEntry(Entry("seq_a", false, false));
		auto* pxSeven = new Template(Template::TYPE_STATIC);
		pxSeven->m_uUniqueID = 7;
		auto* pxIdle = Entry("seq_b", false, true);
		pxIdle->m_uFidgetBehaviourID = 10;
		pxSeven->AddEntry(pxIdle);
		auto* pxFidgets = new Quor_Gamescene_FidgetAnimTemplate;
		pxFidgets->m_uUniqueID = 9;
		pxFidgets->m_fMinFidgetDelay = 1.0f;
		pxFidgets->m_fMaxFidgetDelay = 3.0f;
		pxFidgets->m_fTotalWeighting = 1.0f;
		auto* pxFidget = new Quor_Gamescene_FidgetAnimTemplate_Entry;
		pxFidget->m_uAnimHashID = Hash("fidget");
		pxFidgets->AddEntry(pxFidget);
		auto* pxEmpty = new Quor_Gamescene_FidgetAnimTemplate;
		pxEmpty->m_uUniqueID = 10;
		Template* apxTemplates[] = {pxFive, pxSix, pxSeven, pxFidgets, pxEmpty};
		for (u32 u = 0; u < 5; ++u)
			Templates::SetAnimTemplatePointer(u, apxTemplates[u]);
	}
	void TearDown() override
	{
		Templates::Reset();
		Kelvo_Blueprint_System::Shutdown();
		Kelvo_Timers::s_fLocalScaledTime = m_fSavedClock;
		Vand_ClientActorPresentationTest::TearDown();
	}
	static Quor_Gamescene_StaticAnimTemplate_Entry* Entry(const char* szAnim, bool bTween, bool bLoop)
	{
		auto* pxEntry = new Quor_Gamescene_StaticAnimTemplate_Entry;
		pxEntry->m_uAnimHashID = Hash(szAnim);
		pxEntry->m_bTween = bTween;
		pxEntry->m_bLoop = bLoop;
		return pxEntry;
	}
	static void SetClock(f32 fTime) { Kelvo_Timers::s_fLocalScaledTime = fTime; }
	static const Template* TemplateOf(u32 uID) { return Templates::GetAnimTemplate(u32(Templates::GetIndexFromUniqueID(uID))); }
	static Controller* Current(const Actor& rxActor) { return rxActor.GetCurrentAnimationController(); }

	f32 m_fSavedClock = 0.0f;
};
} // namespace

// Data for later waits, becoming current on the first update at its time; the entries play as the
// clock passes them, with their flags and tweens; the same data again changes nothing; an entry
// naming fidgets starts their first delay; past the end the sequence is marked ended.
TEST_F(Vand_ClientActorPresentation, SequencesWaitForTheirTimeAndPlayTheirEntries)
{
	PresentationActor* pxActor = MakeActor();
	SetClock(10.0f);
	pxActor->HandleGamesceneAnimSequenceData(Sequence(5, 12.0f));
	EXPECT_FALSE(pxActor->PlayingGamesceneAnimSequence());
	SetClock(11.9f);
	pxActor->UpdateGamesceneAnimSequence();
	EXPECT_FALSE(pxActor->PlayingGamesceneAnimSequence()) << "not yet";
	SetClock(12.0f);
	pxActor->UpdateGamesceneAnimSequence();
	ASSERT_TRUE(pxActor->PlayingGamesceneAnimSequence());
	EXPECT_EQ(f32(pxActor->m_xPendingAnimSequenceData.m_fStartTimer), Data::kfUnsetTimer);

	pxActor->RenderGamesceneAnimSequence();
	Controller* pxFirst = Current(*pxActor);
	ASSERT_NE(pxFirst, nullptr);
	EXPECT_EQ(pxFirst->m_uAnimationHash, Hash("seq_a"));
	EXPECT_EQ(pxFirst->m_uFlags & 0x7F0000, 0x400000u);
	EXPECT_EQ(pxActor->m_pxCurrentAnimationTemplateEntry, TemplateOf(5)->m_pxFirstEntry);
	EXPECT_EQ(pxActor->m_uCurrentGamesceneAnimControllerHash, pxFirst->m_uControllerHash);
	pxActor->RenderGamesceneAnimSequence();
	EXPECT_EQ(Current(*pxActor), pxFirst) << "the same entry plays on";
	pxActor->HandleGamesceneAnimSequenceData(Sequence(5, 12.0f));
	EXPECT_EQ(pxActor->m_pxCurrentAnimationTemplateEntry, TemplateOf(5)->m_pxFirstEntry) << "the same data twice";

	Kelvo_RandomGenerator xMirror = Kelvo_Random::s_xSharedGenerator;
	SetClock(13.5f);
	pxActor->RenderGamesceneAnimSequence();
	Controller* pxSecond = Current(*pxActor);
	ASSERT_NE(pxSecond, nullptr);
	EXPECT_EQ(pxSecond->m_uAnimationHash, Hash("seq_b"));
	EXPECT_EQ(pxSecond->m_uFlags & 0x7F0000, 0x470000u) << "looped, backwards, mirrored";
	const auto* pxTween = dynamic_cast<const Kelvo_AnimationBlend_AnimatedTween*>(pxSecond->m_pxBlendToPreviousController);
	ASSERT_NE(pxTween, nullptr);
	EXPECT_FLOAT_EQ(pxTween->m_fTweenInDuration, 0.2f);
	EXPECT_FLOAT_EQ(pxTween->m_fTweenOutDuration, 0.2f);
	ASSERT_EQ(pxActor->m_pxCurrentFidgetAnimationTemplate, TemplateOf(9));
	EXPECT_FLOAT_EQ(pxActor->m_fGamesceneAnimSequenceFidgetTimer, xMirror.NextInRange(1.0f, 3.0f));

	SetClock(20.0f);
	pxActor->HandleGamesceneAnimSequenceData(Sequence(6, 20.0f)); // due at once
	EXPECT_EQ(u32(pxActor->m_xCurrentAnimSequenceData.m_uAnimTemplateSequenceID), 6u);
	EXPECT_EQ(pxActor->m_pxCurrentFidgetAnimationTemplate, nullptr);
	SetClock(20.5f);
	pxActor->RenderGamesceneAnimSequence();
	EXPECT_EQ(Current(*pxActor)->m_uAnimationHash, Hash("seq_a"));
	SetClock(21.5f);
	pxActor->RenderGamesceneAnimSequence();
	EXPECT_EQ(f32(pxActor->m_xCurrentAnimSequenceData.m_fStartTimer), Data::kfUnsetTimer) << "ended";

	// Data naming no template ends at once and plays nothing.
	pxActor->HandleGamesceneAnimSequenceData(Sequence(77, 21.5f));
	Controller* pxBefore = Current(*pxActor);
	pxActor->RenderGamesceneAnimSequence();
	EXPECT_EQ(f32(pxActor->m_xCurrentAnimSequenceData.m_fStartTimer), Data::kfUnsetTimer);
	EXPECT_EQ(Current(*pxActor), pxBefore);
	delete pxActor;
}

// A stop destroys the sequence's controller and leaves code flag 0x10 in a mob (nothing plays) or 2
// (the default animation restarts); a pending stop destroys only the controller and leaves the data.
TEST_F(Vand_ClientActorPresentation, AStopEndsTheSequencesAnimation)
{
	for (const bool bMob : {false, true})
	{
		SCOPED_TRACE(bMob);
		PresentationActor* pxActor = MakeActor();
		pxActor->SetActorFlag(Actor::kuIsInMob, bMob);
		SetClock(1.0f);
		pxActor->HandleGamesceneAnimSequenceData(Sequence(5, 1.0f));
		pxActor->RenderGamesceneAnimSequence();
		const u32 uSequenceController = pxActor->m_uCurrentGamesceneAnimControllerHash;
		ASSERT_NE(uSequenceController, 0u);
		pxActor->HandleGamesceneAnimSequenceData(Sequence(Data::kuNoSequence, 1.0f));
		EXPECT_FALSE(pxActor->PlayingGamesceneAnimSequence());
		EXPECT_EQ(pxActor->m_uCurrentGamesceneAnimControllerHash, 0u);
		EXPECT_EQ(pxActor->GetModelAnimation()->m_xControllerAnimationContainer.GetDataByHash(uSequenceController, true), nullptr);
		EXPECT_EQ(pxActor->m_uCodeAnimFlags, bMob ? 0x10u : 2u);
		if (bMob)
			EXPECT_EQ(Current(*pxActor), nullptr);
		else
		{
			ASSERT_NE(Current(*pxActor), nullptr);
			EXPECT_EQ(Current(*pxActor)->m_uAnimationHash, Hash("idle"));
		}
		delete pxActor;
	}

	PresentationActor* pxActor = MakeActor();
	SetClock(1.0f);
	pxActor->HandleGamesceneAnimSequenceData(Sequence(5, 1.0f));
	pxActor->RenderGamesceneAnimSequence();
	const u32 uSequenceController = pxActor->m_uCurrentGamesceneAnimControllerHash;
	pxActor->HandleGamesceneAnimSequenceData(Sequence(Data::kuNoSequence, 3.0f));
	SetClock(3.0f);
	pxActor->UpdateGamesceneAnimSequence();
	EXPECT_EQ(pxActor->GetModelAnimation()->m_xControllerAnimationContainer.GetDataByHash(uSequenceController, true), nullptr);
	EXPECT_EQ(u32(pxActor->m_xCurrentAnimSequenceData.m_uAnimTemplateSequenceID), 5u) << "the data stays";
	EXPECT_EQ(f32(pxActor->m_xPendingAnimSequenceData.m_fStartTimer), Data::kfUnsetTimer);
	EXPECT_EQ(pxActor->m_uCodeAnimFlags, 0u);
	delete pxActor;
}

// While no fidget runs the delay counts down; below zero a fidget plays as a primary code animation
// for its duration, during which the delay waits, and the next delay is drawn from min + (max - min) r.
// An empty fidget template plays nothing but still draws its next delay.
TEST_F(Vand_ClientActorPresentation, FidgetsPlayBetweenRandomDelays)
{
	PresentationActor* pxActor = MakeActor();
	SetClock(0.0f);
	pxActor->HandleGamesceneAnimSequenceData(Sequence(5, 0.0f));
	SetClock(1.5f);
	pxActor->RenderGamesceneAnimSequence();
	ASSERT_EQ(pxActor->m_pxCurrentFidgetAnimationTemplate, TemplateOf(9));
	Kelvo_Timers::s_fGameTime = 0.25f;
	pxActor->m_fGamesceneAnimSequenceFidgetTimer = 0.3f;
	pxActor->UpdateGamesceneAnimSequence();
	EXPECT_FLOAT_EQ(pxActor->m_fGamesceneAnimSequenceFidgetTimer, 0.05f);
	EXPECT_EQ(Current(*pxActor)->m_uAnimationHash, Hash("seq_b"));
	Kelvo_RandomGenerator xMirror = Kelvo_Random::s_xSharedGenerator;
	xMirror.NextUnit(); // the choice among the fidgets
	pxActor->UpdateGamesceneAnimSequence();
	ASSERT_NE(Current(*pxActor), nullptr);
	EXPECT_EQ(Current(*pxActor)->m_uAnimationHash, Hash("fidget"));
	EXPECT_EQ(Current(*pxActor)->m_uFlags & 0x400000, 0x400000u);
	EXPECT_FLOAT_EQ(pxActor->m_fGamesceneAnimSequenceFidgetDurationTimer, 0.5f);
	const f32 fDelay = xMirror.NextInRange(1.0f, 3.0f);
	EXPECT_FLOAT_EQ(pxActor->m_fGamesceneAnimSequenceFidgetTimer, fDelay);
	pxActor->UpdateGamesceneAnimSequence();
	EXPECT_FLOAT_EQ(pxActor->m_fGamesceneAnimSequenceFidgetDurationTimer, 0.25f);
	EXPECT_FLOAT_EQ(pxActor->m_fGamesceneAnimSequenceFidgetTimer, fDelay) << "waits while the fidget runs";

	pxActor->HandleGamesceneAnimSequenceData(Sequence(7, 1.5f));
	pxActor->RenderGamesceneAnimSequence();
	ASSERT_EQ(pxActor->m_pxCurrentFidgetAnimationTemplate, TemplateOf(10));
	Controller* pxIdle = Current(*pxActor);
	pxActor->m_fGamesceneAnimSequenceFidgetTimer = 0.1f;
	xMirror = Kelvo_Random::s_xSharedGenerator;
	pxActor->UpdateGamesceneAnimSequence();
	EXPECT_EQ(Current(*pxActor), pxIdle) << "no fidget to play";
	EXPECT_FLOAT_EQ(pxActor->m_fGamesceneAnimSequenceFidgetTimer, xMirror.NextInRange(10.0f, 30.0f));
	delete pxActor;
}

// Targets wrap into [-pi, pi) and clamp to a quarter turn; each frame moves a share of 10 (20 while a
// move's own animation prevents posing) times the frame time, never past the target; the head is
// posed relative to the aim; without angles the pose relaxes to rest.
TEST_F(Vand_ClientActorPresentation, PosingEasesTowardsWrappedClampedTargets)
{
	PresentationActor* pxActor = MakeActor();
	auto* pxModel = static_cast<Kelvo_Animation_Posable*>(pxActor->GetModelAnimation());
	ASSERT_TRUE(pxModel->m_bPosable);
	pxActor->m_xAim = Kelvo_Vector_3(0.4f, 2.0f * kfTestPi + 0.2f, -3.0f);
	pxActor->m_xHead = Kelvo_Vector_3(0.5f, 2.0f * kfTestPi + 0.2f, 0.0f);
	Kelvo_Timers::s_fGameTime = 0.05f; // a half step
	pxActor->UpdatePosing();
	EXPECT_NEAR(pxModel->m_xHipOrient.x, 0.2f, 1e-4f);
	EXPECT_NEAR(pxModel->m_xHipOrient.y, 0.1f, 1e-4f) << "wrapped";
	EXPECT_NEAR(pxModel->m_xHipOrient.z, -kfTestPi / 4, 1e-4f) << "clamped";
	EXPECT_NEAR(pxModel->m_xHeadOrient.x, 0.05f, 1e-4f) << "relative to the aim";
	EXPECT_NEAR(pxModel->m_xHeadOrient.y, 0.0f, 1e-4f);
	EXPECT_NEAR(pxModel->m_xHeadOrient.z, kfTestPi / 4, 1e-4f) << "3 clamped";
	Kelvo_Timers::s_fGameTime = 0.5f; // a step past the target stops at it
	pxActor->UpdatePosing();
	EXPECT_NEAR(pxModel->m_xHipOrient.x, 0.4f, 1e-5f);
	EXPECT_NEAR(pxModel->m_xHipOrient.z, -kfTestPi / 2, 1e-5f);

	pxActor->m_pxMovementSystem = new Vand_Movement_System(pxActor);
	auto* pxMove = new Vand_Move(pxActor->m_pxMovementSystem, Hash("Test_Move"));
	pxActor->m_pxMovementSystem->m_pxCurrentMove = pxMove;
	pxMove->m_uAnimID = 3;
	pxMove->SetMoveFlag(Vand_Move::kuSecondaryAnim, true);
	EXPECT_FALSE(pxActor->PreventPosing()) << "a secondary animation";
	pxMove->m_uAnimID = 0;
	pxMove->SetMoveFlag(Vand_Move::kuSecondaryAnim, false);
	EXPECT_FALSE(pxActor->PreventPosing()) << "no animation";
	pxMove->m_uAnimID = 3;
	ASSERT_TRUE(pxActor->PreventPosing());
	Kelvo_Timers::s_fGameTime = 0.025f; // a half step at 20
	pxActor->UpdatePosing();
	EXPECT_NEAR(pxModel->m_xHipOrient.x, 0.2f, 1e-4f) << "back towards rest, aim ignored";
	pxActor->m_pxMovementSystem->m_pxCurrentMove = nullptr;

	pxActor->m_xAim.reset();
	pxActor->m_xHead.reset();
	Kelvo_Timers::s_fGameTime = 1.0f;
	pxActor->UpdatePosing();
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_EQ(pxModel->m_xHipOrient.Element[i], 0.0f);
		EXPECT_EQ(pxModel->m_xHeadOrient.Element[i], 0.0f);
	}
	delete pxActor;
}

namespace
{
class Vand_ClientActorEyes : public Vand_ClientActorPresentation
{
protected:
	// An actor whose blueprint names the eyelids, the first forced pair and a left eye of the second
	// pair that is not loaded.
	PresentationActor* MakeEyedActor()
	{
		typedef Tool_BlueprintChunkWriter BW;
		BW::ActorSettings xSettings;
		xSettings.m_xName = "eyed";
		xSettings.m_xLeftEyelidSkin = xSettings.m_xRightEyelidSkin = "lid";
		xSettings.m_axForcedEyeSkins[0] = "eye_l";
		xSettings.m_axForcedEyeSkins[1] = "eye_r";
		xSettings.m_axForcedEyeSkins[2] = "ghost_eye";
		Tool_ChunkWriter xFile;
		BW::Write(xFile, {{BW::kuActorType, "actors", {BW::ActorBlueprint(xSettings)}}});
		EXPECT_TRUE(m_xDisc.LoadChunkFile("envs/eyes.wii", xFile.EndID().Data()));
		PresentationActor* pxActor = MakeActor();
		pxActor->GetModelAnimation()->m_iAnimTexID = 4;
		pxActor->InitialiseFromBlueprint(Hash("eyed"));
		EXPECT_TRUE(pxActor->HasActorFlag(Actor::kuHasEyelids));
		return pxActor;
	}
	static bool Hidden(Kelvo_Animation* pxModel, int iID)
	{
		return (pxModel->GetAttachmentByID(iID)->m_uRenderFlagsToAdd & Kelvo_AnimationAttachment::kuRenderFlagNotDrawnWithParent) != 0;
	}
	Test_Disc m_xDisc;
};
} // namespace

// The first blink comes at once; the eyes stay closed 0.1 s, then open for 2 + 3r seconds; shown
// eyelids take the model's texture.
TEST_F(Vand_ClientActorEyes, EyesBlinkForATenthOfASecondEveryTwoToFiveSeconds)
{
	PresentationActor* pxActor = MakeEyedActor();
	Kelvo_Animation* pxModel = pxActor->GetModelAnimation();
	pxModel->m_iAnimTexID = 9;
	Kelvo_Timers::s_fGameTime = 0.05f;
	pxActor->UpdateEyelids();
	EXPECT_TRUE(pxActor->HasActorFlag(Actor::kuEyesClosed)) << "the first blink at once";
	EXPECT_FALSE(Hidden(pxModel, Actor::kiLeftEyelidAttachID));
	EXPECT_FALSE(Hidden(pxModel, Actor::kiRightEyelidAttachID));
	EXPECT_EQ(AttachedTo(pxModel, Actor::kiLeftEyelidAttachID)->m_iAnimTexID, 9);
	pxActor->UpdateEyelids();
	pxActor->UpdateEyelids();
	EXPECT_TRUE(pxActor->HasActorFlag(Actor::kuEyesClosed)) << "0.1 s is not more than 0.1 s";
	Kelvo_RandomGenerator xMirror = Kelvo_Random::s_xSharedGenerator;
	pxActor->UpdateEyelids();
	EXPECT_FALSE(pxActor->HasActorFlag(Actor::kuEyesClosed));
	EXPECT_TRUE(Hidden(pxModel, Actor::kiLeftEyelidAttachID));
	EXPECT_TRUE(Hidden(pxModel, Actor::kiRightEyelidAttachID));
	const f32 fDelay = 2.0f + 3.0f * xMirror.NextUnit();
	EXPECT_FLOAT_EQ(pxActor->m_fDelayBeforeBlink, fDelay);
	EXPECT_GE(fDelay, 2.0f);
	EXPECT_LT(fDelay, 5.0f);
	Kelvo_Timers::s_fGameTime = fDelay;
	pxActor->UpdateEyelids();
	EXPECT_FALSE(pxActor->HasActorFlag(Actor::kuEyesClosed)) << "not more than the delay";
	Kelvo_Timers::s_fGameTime = 0.01f;
	pxActor->UpdateEyelids();
	EXPECT_TRUE(pxActor->HasActorFlag(Actor::kuEyesClosed));
	delete pxActor;
}

// Flag 0x80 hangs the first forced pair at the eyelid markers with the model's texture and hides the
// eyelids; blinking holds meanwhile; flag 0x400 deletes the pair and shows the eyelids; no flag hides
// them again. A pair whose skins are not loaded makes nothing.
TEST_F(Vand_ClientActorEyes, ForcedEyeSetsComeAndGoWithTheAnimationFlags)
{
	PresentationActor* pxActor = MakeEyedActor();
	Kelvo_Animation* pxModel = pxActor->GetModelAnimation();
	pxActor->UpdateForcedEyeAttachments(0x80 | 0x400);
	EXPECT_EQ(pxActor->m_uCurrentForcedLeftEyeAttachID, 50002u);
	EXPECT_EQ(pxActor->m_uCurrentForcedRightEyeAttachID, 50003u);
	Kelvo_Animation* pxLeft = AttachedTo(pxModel, 50002);
	Kelvo_Animation* pxRight = AttachedTo(pxModel, 50003);
	ASSERT_TRUE(pxLeft && pxRight);
	EXPECT_EQ(pxLeft->GetSkin()->m_uNameHashID, Hash("eye_l"));
	EXPECT_EQ(pxRight->GetSkin()->m_uNameHashID, Hash("eye_r"));
	EXPECT_EQ(pxLeft->m_iAnimTexID, 4);
	EXPECT_EQ(pxModel->GetSkin()->MarkerPoint[pxModel->GetAttachmentByID(50003)->m_iMarkerPointIndex].uNameHash,
			  Actor::kuRightEyelidMarker);
	EXPECT_TRUE(Hidden(pxModel, Actor::kiLeftEyelidAttachID));
	pxActor->UpdateForcedEyeAttachments(0x80);
	EXPECT_EQ(AttachedTo(pxModel, 50002), pxLeft) << "kept while the flag lasts";
	Kelvo_Timers::s_fGameTime = 10.0f;
	pxActor->UpdateEyelids();
	EXPECT_EQ(pxActor->m_fEyelidTimer, 0.0f);
	EXPECT_FALSE(pxActor->HasActorFlag(Actor::kuEyesClosed)) << "no blinking";

	pxActor->UpdateForcedEyeAttachments(0x400);
	EXPECT_EQ(pxModel->GetAttachmentByID(50002), nullptr);
	EXPECT_EQ(pxModel->GetAttachmentByID(50003), nullptr);
	EXPECT_EQ(pxActor->m_uCurrentForcedLeftEyeAttachID, 50000u);
	EXPECT_FALSE(Hidden(pxModel, Actor::kiLeftEyelidAttachID)) << "eyes closed";
	EXPECT_FALSE(Hidden(pxModel, Actor::kiRightEyelidAttachID));
	pxActor->UpdateForcedEyeAttachments(0);
	EXPECT_EQ(pxActor->m_uCurrentForcedLeftEyeAttachID, 0u);
	EXPECT_TRUE(Hidden(pxModel, Actor::kiLeftEyelidAttachID));
	EXPECT_TRUE(Hidden(pxModel, Actor::kiRightEyelidAttachID));

	// A skin that is not loaded makes an eye model that draws nothing; a pair without its right skin
	// makes no right eye.
	pxActor->UpdateForcedEyeAttachments(0x100);
	ASSERT_NE(AttachedTo(pxModel, 50004), nullptr);
	EXPECT_EQ(AttachedTo(pxModel, 50004)->GetSkin(), nullptr);
	EXPECT_EQ(pxModel->GetAttachmentByID(50005), nullptr);
	EXPECT_EQ(pxActor->m_uCurrentForcedLeftEyeAttachID, 50004u);
	pxActor->UpdateForcedEyeAttachments(0);
	EXPECT_EQ(pxModel->GetAttachmentByID(50004), nullptr);
	delete pxActor;

	// Without a blueprint, or without eyelids, nothing happens.
	PresentationActor* pxPlain = MakeActor();
	pxPlain->SetActorFlag(Actor::kuHasEyelids, true);
	pxPlain->UpdateForcedEyeAttachments(0x80);
	EXPECT_EQ(pxPlain->m_uCurrentForcedLeftEyeAttachID, 0u);
	delete pxPlain;
}

namespace
{
class Vand_ClientActorShadow : public Vand_ClientActorPresentation
{
protected:
	void SetUp() override
	{
		Vand_ClientActorPresentation::SetUp();
		Tool_PhysicsEnvironmentWriter xFloor;
		xFloor.AddFloor(-60, 60, -60, 60, 0.0f);
		// The floor's level loaded as the level is, over the material and texture systems as they are.
		m_xDisc.Write("envs/floor.wii", xFloor.LevelFile());
		LoadKelvoFile("envs\\floor.wii");
		ASSERT_NE(Kelvo_Physics_Environment::s_xZone.m_uNumberOfSectors, 0u);
		Kelvo_PFX_System::Initialise();
		ASSERT_NE(Test_AddEffectTemplate(Actor::kuShadowTemplate, 1.0f, true), nullptr);
	}
	void TearDown() override
	{
		Kelvo_PFX_System::Shutdown();
		Kelvo_Physics_Environment::Reset();
		Vand_ClientActorPresentation::TearDown();
	}
	// A live actor standing fHeight above the floor, seen by camera 0 from fDistance behind.
	PresentationActor* MakeStanding(f32 fHeight, f32 fDistance)
	{
		PresentationActor* pxActor = MakeActor();
		pxActor->m_fHealth = 10.0f;
		pxActor->Kelvo_Entity_Renderable::TeleportTo(Kelvo_Vector_3(0.0f, -fHeight, 0.0f), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		Kelvo_Camera::SetNumberOfCameras(1);
		Test_PlaceCamera(0, Kelvo_Vector_3(0.0f, -fHeight, -fDistance), 0.0f, 0);
		return pxActor;
	}
	static const Kelvo_PFX_Entity_Effect* Shadow(const Actor& rxActor)
	{
		return rxActor.m_uShadowPFXID ? Kelvo_PFX_System::s_xHandler.GetEntityEffect(rxActor.m_uShadowPFXID) : nullptr;
	}
	Test_Disc m_xDisc;
};
} // namespace

// On the floor below the actor, its ray starting 0.1 m up: the scale runs from 1.3 with the floor 0.5 m
// or less below the ray's start to 0.5 at 10.5 m or more, times a size from the subclass or 1 without
// a box.
TEST_F(Vand_ClientActorShadow, TheShadowLiesOnTheGroundScaledByHeight)
{
	const struct
	{
		f32 m_fHeight, m_fScale;
	} axCases[] = {{0.0f, 1.3f}, {0.4f, 1.3f}, {5.4f, 0.9f}, {10.4f, 0.5f}, {20.0f, 0.5f}};
	for (const auto& rxCase : axCases)
	{
		PresentationActor* pxActor = MakeStanding(rxCase.m_fHeight, 5.0f);
		pxActor->UpdateShadowPFX();
		const Kelvo_PFX_Entity_Effect* pxShadow = Shadow(*pxActor);
		ASSERT_NE(pxShadow, nullptr) << rxCase.m_fHeight;
		EXPECT_EQ(pxShadow->m_pxTemplate, Kelvo_PFX_System::GetEffectTempByHash(Actor::kuShadowTemplate));
		EXPECT_EQ(pxShadow->m_usPFXFlags & ~Kelvo_PFX_Effect::kusEntityEffect, 15);
		EXPECT_NEAR(pxShadow->m_xPosition.y, -0.001f, 1e-4f) << "on the floor";
		EXPECT_NEAR(pxShadow->m_fSizeScale, rxCase.m_fScale, 1e-4f) << rxCase.m_fHeight << " m up, size 1";
		EXPECT_NEAR(pxShadow->m_xDirection.GetColumn3().y, -1.0f, 1e-4f) << "facing the floor's normal";
		pxActor->m_fShadowScale = 2.0f;
		pxActor->Kelvo_Entity_Renderable::TeleportTo(Kelvo_Vector_3(1.0f, -rxCase.m_fHeight, 0.0f),
													  Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		pxActor->UpdateShadowPFX();
		EXPECT_EQ(Shadow(*pxActor), pxShadow) << "moved, not made again";
		EXPECT_NEAR(pxShadow->m_xPosition.x, 1.0f, 1e-5f);
		EXPECT_NEAR(pxShadow->m_fSizeScale, 2.0f * rxCase.m_fScale, 1e-4f);
		delete pxActor;
		EXPECT_EQ(pxShadow->m_eState, KELVO_PFX_EFFECT_DESTROYED) << "with the actor";
		Test_RemoveDestroyedEffects();
	}
}

// None when dead, invisible, beyond the camera threshold (41 m of 40) or out of the view of the last
// active camera (which stays current); an effect the handler no longer holds keeps its ID.
TEST_F(Vand_ClientActorShadow, NoShadowWhenDeadInvisibleFarOrOutOfTheLastCamerasView)
{
	PresentationActor* pxActor = MakeStanding(1.0f, 39.9f);
	pxActor->UpdateShadowPFX();
	ASSERT_NE(Shadow(*pxActor), nullptr) << "within 40 m";
	const struct
	{
		const char* m_szWhy;
		f32 m_fHealth, m_fDistance;
		u8 m_ucInvisible;
		bool m_bSecondCameraAway;
	} axCases[] = {{"dead", 0.0f, 5.0f, 0, false},
				   {"invisible", 10.0f, 5.0f, 1, false},
				   {"41 m", 10.0f, 41.0f, 0, false},
				   {"out of camera 1's view", 10.0f, 5.0f, 0, true}};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szWhy);
		pxActor->m_fHealth = 10.0f;
		pxActor->SetInvisibleByCutscene(false);
		Test_PlaceCamera(0, Kelvo_Vector_3(0.0f, -1.0f, -5.0f), 0.0f, 0);
		Kelvo_Camera::SetNumberOfCameras(1);
		pxActor->UpdateShadowPFX();
		ASSERT_NE(Shadow(*pxActor), nullptr);
		const Kelvo_PFX_Entity_Effect* pxShadow = Shadow(*pxActor);
		pxActor->m_fHealth = rxCase.m_fHealth;
		pxActor->SetInvisibleByCutscene(rxCase.m_ucInvisible != 0);
		Test_PlaceCamera(0, Kelvo_Vector_3(0.0f, -1.0f, -rxCase.m_fDistance), 0.0f, 0);
		if (rxCase.m_bSecondCameraAway)
		{
			Kelvo_Camera::SetNumberOfCameras(2);
			Test_PlaceCamera(1, Kelvo_Vector_3(0.0f, -1.0f, -5.0f), kfTestPi, 0); // looking away
		}
		pxActor->UpdateShadowPFX();
		EXPECT_EQ(pxActor->m_uShadowPFXID, 0u);
		EXPECT_EQ(pxShadow->m_eState, KELVO_PFX_EFFECT_DESTROYED);
		if (rxCase.m_bSecondCameraAway)
		{
			EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 1u) << "the last active camera stays current";
		}
		Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = false;
		Test_RemoveDestroyedEffects();
	}

	// The handler lost the effect: the ID stays, whether or not a shadow is needed.
	pxActor->m_fHealth = 10.0f;
	Test_PlaceCamera(0, Kelvo_Vector_3(0.0f, -1.0f, -5.0f), 0.0f, 0);
	pxActor->UpdateShadowPFX();
	const u32 uLost = pxActor->m_uShadowPFXID;
	ASSERT_NE(uLost, 0u);
	const_cast<Kelvo_PFX_Entity_Effect*>(Shadow(*pxActor))->m_eState = KELVO_PFX_EFFECT_DESTROYED;
	Test_RemoveDestroyedEffects();
	ASSERT_EQ(Shadow(*pxActor), nullptr);
	pxActor->UpdateShadowPFX();
	EXPECT_EQ(pxActor->m_uShadowPFXID, uLost);
	pxActor->m_fHealth = 0.0f;
	pxActor->UpdateShadowPFX();
	EXPECT_EQ(pxActor->m_uShadowPFXID, uLost);
	delete pxActor;
}
