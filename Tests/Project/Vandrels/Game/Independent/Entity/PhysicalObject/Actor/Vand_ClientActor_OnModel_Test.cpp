// The client actor's on-model animations and drawing: the set-up and its guards, the clip's place and
// weight from each camera's view of the head, the hair of Wenn and the carried Tillow, and the order
// of the bone pass and the draws with one camera and two.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientActorPresentationTest.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_AnimatedTween.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Tests/Support/Test_Maths.h"
#include "Tools/Lib/Tool_CharacterFixture.h"

namespace
{

struct Draw
{
	const Kelvo_Animation* m_pxModel;
	u32 m_uCamera;
	bool m_bJustCurrentCamera;
	bool operator==(const Draw&) const = default;
};
std::vector<Draw> s_axDraws;
void RecordDraw(Kelvo_Animation* pxModel, u32, u32, const Kelvo_Vector_3&, f32)
{
	s_axDraws.push_back({pxModel, Kelvo_Camera::s_uCameraIndex, Kelvo_Hierarchy_System::s_bJustRenderForCurCam});
}

class Vand_ClientActorOnModel : public Vand_ClientActorPresentationTest
{
protected:
	void SetUp() override
	{
		Vand_ClientActorPresentationTest::SetUp();
		s_axDraws.clear();
		m_pfnSavedDraw = Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction;
		m_pfnSavedSkinDraw = Kelvo_Hierarchy_System::s_pfnSkinRenderFunction;
		Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = RecordDraw;
		m_bObjectsWere = Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS];
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = true;
		Kelvo_Hierarchy_System::s_bNoCulling = true;
	}
	void TearDown() override
	{
		Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = m_pfnSavedDraw;
		Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = m_pfnSavedSkinDraw;
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = m_bObjectsWere;
		Kelvo_Hierarchy_System::s_bNoCulling = false;
		Vand_ClientActorPresentationTest::TearDown();
	}
	Kelvo_Hierarchy_System::RenderFunction m_pfnSavedDraw = nullptr, m_pfnSavedSkinDraw = nullptr;
	bool m_bObjectsWere = false;
};

Vand_ClientActorPresentationTest::Controller* OnModelController(const Kelvo_Animation* pxModel)
{
	Vand_ClientActorPresentationTest::Controller* const* ppx = pxModel ? pxModel->m_xControllerAnimationContainer.GetDataByHash(Kelvo_GetHashID("onmodel"), true) : nullptr;
	return ppx ? *ppx : nullptr;
}
} // namespace

// Nothing without the hash, a model or the clip loaded, and only once; then entry 127 plays as a
// secondary animation with the code flags, and a second model of the skin names the actor as its
// owner. SetSkin, RemoveAllAnimations and ResetAnimations drop it; ResetAnimations builds it again.
TEST_F(Vand_ClientActorOnModel, TheOnModelClipIsSetUpOnceAndRebuiltAfterAReset)
{
	PresentationActor* pxActor = MakeActor(false);
	pxActor->m_uOnModelAnimHash = Hash("onmodel");
	pxActor->InitOnModelAnim();
	EXPECT_EQ(pxActor->m_pxAnimForOtherCamera, nullptr) << "no model";
	pxActor->SetSkin(Hash(Test_AnimationRig::kszSkin));
	ASSERT_NE(pxActor->m_pxAnimForOtherCamera, nullptr) << "SetSkin sets it up";
	Controller* pxClip = OnModelController(pxActor->GetModelAnimation());
	ASSERT_NE(pxClip, nullptr);
	EXPECT_EQ(pxActor->m_uCurrentAnimControllerHash, 0u) << "secondary";
	EXPECT_EQ(pxClip->m_uAnimationHash, Hash("onmodel"));
	EXPECT_EQ(pxActor->m_pxAnimForOtherCamera->ParentEntityGuid, kuGuid);
	EXPECT_EQ(pxActor->m_pxAnimForOtherCamera->GetSkin(), pxActor->GetModelAnimation()->GetSkin());
	Kelvo_Animation* pxSecond = pxActor->m_pxAnimForOtherCamera;
	pxActor->InitOnModelAnim();
	EXPECT_EQ(pxActor->m_pxAnimForOtherCamera, pxSecond) << "guarded by the flag";

	pxActor->RemoveAllAnimations();
	EXPECT_EQ(pxActor->m_pxAnimForOtherCamera, nullptr);
	EXPECT_FALSE(pxActor->HasActorFlag(Actor::kuOnModelAnimInitialised));
	pxActor->m_uCodeAnimFlags = 0x10000;
	pxActor->ResetAnimations(false);
	ASSERT_NE(pxActor->m_pxAnimForOtherCamera, nullptr);
	ASSERT_NE(OnModelController(pxActor->GetModelAnimation()), nullptr);
	EXPECT_TRUE(OnModelController(pxActor->GetModelAnimation())->m_uFlags & 0x10000) << "the code flags";

	for (const u32 uHash : {0u, Hash("ghost")})
	{
		pxActor->RemoveAllAnimations();
		pxActor->m_uOnModelAnimHash = uHash;
		pxActor->InitOnModelAnim();
		EXPECT_EQ(pxActor->m_pxAnimForOtherCamera, nullptr) << uHash;
	}
	delete pxActor;
}

