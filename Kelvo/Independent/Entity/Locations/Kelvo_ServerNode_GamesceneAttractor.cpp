/*
 * Sets up an attractor's classification and position; the hook starts null, so test it before
 * calling it.
 */
#include "Kelvo/Independent/Entity/Locations/Kelvo_ServerNode_GamesceneAttractor.h"

Kelvo_ServerNode_GamesceneAttractor::AttractHook Kelvo_ServerNode_GamesceneAttractor::s_pfnProjectAttractServerEntity =
	nullptr;

Kelvo_ServerNode_GamesceneAttractor::Kelvo_ServerNode_GamesceneAttractor(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), m_xPosition(0.0f, 0.0f, 0.0f)
{
	Classification = CLASSIFICATION;
}
