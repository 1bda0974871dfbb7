// The second character's costume: the cape and belt models hung on the body with the costume texture,
// on for 30 s from each request; the second cape skin of the upgraded glide, or forced for the radial
// attack; the contrails while he glides; and the zip-wire handle.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment_Effects.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Glide.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_CostumeCalls.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

namespace
{
// Effect attachments are made with this effect flag.
constexpr unsigned short kusPFXFlags = 0x80;

// Takes the model off the body and deletes it.
void RemoveModel(Kelvo_Animation* pxBody, Kelvo_Animation*& rpxModel)
{
	// The pointer is taken by reference so that the caller's member becomes null. A repeated call
	// then stops here instead of deleting twice.
	if (!rpxModel)
		return;
	if (pxBody)
		pxBody->UnlinkAnimation(rpxModel);
	delete rpxModel;
	rpxModel = nullptr;
}

// An effect of the template hung on the carrier's marker under the ID; a link that fails deletes the
// attachment.
void AttachEffect(Kelvo_Animation* pxCarrier, u32 uTemplate, u32 uMarker, int iID)
{
	auto* pxEffect = new Kelvo_AnimationAttachment_PFX(uTemplate, kusPFXFlags);
	// After a failed link the effect no longer exists, so the pointer may be used only inside this
	// branch. The ID is what DetachByID and the contrail update later find the effect by.
	if (pxEffect->LinkAttachment(pxCarrier, uMarker, true))
		pxEffect->SetID(iID);
}

void DetachByID(Kelvo_Animation* pxCarrier, int iID)
{
	// An ID with nothing attached is ignored, so callers need not remember whether the effect was
	// made.
	if (Kelvo_AnimationAttachment* pxAttachment = pxCarrier->GetAttachmentByID(iID))
		pxAttachment->UnlinkAttachment();
}
} // namespace

bool Vand_ClientEntity_Jorv::IsAlternativeModel() const
{
	const Kelvo_Animation* pxBody = GetModelAnimation();
	// Without a body or a skin the answer is false, so the standard resources (index 0) are
	// chosen.
	return pxBody && pxBody->GetSkin() && pxBody->GetSkin()->m_uNameHashID == kuAlternativeModelSkin;
}

void Vand_ClientEntity_Jorv::SetBodyTexture(s32 iTexture)
{
	Kelvo_Animation* pxBody = GetModelAnimation();
	if (!pxBody)
		return;
	pxBody->m_iAnimTexID = iTexture;
	for (int iID : kaiTexturedAttachIDs)
	{
		const Kelvo_AnimationAttachment* pxAttachment = pxBody->GetAttachmentByID(iID);
		// An attachment may be missing, or be of a kind that carries no animation; either way it
		// is skipped and the rest still get the texture.
		if (Kelvo_Animation* pxCarried = pxAttachment ? pxAttachment->GetAttachedAnimation() : nullptr)
			pxCarried->m_iAnimTexID = iTexture;
	}
}

void Vand_ClientEntity_Jorv::PlaySoundAtCharacter(u32 uHash) const
{
	if (Kelvo_Sound_Requests::s_pxRequests)
		Kelvo_Sound_Requests::s_pxRequests->PlayEvent(uHash, GetCurrentPosition(), 1.0f);
}

void Vand_ClientEntity_Jorv::RequestJorvman()
{
	if (IsJorvman())
	{
		// Only the time is refreshed, and it does not add up: a request with 12 s left gives 30 s,
		// not 42. Going on would overwrite the owned cape and belt pointers and leak the models.
		m_fJorvmanRemainingTime = kfJorvmanTime;
		return;
	}
	const u32 uAlt = IsAlternativeModel() ? 1 : 0;
	// A forced cape counts as level 2 whatever the upgrade. With glide level 1 the first skin is
	// used; with the same level and the force flag set, 2 <= 1 fails and the second skin is used.
	const u32 uCapeLevel = HasJorvFlag(kuForceUseV2Cape) ? 2 : Vand_PlayerUpgrades::m_uJorvGlideLevel;
	const bool bFirstSkin = uCapeLevel <= 1;
	m_pxCapeAnimation = new Kelvo_Animation(bFirstSkin ? kauCapeFirstSkin[uAlt] : kauCapeSecondSkin[uAlt]);
	// The contrail effect follows the same choice as the skin and is kept for
	// AddJorvmanPFXAttachments, which runs later, when a glide starts.
	m_uCapePFXTemplate = bFirstSkin ? kuContrailFirstSkin : kuContrailSecondSkin;
	m_pxBeltAnimation = new Kelvo_Animation(kauBeltModel[uAlt]);
	if (Kelvo_Animation* pxBody = GetModelAnimation())
	{
		pxBody->LinkAnimation(m_pxCapeAnimation, kuCapeMarker, false, kiCapeAttachID);
		pxBody->LinkAnimation(m_pxBeltAnimation, kuBeltMarker, false, kiBeltAttachID);
		const int iTexture = Kelvo_Texture_Management::GetIndexFromHashID(kauCostumeTexture[uAlt]);
		// If the costume texture is not found, the body's current index is passed on, so the body
		// keeps its look and its textured attachments are brought into line with it.
		SetBodyTexture(iTexture != -1 ? iTexture : pxBody->m_iAnimTexID);
	}
	// Set even when there is no body to hang the models on, so the costume still counts as on and
	// its normal expiry deletes them.
	m_fJorvmanRemainingTime = kfJorvmanTime;
}

