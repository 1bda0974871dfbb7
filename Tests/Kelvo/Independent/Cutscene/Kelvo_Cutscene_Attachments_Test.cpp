// The attachments hung on a hierarchy actor's markers: the factory, the start flag, the placement at a
// marker (and its failures), the second model, the shape, the carried actor, the level entities and the
// corona and particle effect, over the 5-bone rig with markers fixed to the model.
#include "Tests/Kelvo/Independent/Cutscene/Kelvo_CutsceneTest.h"

#include <memory>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment_Effects.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Shape.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Actor.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Corona.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Entity.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_PFX.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Shape.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_ClientEntity_AdvancedLight.h"
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_ClientEntity_PFX_Effect.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Particles.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchySamples.h"
#include "Tools/Lib/Tool_ParticleEffectWriter.h"

namespace
{
typedef Kelvo_ClientCutscene_Actor_Hierarchy Hierarchy;
typedef Kelvo_Cutscene_Attachment Attachment;
typedef Kelvo_Vector_3 V;

int g_iDraws = 0;
void CountDraw(Kelvo_Animation*, u32, u32, const Kelvo_Vector_3&, f32) { ++g_iDraws; }

// Level entities as the entity system makes them, with their classification.
class Light : public Kelvo_ClientEntity_AdvancedLight
{
public:
	Light() { Classification = CLASSIFICATION; }
};
class Effect : public Kelvo_ClientEntity_PFX_Effect
{
public:
	explicit Effect(Kelvo_BE_Cursor& rxCursor) : Kelvo_ClientEntity_PFX_Effect(rxCursor) { Classification = CLASSIFICATION; }
};

// The hand marker, fixed to the model: 0.3 m right, 1 m up, 0.2 m forward, turned a quarter about Y.
const V kxHand(0.3f, -1.0f, 0.2f);
const Kelvo_Matrix_3x3 kxHandTurn(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);

class Kelvo_CutsceneAttachments : public Kelvo_CutsceneTest
{
protected:
	void SetUp() override
	{
		Kelvo_CutsceneTest::SetUp();
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::WriteSkin(xFile, Tool_HierarchySamples::RigSkin(Test_AnimationRig::kszSkin));
		Tool_HierarchyWriter::Marker xHand;
		xHand.m_xName = "hand";
		xHand.m_xPosition = kxHand;
		xHand.m_xMatrix = kxHandTurn;
		Tool_HierarchyWriter::Marker xHead;
		xHead.m_xName = "head_top";
		xHead.m_xPosition = V(0.0f, -1.8f, 0.0f);
		Tool_HierarchyWriter::WriteMarkerPoints(xFile, Test_AnimationRig::kszSkin, {xHand, xHead});
		Tool_HierarchyWriter::WriteAnim(xFile, 14, Test_AnimationRig::Clip("idle", {}));
		m_xLoad.Load(xFile);
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = true;
		Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = CountDraw;
		Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = CountDraw;
		Kelvo_Hierarchy_System::s_bNoCulling = true;
		g_iDraws = 0;
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_PFX_System::Initialise();
		Kelvo_Corona_System::s_xHandler.Reset();
	}
	void TearDown() override
	{
		Kelvo_CutsceneTest::TearDown();
		Kelvo_Entity_System::Reset();
		Kelvo_ClassifiedList_System::Shutdown();
		Kelvo_PFX_System::Shutdown();
		Kelvo_Corona_System::s_xHandler.Reset();
		Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = nullptr;
		Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = nullptr;
		Kelvo_Hierarchy_System::s_bNoCulling = false;
	}
	// A cutscene with the rig playing "idle", walking from (2, 0, 5) along +x at 1 m/s.
	Hierarchy* Carrier(const char* szCutscene, int iFlags = 0)
	{
		Kelvo_Cutscene* pxCutscene = NewCutscene(szCutscene, iFlags);
		pxCutscene->SkinNames.List[0] = Test_AnimationRig::kszSkin;
		pxCutscene->AnimationNames.List[0] = "idle";
		pxCutscene->SkinNames.NumEntries = 1;
		pxCutscene->AnimationNames.NumEntries = 1;
		auto* pxActor = Add<Hierarchy>(pxCutscene, "carrier");
		pxActor->SkinID = 0;
		pxActor->AnimID = 0;
		GiveTracks(*pxActor, {MakeTrack({V(2, 0, 5), V(12, 0, 5)}, {0.0f, 10.0f})});
		return pxActor;
	}
	// Hangs a new attachment of the type on the actor, at the marker.
	template <class T> static T* Hang(Hierarchy* pxActor, const char* szMarker, u32 uID = 1, u32 uFlags = Attachment::kuFlagActiveAtStart)
	{
		auto* pxAttachment = static_cast<T*>(Attachment::AllocateAttachment(pxActor, T(pxActor).GetType()));
		pxAttachment->m_xMarkerName = szMarker;
		pxAttachment->m_uID = uID;
		pxAttachment->m_uFlags = uFlags;
		auto** ppxAll = new Attachment*[size_t(pxActor->m_iNumberOfAttachments + 1)];
		for (int i = 0; i < pxActor->m_iNumberOfAttachments; ++i)
			ppxAll[i] = pxActor->m_ppxAttachments[i];
		ppxAll[pxActor->m_iNumberOfAttachments++] = pxAttachment;
		delete[] pxActor->m_ppxAttachments;
		pxActor->m_ppxAttachments = ppxAll;
		return pxAttachment;
	}
	// Where the hand is in the world for the actor's present place.
	static V HandInWorld(const Hierarchy& rxActor) { return kxHand * rxActor.Orientation + rxActor.Position; }
	static void Frame(Kelvo_Cutscene* pxCutscene, float fStep = 0.1f)
	{
		pxCutscene->Update(fStep);
		pxCutscene->Render();
	}

