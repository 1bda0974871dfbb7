// The client actor's animation playing: PlayAnim, the reactions to the animation flags its
// controllers cross and to the server's code animation flags, tearing the animation state down and
// rebuilding it.
#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_AnimatedTween.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Group.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Project/Quor/Core/Quor_Sound_Registry.h"
#include "Project/Vandrels/Game/Independent/Animation/Vand_Animation_Posable.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Material_Sound_System.h"

namespace
{
// Controller flags every animation is made with: active, and the next free hash when taken.
constexpr u32 kuAlwaysFlags = KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE | KELVO_ANIMATIONCONTROLLER_FLAG_UNIQUE_HASH;
// A running clip counts as the one requested only when both of these bits match, so asking for the
// mirrored form of a playing clip starts a new controller.
constexpr u32 kuMirrorReverse = KELVO_ANIMATIONCONTROLLER_FLAG_MIRRORED | KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED;

// Animation flags a controller crosses.
constexpr u32 kuAnimFlagHeavyFootstep = 1;
constexpr u32 kuAnimFlagLightFootstep = 2;
constexpr u32 kuAnimFlagBodyFall = 4;
constexpr u32 kuAnimFlagHandGrab = 16;
constexpr u32 kuAnimFlagTrigger = 32;
constexpr u32 kuAnimFlagShake = 64;
// Compared with a squared distance, so a changed range must be squared too: 15 m would be 225.
constexpr f32 kfSoundRangeSquared = 100.0f; // 10 m from the camera
constexpr u32 kuFootstepSoundType = 0;

// The server's code animation flags, first set first: the entry and the controller flags it plays.
struct CodeFlagAnim
{
	u32 m_uCodeFlag;
	u32 m_uEntry;
	u32 m_uFlags;
};
// The order is the priority, because the search plays the first entry whose flag is set and stops.
// With 0x6 set, both 0x4 and 0x2 match, and entry 12 plays rather than entry 0.
constexpr CodeFlagAnim kaxCodeFlagAnims[] = {
	{0x200, 74, 0x410000}, {0x400, 73, 0x410000}, {0x4, 12, 0x410000}, {0x8, 11, 0x410000},
	{0x1, 29, 0x410000},   {0x800, 75, 0x400000}, {0x2, 0, 0x410000},
};

} // namespace

// Turns the request into a clip hash and controller flags, then leaves the starting to
// PlayClipOnModel with the actor's own model and primary controller hash. Null means no model, no
// table for an entry, no clip for the entry, a clip that isn't loaded, or a controller that could
// not be made.
Kelvo_AnimationController_Animation* Vand_ClientEntity_Actor::PlayAnim(u32 uAnimID, u32 uFlags, f32 fTweenTime,
																		 bool bUsingActualHashID, u32 uPriority, bool bForceStart,
																		 bool bPrimary, f32 fTweenOutTime, bool bAnimatedTween,
																		 f32 fStartTime, f32 fEndTime, f32 fAnimDuration,
																		 bool bAllowMultipleInstances)
{
	Kelvo_Animation* pxModel = GetModelAnimation();
	// The table is needed only to translate an entry; an actual hash plays without one.
	if (!pxModel || (!m_pxAnimTable && !bUsingActualHashID))
		return nullptr;
	// Set before the clip is looked up, so the flag tells the kind of the last request that got
	// this far, even when nothing started.
	SetActorFlag(kuUsingActualHashID, bUsingActualHashID);
	const u32 uAnimHashID =
		bUsingActualHashID ? uAnimID : m_pxAnimTable->GetAnimationHash(m_uCurrentAnimTablePage, uAnimID, 0);
	if (uAnimHashID == 0 || uAnimHashID == Kelvo_AnimTable::kuNoAnimation)
		return nullptr;
	if (!Kelvo_Animation_System::s_xHandler.GetAnimationByHash(uAnimHashID))
		return nullptr;
	if (!bUsingActualHashID)
	{
		// The table's flags are added to the caller's and never clear them: a caller that passes
		// the mirrored flag gets a mirrored clip whatever the entry says. A clip given by actual
		// hash has the caller's flags alone.
		const Kelvo_AnimTable_AnimFlags& rxFlags = m_pxAnimTable->GetAnimFlags(m_uCurrentAnimTablePage, uAnimID, 0);
		if (rxFlags.IsMirrored())
			uFlags |= KELVO_ANIMATIONCONTROLLER_FLAG_MIRRORED;
		if (rxFlags.IsReversed())
			uFlags |= KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED;
	}
	return PlayClipOnModel(pxModel, m_uCurrentAnimControllerHash, uAnimHashID, uFlags, fTweenTime, uPriority, bForceStart,
						   bPrimary, fTweenOutTime, bAnimatedTween, fStartTime, fEndTime, fAnimDuration,
						   bAllowMultipleInstances);
}

