/*
 * Starts an animation on the target actor when the event fires, and looks after that animation's
 * entries in the cutscene's name tables. One index selects both the name and the file name, so the
 * two tables must stay in step.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AnimationChange.h"

#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Camera.h"

Kelvo_ClientCutscene_Actor_Hierarchy* Kelvo_Cutscene_Event_AnimationChange::HierarchyTarget() const
{
	if (!m_pxTargetActor || !m_pxTargetActor->IsHierarchyActor())
		return nullptr;
	return dynamic_cast<Kelvo_ClientCutscene_Actor_Hierarchy*>(m_pxTargetActor);
}

void Kelvo_Cutscene_Event_AnimationChange::Trigger(Kelvo_Cutscene* pxCutscene)
{
	// The base step has to come first, because it may move m_fNextTriggerTime, which is read below
	// as the start time. A time event due at 2.0 but noticed at 2.1 still starts its animation
	// from 2.0.
	Kelvo_Cutscene_Event::Trigger(pxCutscene);
	if (!m_pxTargetActor)
		return;
	const float fStart = m_fNextTriggerTime;
	if (m_pxTargetActor->IsHierarchyActor())
	{
		if (m_iAnimationIndex == -1)
			return;
		if (Kelvo_ClientCutscene_Actor_Hierarchy* pxActor = HierarchyTarget())
		{
			// Both masks remove the event's own two top bits. The play-to-position mask also
			// clears bit 0, so the default flags of 1 reach the actor as 0.
			if (PlaysToPosition())
				pxActor->PlayAnimationToPos(m_iAnimationIndex, fStart, m_fStartTimer, m_fEndTimer,
											m_iAnimationFlags & kiActorFlagsToPosition, m_fTweenDuration);
			else
				pxActor->ChangeAnimation(m_iAnimationIndex, fStart, m_iAnimationFlags & kiActorFlags, m_fTweenDuration);
		}
		// Done apart from the branch above, so it also reaches a hierarchy actor for which
		// HierarchyTarget gives null. An event without the bit turns the movement back on.
		if (auto* pxActor = dynamic_cast<Kelvo_Cutscene_Actor_Hierarchy*>(m_pxTargetActor))
			pxActor->m_bIgnoreAnimMovement = (m_iAnimationFlags & kiFlagIgnoreMovement) != 0;
		return;
	}
	if (m_pxTargetActor->Type == Kelvo_Cutscene_Actor::TYPE_CAMERA)
		if (auto* pxCamera = dynamic_cast<Kelvo_Cutscene_Actor_Camera*>(m_pxTargetActor))
			pxCamera->ChangeAnimation(m_iAnimationIndex, fStart, m_iAnimationFlags);
}

void Kelvo_Cutscene_Event_AnimationChange::LoadFiles()
{
	if (!m_pxTargetActor || m_iAnimationIndex == -1 || !m_pxCutscene)
		return;
	Kelvo_String* pxName = m_pxCutscene->AnimationNames.EntryToWrite(m_iAnimationIndex);
	Kelvo_String* pxFile = m_pxCutscene->AnimationFileNames.EntryToWrite(m_iAnimationIndex);
	if (pxName && pxFile)
		m_pxTargetActor->LoadAnimFile(*pxName, *pxFile);
}

void Kelvo_Cutscene_Event_AnimationChange::PreDestructionCleanup(Kelvo_Cutscene* pxCutscene)
{
	if (m_iAnimationIndex == -1 || !pxCutscene)
		return;
	pxCutscene->AnimationNames.ReleaseEntry(m_iAnimationIndex);
	pxCutscene->AnimationFileNames.ReleaseEntry(m_iAnimationIndex);
	// With the index at -1, a second call returns early and releases nothing twice.
	m_iAnimationIndex = -1;
}
