// The playable characters' default move graph: the moves it makes and the IDs they are filed under,
// the initial moves, every follow-up list, the moves only a start message reaches, and which move wins
// when two could start in one frame.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_EnterBottom.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_EnterJump.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"
#include "Tools/Lib/Tool_CharacterFixture.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Vand_ClientEntity_Player P;
constexpr u32 kuPlayer = 2000;

// The fifty moves in the order the graph makes them.
const std::vector<std::string> kaxMoves = {
	"StartJump", "Land", "SmallFall", "Falling", "InAirJump", "Flung", "Attractor_ExitJump", "JumpAttack", "Punch",
	"Punch_RunExit", "Punch_Combo_2", "Punch_Combo_2_RunExit", "Punch_Combo_3", "Punch_Combo_Jump", "Radial_Attack",
	"Melee_Idle", "GoBerserk", "LightFlinch", "MediumFlinch", "HeavyFlinch", "KnockdownLand", "KnockdownDazed",
	"KnockdownGetUp", "DeathVolume", "LadderEnter", "LadderRest", "LadderClimbUp", "LadderSlideDown", "LadderSlideStop",
	"LadderExitBottom", "LadderExitTop", "LadderEnterTop", "LadderEnterJump", "LedgeEnterTop", "LedgeEnterJump",
	"LedgeRest", "LedgeExitTop", "LedgeMove", "LedgeCorner", "Pole_EnterBottom", "Pole_EnterJump", "Pole_Rest",
	"Pole_ClimbUp", "Pole_SlideDown", "Pole_SlideStop", "Pole_TurnLeft", "Pole_TurnRight", "Pole_ExitBottom", "Use",
	"ReviveBuddy"};

// The ID a move is filed under, written out independently of the movement system's name table.
u32 ExpectedID(const std::string& xShort)
{
	static const std::map<std::string, u32> s_axFixed = {
		{"LadderEnter", 0x21B9C33Du},	  {"LadderRest", 0xA9EB0ACDu},		  {"LadderClimbUp", 0x998287B5u},
		{"LadderSlideDown", 0x6C0D3338u}, {"LadderExitBottom", 0xFF811B02u},
	};
	if (auto it = s_axFixed.find(xShort); it != s_axFixed.end())
		return it->second;
	for (const char* szJump : {"StartJump", "Land", "Falling", "InAirJump"})
		if (xShort == szJump)
			return Kelvo_GetHashID(("Vand_Jorv_Move_" + xShort).c_str());
	if (xShort.rfind("Pole_", 0) == 0)
		return Kelvo_GetHashID(("Vand_Move_Pole" + xShort.substr(5)).c_str());
	return Kelvo_GetHashID(("Vand_Move_" + xShort).c_str());
}

std::string Short(const Vand_Move* pxMove)
{
	const std::string xName = pxMove ? pxMove->GetName() : "-";
	return xName.rfind("Vand_Move_", 0) == 0 ? xName.substr(10) : xName;
}

class Player : public Vand_ClientEntity_Player
{
public:
	explicit Player(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK)
	{
		m_bClientControlsShapeSkinAndAnim = true;
		m_pxMovementSystem = new Vand_Movement_System(this);
		SetupDefaultMoves();
	}
	Vand_Movement_System& Moves() { return *m_pxMovementSystem; }
	// The short names of the graph's moves in the order made; the flung move is not in the name
	// table, so it is told by its ID.
	std::vector<std::string> Made() const
	{
		std::vector<std::string> ax;
		for (u32 i = 0; i < m_pxMovementSystem->GetNumOwnedMoves(); ++i)
			ax.push_back(Name(m_pxMovementSystem->GetOwnedMove(i)));
		return ax;
	}
	static std::string Name(const Vand_Move* pxMove)
	{
		return pxMove && pxMove->GetHash() == Kelvo_GetHashID("Vand_Move_Flung") ? "Flung" : Short(pxMove);
	}
	std::string Current() const { return Name(m_pxMovementSystem->GetCurrentMove()); }
};