// The place is the heading as a fraction of a turn, wrapped into [0, 1); the weight falls from 1 with
// the camera level to 0 at 45 degrees above or below. Camera 1 sets the second model.
TEST_F(Vand_ClientActorOnModel, TheClipsPlaceAndWeightComeFromTheCameraAngles)
{
	PresentationActor* pxActor = MakeOnModelActor();
	pxActor->m_pxAnimForOtherCamera->Copy(pxActor->GetModelAnimation(), true, true, true);
	const struct
	{
		f32 m_fPitch, m_fHeading, m_fPos, m_fBlend;
	} axCases[] = {
		{0.0f, 0.0f, 0.0f, 1.0f},		  {0.0f, kfTestPi, 0.5f, 1.0f},			  {0.0f, -kfTestPi / 2, 0.75f, 1.0f},
		{0.0f, -2.5f * kfTestPi, 0.75f, 1.0f}, {kfTestPi / 8, kfTestPi / 2, 0.25f, 0.5f},  {-kfTestPi / 8, 0.0f, 0.0f, 0.5f},
		{kfTestPi / 4, 0.0f, 0.0f, 0.0f},	  {-kfTestPi / 4, 0.0f, 0.0f, 0.0f},	  {-kfTestPi / 2, 0.0f, 0.0f, 0.0f},
	};
	for (const u32 uCamera : {0u, 1u})
		for (const auto& rxCase : axCases)
		{
			pxActor->SetOnModelAnimPosition(Kelvo_Euler_3(rxCase.m_fPitch, rxCase.m_fHeading, 0.0f), uCamera);
			const Controller* pxClip = OnModelController(uCamera ? pxActor->m_pxAnimForOtherCamera : pxActor->GetModelAnimation());
			ASSERT_NE(pxClip, nullptr);
			EXPECT_NEAR(pxClip->m_fParametricTimer, rxCase.m_fPos, 1e-5f) << rxCase.m_fPitch << " " << rxCase.m_fHeading;
			ASSERT_NE(pxClip->m_pxBlendToPreviousController, nullptr);
			EXPECT_NEAR(pxClip->m_pxBlendToPreviousController->GetWeight(), rxCase.m_fBlend, 1e-5f);
		}
	delete pxActor;
}

