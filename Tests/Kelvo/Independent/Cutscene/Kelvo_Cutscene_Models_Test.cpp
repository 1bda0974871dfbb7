// The model actors: the hierarchy actor's start (first animation, flags, delay, the name lists' index
// rule), its timers and root movement against the track's speed, its render flags and shadow pass, its
// animation operations and clean-up; the shape actor's flags and placing. Over the 5-bone test rig.
#include "Tests/Kelvo/Independent/Cutscene/Kelvo_CutsceneTest.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Shape.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_PrimaryController.h"

namespace
{
typedef Kelvo_ClientCutscene_Actor_Hierarchy Hierarchy;
typedef Kelvo_Vector_3 V;

std::vector<u32> g_auDrawFlags;
void RecordDraw(Kelvo_Animation*, u32, u32 uRenderFlags, const Kelvo_Vector_3&, f32) { g_auDrawFlags.push_back(uRenderFlags); }

// Counts its switches.
class CountingAttachment : public Kelvo_Cutscene_Attachment
{
public:
	CountingAttachment(Kelvo_Cutscene_Actor_Hierarchy* pxActor, u32 uID) : Kelvo_Cutscene_Attachment(pxActor) { m_uID = uID; }
	void HandleActiveStatusChange() override { ++m_iChanges; }
	void Update(float) override { ++m_iUpdates; }
	int m_iChanges = 0;
	int m_iUpdates = 0;
};

class Kelvo_CutsceneModels : public Kelvo_CutsceneTest
{
protected:
	void SetUp() override
	{
		Kelvo_CutsceneTest::SetUp();
		g_auDrawFlags.clear();
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = true;
		Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = RecordDraw;
		Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = RecordDraw;
		Kelvo_Hierarchy_System::s_bNoCulling = true;
	}
	void TearDown() override
	{
		Kelvo_CutsceneTest::TearDown();
		Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = nullptr;
		Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = nullptr;
		Kelvo_Hierarchy_System::s_bNoCulling = false;
	}
	// A cutscene naming the rig and its clips "idle" (entry 0) and "walk" (entry 1), with a hierarchy
	// actor of the rig playing the animation of the index.
	Hierarchy* RigActor(const char* szCutscene, int iAnimID, int iFlags = 0)
	{
		Kelvo_Cutscene* pxCutscene = NewCutscene(szCutscene);
		pxCutscene->SkinNames.List[0] = Test_AnimationRig::kszSkin;
		pxCutscene->AnimationNames.List[0] = "idle";
		pxCutscene->AnimationNames.List[1] = "walk";
		auto* pxActor = Add<Hierarchy>(pxCutscene, "walker");
		pxActor->SkinID = 0;
		pxActor->AnimID = iAnimID;
		pxActor->m_iAnimationFlags = iFlags;
		return pxActor;
	}

