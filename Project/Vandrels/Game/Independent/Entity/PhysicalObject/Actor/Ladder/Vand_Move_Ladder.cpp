/*
 * Holds what the ladder moves share: choosing a ladder, working out the height limits, and finding
 * the height and facing to take on it. ShouldStart stores the limits and the pending ladder, so a
 * derived test has to call it before reading either. GetRungSnappedY also counts from the stored
 * lower limit and is only meaningful after a test has passed.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_Ladder.h"

#include <cmath>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Line.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

namespace
{
const Kelvo_RGBA kxRungColour(1.0f, 1.0f, 0.0f, 1.0f);
}

Vand_Move_Ladder::Vand_Move_Ladder(Vand_Movement_System* pxParent, u32 uID) : Vand_Move_Attractor(pxParent, uID)
{
	m_uOffsetMarkerID = kuLadderMarker;
	SetAttractorMoveFlag(kuCorrectToAttractorLine | kuLockCameraBehindPlayer, true);
}

bool Vand_Move_Ladder::AttractorCanBeUsed_Front(const Kelvo_Attractor_Compiled* pxAttractor)
{
	const Vand_ClientEntity_Actor* pxActor = Vand_Movement_System::GetCallbackActor();
	if (!pxActor || !pxAttractor)
		return false;
	Kelvo_Vector_3 n;
	pxAttractor->GetNormal(n);
	// The normal points at the climber, so a positive product means the actor looks the same way,
	// away from the face. A zero normal gives 0 and passes.
	if (n * GetFacing(pxActor) > 0.0f)
		return false;
	Kelvo_Vector_3 p;
	if (!GetActorMarker(pxActor, kuLadderMarker, p, true))
		return false;
	p.y += 0.5f;
	return pxAttractor->Contains(p, 0.0f, 0.0f);
}

bool Vand_Move_Ladder::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::ShouldStart(pxMsg))
		return false;
	const Kelvo_Attractor_Compiled* pxLadder =
		m_pxParentSystem ? m_pxParentSystem->GetBestCachedAttractor(kuLadderType, AttractorCanBeUsed_Front, nullptr) : nullptr;
	if (!pxLadder)
		return false;
	const u32 uBottom = GetBottomNode(*pxLadder);
	// The limits are heights for the owner's origin, not its marker. With the bottom node at 0,
	// the top node at -5 and the marker 1.5 above the origin (local Y -1.5), the lower limit is
	// -0.2 and the upper -5 + 1.5 = -3.5, where the marker meets the top node. Without the marker
	// the upper limit stays at the node.
	m_fLowerHeightLimit = pxLadder->m_axNodes[uBottom].m_xPosition.y;
	m_fUpperHeightLimit = pxLadder->m_axNodes[1 - uBottom].m_xPosition.y;
	if (GetOwner())
	{
		m_fLowerHeightLimit -= kfBottomZone;
		Kelvo_Vector_3 m(0.0f, 0.0f, 0.0f);
		if (GetOwnerMarker(kuLadderMarker, m, false))
			m_fUpperHeightLimit -= m.y;
	}
	// Stored as pending because the move has not started yet; derived tests read it back through
	// GetPendingAttractor.
	SetPendingAttractor(pxLadder->m_uID);
	return true;
}

bool Vand_Move_Ladder::Start(const Vand_Msg_Move_Start* pxMsg)
{
	return StartIgnoringPolys(pxMsg, kusLadderPolyFlag);
}

// With the bottom node at 0 and the marker at -3.1, the remainder of 3.1 by 0.25 is 0.1, so the
// marker goes to -3.0. A marker below the bottom node, say at 0.1, gives -0.1 and moves up to 0.
f32 Vand_Move_Ladder::GetRungSnappedY() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return 0.0f;
	Kelvo_Vector_3 w, m;
	if (!GetOwnerMarker(kuLadderMarker, w, true) || !GetOwnerMarker(kuLadderMarker, m, false))
		return pxOwner->GetCurrentPosition().y;
	// fmod keeps the sign of the dividend: the marker moves down (greater Y) towards the bottom node.
	const double dSnapped =
		double(w.y) + std::fmod(double(m_fLowerHeightLimit) + double(kfBottomZone) - double(w.y), double(kfRungSpacing));
	// Debug drawing only; the result does not depend on it.
	if (const Kelvo_Attractor_Compiled* pxLadder = GetAttractor())
	{
		Kelvo_Vector_3 n;
		pxLadder->GetNormal(n);
		Vand_DebugInfo_Line::Create(w, w + n, kxRungColour, kfDebugRenderTime, 0);
	}
	// Turns the marker's height into the owner's: -3.0 with a local marker Y of -1.5 gives -1.5.
	return f32(dSnapped) - m.y;
}

// The owner's orientation is filled in first as the fallback, so the early return for a missing
// ladder still leaves a usable matrix. With neither owner nor ladder, m stays as the caller passed
// it.
void Vand_Move_Ladder::GetFacingIntoLadder(Kelvo_Matrix_3x3& m) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (pxOwner)
		m = pxOwner->GetCurrentOrientation();
	const Kelvo_Attractor_Compiled* pxLadder = GetAttractor();
	if (!pxLadder)
		return;
	Kelvo_Vector_3 n;
	pxLadder->GetNormal(n);
	if (n.MagnitudeSquared() > 0.0f)
		GetOrientOppositeAttractor(m);
}
