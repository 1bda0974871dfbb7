#pragma once
// A gamescene attractor: a node that pulls actors to it (message 63, the attraction pulse), either
// every entity behind a GUID or those within its range. Here what the game's attraction hook reads:
// the attractor's GUID, position, target condition, range and speed, and the hook itself. The node
// bases, the attractor's data and its pulses come with the nodes.
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

// The payload of message 63, the attraction pulse; the first word carries nothing and is written 0.
struct Kelvo_MsgData_AttractionPulse
{
	Kelvo_BE<u32> m_uReserved;
	Kelvo_BE<u32> m_uAttractorGuid;
	Kelvo_BE<f32> m_afPosition[3];
	Kelvo_BE<u32> m_uTargetCondition;
	Kelvo_BE<f32> m_fAttractionSpeed;
};
static_assert(sizeof(Kelvo_MsgData_AttractionPulse) == 28);

class Kelvo_ServerNode_GamesceneAttractor : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 58;
	static constexpr u16 MSG_ATTRACTION_PULSE = 63;

	// The game's hook for a target GUID: true when it has pulsed the entities behind the GUID.
	typedef bool (*AttractHook)(u32 uGuid, const Kelvo_ServerNode_GamesceneAttractor* pxAttractor);

	explicit Kelvo_ServerNode_GamesceneAttractor(u32 uGuid);

	Kelvo_Vector_3 m_xPosition;
	u32 m_uTargetCondition = 0; // 0: only entities within m_fTargetRange; otherwise any distance
	f32 m_fTargetRange = 0.0f;	// metres
	f32 m_fAttractionSpeed = 1.0f;

	static AttractHook s_pfnProjectAttractServerEntity;
};
