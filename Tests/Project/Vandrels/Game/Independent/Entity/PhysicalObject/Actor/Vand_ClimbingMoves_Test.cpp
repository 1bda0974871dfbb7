// The ladder, ledge and pole moves as their constructors make them: IDs and names, animation entries,
// flag words, attractor-move flags and the marker each holds on the attractor's axis.
#include <functional>
#include <memory>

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
#include "gtest/gtest.h"

namespace
{
typedef Vand_Move_Attractor A;
// The marker expected for each family. They are spelled out as numbers instead of being read from
// the moves, so a changed marker in a constructor fails the comparison.
constexpr u32 kuClimbingMovesLadder = 0xBDD14422u, kuClimbingMovesLedge = 0xE827A5F5u, kuClimbingMovesPole = 0xEBB341FDu;
// These come from the class under test, so the table checks which flags a move combines, not the
// bit values behind them. Renumbering a flag would pass here; adding or dropping one on a move
// would not.
constexpr u32 kuCorrect = A::kuCorrectToAttractorLine, kuOpposite = A::kuOrientationOppositeAttractor,
			  kuLock = A::kuLockCameraBehindPlayer;

// What one move should look like straight after construction. The rows are filled by position, and
// five of the fields are u32, so two swapped numbers still compile and show up only as failed
// expectations.
struct Row
{
	// Serves three purposes: it is compared with GetName(), hashed when the row gives no ID, and
	// printed as the trace of a failure.
	const char* m_szName;
	// Returns a new object on each call, and the caller owns it.
	std::function<Vand_Move_Attractor*()> m_pfnMake;
	// A number is needed wherever the ID is not the hash of the reported name.
	// Vand_Move_Pole_ClimbUp, for example, reports that name but is identified by the hash of
	// "Vand_Move_PoleClimbUp", without the second underscore.
	u32 m_uID; // 0: the hash of the name
	u32 m_uAnim;
	// The whole word is compared, so an unexpected extra bit fails as surely as a missing one.
	// LadderRest and LadderClimbUp differ by 0x60000000 alone (0xF1138000 against 0x91138000).
	u32 m_uFlags;
	u32 m_uAttractorFlags;
	// 0 where the constructor sets no marker, as for LadderEnterTop.
	u32 m_uMarker;
};

// Wraps construction in a function so that the table can hold different classes in one column. T
// must derive from Vand_Move_Attractor and be constructible from a single null pointer, which also
// means its constructor has to get by without what that pointer would give it.
// Vand_Move_Pole_EnterBottom takes its ID as a second argument, so its row writes its own lambda.
template <class T> std::function<Vand_Move_Attractor*()> Make()
{
	return [] { return new T(nullptr); };
}
} // namespace

