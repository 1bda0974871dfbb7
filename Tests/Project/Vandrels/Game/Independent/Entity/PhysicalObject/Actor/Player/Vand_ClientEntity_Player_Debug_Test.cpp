// The client player's developer aids: the friendlies brought to the player on one spiral, and the
// movement figures and animation blocks printed as debug text.
#include <string>
#include <vector>

#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Melee_Idle.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"
#include "Tests/Support/Test_Console.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Vand_ClientEntity_Player P;
constexpr u32 kuPlayer = 2000;

class Player : public Vand_ClientEntity_Player
{
public:
	explicit Player(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK)
	{
		m_bClientControlsShapeSkinAndAnim = true;
	}
	void Place(const V& xAt, const Kelvo_Matrix_3x3& xOrientation)
	{
		Kelvo_Entity_Renderable::TeleportTo(xAt, xOrientation);
		if (m_pxDynamicObject)
			m_pxDynamicObject->TeleportTo(xAt);
	}
	void SetDrawnVelocity(const V& xVelocity) { m_xCurrentVelocity = xVelocity; }
};

class Friendly : public Vand_ServerActor_NPC
{
public:
	explicit Friendly(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_NPC(-1) {}
};

struct Text
{
	u32 m_uCol, m_uRow;
	std::string m_xText;
	bool operator==(const Text&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Text& t) { return o << t.m_uCol << "," << t.m_uRow << " \"" << t.m_xText << "\""; }

class Vand_ClientPlayerDebug : public Vand_MoveTest
{
protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		Kelvo_DebugText::Shutdown();
		P::AddConsoleCommands();
	}
	void TearDown() override
	{
		P::s_bShowStats = P::s_bShowAnims = P::s_bShowAttachments = P::s_bTeleportFriendliesToMe = false;
		Kelvo_CommandConsole::Reset();
		Kelvo_DebugText::Shutdown();
		Vand_MoveTest::TearDown();
	}
	Friendly* MakeFriendly(u32 uGuid, bool bActive, bool bMob)
	{
		auto* pxFriendly = new Friendly(uGuid);
		SetUpActor(*pxFriendly, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(50, 0, 50), true);
		pxFriendly->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, bActive);
		GiveBrain(*pxFriendly);
		(bMob ? Vand_ServerActor_NPC::s_xMob : Vand_ServerActor_NPC::s_xBuddies).Add(pxFriendly);
		return pxFriendly;
	}
	static int Resets(const Friendly& rxFriendly) { return static_cast<Vand_ActorTest_Brain*>(rxFriendly.m_pxBrain)->m_iResets; }
	// The debug text of the frame: column, row and text of each block, in order; every block white
	// without format flags (the top byte holds the frames the text stays).
	static std::vector<Text> Texts()
	{
		std::vector<Text> ax;
		for (u32 i = 0; i < Kelvo_DebugText::GetNumberOfBlocks(); ++i)
		{
			const Kelvo_DebugTextBlock& rx = Kelvo_DebugText::GetBlock(i);
			EXPECT_EQ(rx.uColour, 0xFFFFFFFFu) << rx.szText;
			EXPECT_EQ(rx.iFormatFlags & 0x00FFFFFF, 0) << rx.szText;
			ax.push_back({rx.uX, rx.uY, rx.szText});
		}
		Kelvo_DebugText::Shutdown();
		return ax;
	}
};
} // namespace

// The quarter turn of the spiral's step direction over the four axes; any other pair stays.
TEST_F(Vand_ClientPlayerDebug, TheStepDirectionTurnsAQuarterOnlyOnTheAxes)
{
	const struct
	{
		f32 fX, fZ, fTurnedX, fTurnedZ;
	} axCases[] = {{0, 1, 1, 0}, {1, 0, 0, -1}, {0, -1, -1, 0}, {-1, 0, 0, 1}, {1, 1, 1, 1}, {0.5f, 0, 0.5f, 0}, {0, 0, 0, 0}};
	for (const auto& c : axCases)
	{
		f32 fX = c.fX, fZ = c.fZ;
		P::AdjustTeleportDeltas(fX, fZ);
		EXPECT_EQ(fX, c.fTurnedX) << c.fX << "," << c.fZ;
		EXPECT_EQ(fZ, c.fTurnedZ) << c.fX << "," << c.fZ;
	}
}

