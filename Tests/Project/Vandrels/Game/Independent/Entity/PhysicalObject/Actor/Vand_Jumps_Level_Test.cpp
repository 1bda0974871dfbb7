// Jumps and falls end to end, in process over the real loader: a level file from the writers holding a
// floor with a 0.5 m step, a 1.5 m block and a 20 m tower on it, the character fixture (its skin, clips
// and table) and the character's server half; its client half is the level test player (an actor body
// of gravity scale 3, walking at the movement system's velocity), its stick and requests scripted per
// frame at 60 Hz of virtual time. Each run pins the timeline of its current moves.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Falling.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Dynamic_Extents.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_LevelTestPlayer.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorLevelFile.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_CharacterFixture.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Vand_LevelTestPlayer Player_JumpsLevel;
typedef std::vector<std::string> Timeline_JumpsLevel;
constexpr u32 kuJumper = 2000;

// Lanes along +Z from z = 0: the open floor at x = 0; the step (0.5 m), the block (1.5 m) and the
// tower (20 m) at x = 5, 10 and 15, each 2 m wide and 4 m deep, to be run off at z = 4. +Y is down.
constexpr f32 kfStep = 0.5f, kfBlock = 1.5f, kfTower = 20.0f;
// The take-off's climb: w = 11.22 m/s against a fall acceleration of 30 peaks at w^2 / 60 = 2.1 m; the
// body steps its jump velocity, then its place, each physics time slice (dt), which peaks w dt / 2 lower.
constexpr f32 kfApex = 2.1f - 11.224972f * Kelvo_Physics_System::kfDefaultTimeSlice / 2.0f;

std::vector<u8> Level_JumpsLevel()
{
	Tool_PhysicsEnvironmentWriter xWorld;
	xWorld.AddFloor(-10, 30, -10, 40, 0.0f);
	xWorld.AddStep(4, 6, 0, 4, -kfStep, 0.0f);
	xWorld.AddStep(9, 11, 0, 4, -kfBlock, 0.0f);
	xWorld.AddStep(14, 16, 0, 4, -kfTower, 0.0f);
	Tool_BlueprintChunkWriter::ActorSettings xJumper;
	xJumper.m_xName = "jumper";
	xJumper.m_xSkin = Tool_CharacterFixture::kszSkin;
	xJumper.m_xAnimTable = Tool_CharacterFixture::kszTable;
	return Vand_ActorLevelFile::Write(xWorld, {xJumper}, {{kuJumper, "jumper", V(0, 0, 0), false}},
									  [](Tool_ChunkWriter& rxFile) { Tool_CharacterFixture::Write(rxFile); });
}

class Vand_JumpsLevel : public Kelvo_PhysicalObjectLevelTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectLevelTest::SetUp();
		m_pfnSavedExtents = Kelvo_Dynamic_Extents::s_pfnProjectHandler;
		Kelvo_Dynamic_Extents::SetExtentsHandler(Vand_Dynamic_Extents::GetCollisionObject_ExtentsHandler);
		Player_JumpsLevel::s_pxLast = nullptr;
		ASSERT_TRUE(m_xWorld.LoadBytes(Level_JumpsLevel()));
		EXPECT_EQ(m_xWorld.LoadLog(), "");
		Frames(2);
		m_pxPlayer = dynamic_cast<Player_JumpsLevel*>(Kelvo_Entity_Client::s_xList.Find(kuJumper));
		ASSERT_NE(m_pxPlayer, nullptr);
		ASSERT_NE(m_pxPlayer->m_pxDynamicObject, nullptr);
		ASSERT_NE(m_pxPlayer->GetModelAnimation(), nullptr);
		ASSERT_NE(m_pxPlayer->m_pxAnimTable, nullptr);
	}
	void TearDown() override
	{
		Kelvo_PhysicalObjectLevelTest::TearDown();
		Kelvo_Blueprint_System::Shutdown();
		Kelvo_AnimTable_System::Reset();
		Kelvo_Dynamic_Extents::SetExtentsHandler(m_pfnSavedExtents);
	}
	static void Frames(int iFrames)
	{
		for (int i = 0; i < iFrames; ++i)
			RunFrame(HOST_TICKS_PER_FRAME);
	}
	// The player standing still at the place (its feet), settled on what is below; the timeline
	// emptied.
	void StandAt(const V& xFeet)
	{
		m_pxPlayer->m_fnScript = nullptr;
		m_pxPlayer->m_fnAfterMoves = nullptr;
		m_pxPlayer->SetStick(0, 0);
		m_pxPlayer->RequestJump(false);
		m_pxPlayer->TeleportTo(xFeet - V(0, 0.01f, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		Frames(10);
		ASSERT_TRUE(m_pxPlayer->m_pxDynamicObject->IsInContactWithFloor());
		m_pxPlayer->m_axTimeline.clear();
	}
	// Frames until the landing started and ended (at most 5 s); the landing's place.
	bool RunUntilLanded()
	{
		for (int i = 0; i < 300; ++i)
		{
			Frames(1);
			const Timeline_JumpsLevel& rx = m_pxPlayer->m_axTimeline;
			if (rx.size() >= 2 && rx[rx.size() - 2] == "Vand_Move_Land" && rx.back() == "-")
				return true;
		}
		return false;
	}
	// The highest the body's feet rose above the height they started from, over the frames run.
	void TrackApex()
	{
		m_fStartY = m_pxPlayer->BodyPosition().y;
		m_fHighest = m_fStartY;
		m_pxPlayer->m_fnAfterMoves = [this](Player_JumpsLevel& rxPlayer) { m_fHighest = std::min(m_fHighest, rxPlayer.BodyPosition().y); };
	}

	Test_StaticWorld m_xWorld;
	Kelvo_Dynamic_Extents::ExtentsHandler m_pfnSavedExtents = nullptr;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xClientRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ServerEntity_Actor::CLASSIFICATION, &Player_JumpsLevel::Create};
	Player_JumpsLevel* m_pxPlayer = nullptr;
	f32 m_fStartY = 0.0f, m_fHighest = 0.0f;
};

