/*
 * Drives a level entity from the cutscene, finding it anew by GUID in its class's live list at
 * each use, so no pointer can outlast the entity. Initialise reads the classification, which later
 * picks the class to search in ActivateEntity and UpdatePosition. Switching on also places the
 * entity at once, and Render keeps it at the marker from then on.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Entity.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_ClientEntity_AdvancedLight.h"
#include "Kelvo/Independent/Entity/Media/Kelvo_ClientEntity_SoundController.h"
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_ClientEntity_PFX_Effect.h"

namespace
{
constexpr u16 kusSoundController = Kelvo_ClientEntity_SoundController::CLASSIFICATION;
constexpr u16 kusAdvancedLight = Kelvo_ClientEntity_AdvancedLight::CLASSIFICATION;
constexpr u16 kusEffect = Kelvo_ClientEntity_PFX_Effect::CLASSIFICATION;
constexpr float kfLeastMoveSquared = 0.000001f;

// The live entity of the GUID in the class's list: none for 999 or an entity marked destroyed.
template <class T> T* FindLive(u32 uGuid)
{
	if (uGuid == Kelvo_Cutscene_Attachment_Entity::kuNoGuid)
		return nullptr;
	return T::s_xList.Find(uGuid, [](const T& rx) { return !rx.IsReadyToBeDestroyed(); });
}
} // namespace

// Static and free of attachment state, so it can be used without an attachment. An entity that is
// gone or marked destroyed is passed over without any report.
void Kelvo_Cutscene_Attachment_Entity::ActivateEntity(u32 uGuid, u16 usClassification, bool bActive, bool bIgnoreModuleLinking)
{
	if (uGuid == kuNoGuid)
		return;
	switch (usClassification)
	{
	case kusAdvancedLight:
		if (auto* pxLight = FindLive<Kelvo_ClientEntity_AdvancedLight>(uGuid))
			pxLight->ClientSideActivate(bActive);
		break;
	case kusEffect:
		if (auto* pxEffect = FindLive<Kelvo_ClientEntity_PFX_Effect>(uGuid))
		{
			pxEffect->Activate(bActive);
			// This is only ever switched on here; deactivating the effect does not reset it.
			if (bIgnoreModuleLinking)
				pxEffect->SetIgnoreModuleLinking(true);
		}
		break;
	case kusSoundController:
		if (auto* pxSound = FindLive<Kelvo_ClientEntity_SoundController>(uGuid))
			pxSound->Activate(bActive);
		break;
	default:
		break;
	}
}

void Kelvo_Cutscene_Attachment_Entity::SetLightCutsceneControlled(bool bControlled) const
{
	// Searches the list of lights only, so a GUID of another class finds nothing and changes
	// nothing.
	auto* pxLight = FindLive<Kelvo_ClientEntity_AdvancedLight>(m_uEntityGUID);
	if (!pxLight)
		return;
	if (bControlled)
		pxLight->SetCutsceneControlled();
	else
		pxLight->m_uAdvLightFlags &= ~Kelvo_ClientEntity_AdvancedLight::kuCutsceneControlled;
}

void Kelvo_Cutscene_Attachment_Entity::Initialise()
{
	const Kelvo_Entity_Client* pxEntity = FindLive<Kelvo_Entity_Client>(m_uEntityGUID);
	// Zero when the entity is not found at the start. Both switches then fall to their default,
	// and the attachment does nothing even if the entity appears later.
	m_usEntityClassification = pxEntity ? pxEntity->GetClassification() : 0;
	if (m_usEntityClassification == kusAdvancedLight)
		SetLightCutsceneControlled(true);
	// Last, because it may activate the entity, which needs the classification and, for a light,
	// the control flag already set.
	Kelvo_Cutscene_Attachment::Initialise();
}

void Kelvo_Cutscene_Attachment_Entity::Finish()
{
	// Done whether or not the attachment is active, since Initialise takes the light over in both
	// cases.
	if (m_usEntityClassification == kusAdvancedLight)
		SetLightCutsceneControlled(false);
	Kelvo_Cutscene_Attachment::Finish();
}

void Kelvo_Cutscene_Attachment_Entity::HandleActiveStatusChange()
{
	if (m_uEntityGUID == kuNoGuid || OnServer())
		return;
	ActivateEntity(m_uEntityGUID, m_usEntityClassification, m_bActive, IgnoresModuleLinking());
	if (!m_bActive)
		return;
	// Forces the next placement through whatever the distance, as m_xLastPosition may be left from
	// an earlier activation. UpdatePosition then runs now, without waiting for the next Render.
	m_bHasUpdated = false;
	UpdatePosition();
}

void Kelvo_Cutscene_Attachment_Entity::UpdatePosition()
{
	if (!m_bActive || m_uEntityGUID == kuNoGuid)
		return;
	Kelvo_Vector_3 xPosition;
	Kelvo_Matrix_3x3 xOrientation;
	// The entity stays where it is and m_bHasUpdated stays false, so the first placement that
	// succeeds still counts as the first.
	if (!PlaceAtMarker(xPosition, xOrientation))
		return;
	const Kelvo_Vector_3 xMove = xPosition - m_xLastPosition;
	if (!m_bHasUpdated || xMove * xMove >= kfLeastMoveSquared)
	{
		switch (m_usEntityClassification)
		{
		case kusSoundController:
			if (auto* pxSound = FindLive<Kelvo_ClientEntity_SoundController>(m_uEntityGUID))
				pxSound->SetPosition(xPosition);
			break;
		case kusEffect:
			if (auto* pxEffect = FindLive<Kelvo_ClientEntity_PFX_Effect>(m_uEntityGUID))
				pxEffect->SetPositionAndOrientation(xPosition, xOrientation, !m_bHasUpdated);
			break;
		case kusAdvancedLight:
			if (auto* pxLight = FindLive<Kelvo_ClientEntity_AdvancedLight>(m_uEntityGUID))
				pxLight->SetPositionAndOrientation(xPosition, xOrientation);
			break;
		default:
			break;
		}
	}
	m_xLastPosition = xPosition;
	m_bHasUpdated = true;
}
