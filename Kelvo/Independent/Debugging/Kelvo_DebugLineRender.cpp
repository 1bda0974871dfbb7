/*
 * Passes each frame step along a singly linked chain of line sets. Update and Reset end by
 * deleting the sets that report themselves finished, and Shutdown deletes whatever is left. The
 * chain owns its sets, so each must come from new, and a pointer to one may be stale after these
 * calls.
 */
#include "Kelvo/Independent/Debugging/Kelvo_DebugLineRender.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"

Kelvo_DebugLineRender_LineSet* Kelvo_DebugLineRender::s_pxFirstLineSet = nullptr;
Kelvo_DebugLineRender_OneShotLineSet* Kelvo_DebugLineRender::s_pxOneShotLineSet = nullptr;

void Kelvo_DebugLineRender::Initialise()
{
	if (s_pxOneShotLineSet)
	{
		Reset();
		return;
	}
	s_pxOneShotLineSet = new Kelvo_DebugLineRender_OneShotLineSet(kuOneShotLines);
	s_pxOneShotLineSet->m_pxNextLineSet = s_pxFirstLineSet;
	s_pxFirstLineSet = s_pxOneShotLineSet;
}

void Kelvo_DebugLineRender::RemoveFinished()
{
	// ppxLink holds the address of the link leading to the current set, so removing the first set
	// needs no special case.
	Kelvo_DebugLineRender_LineSet** ppxLink = &s_pxFirstLineSet;
	while (Kelvo_DebugLineRender_LineSet* pxSet = *ppxLink)
	{
		if (!pxSet->IsFinished())
		{
			ppxLink = &pxSet->m_pxNextLineSet;
			continue;
		}
		*ppxLink = pxSet->m_pxNextLineSet;
		delete pxSet;
	}
}

void Kelvo_DebugLineRender::Reset()
{
	for (Kelvo_DebugLineRender_LineSet* px = s_pxFirstLineSet; px; px = px->m_pxNextLineSet)
		px->Reset();
	RemoveFinished();
}

void Kelvo_DebugLineRender::Update()
{
	for (Kelvo_DebugLineRender_LineSet* px = s_pxFirstLineSet; px; px = px->m_pxNextLineSet)
		px->Update(Kelvo_Timers::s_fGameTime);
	RemoveFinished();
}

void Kelvo_DebugLineRender::Render()
{
	for (Kelvo_DebugLineRender_LineSet* px = s_pxFirstLineSet; px; px = px->m_pxNextLineSet)
		px->Render();
}

void Kelvo_DebugLineRender::Shutdown()
{
	while (Kelvo_DebugLineRender_LineSet* pxSet = s_pxFirstLineSet)
	{
		s_pxFirstLineSet = pxSet->m_pxNextLineSet;
		delete pxSet;
	}
	// The set was deleted with the chain; null makes a later Initialise build a new one instead of
	// resetting.
	s_pxOneShotLineSet = nullptr;
}
