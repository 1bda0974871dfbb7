/*
 * Decides when an actor steps onto a ladder from its top edge and where it must stand to do so. It
 * builds on the attractor move rather than the ladder base, so it has its own attractor test and
 * no height limits. There is no start of its own: a passing ShouldStart has already set the target
 * and the pending ladder.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderEnterTop.h"

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_Ladder.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

Vand_Move_LadderEnterTop::Vand_Move_LadderEnterTop(Vand_Movement_System* pxParent)
	: Vand_Move_Attractor(pxParent, Kelvo_GetHashID("Vand_Move_LadderEnterTop"))
{
	m_uAnimID = 77;
	SetMoveFlag(kuIgnoreGravity, true);
	SetMoveFlag(kuUseVelocity, false);
}

bool Vand_Move_LadderEnterTop::AttractorCanBeUsed_Top(const Kelvo_Attractor_Compiled* pxAttractor)
{
	const Vand_ClientEntity_Actor* pxActor = Vand_Movement_System::GetCallbackActor();
	if (!pxActor || !pxAttractor)
		return false;
	Kelvo_Vector_3 n;
	pxAttractor->GetNormal(n);
	// The opposite sign to the front test: here the actor must look along the normal, or across
	// it. A zero normal passes.
	if (n * GetFacing(pxActor) < 0.0f)
		return false;
	Kelvo_Vector_3 p;
	if (!GetActorMarker(pxActor, Vand_Move_Ladder::kuLadderTopMarker, p, true))
		return false;
	const f32 y0 = pxAttractor->m_axNodes[0].m_xPosition.y, y1 = pxAttractor->m_axNodes[1].m_xPosition.y;
	// The smaller Y is the top node, whichever index it has. With nodes at 0 and -5, a marker at
	// -4.95 is 0.05 off and passes, while one at -4.8 is 0.2 off and fails.
	const f32 d = (y0 < y1 ? y0 : y1) - p.y;
	if ((d < 0.0f ? -d : d) > 0.1f)
		return false;
	return pxAttractor->Contains(p, 0.1f, 0.0f);
}

bool Vand_Move_LadderEnterTop::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::ShouldStart(pxMsg) || !m_pxParentSystem)
		return false;
	const Kelvo_Attractor_Compiled* pxLadder =
		m_pxParentSystem->GetBestCachedAttractor(Vand_Move_Ladder::kuLadderType, AttractorCanBeUsed_Top, nullptr);
	// The marker is read in the owner's own space, as it is turned by the new facing below.
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	Kelvo_Vector_3 m;
	if (!pxLadder || !pxOwner || !GetOwnerMarker(Vand_Move_Ladder::kuLadderTopMarker, m, false))
		return false;
	// A ladder is handled as two nodes, 0 and 1, so 1 minus the bottom index is the top.
	const Kelvo_Vector_3& t = pxLadder->m_axNodes[1 - GetBottomNode(*pxLadder)].m_xPosition;
	// Facing along the normal; a ladder without one keeps the owner's facing.
	Kelvo_Vector_3 n;
	pxLadder->GetNormal(n);
	Kelvo_Matrix_3x3 R = pxOwner->GetCurrentOrientation();
	if (n.MagnitudeSquared() > 0.0f)
		Kelvo_Maths::OrientationFromDirection(R, n);
	// Solves owner + m * R = t for the owner, so R has to be final by now. With no turn, a marker
	// at (0, 0, 0.5) and a top node at (2, -5, 3) put the owner at (2, -5, 2.5).
	SetTargetPosAndOri(t - m * R, R);
	SetPendingAttractor(pxLadder->m_uID);
	return true;
}