// Over the loader, the character fixture's table names the on-model clip at entry 127 for a table
// named after a character that has one (Wenn here), and nothing for any other table; the blueprint's
// eyelids hang on the fixture's eyelid markers either way. The clip plays by its parametric time.
TEST_F(Vand_ClientActorOnModel, OnlyTheTablesOfTheFourCharactersGiveTheOnModelClip)
{
	typedef Tool_CharacterFixture Fixture;
	typedef Tool_BlueprintChunkWriter BW;
	Tool_ChunkWriter xFile;
	Fixture::Write(xFile, "fixture_wenn", "Wenn");
	Fixture::Write(xFile, "fixture_civilian", "civilian");
	BW::Write(xFile, {{BW::kuActorType, "actors",
					   {BW::ActorBlueprint(Fixture::Actor("wenn", "fixture_wenn", "Wenn")),
						BW::ActorBlueprint(Fixture::Actor("civilian", "fixture_civilian", "civilian"))}}});
	m_xSkins.Load(xFile);
	EXPECT_EQ(m_xSkins.LoadLog(), "");
	const struct
	{
		const char* m_szSkin;
		const char* m_szBlueprint;
		bool m_bOnModel;
	} axCases[] = {{"fixture_wenn", "wenn", true}, {"fixture_civilian", "civilian", false}};
	for (const auto& rxCase : axCases)
	{
		PresentationActor* pxActor = MakeActor(true, Hash(rxCase.m_szSkin));
		pxActor->m_pxAnimTable = nullptr;
		pxActor->InitialiseFromBlueprint(Hash(rxCase.m_szBlueprint));
		EXPECT_TRUE(pxActor->HasActorFlag(Actor::kuHasEyelids)) << rxCase.m_szBlueprint;
		const u32 uClip = Hash(Fixture::ClipName(rxCase.m_szSkin, Fixture::kuOnModelEntry).c_str());
		EXPECT_EQ(pxActor->m_uOnModelAnimHash, rxCase.m_bOnModel ? uClip : 0u) << rxCase.m_szBlueprint;
		EXPECT_EQ(pxActor->m_pxAnimForOtherCamera != nullptr, rxCase.m_bOnModel) << rxCase.m_szBlueprint;
		Controller* const* ppxClip = pxActor->GetModelAnimation()->m_xControllerAnimationContainer.GetDataByHash(uClip, true);
		ASSERT_EQ(ppxClip != nullptr, rxCase.m_bOnModel) << rxCase.m_szBlueprint;
		if (ppxClip)
		{
			pxActor->SetOnModelAnimPosition(Kelvo_Euler_3(0.0f, kfTestPi / 2, 0.0f), 0);
			EXPECT_NEAR((*ppxClip)->m_fParametricTimer, 0.25f, 1e-5f);
		}
		delete pxActor;
	}
	Kelvo_Blueprint_System::Shutdown();
}

// Level: the face alone. Straight above: top and up-45 whole, no face; half way: up-45 whole and the
// 45-degree face. Seen from the front half the top shifts, from the back half the bottom.
TEST_F(Vand_ClientActorOnModel, WennsHairProportionsFollowThePitchAndTheHalfSeen)
{
	const struct
	{
		f32 m_fPitch, m_fHeading;
		f32 m_fPos, m_fFace, m_fFace45, m_fTop, m_fU45, m_fD45, m_fBottom;
	} axCases[] = {
		{0.0f, 0.0f, 0.0f, 1, 0, 0, 0, 0, 0},
		{-kfTestPi / 2, kfTestPi / 2, 0.25f, 0, 0, 1, 1, 0, 0},
		{-kfTestPi / 4, kfTestPi / 2, 0.25f, 0, 1, 0, 1, 0, 0},
		{kfTestPi / 4, 0.0f, 0.0f, 0, 1, 0, 0, 1, 0},
		{kfTestPi / 2, 0.0f, 0.0f, 0, 0, 0, 0, 1, 1},
		// From the front half the top (0.5) shifts by 0.5 - 2 pos below 0.25: pos 0.1 takes 0.3 off.
		{-0.375f * kfTestPi, 0.2f * kfTestPi, 0.1f, 0, 0.5f, 0.2f, 1, 0, 0},
		// Above 0.75 by 2 (pos - 0.75): pos 0.9 takes 0.3 off; a top above 0.5 gains it.
		{-0.375f * kfTestPi, 1.8f * kfTestPi, 0.9f, 0, 0.5f, 0.2f, 1, 0, 0},
		{-0.45f * kfTestPi, 1.8f * kfTestPi, 0.9f, 0, 0.2f, 1.0f, 1, 0, 0},
		// From the back half the bottom shifts: pos 0.4 by 2 (pos - 0.25), pos 0.6 by 0.5 - 2 (pos - 0.5).
		{0.375f * kfTestPi, 0.8f * kfTestPi, 0.4f, 0, 0.5f, 0, 0, 1, 0.2f},
		{0.375f * kfTestPi, 1.2f * kfTestPi, 0.6f, 0, 0.5f, 0, 0, 1, 0.2f},
		{0.375f * kfTestPi, 0.0f, 0.0f, 0, 0.5f, 0, 0, 1, 0.5f},
	};
	for (const auto& rx : axCases)
	{
		f32 afOut[7];
		PresentationActor::CalculateWennHairProportions(Kelvo_Euler_3(rx.m_fPitch, rx.m_fHeading, 0.0f), afOut[0], afOut[1],
														afOut[2], afOut[3], afOut[4], afOut[5], afOut[6]);
		const f32 afExpected[7] = {rx.m_fPos, rx.m_fFace, rx.m_fFace45, rx.m_fTop, rx.m_fU45, rx.m_fD45, rx.m_fBottom};
		for (int i = 0; i < 7; ++i)
			EXPECT_NEAR(afOut[i], afExpected[i], 1e-4f) << "output " << i << " at " << rx.m_fPitch << ", " << rx.m_fHeading;
	}
}

