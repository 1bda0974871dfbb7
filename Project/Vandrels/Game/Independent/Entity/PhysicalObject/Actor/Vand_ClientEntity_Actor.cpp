#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"

void Vand_ClientEntity_Actor::GetCurrentVelocity(Kelvo_Vector_3& rxOut) const
{
	if (!m_pxDynamicObject)
	{
		Kelvo_Entity_Renderable::GetCurrentVelocity(rxOut);
		return;
	}
	Kelvo_Vector_3 xAngular;
	m_pxDynamicObject->GetVelocities(rxOut, xAngular);
}
