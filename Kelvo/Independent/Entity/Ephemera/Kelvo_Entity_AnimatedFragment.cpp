/*
 * Plays one animation on a shape, then fades it out through its alpha and marks the entity
 * destroyed. The constructor puts it on the updateable list and the destructor takes it off.
 */
#include "Kelvo/Independent/Entity/Ephemera/Kelvo_Entity_AnimatedFragment.h"

#include <algorithm>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"

Kelvo_Entity_AnimatedFragment::Kelvo_Entity_AnimatedFragment(u32 uSkinID, u32 uAnimID, const Kelvo_Vector_3& xPosition,
															 const Kelvo_Matrix_3x3& xOrientation)
{
	Classification = Kelvo_Chunk_Entity::ANIMATED_FRAGMENT_CLASSIFICATION;
	m_xShapeInstance.SetSkinAndAnimID(uSkinID, uAnimID, 0, 0.0f);
	m_xShapeInstance.SetNewPosAndOri(xPosition, xOrientation);
	AddToUpdateableList();
}

Kelvo_Entity_AnimatedFragment::~Kelvo_Entity_AnimatedFragment() { RemoveFromUpdateableList(); }

void Kelvo_Entity_AnimatedFragment::Update()
{
	const Kelvo_Animation* pxAnimation = m_xShapeInstance.m_pxAnimation;
	if (pxAnimation && pxAnimation->m_xPrimaryWrapper.GetPrimaryAnimHashID() != 0)
	{
		// The exact test needs the timer to rest at 1.0. With slices of 0.25 the fade then reads
		// 0.75, 0.5, 0.25 and 0, where the fragment is destroyed.
		if (pxAnimation->m_xPrimaryWrapper.GetTimer(0) == 1.0f)
			m_fFadeTimer = std::max(m_fFadeTimer - Kelvo_Timers::s_fGameTime, 0.0f);
	}
	else
		m_fFadeTimer = 0.0f;
	if (m_fFadeTimer > 0.0f)
		m_xShapeInstance.m_fAlpha = std::min(m_fFadeTimer, 1.0f);
	else
		SetAsDestroyed();
}
