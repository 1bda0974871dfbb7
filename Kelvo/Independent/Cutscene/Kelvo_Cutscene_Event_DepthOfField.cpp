/*
 * Overwrites the depth-of-field system's shared static settings when the event fires and writes
 * the saved ones back at the finish. Initialise has to run before Trigger, because Finish restores
 * the copy it takes.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_DepthOfField.h"

#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_DepthOfField_System.h"

void Kelvo_Cutscene_Event_DepthOfField::Initialise()
{
	Kelvo_Cutscene_Event::Initialise();
	m_fPreCutscene_NearZ = Kelvo_DepthOfField_System::s_fCurrentNearZ;
	m_fPreCutscene_FarZ = Kelvo_DepthOfField_System::s_fCurrentFarZ;
	m_fPreCutscene_DistInFront = Kelvo_DepthOfField_System::s_fFollowEntityDistInFront;
	m_fPreCutscene_DistBehind = Kelvo_DepthOfField_System::s_fFollowEntityDistBehind;
	m_uPreCutscene_Guid = Kelvo_DepthOfField_System::s_uFollowEntity;
}

void Kelvo_Cutscene_Event_DepthOfField::Trigger(Kelvo_Cutscene* pxCutscene)
{
	// Leaves before the base call, so the base's part of the firing is skipped too.
	if (Kelvo_ClientCutscene_Actor_Camera::Disable)
		return;
	Kelvo_Cutscene_Event::Trigger(pxCutscene);
	if (m_fDistInFront == 0.0f && m_fDistBehind == 0.0f)
		Kelvo_DepthOfField_System::Reset();
	else if (m_pxTargetActor)
		Kelvo_DepthOfField_System::SetFollowEntity(m_pxTargetActor->m_uGuid, m_fDistInFront, m_fDistBehind);
	else
	{
		Kelvo_DepthOfField_System::Reset();
		// Without a target the two distances serve as Z values: 5 and 40 give near Z 5 and far Z
		// 40.
		Kelvo_DepthOfField_System::SetNearAndFarZ(m_fDistInFront, m_fDistBehind);
	}
}

void Kelvo_Cutscene_Event_DepthOfField::Finish()
{
	// Without a firing, writing the saved values could undo settings made elsewhere since
	// Initialise.
	if (!m_bTriggered)
		return;
	Kelvo_DepthOfField_System::SetNearAndFarZ(m_fPreCutscene_NearZ, m_fPreCutscene_FarZ);
	Kelvo_DepthOfField_System::SetFollowEntity(m_uPreCutscene_Guid, m_fPreCutscene_DistInFront, m_fPreCutscene_DistBehind);
}
