// A body's own rest frame and its links to other bodies' frames.
#include <cassert>

#include "Kelvo/Independent/Physics/Kelvo_Physics_RestFrame.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"

// Keeps one frame pointer for two roles, told apart by m_bOwnsRestFrame: a frame the body made and
// must destroy, or another body's frame that it is only linked to. Unlinking and moving leave an
// owner alone, so a link is never released as if it were owned.
void Kelvo_Physics_RigidBodyInstance::SetUseAsRestFrame(bool bUseAsRestFrame)
{
	if (!bUseAsRestFrame)
	{
		if (!m_bOwnsRestFrame)
			return;
		Kelvo_Physics_RestFrame::Destroy(m_pxRestFrame);
		m_pxRestFrame = nullptr;
		m_bOwnsRestFrame = false;
		return;
	}
	if (m_bOwnsRestFrame)
		return;
	UnlinkFromRestFrame();
	m_pxRestFrame = Kelvo_Physics_RestFrame::Create(this);
	// If creation fails the body is left with no frame, its former link already released.
	m_bOwnsRestFrame = m_pxRestFrame != nullptr;
}

void Kelvo_Physics_RigidBodyInstance::LinkToRestFrame(Kelvo_Physics_RestFrame* pxRestFrame)
{
	if (m_pxRestFrame == pxRestFrame)
		return;
	assert(!m_bOwnsRestFrame && "a body that owns a rest frame rides no other");
	UnlinkFromRestFrame();
	pxRestFrame->Link();
	m_pxRestFrame = pxRestFrame;
}

void Kelvo_Physics_RigidBodyInstance::UnlinkFromRestFrame()
{
	if (!m_pxRestFrame || m_bOwnsRestFrame)
		return;
	m_pxRestFrame->Unlink();
	m_pxRestFrame = nullptr;
}

void Kelvo_Physics_RigidBodyInstance::MoveWithRestFrame()
{
	if (!m_pxRestFrame || m_bOwnsRestFrame)
		return;
	m_pxRestFrame->TransformPosition(m_xCentreOfMass);
	m_pxRestFrame->TransformOrientation(m_xInstanceOrientation);
	// The link serves one move; riding on needs a new LinkToRestFrame.
	UnlinkFromRestFrame();
}