Kelvo_AnimationController_Animation* Vand_ClientEntity_Actor::PlayClipOnModel(
	Kelvo_Animation* pxModel, u32& ruPrimaryController, u32 uAnimHashID, u32 uFlags, f32 fTweenTime, u32 uPriority,
	bool bForceStart, bool bPrimary, f32 fTweenOutTime, bool bAnimatedTween, f32 fStartTime, f32 fEndTime,
	f32 fAnimDuration, bool bAllowMultipleInstances)
{
	if (!bAllowMultipleInstances)
	{
		// Looked up by hash on each call instead of through a kept pointer, since the controller
		// may have been destroyed since; a stale hash simply finds nothing.
		Kelvo_AnimationController_Animation* const* ppxRunning =
			pxModel->m_xControllerAnimationContainer.GetDataByHash(ruPrimaryController, true);
		Kelvo_AnimationController_Animation* pxRunning = ppxRunning ? *ppxRunning : nullptr;
		// The clip's hash is compared, not the controller's, because the unique-hash flag can give
		// a controller a different hash from its clip. A finished clip doesn't count as running,
		// so asking again replays it.
		if (pxRunning && pxRunning->m_uAnimationHash == uAnimHashID &&
			pxRunning->m_eNewState != Kelvo_AnimationController_Animation::FINISHED && !pxRunning->IsFinished() &&
			(pxRunning->m_uFlags & kuMirrorReverse) == (uFlags & kuMirrorReverse))
		{
			if (!bForceStart)
				return pxRunning;
			// Removed before the new controller is made, so a forced restart doesn't leave two
			// instances of the clip on the model.
			pxModel->DestroyController(ruPrimaryController);
		}
	}
	// Only a negative value picks the default; an explicit 0 stays 0. With a tween-in of 0.2 and a
	// tween-out of -1, a primary clip gets 0 and a secondary one 0.2.
	if (fTweenOutTime < 0.0f)
		fTweenOutTime = bPrimary ? 0.0f : fTweenTime;
	Kelvo_AnimationBlend* pxBlend;
	if (fTweenTime == 0.0f && fTweenOutTime == 0.0f)
		pxBlend = new Kelvo_AnimationBlend(1.0f, false);
	else
	{
		pxBlend = bAnimatedTween ? new Kelvo_AnimationBlend_AnimatedTween(fTweenTime, fTweenOutTime, false)
								 : new Kelvo_AnimationBlend_Tween(fTweenTime, fTweenOutTime, false);
		uFlags |= KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE;
	}
	// Only primary clips look for the group, which ResetAnimations creates on the actor's model.
	// Where the model has no such group the clip is still made, with a null parent.
	Kelvo_AnimationController_Group* const* ppxGroup =
		bPrimary ? pxModel->m_xControllerGroupContainer.GetDataByHash(GetMovementAnimationGroup(), true) : nullptr;
	Kelvo_AnimationController_Group* pxParent = ppxGroup ? *ppxGroup : nullptr;
	// A failed creation deletes the blend.
	Kelvo_AnimationController_Animation* pxController =
		pxModel->CreateControllerAnimation(uAnimHashID, uFlags | kuAlwaysFlags, uPriority, uAnimHashID, pxBlend, pxParent);
	if (!pxController)
		return nullptr;
	// Negative leaves the controller's own value here and in the two settings below; 0 is a real
	// value and is applied.
	if (fStartTime >= 0.0f)
		pxController->SetParametricStartTime(fStartTime);
	if (fEndTime >= 0.0f)
		pxController->SetParametricEndTime(fEndTime);
	if (fAnimDuration >= 0.0f)
		pxController->SetDuration(fAnimDuration);
	// Read back from the controller, as the hash asked for may have been taken and replaced by
	// another.
	if (bPrimary)
		ruPrimaryController = pxController->m_uControllerHash;
	pxController->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
	return pxController;
}

