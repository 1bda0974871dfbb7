#pragma once
// A cached static-world triangle: its identifier, the contact that refers to it (kept over refreshes
// while set), the separating axis that last kept a swept box off it, the next cached triangle, and its
// corners (Kelvo_Physics_Tri(m_uFaceID)) and unit face normal as they were read when it was cached, so
// that the contact passes do not read and normalise them again.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"

class Kelvo_Physics_Contact;

class Kelvo_Physics_EnvironmentCache_Face
{
public:
	u32 m_uFaceID;
	Kelvo_Physics_Contact* m_pxContact;
	u32 m_uLastSeparationPlane;
	Kelvo_Physics_EnvironmentCache_Face* m_pxNext;
	Kelvo_Physics_Tri m_xTri;
	Kelvo_AVector3 m_xUnitNormal;
};
