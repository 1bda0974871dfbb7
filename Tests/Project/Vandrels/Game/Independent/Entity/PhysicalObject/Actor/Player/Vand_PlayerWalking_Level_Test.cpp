// A character walking in a running level: the owner's stick turns it and walks or runs it at its
// clips' root speed along the input heading, through the real moves, dynamics and physics world, and
// it stands again when the stick is let go; a long idle plays a fidget; the developer's free flight.
// It wears the players' fixture's walking table.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Console.h"
#include "Tools/Lib/Tool_CharacterFixture.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Tool_CharacterFixture Fixture;
f32 Flat(const V& x) { return std::sqrt(x.x * x.x + x.z * x.z); }
} // namespace

class Vand_PlayerWalking : public Vand_PlayerLevelTest
{
protected:
	// Tovik at the origin facing +Z, owned by local player 1000 from the level start, active, wearing
	// the walking table, settled on the floor.
	Vand_ClientEntity_Player& StartTovik()
	{
		StartPlayers({{0, kusTovik, V(0.0f, 0.0f, 0.0f), 0.0f}}, 1, WriteWalkingTable);
		Frames(1);
		WearWalkingTable(2000);
		Frames(30);
		return *Client(2000);
	}
	static u32 PlayingClip(const Vand_ClientEntity_Player& rxPlayer)
	{
		const Kelvo_AnimationController_Animation* pxController = rxPlayer.GetCurrentAnimationController();
		return pxController ? pxController->m_uAnimationHash : 0;
	}
	static u32 Clip(u32 uNumber) { return Kelvo_GetHashID(Fixture::ClipName(Fixture::kszSkin, uNumber).c_str()); }
	static V Feet(const Vand_ClientEntity_Player& rxPlayer) { return rxPlayer.m_pxDynamicObject->GetPosition(); }
};

// The stick half pushed walks at the walk clip's 2 m/s along the input heading, fully pushed runs at
// the run clip's 5 m/s, the heading turning to the input; let go, the character stands where it is.
TEST_F(Vand_PlayerWalking, TheStickWalksAndRunsAtTheClipsRootSpeedAlongTheInput)
{
	Vand_ClientEntity_Player& rxTovik = StartTovik();
	ASSERT_NE(rxTovik.m_pxAnimTable, nullptr);
	ASSERT_NE(rxTovik.m_pxDynamicObject, nullptr) << "the first client update set up the body";
	EXPECT_EQ(rxTovik.m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_ACTOR);
	EXPECT_EQ(PlayingClip(rxTovik), Clip(0)) << "idle";
	const V xStart = Feet(rxTovik);
	EXPECT_NEAR(Flat(xStart), 0.0f, 1e-3f);

	const struct
	{
		Kelvo_Vector_2 m_xStick;
		u32 m_uClip;
		f32 m_fSpeed;
		const char* m_szWhat;
	} axLegs[] = {
		{Kelvo_Vector_2(0.0f, 0.5f), kuWalkClip, kfWalkSpeed, "walk forwards"},
		{Kelvo_Vector_2(0.0f, 1.0f), kuRunClip, kfRunSpeed, "run forwards"},
		{Kelvo_Vector_2(0.6f, 0.0f), kuWalkClip, kfWalkSpeed, "walk to the side"},
		{Kelvo_Vector_2(0.0f, 0.0f), 0, 0.0f, "stand"},
	};
	for (const auto& c : axLegs)
	{
		Controls(0).m_xDirection = c.m_xStick;
		// Half a second to turn and tween in, then one second measured.
		Frames(30);
		const V xFrom = Feet(rxTovik);
		Frames(60);
		const V xMoved = Feet(rxTovik) - xFrom;
		EXPECT_EQ(PlayingClip(rxTovik), Clip(c.m_uClip)) << c.m_szWhat;
		EXPECT_NEAR(Flat(xMoved), c.m_fSpeed, 0.1f * c.m_fSpeed + 0.01f) << c.m_szWhat;
		EXPECT_NEAR(xMoved.y, 0.0f, 0.01f) << c.m_szWhat << ": on the floor";
		if (c.m_fSpeed == 0.0f)
			continue;
		// The input is the stick seen from the camera, which turns to follow the character: the last
		// frames' steps (the physics steps at 50 Hz) are along the input of then, and the heading a little
		// behind a turning one.
		const V xInput = rxTovik.m_xWorldspaceControlDir;
		const V xLast = Feet(rxTovik);
		Frames(3);
		const V xStep = Feet(rxTovik) - xLast;
		ASSERT_GT(Flat(xStep), 0.0f) << c.m_szWhat;
		EXPECT_NEAR((xStep.x * xInput.x + xStep.z * xInput.z) / Flat(xStep), 1.0f, 2e-3f) << c.m_szWhat << ": along the input";
		EXPECT_NEAR(std::remainder(rxTovik.m_fOrientY - rxTovik.m_fControlOrientY, 2.0f * kfTestPi), 0.0f, 0.05f)
			<< c.m_szWhat << ": facing the input";
	}
	EXPECT_GT(rxTovik.m_fFidgetTimer, 0.9f) << "standing counts towards a fidget";
}