Kelvo_AnimationController_Animation* Vand_ClientEntity_Actor::GetCurrentAnimationController() const
{
	const Kelvo_Animation* pxModel = GetModelAnimation();
	Kelvo_AnimationController_Animation* const* ppxController =
		pxModel ? pxModel->m_xControllerAnimationContainer.GetDataByHash(m_uCurrentAnimControllerHash, true) : nullptr;
	return ppxController ? *ppxController : nullptr;
}

Kelvo_Animation* Vand_ClientEntity_Actor::AllocateAnim(u32 uSkinHashID) const { return new Vand_Animation_Posable(uSkinHashID); }

void Vand_ClientEntity_Actor::UpdateAnimFlagEvents()
{
	const Kelvo_Animation* pxModel = GetModelAnimation();
	if (!pxModel)
		return;
	const u32 uFlags = pxModel->GetFlagsForAllAnimsLastFrame();
	const Kelvo_Vector_3& xPosition = GetCurrentPosition();
	// The limit is inclusive: a camera offset of (6, 0, 8) gives 36 + 64 = 100 and is still near.
	const bool bNearCamera = (Kelvo_Camera::GetPosition() - xPosition).MagnitudeSquared() <= kfSoundRangeSquared;
	// When both step flags are set in one frame, one sound plays, the heavy one.
	if (uFlags & (kuAnimFlagHeavyFootstep | kuAnimFlagLightFootstep))
	{
		const VAND_MATERIAL_TYPE eFloor = Vand_Material_System::GetMaterialTypeFromMaterialID(pxModel->GetGroundMaterialID());
		if (bNearCamera)
			Vand_Material_Sound_System::PlayEvent(eFloor,
												  (uFlags & kuAnimFlagHeavyFootstep) ? VAND_MATERIAL_SOUND_HEAVY_FOOTSTEP
																					 : VAND_MATERIAL_SOUND_LIGHT_FOOTSTEP,
												  &xPosition, GetGuid(), 1.0f);
		// The heavy step's reach is the AI's range for either step.
		if (const Kelvo_Sound_Event* pxHeavy =
				Vand_Material_Sound_System::GetMaterialSoundEvent(eFloor, VAND_MATERIAL_SOUND_HEAVY_FOOTSTEP))
		{
			// Sent whether or not the camera is near, so steps too far away to be played still
			// reach the server twin. A floor material with no heavy footstep event sends nothing.
			Quor_Msg_Register_Sound xSound;
			xSound.m_uSourceGuid = GetGuid();
			xSound.m_uSourceClassification = GetClassification();
			xSound.m_xSourcePosition.Set(xPosition);
			xSound.m_fRange = pxHeavy->m_fOuterRadius;
			xSound.m_uSoundType = kuFootstepSoundType;
			SendToServerTwin(MSG_REGISTER_SOUND, sizeof(xSound), &xSound);
		}
	}
	// Unlike footsteps and hand grabs, a body fall isn't limited by the camera distance here.
	if (uFlags & kuAnimFlagBodyFall)
	{
		const VAND_MATERIAL_TYPE eFloor = Vand_Material_System::GetMaterialTypeFromMaterialID(pxModel->GetGroundMaterialID());
		Vand_Material_Sound_System::PlayEvent(eFloor, VAND_MATERIAL_SOUND_BODYFALL, &xPosition, NO_GUID, 1.0f);
	}
	if ((uFlags & kuAnimFlagHandGrab) && bNearCamera)
		Vand_Material_Sound_System::PlayEvent(VAND_MATERIAL_TYPE_DEFAULT, VAND_MATERIAL_SOUND_HAND_GRAB, &xPosition, NO_GUID, 1.0f);
	if (uFlags & kuAnimFlagTrigger)
	{
		Vand_Msg_AnimFlag_Triggered xTriggered;
		// Only the trigger bit is sent, not the other flags crossed in the same frame.
		xTriggered.m_uAnimFlagSet = kuAnimFlagTrigger;
		SendToServerTwin(MSG_ANIM_FLAG_TRIGGERED, sizeof(xTriggered), &xTriggered);
	}
	if (uFlags & kuAnimFlagShake)
		Vand_ClientEntity_Player::StartShakeForAllPlayers(0.075f, 15.0f, 0.5f, GetGuid(), 30.0f);
	// Runs even when no flag was crossed, so that a forced eye set can end once its flag is gone.
	UpdateForcedEyeAttachments(uFlags);
}

