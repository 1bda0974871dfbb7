/*
 * Decides whether the owner can turn from its present ledge onto one round the corner, and on
 * which side. ShouldStart first runs the base test, which makes the present ledge pending, then
 * reads the stick for the side and searches the cached ledges with the test for that side. The
 * corner test looks at the actor's current move to learn which ledge it hangs from.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeCorner.h"

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Line.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

Vand_Move_LedgeCorner::Vand_Move_LedgeCorner(Vand_Movement_System* pxParent)
	: Vand_Move_Ledge(pxParent, Kelvo_GetHashID("Vand_Move_LedgeCorner"))
{
	m_uAnimID = kuAnimRight;
	SetMoveFlag(kuIgnoreGravity, true);
	SetMoveFlag(kuUseVelocity, false);
	SetAttractorMoveFlag(kuLockCameraBehindPlayer, true);
}

// The search callback takes an attractor and nothing else, so each side has its own wrapper to
// pass the direction on.
bool Vand_Move_LedgeCorner::AttractorCanBeUsed_CornerLeft(const Kelvo_Attractor_Compiled* pxAttractor)
{
	return AttractorCanBeUsed_Corner(pxAttractor, true);
}

bool Vand_Move_LedgeCorner::AttractorCanBeUsed_CornerRight(const Kelvo_Attractor_Compiled* pxAttractor)
{
	return AttractorCanBeUsed_Corner(pxAttractor, false);
}

bool Vand_Move_LedgeCorner::AttractorCanBeUsed_Corner(const Kelvo_Attractor_Compiled* pxAttractor, bool bLeft)
{
	const Vand_ClientEntity_Actor* pxActor = Vand_Movement_System::GetCallbackActor();
	if (!pxActor || !pxAttractor)
		return false;
	Kelvo_Vector_3 u = GetSideAxis(pxActor);
	if (bLeft)
		u = -u;
	Kelvo_Vector_3 n;
	pxAttractor->GetNormal(n);
	// 0.9 allows about 26 degrees between the new ledge's normal and the direction of travel. A
	// ledge running on along the same wall has a dot near 0 and is refused.
	if (n * u < 0.9f)
		return false;
	const Vand_Movement_System* pxSystem = pxActor->m_pxMovementSystem;
	const Vand_Move* pxCurrent = pxSystem ? pxSystem->GetCurrentMove() : nullptr;
	const auto* pxAttractorMove = dynamic_cast<const Vand_Move_Attractor*>(pxCurrent);
	// If the current move is no attractor move or holds no attractor, there is no ledge to compare
	// with and the shared-node test is skipped.
	if (const Kelvo_Attractor_Compiled* b = pxAttractorMove ? pxAttractorMove->GetAttractor() : nullptr)
	{
		bool bShared = false;
		// Either end of one ledge may meet either end of the other, so all four pairs are tried.
		// The limit is squared: 0.000001 stands for a distance of 0.001.
		for (u32 i = 0; i < 2 && !bShared; ++i)
			for (u32 j = 0; j < 2 && !bShared; ++j)
				bShared = (pxAttractor->m_axNodes[i].m_xPosition - b->m_axNodes[j].m_xPosition).MagnitudeSquared() <
						  kfSharedNodeDistanceSquared;
		if (!bShared)
			return false;
	}
	Kelvo_Vector_3 s;
	if (!GetActorMarker(pxActor, kuReachMarker, s, false))
		return false;
	// The reach marker serves the left side as it stands and is mirrored in x for the right, so
	// one marker covers both turns.
	if (!bLeft)
		s.x = -s.x;
	const Kelvo_Vector_3 q = pxActor->GetCurrentPosition() + s * pxActor->GetCurrentOrientation();
	Vand_DebugInfo_Line::Create(q, q + Kelvo_Vector_3(0.0f, -1.0f, 0.0f), Kelvo_RGBA(0.0f, 1.0f, 1.0f, 1.0f), kfDebugRenderTime, 0);
	// The reach point must lie at least the end margin inside the new ledge's ends and strictly in
	// front of its face; a point behind the face is refused.
	return pxAttractor->Contains(q, kfGrabEndMargin, 0.0f) && (q - pxAttractor->m_axNodes[0].m_xPosition) * n > 0.0f;
}

bool Vand_Move_LedgeCorner::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ledge::ShouldStart(pxMsg))
		return false;
	const int iSide = GetLateralInput();
	if (iSide == 0 || !GetOwner())
		return false;
	// Side and animation are set before the last checks, so they can change even when the move is
	// then refused.
	m_bLeft = iSide < 0;
	m_uAnimID = m_bLeft ? kuAnimLeft : kuAnimRight;
	if (const Vand_Move* pxCurrent = m_pxParentSystem->GetCurrentMove(); pxCurrent && !pxCurrent->CanBeAborted())
		return false;
	// The search only answers whether a corner ledge exists. Its result is not stored, so the
	// pending attractor stays the ledge picked by the base test and Start runs on that one.
	return m_pxParentSystem->GetBestCachedAttractor(kuLedgeType, m_bLeft ? AttractorCanBeUsed_CornerLeft : AttractorCanBeUsed_CornerRight,
													nullptr) != nullptr;
}
