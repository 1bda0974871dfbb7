#pragma once
// Two ragdoll nodes whose direction, start to end, gives one axis of the skeleton's root frame.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Physics_Ragdoll_Axis
{
public:
	u8 m_ucStartNode;
	u8 m_ucEndNode;
};
