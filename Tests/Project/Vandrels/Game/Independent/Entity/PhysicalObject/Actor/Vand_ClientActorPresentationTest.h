#pragma once
// Client actors on the 5-bone rig for the presentation tests: the rig and its look-alikes (Wenn's
// alternative skin, Tillow, the hair skins, eye models) with the head, hair and eyelid markers on the
// neck, the clips the on-model set-up and the sequences play, an actor class that lets the tests call
// the character classes' hair and carry operations and set its aim, look and shadow size, and engine
// cameras placed in front of and behind the actor.
#include <optional>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_OnModel_Names.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

class PresentationActor : public Vand_ClientEntity_Actor
{
public:
	explicit PresentationActor(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid) {}
	using Vand_ClientEntity_Actor::CalculateWennHairProportions;
	using Vand_ClientEntity_Actor::HaldaAttachTillow;
	using Vand_ClientEntity_Actor::HaldaPlayTillowAnim;
	using Vand_ClientEntity_Actor::HaldaUpdateTillowOnModelAnim;

	bool GetAimEuler(Kelvo_Vector_3& rxOut) const override
	{
		if (m_xAim)
			rxOut = *m_xAim;
		return m_xAim.has_value();
	}
	bool GetHeadEuler(Kelvo_Vector_3& rxOut) const override
	{
		if (m_xHead)
			rxOut = *m_xHead;
		return m_xHead.has_value();
	}
	f32 GetShadowPFXScale() const override { return m_fShadowScale; }

	std::optional<Kelvo_Vector_3> m_xAim, m_xHead;
	f32 m_fShadowScale = -1.0f;
};

// As the Wenn player and companion will: her own set-up and hair setter.
class WennActor : public PresentationActor
{
public:
	explicit WennActor(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), PresentationActor(uGuid) {}
	void InitOnModelAnim() override { InitWennOnModelAnim(); }
	void SetOnModelAnimPosition(const Kelvo_Euler_3& xEuler, u32 uCamera) override { SetWennOnModelAnimPosition(xEuler, uCamera); }
};

