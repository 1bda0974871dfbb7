/*
 * Keeps the owner hanging on the ladder between other moves. It starts only when no other move is
 * still running, and its velocity is zero for as long as it lasts.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderRest.h"

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Line.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

Vand_Move_LadderRest::Vand_Move_LadderRest(Vand_Movement_System* pxParent) : Vand_Move_Ladder(pxParent, kuID)
{
	m_uAnimID = 73;
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves | kuLoopAnim, true);
}

bool Vand_Move_LadderRest::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ladder::ShouldStart(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// Hanging is refused above the top limit (smaller Y); the limit itself is allowed.
	if (!pxOwner || pxOwner->GetCurrentPosition().y < m_fUpperHeightLimit)
		return false;
	// The parent system needs no null test here: the base test passes only with a ladder that came
	// from it. Having no current move at all also lets the rest begin.
	if (const Vand_Move* pxCurrent = m_pxParentSystem->GetCurrentMove(); pxCurrent && !pxCurrent->HasFinished())
		return false;
	// Debug drawing only; a missing marker skips the line but not the move.
	Kelvo_Vector_3 w, n;
	const Kelvo_Attractor_Compiled* pxLadder = GetPendingAttractor();
	if (pxLadder && GetOwnerMarker(kuLadderMarker, w, true))
	{
		pxLadder->GetNormal(n);
		Vand_DebugInfo_Line::Create(w, w + n, Kelvo_RGBA(0.0f, 1.0f, 0.0f, 1.0f), kfDebugRenderTime, 0);
	}
	return true;
}

// This move does not clear kuUseVelocity as the climb does, so the zero here is what states that
// it stands still.
void Vand_Move_LadderRest::GetVelocity(Kelvo_Vector_3& v) const { v = Kelvo_Vector_3(0.0f, 0.0f, 0.0f); }

// The lowest bit of the random number is 0 or 1, which picks animation 74 or 75.
u32 Vand_Move_LadderRest::GetFidgetAnim() const { return 74 + (Kelvo_Random::s_xSharedGenerator.Next() & 1); }
