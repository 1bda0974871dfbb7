/*
 * Plays a second animation on the target hierarchy actor and keeps a handle to the layer while
 * this event has to remove it. A handle of -1 means that nothing is held. Trigger, the updates and
 * Finish share that handle, and the paths that remove a layer reset it.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_SecondaryAnimation.h"

#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"

void Kelvo_Cutscene_Event_SecondaryAnimation::Initialise()
{
	Kelvo_Cutscene_Event::Initialise();
	m_iAnimHandle = -1;
}

void Kelvo_Cutscene_Event_SecondaryAnimation::RemoveHeldLayer()
{
	// Makes a repeated call harmless, since the handle is reset below.
	if (m_iAnimHandle == -1 || !m_pxTargetActor)
		return;
	if (Kelvo_ClientCutscene_Actor_Hierarchy* pxActor = HierarchyTarget())
		pxActor->RemoveSecondaryAnimation(m_iAnimHandle);
	m_iAnimHandle = -1;
}

void Kelvo_Cutscene_Event_SecondaryAnimation::Trigger(Kelvo_Cutscene* pxCutscene)
{
	Kelvo_Cutscene_Event::Trigger(pxCutscene);
	if (!m_pxTargetActor || m_iAnimationIndex == -1)
		return;
	Kelvo_ClientCutscene_Actor_Hierarchy* pxActor = HierarchyTarget();
	if (!pxActor)
		return;
	RemoveHeldLayer();
	const float fStart = m_fNextTriggerTime;
	// With a duration of 0 the actor removes the layer, so the handle is not kept below.
	const bool bAutoRemove = m_fDuration == 0.0f;
	const int iHandle =
		PlaysToPosition()
			? pxActor->PlaySecondaryAnimationToPos(m_iAnimationIndex, fStart, m_fStartTimer, m_fEndTimer, m_iAnimationFlags & kiActorFlagsToPosition,
												   m_fWeight, m_fTweenDuration, bAutoRemove)
			: pxActor->PlaySecondaryAnimation(m_iAnimationIndex, fStart, m_iAnimationFlags & kiActorFlags, m_fWeight, m_fTweenDuration, bAutoRemove);
	m_iAnimHandle = bAutoRemove ? -1 : iHandle;
}

void Kelvo_Cutscene_Event_SecondaryAnimation::UpdateAfterTrigger(Kelvo_Cutscene* pxCutscene)
{
	// An event timed at 10 with a duration of 3 loses its layer at the first update from 13 on.
	if (m_iAnimHandle == -1 || pxCutscene->Timer < m_fNextTriggerTime + m_fDuration)
		return;
	if (Kelvo_ClientCutscene_Actor_Hierarchy* pxActor = HierarchyTarget())
		pxActor->RemoveSecondaryAnimation(m_iAnimHandle);
	m_iAnimHandle = -1;
}

void Kelvo_Cutscene_Event_SecondaryAnimation::Finish() { RemoveHeldLayer(); }