// Called every frame: PlayAnim hands back the running controller, so one animation keeps playing.
void Vand_ClientEntity_Actor::UpdateCodeAnimFlagEvents()
{
	// A gamescene sequence or a current move takes precedence over the server's flags; they stay
	// set and are tried again on the next call.
	if (u32(m_xCurrentAnimSequenceData.m_uAnimTemplateSequenceID) != Quor_Gamescene_AnimSequenceData::kuNoSequence ||
		!m_uCodeAnimFlags || (m_pxMovementSystem && m_pxMovementSystem->GetCurrentMove()))
		return;
	for (const CodeFlagAnim& rxAnim : kaxCodeFlagAnims)
	{
		if (!(m_uCodeAnimFlags & rxAnim.m_uCodeFlag))
			continue;
		// Not forced and not multiple, which is what lets the repeated call keep the running clip.
		// The return follows whether or not the entry could play, so a lower flag is no fallback
		// for a missing clip.
		PlayAnim(rxAnim.m_uEntry, rxAnim.m_uFlags, 0.2f, false, 16, false, true, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
		return;
	}
}

void Vand_ClientEntity_Actor::RemoveAllAnimations()
{
	if (m_pxMovementSystem)
	{
		// The moves end while the model's controllers still exist, so an abort that touches the
		// animation finds them in place.
		m_pxMovementSystem->AbortCurrentMove(true);
		m_pxMovementSystem->Reset();
	}
	if (Kelvo_Animation* pxModel = GetModelAnimation())
		pxModel->DestroyAllControllers();
	delete m_pxAnimForOtherCamera;
	// Cleared because the actor owns this model and deletes it on each call; a kept pointer would
	// be deleted twice.
	m_pxAnimForOtherCamera = nullptr;
	// Lets InitOnModelAnim, which runs once per model, build its clip and the second camera's
	// model again.
	SetActorFlag(kuOnModelAnimInitialised, false);
}

void Vand_ClientEntity_Actor::ResetAnimations(bool bStartIdles)
{
	// The order matters: the old controllers go first, then the movement group is made, and the
	// idles start last so that primary clips find the group as their parent.
	RemoveAllAnimations();
	if (Kelvo_Animation* pxModel = GetModelAnimation())
		pxModel->CreateControllerGroup(GetMovementAnimationGroup(), kuMovementGroupFlags, kuMovementGroupPriority, nullptr,
									   &pxModel->m_xRootControllerGroup);
	InitOnModelAnim();
	if (bStartIdles)
		UpdateMotionAnims();
}
