// The second character's move graph: every move he has, the moves offered while none runs and the
// follow-ups each move tries, in the order that decides which move wins when several could start in one
// frame (the movement system tries the initial move added last first, as for every character). The
// glide, grapple, wall-climb and zip-wire moves join the graph at their places with those powers.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Glide.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Grapple.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_WallClimb.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_WireGrab.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderClimbUp.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderEnter.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderEnterJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderEnterTop.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderExitBottom.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderExitTop.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderRest.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderSlideDown.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderSlideStop.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeCorner.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeEnterJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeEnterTop.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeEnterWallClimb.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeExitTop.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeMove.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeRest.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_ClimbUp.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_EnterBottom.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_EnterJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_ExitBottom.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_Rest.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_SlideDown.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_SlideStop.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_TurnLeft.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_TurnRight.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor_ExitJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Falling.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Flung.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_GoBerserk.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_HeavyFlinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_InAirJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_JumpAttack.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Land.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_LightFlinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_MediumFlinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Melee_Idle.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_2.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_2_RunExit.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_Jump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_RunExit.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Radial_Attack.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_ReviveBuddy.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_SmallFall.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_StartJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Use.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

namespace
{
// The sound events of his take-off, in-air jump and flinches, by move ID and event hash.
constexpr Vand_ClientEntity_Player::MoveSound kaxMoveSounds[] = {
	{"Vand_Jorv_Move_StartJump", 0xA2DE9B1A}, {"Vand_Jorv_Move_InAirJump", 0xEFF88771},
	{"Vand_Move_LightFlinch", 0xA2E109C2},	  {"Vand_Move_MediumFlinch", 0xA2E109C2},
	{"Vand_Move_HeavyFlinch", 0xA2E109C2},
};
} // namespace