// Runs one set of comparisons over a table, so covering another move means adding a row. Nothing
// is started or updated: the values are those the constructors leave behind.
TEST(Vand_ClimbingMoves, AreBuiltAsTheirTablesGiveThem)
{
	// Some rows look like slips but are intended. LedgeEnterWallClimb reports "Unknown move", so
	// its ID must be given explicitly; apart from name and ID it expects the same values as
	// LedgeEnterJump. The pole rows carry no camera lock, LedgeRest faces against the attractor
	// without correcting to its line, and LedgeMove does both.
	const Row axRows[] = {
		{"Vand_Move_LadderEnter", Make<Vand_Move_LadderEnter>(), 0x21B9C33Du, 76, 0x93038000u, kuCorrect | kuLock, kuClimbingMovesLadder},
		{"Vand_Move_LadderEnterJump", Make<Vand_Move_LadderEnterJump>(), 0, 73, 0x91138000u, kuCorrect | kuLock, kuClimbingMovesLadder},
		{"Vand_Move_LadderRest", Make<Vand_Move_LadderRest>(), 0xA9EB0ACDu, 73, 0xF1138000u, kuCorrect | kuLock, kuClimbingMovesLadder},
		{"Vand_Move_LadderClimbUp", Make<Vand_Move_LadderClimbUp>(), 0x998287B5u, 83, 0x91138000u, kuCorrect | kuLock, kuClimbingMovesLadder},
		{"Vand_Move_LadderSlideDown", Make<Vand_Move_LadderSlideDown>(), 0x6C0D3338u, 84, 0xF1138000u, kuCorrect | kuLock, kuClimbingMovesLadder},
		{"Vand_Move_LadderSlideStop", Make<Vand_Move_LadderSlideStop>(), 0, 85, 0x910B8000u, kuCorrect | kuLock, kuClimbingMovesLadder},
		{"Vand_Move_LadderExitBottom", Make<Vand_Move_LadderExitBottom>(), 0xFF811B02u, 80, 0xD1038080u, kuCorrect | kuLock, kuClimbingMovesLadder},
		{"Vand_Move_LadderExitTop", Make<Vand_Move_LadderExitTop>(), 0, 79, 0xB1038000u, kuLock, kuClimbingMovesLadder},
		{"Vand_Move_LadderEnterTop", Make<Vand_Move_LadderEnterTop>(), 0, 77, 0x91038000u, 0, 0},
		{"Vand_Move_LedgeEnterJump", Make<Vand_Move_LedgeEnterJump>(), 0, 107, 0x83038000u, kuLock, kuClimbingMovesLedge},
		{"Vand_Move_LedgeEnterTop", Make<Vand_Move_LedgeEnterTop>(), 0, 12, 0xB1038000u, kuLock, kuClimbingMovesLedge},
		{"Unknown move", Make<Vand_Move_LedgeEnterWallClimb>(), Kelvo_GetHashID("Vand_Move_LedgeEnterWallClimb"), 107, 0x83038000u,
		 kuLock, kuClimbingMovesLedge},
		{"Vand_Move_LedgeRest", Make<Vand_Move_LedgeRest>(), 0, 101, 0xF1138000u, kuOpposite | kuLock, kuClimbingMovesLedge},
		{"Vand_Move_LedgeExitTop", Make<Vand_Move_LedgeExitTop>(), 0, 108, 0xB1038000u, kuLock, kuClimbingMovesLedge},
		{"Vand_Move_LedgeMove", Make<Vand_Move_LedgeMove>(), 0, 111, 0xF1138000u, kuCorrect | kuOpposite | kuLock, kuClimbingMovesLedge},
		{"Vand_Move_LedgeCorner", Make<Vand_Move_LedgeCorner>(), 0, 113, 0x91038000u, kuLock, kuClimbingMovesLedge},
		{"Vand_Move_Pole_EnterBottom",
		 [] { return new Vand_Move_Pole_EnterBottom(nullptr, Kelvo_GetHashID("Vand_Move_PoleEnterBottom")); },
		 Kelvo_GetHashID("Vand_Move_PoleEnterBottom"), 91, 0x910B8000u, 0, kuClimbingMovesPole},
		{"Vand_Move_Pole_EnterJump", Make<Vand_Move_Pole_EnterJump>(), Kelvo_GetHashID("Vand_Move_PoleEnterJump"), 92, 0x910B8000u,
		 0, kuClimbingMovesPole},
		{"Vand_Move_Pole_Rest", Make<Vand_Move_Pole_Rest>(), 0x0F4D0A1Cu, 86, 0xF1138000u, kuCorrect, kuClimbingMovesPole},
		{"Vand_Move_Pole_ClimbUp", Make<Vand_Move_Pole_ClimbUp>(), Kelvo_GetHashID("Vand_Move_PoleClimbUp"), 96, 0xF1138000u,
		 kuCorrect, kuClimbingMovesPole},
		{"Vand_Move_Pole_SlideDown", Make<Vand_Move_Pole_SlideDown>(), Kelvo_GetHashID("Vand_Move_PoleSlideDown"), 99, 0xF1138000u,
		 kuCorrect, kuClimbingMovesPole},
		{"Vand_Move_Pole_SlideStop", Make<Vand_Move_Pole_SlideStop>(), Kelvo_GetHashID("Vand_Move_PoleSlideStop"), 100, 0xF1038000u,
		 kuCorrect, kuClimbingMovesPole},
		{"Vand_Move_Pole_TurnLeft", Make<Vand_Move_Pole_TurnLeft>(), Kelvo_GetHashID("Vand_Move_PoleTurnLeft"), 97, 0xB1038000u,
		 kuCorrect, kuClimbingMovesPole},
		{"Vand_Move_Pole_TurnRight", Make<Vand_Move_Pole_TurnRight>(), Kelvo_GetHashID("Vand_Move_PoleTurnRight"), 98, 0xB1038000u,
		 kuCorrect, kuClimbingMovesPole},
		{"Vand_Move_Pole_ExitBottom", Make<Vand_Move_Pole_ExitBottom>(), Kelvo_GetHashID("Vand_Move_PoleExitBottom"), 93, 0x51038080u,
		 0, kuClimbingMovesPole},
	};
	// The checks are EXPECT, not ASSERT, so a wrong value in one row does not hide the rest of
	// that row or the rows after it.
	for (const Row& rxRow : axRows)
	{
		// The checks below are the same lines for each row, so without the trace a failure would
		// not tell which move it belongs to.
		SCOPED_TRACE(rxRow.m_szName);
		// Takes ownership of the new move and frees it at the end of the row, through the base
		// class pointer.
		std::unique_ptr<Vand_Move_Attractor> pxMove(rxRow.m_pfnMake());
		// LadderEnter gives 0x21B9C33D and is compared with that; LadderEnterJump gives 0, so its
		// expected ID is the hash of "Vand_Move_LadderEnterJump".
		EXPECT_EQ(pxMove->GetHash(), rxRow.m_uID ? rxRow.m_uID : Kelvo_GetHashID(rxRow.m_szName));
		// Compares the characters; EXPECT_EQ would compare the two pointers.
		EXPECT_STREQ(pxMove->GetName(), rxRow.m_szName);
		EXPECT_EQ(pxMove->m_uAnimID, rxRow.m_uAnim);
		// The streamed value adds the actual word in hexadecimal to a failure, where it can be
		// matched against the table by eye.
		EXPECT_EQ(pxMove->m_uAllMoveFlags, rxRow.m_uFlags) << std::hex << pxMove->m_uAllMoveFlags;
		EXPECT_EQ(pxMove->m_uAttractorMoveFlags, rxRow.m_uAttractorFlags) << std::hex << pxMove->m_uAttractorMoveFlags;
		EXPECT_EQ(pxMove->m_uOffsetMarkerID, rxRow.m_uMarker);
	}
	// The mount and the catch from a jump play with root motion and velocity, moved on at 30 a second;
	// the ladder mounts walk at 4, the climb starts its loop without a tween.
	Vand_Move_Pole_EnterJump xPoleJump(nullptr);
	// Two bits make up this word, 0x01000000 and 0x00400000. The table has no column for animation
	// flags, speed or tween time, so these are checked on separate objects.
	EXPECT_EQ(xPoleJump.m_uAnimFlags, 0x01400000u);
	// Exact comparison of floats works here because 30, 4 and 0 have exact representations and are
	// read back without arithmetic.
	EXPECT_EQ(xPoleJump.m_fMovementSpeed, 30.0f);
	EXPECT_EQ(Vand_Move_LadderEnterJump(nullptr).m_fMovementSpeed, 4.0f);
	EXPECT_EQ(Vand_Move_LadderClimbUp(nullptr).m_fAnimTweenInDuration, 0.0f);
}