// Wenn: the two face clips, the hair on the hair marker under 50014 with five plain controllers of
// flags 1 and priority 16 playing their own poses (the alternative skin's hair the alternative ones),
// the outline copied; then each camera's angles set the faces and the hair.
TEST_F(Vand_ClientActorOnModel, WennsHairHangsOnTheHairMarkerAndFollowsEachCamera)
{
	for (const bool bAlternative : {false, true})
	{
		SCOPED_TRACE(bAlternative);
		auto* pxWenn = new WennActor(kuGuid);
		pxWenn->m_bClientControlsShapeSkinAndAnim = true;
		pxWenn->SetSkin(Hash(bAlternative ? Vand_OnModel_Names::kszWennAltSkin : Test_AnimationRig::kszSkin));
		Kelvo_Animation* pxModel = pxWenn->GetModelAnimation();
		ASSERT_NE(pxModel, nullptr);
		ASSERT_NE(pxWenn->m_pxAnimForOtherCamera, nullptr);
		Kelvo_AnimationAttachment* pxAttachment = pxModel->GetAttachmentByID(Actor::kiWennHairAttachID);
		ASSERT_NE(pxAttachment, nullptr);
		Kelvo_Animation* pxHair = pxAttachment->GetAttachedAnimation();
		ASSERT_NE(pxHair, nullptr);
		EXPECT_EQ(pxHair->GetSkin()->m_uNameHashID,
				  Hash(bAlternative ? Vand_OnModel_Names::kszWennAltHairSkin : Vand_OnModel_Names::kszWennHairSkin));
		EXPECT_EQ(pxAttachment->m_iMarkerPointIndex, HairMarkerIndex(*pxModel->GetSkin()));
		for (int i = 0; i < 5; ++i)
		{
			Controller* const* ppx = pxHair->m_xControllerAnimationContainer.GetDataByHash(Hash(Vand_OnModel_Names::kaszHairPoses[i]), false);
			ASSERT_TRUE(ppx && *ppx) << i;
			EXPECT_EQ((*ppx)->m_uAnimationHash,
					  Hash(bAlternative ? Vand_OnModel_Names::kaszAltHairPoses[i] : Vand_OnModel_Names::kaszHairPoses[i]));
			EXPECT_EQ((*ppx)->m_uFlags & 0xFFFF, 1u);
			EXPECT_EQ((*ppx)->m_uPriority, 16u);
			EXPECT_EQ((*ppx)->m_eNewState, Controller::PLAYING);
		}
		for (const char* szFace : {Vand_OnModel_Names::kszWennFace, Vand_OnModel_Names::kszWennFace45})
			EXPECT_NE(pxModel->m_xControllerAnimationContainer.GetDataByHash(Hash(szFace), false), nullptr) << szFace;

		// From above at 67.5 degrees and a quarter turn round: face45 0.5, top 0.5 shifted by nothing.
		pxWenn->m_pxAnimForOtherCamera->Copy(pxModel, true, true, true);
		pxWenn->SetOnModelAnimPosition(Kelvo_Euler_3(-0.375f * kfTestPi, kfTestPi / 2, 0.0f), 1);
		Kelvo_Animation* pxOtherHair = pxWenn->m_pxAnimForOtherCamera->GetAttachmentByID(Actor::kiWennHairAttachID)->GetAttachedAnimation();
		const f32 afWeights[5] = {1.0f, 1.0f, 0.5f, 0.0f, 0.0f};
		for (int i = 0; i < 5; ++i)
		{
			const Controller* pxPose = *pxOtherHair->m_xControllerAnimationContainer.GetDataByHash(Hash(Vand_OnModel_Names::kaszHairPoses[i]), false);
			EXPECT_NEAR(pxPose->m_fParametricTimer, 0.25f, 1e-5f);
			// The base pose leads its group: it has no blend to a pose before it and counts whole.
			const Kelvo_AnimationBlend* pxBlend = pxPose->m_pxBlendToPreviousController;
			EXPECT_NEAR(pxBlend ? pxBlend->GetWeight() : 1.0f, afWeights[i], 1e-5f) << i;
			EXPECT_EQ(pxBlend == nullptr, i == 0) << i;
		}
		const Controller* pxFace45 = *pxWenn->m_pxAnimForOtherCamera->m_xControllerAnimationContainer.GetDataByHash(Hash(Vand_OnModel_Names::kszWennFace45), false);
		EXPECT_NEAR(pxFace45->m_pxBlendToPreviousController->GetWeight(), 0.5f, 1e-5f);
		const Controller* pxOwnTop = *pxHair->m_xControllerAnimationContainer.GetDataByHash(Hash(Vand_OnModel_Names::kaszHairPoses[2]), false);
		EXPECT_NEAR(pxOwnTop->m_fParametricTimer, 0.0f, 1e-6f) << "camera 0's hair untouched";
		delete pxWenn;
	}
}