// With no friendlies the run ("Player.TeleportFriendliesToMe 1" at the console) only switches itself off. Then the active companions and, after them,
// every member of the mob take the places of one spiral starting a metre above and a metre along +Z
// from the player: the first there, the next a metre along +X, the next a metre along -Z from that;
// each faces as the player does and its brain starts afresh. An inactive companion takes no place.
TEST_F(Vand_ClientPlayerDebug, FriendliesTakeOneSpiralAroundThePlayer)
{
	auto* pxPlayer = new Player(kuPlayer);
	const Kelvo_Matrix_3x3 xFacing(0, 0, -1, 0, 1, 0, 1, 0, 0);
	pxPlayer->Place(V(10, -3, 20), xFacing);
	Test_ConsoleRun("Player.TeleportFriendliesToMe 1");
	ASSERT_TRUE(P::s_bTeleportFriendliesToMe);
	pxPlayer->TeleportFriendlies();
	EXPECT_FALSE(P::s_bTeleportFriendliesToMe);

	// The lists own no actors; the entity system frees them at the end. Buckets follow the GUIDs (the
	// companions' two by the lowest bit, the mob's four by the lowest two), so the walk meets these in
	// GUID order.
	Friendly* pxFirst = MakeFriendly(100, true, false);
	Friendly* pxAsleep = MakeFriendly(101, false, false);
	Friendly* pxSecond = MakeFriendly(103, true, false);
	Friendly* pxMob1 = MakeFriendly(200, true, true);
	Friendly* pxMob2 = MakeFriendly(201, false, true);
	P::s_bTeleportFriendliesToMe = true;
	pxPlayer->TeleportFriendlies();
	EXPECT_FALSE(P::s_bTeleportFriendliesToMe);

	const V xStart(10, -4, 21);
	const struct
	{
		Friendly* m_pxActor;
		V m_xAt;
	} axPlaces[] = {{pxFirst, xStart},
					{pxSecond, xStart + V(1, 0, 0)},
					{pxMob1, xStart + V(1, 0, -1)},
					{pxMob2, xStart + V(1, 0, -2)}};
	for (const auto& p : axPlaces)
	{
		SCOPED_TRACE(p.m_pxActor->GetGuid());
		const V& xAt = p.m_pxActor->GetPosition();
		EXPECT_FLOAT_EQ(xAt.x, p.m_xAt.x);
		EXPECT_FLOAT_EQ(xAt.y, p.m_xAt.y);
		EXPECT_FLOAT_EQ(xAt.z, p.m_xAt.z);
		EXPECT_EQ(p.m_pxActor->GetOrientation().e13, -1.0f);
		EXPECT_EQ(p.m_pxActor->GetOrientation().e31, 1.0f);
		EXPECT_EQ(Resets(*p.m_pxActor), 1);
	}
	EXPECT_EQ(pxAsleep->GetPosition().x, 50.0f);
	EXPECT_EQ(Resets(*pxAsleep), 0);
}