class Vand_ClientPlayerMoveGraph : public Vand_MoveTest
{
protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		Tool_ChunkWriter xFile;
		Tool_CharacterFixture::Write(xFile);
		m_xLoad.Load(xFile);
		Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
	}
	// The player standing on the floor at the origin with the fixture's model and table and an actor body.
	Player* MakePlayer()
	{
		auto* pxPlayer = new Player(kuPlayer);
		pxPlayer->SetSkin(Kelvo_GetHashID(Tool_CharacterFixture::kszSkin));
		pxPlayer->m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID(Tool_CharacterFixture::kszTable));
		EXPECT_NE(pxPlayer->m_pxAnimTable, nullptr);
		pxPlayer->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		pxPlayer->m_pxDynamicObject->m_pxRigidBodyInstance->m_bIsInContactWithFloor = true;
		return pxPlayer;
	}
	// The requests of this frame; the body stands still, as after a landing.
	static void Request(Player& rxPlayer, bool bJump, bool bPunch)
	{
		rxPlayer.m_pxDynamicObject->SetActorJumpVelocity(V(0, 0, 0));
		rxPlayer.SetActorFlag(Vand_ClientEntity_Actor::kuJumpRequested, bJump);
		rxPlayer.SetPlayerFlag(P::kuPlayerPunch1Requested, bPunch);
	}

	Test_HierarchyLoad m_xLoad;
};
} // namespace

// The fifty moves are made in their order, each filed under the movement system's ID for it (the jumps
// under the second character's names, the pole moves without the underscore after "Pole", five ladder
// moves under fixed IDs) and named by the system's table; the flung move alone is not in the table.
TEST_F(Vand_ClientPlayerMoveGraph, MakesEveryMoveInOrderUnderItsTableID)
{
	Player* pxPlayer = MakePlayer();
	Vand_Movement_System& rxMoves = pxPlayer->Moves();
	ASSERT_EQ(rxMoves.GetNumOwnedMoves(), 50u);
	EXPECT_EQ(pxPlayer->Made(), kaxMoves);
	for (u32 i = 0; i < 50; ++i)
	{
		const std::string& xName = kaxMoves[i];
		SCOPED_TRACE(xName);
		const Vand_Move* pxMove = rxMoves.GetOwnedMove(i);
		EXPECT_EQ(pxMove->GetHash(), ExpectedID(xName));
		EXPECT_EQ(rxMoves.GetMove(ExpectedID(xName)), pxMove) << "registered";
		EXPECT_EQ(pxMove->m_pxParentSystem, &rxMoves);
		EXPECT_STREQ(Vand_Movement_System::GetMoveNameFromHash(pxMove->GetHash()),
					 xName == "Flung" ? "Unknown move" : ("Vand_Move_" + xName).c_str());
	}
	// The ground mount is its own class under the pole spelling; the jump catch derives from it.
	const Vand_Move* pxMount = rxMoves.GetMove(Kelvo_GetHashID("Vand_Move_PoleEnterBottom"));
	EXPECT_NE(dynamic_cast<const Vand_Move_Pole_EnterBottom*>(pxMount), nullptr);
	EXPECT_EQ(dynamic_cast<const Vand_Move_Pole_EnterJump*>(pxMount), nullptr);
	EXPECT_EQ(rxMoves.GetMove(Kelvo_GetHashID("Vand_Move_Pole_EnterBottom")), nullptr);
}

// The eight initial moves are added in their order, so the system tries them newest first: the punch,
// then the pole, ledge and ladder mounts, the small fall and last the jump.
TEST_F(Vand_ClientPlayerMoveGraph, AddsTheEightInitialMovesInOrder)
{
	Player* pxPlayer = MakePlayer();
	std::vector<std::string> axTried;
	for (const Kelvo_List<Vand_Move>::Node* pxNode = pxPlayer->Moves().m_xInitialMoveList.GetHead(); pxNode;
		 pxNode = pxNode->m_pxNext)
		axTried.push_back(Player::Name(pxNode->m_pxObject));
	EXPECT_EQ(axTried, (std::vector<std::string>{"Punch", "Pole_EnterBottom", "LedgeEnterTop", "LedgeEnterJump",
												 "LadderEnterTop", "LadderEnter", "SmallFall", "StartJump"}));
}