// Halda carries Tillow on the marker of Tillow's name under 50018 with her hair under 50019; a clip
// plays on Tillow looping with a 0.2 s animated tween; each camera poses its own Tillow's hair, camera
// 1 through the second model's carried Tillow. Without the marker nothing is carried.
TEST_F(Vand_ClientActorOnModel, HaldaCarriesTillowWhoseHairFollowsEachCamera)
{
	PresentationActor* pxHalda = MakeOnModelActor();
	Kelvo_Animation* pxTillow = pxHalda->HaldaAttachTillow();
	ASSERT_NE(pxTillow, nullptr);
	Kelvo_Animation* pxModel = pxHalda->GetModelAnimation();
	ASSERT_EQ(pxModel->GetAttachmentByID(Actor::kiTillowAttachID)->GetAttachedAnimation(), pxTillow);
	Kelvo_AnimationAttachment* pxHairAttachment = pxTillow->GetAttachmentByID(Actor::kiTillowHairAttachID);
	ASSERT_NE(pxHairAttachment, nullptr);
	Kelvo_Animation* pxHair = pxHairAttachment->GetAttachedAnimation();
	EXPECT_EQ(pxHair->GetSkin()->m_uNameHashID, Hash(Vand_OnModel_Names::kszTillowHairSkin));

	pxHalda->HaldaPlayTillowAnim(pxTillow, Hash("idle"));
	pxHalda->HaldaPlayTillowAnim(pxTillow, Hash("wave")); // tweens from the idle
	Controller* const* ppxWave = pxTillow->m_xControllerAnimationContainer.GetDataByHash(Hash("wave"), false);
	ASSERT_TRUE(ppxWave && *ppxWave);
	EXPECT_EQ((*ppxWave)->m_uFlags & 0x10009, 0x10009u);
	EXPECT_EQ((*ppxWave)->m_uPriority, 16u);
	const auto* pxTween = dynamic_cast<const Kelvo_AnimationBlend_AnimatedTween*>((*ppxWave)->m_pxBlendToPreviousController);
	ASSERT_NE(pxTween, nullptr);
	EXPECT_FLOAT_EQ(pxTween->m_fTweenInDuration, 0.2f);

	PlaceCameras(2, kfTestPi);
	pxHalda->Render(); // poses the model and its Tillow; the copy carries hers
	pxHalda->HaldaUpdateTillowOnModelAnim(pxTillow);
	const Kelvo_Animation* pxOtherHair =
		AttachedTo(AttachedTo(pxHalda->m_pxAnimForOtherCamera, Actor::kiTillowAttachID), Actor::kiTillowHairAttachID);
	ASSERT_NE(pxOtherHair, nullptr);
	for (const auto& [pxPosed, fExpected] : {std::pair<const Kelvo_Animation*, f32>{pxHair, 0.5f}, {pxOtherHair, 0.0f}})
	{
		const Controller* pxBase = *pxPosed->m_xControllerAnimationContainer.GetDataByHash(Hash(Vand_OnModel_Names::kaszHairPoses[0]), false);
		EXPECT_NEAR(pxBase->m_fParametricTimer, fExpected, 1e-4f);
	}
	EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 1u) << "the last camera stays current";
	pxHalda->HaldaUpdateTillowOnModelAnim(nullptr); // nothing carried: nothing to do
	delete pxHalda;

	PresentationActor* pxPlain = MakeActor(true, Hash(Vand_OnModel_Names::kszTillowHairSkin)); // no tillow marker
	EXPECT_EQ(pxPlain->HaldaAttachTillow(), nullptr);
	EXPECT_EQ(pxPlain->GetModelAnimation()->m_pxFirstAttachment, nullptr);
	delete pxPlain;
}