// "Player.ShowStats 1" at the console prints rows 12 to 24 at column 3: the figures of the player, its body and its
// current move. Without a body the body's velocity reads zero, the speed comes from the drawn motion,
// and the floor row is left out.
TEST_F(Vand_ClientPlayerDebug, TheStatsFillRowsTwelveToTwentyFour)
{
	auto* pxPlayer = new Player(kuPlayer);
	pxPlayer->m_pxMovementSystem = new System(pxPlayer);
	new Vand_Move_Melee_Idle(pxPlayer->m_pxMovementSystem);
	pxPlayer->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
	pxPlayer->Place(V(1, -2, 3.5f), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	pxPlayer->m_pxDynamicObject->SetVelocities(V(3, -4, 4), V(0, 0, 0));
	pxPlayer->m_pxDynamicObject->m_pxRigidBodyInstance->m_bIsInContactWithFloor = true;
	pxPlayer->m_fHealth = 75.0f;
	pxPlayer->m_fInitialHealth = 125.0f;
	pxPlayer->m_fOrientY = 1.5f;
	pxPlayer->m_fLastJumpHeight = 2.0f;
	pxPlayer->m_fLastJumpDistance = 3.0f;
	pxPlayer->m_fLastInAirJumpHeight = 0.75f;
	pxPlayer->m_fLastInAirJumpDistance = 3.5f;
	pxPlayer->m_xRequestedAirVel = Kelvo_Vector_2(0.6f, 0.8f);
	ASSERT_TRUE(Deliver(*pxPlayer, Vand_Move::MSG_MOVE_START, StartPayload(Kelvo_GetHashID("Vand_Move_Melee_Idle"), true)));

	pxPlayer->UpdateMetrics();
	EXPECT_TRUE(Texts().empty()) << "all off";

	Test_ConsoleRun("Player.ShowStats 1");
	pxPlayer->UpdateMetrics();
	EXPECT_EQ(Texts(), (std::vector<Text>{{3, 12, "Player Health 75 / 125"},
										  {3, 13, "Requested Player Speed 6.4"},
										  {3, 14, "Player pos (1.0, -2.0, 3.5)"},
										  {3, 15, "Player Ori (1.5)"},
										  {3, 16, "Actual Player Linear Velocity +3.0 -4.0 +4.0"},
										  {3, 17, "Actual Player Forward Speed 5.0"},
										  {3, 18, "Last Player Jump Height 2.0"},
										  {3, 19, "Last Player Jump Distance 3.0"},
										  {3, 20, "Last Player In Air Jump Height 0.8"},
										  {3, 21, "Last Player In Air Jump Distance 3.5"},
										  {3, 22, "Move: Vand_Move_Melee_Idle"},
										  {3, 23, "Requested Air Speed: 1.000000 (0.600000, 0.800000)"},
										  {3, 24, "IsInContactWithFloor: True"}}));

	pxPlayer->m_pxMovementSystem->Reset();
	Kelvo_Physics_Object::Destroy(pxPlayer->m_pxDynamicObject);
	pxPlayer->m_pxDynamicObject = nullptr;
	pxPlayer->SetDrawnVelocity(V(0, 0, 2));
	pxPlayer->UpdateMetrics();
	const std::vector<Text> axNoBody = Texts();
	ASSERT_EQ(axNoBody.size(), 12u);
	EXPECT_EQ(axNoBody[1].m_xText, "Requested Player Speed 2.0");
	EXPECT_EQ(axNoBody[4].m_xText, "Actual Player Linear Velocity +0.0 +0.0 +0.0");
	EXPECT_EQ(axNoBody[5].m_xText, "Actual Player Forward Speed 0.0");
	EXPECT_EQ(axNoBody[10].m_xText, "Move: None");
	EXPECT_EQ(axNoBody.back().m_uRow, 23u);
}

// The animation block skips two rows after the stats (from 12 with the stats off), heads the root
// group's tree with two lines, and the attachments follow from the row the tree left; neither prints
// without a model.
TEST_F(Vand_ClientPlayerDebug, TheAnimationBlocksFollowTheRowsPrinted)
{
	auto* pxPlayer = new Player(kuPlayer);
	P::s_bShowAnims = true;
	P::s_bShowAttachments = true;
	pxPlayer->UpdateMetrics();
	EXPECT_TRUE(Texts().empty()) << "no model";

	pxPlayer->SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
	ASSERT_NE(pxPlayer->GetCurrentAnim(), nullptr);
	P::s_bShowAttachments = false;
	pxPlayer->UpdateMetrics();
	std::vector<Text> ax = Texts();
	ASSERT_GE(ax.size(), 3u);
	EXPECT_EQ(ax[0], (Text{3, 14, "Animation"}));
	EXPECT_EQ(ax[1], (Text{3, 15, "---------"}));
	EXPECT_EQ(ax[2].m_uRow, 16u) << "the tree";
	const u32 uTreeEnd = ax.back().m_uRow + 1;

	P::s_bShowAttachments = true;
	pxPlayer->UpdateMetrics();
	ax = Texts();
	ASSERT_FALSE(ax.empty());
	EXPECT_EQ(ax.back(), (Text{3, uTreeEnd, Test_AnimationRig::kszSkin})) << "the model's name after the tree";

	P::s_bShowAnims = false;
	P::s_bShowStats = true;
	pxPlayer->UpdateMetrics();
	ax = Texts();
	ASSERT_EQ(ax.size(), 13u) << "twelve stats rows without a body, then the model";
	EXPECT_EQ(ax.back(), (Text{3, 24, Test_AnimationRig::kszSkin}));
}
