/*
 * On firing, passes the stored name to the target camera actor; a missing target, or one that is
 * no camera, has no name passed.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_ChangeCameraTarget.h"

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Camera.h"

void Kelvo_Cutscene_Event_ChangeCameraTarget::Trigger(Kelvo_Cutscene* pxCutscene)
{
	Kelvo_Cutscene_Event::Trigger(pxCutscene);
	if (!m_pxTargetActor || !m_pxTargetActor->IsCamera())
		return;
	if (auto* pxCamera = dynamic_cast<Kelvo_Cutscene_Actor_Camera*>(m_pxTargetActor))
		pxCamera->SetCameraTarget(m_xCameraTargetName.Buffer);
}
