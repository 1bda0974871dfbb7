/*
 * Makes attachments by type and holds the behaviour their kinds share. An attachment goes live
 * through Initialise, which passes through Activate, and Activate calls the kind's
 * HandleActiveStatusChange on a change of state; Finish goes the same way back. The kinds that
 * place something themselves use PlaceAtMarker to turn a marker of the carrying actor's model into
 * a world position and orientation.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment.h"

#include <new>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Actor.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Corona.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Entity.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_PFX.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Shape.h"

Kelvo_Cutscene_Attachment* Kelvo_Cutscene_Attachment::AllocateAttachment(Kelvo_Cutscene_Actor_Hierarchy* pxActor, int iType)
{
	// A non-null result from the project hook wins over the switch, so the project can replace a
	// built-in type as well as add types of its own.
	if (Kelvo_Cutscene_Attachment* pxAttachment = Project_AllocateAttachment(pxActor, iType))
		return pxAttachment;
	switch (iType)
	{
	case TYPE_HIERARCHY:
		// Allocation does not throw: a null result means either an unknown type or no memory, and
		// the caller has to check for it.
		return new (std::nothrow) Kelvo_Cutscene_Attachment_Hierarchy(pxActor);
	case TYPE_SHAPE:
		return new (std::nothrow) Kelvo_Cutscene_Attachment_Shape(pxActor);
	case TYPE_ACTOR:
		return new (std::nothrow) Kelvo_Cutscene_Attachment_Actor(pxActor);
	case TYPE_ENTITY:
		return new (std::nothrow) Kelvo_Cutscene_Attachment_Entity(pxActor);
	case TYPE_CORONA:
		return new (std::nothrow) Kelvo_Cutscene_Attachment_Corona(pxActor);
	case TYPE_PFX:
		return new (std::nothrow) Kelvo_Cutscene_Attachment_PFX(pxActor);
	default:
		return nullptr;
	}
}

void Kelvo_Cutscene_Attachment::Initialise()
{
	// Kinds that override Initialise call this last, because it may activate at once and their
	// HandleActiveStatusChange needs what they have set up.
	if (m_uFlags & kuFlagActiveAtStart)
		Activate(true);
}

// Runs the kind's switch-off work only if the attachment is active; otherwise Activate returns
// early.
void Kelvo_Cutscene_Attachment::Finish() { Activate(false); }

void Kelvo_Cutscene_Attachment::Activate(bool bActive)
{
	if (m_bActive == bActive)
		return;
	// The new state is stored before the hook runs, since the overrides read m_bActive to tell
	// switching on from switching off.
	m_bActive = bActive;
	HandleActiveStatusChange();
}

bool Kelvo_Cutscene_Attachment::PlaceAtMarker(Kelvo_Vector_3& rxPosition, Kelvo_Matrix_3x3& rxOrientation) const
{
	// Either missing piece ends the call before the outputs are written, so callers can keep the
	// last placement on false.
	const Kelvo_Animation* pxAnimation = m_pxActor ? m_pxActor->GetAnimation() : nullptr;
	if (!pxAnimation || m_xMarkerName.IsEmpty())
		return false;
	Kelvo_Vector_3 xMarker;
	Kelvo_Matrix_3x3 xMarkerOrientation;
	if (!pxAnimation->GetMarkerLocation(m_xMarkerName.Buffer, &xMarker, &xMarkerOrientation, false, -1))
		return false;
	// The marker is turned by the actor's orientation first and moved by its position second. With
	// an unturned actor at (10, 0, 5), a marker at (1, 0, 0) lands at (11, 0, 5).
	rxPosition = xMarker * m_pxActor->Orientation + m_pxActor->Position;
	rxOrientation = m_pxActor->Orientation * xMarkerOrientation;
	return true;
}

// An attachment without an actor or a cutscene counts as not on the server.
bool Kelvo_Cutscene_Attachment::OnServer() const { return m_pxActor && m_pxActor->Cutscene && m_pxActor->Cutscene->PlaysOnServer; }

bool Kelvo_Cutscene_Attachment::IgnoresModuleLinking() const
{
	return m_pxActor && m_pxActor->Cutscene && (m_pxActor->Cutscene->m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_IGNORE_MODULE_LINKING);
}
