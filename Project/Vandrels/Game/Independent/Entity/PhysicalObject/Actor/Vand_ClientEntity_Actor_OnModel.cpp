// The client actor's on-model animations and its drawing. An on-model clip is a parametric clip whose
// place is set each frame from the direction in which the camera sees the character's head, so that
// hair and faces keep their drawn silhouette towards the viewer. With a second camera the actor keeps
// a copy of its model posed for that camera; the bones are evaluated once a frame, then each camera's
// model is posed and drawn for that camera alone.
#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_AnimatedTween.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_OnModel_Names.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

namespace
{
constexpr f32 kfTwoPi = 6.28318530718f;
constexpr f32 kfHalfPi = 1.57079632679f;
constexpr f32 kfQuarterPi = 0.78539816340f;
// The render flag of a pass that evaluates the bones and draws nothing.
constexpr u32 kuRenderFlagBonesOnly = 0x02000000u;
// The hair controllers: looping plainly from the start, under the hair model's root group.
constexpr u32 kuHairControllerFlags = 1;
constexpr u32 kuHairControllerPriority = 16;
// Tillow's carried animations: loop, tweened and active.
constexpr u32 kuTillowAnimFlags = 0x10009;
constexpr u32 kuTillowAnimPriority = 16;
constexpr f32 kfTillowAnimTween = 0.2f;
// Sizes both hash arrays and the weight table in SetHair, so the three must list the poses in the
// same order.
constexpr int kiHairPoses = 5;

struct OnModelHashes
{
	u32 m_uWennAltSkin, m_uWennHairSkin, m_uWennAltHairSkin, m_uWennFace, m_uWennFace45;
	// Index i names the same pose in both arrays: the first holds the ordinary clips, the second
	// those for the alternative skin.
	u32 m_auHairPoses[kiHairPoses], m_auAltHairPoses[kiHairPoses];
	u32 m_uTillowSkin, m_uTillowHairSkin;
};

// The table is filled on the first call and shared by later ones, so the names are hashed once
// however many frames ask for them.
const OnModelHashes& Hashes()
{
	static const OnModelHashes s_xHashes = [] {
		typedef Vand_OnModel_Names N;
		OnModelHashes x{};
		x.m_uWennAltSkin = Kelvo_GetHashID(N::kszWennAltSkin);
		x.m_uWennHairSkin = Kelvo_GetHashID(N::kszWennHairSkin);
		x.m_uWennAltHairSkin = Kelvo_GetHashID(N::kszWennAltHairSkin);
		x.m_uWennFace = Kelvo_GetHashID(N::kszWennFace);
		x.m_uWennFace45 = Kelvo_GetHashID(N::kszWennFace45);
		for (int i = 0; i < kiHairPoses; ++i)
		{
			x.m_auHairPoses[i] = Kelvo_GetHashID(N::kaszHairPoses[i]);
			x.m_auAltHairPoses[i] = Kelvo_GetHashID(N::kaszAltHairPoses[i]);
		}
		x.m_uTillowSkin = Kelvo_GetHashID(N::kszTillowSkin);
		x.m_uTillowHairSkin = Kelvo_GetHashID(N::kszTillowHairSkin);
		return x;
	}();
	return s_xHashes;
}

f32 Clamp01(f32 f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }

// The heading as a fraction of a turn, in [0, 1).
f32 AnimPosFromHeading(f32 fHeading)
{
	// fmod keeps the sign of its input, so a heading of -pi/2 gives -0.25, which the next step
	// turns into 0.75.
	f32 fPos = std::fmod(fHeading / kfTwoPi, 1.0f);
	if (fPos < 0.0f)
		fPos += 1.0f;
	// A tiny negative fraction plus 1 can round to exactly 1.0, which lies outside the range, so
	// it wraps to 0.
	return fPos >= 1.0f ? 0.0f : fPos;
}

// Gives null for a null model, a missing attachment or an empty one, so lookups can be chained and
// tested once at the end.
Kelvo_Animation* AttachedModel(Kelvo_Animation* pxModel, int iAttachID)
{
	Kelvo_AnimationAttachment* pxAttachment = pxModel ? pxModel->GetAttachmentByID(iAttachID) : nullptr;
	return pxAttachment ? pxAttachment->GetAttachedAnimation() : nullptr;
}

// Puts the model's bone stamp back to no frame, so that it no longer counts as evaluated this
// frame after its controllers have changed.
void Invalidate(Kelvo_Animation& rxModel) { rxModel.ForceLastBonesUpdateFrameStamp(Kelvo_Animation::kuNoFrame); }

// The controller's parametric timer and, when it blends with the one before it, that blend's weight;
// nothing when the model has no controller of the hash.
void SetController(Kelvo_Animation& rxModel, u32 uHash, f32 fTimer, f32 fWeight)
{
	Kelvo_AnimationController_Animation* const* ppxController =
		rxModel.m_xControllerAnimationContainer.GetDataByHash(uHash, true);
	if (!ppxController || !*ppxController)
		return;
	(*ppxController)->SetParametricTimer(fTimer);
	// A controller with nothing before it has no blend. Its timer is still set and the weight is
	// ignored.
	if (Kelvo_AnimationBlend* pxBlend = (*ppxController)->m_pxBlendToPreviousController)
		pxBlend->SetWeight(fWeight);
}

// The five hair controllers, in the pose order, from the camera's angles.
void SetHair(Kelvo_Animation& rxHair, f32 fAnimPos, f32 fTop, f32 fU45, f32 fD45, f32 fBottom)
{
	// Each weight blends a pose over the result of those before it, so the order matters. With the
	// camera three quarters of the way up, fU45 is 1 and fTop 0.5: the second pose hides the
	// first, the third covers half of the second, and the last two add nothing.
	const f32 afWeights[kiHairPoses] = {1.0f, fU45, fTop, fD45, fBottom};
	for (int i = 0; i < kiHairPoses; ++i)
		SetController(rxHair, Hashes().m_auHairPoses[i], fAnimPos, afWeights[i]);
}

// Makes the camera current unless it already is.
void MakeCurrent(u32 uCamera)
{
	if (Kelvo_Camera::s_uCameraIndex != uCamera)
		Kelvo_Camera::SetCameraIndex(uCamera);
}

u32 CameraCount()
{
	// The count is signed, so a negative one becomes 0 before the cast, and the upper limit keeps
	// camera loops within the slots.
	const s32 iCount = Kelvo_Camera::GetNumberOfCameras();
	return iCount < 0 ? 0u : std::min(u32(iCount), Kelvo_Camera::kuNumberOfCameraSlots);
}

} // namespace

