#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_JorvRing.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"

std::vector<Vand_ServerEntity_JorvRing::Ring> Vand_ServerEntity_JorvRing::s_axRings;

Vand_ServerEntity_JorvRing::Ring* Vand_ServerEntity_JorvRing::Find(u32 uGuid)
{
	for (Ring& rxRing : s_axRings)
		if (rxRing.m_uGuid == uGuid)
			return &rxRing;
	return nullptr;
}

bool Vand_ServerEntity_JorvRing::TestActor(Ring& rxRing, const Vand_ServerEntity_Jorv* pxJorv)
{
	if (!pxJorv)
		return false;
	const Kelvo_Vector_3& rxFrom = pxJorv->m_xPrevPositionForJorvRing;
	const Kelvo_Vector_3 xTo = pxJorv->GetPosition();
	const f32 fFrom = rxFrom.x - rxRing.m_xPosition.x;
	const f32 fTo = xTo.x - rxRing.m_xPosition.x;
	// Across the plane: one end on each side, or ending on it.
	if (fFrom == fTo || (fFrom < 0.0f) == (fTo < 0.0f) && fTo != 0.0f)
		return false;
	const f32 t = fFrom / (fFrom - fTo);
	const Kelvo_Vector_3 xCross = rxFrom + (xTo - rxFrom) * t;
	const f32 dy = xCross.y - rxRing.m_xPosition.y;
	const f32 dz = xCross.z - rxRing.m_xPosition.z;
	if (dy * dy + dz * dz > rxRing.m_fRadius * rxRing.m_fRadius)
		return false;
	++rxRing.m_uCrossings;
	return true;
}
