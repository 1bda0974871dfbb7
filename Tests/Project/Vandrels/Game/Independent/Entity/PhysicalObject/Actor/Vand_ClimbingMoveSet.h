/*
 * Sets up a player's moves and searches for them in one step. The public constructor runs the
 * player's own setup first, then hands the movement system to the private constructor, which scans
 * its list of moves once for each pointer it fills. The pointers are borrowed: nothing here
 * deletes a move, so a set must not be used after the moves or their player are gone. A class that
 * the graph does not contain leaves its pointer null, and no error is raised at that point.
 */
#pragma once
// The climbing moves of a player's default move graph: the player builds its graph (every move it
// shares with the other playable characters, the initial moves and the follow-ups), and the ladder,
// ledge and pole moves, the attractor exit jump and the take-off are found in it by class, for tests
// and benchmarks that drive or inspect them.
#include <typeinfo>

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor_ExitJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_StartJump.h"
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


// A plain bundle of pointers with no state of its own. Copying it copies the pointers, and both
// copies then refer to the same moves. A test that starts a move through the set changes the very
// object the movement system runs, which is why a pointer from here can be compared with
// GetCurrentMove().
struct Vand_ClimbingMoveSet
{
	// Builds the player's default move graph on its movement system and finds the moves in it.
	explicit Vand_ClimbingMoveSet(Vand_ClientEntity_Player& rxPlayer) : Vand_ClimbingMoveSet(Built(rxPlayer), 0) {}

	// The move of exactly that class made against the system, or null.
	template <class T>
	static T* Find(const Vand_Movement_System& s)
	{
		// The scan goes in index order and stops at the first match, so a second move of the same
		// class would not be reached. The null test has to come before typeid, because typeid on a
		// dereferenced null pointer throws std::bad_typeid. Comparing typeid instead of using
		// dynamic_cast keeps a class derived from T from being taken for T, and once the types are
		// equal the static_cast is exact.
		for (u32 i = 0; i < s.GetNumOwnedMoves(); ++i)
			if (Vand_Move* pxMove = s.GetOwnedMove(i); pxMove && typeid(*pxMove) == typeid(T))
				return static_cast<T*>(pxMove);
		// Reached when the list is empty or holds no move of class T; the caller has to be ready
		// for null.
		return nullptr;
	}

	// Each pointer comes from its own search, so the order of the fields carries no meaning.
	// Members are initialised in the order declared here, whatever the constructor's list says, so
	// keep the two in step when adding a move. A new field also needs its own Find entry, or it
	// stays uninitialised.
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
	// Shared by the three families: a jump off a ladder, a ledge or a pole goes through this one
	// move.
	Vand_Move_Attractor_ExitJump* m_pxExitJump;
	// The ordinary jump start, which follows the exit jump and is not tied to an attractor.
	Vand_Move_StartJump* m_pxTakeOff;

private:
	// Exists so that the setup can run inside the argument of the delegating constructor, which is
	// evaluated before any member is initialised and so before the first Find.
	static const Vand_Movement_System& Built(Vand_ClientEntity_Player& rxPlayer)
	{
		// Has to come before the searches, which would otherwise miss the moves it adds. Building
		// a second set for the same player runs it again.
		rxPlayer.SetupDefaultMoves();
		// Dereferenced without a check, so the player needs its movement system by now.
		// Vand_ClimbingTestPlayer creates one just before it builds its set.
		return *rxPlayer.m_pxMovementSystem;
	}
	// The unnamed int is not used; it gives this constructor a signature of its own for the public
	// one to delegate to. Taking the system as const still yields moves that can be changed, since
	// only the list is read here.
	Vand_ClimbingMoveSet(const Vand_Movement_System& s, int)
		: m_pxLadderEnter(Find<Vand_Move_LadderEnter>(s)),
		  m_pxLadderEnterJump(Find<Vand_Move_LadderEnterJump>(s)),
		  m_pxLadderEnterTop(Find<Vand_Move_LadderEnterTop>(s)),
		  m_pxLadderRest(Find<Vand_Move_LadderRest>(s)),
		  m_pxLadderClimbUp(Find<Vand_Move_LadderClimbUp>(s)),
		  m_pxLadderSlideDown(Find<Vand_Move_LadderSlideDown>(s)),
		  m_pxLadderSlideStop(Find<Vand_Move_LadderSlideStop>(s)),
		  m_pxLadderExitBottom(Find<Vand_Move_LadderExitBottom>(s)),
		  m_pxLadderExitTop(Find<Vand_Move_LadderExitTop>(s)),
		  m_pxLedgeEnterJump(Find<Vand_Move_LedgeEnterJump>(s)),
		  m_pxLedgeEnterTop(Find<Vand_Move_LedgeEnterTop>(s)),
		  m_pxLedgeRest(Find<Vand_Move_LedgeRest>(s)),
		  m_pxLedgeExitTop(Find<Vand_Move_LedgeExitTop>(s)),
		  m_pxLedgeMove(Find<Vand_Move_LedgeMove>(s)),
		  m_pxLedgeCorner(Find<Vand_Move_LedgeCorner>(s)),
		  m_pxPoleEnterBottom(Find<Vand_Move_Pole_EnterBottom>(s)),
		  m_pxPoleEnterJump(Find<Vand_Move_Pole_EnterJump>(s)),
		  m_pxPoleRest(Find<Vand_Move_Pole_Rest>(s)),
		  m_pxPoleClimbUp(Find<Vand_Move_Pole_ClimbUp>(s)),
		  m_pxPoleSlideDown(Find<Vand_Move_Pole_SlideDown>(s)),
		  m_pxPoleSlideStop(Find<Vand_Move_Pole_SlideStop>(s)),
		  m_pxPoleTurnLeft(Find<Vand_Move_Pole_TurnLeft>(s)),
		  m_pxPoleTurnRight(Find<Vand_Move_Pole_TurnRight>(s)),
		  m_pxPoleExitBottom(Find<Vand_Move_Pole_ExitBottom>(s)),
		  m_pxExitJump(Find<Vand_Move_Attractor_ExitJump>(s)),
		  m_pxTakeOff(Find<Vand_Move_StartJump>(s))
	{
	}
};
