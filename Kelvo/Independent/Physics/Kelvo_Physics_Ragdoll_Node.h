#pragma once
// One point mass of a ragdoll: where it is, where it was a step ago, the last step's displacement,
// and the head of its list of contacts with the static world (doubly linked through the contacts'
// m_pxPrev and m_pxNext; the ragdoll owns them).
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

class Kelvo_Physics_Contact;

class Kelvo_Physics_Ragdoll_Node
{
public:
	Kelvo_AVector3 m_xPosition;
	Kelvo_AVector3 m_xPrevPosition;
	Kelvo_AVector3 m_xVelocity;
	Kelvo_Physics_Contact* m_pxContact;

	const Kelvo_AVector3& GetPosition() const { return m_xPosition; }
};
