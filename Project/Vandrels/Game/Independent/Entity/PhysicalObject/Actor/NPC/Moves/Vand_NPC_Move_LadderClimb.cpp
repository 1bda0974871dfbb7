/*
 * Runs the looping climb for both directions. ShouldStart lets it follow only a finished mount of
 * its own direction, Start takes over that mount's ladder and works out the height limits, and
 * Update moves the climb on at each loop wrap. The limits are only stored here; ending at them is
 * left to the derived climbs.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderClimb.h"

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderEnter.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

Vand_NPC_Move_LadderClimb::Vand_NPC_Move_LadderClimb(Vand_Movement_System* pxParent, u32 uID, u32 uAnim, bool bUp)
	: Vand_Move_Attractor(pxParent, uID), m_bUp(bUp)
{
	m_uAnimID = uAnim;
	SetMoveFlag(kuLoopAnim, true);
	SetMoveFlag(kuUseVelocity, false);
	SetAttractorMoveFlag(kuCorrectToAttractorLine | kuOrientationOppositeAttractor, true);
	// The mount at the foot aligns this same marker, so both moves hold the companion to the
	// ladder at one point.
	m_uOffsetMarkerID = Vand_NPC_Move_LadderEnter::kuClimbMarker;
}

bool Vand_NPC_Move_LadderClimb::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Attractor::ShouldStart(pxMsg))
		return false;
	// The mount is still the current move when this is asked; Start finds it as the previous move,
	// after the base start.
	const auto* pxMount = dynamic_cast<const Vand_NPC_Move_LadderEnter*>(m_pxParentSystem->GetCurrentMove());
	return pxMount && pxMount->HasFinished() && pxMount->m_bClimbingUp == m_bUp;
}

bool Vand_NPC_Move_LadderClimb::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Attractor::Start(pxMsg))
		return false;
	const auto* pxPrevious = dynamic_cast<const Vand_Move_Attractor*>(m_pxPrevMove);
	const Kelvo_Attractor_Compiled* pxLadder = pxPrevious ? pxPrevious->GetAttractor() : nullptr;
	if (!pxLadder)
		return false;
	// The exit move later reads this ID from the climb, so the ladder is handed on from move to
	// move.
	m_uAttractorID = pxPrevious->m_uAttractorID;
	const f32 fFoot = Vand_NPC_Move_LadderEnter::FootY(*pxLadder);
	const f32 fTop = Vand_NPC_Move_LadderEnter::TopY(*pxLadder);
	m_fLowerHeightLimit = fFoot;
	m_fUpperHeightLimit = fTop;
	if (const Vand_ClientEntity_Actor* pxOwner = GetOwner())
	{
		// Y grows downward, so subtracting lifts the limit: a foot at Y 10 gives 9.6.
		m_fLowerHeightLimit = fFoot - kfFootMargin;
		Kelvo_Vector_3 xMarker;
		// Going down, the upper limit lies one owner's height below the top. Going up, it is where
		// the climbing marker meets the top: a top at Y 4 and a marker at -1.5 give 5.5. An owner
		// without the marker keeps the top itself.
		if (!m_bUp)
			m_fUpperHeightLimit = fTop + pxOwner->GetHeight();
		else if (GetOwnerMarker(Vand_NPC_Move_LadderEnter::kuClimbMarker, xMarker, false))
			m_fUpperHeightLimit = fTop - xMarker.y;
	}
	m_fDistanceMovedPerLoop = GetAnimLoopRise();
	return true;
}

Vand_Move* Vand_NPC_Move_LadderClimb::Update()
{
	// Comes before the base update, so that update already sees the climb moved on by a finished
	// loop.
	AdvanceOnLoopWrap(m_fDistanceMovedPerLoop);
	return Vand_Move_Attractor::Update();
}
