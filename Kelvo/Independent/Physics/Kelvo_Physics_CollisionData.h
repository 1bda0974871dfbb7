#pragma once
// One world collision recorded by a sweep: the actor movement's box sweeps and the sphere sweep that
// records several hits fill arrays of these from index 0.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

class Kelvo_Physics_CollisionData
{
public:
	static constexpr u32 kuNoFace = 0xFFFFFFFFu;

	Kelvo_AVector3 m_xNormal; // unit, from the world towards the swept body
	u32 m_uPolyFlags;		  // effective flags of the face hit; 0 for an edge no cached face owns
	u32 m_uPolyID;			  // triangle identifier of the face hit; kuNoFace for such an edge
	bool m_bIsEdge;			  // the hit lay on an edge of the world rather than inside a face
};
