#pragma once
// A cached static-world triangle: its identifier, the contact that refers to it (kept over refreshes
// while set), the separating axis that last kept a swept box off it, and the next cached triangle.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Physics_Contact;

class Kelvo_Physics_EnvironmentCache_Face
{
public:
	u32 m_uFaceID;
	Kelvo_Physics_Contact* m_pxContact;
	u32 m_uLastSeparationPlane;
	Kelvo_Physics_EnvironmentCache_Face* m_pxNext;
};
