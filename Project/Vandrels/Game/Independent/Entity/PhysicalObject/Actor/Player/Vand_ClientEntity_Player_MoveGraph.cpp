// The default move graph of the playable characters: every move they share, the moves offered while
// none runs and the follow-ups each move tries. The order of the initial moves and of each list decides
// which move wins when several could start in one frame; the movement system tries the initial move
// added last first.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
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
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Flinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Flung.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_GoBerserk.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_InAirJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_JumpAttack.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Land.h"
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

// Builds the graph in three passes: it makes the moves, offers some of them as initial moves, then
// gives moves their follow-up lists. The lists hold pointers and run in circles, such as rest to
// climb and back to rest, so every move a list names must exist before the linking starts. A move
// that is neither initial nor in a list cannot be reached through this graph. SetMoveSounds finds
// moves again in the same movement system by hashed name, so it has to run after the moves are
// made.
void Vand_ClientEntity_Player::SetupDefaultMoves()
{
	Vand_Movement_System* pxSystem = m_pxMovementSystem;
	// Moves made without a system would belong to nobody.
	if (!pxSystem)
		return;

	// Each move files itself with the system, which owns it from here on.
	auto* pxStartJump = new Vand_Move_StartJump(pxSystem);
	auto* pxLand = new Vand_Move_Land(pxSystem);
	auto* pxSmallFall = new Vand_Move_SmallFall(pxSystem);
	auto* pxFalling = new Vand_Move_Falling(pxSystem);
	auto* pxInAirJump = new Vand_Move_InAirJump(pxSystem);
	// Has follow-ups of its own below, but it is neither an initial move nor in any of these
	// lists, so it has to be started from outside this graph.
	auto* pxFlung = new Vand_Move_Flung(pxSystem);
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
	// No pointer is kept because this function neither offers the move initially nor links it. The
	// system's own record is the only way back to it.
	new Vand_Move_GoBerserk(pxSystem);
	// No flinch move is linked below, but SetMoveSounds can still give one its sound by looking it
	// up in the system.
	AddFlinchAndKnockdownMoves();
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
	auto* pxLedgeRest = new Vand_Move_LedgeRest(pxSystem);
	auto* pxLedgeExitTop = new Vand_Move_LedgeExitTop(pxSystem);
	auto* pxLedgeMove = new Vand_Move_LedgeMove(pxSystem);
	auto* pxLedgeCorner = new Vand_Move_LedgeCorner(pxSystem);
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
	// Started only by the server, when it grants a use or a revive.
	new Vand_Move_Use(pxSystem);
	new Vand_Move_ReviveBuddy(pxSystem);

	// Since the last one added is tried first, the punch at the end of this block has the highest
	// priority and the start jump the lowest: if both could start in one frame, the punch wins.
	// Moving a line here changes that. Falling is not offered; it is reached from the start jump,
	// the small fall, the in-air jump, the flung move and the melee idle.
	pxSystem->AddInitialMove(pxStartJump);
	pxSystem->AddInitialMove(pxSmallFall);
	pxSystem->AddInitialMove(pxLadderEnter);
	pxSystem->AddInitialMove(pxLadderEnterTop);
	// The ledge's jump entry is offered here and also as a follow-up. The ladder and pole jump
	// entries are follow-ups only, so another move must lead to them.
	pxSystem->AddInitialMove(pxLedgeEnterJump);
	pxSystem->AddInitialMove(pxLedgeEnterTop);
	pxSystem->AddInitialMove(pxPoleEnterBottom);
	pxSystem->AddInitialMove(pxPunch);

	// The punch chain: each blow may lead to the next while the button is still asked for.
	pxPunch->SetNextMoves({pxMeleeIdle, pxCombo2, pxPunchRunExit});
	// The same choices as the punch itself without the run exit, so leaving the punch at a run
	// does not break the chain to the second blow.
	pxPunchRunExit->SetNextMoves({pxMeleeIdle, pxCombo2});
	// The chain branches here: the third blow, the combo jump and the radial attack are
	// alternative endings. The run exit below repeats all three, so it costs the player none of
	// them.
	pxCombo2->SetNextMoves({pxMeleeIdle, pxCombo3, pxComboJump, pxRadial, pxCombo2RunExit});
	pxCombo2RunExit->SetNextMoves({pxMeleeIdle, pxCombo3, pxComboJump, pxRadial});
	// Each of the three endings leads to the melee idle alone. One full round is punch, combo 2,
	// combo 3, melee idle, and from there punch again.
	pxCombo3->SetNextMoves({pxMeleeIdle});
	pxComboJump->SetNextMoves({pxMeleeIdle});
	pxRadial->SetNextMoves({pxMeleeIdle});
	// Closes the melee loop and is also its way out, to a jump or a fall.
	pxMeleeIdle->SetNextMoves({pxPunch, pxStartJump, pxFalling});


	// Neither sliding nor jumping off is possible straight from the ground entry; the climb or the
	// rest has to come first.
	pxLadderEnter->SetNextMoves({pxLadderClimbUp, pxLadderRest, pxLadderExitTop});
	// The hub of the ladder moves: the climb, the slide, both exits and the jump off can all start
	// from here.
	pxLadderRest->SetNextMoves({pxExitJump, pxLadderClimbUp, pxLadderSlideDown, pxLadderExitTop, pxLadderExitBottom});
	// Offers what the rest offers, except the jump off and with the rest itself added. A character
	// that has just caught the ladder must therefore pass through another ladder move before it
	// can jump away.
	pxLadderEnterJump->SetNextMoves({pxLadderRest, pxLadderClimbUp, pxLadderSlideDown, pxLadderExitTop, pxLadderExitBottom});
	pxLadderClimbUp->SetNextMoves({pxExitJump, pxLadderSlideDown, pxLadderRest, pxLadderExitTop});
	// A slide does not go straight to rest or climb; it ends at the bottom, in a jump off, or in
	// the slide stop, which then leads on to those two.
	pxLadderSlideDown->SetNextMoves({pxExitJump, pxLadderExitBottom, pxLadderSlideStop});
	pxLadderSlideStop->SetNextMoves({pxExitJump, pxLadderExitBottom, pxLadderClimbUp, pxLadderRest});
	// Coming from the top, the climb and the top exit are left out, so the character does not turn
	// straight back. Both are available again once it rests.
	pxLadderEnterTop->SetNextMoves({pxLadderSlideDown, pxLadderRest, pxLadderExitBottom});
	// The bottom exit gets no list in this function, so nothing here follows it.
	pxLadderExitTop->SetNextMoves({pxExitJump});

	// The top entry does not lead to the rest directly: the path is top entry, jump entry, then
	// rest. Taking the jump entry out of this list would leave only the jump off.
	pxLedgeEnterTop->SetNextMoves({pxExitJump, pxLedgeEnterJump});
	pxLedgeEnterJump->SetNextMoves({pxExitJump, pxLedgeExitTop, pxLedgeRest});
	// From the ledge the character may let go and slide down the ladder's way.
	pxLedgeRest->SetNextMoves({pxExitJump, pxLedgeExitTop, pxLedgeMove, pxLedgeCorner, pxLadderSlideDown});
	// A move along the ledge can run on into a corner, but the corner leads back only to the rest
	// or the jump off, so two corners in a row have a rest between them.
	pxLedgeMove->SetNextMoves({pxExitJump, pxLedgeRest, pxLedgeCorner});
	pxLedgeCorner->SetNextMoves({pxExitJump, pxLedgeRest});
	pxLedgeExitTop->SetNextMoves({pxExitJump});

	// Both ways onto the pole lead to the rest alone, so every other pole move, the jump off
	// included, waits until the rest has been reached.
	pxPoleEnterBottom->SetNextMoves({pxPoleRest});
	pxPoleEnterJump->SetNextMoves({pxPoleRest});
	pxPoleRest->SetNextMoves({pxPoleClimbUp, pxPoleSlideDown, pxPoleTurnLeft, pxPoleTurnRight, pxPoleExitBottom, pxExitJump});
	pxPoleClimbUp->SetNextMoves({pxPoleRest, pxExitJump});
	pxPoleSlideDown->SetNextMoves({pxPoleExitBottom, pxExitJump, pxPoleSlideStop});
	// Unlike the ladder's slide stop, this one can go straight back into the slide.
	pxPoleSlideStop->SetNextMoves({pxPoleSlideDown, pxPoleClimbUp, pxPoleRest, pxExitJump});
	// A turn leads back to the rest and not to another turn, so turning further round the pole
	// alternates between turn and rest.
	pxPoleTurnLeft->SetNextMoves({pxPoleRest, pxExitJump});
	pxPoleTurnRight->SetNextMoves({pxPoleRest, pxExitJump});

	// The only list that names the in-air jump, and that move's own list does not repeat it.
	// Within these lists a start jump therefore allows one in-air jump, and another needs a new
	// start jump, for example after landing.
	pxStartJump->SetNextMoves({pxLand, pxLedgeEnterJump, pxLadderEnterJump, pxJumpAttack, pxFalling, pxInAirJump, pxPoleEnterJump});
	// Neither the in-air jump nor the jump attack is offered here, so a character that drops
	// without having jumped can only land, fall on or catch hold of something.
	pxSmallFall->SetNextMoves({pxLand, pxLedgeEnterJump, pxLadderEnterJump, pxFalling, pxPoleEnterJump, pxLedgeEnterTop});
	pxFalling->SetNextMoves({pxLand, pxLedgeEnterJump, pxLadderEnterJump, pxPoleEnterJump});
	pxInAirJump->SetNextMoves({pxLand, pxLedgeEnterJump, pxLadderEnterJump, pxPoleEnterJump, pxJumpAttack, pxFalling});
	// Landing leads straight into the moves that begin on the ground, so a jump can follow a
	// landing without a frame in which no move runs.
	pxLand->SetNextMoves({pxStartJump, pxLadderEnter, pxPoleEnterBottom, pxLedgeEnterTop});
	pxFlung->SetNextMoves({pxLand, pxLadderEnterJump, pxPoleEnterBottom, pxLedgeEnterJump, pxFalling});
	// Jumping off a ladder, ledge or pole continues as a start jump and so gains all of its
	// follow-ups, including the in-air jump and catching the next hold.
	pxExitJump->SetNextMoves({pxStartJump});
	// Once begun, the jump attack can only land; it catches no ladder, ledge or pole on the way
	// down.
	pxJumpAttack->SetNextMoves({pxLand});
}

