// The jump and ladder starts that an AI-driven companion's walk sends over the message layer reach
// the companion's client moves: the walk over a jump link starts the jump to the landing point, the
// walk over a ladder link mounts the ladder round the character.
#include <algorithm>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Jump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderEnter.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_2.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Tests/Project/Vandrels/Quor/Quor_MoveTest.h"
#include "Tools/Lib/Tool_AttractorBuilder.h"

namespace
{
typedef Quor_Project_Behaviour_Shared_GetToPosition WalkTo;

// The companion's client half at the character's GUID, with a companion's move set.
class Vand_NPCWalkClimber : public Vand_ClientEntity_Actor
{
public:
	explicit Vand_NPCWalkClimber(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
	{
		SetupBuddyMoves();
	}
	void Put(const Kelvo_Vector_3& xAt) { Kelvo_Entity_Renderable::TeleportTo(xAt, Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1)); }
	Vand_Move* Move(const char* szName) const { return m_pxMovementSystem->GetMove(Kelvo_GetHashID(szName)); }
	Vand_NPC_Move_Jump* Jump() const
	{
		return static_cast<Vand_NPC_Move_Jump*>(m_pxMovementSystem->GetMove(Vand_Msg_Move_Start::kuNPCJumpID));
	}
	Vand_NPC_Move_LadderEnter* Mount() const
	{
		return static_cast<Vand_NPC_Move_LadderEnter*>(m_pxMovementSystem->GetMove(Vand_Msg_Move_Start::kuNPCLadderEnterID));
	}
};

class Vand_NPCMovesFromWalk : public Quor_MoveTest
{
protected:
	void SetUp() override
	{
		Quor_MoveTest::SetUp();
		delete m_pxTwin; // the client half is the companion's own
		m_pxTwin = nullptr;
		m_pxClimber = new Vand_NPCWalkClimber(kuSelf);
		m_pxActor->m_eCharacterType = VAND_CHARACTER_TYPE_TOVIK;
	}
	// A -- J1 == J2 -- B along +X, J1 and J2 joined by a jump or ladder link (the far side fUp higher).
	void LinkedPair(u16 usPairFlag, u16 usLinkFlag, f32 fUp)
	{
		Graph({{V(0, 0, 0), {1}, 2.0f},
			   {V(3, 0, 0), {0, 2}, 2.0f, 0, usPairFlag, {0, usLinkFlag}},
			   {V(8, -fUp, 0), {1, 3}, 2.0f, 0, usPairFlag, {usLinkFlag, 0}},
			   {V(11, -fUp, 0), {2}, 2.0f}});
	}
	// Frames until the client half runs a move (at most iFrames); the client half stands where the
	// character does.
	const Vand_Move* RunToMove(int iFrames)
	{
		for (int i = 0; i < iFrames && !m_pxClimber->GetMovementSystem()->GetCurrentMove(); ++i)
		{
			m_pxClimber->Put(Position());
			Frame();
		}
		return m_pxClimber->GetMovementSystem()->GetCurrentMove();
	}

	Vand_NPCWalkClimber* m_pxClimber = nullptr;
	std::vector<Kelvo_Attractor_Compiled> m_axNPCWalkLadders;
};
} // namespace

TEST_F(Vand_NPCMovesFromWalk, TheJumpOverAJumpLinkStartsTheJumpToTheLanding)
{
	LinkedPair(0x0100, 0x0010, 0.0f);
	Place(V(0, 0, 0));
	ASSERT_NE(Make(WalkTo::TYPE, V(11, 0, 0)), nullptr);
	const Vand_Move* pxMove = RunToMove(600);
	ASSERT_EQ(pxMove, m_pxClimber->Jump()) << (pxMove ? pxMove->GetName() : "no move");
	EXPECT_EQ(Walker().m_eState, WalkTo::JUMPING);
	EXPECT_NEAR((m_pxClimber->Jump()->m_xTargetPosition - V(8, 0, 0)).Magnitude(), 0.0f, 1e-4f) << "the landing";
	EXPECT_GT(m_pxClimber->Jump()->m_xHorizontalVelocity.x, 0.0f);
}

