// The client actor's per-frame presentation: the gamescene animation sequences the AI schedules with
// their fidgets, the posing of hips and head, blinking eyelids and forced eye models, and the blob
// shadow on the ground below it.
#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_Posable.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_System.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_FidgetAnimTemplate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

namespace
{
typedef Quor_Gamescene_AnimSequenceData SequenceData;
typedef Quor_Gamescene_AnimTemplate_System Templates;

constexpr f32 kfPi = 3.14159265359f;
constexpr f32 kfTwoPi = 6.28318530718f;
constexpr f32 kfHalfPi = 1.57079632679f;

// Gamescene entries and fidgets play as code animations: 0x400000, with loop, backwards and mirror.
constexpr u32 kuSequenceAnimFlags = 0x400000;
constexpr u32 kuSequenceLoop = 0x10000;
constexpr u32 kuSequenceBackwards = 0x20000;
constexpr u32 kuSequenceMirror = 0x40000;
constexpr f32 kfSequenceTween = 0.2f;
// The code animation flags a stop leaves: an idle in a mob, else the default animation.
constexpr u32 kuCodeFlagMob = 0x10;
constexpr u32 kuCodeFlagDefault = 2;

constexpr f32 kfPoseRate = 10.0f;
constexpr f32 kfPoseFastReturnRate = 20.0f;

constexpr f32 kfEyesClosedTime = 0.1f;
constexpr f32 kfMinBlinkDelay = 2.0f;
// Added on top of the minimum, so delays run from 2 up to 5.
constexpr f32 kfBlinkDelayRange = 3.0f;

// The forced eye sets by animation flag, first set first: the blueprint parameters naming the two
// eye skins and the attachment IDs they hang under. The last is the ordinary eyelid pair.
struct ForcedEyeSet
{
	u32 m_uFlag;
	u32 m_uLeftParam, m_uRightParam;
	u32 m_uLeftID, m_uRightID;
};
// The order is the priority: with both 0x80 and 0x400 set, the first entry wins and the eyelid
// pair is not used.
constexpr ForcedEyeSet kaxForcedEyeSets[] = {
	{0x80, 0x088A66E4, 0xF014382F, 50002, 50003},
	{0x100, 0x7C30CA8F, 0x8A04729A, 50004, 50005},
	{0x200, 0x860A95D1, 0x8FBAEDE6, 50006, 50007},
	{0x400, 0x8B07F20E, 0x49699CA3, 50000, 50001},
};
// Must equal the left ID of the last entry above, since UpdateForcedEyeAttachments tells the
// permanent eyelids from built eyes by it.
constexpr u32 kuEyelidSetID = 50000;

constexpr f32 kfShadowRaise = 0.1f;
constexpr f32 kfShadowViewRadius = 1.0f;
constexpr f32 kfShadowRayRange = 50.0f;
constexpr f32 kfShadowGroundGap = 0.001f;
constexpr u16 kusShadowPFXFlags = 15;

// Into [-pi, pi), then no further than a quarter turn either way.
f32 PoseTarget(f32 fAngle)
{
	// fmod leaves less than one full turn either way, so a single correction is enough. An angle
	// of 3.5 becomes about -2.78 and is then held at -pi/2.
	fAngle = std::fmod(fAngle, kfTwoPi);
	if (fAngle >= kfPi)
		fAngle -= kfTwoPi;
	else if (fAngle < -kfPi)
		fAngle += kfTwoPi;
	return std::clamp(fAngle, -kfHalfPi, kfHalfPi);
}

void SetHidden(Kelvo_Animation& rxModel, int iAttachID, bool bHidden)
{
	Kelvo_AnimationAttachment* pxAttachment = rxModel.GetAttachmentByID(iAttachID);
	if (!pxAttachment)
		return;
	// Only this one bit changes, so other render flags on the attachment survive.
	if (bHidden)
		pxAttachment->m_uRenderFlagsToAdd |= Kelvo_AnimationAttachment::kuRenderFlagNotDrawnWithParent;
	else
		pxAttachment->m_uRenderFlagsToAdd &= ~Kelvo_AnimationAttachment::kuRenderFlagNotDrawnWithParent;
}

void DeleteAttached(Kelvo_Animation& rxModel, int iAttachID)
{
	Kelvo_AnimationAttachment* pxAttachment = rxModel.GetAttachmentByID(iAttachID);
	Kelvo_Animation* pxChild = pxAttachment ? pxAttachment->GetAttachedAnimation() : nullptr;
	if (!pxChild || !pxAttachment->m_pxParentAnimation)
		return;
	// The child is unlinked before it is freed, so the parent is not left pointing at a deleted
	// model.
	pxAttachment->m_pxParentAnimation->UnlinkAnimation(pxChild);
	delete pxChild;
}

f32 DiagonalLength(const Kelvo_Bounding_Box& xBox)
{
	// The box's corner-to-corner length: sides of 3, 4 and 12 give 13.
	return Kelvo_Vector_3(xBox.MaxX - xBox.MinX, xBox.MaxY - xBox.MinY, xBox.MaxZ - xBox.MinZ).Magnitude();
}

} // namespace

