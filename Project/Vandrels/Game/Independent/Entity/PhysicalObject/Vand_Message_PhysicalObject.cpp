/*
 * Turns an impulse record into the vector a body should receive, after refusing bodies of other
 * types.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"

#include <cmath>

#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"

bool Vand_Msg_Impulse::ImpulseFor(const Kelvo_Physics_Object* pxBody, Kelvo_Vector_3& rxImpulse) const
{
	if (!pxBody || (pxBody->m_eType != KELVO_PHYSICS_OBJECT_ACTOR && pxBody->m_eType != KELVO_PHYSICS_OBJECT_DYNAMIC))
		return false;
	rxImpulse = m_xVector.Get();
	if (m_uImpulseFlags & kuIsForce)
		rxImpulse *= pxBody->GetInvMass(true);
	// Tested after the scaling, so a product that overflows is refused too.
	return std::isfinite(rxImpulse.x) && std::isfinite(rxImpulse.y) && std::isfinite(rxImpulse.z);
}