// The time is the caller's; the contrails exist only while the glide keeps the costume on.
void Vand_ClientEntity_Jorv::DismissJorvman()
{
	Kelvo_Animation* pxBody = GetModelAnimation();
	RemoveModel(pxBody, m_pxCapeAnimation);
	RemoveModel(pxBody, m_pxBeltAnimation);
	m_uCapePFXTemplate = 0;
	// -1 stands for no replacement texture, which gives the body and its textured attachments
	// their own textures back.
	SetBodyTexture(-1);
	PlaySoundAtCharacter(kuJorvmanOffSound);
}

void Vand_ClientEntity_Jorv::ForceUseV2Cape()
{
	// The skin is swapped only when that changes something: the costume is on, the force was not
	// already set, and the upgrade has not already given the second skin.
	if (!HasJorvFlag(kuForceUseV2Cape) && IsJorvman() && m_pxCapeAnimation && Vand_PlayerUpgrades::m_uJorvGlideLevel <= 1)
		m_pxCapeAnimation->SetSkin(kauCapeSecondSkin[IsAlternativeModel() ? 1 : 0], false);
	// Set even with the costume off, so that the next RequestJorvman picks the second skin from
	// the start.
	SetJorvFlag(kuForceUseV2Cape, true);
}

void Vand_ClientEntity_Jorv::RestoreDefaultCape()
{
	// The mirror of ForceUseV2Cape. Above glide level 1 the second skin is the character's own, so
	// only the flag is cleared.
	if (HasJorvFlag(kuForceUseV2Cape) && IsJorvman() && m_pxCapeAnimation && Vand_PlayerUpgrades::m_uJorvGlideLevel <= 1)
		m_pxCapeAnimation->SetSkin(kauCapeFirstSkin[IsAlternativeModel() ? 1 : 0], false);
	SetJorvFlag(kuForceUseV2Cape, false);
}

void Vand_ClientEntity_Jorv::ForceUseV2Cape(Vand_ClientEntity_Actor* pxCharacter)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, "ForceUseV2Cape");
	// The call is reported before the type is known, so characters of other types are reported
	// too. For them, and for null, the cast gives null and nothing more happens.
	if (auto* pxJorv = dynamic_cast<Vand_ClientEntity_Jorv*>(pxCharacter))
		pxJorv->ForceUseV2Cape();
}

void Vand_ClientEntity_Jorv::RequestJorvman(Vand_ClientEntity_Actor* pxCharacter)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, "RequestJorvman");
	if (auto* pxJorv = dynamic_cast<Vand_ClientEntity_Jorv*>(pxCharacter))
		pxJorv->RequestJorvman();
}

void Vand_ClientEntity_Jorv::RestoreDefaultCape(Vand_ClientEntity_Actor* pxCharacter)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, "RestoreDefaultCape");
	if (auto* pxJorv = dynamic_cast<Vand_ClientEntity_Jorv*>(pxCharacter))
		pxJorv->RestoreDefaultCape();
}

void Vand_ClientEntity_Jorv::UpdateJorvmanCapeAnims()
{
	if (!IsJorvman())
		return;
	const Vand_Move* pxMove = m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;
	// The glide is recognised by its class hash. A missing movement system or current move counts
	// as not gliding.
	const bool bGliding = pxMove && pxMove->GetHash() == Vand_Jorv_Move_Glide::GetClassHash();
	m_fCameraPitchBias = bGliding ? dbg_fJorvCapeCameraPitchBias : 0.0f;
	// The flag remembers what is attached, so the effects are made or removed only when the glide
	// starts or ends, not on every frame of it.
	const bool bActive = HasJorvFlag(kuJorvmanPFXActive);
	if (bActive && !bGliding)
		RemoveJorvmanPFXAttachments();
	else if (!bActive && bGliding)
		AddJorvmanPFXAttachments();
}