// Data whose start lies ahead waits in the single pending slot, where newer data replaces older.
// Data already due becomes current at once, and the entry itself is started later by
// RenderGamesceneAnimSequence.
void Vand_ClientEntity_Actor::HandleGamesceneAnimSequenceData(const Quor_Gamescene_AnimSequenceData& rxData)
{
	if (Templates::GetTimeForAnimSequence() < f32(rxData.m_fStartTimer))
	{
		m_xPendingAnimSequenceData = rxData;
		return;
	}
	// The same sequence with the same start is a repeat. Going on would restart the running entry
	// and its fidgets.
	if (u32(m_xCurrentAnimSequenceData.m_uAnimTemplateSequenceID) == u32(rxData.m_uAnimTemplateSequenceID) &&
		f32(m_xCurrentAnimSequenceData.m_fStartTimer) == f32(rxData.m_fStartTimer))
		return;
	m_xCurrentAnimSequenceData = rxData;
	// RenderGamesceneAnimSequence compares entries by pointer, so null makes it start the entry
	// that is due even if it was playing before.
	m_pxCurrentAnimationTemplateEntry = nullptr;
	m_pxCurrentFidgetAnimationTemplate = nullptr;
	m_fGamesceneAnimSequenceFidgetTimer = 0.0f;
	m_fGamesceneAnimSequenceFidgetDurationTimer = 0.0f;
	Kelvo_Animation* pxModel = GetModelAnimation();
	// A real sequence needs nothing more here. The rest is the stop case, which resets the code
	// animation only if a sequence controller was really there to destroy.
	if (u32(rxData.m_uAnimTemplateSequenceID) != SequenceData::kuNoSequence || !pxModel ||
		!pxModel->DestroyController(m_uCurrentGamesceneAnimControllerHash))
		return;
	m_uCurrentGamesceneAnimControllerHash = 0;
	m_uCodeAnimFlags = HasActorFlag(kuIsInMob) ? kuCodeFlagMob : kuCodeFlagDefault;
	UpdateCodeAnimFlagEvents();
}