// Jump on the first frame with the stick pushed forward (+Z), let go of the stick once landed.
void JumpForward(Player_JumpsLevel& rxPlayer)
{
	const Vand_Move* pxMove = rxPlayer.GetMovementSystem()->GetCurrentMove();
	const bool bLanded = pxMove && pxMove == (const Vand_Move*)rxPlayer.m_xMoves.m_pxLand;
	rxPlayer.SetStick(0, bLanded || rxPlayer.m_axTimeline.size() > 2 ? 0.0f : 1.0f);
	rxPlayer.RequestJump(rxPlayer.m_axTimeline.empty());
}
} // namespace

// From a standstill at full stick the take-off peaks 2 m up (2.1 m less the physics step's share) and lands 2 m on; run at 4 m/s first
// (above the 3 m/s between a standing and a running jump) it lands 3 m on.
TEST_F(Vand_JumpsLevel, StandingAndRunningJumpsCoverTheirDistances)
{
	struct Row
	{
		f32 fRunSpeed;
		int iRunFrames;
		f32 fDistance;
	};
	for (const Row& r : {Row{0.0f, 0, 2.0f}, Row{4.0f, 30, 3.0f}})
	{
		SCOPED_TRACE(r.fRunSpeed);
		StandAt(V(0, 0, -8));
		m_pxPlayer->m_fRunSpeed = r.fRunSpeed;
		m_pxPlayer->SetStick(0, 1);
		Frames(r.iRunFrames);
		m_pxPlayer->m_axTimeline.clear();
		const V xTakeOff = m_pxPlayer->BodyPosition();
		TrackApex();
		m_pxPlayer->m_fnScript = JumpForward;
		ASSERT_TRUE(RunUntilLanded());
		EXPECT_EQ(m_pxPlayer->m_axTimeline, (Timeline_JumpsLevel{"Vand_Move_StartJump", "Vand_Move_Land", "-"}));
		EXPECT_NEAR(m_fStartY - m_fHighest, kfApex, 0.03f) << "the apex";
		EXPECT_NEAR(m_pxPlayer->m_fLastJumpHeight, m_fStartY - m_fHighest, 0.02f);
		EXPECT_NEAR(m_pxPlayer->m_fLastJumpDistance, r.fDistance, 0.15f);
		const V xLanded = m_pxPlayer->BodyPosition();
		EXPECT_NEAR(xLanded.z - xTakeOff.z, r.fDistance, 0.2f) << "straight on";
		EXPECT_NEAR(xLanded.x, 0.0f, 1e-3f);
		EXPECT_EQ(m_pxPlayer->m_uJumpCount, 0u);
	}
}

