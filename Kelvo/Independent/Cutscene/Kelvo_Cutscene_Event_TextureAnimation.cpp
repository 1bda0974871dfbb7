#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_TextureAnimation.h"

#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Hierarchy.h"

void Kelvo_Cutscene_Event_TextureAnimation::Trigger(Kelvo_Cutscene* pxCutscene)
{
	Kelvo_Cutscene_Event::Trigger(pxCutscene);
	if (!m_pxTargetActor || !m_pxTargetActor->IsHierarchyActor())
		return;
	if (auto* pxActor = dynamic_cast<Kelvo_ClientCutscene_Actor_Hierarchy*>(m_pxTargetActor))
		pxActor->ChangeTextureAnimation(m_iSequence, m_fSpeed, m_uTextureAnimFlags);
}