// First moves pending data into place once its start has come, then runs the fidget timers.
// Fidgets only happen while RenderGamesceneAnimSequence has set a fidget template.
void Vand_ClientEntity_Actor::UpdateGamesceneAnimSequence()
{
	const f32 fClock = Templates::GetTimeForAnimSequence();
	const f32 fPendingStart = m_xPendingAnimSequenceData.m_fStartTimer;
	// An unset start timer marks the slot as empty.
	if (fPendingStart != SequenceData::kfUnsetTimer && fClock >= fPendingStart)
	{
		if (u32(m_xPendingAnimSequenceData.m_uAnimTemplateSequenceID) != SequenceData::kuNoSequence)
		{
			m_xCurrentAnimSequenceData = m_xPendingAnimSequenceData;
			m_pxCurrentAnimationTemplateEntry = nullptr;
			m_pxCurrentFidgetAnimationTemplate = nullptr;
			m_fGamesceneAnimSequenceFidgetTimer = 0.0f;
			m_fGamesceneAnimSequenceFidgetDurationTimer = 0.0f;
		}
		else if (PlayingGamesceneAnimSequence())
		{
			if (Kelvo_Animation* pxModel = GetModelAnimation())
				pxModel->DestroyController(m_uCurrentGamesceneAnimControllerHash);
		}
		// Empties the slot whichever case ran, so the same data is not applied again next frame.
		// It comes after the copy, which needs the real start time.
		m_xPendingAnimSequenceData.m_fStartTimer = SequenceData::kfUnsetTimer;
	}
	const Quor_Gamescene_FidgetAnimTemplate* pxFidgets = m_pxCurrentFidgetAnimationTemplate;
	if (!pxFidgets)
		return;
	// While a fidget plays, only its duration runs down, so the delay to the next one is counted
	// from its end.
	if (m_fGamesceneAnimSequenceFidgetDurationTimer > 0.0f)
	{
		m_fGamesceneAnimSequenceFidgetDurationTimer -= Kelvo_Timers::s_fGameTime;
		return;
	}
	m_fGamesceneAnimSequenceFidgetTimer -= Kelvo_Timers::s_fGameTime;
	if (m_fGamesceneAnimSequenceFidgetTimer >= 0.0f)
		return;
	if (const Quor_Gamescene_FidgetAnimTemplate_Entry* pxFidget = pxFidgets->ChooseFidget())
	{
		if (Kelvo_AnimationController_Animation* pxController = PlayAnim(pxFidget->m_uAnimHashID, kuSequenceAnimFlags,
																		 kfSequenceTween, true, 1, true, true, -1.0f, true,
																		 -1.0f, -1.0f, -1.0f, false))
			m_fGamesceneAnimSequenceFidgetDurationTimer = pxController->m_fDuration;
	}
	// A new delay is drawn even when no fidget was chosen or played, which avoids trying again on
	// each frame.
	m_fGamesceneAnimSequenceFidgetTimer = Kelvo_Random::s_xSharedGenerator.NextInRange(pxFidgets->m_fMinFidgetDelay,
																						pxFidgets->m_fMaxFidgetDelay);
}

