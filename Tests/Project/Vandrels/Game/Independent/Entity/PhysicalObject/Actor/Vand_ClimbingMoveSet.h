#pragma once
// The climbing moves of a player's move set, made against its movement system and wired with the
// follow-up lists the player's move-set builder gives them (the builders come with the characters):
// ladders, ledges (without the second character's wall climb) and poles, the mounts and catches entered
// as initial moves. The attractor exit jump, when given, leads the lists it belongs to.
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
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

struct Vand_ClimbingMoveSet
{
	explicit Vand_ClimbingMoveSet(Vand_Movement_System* s, Vand_Move* pxExitJump = nullptr)
		: m_pxLadderEnter(new Vand_Move_LadderEnter(s)), m_pxLadderEnterJump(new Vand_Move_LadderEnterJump(s)),
		  m_pxLadderEnterTop(new Vand_Move_LadderEnterTop(s)), m_pxLadderRest(new Vand_Move_LadderRest(s)),
		  m_pxLadderClimbUp(new Vand_Move_LadderClimbUp(s)), m_pxLadderSlideDown(new Vand_Move_LadderSlideDown(s)),
		  m_pxLadderSlideStop(new Vand_Move_LadderSlideStop(s)), m_pxLadderExitBottom(new Vand_Move_LadderExitBottom(s)),
		  m_pxLadderExitTop(new Vand_Move_LadderExitTop(s)), m_pxLedgeEnterJump(new Vand_Move_LedgeEnterJump(s)),
		  m_pxLedgeEnterTop(new Vand_Move_LedgeEnterTop(s)), m_pxLedgeRest(new Vand_Move_LedgeRest(s)),
		  m_pxLedgeExitTop(new Vand_Move_LedgeExitTop(s)), m_pxLedgeMove(new Vand_Move_LedgeMove(s)),
		  m_pxLedgeCorner(new Vand_Move_LedgeCorner(s)),
		  m_pxPoleEnterBottom(new Vand_Move_Pole_EnterBottom(s, Kelvo_GetHashID("Vand_Move_PoleEnterBottom"))),
		  m_pxPoleEnterJump(new Vand_Move_Pole_EnterJump(s)), m_pxPoleRest(new Vand_Move_Pole_Rest(s)),
		  m_pxPoleClimbUp(new Vand_Move_Pole_ClimbUp(s)), m_pxPoleSlideDown(new Vand_Move_Pole_SlideDown(s)),
		  m_pxPoleSlideStop(new Vand_Move_Pole_SlideStop(s)), m_pxPoleTurnLeft(new Vand_Move_Pole_TurnLeft(s)),
		  m_pxPoleTurnRight(new Vand_Move_Pole_TurnRight(s)), m_pxPoleExitBottom(new Vand_Move_Pole_ExitBottom(s))
	{
		Vand_Move* j = pxExitJump;
		// A list with the exit jump leading it, or without it when there is none.
		auto Wire = [j](Vand_Move* pxMove, std::initializer_list<Vand_Move*> axWithJump, std::initializer_list<Vand_Move*> axWithout) {
			pxMove->SetNextMoves(j ? axWithJump : axWithout);
		};
		m_pxLadderEnter->SetNextMoves({m_pxLadderClimbUp, m_pxLadderRest, m_pxLadderExitTop});
		m_pxLadderEnterJump->SetNextMoves(
			{m_pxLadderRest, m_pxLadderClimbUp, m_pxLadderSlideDown, m_pxLadderExitTop, m_pxLadderExitBottom});
		m_pxLadderEnterTop->SetNextMoves({m_pxLadderSlideDown, m_pxLadderRest, m_pxLadderExitBottom});
		Wire(m_pxLadderRest, {j, m_pxLadderClimbUp, m_pxLadderSlideDown, m_pxLadderExitTop, m_pxLadderExitBottom},
			 {m_pxLadderClimbUp, m_pxLadderSlideDown, m_pxLadderExitTop, m_pxLadderExitBottom});
		Wire(m_pxLadderClimbUp, {j, m_pxLadderSlideDown, m_pxLadderRest, m_pxLadderExitTop},
			 {m_pxLadderSlideDown, m_pxLadderRest, m_pxLadderExitTop});
		Wire(m_pxLadderSlideDown, {j, m_pxLadderExitBottom, m_pxLadderSlideStop}, {m_pxLadderExitBottom, m_pxLadderSlideStop});
		Wire(m_pxLadderSlideStop, {j, m_pxLadderExitBottom, m_pxLadderClimbUp, m_pxLadderRest},
			 {m_pxLadderExitBottom, m_pxLadderClimbUp, m_pxLadderRest});
		if (j)
			m_pxLadderExitTop->SetNextMoves({j});

		Wire(m_pxLedgeEnterTop, {j, m_pxLedgeEnterJump}, {m_pxLedgeEnterJump});
		Wire(m_pxLedgeEnterJump, {j, m_pxLedgeExitTop, m_pxLedgeRest}, {m_pxLedgeExitTop, m_pxLedgeRest});
		Wire(m_pxLedgeRest, {j, m_pxLedgeExitTop, m_pxLedgeMove, m_pxLedgeCorner, m_pxLadderSlideDown},
			 {m_pxLedgeExitTop, m_pxLedgeMove, m_pxLedgeCorner, m_pxLadderSlideDown});
		Wire(m_pxLedgeMove, {j, m_pxLedgeRest, m_pxLedgeCorner}, {m_pxLedgeRest, m_pxLedgeCorner});
		Wire(m_pxLedgeCorner, {j, m_pxLedgeRest}, {m_pxLedgeRest});
		if (j)
			m_pxLedgeExitTop->SetNextMoves({j});

		m_pxPoleEnterBottom->SetNextMoves({m_pxPoleRest});
		m_pxPoleEnterJump->SetNextMoves({m_pxPoleRest});
		Wire(m_pxPoleRest, {m_pxPoleClimbUp, m_pxPoleSlideDown, m_pxPoleTurnLeft, m_pxPoleTurnRight, m_pxPoleExitBottom, j},
			 {m_pxPoleClimbUp, m_pxPoleSlideDown, m_pxPoleTurnLeft, m_pxPoleTurnRight, m_pxPoleExitBottom});
		Wire(m_pxPoleClimbUp, {m_pxPoleRest, j}, {m_pxPoleRest});
		Wire(m_pxPoleSlideDown, {m_pxPoleExitBottom, j, m_pxPoleSlideStop}, {m_pxPoleExitBottom, m_pxPoleSlideStop});
		Wire(m_pxPoleSlideStop, {m_pxPoleSlideDown, m_pxPoleClimbUp, m_pxPoleRest, j},
			 {m_pxPoleSlideDown, m_pxPoleClimbUp, m_pxPoleRest});
		Wire(m_pxPoleTurnLeft, {m_pxPoleRest, j}, {m_pxPoleRest});
		Wire(m_pxPoleTurnRight, {m_pxPoleRest, j}, {m_pxPoleRest});

		// Tested newest first while no move runs.
		for (Vand_Move* pxInitial : {static_cast<Vand_Move*>(m_pxPoleEnterBottom), static_cast<Vand_Move*>(m_pxLedgeEnterTop),
									 static_cast<Vand_Move*>(m_pxLedgeEnterJump), static_cast<Vand_Move*>(m_pxLadderEnterTop),
									 static_cast<Vand_Move*>(m_pxLadderEnter)})
			s->AddInitialMove(pxInitial);
	}