	Test_AnimationRig m_xRig;
};

// Bit 30 with 5 in bits 0-29 starts the first animation with flags 5, after its delay, and keeps its
// movement off the actor; an index outside the list plays the list's first entry.
TEST_F(Kelvo_CutsceneModels, HierarchyStartsItsFirstAnimationFromTheNameLists)
{
	m_xRig.Load({Test_AnimationRig::Clip("idle", {}), Test_AnimationRig::Clip("walk", {})});
	const struct
	{
		int m_iAnimID;
		int m_iFlags;
		const char* m_szPlays;
		bool m_bIgnoreMovement;
	} axCases[] = {{1, 0x40000005, "walk", true}, {1, 0x5, "walk", false}, {99, 0x1, "idle", false}};
	for (const auto& c : axCases)
	{
		Hierarchy* pxActor = RigActor(("start " + std::to_string(c.m_iFlags) + std::to_string(c.m_iAnimID)).c_str(), c.m_iAnimID, c.m_iFlags);
		pxActor->m_fAnimationDelay = 0.25f;
		GiveTracks(*pxActor, {MakeTrack({V(1, 0, 0), V(11, 0, 0)}, {0.0f, 10.0f})});
		pxActor->Cutscene->Initialise();
		ASSERT_NE(pxActor->Animation, nullptr);
		EXPECT_EQ(pxActor->Animation->GetSkin(), &m_xRig.Skin());
		EXPECT_TRUE(pxActor->Animation->TimersUpdatedBeforeRender);
		const Kelvo_AnimationController_Animation* pxPrimary = Test_PrimaryController(pxActor->Animation->m_xPrimaryWrapper);
		ASSERT_NE(pxPrimary, nullptr);
		EXPECT_EQ(pxPrimary->m_uAnimationHash, Kelvo_GetHashID(c.m_szPlays));
		EXPECT_EQ(pxPrimary->m_uFlags & 0xFFFF0000u,
				  Kelvo_Animation_PrimaryWrapper::ConvertAnimFlagsToControllerFlags(c.m_iFlags & 0x3FFFFFFF) & 0xFFFF0000u);
		EXPECT_FLOAT_EQ(pxPrimary->m_fTimeDelay, 0.25f);
		EXPECT_EQ(pxActor->m_bIgnoreAnimMovement, c.m_bIgnoreMovement);
		EXPECT_TRUE(Test_Near(pxActor->Position, V(1, 0, 0)));
		pxActor->Cutscene->Finish();
		EXPECT_EQ(pxActor->Animation, nullptr) << "every play starts from a fresh model";
	}
}

// No tracks: the far-away start pose, kept. No skin: no model, and the animation operations do nothing.
TEST_F(Kelvo_CutsceneModels, HierarchyWithoutTracksOrSkinStaysStill)
{
	m_xRig.Load({Test_AnimationRig::Clip("idle", {}), Test_AnimationRig::Clip("walk", {})});
	Hierarchy* pxActor = RigActor("no tracks", 1);
	pxActor->Cutscene->Initialise();
	pxActor->Cutscene->Update(0.5f);
	EXPECT_TRUE(Test_Near(pxActor->Position, V(-1.0e30f, -1.0e30f, -1.0e30f)));
	pxActor->Cutscene->Render();
	EXPECT_TRUE(g_auDrawFlags.empty()) << "not drawn without tracks";

	Hierarchy* pxSkinless = RigActor("no skin", 1);
	pxSkinless->SkinID = -1;
	pxSkinless->Cutscene->Initialise();
	EXPECT_EQ(pxSkinless->Animation, nullptr);
	pxSkinless->ChangeAnimation(1, 0.0f, 0, 0.0f);
	EXPECT_EQ(pxSkinless->PlaySecondaryAnimation(1, 0.0f, 0, 1.0f, 0.0f, true), -1);
	EXPECT_EQ(pxSkinless->GetAnimationFlagsForLastFrame(), 0u);
}

// While the track moves the actor the walk's duration follows the track's speed and its root movement
// is not added; once the track holds still the root movement moves the actor.
TEST_F(Kelvo_CutsceneModels, TrackSpeedDrivesTheWalkAndAHoldLetsItMove)
{
	Tool_HierarchyWriter::Anim xWalk = Test_AnimationRig::Clip("walk", {{{0, 0}, {1, 0}}}, 1.0f);
	xWalk.m_fSpeed = 2.0f;
	xWalk.m_bMovement = true;
	xWalk.m_axTracks.push_back({{{0, Test_AboutY(0), V(0, 0, 0)}, {1, Test_AboutY(0), V(0, 0, 2)}}, false});
	m_xRig.Load({Test_AnimationRig::Clip("idle", {}), xWalk});
	for (bool bIgnore : {false, true})
	{
		Hierarchy* pxActor = RigActor(bIgnore ? "hold ignored" : "hold", 1, 0x200 | (bIgnore ? 0x40000000 : 0));
		// 4 m/s to (4, 0, 0), a hold of 1 s there, then on.
		Kelvo_Cutscene_Track* pxTrack = MakeTrack({V(0, 0, 0), V(4, 0, 0), V(8, 0, 0)}, {0.0f, 1.0f, 3.0f});
		pxTrack->PointDurations = {0.0f, 1.0f, 0.0f};
		pxTrack->CalculateLengths();
		GiveTracks(*pxActor, {pxTrack});
		Kelvo_Cutscene* pxCutscene = pxActor->Cutscene;
		pxCutscene->Initialise();
		pxCutscene->Update(0.25f);
		if (!bIgnore)
		{
			EXPECT_NEAR(Test_PrimaryController(pxActor->Animation->m_xPrimaryWrapper)->m_fDuration, 0.5f, 1e-4f)
				<< "2 m/s in 1 s, walked at 4 m/s";
		}
		EXPECT_TRUE(Test_Near(pxActor->Position, V(1, 0, 0))) << "moving: on the track";
		EXPECT_FLOAT_EQ(pxActor->LastAnimTimer, bIgnore ? 0.0f : pxCutscene->Timer) << "timers advanced by the update";
		pxCutscene->Update(1.25f);
		EXPECT_EQ(pxActor->GetCurrentTrack()->GetSpeedFromTime(pxActor->m_fTrackTimer), 0.0f);
		if (bIgnore)
		{
			EXPECT_TRUE(Test_Near(pxActor->Position, V(4, 0, 0))) << "its own movement never applied";
		}
		else
		{
			EXPECT_GT((pxActor->Position - V(4, 0, 0)).Magnitude(), 0.01f) << "held: the walk moves it";
		}
		pxCutscene->Finish();
	}
}

// Flags 1 (the default) draw without a shadow; 0 draws with bones and shadow; 2 only brings the bones
// up to date. (Drawn without culling, which sets the frustum and module bits itself.)
TEST_F(Kelvo_CutsceneModels, HierarchyFlagsGiveTheRenderFlags)
{
	m_xRig.Load({Test_AnimationRig::Clip("idle", {}), Test_AnimationRig::Clip("walk", {})});
	const struct
	{
		u32 m_uHierarchyFlags;
		int m_iCutsceneFlags;
		bool m_bDrawn;
		u32 m_uRenderFlags;
	} axCases[] = {{1, 0, true, 0x41000000}, {0, 0, true, 0x01000000}, {2, 0, false, 0}};
	for (const auto& c : axCases)
	{
		Hierarchy* pxActor = RigActor(("flags " + std::to_string(c.m_uHierarchyFlags) + std::to_string(c.m_iCutsceneFlags)).c_str(), 1);
		pxActor->Cutscene->m_iCutsceneFlags = c.m_iCutsceneFlags;
		pxActor->m_uHierarchyFlags = c.m_uHierarchyFlags;
		GiveTracks(*pxActor, {MakeTrack({V(0, 0, 5), V(4, 0, 5)}, {0.0f, 1.0f})});
		pxActor->Cutscene->Initialise();
		pxActor->Cutscene->Update(0.1f);
		g_auDrawFlags.clear();
		pxActor->Cutscene->Render();
		ASSERT_EQ(g_auDrawFlags.size(), c.m_bDrawn ? 1u : 0u) << c.m_uHierarchyFlags;
		if (c.m_bDrawn)
		{
			EXPECT_EQ(g_auDrawFlags[0] & 0xCF000000u, c.m_uRenderFlags) << c.m_uHierarchyFlags;
		}
		EXPECT_FLOAT_EQ(pxActor->LastAnimTimer, pxActor->Cutscene->Timer);
		pxActor->Cutscene->Finish();
	}
}

// An event at 9.98 arriving when the timers last moved at 9.97 starts 0.01 late; secondary animations
// with auto-remove add 0x8; an attachment is switched by its id once per change.
TEST_F(Kelvo_CutsceneModels, AnimationOperationsTakeTheirDelayFromTheLastTimerUpdate)
{
	m_xRig.Load({Test_AnimationRig::Clip("idle", {}), Test_AnimationRig::Clip("walk", {}, 2.0f)});
	Hierarchy* pxActor = RigActor("operations", 1);
	GiveTracks(*pxActor, {MakeTrack({V(0, 0, 0), V(4, 0, 0)}, {0.0f, 20.0f})});
	pxActor->Cutscene->Initialise();
	pxActor->LastAnimTimer = 9.97f;
	pxActor->ChangeAnimation(0, 9.98f, 0, 0.0f);
	const Kelvo_AnimationController_Animation* pxPrimary = Test_PrimaryController(pxActor->Animation->m_xPrimaryWrapper);
	ASSERT_NE(pxPrimary, nullptr);
	EXPECT_EQ(pxPrimary->m_uAnimationHash, Kelvo_GetHashID("idle"));
	EXPECT_NEAR(pxPrimary->m_fTimeDelay, 0.01f, 1e-5f);

	const int iHandle = pxActor->PlaySecondaryAnimation(1, 9.97f, 0x1, 0.5f, 0.0f, true);
	ASSERT_NE(iHandle, -1);
	Kelvo_AnimationController_Animation* const* ppxShot =
		pxActor->Animation->m_xControllerAnimationContainer.GetDataByHash(u32(iHandle), false);
	ASSERT_NE(ppxShot, nullptr);
	// Play flag 0x8 (remove once played) is controller flag 0x2.
	EXPECT_EQ((*ppxShot)->m_uFlags & 0xFFFF0002u,
			  Kelvo_Animation_PrimaryWrapper::ConvertAnimFlagsToControllerFlags(0x1 | 0x8) & 0xFFFF0002u);
	EXPECT_TRUE((*ppxShot)->m_uFlags & 0x2u) << "auto-remove added";
	pxActor->RemoveSecondaryAnimation(iHandle);
	EXPECT_EQ(pxActor->Animation->m_xControllerAnimationContainer.GetDataByHash(u32(iHandle), false), nullptr);

	pxActor->Cutscene->AnimationNames.List[1] = nullptr;
	EXPECT_EQ(pxActor->PlaySecondaryAnimation(1, 9.97f, 0, 0.5f, 0.0f, false), -1) << "an empty name plays nothing";

	pxActor->m_iNumberOfAttachments = 2;
	pxActor->m_ppxAttachments = new Kelvo_Cutscene_Attachment*[2]{new CountingAttachment(pxActor, 7), new CountingAttachment(pxActor, 7)};
	auto& rxFirst = *static_cast<CountingAttachment*>(pxActor->m_ppxAttachments[0]);
	auto& rxSecond = *static_cast<CountingAttachment*>(pxActor->m_ppxAttachments[1]);
	pxActor->ActivateAttachment(7, true);
	pxActor->ActivateAttachment(7, true);
	pxActor->ActivateAttachment(8, false);
	EXPECT_TRUE(rxFirst.m_bActive);
	EXPECT_EQ(rxFirst.m_iChanges, 1);
	EXPECT_EQ(rxSecond.m_iChanges, 0) << "only the first of the id";
	pxActor->Cutscene->Update(0.1f);
	EXPECT_EQ(rxSecond.m_iUpdates, 1);
	pxActor->Cutscene->Finish();
	EXPECT_FALSE(rxFirst.m_bActive);
}

// Clean-up gives back the skin's and the animation's names (entry 0 for an index outside the list).
TEST_F(Kelvo_CutsceneModels, CleanUpReleasesTheNameEntries)
{
	Hierarchy* pxActor = RigActor("names", 1);
	Kelvo_Cutscene& rxCutscene = *pxActor->Cutscene;
	rxCutscene.SkinFileNames.List[0] = "rig.klv";
	rxCutscene.AnimationNames.NumEntries = 2;
	rxCutscene.SkinNames.NumEntries = 1;
	rxCutscene.SkinFileNames.NumEntries = 1;
	rxCutscene.PreDestructionCleanup();
	EXPECT_EQ(pxActor->AnimID, -1);
	EXPECT_EQ(pxActor->SkinID, -1);
	EXPECT_EQ(rxCutscene.AnimationNames.List[1].Buffer, nullptr);
	EXPECT_NE(rxCutscene.AnimationNames.List[0].Buffer, nullptr);
	EXPECT_EQ(rxCutscene.AnimationNames.NumEntries, 1);
	EXPECT_EQ(rxCutscene.SkinNames.NumEntries, 0);
	EXPECT_EQ(rxCutscene.SkinFileNames.NumEntries, 0);
	EXPECT_EQ(rxCutscene.SkinFileNames.List[0].Buffer, nullptr);
}

// The shape binds at every start, takes its no-shadow and module flags, is placed by its updates and
// without tracks stays far away.
TEST_F(Kelvo_CutsceneModels, ShapeFlagsAndPlacing)
{
	const struct
	{
		u32 m_uShapeFlags;
		int m_iCutsceneFlags;
		u32 m_uInstanceFlags; // of 0x2 and 0x40
	} axCases[] = {{1, 0, 0x2}, {0, 0, 0x0}, {1, 0x10, 0x42}};
	for (const auto& c : axCases)
	{
		Kelvo_Cutscene* pxCutscene = NewCutscene(("shape " + std::to_string(c.m_uShapeFlags) + std::to_string(c.m_iCutsceneFlags)).c_str());
		pxCutscene->m_iCutsceneFlags = c.m_iCutsceneFlags;
		auto* pxShape = Add<Kelvo_ClientCutscene_Actor_Shape>(pxCutscene, "crate");
		pxShape->m_uShapeFlags = c.m_uShapeFlags;
		pxShape->m_xShapeInstance.m_uFlags |= Kelvo_Shape_Instance::kuFlagNoShadow | Kelvo_Shape_Instance::kuFlagSkipModuleTest;
		GiveTracks(*pxShape, {MakeTrack({V(0, 0, 0), V(0, 0, 10)}, {0.0f, 10.0f})});
		pxCutscene->Initialise();
		pxCutscene->Update(2.0f);
		pxCutscene->Render();
		EXPECT_EQ(pxShape->m_xShapeInstance.m_uFlags & 0x42u, c.m_uInstanceFlags) << c.m_uShapeFlags << " " << c.m_iCutsceneFlags;
		EXPECT_TRUE(Test_Near(pxShape->Position, V(0, 0, 2)));
		pxCutscene->Finish();
	}
	Kelvo_Cutscene* pxCutscene = NewCutscene("shape without tracks");
	auto* pxShape = Add<Kelvo_ClientCutscene_Actor_Shape>(pxCutscene, "crate");
	pxCutscene->Initialise();
	pxCutscene->Update(1.0f);
	EXPECT_TRUE(Test_Near(pxShape->Position, V(-1.0e30f, -1.0e30f, -1.0e30f)));
}
} // namespace
