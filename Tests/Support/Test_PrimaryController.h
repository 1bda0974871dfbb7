#pragma once
// The primary animation controller a model's wrapper started, or null when it has gone.
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"

inline Kelvo_AnimationController_Animation* Test_PrimaryController(const Kelvo_Animation_PrimaryWrapper& rxWrapper)
{
	Kelvo_AnimationController_Animation* const* ppxController =
		rxWrapper.m_pxAnimation->m_xControllerAnimationContainer.GetDataByHash(rxWrapper.m_uPrimaryControllerHash, false);
	return ppxController ? *ppxController : nullptr;
}