TEST_F(Vand_NPCMovesFromWalk, TheWalkUpALadderLinkMountsTheLadder)
{
	const u32 kuLadderType = 0xBDD14422u;
	m_axNPCWalkLadders = {Tool_AttractorBuilder::Make(43, kuLadderType, V(3, 0, 0.2f), V(3, -4, 0.2f), 1.0f)};
	Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axNPCWalkLadders.data(), u32(m_axNPCWalkLadders.size()));
	LinkedPair(0x0200, 0x0200, 4.0f);
	Place(V(0, 0, 0));
	ASSERT_NE(Make(WalkTo::TYPE, V(11, -4, 0)), nullptr);
	const Vand_Move* pxMove = RunToMove(600);
	ASSERT_EQ(pxMove, m_pxClimber->Mount()) << (pxMove ? pxMove->GetName() : "no move");
	EXPECT_EQ(Walker().m_eState, WalkTo::CLIMBING_LADDER);
	EXPECT_EQ(m_pxClimber->Mount()->m_uAttractorID, 43u);
	EXPECT_TRUE(m_pxClimber->Mount()->m_bClimbingUp) << "from the foot";
	Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(nullptr, 0);
}

// The companion's move set: the three punches in a chain, the first the only move that starts from
// idle; the heavy flinch into the knock-down chain; the jump to the landing, the mount to either climb,
// and each climb to the exit; nothing else follows anything.
TEST_F(Vand_NPCMovesFromWalk, TheCompanionsMovesAreChainedAsItsWalkNeedsThem)
{
	const Vand_Movement_System& rxMoves = *m_pxClimber->GetMovementSystem();
	const auto Named = [&](const char* szMove) -> const Vand_Move* {
		for (u32 i = 0; i < rxMoves.GetNumOwnedMoves(); ++i)
			if (std::string(rxMoves.GetOwnedMove(i)->GetName()) == szMove)
				return rxMoves.GetOwnedMove(i);
		return nullptr;
	};
	const auto Next = [&](const char* szMove) {
		const Vand_Move* pxMove = Named(szMove);
		std::vector<std::string> axNames;
		for (u32 i = 0; pxMove && i < pxMove->GetNextMoveCount(); ++i)
			axNames.push_back(pxMove->GetNextMove(i)->GetName());
		return axNames;
	};
	typedef std::vector<std::string> Names;
	const struct
	{
		const char* m_szMove;
		Names m_axNext;
	} axMoves[] = {
		{"Vand_Move_Punch", {"Vand_Move_Punch_Combo_2"}},
		{"Vand_Move_Punch_Combo_2", {"Vand_Move_Punch_Combo_3"}},
		{"Vand_Move_Punch_Combo_3", {}},
		{"Vand_Move_LightFlinch", {}},
		{"Vand_Move_MediumFlinch", {}},
		{"Vand_Move_HeavyFlinch", {"Vand_Move_KnockdownLand"}},
		{"Vand_Move_KnockdownLand", {"Vand_Move_KnockdownDazed"}},
		{"Vand_Move_KnockdownDazed", {"Vand_Move_KnockdownGetUp"}},
		{"Vand_Move_KnockdownGetUp", {}},
		{"Vand_Move_DeathVolume", {}},
		{"Vand_NPC_Move_Jump", {"Vand_NPC_Move_Land"}},
		{"Vand_NPC_Move_Land", {}},
		{"Vand_NPC_Move_LadderEnter", {"Vand_NPC_Move_LadderClimbUp", "Vand_NPC_Move_LadderClimbDown"}},
		{"Vand_NPC_Move_LadderClimbUp", {"Vand_NPC_Move_LadderExit"}},
		{"Vand_NPC_Move_LadderClimbDown", {"Vand_NPC_Move_LadderExit"}},
		{"Vand_NPC_Move_LadderExit", {}},
	};
	for (const auto& c : axMoves)
	{
		EXPECT_NE(Named(c.m_szMove), nullptr) << c.m_szMove;
		EXPECT_EQ(Next(c.m_szMove), c.m_axNext) << c.m_szMove;
	}
	EXPECT_EQ(rxMoves.GetNumOwnedMoves(), std::size(axMoves));
	std::vector<std::string> axInitial;
	for (const Kelvo_List<Vand_Move>::Node* pxNode = m_pxClimber->m_pxMovementSystem->m_xInitialMoveList.GetHead(); pxNode;
		 pxNode = pxNode->m_pxNext)
		axInitial.push_back(pxNode->m_pxObject->GetName());
	EXPECT_EQ(axInitial, std::vector<std::string>{"Vand_Move_Punch"});
	EXPECT_TRUE(static_cast<const Vand_Move_Punch*>(Named("Vand_Move_Punch"))->m_bIsBuddyAI);
	EXPECT_TRUE(static_cast<const Vand_Move_Punch_Combo_2*>(Named("Vand_Move_Punch_Combo_2"))->m_bIsBuddyAI);
	EXPECT_TRUE(static_cast<const Vand_Move_Punch_Combo_3*>(Named("Vand_Move_Punch_Combo_3"))->m_bIsBuddyAI);
}