	Test_HierarchyLoad m_xLoad;
};

// Six kinds by type, each with the base defaults; none outside 0 to 5.
TEST_F(Kelvo_CutsceneAttachments, FactoryMakesTheSixKinds)
{
	Hierarchy* pxActor = Carrier("factory");
	for (int iType : {0, 1, 2, 3, 4, 5})
	{
		std::unique_ptr<Attachment> pxAttachment(Attachment::AllocateAttachment(pxActor, iType));
		ASSERT_NE(pxAttachment, nullptr) << iType;
		EXPECT_EQ(pxAttachment->GetType(), iType);
		EXPECT_EQ(pxAttachment->m_pxActor, pxActor);
		EXPECT_EQ(pxAttachment->m_uFlags, 1u);
		EXPECT_FALSE(pxAttachment->m_bActive);
	}
	for (int iType : {6, -1})
		EXPECT_EQ(Attachment::AllocateAttachment(pxActor, iType), nullptr) << iType;
	auto* pxEntity = static_cast<Kelvo_Cutscene_Attachment_Entity*>(Attachment::AllocateAttachment(pxActor, 3));
	EXPECT_EQ(pxEntity->m_uEntityGUID, 999u);
	delete pxEntity;
	auto* pxCorona = static_cast<Kelvo_Cutscene_Attachment_Corona*>(Attachment::AllocateAttachment(pxActor, 4));
	EXPECT_EQ(pxCorona->m_iTextureID, -1);
	EXPECT_FLOAT_EQ(pxCorona->m_fSize, 0.25f);
	delete pxCorona;
}

// The shape sits at the hand in the carrier's render (O x p + P, O x M), only while active, from the
// first frame with flag 1 and after an event with flag 0; without a marker, or one the model lacks, it
// is never drawn; the module test is skipped exactly with the cutscene's flag.
TEST_F(Kelvo_CutsceneAttachments, ShapeIsPlacedAtTheMarkerWhileActive)
{
	for (int iFlags : {0, int(KELVO_CUTSCENE_FLAG_IGNORE_MODULE_LINKING)})
	{
		Hierarchy* pxActor = Carrier(iFlags ? "shape ignoring modules" : "shape", iFlags);
		auto* pxAtStart = Hang<Kelvo_Cutscene_Attachment_Shape>(pxActor, "hand", 1);
		auto* pxLater = Hang<Kelvo_Cutscene_Attachment_Shape>(pxActor, "hand", 2, 0);
		auto* pxNoMarker = Hang<Kelvo_Cutscene_Attachment_Shape>(pxActor, "", 3);
		auto* pxUnknown = Hang<Kelvo_Cutscene_Attachment_Shape>(pxActor, "tail", 4);
		pxActor->Cutscene->Initialise();
		EXPECT_TRUE(pxAtStart->m_bActive);
		EXPECT_FALSE(pxLater->m_bActive);
		Frame(pxActor->Cutscene, 1.0f);
		EXPECT_TRUE(Test_Near(pxActor->Position, V(3, 0, 5)));
		EXPECT_TRUE(Test_Near(pxAtStart->m_xShapeInstance.m_xPos, HandInWorld(*pxActor)));
		EXPECT_TRUE(Test_Near(pxAtStart->m_xShapeInstance.m_xOri, pxActor->Orientation * kxHandTurn));
		EXPECT_EQ((pxAtStart->m_xShapeInstance.m_uFlags & Kelvo_Shape_Instance::kuFlagSkipModuleTest) != 0, iFlags != 0);
		EXPECT_EQ(pxLater->m_xShapeInstance.m_xPos.x, Kelvo_Shape_Instance::kfNotPlaced) << "inactive";
		EXPECT_EQ(pxNoMarker->m_xShapeInstance.m_xPos.x, Kelvo_Shape_Instance::kfNotPlaced);
		EXPECT_EQ(pxUnknown->m_xShapeInstance.m_xPos.x, Kelvo_Shape_Instance::kfNotPlaced);
		pxActor->ActivateAttachment(2, true);
		Frame(pxActor->Cutscene, 1.0f);
		EXPECT_TRUE(Test_Near(pxLater->m_xShapeInstance.m_xPos, HandInWorld(*pxActor)));
		pxActor->ActivateAttachment(1, false);
		const V xLeft = pxAtStart->m_xShapeInstance.m_xPos;
		Frame(pxActor->Cutscene, 1.0f);
		EXPECT_TRUE(Test_Near(pxAtStart->m_xShapeInstance.m_xPos, xLeft)) << "left where it was";
		pxActor->Cutscene->Finish();
		EXPECT_FALSE(pxLater->m_bActive);
	}
}

// The second model: made at the start from the name lists, linked at the marker while active, unlinked
// when switched off, deleted at the finish and made anew at the next start; with an empty skin entry
// none is made. Its frame stamps are cleared every frame; its name entries are given back once.
TEST_F(Kelvo_CutsceneAttachments, SecondModelIsMadeLinkedUnlinkedAndDeleted)
{
	Hierarchy* pxActor = Carrier("second model");
	pxActor->Cutscene->SkinNames.List[1] = Test_AnimationRig::kszSkin;
	pxActor->Cutscene->SkinNames.NumEntries = 2;
	auto* pxProp = Hang<Kelvo_Cutscene_Attachment_Hierarchy>(pxActor, "head_top", 1);
	pxProp->m_iSkinID = 1;
	pxProp->m_iAnimID = 0;
	auto* pxEmpty = Hang<Kelvo_Cutscene_Attachment_Hierarchy>(pxActor, "hand", 2);
	pxEmpty->m_iSkinID = 5; // an empty entry
	pxEmpty->m_iAnimID = 0;
	pxActor->Cutscene->Initialise();
	ASSERT_NE(pxProp->m_pxAnimation, nullptr);
	EXPECT_EQ(pxEmpty->m_pxAnimation, nullptr);
	Kelvo_Animation* pxFirstModel = pxProp->m_pxAnimation;
	EXPECT_NE(pxActor->Animation->m_pxFirstAttachment, nullptr) << "linked";
	pxProp->m_pxAnimation->ForceLastBonesUpdateFrameStamp(12);
	pxProp->InvalidateBonesUpdateFrameStamp();
	EXPECT_EQ(pxProp->m_pxAnimation->m_uFrameOfLastBoneUpdate, Kelvo_Animation::kuNoFrame);
	EXPECT_EQ(pxProp->m_pxAnimation->m_uFrameOfLastBoundingBoxUpdate, Kelvo_Animation::kuNoFrame);
	Frame(pxActor->Cutscene);
	pxActor->ActivateAttachment(1, false);
	EXPECT_EQ(pxActor->Animation->m_pxFirstAttachment, nullptr) << "unlinked";
	EXPECT_EQ(pxProp->m_pxAnimation, pxFirstModel) << "kept until the finish";
	pxActor->Cutscene->Finish();
	EXPECT_EQ(pxProp->m_pxAnimation, nullptr);
	pxActor->Cutscene->Initialise();
	EXPECT_NE(pxProp->m_pxAnimation, nullptr);
	pxActor->Cutscene->Finish();

	Kelvo_Cutscene& rxCutscene = *pxActor->Cutscene;
	pxEmpty->m_iSkinID = 1;
	pxProp->PreDestructionCleanup();
	pxEmpty->PreDestructionCleanup();
	EXPECT_EQ(pxProp->m_iSkinID, -1);
	EXPECT_EQ(pxEmpty->m_iAnimID, -1);
	EXPECT_EQ(rxCutscene.SkinNames.NumEntries, 1) << "the shared slot counted out once";
	EXPECT_EQ(rxCutscene.AnimationNames.NumEntries, 0);
}

// The carried actor, found by name whatever its case, leaves its own track and follows the hand in
// the carrier's update and is drawn in its render; a second attachment of the held actor turns itself
// off and frees it.
TEST_F(Kelvo_CutsceneAttachments, CarriedActorFollowsTheMarker)
{
	Hierarchy* pxActor = Carrier("carried");
	auto* pxBox = Add<Hierarchy>(pxActor->Cutscene, "Box");
	pxBox->SkinID = 0;
	pxBox->AnimID = 0;
	GiveTracks(*pxBox, {MakeTrack({V(-5, 0, 0), V(-5, 0, 10)}, {0.0f, 10.0f})});
	auto* pxCarry = Hang<Kelvo_Cutscene_Attachment_Actor>(pxActor, "hand", 1, 0);
	pxCarry->m_xAttachedActorName = "BOX";
	auto* pxRival = Hang<Kelvo_Cutscene_Attachment_Actor>(pxActor, "head_top", 2, 0);
	pxRival->m_xAttachedActorName = "box";
	auto* pxNobody = Hang<Kelvo_Cutscene_Attachment_Actor>(pxActor, "hand", 3, 0);
	pxActor->Cutscene->Initialise();
	EXPECT_EQ(pxCarry->m_pxAttachedActor, pxBox);
	EXPECT_EQ(pxNobody->m_pxAttachedActor, nullptr) << "an empty name matches no named actor";
	Frame(pxActor->Cutscene);
	EXPECT_TRUE(Test_Near(pxBox->Position, V(-5, 0, 0.1f))) << "free: on its track";

	pxActor->ActivateAttachment(1, true);
	EXPECT_TRUE(pxBox->m_bAttached);
	g_iDraws = 0;
	Frame(pxActor->Cutscene);
	EXPECT_TRUE(Test_Near(pxBox->Position, HandInWorld(*pxActor)));
	EXPECT_TRUE(Test_Near(pxBox->Orientation, pxActor->Orientation * kxHandTurn));
	EXPECT_EQ(g_iDraws, 2) << "the carrier and, through it, the box";
	EXPECT_TRUE(pxBox->m_bAttached);

	pxActor->ActivateAttachment(2, true);
	EXPECT_FALSE(pxRival->m_bActive);
	EXPECT_FALSE(pxBox->m_bAttached);
	pxActor->ActivateAttachment(1, false);
	EXPECT_FALSE(pxBox->m_bAttached);
	pxActor->Cutscene->Finish();
}

// A level light: cutscene-controlled from the start to the finish (also while inactive), switched with
// the attachment, moved at the first placement and then only by moves of 0.001 or more; GUID 999 does
// nothing.
TEST_F(Kelvo_CutsceneAttachments, LevelLightIsTakenOverAndCarried)
{
	Hierarchy* pxActor = Carrier("light");
	Kelvo_Entity_System::NextClientGuid = 640;
	auto* pxLight = new Light;
	auto* pxTorch = Hang<Kelvo_Cutscene_Attachment_Entity>(pxActor, "hand", 1, 0);
	pxTorch->m_uEntityGUID = 640;
	auto* pxNone = Hang<Kelvo_Cutscene_Attachment_Entity>(pxActor, "hand", 2);
	pxActor->Cutscene->Initialise();
	EXPECT_EQ(pxTorch->m_usEntityClassification, 17);
	EXPECT_EQ(pxNone->m_usEntityClassification, 0);
	EXPECT_TRUE(pxLight->m_uAdvLightFlags & Kelvo_ClientEntity_AdvancedLight::kuCutsceneControlled);
	EXPECT_FALSE(pxLight->IsActive());
	Frame(pxActor->Cutscene);
	pxActor->ActivateAttachment(1, true);
	EXPECT_TRUE(pxLight->IsActive());
	EXPECT_TRUE(Test_Near(pxLight->m_xShapeInstance.m_xPos, HandInWorld(*pxActor))) << "placed at once";
	Frame(pxActor->Cutscene);
	EXPECT_TRUE(Test_Near(pxLight->m_xShapeInstance.m_xPos, HandInWorld(*pxActor)));
	pxLight->m_xShapeInstance.m_xPos = V(0, 0, 0);
	Frame(pxActor->Cutscene, 0.0005f);
	EXPECT_TRUE(Test_Near(pxLight->m_xShapeInstance.m_xPos, V(0, 0, 0))) << "a move under 0.001 is not passed on";
	pxActor->ActivateAttachment(1, false);
	EXPECT_FALSE(pxLight->IsActive());
	EXPECT_TRUE(pxLight->m_uAdvLightFlags & Kelvo_ClientEntity_AdvancedLight::kuCutsceneControlled);
	pxActor->Cutscene->Finish();
	EXPECT_FALSE(pxLight->m_uAdvLightFlags & Kelvo_ClientEntity_AdvancedLight::kuCutsceneControlled);
	delete pxLight;
}

// A particle-effect entity: switched on with module linking ignored exactly on a cutscene with the
// flag; the first placement after each activation teleports it.
TEST_F(Kelvo_CutsceneAttachments, LevelEffectIsSwitchedAndTeleportedFirst)
{
	Test_AddEffectTemplate(Kelvo_GetHashID("torch_fire"), 1.0f, true);
	for (int iFlags : {0, int(KELVO_CUTSCENE_FLAG_IGNORE_MODULE_LINKING)})
	{
		Hierarchy* pxActor = Carrier(iFlags ? "effect ignoring modules" : "effect", iFlags);
		Tool_ParticleEffectWriter::Effect xRecord;
		xRecord.m_uTemplateHash = Kelvo_GetHashID("torch_fire");
		xRecord.m_uFlags = 0;
		const std::vector<u8> aucRecord = Tool_ParticleEffectWriter::EffectRecord(xRecord);
		Kelvo_BE_Cursor xCursor(aucRecord.data(), aucRecord.size());
		Kelvo_Entity_System::NextClientGuid = 650;
		auto* pxEntity = new Effect(xCursor);
		auto* pxFire = Hang<Kelvo_Cutscene_Attachment_Entity>(pxActor, "hand", 1, 0);
		pxFire->m_uEntityGUID = 650;
		pxActor->Cutscene->Initialise();
		EXPECT_EQ(pxFire->m_usEntityClassification, 33);
		Frame(pxActor->Cutscene);
		pxActor->ActivateAttachment(1, true);
		EXPECT_TRUE(pxEntity->HasFlag(Kelvo_ClientEntity_PFX_Effect::kuEffectActive));
		EXPECT_EQ(pxEntity->HasFlag(Kelvo_ClientEntity_PFX_Effect::kuIgnoreModuleLinking), iFlags != 0);
		const Kelvo_PFX_Entity_Effect* pxEffect = Kelvo_PFX_System::s_xHandler.GetEntityEffect(u32(pxEntity->m_iEffectID));
		ASSERT_NE(pxEffect, nullptr);
		EXPECT_TRUE(Test_Near(pxEffect->m_xPosition, HandInWorld(*pxActor)));
		pxActor->Cutscene->Finish();
		EXPECT_FALSE(pxEntity->HasFlag(Kelvo_ClientEntity_PFX_Effect::kuEffectActive));
		delete pxEntity;
	}
}

// The corona: made on activation only with a model, a texture and a free corona, with its fields and
// flags, carried by a corona attachment of the model, destroyed on deactivation and made anew.
TEST_F(Kelvo_CutsceneAttachments, CoronaLivesWhileActive)
{
	Hierarchy* pxActor = Carrier("corona");
	auto* pxGlow = Hang<Kelvo_Cutscene_Attachment_Corona>(pxActor, "hand", 1);
	pxGlow->m_iTextureID = 3;
	pxGlow->m_fRed = 1.0f;
	pxGlow->m_fGreen = 0.8f;
	pxGlow->m_fBlue = 0.2f;
	pxGlow->m_fSize = 0.6f;
	pxGlow->m_uCoronaFlags = 0;
	auto* pxUntextured = Hang<Kelvo_Cutscene_Attachment_Corona>(pxActor, "hand", 2);
	pxActor->Cutscene->Initialise();
	ASSERT_NE(pxGlow->m_pxAnimationAttachment, nullptr);
	EXPECT_EQ(pxUntextured->m_pxAnimationAttachment, nullptr);
	EXPECT_EQ(Kelvo_Corona_System::s_xHandler.GetNumberOfCoronas(), 1u);
	const Kelvo_Corona* pxCorona = Kelvo_Corona_System::s_xHandler.GetCorona(pxGlow->m_pxAnimationAttachment->m_iCoronaHandle);
	ASSERT_NE(pxCorona, nullptr);
	EXPECT_FLOAT_EQ(pxCorona->m_fRadius, 0.6f);
	EXPECT_EQ(pxCorona->m_iTextureIndex, 3);
	EXPECT_FLOAT_EQ(pxCorona->m_fGreen, 0.8f);
	EXPECT_TRUE(pxCorona->m_bOnlyDrawIfPositionSetPerFrame);
	EXPECT_FALSE(pxCorona->m_bUseDirectionEffect);
	EXPECT_TRUE(pxCorona->m_bDoNotFadeOutWithDistance);
	EXPECT_EQ(pxActor->Animation->m_pxFirstAttachment, pxGlow->m_pxAnimationAttachment);
	pxActor->ActivateAttachment(1, false);
	EXPECT_EQ(pxGlow->m_pxAnimationAttachment, nullptr);
	EXPECT_EQ(Kelvo_Corona_System::s_xHandler.GetNumberOfCoronas(), 0u);
	EXPECT_EQ(pxActor->Animation->m_pxFirstAttachment, nullptr);
	pxActor->ActivateAttachment(1, true);
	EXPECT_EQ(Kelvo_Corona_System::s_xHandler.GetNumberOfCoronas(), 1u);
	pxActor->Cutscene->Finish();
	EXPECT_EQ(Kelvo_Corona_System::s_xHandler.GetNumberOfCoronas(), 0u);
}

// The particle effect: made at the origin and placed at the hand at once (a teleport), moved every
// update; a restart stops the old one softly, then ends it and starts a fresh one; the finish ends it;
// template 0 shows nothing.
TEST_F(Kelvo_CutsceneAttachments, ParticleEffectFollowsTheMarker)
{
	const u32 uSparks = Kelvo_GetHashID("sparks");
	Test_AddEffectTemplate(uSparks, 5.0f, true);
	Hierarchy* pxActor = Carrier("sparks");
	auto* pxSparks = Hang<Kelvo_Cutscene_Attachment_PFX>(pxActor, "hand", 1);
	pxSparks->m_uEffectTemplateHash = uSparks;
	auto* pxNothing = Hang<Kelvo_Cutscene_Attachment_PFX>(pxActor, "hand", 2);
	pxActor->Cutscene->Initialise();
	EXPECT_EQ(pxNothing->m_iEffectID, 0);
	const int iFirst = pxSparks->m_iEffectID;
	ASSERT_NE(iFirst, 0);
	EXPECT_FALSE(pxSparks->m_bHasUpdatedPosition) << "no pose before the first frame";
	Frame(pxActor->Cutscene);
	const Kelvo_PFX_Entity_Effect* pxEffect = Kelvo_PFX_System::s_xHandler.GetEntityEffect(u32(iFirst));
	ASSERT_NE(pxEffect, nullptr);
	EXPECT_EQ(pxEffect->m_eState, KELVO_PFX_EFFECT_RUNNING);
	EXPECT_TRUE(pxSparks->m_bHasUpdatedPosition);
	EXPECT_TRUE(Test_Near(pxEffect->m_xPosition, HandInWorld(*pxActor)));

	pxActor->ActivateAttachment(1, false);
	EXPECT_EQ(pxSparks->m_iEffectID, iFirst) << "a dying effect keeps its id";
	EXPECT_EQ(pxEffect->m_eState, KELVO_PFX_EFFECT_STOPPING);
	pxActor->ActivateAttachment(1, true);
	EXPECT_NE(pxSparks->m_iEffectID, iFirst);
	EXPECT_EQ(pxEffect->m_eState, KELVO_PFX_EFFECT_DESTROYED) << "ended at once";
	const Kelvo_PFX_Entity_Effect* pxSecond = Kelvo_PFX_System::s_xHandler.GetEntityEffect(u32(pxSparks->m_iEffectID));
	ASSERT_NE(pxSecond, nullptr);
	pxActor->Cutscene->Finish();
	EXPECT_EQ(pxSparks->m_iEffectID, 0);
	EXPECT_EQ(pxSecond->m_eState, KELVO_PFX_EFFECT_DESTROYED);
}
} // namespace