// One camera: the model drawn once; no second model is copied or drawn. Two: the bones pass, then
// camera 1's second model and camera 0's model, each drawn for its camera alone, camera 0 current at
// the end and the switch cleared; the clip's place differs per camera, and time advances once.
TEST_F(Vand_ClientActorOnModel, RenderPosesEachCameraAndAdvancesTimeOnce)
{
	PresentationActor* pxActor = MakeOnModelActor();
	Controller* pxIdle = Play(*pxActor, 0);
	ASSERT_NE(pxIdle, nullptr);
	Kelvo_Timers::s_fGameTime = 0.25f;
	for (const u32 uCameras : {1u, 2u})
	{
		SCOPED_TRACE(uCameras);
		PlaceCameras(uCameras, kfTestPi);
		s_axDraws.clear();
		const f32 fIdleBefore = pxIdle->m_fParametricTimer;
		++Kelvo_Timers::s_uFrameNumber;
		pxActor->Render();
		EXPECT_NEAR(pxIdle->m_fParametricTimer - fIdleBefore, 0.25f, 1e-5f) << "one step a frame";
		std::vector<Draw> axExpected;
		if (uCameras == 2)
			axExpected.push_back({pxActor->m_pxAnimForOtherCamera, 1, true});
		axExpected.push_back({pxActor->GetModelAnimation(), 0, true});
		EXPECT_EQ(s_axDraws, axExpected);
		EXPECT_FALSE(Kelvo_Hierarchy_System::s_bJustRenderForCurCam);
		EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 0u);
		EXPECT_NEAR(OnModelController(pxActor->GetModelAnimation())->m_fParametricTimer, 0.5f, 1e-4f) << "camera 0 in front";
		if (uCameras == 2)
		{
			EXPECT_NEAR(OnModelController(pxActor->m_pxAnimForOtherCamera)->m_fParametricTimer, 0.0f, 1e-4f) << "camera 1 behind";
			EXPECT_NE(pxActor->m_pxAnimForOtherCamera->m_xControllerAnimationContainer.GetDataByHash(Hash("idle"), false), nullptr)
				<< "copied whole";
		}
	}
	// Without a second model the model is drawn with every camera it is seen by.
	pxActor->RemoveAllAnimations();
	s_axDraws.clear();
	++Kelvo_Timers::s_uFrameNumber;
	pxActor->Render();
	ASSERT_EQ(s_axDraws.size(), 1u);
	EXPECT_FALSE(s_axDraws[0].m_bJustCurrentCamera);
	// Invisible: nothing drawn.
	pxActor->SetInvisibleByCutscene(true);
	s_axDraws.clear();
	++Kelvo_Timers::s_uFrameNumber;
	pxActor->Render();
	EXPECT_TRUE(s_axDraws.empty());
	delete pxActor;
}