void Vand_ClientEntity_Jorv::AddJorvmanPFXAttachments()
{
	Kelvo_Animation* pxBody = GetModelAnimation();
	if (!pxBody || !m_pxCapeAnimation)
		return;
	// Two effects on each of two carriers, four in all. The body and the cape can use the same two
	// IDs because attachments are looked up per carrier.
	for (Kelvo_Animation* pxCarrier : {pxBody, m_pxCapeAnimation})
		for (u32 j = 0; j < 2; ++j)
			AttachEffect(pxCarrier, m_uCapePFXTemplate, kauContrailMarkerPoints[j], kaiContrailAttachIDs[j]);
	SetJorvFlag(kuJorvmanPFXActive, true);
}

void Vand_ClientEntity_Jorv::RemoveJorvmanPFXAttachments()
{
	Kelvo_Animation* pxBody = GetModelAnimation();
	if (!pxBody || !m_pxCapeAnimation)
		return;
	for (Kelvo_Animation* pxCarrier : {pxBody, m_pxCapeAnimation})
		for (int iID : kaiContrailAttachIDs)
			DetachByID(pxCarrier, iID);
	SetJorvFlag(kuJorvmanPFXActive, false);
}

void Vand_ClientEntity_Jorv::UpdateJorvmanCapePFX()
{
	if (!HasJorvFlag(kuJorvmanPFXActive))
		return;
	Kelvo_Vector_3 xDirection(0.0f, 0.0f, 0.0f);
	// The impulse is reversed so that the trails point back along the path. An impulse of (3, 0,
	// 4) becomes (-3, 0, -4), and (-0.6, 0, -0.8) once normalised.
	if (m_pxDynamicObject)
		xDirection = m_pxDynamicObject->GetLinImpulse() * -1.0f;
	// At rest the vector is zero and has no direction; normalising it would divide by zero.
	if (xDirection.Magnitude() != 0.0f)
		xDirection.Normalise();
	Kelvo_Matrix_3x3 xOrientation(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
	Kelvo_Maths::OrientationFromDirection(xOrientation, xDirection);
	const Kelvo_Quat xQuat(xOrientation);
	for (Kelvo_Animation* pxCarrier : {GetModelAnimation(), m_pxCapeAnimation})
	{
		if (!pxCarrier)
			continue;
		// The effects are found by ID each frame rather than through stored pointers, so one that
		// failed to link is simply passed over.
		for (int iID : kaiContrailAttachIDs)
			if (Kelvo_AnimationAttachment* pxAttachment = pxCarrier->GetAttachmentByID(iID))
				pxAttachment->SetWorldRelativeOrientation(xQuat);
	}
}

void Vand_ClientEntity_Jorv::RequestWireGrab(bool bDisplaySparks)
{
	if (HasJorvFlag(kuHasWireGrabObjectOut))
		return;
	if (Kelvo_Animation* pxBody = GetModelAnimation())
	{
		m_pxWireGrabObjectAnimation = new Kelvo_Animation(kuWireGrabModel);
		// The handle's hash serves twice, as the model to load and as the marker on the body where
		// it hangs.
		pxBody->LinkAnimation(m_pxWireGrabObjectAnimation, kuWireGrabModel, false, kiWireGrabAttachID);
		if (bDisplaySparks)
			AttachEffect(pxBody, kuWireGrabSparksTemplate, kuWireGrabModel, kiWireGrabSparksAttachID);
	}
	SetJorvFlag(kuHasWireGrabObjectOut, true);
}

void Vand_ClientEntity_Jorv::DismissWireGrab()
{
	if (!HasJorvFlag(kuHasWireGrabObjectOut))
		return;
	if (Kelvo_Animation* pxBody = GetModelAnimation())
	{
		RemoveModel(pxBody, m_pxWireGrabObjectAnimation);
		// Does nothing when the handle was requested without sparks, so the request's choice need
		// not be stored.
		DetachByID(pxBody, kiWireGrabSparksAttachID);
	}
	SetJorvFlag(kuHasWireGrabObjectOut, false);
}