// Gives moves that already exist their sound events, one row at a time. An empty span changes
// nothing, and when two rows name the same move the later one stands.
void Vand_ClientEntity_Player::SetMoveSounds(std::span<const MoveSound> axSounds)
{
	for (const MoveSound& rxSound : axSounds)
	{
		// The text must match the name the move is filed under, which need not be its class name,
		// as the pole's ground entry shows.
		Vand_Move* pxMove = m_pxMovementSystem->GetMove(Kelvo_GetHashID(rxSound.m_szMove));
		const Kelvo_Sound_Event* pxEvent = Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(rxSound.m_uEvent, false);
		// Each of these three classes is cast to separately to reach its sound field. A null move
		// fails every cast, and a move of another type matches none, so such rows are passed over
		// silently. A null event is stored like any other and replaces the earlier one.
		if (auto* pxStartJump = dynamic_cast<Vand_Move_StartJump*>(pxMove))
			pxStartJump->m_pxSoundEvent = pxEvent;
		else if (auto* pxInAirJump = dynamic_cast<Vand_Move_InAirJump*>(pxMove))
			pxInAirJump->m_pxSoundEvent = pxEvent;
		else if (auto* pxFlinch = dynamic_cast<Vand_Move_Flinch*>(pxMove))
			pxFlinch->m_pxSoundEvent = pxEvent;
	}
}