// Finds the entry for the time elapsed since the sequence's start and plays it when it differs
// from the one already running, so calling this each frame does not restart a clip.
void Vand_ClientEntity_Actor::RenderGamesceneAnimSequence()
{
	if (!PlayingGamesceneAnimSequence())
		return;
	const f32 fTime = Templates::GetTimeForAnimSequence() - f32(m_xCurrentAnimSequenceData.m_fStartTimer);
	const Quor_Gamescene_AnimTemplate* pxTemplate =
		Templates::GetAnimTemplate(u32(Templates::GetIndexFromUniqueID(m_xCurrentAnimSequenceData.m_uAnimTemplateSequenceID)));
	const Quor_Gamescene_AnimTemplate_Entry* pxEntry = pxTemplate ? pxTemplate->GetCurrentEntry(fTime) : nullptr;
	if (!pxEntry)
	{
		// An unknown template, or a time for which it has no entry, unsets the start timer of the
		// current sequence.
		m_xCurrentAnimSequenceData.m_fStartTimer = SequenceData::kfUnsetTimer;
		return;
	}
	if (pxEntry == m_pxCurrentAnimationTemplateEntry)
		return;
	u32 uFlags = kuSequenceAnimFlags;
	if (pxEntry->m_bLoop)
		uFlags |= kuSequenceLoop;
	if (pxEntry->m_bBackwards)
		uFlags |= kuSequenceBackwards;
	if (pxEntry->m_bMirror)
		uFlags |= kuSequenceMirror;
	const f32 fTween = pxEntry->m_bTween ? kfSequenceTween : 0.0f;
	if (!PlayAnim(pxEntry->m_uAnimHashID, uFlags, fTween, true, 1, false, true, fTween, true, -1.0f, -1.0f, -1.0f, false))
	{
		m_uCurrentGamesceneAnimControllerHash = 0;
		// With the entry cleared, the comparison above fails next frame and the clip is tried
		// again.
		m_pxCurrentAnimationTemplateEntry = nullptr;
		return;
	}
	m_pxCurrentAnimationTemplateEntry = pxEntry;
	// Remembered so that a later stop can destroy the controller of this entry.
	m_uCurrentGamesceneAnimControllerHash = m_uCurrentAnimControllerHash;
	m_pxCurrentFidgetAnimationTemplate = nullptr;
	// The type is tested before the entry is cast, because only static templates hold entries with
	// a fidget behaviour.
	if (pxTemplate->m_uTemplateType != Quor_Gamescene_AnimTemplate::TYPE_STATIC)
		return;
	const u32 uFidgetID = static_cast<const Quor_Gamescene_StaticAnimTemplate_Entry*>(pxEntry)->GetFidgetBehaviourID();
	if (uFidgetID == Quor_Gamescene_StaticAnimTemplate_Entry::kuNoFidget)
		return;
	const Quor_Gamescene_AnimTemplate* pxFidgets = Templates::GetAnimTemplate(u32(Templates::GetIndexFromUniqueID(uFidgetID)));
	// The ID comes from data and could name another kind of template, so the type is tested before
	// the cast below.
	if (!pxFidgets || pxFidgets->m_uTemplateType != Quor_Gamescene_AnimTemplate::TYPE_FIDGET)
		return;
	m_pxCurrentFidgetAnimationTemplate = static_cast<const Quor_Gamescene_FidgetAnimTemplate*>(pxFidgets);
	// The first fidget also waits for a random delay instead of starting together with the entry.
	m_fGamesceneAnimSequenceFidgetTimer = Kelvo_Random::s_xSharedGenerator.NextInRange(
		m_pxCurrentFidgetAnimationTemplate->m_fMinFidgetDelay, m_pxCurrentFidgetAnimationTemplate->m_fMaxFidgetDelay);
}

bool Vand_ClientEntity_Actor::PreventPosing() const
{
	const Vand_Move* pxMove = m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;
	// A move blocks posing when it has an animation of its own, unless that is flagged as
	// secondary.
	return pxMove && pxMove->m_uAnimID != 0 && !pxMove->HasMoveFlag(Vand_Move::kuSecondaryAnim);
}

void Vand_ClientEntity_Actor::UpdatePosing()
{
	auto* pxModel = static_cast<Kelvo_Animation_Posable*>(GetModelAnimation());
	if (!pxModel || !pxModel->m_bPosable)
		return;
	// The targets start at zero and stay there while a move blocks posing, so hips and head then
	// ease back to neutral at the faster rate.
	Kelvo_Vector_3 xAim(0.0f, 0.0f, 0.0f), xHead(0.0f, 0.0f, 0.0f);
	const bool bFastReturn = PreventPosing();
	if (!bFastReturn)
	{
		const bool bHasAim = GetAimEuler(xAim);
		const bool bHasHead = GetHeadEuler(xHead);
		// The hips already turn by the aim, so the head only adds the rest: an aim of 0.3 with a
		// head angle of 0.5 leaves 0.2 for the head.
		if (bHasAim && bHasHead)
			xHead = xHead - xAim;
	}
	// The share of the remaining distance covered this frame. At the normal rate, a step of 0.05
	// gives 0.5, while one of 0.2 would give 2 and overshoot, so it is held at 1.
	const f32 t = std::min(1.0f, (bFastReturn ? kfPoseFastReturnRate : kfPoseRate) * Kelvo_Timers::s_fGameTime);
	const f32 afAim[3] = {xAim.x, xAim.y, xAim.z}, afHead[3] = {xHead.x, xHead.y, xHead.z};
	for (int i = 0; i < 3; ++i)
	{
		f32& rfHip = pxModel->m_xHipOrient.Element[i];
		f32& rfHead = pxModel->m_xHeadOrient.Element[i];
		rfHip += t * (PoseTarget(afAim[i]) - rfHip);
		rfHead += t * (PoseTarget(afHead[i]) - rfHead);
	}
}

