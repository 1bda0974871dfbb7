/*
 * Picks a ledge for the owner to hang from and works out where the body must be to hang on it.
 * ShouldStart searches the movement system's cached attractors and stores the chosen ledge as
 * pending; Start succeeds only if the base then has a current attractor. SetHangTarget reads that
 * current attractor, so derived moves call it after Start. The two AttractorCanBeUsed tests are
 * static callbacks without a move to ask, so they take the actor from the movement system.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_Ledge.h"

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Line.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

Vand_Move_Ledge::Vand_Move_Ledge(Vand_Movement_System* pxParent, u32 uID) : Vand_Move_Attractor(pxParent, uID)
{
	m_uOffsetMarkerID = kuLedgeGrabMarker;
}

f32 Vand_Move_Ledge::GetLedgeDepth(const Kelvo_Attractor_Compiled& rxLedge, const Kelvo_Vector_3& p)
{
	Kelvo_Vector_3 n;
	rxLedge.GetNormal(n);
	Kelvo_Vector_3 d = p - rxLedge.m_axNodes[0].m_xPosition;
	// With Y dropped, height does not count: for node 0 at z = 5 and a normal of (0, 0, 1), a
	// point at z = 5.6 has depth 0.6 at any height.
	d.y = 0.0f;
	return n * d;
}

bool Vand_Move_Ledge::AttractorCanBeUsed_Front(const Kelvo_Attractor_Compiled* pxAttractor)
{
	const Vand_ClientEntity_Actor* pxActor = Vand_Movement_System::GetCallbackActor();
	Kelvo_Vector_3 g;
	if (!pxActor || !pxAttractor || !GetActorMarker(pxActor, kuLedgeGrabMarker, g, true) || !pxAttractor->Contains(g, 0.0f, 0.5f))
		return false;
	Kelvo_Vector_3 n;
	pxAttractor->GetNormal(n);
	// The normal points out of the wall, so facing it gives a negative dot: 45 degrees off
	// straight in gives about -0.71 and passes, 70 degrees off gives about -0.34 and fails.
	if (n * GetFacing(pxActor) > -0.5f)
		return false;
	const f32 d = GetLedgeDepth(*pxAttractor, pxActor->GetCurrentPosition());
	return d > 0.0f && d < 1.0f;
}

bool Vand_Move_Ledge::AttractorCanBeUsed_Top(const Kelvo_Attractor_Compiled* pxAttractor)
{
	const Vand_ClientEntity_Actor* pxActor = Vand_Movement_System::GetCallbackActor();
	if (!pxActor || !pxAttractor)
		return false;
	const Kelvo_Vector_3& p = pxActor->GetCurrentPosition();
	if (!pxAttractor->Contains(p, 0.0f, 1.0f))
		return false;
	Kelvo_Vector_3 n;
	pxAttractor->GetNormal(n);
	// The opposite sense to the front test, and wider: anything from straight out to parallel with
	// the ledge (dot 0) passes.
	if (n * GetFacing(pxActor) < 0.0f)
		return false;
	const f32 d = GetLedgeDepth(*pxAttractor, p);
	// A positive depth means the actor is already out past the edge, not still standing back on
	// the top.
	return d > 0.0f && d < 1.0f;
}

bool Vand_Move_Ledge::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::ShouldStart(pxMsg) || !m_pxParentSystem)
		return false;
	const Kelvo_Attractor_Compiled* pxLedge = m_pxParentSystem->GetBestCachedAttractor(kuLedgeType, AttractorCanBeUsed_Front, nullptr);
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxLedge || !pxOwner)
		return false;
	Kelvo_Vector_3 n;
	pxLedge->GetNormal(n);
	if (n * GetFacing(pxOwner) > -0.5f)
		return false;
	const f32 d = GetLedgeDepth(*pxLedge, pxOwner->GetCurrentPosition());
	if (d < 0.0f || d > 1.0f)
		return false;
	// Only the id is kept here; Start and GetPendingAttractor work from it later.
	SetPendingAttractor(pxLedge->m_uID);
	return true;
}

bool Vand_Move_Ledge::Start(const Vand_Msg_Move_Start* pxMsg)
{
	return Vand_Move_Attractor::Start(pxMsg) && GetAttractor();
}

bool Vand_Move_Ledge::SetHangTarget()
{
	const Kelvo_Attractor_Compiled* pxLedge = GetAttractor();
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	Kelvo_Vector_3 m;
	if (!pxLedge || !pxOwner || !GetOwnerMarker(kuLedgeGrabMarker, m, false))
		return false;
	Kelvo_Vector_3 c;
	// The negative margin shortens the usable axis: on a ledge 3 long the nearest point lies
	// between 0.4 and 2.6, so the hands stay off the ends.
	pxLedge->GetRelativePosition(pxOwner->GetCurrentPosition(), -kfGrabEndMargin, nullptr, &c, nullptr, nullptr, true);
	Kelvo_Matrix_3x3 R = pxOwner->GetCurrentOrientation();
	GetOrientOppositeAttractor(R);
	// The marker is in model space, so R must already hold the final facing when it turns m into a
	// world offset. Then T + m * R = c: with c.x = 10 and a turned offset of 0.3, T.x is 9.7.
	const Kelvo_Vector_3 T = c - m * R;
	Vand_DebugInfo_Line::Create(T, c, Kelvo_RGBA(1.0f, 0.5f, 0.0f, 1.0f), kfDebugRenderTime, 0);
	SetTargetPosAndOri(T, R);
	return true;
}

int Vand_Move_Ledge::GetLateralInput() const
{
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	if (!pxPlayer)
		return 0;
	f32 x = 0.0f;
	pxPlayer->GetActorRelativeInput(nullptr, &x);
	return x <= -kfLateralInput ? -1 : (x >= kfLateralInput ? 1 : 0);
}
