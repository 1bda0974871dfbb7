/*
 * Records how parent bodies move from step to step and applies that motion to the points and
 * orientations of whatever rides them. Frames sit on one singly linked list, which UpdateAll walks
 * to record motion and to free frames that have neither a parent nor a rider. Destroy only cuts
 * the parent off, so the deletion waits for UpdateAll or Reset.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_RestFrame.h"

#include <new>

#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"

Kelvo_Physics_RestFrame* Kelvo_Physics_RestFrame::s_pxHeadOfList = nullptr;

void Kelvo_Physics_RestFrame::Initialise() { s_pxHeadOfList = nullptr; }

void Kelvo_Physics_RestFrame::Reset()
{
	while (Kelvo_Physics_RestFrame* pxFrame = s_pxHeadOfList)
	{
		s_pxHeadOfList = pxFrame->m_pxNext;
		delete pxFrame;
	}
}

void Kelvo_Physics_RestFrame::Shutdown() { Reset(); }

void Kelvo_Physics_RestFrame::UpdateAll()
{
	// ppxLink addresses the pointer that leads to the current frame, the list head or the previous
	// frame's m_pxNext, so removal needs no special case for the head. After a deletion it stays
	// put, as it already leads to the next frame.
	Kelvo_Physics_RestFrame** ppxLink = &s_pxHeadOfList;
	while (Kelvo_Physics_RestFrame* pxFrame = *ppxLink)
	{
		if (!pxFrame->m_pxParentObject && pxFrame->m_uReferenceCount == 0)
		{
			*ppxLink = pxFrame->m_pxNext;
			delete pxFrame;
			continue;
		}
		if (pxFrame->m_pxParentObject)
			pxFrame->Record();
		ppxLink = &pxFrame->m_pxNext;
	}
}

void Kelvo_Physics_RestFrame::Record()
{
	m_xLastPosition = m_xPosition;
	m_xPosition = m_pxParentObject->m_xCentreOfMass;
	// The old orientation has to be saved before it is overwritten below. A second call in the
	// same step would make both poses equal and lose the motion.
	m_xLastOrientationTransposed = m_xOrientation;
	m_xLastOrientationTransposed.Transpose();
	m_xOrientation = m_pxParentObject->m_xInstanceOrientation;
}

Kelvo_Physics_RestFrame* Kelvo_Physics_RestFrame::Create(const Kelvo_Physics_RigidBodyInstance* pxParent)
{
	Kelvo_Physics_RestFrame* pxFrame = new (std::nothrow) Kelvo_Physics_RestFrame;
	if (!pxFrame)
		return nullptr;
	pxFrame->m_pxNext = s_pxHeadOfList;
	s_pxHeadOfList = pxFrame;
	pxFrame->m_uReferenceCount = 0;
	pxFrame->m_pxParentObject = pxParent;
	pxFrame->m_xPosition = pxParent->m_xCentreOfMass;
	pxFrame->m_xLastPosition = pxFrame->m_xPosition;
	pxFrame->m_xOrientation = pxParent->m_xInstanceOrientation;
	pxFrame->m_xLastOrientationTransposed = pxFrame->m_xOrientation;
	pxFrame->m_xLastOrientationTransposed.Transpose();
	return pxFrame;
}

void Kelvo_Physics_RestFrame::Destroy(Kelvo_Physics_RestFrame* pxRestFrame)
{
	if (pxRestFrame)
		pxRestFrame->m_pxParentObject = nullptr;
}

void Kelvo_Physics_RestFrame::TransformPosition(Kelvo_AVector3& rxPosition) const
{
	// With no turn, a parent going from (0, 0, 0) to (0, -1, 0) takes a point at (2, -3, 0) to (2,
	// -4, 0).
	rxPosition = ((rxPosition - m_xLastPosition) * m_xLastOrientationTransposed) * m_xOrientation + m_xPosition;
}

void Kelvo_Physics_RestFrame::TransformOrientation(Kelvo_AMatrix3x3& rxOrientation) const
{
	rxOrientation = m_xOrientation * m_xLastOrientationTransposed * rxOrientation;
}