	Vand_Move_LadderEnter* m_pxLadderEnter;
	Vand_Move_LadderEnterJump* m_pxLadderEnterJump;
	Vand_Move_LadderEnterTop* m_pxLadderEnterTop;
	Vand_Move_LadderRest* m_pxLadderRest;
	Vand_Move_LadderClimbUp* m_pxLadderClimbUp;
	Vand_Move_LadderSlideDown* m_pxLadderSlideDown;
	Vand_Move_LadderSlideStop* m_pxLadderSlideStop;
	Vand_Move_LadderExitBottom* m_pxLadderExitBottom;
	Vand_Move_LadderExitTop* m_pxLadderExitTop;
	Vand_Move_LedgeEnterJump* m_pxLedgeEnterJump;
	Vand_Move_LedgeEnterTop* m_pxLedgeEnterTop;
	Vand_Move_LedgeRest* m_pxLedgeRest;
	Vand_Move_LedgeExitTop* m_pxLedgeExitTop;
	Vand_Move_LedgeMove* m_pxLedgeMove;
	Vand_Move_LedgeCorner* m_pxLedgeCorner;
	Vand_Move_Pole_EnterBottom* m_pxPoleEnterBottom;
	Vand_Move_Pole_EnterJump* m_pxPoleEnterJump;
	Vand_Move_Pole_Rest* m_pxPoleRest;
	Vand_Move_Pole_ClimbUp* m_pxPoleClimbUp;
	Vand_Move_Pole_SlideDown* m_pxPoleSlideDown;
	Vand_Move_Pole_SlideStop* m_pxPoleSlideStop;
	Vand_Move_Pole_TurnLeft* m_pxPoleTurnLeft;
	Vand_Move_Pole_TurnRight* m_pxPoleTurnRight;
	Vand_Move_Pole_ExitBottom* m_pxPoleExitBottom;
};