void Vand_ClientEntity_Actor::ShowEyelids(bool bShow)
{
	Kelvo_Animation* pxModel = GetModelAnimation();
	if (!pxModel)
		return;
	for (int iAttachID : {kiLeftEyelidAttachID, kiRightEyelidAttachID})
	{
		Kelvo_AnimationAttachment* pxAttachment = pxModel->GetAttachmentByID(iAttachID);
		if (!pxAttachment)
			continue;
		if (bShow)
		{
			// The texture index is taken over from the body at the moment of showing, as it may
			// have changed while the lids were hidden.
			if (Kelvo_Animation* pxEyelid = pxAttachment->GetAttachedAnimation())
				pxEyelid->m_iAnimTexID = pxModel->m_iAnimTexID;
		}
		SetHidden(*pxModel, iAttachID, !bShow);
	}
}

// Switches between open and closed, with one timer that restarts at each change. Forced eyes hold
// it at zero, so a full wait begins when they are released.
void Vand_ClientEntity_Actor::UpdateEyelids()
{
	if (m_uCurrentForcedLeftEyeAttachID)
	{
		m_fEyelidTimer = 0.0f;
		return;
	}
	m_fEyelidTimer += Kelvo_Timers::s_fGameTime;
	if (HasActorFlag(kuEyesClosed))
	{
		if (m_fEyelidTimer <= kfEyesClosedTime)
			return;
		ShowEyelids(false);
		m_fEyelidTimer = 0.0f;
		SetActorFlag(kuEyesClosed, false);
		// Drawn anew after each blink so that the rhythm varies: a random value of 0.5 gives a
		// delay of 3.5.
		m_fDelayBeforeBlink = kfMinBlinkDelay + kfBlinkDelayRange * Kelvo_Random::s_xSharedGenerator.NextUnit();
		return;
	}
	if (m_fEyelidTimer <= m_fDelayBeforeBlink)
		return;
	ShowEyelids(true);
	SetActorFlag(kuEyesClosed, true);
	m_fEyelidTimer = 0.0f;
}

