#pragma once
// A cached convex corner of the static world: its vertex identifier, the body face that last
// rejected it (the cache sets it to none), the contact that refers to it, and the next corner.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Physics_Contact;

class Kelvo_Physics_EnvironmentCache_Vertex
{
public:
	static constexpr u32 kuNoFace = 0xFFFFFFFFu;

	u32 m_uVertexID;
	u32 m_uObjectFaceLastRejectedBy;
	Kelvo_Physics_Contact* m_pxContact;
	Kelvo_Physics_EnvironmentCache_Vertex* m_pxNext;
};