Kelvo_Animation* Vand_ClientEntity_Actor::GetModelForCamera(u32 uCamera) const
{
	// Every camera but the first shares the single copy, which is null until one of the init
	// methods has made it.
	return uCamera == 0 ? GetModelAnimation() : m_pxAnimForOtherCamera;
}

// The initialised flag is set only at the end. A call that comes before the model or the clip
// exists therefore changes nothing, and a later call can still do the work.
void Vand_ClientEntity_Actor::InitOnModelAnim()
{
	Kelvo_Animation* pxModel = GetModelAnimation();
	if (HasActorFlag(kuOnModelAnimInitialised) || !m_uOnModelAnimHash || !pxModel ||
		!Kelvo_Animation_System::s_xHandler.GetAnimationByHash(m_uOnModelAnimHash))
		return;
	PlayAnim(kuEntryOnModel, m_uCodeAnimFlags, 0.0f, false, 1, true, false, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
	// The actor owns the copy, so an earlier one is freed before its pointer is replaced. Deleting
	// null does nothing.
	delete m_pxAnimForOtherCamera;
	m_pxAnimForOtherCamera = new Kelvo_Animation(pxModel->GetSkin() ? pxModel->GetSkin()->Name.Buffer : "");
	m_pxAnimForOtherCamera->ParentEntityGuid = GetGuid();
	SetActorFlag(kuOnModelAnimInitialised, true);
}

void Vand_ClientEntity_Actor::CameraEulerInHeadFrame(const Kelvo_Matrix_3x3& xHeadTranspose, Kelvo_Euler_3& rxOut)
{
	// The transpose of a rotation is its inverse, so the product is the camera's orientation as
	// seen from the head. It reads the current camera, which the caller must have selected first.
	rxOut.FromMatrix(xHeadTranspose * Kelvo_Camera::GetCurrentCamera().Orientation);
}

// Render calls this between the bones-only pass and the drawing passes: it needs the head's place
// from the first and sets the clip positions that the second show.
void Vand_ClientEntity_Actor::UpdateOnModelAnim()
{
	Kelvo_Animation* pxModel = GetModelAnimation();
	if (!m_uOnModelAnimHash || !pxModel)
		return;
	Invalidate(*pxModel);
	const u32 uCameras = CameraCount();
	// The copy must be refreshed before any position is set. Copying after the loop would
	// overwrite the second camera's clip position with that of the first.
	if (uCameras > 1 && m_pxAnimForOtherCamera)
		m_pxAnimForOtherCamera->Copy(pxModel, true, true, true);
	Kelvo_Matrix_3x3 xHead;
	if (!pxModel->GetMarkerLocationFromHash(kuHeadMarker, nullptr, &xHead, true))
		return;
	// The head is the same for all cameras, so it is inverted once, outside the loop.
	xHead.Transpose();
	for (u32 uCamera = 0; uCamera < uCameras; ++uCamera)
	{
		MakeCurrent(uCamera);
		Kelvo_Euler_3 xEuler;
		CameraEulerInHeadFrame(xHead, xEuler);
		SetOnModelAnimPosition(xEuler, uCamera);
	}
}

void Vand_ClientEntity_Actor::SetOnModelAnimPosition(const Kelvo_Euler_3& xCameraEulerInActorSpace, u32 uCamera)
{
	Kelvo_Animation* pxModel = GetModelForCamera(uCamera);
	if (!pxModel)
		return;
	const f32 fAnimPos = AnimPosFromHeading(xCameraEulerInActorSpace.y);
	// The weight is 1 with the camera level with the head and falls evenly to 0 at 45 degrees up
	// or down: a pitch of pi/8 either way gives 0.5, and anything steeper than pi/4 stays at 0.
	const f32 fBlend = std::max(0.0f, 1.0f - std::fabs(xCameraEulerInActorSpace.x) / kfQuarterPi);
	SetController(*pxModel, m_uOnModelAnimHash, fAnimPos, fBlend);
}

// Heading gives the place in the clips and pitch gives the weights. Negative pitch uses the top
// and upper 45 degree poses, zero or positive pitch the bottom and lower ones. The two face
// weights add up to 1 until 45 degrees, after which the 45 degree face fades out alone.
void Vand_ClientEntity_Actor::CalculateWennHairProportions(const Kelvo_Euler_3& xEuler, f32& fAnimPos, f32& fFace,
														   f32& fFace45, f32& fTop, f32& fU45, f32& fD45, f32& fBottom)
{
	fAnimPos = AnimPosFromHeading(xEuler.y);
	// The front or back pose of the two extremes blends back towards 45 degrees as the camera comes
	// round to the other half.
	const auto Shift = [](f32 fPose, f32 fClampAmount) {
		// Above one half the amount is added, otherwise it is subtracted: with an amount of 0.25,
		// a pose of 0.6 becomes 0.85 and one of 0.4 becomes 0.15.
		return Clamp01(fPose > 0.5f ? fPose + fClampAmount : fPose - fClampAmount);
	};
	if (xEuler.x < 0.0f)
	{
		// Pitch as a share of a quarter turn. At -3pi/8 it is 0.75, which gives fTop 0.5, fU45 1,
		// fFace 0 and fFace45 0.5.
		const f32 a = std::fabs(xEuler.x) / kfHalfPi;
		fTop = Clamp01(2.0f * (a - 0.5f));
		fU45 = Clamp01(2.0f * a);
		fFace = 1.0f - fU45;
		// Taken before fTop is shifted, so the face weights depend on pitch alone.
		fFace45 = fU45 - fTop;
		// The shift is 0 at places 0.25 and 0.75 and grows to 0.5 at place 0 from both sides, so
		// nothing jumps at the edges of this half or where the heading wraps.
		if (fTop > 0.0f && (fAnimPos < 0.25f || fAnimPos > 0.75f))
			fTop = Shift(fTop, fAnimPos < 0.25f ? 0.5f - 2.0f * fAnimPos : 2.0f * (fAnimPos - 0.75f));
		fD45 = fBottom = 0.0f;
	}
	else
	{
		// A level camera comes here with 0, which leaves fFace at 1 and the other weights at 0.
		const f32 a = xEuler.x / kfHalfPi;
		fBottom = Clamp01(2.0f * (a - 0.5f));
		fD45 = Clamp01(2.0f * a);
		fFace = 1.0f - fD45;
		fFace45 = fD45 - fBottom;
		// The bottom pose shifts in the opposite half of the turn, with the peak of 0.5 at place
		// 0.5.
		if (fBottom > 0.0f && fAnimPos > 0.25f && fAnimPos < 0.75f)
			fBottom = Shift(fBottom, fAnimPos < 0.5f ? 2.0f * (fAnimPos - 0.25f) : 0.5f - 2.0f * (fAnimPos - 0.5f));
		fU45 = fTop = 0.0f;
	}
}

// Builds a hair model, links it under the parent and starts its five controllers. It returns null,
// with nothing left behind, when the parent does not take the link.
Kelvo_Animation* Vand_ClientEntity_Actor::MakeHairModel(Kelvo_Animation& rxParent, u32 uSkinHash, int iAttachID,
														const u32* puAnims)
{
	auto* pxHair = new Kelvo_Animation(uSkinHash);
	if (!rxParent.LinkAnimation(pxHair, kuHairMarker, true, iAttachID))
	{
		delete pxHair;
		return nullptr;
	}
	for (int i = 0; i < kiHairPoses; ++i)
	{
		// The controllers are keyed by the ordinary pose hashes even when puAnims holds the
		// alternative clips, so SetHair finds them on either skin. They are created in pose order
		// because each blends with the one before.
		Kelvo_AnimationController_Animation* pxController =
			pxHair->CreateControllerAnimation(Hashes().m_auHairPoses[i], kuHairControllerFlags, kuHairControllerPriority,
											  puAnims[i], new Kelvo_AnimationBlend(1.0f, false), nullptr);
		if (pxController)
			pxController->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
	}
	Vand_SpecialFX::CopyLineID(pxHair, &rxParent);
	return pxHair;
}

void Vand_ClientEntity_Actor::InitWennOnModelAnim()
{
	Kelvo_Animation* pxModel = GetModelAnimation();
	if (HasActorFlag(kuOnModelAnimInitialised) || !pxModel)
		return;
	const OnModelHashes& rxHashes = Hashes();
	for (u32 uFace : {rxHashes.m_uWennFace, rxHashes.m_uWennFace45})
		PlayAnim(uFace, 0, 0.0f, true, 1, true, false, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
	delete m_pxAnimForOtherCamera;
	m_pxAnimForOtherCamera = new Kelvo_Animation(pxModel->GetSkin() ? pxModel->GetSkin()->Name.Buffer : "");
	m_pxAnimForOtherCamera->ParentEntityGuid = GetGuid();
	// Skin and clips are chosen by the same test so that they match. A model without a skin counts
	// as ordinary.
	const bool bAlternative = pxModel->GetSkin() && pxModel->GetSkin()->m_uNameHashID == rxHashes.m_uWennAltSkin;
	MakeHairModel(*pxModel, bAlternative ? rxHashes.m_uWennAltHairSkin : rxHashes.m_uWennHairSkin, kiWennHairAttachID,
				  bAlternative ? rxHashes.m_auAltHairPoses : rxHashes.m_auHairPoses);
	SetActorFlag(kuOnModelAnimInitialised, true);
}

void Vand_ClientEntity_Actor::SetWennOnModelAnimPosition(const Kelvo_Euler_3& xCameraEulerInActorSpace, u32 uCamera)
{
	Kelvo_Animation* pxModel = GetModelForCamera(uCamera);
	Kelvo_Animation* pxHair = AttachedModel(pxModel, kiWennHairAttachID);
	// This one test also covers a missing model, since AttachedModel passes null through. Without
	// hair the face clips are left as they are.
	if (!pxHair)
		return;
	Invalidate(*pxHair);
	f32 fAnimPos, fFace, fFace45, fTop, fU45, fD45, fBottom;
	CalculateWennHairProportions(xCameraEulerInActorSpace, fAnimPos, fFace, fFace45, fTop, fU45, fD45, fBottom);
	SetController(*pxModel, Hashes().m_uWennFace, fAnimPos, fFace);
	SetController(*pxModel, Hashes().m_uWennFace45, fAnimPos, fFace45);
	SetHair(*pxHair, fAnimPos, fTop, fU45, fD45, fBottom);
}

Kelvo_Animation* Vand_ClientEntity_Actor::HaldaAttachTillow()
{
	Kelvo_Animation* pxModel = GetModelAnimation();
	if (!pxModel)
		return nullptr;
	const OnModelHashes& rxHashes = Hashes();
	auto* pxTillow = new Kelvo_Animation(rxHashes.m_uTillowSkin);
	// The skin's hash also serves as the hash of the marker it hangs from.
	if (!pxModel->LinkAnimation(pxTillow, rxHashes.m_uTillowSkin, true, kiTillowAttachID))
	{
		delete pxTillow;
		return nullptr;
	}
	// The hair hangs from Tillow and not from the actor's model, so finding it takes two
	// attachment lookups. Tillow is returned even if the hair could not be linked.
	MakeHairModel(*pxTillow, rxHashes.m_uTillowHairSkin, kiTillowHairAttachID, rxHashes.m_auHairPoses);
	return pxTillow;
}

void Vand_ClientEntity_Actor::HaldaPlayTillowAnim(Kelvo_Animation* pxTillowAnim, u32 uAnimHash)
{
	if (!pxTillowAnim)
		return;
	// The clip's own hash is also the controller's key.
	Kelvo_AnimationController_Animation* pxController = pxTillowAnim->CreateControllerAnimation(
		uAnimHash, kuTillowAnimFlags, kuTillowAnimPriority, uAnimHash,
		new Kelvo_AnimationBlend_AnimatedTween(kfTillowAnimTween, 0.0f, false), nullptr);
	if (pxController)
		pxController->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
}

void Vand_ClientEntity_Actor::HaldaUpdateTillowOnModelAnim(Kelvo_Animation* pxTillowAnim)
{
	Kelvo_Matrix_3x3 xHead;
	if (!pxTillowAnim || !pxTillowAnim->GetMarkerLocationFromHash(kuHeadMarker, nullptr, &xHead, true))
		return;
	xHead.Transpose();
	const u32 uCameras = CameraCount();
	for (u32 uCamera = 0; uCamera < uCameras; ++uCamera)
	{
		MakeCurrent(uCamera);
		Kelvo_Euler_3 xEuler;
		CameraEulerInHeadFrame(xHead, xEuler);
		// The first camera uses the model passed in. For the others, the matching attachment is
		// looked up on the actor's copy.
		Kelvo_Animation* pxTillow = uCamera == 0 ? pxTillowAnim : AttachedModel(m_pxAnimForOtherCamera, kiTillowAttachID);
		Kelvo_Animation* pxHair = AttachedModel(pxTillow, kiTillowHairAttachID);
		if (!pxHair)
			return;
		Invalidate(*pxHair);
		f32 fAnimPos, fFace, fFace45, fTop, fU45, fD45, fBottom;
		CalculateWennHairProportions(xEuler, fAnimPos, fFace, fFace45, fTop, fU45, fD45, fBottom);
		// Only the hair is posed here; the face weights from the shared calculation are not used.
		SetHair(*pxHair, fAnimPos, fTop, fU45, fD45, fBottom);
	}
}

void Vand_ClientEntity_Actor::Render()
{
	// Both calls come before the visibility test, because an actor that has just turned invisible
	// still needs its shadow effect removed.
	UpdateShadowPFX();
	RenderGamesceneAnimSequence();
	if (IsInvisible())
		return;
	Kelvo_Animation* pxModel = GetModelAnimation();
	if (!pxModel)
		return;
	const u32 uRenderFlags = (m_ucFlags & FLAG_IGNORE_VISIBILITY_CHECKS) ? kuRenderFlagIgnoreVisibility : 0u;
	const Kelvo_Vector_3& xPosition = GetCurrentPosition();
	const Kelvo_Matrix_3x3& xOrientation = GetCurrentOrientation();
	if (!m_pxAnimForOtherCamera)
	{
		pxModel->Update(xPosition, xOrientation, -1.0f, uRenderFlags);
		return;
	}
	// This switch is static and outlives the call, so each path from here must reach the line that
	// clears it.
	Kelvo_Hierarchy_System::s_bJustRenderForCurCam = true;
	// The bones have to be evaluated first, since UpdateOnModelAnim reads the head marker from
	// them.
	pxModel->Update(xPosition, xOrientation, -1.0f, uRenderFlags | kuRenderFlagBonesOnly);
	UpdateOnModelAnim();
	if (CameraCount() > 1)
	{
		MakeCurrent(1);
		m_pxAnimForOtherCamera->Update(xPosition, xOrientation, 0.0f, uRenderFlags);
	}
	// The first camera is drawn last, which also leaves it current for whatever runs after.
	MakeCurrent(0);
	pxModel->Update(xPosition, xOrientation, 0.0f, uRenderFlags);
	Kelvo_Hierarchy_System::s_bJustRenderForCurCam = false;
}