// Picks the wanted eye set from the flags, takes down the old set if it differs and then puts up
// the new one. The attachment IDs remembered at the end are what the next call compares with.
void Vand_ClientEntity_Actor::UpdateForcedEyeAttachments(u32 uFlags)
{
	if (!HasActorFlag(kuHasEyelids))
		return;
	Kelvo_Blueprint* pxBlueprint = nullptr;
	if (!Kelvo_Blueprint_System::GetBlueprint(kuBlueprintType, m_uActorBlueprintHashID, pxBlueprint) || !pxBlueprint)
		return;
	Kelvo_Animation* pxModel = GetModelAnimation();
	if (!pxModel)
		return;
	const ForcedEyeSet* pxSet = nullptr;
	for (const ForcedEyeSet& rxSet : kaxForcedEyeSets)
		if (uFlags & rxSet.m_uFlag)
		{
			pxSet = &rxSet;
			break;
		}
	u32 uLeftHash = 0, uRightHash = 0;
	if (pxSet)
	{
		Vand_ServerEntity_Actor::GetBlueprintHash(*pxBlueprint, pxSet->m_uLeftParam, uLeftHash);
		Vand_ServerEntity_Actor::GetBlueprintHash(*pxBlueprint, pxSet->m_uRightParam, uRightHash);
	}
	const u32 uLeftID = pxSet ? pxSet->m_uLeftID : 0, uRightID = pxSet ? pxSet->m_uRightID : 0;
	// Leaving the current set.
	if (!(uLeftHash && uLeftID == m_uCurrentForcedLeftEyeAttachID))
	{
		// Forced eyes were built for their set and are deleted with it. The ordinary eyelids stay
		// attached for blinking and are only hidden.
		if (m_uCurrentForcedLeftEyeAttachID && m_uCurrentForcedLeftEyeAttachID != kuEyelidSetID)
		{
			DeleteAttached(*pxModel, int(m_uCurrentForcedLeftEyeAttachID));
			DeleteAttached(*pxModel, int(m_uCurrentForcedRightEyeAttachID));
		}
		else if (m_uCurrentForcedLeftEyeAttachID == kuEyelidSetID)
			ShowEyelids(false);
	}
	// A blink may have left the lids showing when the first forced set arrives. If that set is the
	// eyelid pair itself, they are shown again below.
	if (!m_uCurrentForcedLeftEyeAttachID && uLeftHash)
		ShowEyelids(false);
	// Entering the new one.
	if (uLeftID != m_uCurrentForcedLeftEyeAttachID)
	{
		if (uLeftID != kuEyelidSetID && uLeftHash)
		{
			// A side without a skin hash is passed over, so one eye can be replaced alone. An eye
			// that cannot be linked is deleted here, as nothing else holds it.
			const auto Make = [&](u32 uSkinHash, u32 uMarker, u32 uID) {
				if (!pxModel->GetSkin() || !uSkinHash)
					return;
				auto* pxEye = new Kelvo_Animation(uSkinHash);
				pxEye->m_iAnimTexID = pxModel->m_iAnimTexID;
				if (!pxModel->LinkAnimation(pxEye, uMarker, true, int(uID)))
				{
					delete pxEye;
					return;
				}
				Vand_SpecialFX::CopyLineID(pxEye, pxModel);
				SetActorFlag(kuHasEyelids, true);
			};
			Make(uLeftHash, kuLeftEyelidMarker, uLeftID);
			Make(uRightHash, kuRightEyelidMarker, uRightID);
		}
		else if (uLeftID == kuEyelidSetID)
			ShowEyelids(true);
	}
	// Zero when no flag asked for a set, which lets UpdateEyelids blink again.
	m_uCurrentForcedLeftEyeAttachID = uLeftID;
	m_uCurrentForcedRightEyeAttachID = uRightID;
}

// The physics body's box comes before the skin's collision box. A result of -1 tells the caller
// that there is neither.
f32 Vand_ClientEntity_Actor::GetShadowBoxSize() const
{
	if (m_pxDynamicObject)
		return DiagonalLength(m_pxDynamicObject->GetBoundingBox());
	const Kelvo_Animation* pxModel = GetModelAnimation();
	const Kelvo_Hierarchy_Skin* pxSkin = pxModel ? pxModel->GetSkin() : nullptr;
	if (pxSkin && pxSkin->m_bHasCollisionBox)
		return DiagonalLength(pxSkin->m_xBB);
	return -1.0f;
}

