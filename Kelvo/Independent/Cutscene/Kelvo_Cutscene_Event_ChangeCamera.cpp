/*
 * On firing, hands its target actor to the cutscene as the active camera; a missing target, or one
 * that is no camera, changes nothing there.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_ChangeCamera.h"

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Camera.h"

void Kelvo_Cutscene_Event_ChangeCamera::Trigger(Kelvo_Cutscene* pxCutscene)
{
	Kelvo_Cutscene_Event::Trigger(pxCutscene);
	if (!m_pxTargetActor || !m_pxTargetActor->IsCamera() || !m_pxCutscene)
		return;
	if (auto* pxCamera = dynamic_cast<Kelvo_Cutscene_Actor_Camera*>(m_pxTargetActor))
		m_pxCutscene->SetActiveCamera(pxCamera);
}
