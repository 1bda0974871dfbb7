/*
 * Carries another actor of the same cutscene at the marker. Initialise looks the actor up by name
 * and keeps a pointer to it, without owning it. While the attachment is active, Update writes the
 * marker's place straight into that actor's Position and Orientation, and the render methods draw
 * it.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Actor.h"

#include <strings.h>

#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Hierarchy.h"

void Kelvo_Cutscene_Attachment_Actor::Initialise()
{
	// Cleared first so that a repeated Initialise cannot keep a pointer from an earlier search.
	m_pxAttachedActor = nullptr;
	const Kelvo_Cutscene* pxCutscene = m_pxActor->Cutscene;
	// strcasecmp needs a real string, so a null buffer on either side is compared as an empty one.
	const char* szWanted = m_xAttachedActorName.Buffer ? m_xAttachedActorName.Buffer : "";
	for (int i = 0; i < pxCutscene->NumberOfActors; ++i)
	{
		const char* szName = pxCutscene->Actors[i]->ActorName.Buffer ? pxCutscene->Actors[i]->ActorName.Buffer : "";
		if (strcasecmp(szName, szWanted) == 0)
		{
			m_pxAttachedActor = pxCutscene->Actors[i];
			// The first match in the actor list wins when names repeat.
			break;
		}
	}
	// Comes after the search, because the base may activate at once and HandleActiveStatusChange
	// needs the pointer.
	Kelvo_Cutscene_Attachment::Initialise();
}

void Kelvo_Cutscene_Attachment_Actor::HandleActiveStatusChange()
{
	if (!m_pxAttachedActor || OnServer())
		return;
	if (m_bActive && m_pxAttachedActor->m_bAttached)
		m_bActive = false;
	m_pxAttachedActor->m_bAttached = m_bActive;
}

void Kelvo_Cutscene_Attachment_Actor::Update(float)
{
	if (!m_bActive || !m_pxAttachedActor)
		return;
	Kelvo_Vector_3 xPosition;
	Kelvo_Matrix_3x3 xOrientation;
	// Without a marker the carried actor stays where it was last put.
	if (!PlaceAtMarker(xPosition, xOrientation))
		return;
	m_pxAttachedActor->Position = xPosition;
	m_pxAttachedActor->Orientation = xOrientation;
}

void Kelvo_Cutscene_Attachment_Actor::Render()
{
	if (!m_bActive || !m_pxAttachedActor)
		return;
	// The flag is lowered just for the draw call and raised again afterwards, as the attachment
	// still holds the actor.
	m_pxAttachedActor->m_bAttached = false;
	m_pxAttachedActor->Render();
	m_pxAttachedActor->m_bAttached = true;
}

void Kelvo_Cutscene_Attachment_Actor::RenderShadow()
{
	if (!m_bActive || !m_pxAttachedActor)
		return;
	m_pxAttachedActor->m_bAttached = false;
	m_pxAttachedActor->RenderShadow();
	m_pxAttachedActor->m_bAttached = true;
}