void Vand_ClientEntity_Actor::UpdateShadowPFX()
{
	Kelvo_Vector_3 xPosition = GetCurrentPosition();
	// Positive y points down here, so subtracting lifts the start of the ray a little above the
	// actor's position.
	xPosition.y -= kfShadowRaise;
	// Stays huge when no camera is active, so the distance test then fails and no shadow is
	// wanted.
	f32 fNearestCameraDist = 1.0e30f;
	// Clamped while still signed, since a negative count cast to unsigned would become a very
	// large one.
	const u32 uCameras = u32(std::clamp<s32>(Kelvo_Camera::GetNumberOfCameras(), 0, s32(Kelvo_Camera::kuNumberOfCameraSlots)));
	for (u32 uCamera = 0; uCamera < uCameras; ++uCamera)
	{
		if (!Kelvo_Camera::IsCameraActive(uCamera))
			continue;
		Kelvo_Camera::SetCameraIndex(uCamera);
		fNearestCameraDist = std::min(fNearestCameraDist, (Kelvo_Camera::GetPosition() - xPosition).MagnitudeSquared());
	}
	const f32 fThreshold = s_fBlobShadowCameraDistanceThreshold;
	// Both sides of the distance test are squared, which saves a square root.
	const bool bNeedsShadow = m_fHealth > 0.0f && !IsInvisible() && fNearestCameraDist <= fThreshold * fThreshold &&
							  Kelvo_Camera::IsSphereInView(xPosition, kfShadowViewRadius);
	Kelvo_PFX_Entity_Effect* pxShadow =
		m_uShadowPFXID ? Kelvo_PFX_System::s_xHandler.GetEntityEffect(m_uShadowPFXID) : nullptr;
	if (!bNeedsShadow)
	{
		if (m_uShadowPFXID && pxShadow)
		{
			pxShadow->m_eState = KELVO_PFX_EFFECT_DESTROYED;
			// Clearing the ID makes the next call that needs a shadow create a new effect.
			m_uShadowPFXID = 0;
		}
		return;
	}
	Kelvo_LOS_InputData xRay;
	xRay.Initialise(xPosition, Kelvo_Vector_3(0.0f, 1.0f, 0.0f), GetGuid(), kfShadowRayRange);
	const Kelvo_LOS_OutputData* pxHit = Kelvo_LOS::TestAgainstEverything(&xRay);
	const f32 fDistance = pxHit->m_fDistanceToIntersection;
	// Stops just short of the surface so that the shadow does not lie exactly in it: a hit at 1.1
	// puts it 1.099 below the start.
	const Kelvo_Vector_3 xShadowPosition = xPosition + Kelvo_Vector_3(0.0f, fDistance - kfShadowGroundGap, 0.0f);
	Kelvo_Matrix_3x3 xShadowOrientation;
	// Turned to the normal of the surface hit, so the shadow lies flat on slopes.
	Kelvo_Maths::OrientationFromDirection(xShadowOrientation, pxHit->m_xNormal);
	// Height above the minimum distance as a share from 0 to 1. With a minimum of 1 and a maximum
	// of 4, a distance of 3 gives 0.5. A maximum of zero divides by 1 instead.
	const f32 t = std::clamp(fDistance - s_fMinBlobShadowDistance, 0.0f, s_fMaxBlobShadowDistance) /
				  (s_fMaxBlobShadowDistance > 0.0f ? s_fMaxBlobShadowDistance : 1.0f);
	// Runs from the largest scale near the ground to the smallest at full height.
	const f32 fShadowScale = s_fMaxBlobShadowScale + t * (s_fMinBlobShadowScale - s_fMaxBlobShadowScale);
	f32 fSize = GetShadowPFXScale();
	if (fSize < 0.0f)
	{
		const f32 fBox = GetShadowBoxSize();
		// Without a scale of its own the actor gets half its box diagonal times the factor, or
		// plain 1 when it has no box.
		fSize = fBox < 0.0f ? 1.0f : 0.5f * fBox * s_fBlobShadowBBSizeFactor;
	}
	const f32 fShadowSize = fShadowScale * fSize;
	if (!m_uShadowPFXID)
	{
		m_uShadowPFXID =
			Kelvo_PFX_Entity_Effect::Create(xShadowPosition, xShadowOrientation, kuShadowTemplate, nullptr, kusShadowPFXFlags);
		// Create returns an ID and not the effect, so the effect is looked up to receive its size.
		// Place and orientation were already given.
		if (Kelvo_PFX_Entity_Effect* pxNew = m_uShadowPFXID ? Kelvo_PFX_System::s_xHandler.GetEntityEffect(m_uShadowPFXID) : nullptr)
			pxNew->m_fSizeScale = fShadowSize;
		return;
	}
	if (!pxShadow)
		return;
	pxShadow->SetPosition(xShadowPosition, false);
	pxShadow->SetOrientation(xShadowOrientation, 0);
	pxShadow->m_fSizeScale = fShadowSize;
}
