#pragma once
// A contacting vertex of a body, as a persistent contact keeps it: where it is, where it was at the
// start of the step, its base distances, its normal and the next vertex of its list.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

class Kelvo_Physics_RigidBody_ContactVertex
{
public:
	Kelvo_AVector3 m_xPosition;
	Kelvo_AVector3 m_xPrevPosition;
	f32 m_afBaseDistance[5];
	Kelvo_AVector3 m_xNormal;
	Kelvo_Physics_RigidBody_ContactVertex* m_pxNext;
};