class Vand_ClientActorPresentationTest : public Vand_ActorTest
{
public:
	typedef Vand_ClientEntity_Actor Actor;
	typedef Kelvo_AnimationController_Animation Controller;
	static constexpr u32 kuGuid = 4100;
	static constexpr u32 kuTable = 0x7AB1E065;
	static u32 Hash(const char* szName) { return Kelvo_GetHashID(szName); }

protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		// One active camera, camera 0; the tests place the cameras they use.
		for (u32 c = 1; c < Kelvo_Camera::kuNumberOfCameraSlots; ++c)
			Kelvo_Camera::s_axCameraStorage[c].m_bIsActive = false;
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetNumberOfCameras(1);
		m_pxRig = new Test_AnimationRig;
		// "onmodel" turns the left arm a whole turn over its parametric time; the hair poses turn the
		// spine of the hair by their own angles.
		std::vector<Tool_HierarchyWriter::Anim> axClips = {
			Test_AnimationRig::Clip("idle", {{{0, 0}}}), Test_AnimationRig::Clip("wave", {{{0, 0}}, {}, {}, {{0, 0}, {1, 90}}}),
			Test_AnimationRig::Clip("onmodel", {{}, {}, {}, {{0, 0}, {0.5f, 180}, {1, 359}}}),
			Test_AnimationRig::Clip(Vand_OnModel_Names::kszWennFace, {{{0, 0}}}),
			Test_AnimationRig::Clip(Vand_OnModel_Names::kszWennFace45, {{{0, 0}}}),
			Test_AnimationRig::Clip("seq_a", {{{0, 0}}}, 1.0f), Test_AnimationRig::Clip("seq_b", {{{0, 0}}}, 1.0f),
			Test_AnimationRig::Clip("fidget", {{{0, 0}}}, 0.5f)};
		for (int i = 0; i < 5; ++i)
		{
			axClips.push_back(Test_AnimationRig::Clip(Vand_OnModel_Names::kaszHairPoses[i], {{}, {{0, 30.0f * f32(i)}}}));
			axClips.push_back(Test_AnimationRig::Clip(Vand_OnModel_Names::kaszAltHairPoses[i], {{}, {{0, -30.0f * f32(i)}}}));
		}
		m_pxRig->Load(axClips);
		Tool_ChunkWriter xFile;
		for (const char* szSkin : {Vand_OnModel_Names::kszWennAltSkin, Vand_OnModel_Names::kszWennHairSkin,
								   Vand_OnModel_Names::kszWennAltHairSkin, Vand_OnModel_Names::kszTillowSkin,
								   Vand_OnModel_Names::kszTillowHairSkin, "lid", "eye_l", "eye_r"})
			Tool_HierarchyWriter::WriteSkin(xFile, Tool_HierarchySamples::RigSkin(szSkin));
		m_xSkins.Load(xFile);
		const std::vector<u32> auFaceMarkers = {Actor::kuHeadMarker, Actor::kuHairMarker, Actor::kuLeftEyelidMarker,
												Actor::kuRightEyelidMarker};
		std::vector<u32> auRigMarkers = auFaceMarkers;
		auRigMarkers.push_back(Hash(Vand_OnModel_Names::kszTillowSkin));
		SetMarkers(Test_AnimationRig::kszSkin, auRigMarkers);
		SetMarkers(Vand_OnModel_Names::kszWennAltSkin, auFaceMarkers);
		SetMarkers(Vand_OnModel_Names::kszTillowSkin, auFaceMarkers);

		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.AddNewTable(kuTable, 128, 1);
		ASSERT_NE(pxTable, nullptr);
		pxTable->WriteEntry(0, 0, 0, Hash("idle"));
		pxTable->WriteEntry(0, 1, 0, Hash("wave"));
		pxTable->WriteEntry(0, Actor::kuEntryOnModel, 0, Hash("onmodel"));
		m_pxTable = pxTable;
	}
	void TearDown() override
	{
		for (u32 c = 1; c < Kelvo_Camera::kuNumberOfCameraSlots; ++c)
			Kelvo_Camera::s_axCameraStorage[c].m_bIsActive = false;
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetNumberOfCameras(1);
		// The hierarchy system keeps the last drawn model's place, facing, skin and tweens, which point
		// into this test's actors: later tests that draw without setting them must not read them.
		Kelvo_Hierarchy_System::s_pxPos = nullptr;
		Kelvo_Hierarchy_System::s_pxOri = nullptr;
		Kelvo_Hierarchy_System::s_pxSkin = nullptr;
		Kelvo_Hierarchy_System::s_pxTweenStorage = nullptr;
		Vand_ActorTest::TearDown();
		Kelvo_AnimTable_System::Reset();
		delete m_pxRig;
	}

	// Markers of the hashes on the neck (bone 2), facing as the bone does.
	static void SetMarkers(const char* szSkin, const std::vector<u32>& auHashes)
	{
		Kelvo_Hierarchy_Skin* pxSkin = Test_HierarchyLoad::Skin(szSkin);
		ASSERT_NE(pxSkin, nullptr) << szSkin;
		delete[] pxSkin->MarkerPoint;
		pxSkin->NumberOfMarkerPoints = s32(auHashes.size());
		pxSkin->MarkerPoint = new Kelvo_Hierarchy_Marker_Point[auHashes.size()];
		for (size_t i = 0; i < auHashes.size(); ++i)
		{
			pxSkin->MarkerPoint[i].Position = Kelvo_Vector_3(0.0f, -0.1f, 0.0f);
			pxSkin->MarkerPoint[i].Matrix = Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1);
			pxSkin->MarkerPoint[i].BoneIndex = 2;
			pxSkin->MarkerPoint[i].uNameHash = auHashes[i];
		}
	}
	static s32 HairMarkerIndex(const Kelvo_Hierarchy_Skin& rxSkin)
	{
		for (s32 i = 0; i < rxSkin.NumberOfMarkerPoints; ++i)
			if (rxSkin.MarkerPoint[i].uNameHash == Actor::kuHairMarker)
				return i;
		return -1;
	}
	static Kelvo_Animation* AttachedTo(Kelvo_Animation* pxModel, int iID)
	{
		Kelvo_AnimationAttachment* pxAttachment = pxModel ? pxModel->GetAttachmentByID(iID) : nullptr;
		return pxAttachment ? pxAttachment->GetAttachedAnimation() : nullptr;
	}

	// An actor of the skin with the table, on the updateable list, at the origin facing +z.
	PresentationActor* MakeActor(bool bSkin = true, u32 uSkin = 0)
	{
		auto* pxActor = new PresentationActor(kuGuid);
		pxActor->m_bClientControlsShapeSkinAndAnim = true;
		pxActor->m_pxAnimTable = m_pxTable;
		if (bSkin)
			pxActor->SetSkin(uSkin ? uSkin : Hash(Test_AnimationRig::kszSkin));
		pxActor->AddToUpdateableList();
		return pxActor;
	}
	// The same with the on-model clip set up by its skin.
	PresentationActor* MakeOnModelActor()
	{
		PresentationActor* pxActor = MakeActor(false);
		pxActor->m_uOnModelAnimHash = Hash("onmodel");
		pxActor->SetSkin(Hash(Test_AnimationRig::kszSkin));
		return pxActor;
	}
	// Camera 0 in front of the actor looking back at it (heading pi); camera 1, when there are two,
	// behind it looking the way it faces. Camera 0 is left current.
	static void PlaceCameras(u32 uCount, f32 fFrontHeading)
	{
		Kelvo_Camera::SetNumberOfCameras(s32(uCount));
		Test_PlaceCamera(0, Kelvo_Vector_3(0.0f, -1.5f, 3.0f), fFrontHeading, 0);
		Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = false;
		if (uCount > 1)
			Test_PlaceCamera(1, Kelvo_Vector_3(0.0f, -1.5f, -3.0f), 0.0f, 0);
		Kelvo_Camera::SetCameraIndex(0);
	}
	static Controller* Play(Actor& rxActor, u32 uEntry)
	{
		return rxActor.PlayAnim(uEntry, 0x10000, 0.0f, false, 16, true, true, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
	}

	Test_AnimationRig* m_pxRig = nullptr;
	Test_HierarchyLoad m_xSkins;
	const Kelvo_AnimTable* m_pxTable = nullptr;
};
