/*
 * Trigger captures a start value in degrees, clears the finished flag and applies the first step.
 * Later updates interpolate from that value on the cutscene's clock until the final value has been
 * written. The cameras hold radians, so values are converted on the way in and out.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_FieldOfView.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"

namespace
{
// Gives null both for no actor and for one that is no camera, so callers need a single test.
Kelvo_Cutscene_Actor_Camera* AsCamera(Kelvo_Cutscene_Actor* pxActor)
{
	return pxActor && pxActor->IsCamera() ? dynamic_cast<Kelvo_Cutscene_Actor_Camera*>(pxActor) : nullptr;
}
} // namespace

void Kelvo_Cutscene_Event_FieldOfView::Trigger(Kelvo_Cutscene* pxCutscene)
{
	Kelvo_Cutscene_Event::Trigger(pxCutscene);
	// The engine camera holds half the angle in radians, hence the doubling: 0.5 gives about 57.3
	// degrees.
	if (m_xTargetActorName.IsEmpty())
		m_fInitialFOV = Kelvo_Camera::s_pxCurrentCamera ? kfDegreesPerRadian * (2.0f * Kelvo_Camera::s_pxCurrentCamera->HalfFieldOfViewX) : m_fFinalFOV;
	else if (const Kelvo_Cutscene_Actor_Camera* pxCamera = AsCamera(m_pxTargetActor))
		m_fInitialFOV = kfDegreesPerRadian * pxCamera->m_fCurrentFOV;
	else
		m_fInitialFOV = m_fFinalFOV;
	m_bFinished = false;
	UpdateAfterTrigger(pxCutscene);
}

void Kelvo_Cutscene_Event_FieldOfView::UpdateAfterTrigger(Kelvo_Cutscene* pxCutscene)
{
	if (m_bFinished || Kelvo_ClientCutscene_Actor_Camera::Disable)
		return;
	const float fStart = m_fNextTriggerTime;
	// Going from 60 to 80 over 4 seconds, one second after the start gives 65.
	float fFOV;
	if (pxCutscene->Timer < fStart)
		fFOV = m_fInitialFOV;
	else if (m_fDuration <= 0.0f || pxCutscene->Timer >= fStart + m_fDuration)
	{
		fFOV = m_fFinalFOV;
		// Set after the exact final value is chosen, so that value is written once more below and
		// later updates leave the cameras alone.
		m_bFinished = true;
	}
	else
		fFOV = m_fInitialFOV + (m_fFinalFOV - m_fInitialFOV) * (pxCutscene->Timer - fStart) / m_fDuration;
	const float fRadians = fFOV * kfRadiansPerDegree;
	if (!m_xTargetActorName.IsEmpty())
	{
		if (Kelvo_Cutscene_Actor_Camera* pxCamera = AsCamera(m_pxTargetActor))
			pxCamera->m_fCurrentFOV = fRadians;
		return;
	}
	for (int i = 0; i < pxCutscene->NumberOfActors; ++i)
		if (Kelvo_Cutscene_Actor_Camera* pxCamera = AsCamera(pxCutscene->Actors[i]))
			pxCamera->m_fCurrentFOV = fRadians;
}