// Every move's follow-ups in their order; the moves without a list have none. Eight moves stand in no
// list and are no initial move, so that only a start message reaches them: the flung move, the
// flinches, going berserk, the death volume, the use and the revive.
TEST_F(Vand_ClientPlayerMoveGraph, SetsEveryFollowUpListInOrder)
{
	typedef std::vector<std::string> L;
	const std::map<std::string, L> axLists = {
		{"Punch", {"Melee_Idle", "Punch_Combo_2", "Punch_RunExit"}},
		{"Punch_RunExit", {"Melee_Idle", "Punch_Combo_2"}},
		{"Punch_Combo_2", {"Melee_Idle", "Punch_Combo_3", "Punch_Combo_Jump", "Radial_Attack", "Punch_Combo_2_RunExit"}},
		{"Punch_Combo_2_RunExit", {"Melee_Idle", "Punch_Combo_3", "Punch_Combo_Jump", "Radial_Attack"}},
		{"Punch_Combo_3", {"Melee_Idle"}},
		{"Punch_Combo_Jump", {"Melee_Idle"}},
		{"Radial_Attack", {"Melee_Idle"}},
		{"Melee_Idle", {"Punch", "StartJump", "Falling"}},
		{"HeavyFlinch", {"KnockdownLand"}},
		{"KnockdownLand", {"KnockdownDazed"}},
		{"KnockdownDazed", {"KnockdownGetUp"}},
		{"LadderEnter", {"LadderClimbUp", "LadderRest", "LadderExitTop"}},
		{"LadderRest", {"Attractor_ExitJump", "LadderClimbUp", "LadderSlideDown", "LadderExitTop", "LadderExitBottom"}},
		{"LadderEnterJump", {"LadderRest", "LadderClimbUp", "LadderSlideDown", "LadderExitTop", "LadderExitBottom"}},
		{"LadderClimbUp", {"Attractor_ExitJump", "LadderSlideDown", "LadderRest", "LadderExitTop"}},
		{"LadderSlideDown", {"Attractor_ExitJump", "LadderExitBottom", "LadderSlideStop"}},
		{"LadderSlideStop", {"Attractor_ExitJump", "LadderExitBottom", "LadderClimbUp", "LadderRest"}},
		{"LadderEnterTop", {"LadderSlideDown", "LadderRest", "LadderExitBottom"}},
		{"LadderExitTop", {"Attractor_ExitJump"}},
		{"LedgeEnterTop", {"Attractor_ExitJump", "LedgeEnterJump"}},
		{"LedgeEnterJump", {"Attractor_ExitJump", "LedgeExitTop", "LedgeRest"}},
		{"LedgeRest", {"Attractor_ExitJump", "LedgeExitTop", "LedgeMove", "LedgeCorner", "LadderSlideDown"}},
		{"LedgeMove", {"Attractor_ExitJump", "LedgeRest", "LedgeCorner"}},
		{"LedgeCorner", {"Attractor_ExitJump", "LedgeRest"}},
		{"LedgeExitTop", {"Attractor_ExitJump"}},
		{"Pole_EnterBottom", {"Pole_Rest"}},
		{"Pole_EnterJump", {"Pole_Rest"}},
		{"Pole_Rest", {"Pole_ClimbUp", "Pole_SlideDown", "Pole_TurnLeft", "Pole_TurnRight", "Pole_ExitBottom", "Attractor_ExitJump"}},
		{"Pole_ClimbUp", {"Pole_Rest", "Attractor_ExitJump"}},
		{"Pole_SlideDown", {"Pole_ExitBottom", "Attractor_ExitJump", "Pole_SlideStop"}},
		{"Pole_SlideStop", {"Pole_SlideDown", "Pole_ClimbUp", "Pole_Rest", "Attractor_ExitJump"}},
		{"Pole_TurnLeft", {"Pole_Rest", "Attractor_ExitJump"}},
		{"Pole_TurnRight", {"Pole_Rest", "Attractor_ExitJump"}},
		{"StartJump", {"Land", "LedgeEnterJump", "LadderEnterJump", "JumpAttack", "Falling", "InAirJump", "Pole_EnterJump"}},
		{"SmallFall", {"Land", "LedgeEnterJump", "LadderEnterJump", "Falling", "Pole_EnterJump", "LedgeEnterTop"}},
		{"Falling", {"Land", "LedgeEnterJump", "LadderEnterJump", "Pole_EnterJump"}},
		{"InAirJump", {"Land", "LedgeEnterJump", "LadderEnterJump", "Pole_EnterJump", "JumpAttack", "Falling"}},
		{"Land", {"StartJump", "LadderEnter", "Pole_EnterBottom", "LedgeEnterTop"}},
		{"Flung", {"Land", "LadderEnterJump", "Pole_EnterBottom", "LedgeEnterJump", "Falling"}},
		{"Attractor_ExitJump", {"StartJump"}},
		{"JumpAttack", {"Land"}},
	};
	Player* pxPlayer = MakePlayer();
	Vand_Movement_System& rxMoves = pxPlayer->Moves();
	std::set<const Vand_Move*> axReached;
	for (const Kelvo_List<Vand_Move>::Node* pxNode = rxMoves.m_xInitialMoveList.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
		axReached.insert(pxNode->m_pxObject);
	for (u32 i = 0; i < rxMoves.GetNumOwnedMoves(); ++i)
	{
		const Vand_Move* pxMove = rxMoves.GetOwnedMove(i);
		const std::string xName = Player::Name(pxMove);
		L axActual;
		for (u32 n = 0; n < pxMove->GetNextMoveCount(); ++n)
		{
			axActual.push_back(Player::Name(pxMove->GetNextMove(n)));
			axReached.insert(pxMove->GetNextMove(n));
			EXPECT_EQ(pxMove->GetNextMove(n)->m_pxParentSystem, &rxMoves) << xName << " links a move of its own graph";
		}
		const auto it = axLists.find(xName);
		EXPECT_EQ(axActual, it == axLists.end() ? L{} : it->second) << xName;
	}
	std::set<std::string> axUnreached;
	for (u32 i = 0; i < rxMoves.GetNumOwnedMoves(); ++i)
		if (!axReached.count(rxMoves.GetOwnedMove(i)))
			axUnreached.insert(Player::Name(rxMoves.GetOwnedMove(i)));
	EXPECT_EQ(axUnreached,
			  (std::set<std::string>{"Flung", "GoBerserk", "LightFlinch", "MediumFlinch", "HeavyFlinch", "DeathVolume", "Use",
									 "ReviveBuddy"}));
}

// A start message reaches a registered move that no list leads to from outside the knockdown chain,
// and the dazed move then hands over to getting up along its own list.
TEST_F(Vand_ClientPlayerMoveGraph, AStartMessageReachesTheDazedMove)
{
	Player* pxPlayer = MakePlayer();
	EXPECT_TRUE(Deliver(*pxPlayer, Vand_Move::MSG_MOVE_START, StartPayload(Kelvo_GetHashID("Vand_Move_KnockdownDazed"), true)));
	EXPECT_EQ(pxPlayer->Current(), "KnockdownDazed");
	EXPECT_EQ(pxPlayer->Moves().GetCurrentMove(), pxPlayer->Moves().GetMove(Kelvo_GetHashID("Vand_Move_KnockdownDazed")));
}

// Which move wins when two could start in one frame: standing with the jump and the punch both asked
// for, the punch (the initial move added last); from the melee stance the punch again (first in its
// list), and the jump once only it is asked for.
TEST_F(Vand_ClientPlayerMoveGraph, TheOrderDecidesWhichMoveStartsWhenTwoMay)
{
	Player* pxPlayer = MakePlayer();
	Request(*pxPlayer, true, true);
	pxPlayer->Moves().Update();
	EXPECT_EQ(pxPlayer->Current(), "Punch");

	pxPlayer->Moves().Reset();
	Request(*pxPlayer, true, false);
	pxPlayer->Moves().Update();
	EXPECT_EQ(pxPlayer->Current(), "StartJump") << "alone, the jump starts";

	for (const bool bPunch : {true, false})
	{
		pxPlayer->Moves().Reset();
		Request(*pxPlayer, false, false);
		ASSERT_TRUE(Deliver(*pxPlayer, Vand_Move::MSG_MOVE_START, StartPayload(Kelvo_GetHashID("Vand_Move_Melee_Idle"), true)));
		ASSERT_EQ(pxPlayer->Current(), "Melee_Idle");
		Request(*pxPlayer, true, bPunch);
		pxPlayer->Moves().Update();
		EXPECT_EQ(pxPlayer->Current(), bPunch ? "Punch" : "StartJump");
	}
}