// After a long idle a fidget starts (the shared generator seeded), plays its clip once with posing
// off, and when it ends the character idles again with posing back.
TEST_F(Vand_PlayerWalking, ALongIdleStartsAFidgetThatPlaysToItsEnd)
{
	Vand_ClientEntity_Player& rxTovik = StartTovik();
	Kelvo_Random::s_xSharedGenerator.Seed(12345, 678);
	rxTovik.m_fFidgetTimer = 600.0f; // ten minutes standing: nearly every frame's draw starts one
	Frames(1);
	ASSERT_EQ(rxTovik.m_uFidgetHash, Clip(kuFidgetClip)) << "the table's only fidget, entry 7";
	EXPECT_EQ(PlayingClip(rxTovik), Clip(kuFidgetClip));
	EXPECT_TRUE(rxTovik.PreventPosing());
	int iFrames = 0;
	while (rxTovik.m_uFidgetHash != 0 && iFrames < 120)
	{
		EXPECT_EQ(PlayingClip(rxTovik), Clip(kuFidgetClip)) << "frame " << iFrames;
		Frames(1);
		++iFrames;
	}
	EXPECT_NEAR(iFrames, 60, 3) << "the fidget's second";
	EXPECT_EQ(PlayingClip(rxTovik), Clip(0)) << "idle again";
	EXPECT_FALSE(rxTovik.PreventPosing());
	EXPECT_NEAR(rxTovik.m_fFidgetTimer, (iFrames + 1) / 60.0f, 0.02f) << "counted again from the fidget's start";
}

// "Player.FlyPlayer" flies the character along the camera's view with the stick, gravity off, the
// model facing the camera's way; with the stick let go it holds its place in the air; switched off it
// falls back to the floor.
TEST_F(Vand_PlayerWalking, FlyPlayerFliesTheCharacterAndLandsItWhenSwitchedOff)
{
	Vand_ClientEntity_Player& rxTovik = StartTovik();
	Kelvo_Physics_Object& rxBody = *rxTovik.m_pxDynamicObject;
	bool bDone = false;
	Test_ConsoleRun("Player.FlyPlayer 1", &bDone);
	ASSERT_TRUE(bDone);
	Controls(0).m_xDirection = Kelvo_Vector_2(0.0f, 1.0f);
	Frames(10);
	const V xFrom = Feet(rxTovik);
	Frames(60);
	const V xFlown = Feet(rxTovik) - xFrom;
	const Kelvo_Matrix_3x3& xCamera = rxTovik.m_pxGameCamera->GetFinalCameraOri();
	EXPECT_FALSE(rxBody.FeelsGravity());
	EXPECT_NEAR(xFlown.Magnitude(), Vand_ClientEntity_Player::s_fFlySpeed, 0.1f * Vand_ClientEntity_Player::s_fFlySpeed);
	EXPECT_NEAR(xFlown * xCamera.GetColumn3() / xFlown.Magnitude(), 1.0f, 1e-2f) << "along the camera's view";
	EXPECT_NEAR(rxTovik.GetShapeInstance().m_xOri.GetColumn3() * xCamera.GetColumn3(), 1.0f, 1e-4f) << "facing its way";

	// Lifted 3 m with the stick let go: it stays up.
	Controls(0).m_xDirection = Kelvo_Vector_2(0.0f, 0.0f);
	rxBody.TeleportTo(Feet(rxTovik) + V(0.0f, -3.0f, 0.0f));
	Frames(30);
	EXPECT_NEAR(Feet(rxTovik).y, -3.0f, 0.01f) << "held in the air";

	Test_ConsoleRun("Player.FlyPlayer 0", &bDone);
	Frames(60);
	EXPECT_TRUE(rxBody.FeelsGravity());
	EXPECT_FALSE(rxTovik.HasPlayerFlag(Vand_ClientEntity_Player::kuWasFlying));
	EXPECT_NEAR(Feet(rxTovik).y, 0.0f, 0.02f) << "landed on the floor";
}
