#pragma once
// A cached convex edge of the static world: its two vertex identifiers in the order they were added,
// the contact that refers to it, and the next cached edge.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Physics_Contact;

class Kelvo_Physics_EnvironmentCache_Edge
{
public:
	u32 m_uEdgeVertex0ID;
	u32 m_uEdgeVertex1ID;
	Kelvo_Physics_Contact* m_pxContact;
	Kelvo_Physics_EnvironmentCache_Edge* m_pxNext;
};
