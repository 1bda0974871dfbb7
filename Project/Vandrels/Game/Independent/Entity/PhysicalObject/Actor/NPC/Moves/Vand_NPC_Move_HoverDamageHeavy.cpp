/*
 * Picks one of two animations by the sign of a dot product, then leaves the dazing and the start
 * to StartDazed.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_HoverDamageHeavy.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

Vand_NPC_Move_HoverDamageHeavy::Vand_NPC_Move_HoverDamageHeavy(Vand_Movement_System* pxParent)
	: Vand_NPC_Move_DazedFlinch(pxParent, Kelvo_GetHashID("Vand_NPC_Move_HoverDamageHeavy"))
{
}

bool Vand_NPC_Move_HoverDamageHeavy::Start(const Vand_Msg_Move_Start* pxMsg)
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	u32 uAnim = kuAnimOtherSide;
	if (pxOwner && pxMsg)
	{
		const Kelvo_Matrix_3x3& m = pxOwner->GetCurrentOrientation();
		// Turns (x, y, z) into (z, y, -x): a facing of (0, 0, 1) gives the side (1, 0, 0), so a
		// push of (0.5, 0, 0) scores 0.5 and takes kuAnimToSide. A push straight along a level
		// facing scores 0 and takes the other.
		const Kelvo_Vector_3 xSide(m.e33, m.e23, -m.e13);
		if (xSide * pxMsg->m_xDirection.Get() > 0.0f)
			uAnim = kuAnimToSide;
	}
	return StartDazed(pxMsg, uAnim);
}