// Builds the graph in three passes: every move is created, then the initial moves are registered,
// then the follow-up lists are filled. The order matters because the lists hold plain pointers
// that cross between families both ways, for example from the ledge rest to the wall's top entry
// and from the wall climb back to a ledge entry, so no list can be filled before the last move
// exists. A new move needs its own construction and a place among the initial moves or in some
// follow-up list, or nothing in this graph starts it.
void Vand_ClientEntity_Jorv::SetupMoves()
{
	Vand_Movement_System* pxSystem = m_pxMovementSystem;
	// Without a movement system he gets neither moves nor move sounds, since the sound table is
	// set at the very end.
	if (!pxSystem)
		return;

	// Each move files itself with the system, which owns it from here on.
	auto* pxStartJump = new Vand_Move_StartJump(pxSystem);
	auto* pxLand = new Vand_Move_Land(pxSystem);
	auto* pxSmallFall = new Vand_Move_SmallFall(pxSystem);
	auto* pxFalling = new Vand_Move_Falling(pxSystem);
	auto* pxInAirJump = new Vand_Move_InAirJump(pxSystem);
	auto* pxGlide = new Vand_Jorv_Move_Glide(pxSystem);
	auto* pxFlung = new Vand_Move_Flung(pxSystem);
	// One exit jump serves the ladder, ledge, pole and wall families alike, so a change to its
	// follow-ups changes how he leaves all four.
	auto* pxExitJump = new Vand_Move_Attractor_ExitJump(pxSystem);
	auto* pxJumpAttack = new Vand_Move_JumpAttack(pxSystem);
	auto* pxPunch = new Vand_Move_Punch(pxSystem);
	auto* pxPunchRunExit = new Vand_Move_Punch_RunExit(pxSystem);
	auto* pxCombo2 = new Vand_Move_Punch_Combo_2(pxSystem);
	auto* pxCombo2RunExit = new Vand_Move_Punch_Combo_2_RunExit(pxSystem);
	auto* pxCombo3 = new Vand_Move_Punch_Combo_3(pxSystem);
	auto* pxComboJump = new Vand_Move_Punch_Combo_Jump(pxSystem);
	auto* pxRadial = new Vand_Move_Radial_Attack(pxSystem);
	auto* pxMeleeIdle = new Vand_Move_Melee_Idle(pxSystem);
	// Every character's berserk move, which the server half starts.
	new Vand_Move_GoBerserk(pxSystem);
	// Nothing from this call is kept in a local, so the lists below cannot name a move it adds.
	AddFlinchAndKnockdownMoves();
	// Started only by the server, when it grants a use or a revive.
	new Vand_Move_Use(pxSystem);
	new Vand_Move_ReviveBuddy(pxSystem);
	// The ground mount is filed under the pole moves' spelling, without the underscore after "Pole".
	auto* pxPoleEnterBottom = new Vand_Move_Pole_EnterBottom(pxSystem, Kelvo_GetHashID("Vand_Move_PoleEnterBottom"));
	auto* pxPoleEnterJump = new Vand_Move_Pole_EnterJump(pxSystem);
	auto* pxPoleRest = new Vand_Move_Pole_Rest(pxSystem);
	auto* pxPoleClimbUp = new Vand_Move_Pole_ClimbUp(pxSystem);
	auto* pxPoleSlideDown = new Vand_Move_Pole_SlideDown(pxSystem);
	auto* pxPoleSlideStop = new Vand_Move_Pole_SlideStop(pxSystem);
	auto* pxPoleTurnLeft = new Vand_Move_Pole_TurnLeft(pxSystem);
	auto* pxPoleTurnRight = new Vand_Move_Pole_TurnRight(pxSystem);
	auto* pxPoleExitBottom = new Vand_Move_Pole_ExitBottom(pxSystem);
	auto* pxLadderEnter = new Vand_Move_LadderEnter(pxSystem);
	auto* pxLadderRest = new Vand_Move_LadderRest(pxSystem);
	auto* pxLadderClimbUp = new Vand_Move_LadderClimbUp(pxSystem);
	auto* pxLadderSlideDown = new Vand_Move_LadderSlideDown(pxSystem);
	auto* pxLadderSlideStop = new Vand_Move_LadderSlideStop(pxSystem);
	auto* pxLadderExitBottom = new Vand_Move_LadderExitBottom(pxSystem);
	auto* pxLadderExitTop = new Vand_Move_LadderExitTop(pxSystem);
	auto* pxLadderEnterTop = new Vand_Move_LadderEnterTop(pxSystem);
	auto* pxLadderEnterJump = new Vand_Move_LadderEnterJump(pxSystem);
	auto* pxLedgeEnterTop = new Vand_Move_LedgeEnterTop(pxSystem);
	auto* pxLedgeEnterJump = new Vand_Move_LedgeEnterJump(pxSystem);
	auto* pxLedgeEnterWallClimb = new Vand_Move_LedgeEnterWallClimb(pxSystem);
	auto* pxLedgeRest = new Vand_Move_LedgeRest(pxSystem);
	auto* pxLedgeExitTop = new Vand_Move_LedgeExitTop(pxSystem);
	auto* pxLedgeMove = new Vand_Move_LedgeMove(pxSystem);
	auto* pxLedgeCorner = new Vand_Move_LedgeCorner(pxSystem);
	// Two throws lead to the same flight: this one is an initial move and appears in no follow-up
	// list, while the falling one is reached only as a follow-up, from the airborne moves and the
	// landing.
	auto* pxGrappleThrow = new Vand_Jorv_Move_GrappleThrow(pxSystem);
	auto* pxGrappleThrowFall = new Vand_Jorv_Move_GrappleThrowFall(pxSystem);
	auto* pxGrappleFly = new Vand_Jorv_Move_GrappleFly(pxSystem);
	auto* pxWireMount = new Vand_Jorv_Move_WireGrab_Mount(pxSystem);
	auto* pxWireIdle = new Vand_Jorv_Move_WireGrab_Idle(pxSystem);
	auto* pxWireForward = new Vand_Jorv_Move_WireGrab_Forward(pxSystem);
	auto* pxWireStop = new Vand_Jorv_Move_WireGrab_Stop(pxSystem);
	auto* pxWireTurnLeft = new Vand_Jorv_Move_WireGrab_Turn_Left(pxSystem);
	auto* pxWireTurnRight = new Vand_Jorv_Move_WireGrab_Turn_Right(pxSystem);
	auto* pxWireExitDrop = new Vand_Jorv_Move_WireGrab_ExitDrop(pxSystem);
	auto* pxWallRest = new Vand_Jorv_Move_WallClimb_Rest(pxSystem);
	auto* pxWallClimb = new Vand_Jorv_Move_WallClimb_Climb(pxSystem);
	auto* pxWallEnterTop = new Vand_Jorv_Move_WallClimb_EnterTop(pxSystem);
	// Like the pole's ground mount, this entry is handed its move ID from outside, here the hash
	// of its own class name; changing the string changes the ID it is built with.
	auto* pxWallEnterBottom =
		new Vand_Jorv_Move_WallClimb_EnterBottom(pxSystem, Kelvo_GetHashID("Vand_Jorv_Move_WallClimb_EnterBottom"));
	auto* pxWallExitBottom = new Vand_Jorv_Move_WallClimb_ExitBottom(pxSystem);
	auto* pxWallEnterJump = new Vand_Jorv_Move_WallClimb_EnterJump(pxSystem);

	// Order is priority here, with the last one added tried first: if the take-off and the grapple
	// throw could both start in one frame, the throw wins, and the take-off gets its turn only
	// after the other ten have declined. Put a new move below those it must beat.
	pxSystem->AddInitialMove(pxStartJump);
	// The small fall is the initial way into the air without a jump. The full fall is not an
	// initial move and is reached through follow-ups.
	pxSystem->AddInitialMove(pxSmallFall);
	pxSystem->AddInitialMove(pxLadderEnter);
	pxSystem->AddInitialMove(pxLadderEnterTop);
	// This is the one airborne grab offered while no move runs; the jump entries of the ladder,
	// pole and wall and the wire mount need a running air move that lists them.
	pxSystem->AddInitialMove(pxLedgeEnterJump);
	pxSystem->AddInitialMove(pxLedgeEnterTop);
	pxSystem->AddInitialMove(pxPoleEnterBottom);
	pxSystem->AddInitialMove(pxPunch);
	pxSystem->AddInitialMove(pxGlide);
	pxSystem->AddInitialMove(pxWallEnterBottom);
	pxSystem->AddInitialMove(pxGrappleThrow);

	// The chain runs punch, second hit, then one of three finishers: third hit, jump or radial.
	// Every stage also lists the melee idle.
	pxPunch->SetNextMoves({pxMeleeIdle, pxCombo2, pxPunchRunExit});
	// A run exit repeats the follow-ups of the hit it came from, less itself, so the chain can go
	// on from it: punch, run exit, second hit, run exit, finisher is a complete path.
	pxPunchRunExit->SetNextMoves({pxMeleeIdle, pxCombo2});
	pxCombo2->SetNextMoves({pxMeleeIdle, pxCombo3, pxComboJump, pxRadial, pxCombo2RunExit});
	pxCombo2RunExit->SetNextMoves({pxMeleeIdle, pxCombo3, pxComboJump, pxRadial});
	// The three finishers lead only to the melee idle, so another punch has to go through that
	// idle and begins the chain anew.
	pxCombo3->SetNextMoves({pxMeleeIdle});
	pxComboJump->SetNextMoves({pxMeleeIdle});
	pxRadial->SetNextMoves({pxMeleeIdle});
	// The melee idle has its own ways out to a take-off and a fall, because the initial moves are
	// offered only while no move runs.
	pxMeleeIdle->SetNextMoves({pxPunch, pxStartJump, pxFalling});


	// The ground entry has no exit jump in its list; he must first reach the rest or the climb,
	// which both have one.
	pxLadderEnter->SetNextMoves({pxLadderClimbUp, pxLadderRest, pxLadderExitTop});
	pxLadderRest->SetNextMoves({pxExitJump, pxLadderClimbUp, pxLadderSlideDown, pxLadderExitTop, pxLadderExitBottom});
	pxLadderEnterJump->SetNextMoves({pxLadderRest, pxLadderClimbUp, pxLadderSlideDown, pxLadderExitTop, pxLadderExitBottom});
	pxLadderClimbUp->SetNextMoves({pxExitJump, pxLadderSlideDown, pxLadderRest, pxLadderExitTop});
	// A slide cannot turn straight into a climb or a rest. It passes through the slide stop, which
	// offers both, unless it ends at the bottom or in an exit jump.
	pxLadderSlideDown->SetNextMoves({pxExitJump, pxLadderExitBottom, pxLadderSlideStop});
	pxLadderSlideStop->SetNextMoves({pxExitJump, pxLadderExitBottom, pxLadderClimbUp, pxLadderRest});
	// Entering from above leads down or to a rest, not to the climb or the top exit, so he does
	// not go straight back up; the rest then opens both.
	pxLadderEnterTop->SetNextMoves({pxLadderSlideDown, pxLadderRest, pxLadderExitBottom});
	pxLadderExitTop->SetNextMoves({pxExitJump});

	// Coming down from above goes through the ledge's jump entry, which leads on to the rest, so
	// the ledge rest is two steps away from here.
	pxLedgeEnterTop->SetNextMoves({pxExitJump, pxLedgeEnterJump});
	pxLedgeEnterJump->SetNextMoves({pxExitJump, pxLedgeExitTop, pxLedgeRest});
	pxLedgeEnterWallClimb->SetNextMoves({pxExitJump, pxLedgeRest});
	// The ledge rest is the hub of the family and its link downwards: to the wall's top entry and
	// to a ladder, which it joins in the slide without any of the ladder's entry moves.
	pxLedgeRest->SetNextMoves({pxExitJump, pxLedgeExitTop, pxLedgeMove, pxLedgeCorner, pxWallEnterTop, pxLadderSlideDown});
	// The sideways move can turn a corner or go down to the wall directly, but climbing onto the
	// top takes a return to the rest first.
	pxLedgeMove->SetNextMoves({pxExitJump, pxLedgeRest, pxLedgeCorner, pxWallEnterTop});
	// A corner leads back to the rest, so two corners in a row have a rest between them.
	pxLedgeCorner->SetNextMoves({pxExitJump, pxLedgeRest});
	pxLedgeExitTop->SetNextMoves({pxExitJump});

	// Both pole entries lead only to the rest, from which the climb, slide, turns and exits start.
	pxPoleEnterBottom->SetNextMoves({pxPoleRest});
	pxPoleEnterJump->SetNextMoves({pxPoleRest});
	// The pole has no exit at its top: he leaves by the bottom exit, which only the rest and the
	// slide list, or by the exit jump.
	pxPoleRest->SetNextMoves({pxPoleClimbUp, pxPoleSlideDown, pxPoleTurnLeft, pxPoleTurnRight, pxPoleExitBottom, pxExitJump});
	pxPoleClimbUp->SetNextMoves({pxPoleRest, pxExitJump});
	// As on the ladder, a slide reaches the rest only through the slide stop; here the stop can
	// also go back into the slide.
	pxPoleSlideDown->SetNextMoves({pxPoleExitBottom, pxExitJump, pxPoleSlideStop});
	pxPoleSlideStop->SetNextMoves({pxPoleSlideDown, pxPoleClimbUp, pxPoleRest, pxExitJump});
	pxPoleTurnLeft->SetNextMoves({pxPoleRest, pxExitJump});
	pxPoleTurnRight->SetNextMoves({pxPoleRest, pxExitJump});

	// The airborne moves share a core of landing, glide, the grabs and the falling grapple throw,
	// so a new grab belongs in all six lists from here to the glide. This is the only list with
	// the in-air jump, and that move does not list itself, which allows one in-air jump for each
	// take-off.
	pxStartJump->SetNextMoves({pxLand, pxGlide, pxLedgeEnterJump, pxWireMount, pxLadderEnterJump, pxPoleEnterJump, pxWallEnterJump, pxGrappleThrowFall, pxJumpAttack, pxFalling, pxInAirJump});
	// Walking off an edge gives neither the in-air jump nor the jump attack; in exchange this is
	// the one airborne list with the ledge's top entry.
	pxSmallFall->SetNextMoves({pxLand, pxGlide, pxLedgeEnterJump, pxWireMount, pxLadderEnterJump, pxPoleEnterJump, pxWallEnterJump, pxGrappleThrowFall, pxFalling, pxLedgeEnterTop});
	pxInAirJump->SetNextMoves({pxLand, pxGlide, pxLedgeEnterJump, pxWireMount, pxLadderEnterJump, pxPoleEnterJump, pxWallEnterJump, pxGrappleThrowFall, pxJumpAttack, pxFalling});
	// No list in this graph leads into the flung move; the graph only settles how it can end.
	pxFlung->SetNextMoves({pxLand, pxGlide, pxLedgeEnterJump, pxWireMount, pxLadderEnterJump, pxPoleEnterJump, pxWallEnterJump, pxGrappleThrowFall, pxFalling});
	// The fall has no jump of any kind among its follow-ups: once he is falling, only a landing, a
	// glide, a grab or a grapple throw ends it.
	pxFalling->SetNextMoves({pxLand, pxGlide, pxLedgeEnterJump, pxWireMount, pxLadderEnterJump, pxPoleEnterJump, pxWallEnterJump, pxGrappleThrowFall});
	// Glide and fall list each other, so a glide can be broken off and taken up again in the same
	// descent.
	pxGlide->SetNextMoves({pxLand, pxFalling, pxLedgeEnterJump, pxWireMount, pxLadderEnterJump, pxPoleEnterJump, pxWallEnterJump, pxGrappleThrowFall});
	// The landing repeats several ground entries that are also initial moves, so that a take-off
	// or a mount can follow it directly. Its grapple throw is the falling variant.
	pxLand->SetNextMoves({pxStartJump, pxLadderEnter, pxPoleEnterBottom, pxLedgeEnterTop, pxWallEnterBottom, pxGrappleThrowFall});
	// The exit jump runs into the normal take-off, whose follow-ups then apply: a leap from a
	// ladder can end on a pole, a wall or a wire, or use the in-air jump.
	pxExitJump->SetNextMoves({pxStartJump});
	pxJumpAttack->SetNextMoves({pxLand});

	pxGrappleThrow->SetNextMoves({pxGrappleFly});
	pxGrappleThrowFall->SetNextMoves({pxGrappleFly});
	// The flight ends in the fall, which lists the falling throw again, so he can swing from point
	// to point without touching the ground.
	pxGrappleFly->SetNextMoves({pxFalling});

	// The wire is mounted from the air only. Its moves list the take-off directly instead of the
	// shared exit jump, and each of them also offers the drop.
	pxWireMount->SetNextMoves({pxWireExitDrop, pxStartJump, pxWireForward, pxWireTurnLeft, pxWireTurnRight, pxWireIdle});
	pxWireIdle->SetNextMoves({pxWireExitDrop, pxStartJump, pxWireForward, pxWireTurnLeft, pxWireTurnRight});
	// Moving forward ends in the stop, not the idle; the stop then offers the idle or forward
	// again.
	pxWireForward->SetNextMoves({pxWireExitDrop, pxStartJump, pxWireTurnLeft, pxWireTurnRight, pxWireStop});
	pxWireStop->SetNextMoves({pxWireExitDrop, pxStartJump, pxWireForward, pxWireTurnLeft, pxWireTurnRight, pxWireIdle});
	// Both turns lead back to the idle, so he cannot go forward along the wire straight out of a
	// turn.
	pxWireTurnLeft->SetNextMoves({pxWireExitDrop, pxStartJump, pxWireIdle});
	pxWireTurnRight->SetNextMoves({pxWireExitDrop, pxStartJump, pxWireIdle});

	pxWallRest->SetNextMoves({pxWallClimb, pxExitJump});
	// The bottom exit and the step up to the ledge hang on the climb alone, so a character at rest
	// on the wall must start climbing before he can leave at either end; from the rest the exit
	// jump is his only way off.
	pxWallClimb->SetNextMoves({pxWallRest, pxWallExitBottom, pxLedgeEnterWallClimb, pxExitJump});
	pxWallEnterBottom->SetNextMoves({pxWallRest});
	pxWallEnterJump->SetNextMoves({pxWallRest});
	// Reached from the ledge's rest and sideways move, this closes the loop between ledge and
	// wall: wall climb, ledge entry, ledge rest, top entry, wall climb.
	pxWallEnterTop->SetNextMoves({pxWallClimb, pxWallRest});

	// The table has static storage, so it outlives him however the callee holds on to it. The
	// three flinches share a single sound event.
	SetMoveSounds(kaxMoveSounds);
}