// A second press at the apex jumps again in the air: count 2, and the body climbs a further 0.8 m or
// so before it comes down and lands.
TEST_F(Vand_JumpsLevel, AnInAirJumpAtTheApexClimbsAgain)
{
	StandAt(V(0, 0, -8));
	TrackApex();
	f32 fApex = 0.0f;
	u32 uCountInAir = 0;
	m_pxPlayer->m_fnScript = [&fApex, &uCountInAir](Player_JumpsLevel& rxPlayer)
	{
		JumpForward(rxPlayer);
		const bool bRising = rxPlayer.m_pxDynamicObject->GetActorJumpVelocity().y < 0.0f;
		const bool bTakeOff = rxPlayer.m_axTimeline.size() == 1;
		if (bTakeOff && !bRising && fApex == 0.0f)
			fApex = rxPlayer.BodyPosition().y;
		rxPlayer.RequestJump(rxPlayer.m_axTimeline.empty(), bTakeOff && !bRising);
		if (rxPlayer.m_axTimeline.size() == 2)
			uCountInAir = rxPlayer.m_uJumpCount;
	};
	ASSERT_TRUE(RunUntilLanded());
	EXPECT_EQ(m_pxPlayer->m_axTimeline, (Timeline_JumpsLevel{"Vand_Move_StartJump", "Vand_Move_InAirJump", "Vand_Move_Land", "-"}));
	EXPECT_EQ(uCountInAir, 2u);
	EXPECT_NEAR(m_fStartY - fApex, kfApex, 0.03f) << "pressed at the apex";
	EXPECT_NEAR(fApex - m_fHighest, 0.86f, 0.1f) << "the in-air jump's own climb";
	EXPECT_NEAR(m_pxPlayer->m_fLastInAirJumpHeight, fApex - m_fHighest, 0.02f);
	EXPECT_EQ(m_pxPlayer->m_uJumpCount, 0u);
}

// Run off each edge at 2 m/s: the 0.5 m step is stepped down without a fall; off the 1.5 m block and
// the 20 m tower the small fall hands over to the long fall and then the landing. Falling from 20 m,
// the downward speed after each falling update is never above 17.
TEST_F(Vand_JumpsLevel, EdgesGiveNoFallASmallFallOrALongOne)
{
	struct Row
	{
		f32 fX, fHeight;
		Timeline_JumpsLevel axTimeline;
	};
	const Timeline_JumpsLevel axFall = {"Test_Run", "Vand_Move_SmallFall", "Vand_Move_Falling", "Vand_Move_Land", "-"};
	for (const Row& r : {Row{5, kfStep, {"Test_Run", "-"}}, Row{10, kfBlock, axFall}, Row{15, kfTower, axFall}})
	{
		SCOPED_TRACE(r.fHeight);
		StandAt(V(r.fX, -r.fHeight, 2));
		m_pxPlayer->m_fRunSpeed = 2.0f;
		f32 fFastestFall = 0.0f;
		int iFallingUpdates = 0;
		m_pxPlayer->m_fnScript = [](Player_JumpsLevel& rxPlayer)
		{
			// On until at the floor's level past the edge, or landed.
			const bool bDown = rxPlayer.BodyPosition().y > -0.01f && rxPlayer.BodyPosition().z > 5.0f;
			const Vand_Move* pxMove = rxPlayer.GetMovementSystem()->GetCurrentMove();
			const bool bLanded = pxMove == (const Vand_Move*)rxPlayer.m_xMoves.m_pxLand;
			rxPlayer.SetStick(0, bDown || bLanded || rxPlayer.m_axTimeline.size() > 3 ? 0.0f : 1.0f);
		};
		m_pxPlayer->m_fnAfterMoves = [&fFastestFall, &iFallingUpdates](Player_JumpsLevel& rxPlayer)
		{
			if (rxPlayer.GetMovementSystem()->GetCurrentMove() != (const Vand_Move*)rxPlayer.m_xMoves.m_pxFalling)
				return;
			++iFallingUpdates;
			fFastestFall = std::max(fFastestFall, rxPlayer.m_pxDynamicObject->GetActorJumpVelocity().y);
		};
		for (int i = 0; i < 600 && (m_pxPlayer->m_axTimeline.empty() || m_pxPlayer->m_axTimeline.back() != "-"); ++i)
			Frames(1);
		EXPECT_EQ(m_pxPlayer->m_axTimeline, r.axTimeline);
		EXPECT_NEAR(m_pxPlayer->BodyPosition().y, 0.0f, 0.01f) << "on the floor";
		EXPECT_GT(m_pxPlayer->BodyPosition().z, 4.0f);
		if (r.fHeight == kfTower)
		{
			EXPECT_GT(iFallingUpdates, 30);
			EXPECT_LE(fFastestFall, 17.0f);
			EXPECT_GT(fFastestFall, 16.5f) << "held at the cap";
		}
	}
}
