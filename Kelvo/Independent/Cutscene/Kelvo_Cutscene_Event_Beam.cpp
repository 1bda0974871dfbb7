/*
 * Creates a beam through the beam system when the event fires, then feeds it slices of the
 * cutscene's clock, finding it again by the ID kept between calls.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Beam.h"

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Rendering/Kelvo_TiledTextureManagement.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"

void Kelvo_Cutscene_Event_Beam::Trigger(Kelvo_Cutscene* pxCutscene)
{
	Kelvo_Cutscene_Event::Trigger(pxCutscene);
	if (m_xParam.m_fDuration == 0.0f)
		return;
	Kelvo_Beam_Template& rxTemplate = m_xParam.m_xTemplate;
	// The rate is per second, so a duration of 4 gives 0.25; the zero test above keeps this
	// division valid.
	rxTemplate.fDecayRate = 1.0f / m_xParam.m_fDuration;
	rxTemplate.iTileHandle = Kelvo_TiledTextureManagement::GetHandleOfTile(rxTemplate.uTileHashID);
	Finish();
	if (const Kelvo_Beam* pxBeam = Kelvo_Beam_System::CreateBeam(m_xParam.m_xInitialPosition, m_xParam.m_xEndPosition, rxTemplate))
		m_uBeamID = pxBeam->m_uID;
	m_fLastTimer = m_fTriggerTime;
	UpdateAfterTrigger(pxCutscene);
}

void Kelvo_Cutscene_Event_Beam::UpdateAfterTrigger(Kelvo_Cutscene* pxCutscene)
{
	// Tests the time of the last slice, not the present time, so the slice that crosses the end is
	// still sent.
	if (m_uBeamID == 0 || m_fLastTimer >= m_fTriggerTime + m_xParam.m_fDuration)
		return;
	Kelvo_Beam_System::SetTimesliceForBeam(m_uBeamID, pxCutscene->Timer - m_fLastTimer);
	m_fLastTimer = pxCutscene->Timer;
}

void Kelvo_Cutscene_Event_Beam::Finish()
{
	if (m_uBeamID == 0)
		return;
	Kelvo_Beam_System::DeallocateBeam(m_uBeamID);
	m_uBeamID = 0;
}
