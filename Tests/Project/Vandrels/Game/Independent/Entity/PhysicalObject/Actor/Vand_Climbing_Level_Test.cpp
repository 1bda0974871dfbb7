// Climbing end to end, in process over the real loader: a level file from the writers holding the
// climbing course's static world and a player character's server half; its client half comes through a
// test row of the client-creation table as a player of the least class with the character fixture's
// model and table, an actor body, and the player's default move graph. The course's attractors are in
// the attractor system. Stick and jump are scripted per frame at 60 Hz of virtual time; each frame the
// player's model is posed where it stands, as drawing would, its moves run, and it takes the place the
// current move publishes (or walks by its velocity). Each run pins its timeline of current moves.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Entity/Attractors/Kelvo_ServerEntity_AttractorController.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClimbingMoveSet.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClimbingTestPlayer.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_CharacterFixture.h"
#include "Tools/Lib/Tool_ClimbingCourse.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"
#include "Tools/Lib/Tool_SpawnerWriter.h"

namespace
{
typedef Vand_ServerEntity_Actor ServerActor;
typedef Kelvo_Vector_3 V;
typedef Tool_PhysicalObjectWriter ClimbingLevelWriter;
typedef Tool_BlueprintChunkWriter BW;
typedef Tool_CharacterFixture F_ClimbingLevel;
typedef Tool_ClimbingCourse C;

constexpr u32 kuClimber = 2600, kuLadderSwitch = 2601;
typedef Vand_ClimbingTestPlayer Climber;

// The client half, with the character fixture's model and table.
Kelvo_Entity_Client* CreateClimber(const Kelvo_Message* pxMsg)
{
	auto* pxPlayer = dynamic_cast<Climber*>(Climber::Create(pxMsg));
	pxPlayer->SetSkin(Kelvo_GetHashID(F_ClimbingLevel::kszSkin));
	pxPlayer->m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID(F_ClimbingLevel::kszTable));
	return pxPlayer;
}

std::vector<u8> Level_ClimbingLevel(const V& xStart)
{
	Tool_PhysicsEnvironmentWriter xWorld;
	C::AddTo(xWorld);
	Tool_ChunkWriter xFile;
	xWorld.WriteMaterials(xFile);
	xWorld.Write(xFile);
	BW::ActorSettings xPlayer;
	xPlayer.m_xName = "climber";
	xPlayer.m_xSkin = F_ClimbingLevel::kszSkin;
	BW::Write(xFile, {{BW::kuActorType, "actors", {BW::ActorBlueprint(xPlayer)}}});
	ClimbingLevelWriter::Record xRecord;
	xRecord.m_fHealth = 100.0f;
	xRecord.m_uFlags = 0x80000000u;
	xRecord.m_afPosition[0] = xStart.x;
	xRecord.m_afPosition[1] = xStart.y;
	xRecord.m_afPosition[2] = xStart.z;
	ClimbingLevelWriter::GameRecord xGame;
	xGame.m_fInitialHealth = 100.0f;
	ClimbingLevelWriter::ActorRecord xActor;
	xActor.m_uBlueprintHash = Kelvo_GetHashID("climber");
	xActor.m_uChunkedFlags = ServerActor::kuIsActive;
	Tool_EntityChunkWriter::WriteEntity(xFile, kuClimber, ServerActor::CLASSIFICATION, 0,
										ClimbingLevelWriter::WriteActorRecord(7, xActor, 17, xGame, 16, xRecord));
	// The ladder's switch: an attractor controller listing it (message 3 enables, 4 disables).
	Tool_SpawnerWriter::AttractorController xSwitch;
	xSwitch.m_uCount = 1;
	xSwitch.m_auIDs = {C::kuLadder};
	Tool_EntityChunkWriter::WriteEntity(xFile, kuLadderSwitch, Kelvo_ServerEntity_AttractorController::CLASSIFICATION,
										Tool_EntityChunkWriter::kuFlagNoClient, Tool_SpawnerWriter::AttractorControllerRecord(xSwitch));
	return xFile.EndID().Data();
}

class Vand_ClimbingLevel : public Kelvo_PhysicalObjectLevelTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectLevelTest::SetUp();
		m_xWorld.Disc().WriteThoughtBubbleLayout();
		Tool_ChunkWriter xCharacter;
		F_ClimbingLevel::Write(xCharacter);
		m_xCharacter.Load(xCharacter);
		ASSERT_NE(Test_HierarchyLoad::Skin(F_ClimbingLevel::kszSkin), nullptr);
		Kelvo_Attractor_System::Initialise();
		m_axAttractors = C::Attractors();
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axAttractors.data(), u32(m_axAttractors.size()));
		Climber::s_pxLast = nullptr;
	}
	void TearDown() override
	{
		Kelvo_PhysicalObjectLevelTest::TearDown();
		Kelvo_Attractor_System::Shutdown();
		Kelvo_Blueprint_System::Shutdown();
		Kelvo_AnimTable_System::Reset();
	}
	// The level with the player standing there facing the heading; its client half.
	Climber* Load(const V& xAt, f32 fHeading)
	{
		EXPECT_TRUE(m_xWorld.LoadBytes(Level_ClimbingLevel(xAt)));
		EXPECT_EQ(m_xWorld.LoadLog(), "");
		RunFrame(HOST_TICKS_PER_FRAME);
		RunFrame(HOST_TICKS_PER_FRAME);
		Climber* pxPlayer = Climber::s_pxLast;
		if (pxPlayer)
		{
			pxPlayer->Stand(xAt, fHeading);
			pxPlayer->ClearRecord();
		}
		return pxPlayer;
	}
	static void Frames(int iFrames)
	{
		for (int i = 0; i < iFrames; ++i)
			RunFrame(HOST_TICKS_PER_FRAME);
	}

	Test_HierarchyLoad m_xCharacter;
	Test_StaticWorld m_xWorld;
	std::vector<Kelvo_Attractor_Compiled> m_axAttractors;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xClientRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, ServerActor::CLASSIFICATION, &CreateClimber};
};
} // namespace

// The fixture's reach marker is found by its hash, left of the grip; the actor's eyelid, accessory,
// head and hair markers follow the climbing ones.
TEST_F(Vand_ClimbingLevel, TheCharacterCarriesTheClimbingMarkers)
{
	const Kelvo_Hierarchy_Skin* pxSkin = Test_HierarchyLoad::Skin(F_ClimbingLevel::kszSkin);
	std::vector<u32> auHashes;
	for (s32 i = 0; i < pxSkin->NumberOfMarkerPoints; ++i)
		auHashes.push_back(pxSkin->MarkerPoint[i].uNameHash);
	EXPECT_EQ(auHashes, (std::vector<u32>{Kelvo_GetHashID("ladder"), Kelvo_GetHashID("ladder_top"), Kelvo_GetHashID("ledgegrab"),
										  F_ClimbingLevel::kuReachMarker, Kelvo_GetHashID("poleclimb"), 0x27A109E9u, 0x96E81723u,
										  0x81EF4F12u, Kelvo_GetHashID("head"), Kelvo_GetHashID("hair")}));
	ASSERT_EQ(pxSkin->NumberOfMarkerPoints, 10);
	EXPECT_LT(pxSkin->MarkerPoint[3].Position.x, 0.0f) << "the reach marker left of the grip";
}

// The timeline as "frame name" lines with the place at each start, to read a run.
std::string Dump(const Climber& rxPlayer)
{
	std::string x;
	for (size_t i = 0; i < rxPlayer.m_axTimeline.size(); ++i)
	{
		const V& p = rxPlayer.m_axPlaces[size_t(rxPlayer.m_aiStarts[i])];
		x += std::to_string(rxPlayer.m_aiStarts[i]) + " " + rxPlayer.m_axTimeline[i] + " " + std::to_string(p.x) + " " +
			 std::to_string(p.y) + " " + std::to_string(p.z) + "\n";
	}
	return x;
}

// Walking up to the ladder with the stick pushed forward the player mounts it with its grip on the
// axis, climbs three loops, each wrap of the looping clip raising its reference height by one loop's
// rise, and at the top limit (in its third loop) rests for a frame and climbs off onto the top.
TEST_F(Vand_ClimbingLevel, ALadderIsMountedClimbedAndLeftAtTheTop)
{
	Climber* pxPlayer = Load(V(C::kfLadderX, 0, 1.5f), 0.0f);
	ASSERT_NE(pxPlayer, nullptr);
	pxPlayer->m_pfnScript = [](Climber& rxPlayer, int) {
		const bool bOff = rxPlayer.StartOf("Vand_Move_LadderExitTop") >= 0 && rxPlayer.m_axTimeline.back() == "-";
		rxPlayer.Stick(0, bOff ? 0.0f : 1.0f, V(0, 0, bOff ? 0.0f : 1.0f));
	};
	Frames(420);
	EXPECT_EQ(pxPlayer->m_axTimeline, (std::vector<std::string>{"-", "Vand_Move_LadderEnter", "Vand_Move_LadderClimbUp",
																 "Vand_Move_LadderRest", "Vand_Move_LadderExitTop", "-"}))
		<< Dump(*pxPlayer);
	ASSERT_EQ(pxPlayer->m_aiStarts, (std::vector<int>{0, 46, 108, 288, 289, 351}));
	// Mounted with the grip 0.3 ahead on the axis.
	const V xMounted = pxPlayer->m_axPlaces[size_t(pxPlayer->m_aiStarts[2] - 1)];
	EXPECT_NEAR(xMounted.x, C::kfLadderX, 1e-4f);
	EXPECT_NEAR(xMounted.z, C::kfLadderZ - F_ClimbingLevel::kfLadderZ, 1e-4f);
	const std::vector<f32>& afHeights = pxPlayer->m_afClimbHeights;
	// Three loops: two wraps, and the third loop ends at the top limit before its wrap.
	ASSERT_EQ(afHeights.size(), 3u);
	for (size_t i = 1; i < afHeights.size(); ++i)
		EXPECT_NEAR(afHeights[i] - afHeights[i - 1], -F_ClimbingLevel::kfClimbLoopRise, 1e-4f) << "wrap " << i;
	// At the end of the climb off, on the top 0.8 m on from the grip's place.
	const V xOff = pxPlayer->m_axPlaces[size_t(pxPlayer->m_aiStarts[5] - 1)];
	EXPECT_NEAR(xOff.y, C::kfWallTop, 0.01f);
	EXPECT_NEAR(xOff.z, C::kfLadderZ - F_ClimbingLevel::kfLadderZ + F_ClimbingLevel::kfClimbUpForward, 0.01f);
}

// From 45 degrees the player steps onto the pole at one of its eight headings, 0.4 m off the axis,
// climbs, turns twice to the left (a quarter turn round the pole in all), slides to the bottom and
// drops off onto the ground.
TEST_F(Vand_ClimbingLevel, APoleIsMountedClimbedTurnedAndSlidDown)
{
	Climber* pxPlayer = Load(V(C::kfPoleX - 1.5f, 0, C::kfPoleZ - 1.5f), 0.785398f);
	ASSERT_NE(pxPlayer, nullptr);
	pxPlayer->m_pfnScript = [](Climber& rxPlayer, int iFrame) {
		const std::string xNow = rxPlayer.m_axTimeline.empty() ? "-" : rxPlayer.m_axTimeline.back();
		const int iOn = rxPlayer.StartOf("Vand_Move_Pole_Rest");
		int iTurns = 0;
		for (const std::string& x : rxPlayer.m_axTimeline)
			iTurns += x == "Vand_Move_Pole_TurnLeft";
		if (iOn < 0)
			rxPlayer.Stick(0, 1, V(0.7071068f, 0, 0.7071068f)); // walking at it from 45 degrees
		else if (iFrame < iOn + 80)
			rxPlayer.Stick(0, 1); // climbing: the loop under way plays out
		else if (xNow == "Vand_Move_Pole_Rest" && iTurns < 2)
			rxPlayer.Stick(-1, 0);
		else if (xNow == "Vand_Move_Pole_TurnLeft" || xNow == "Vand_Move_Pole_ClimbUp")
			rxPlayer.Stick(0, 0);
		else if (xNow != "-")
			rxPlayer.Stick(0, -1);
		else
			rxPlayer.Stick(0, 0);
	};
	Frames(480);
	typedef std::vector<std::string> Names;
	EXPECT_EQ(pxPlayer->m_axTimeline,
			  (Names{"-", "Vand_Move_Pole_EnterBottom", "Vand_Move_Pole_Rest", "Vand_Move_Pole_ClimbUp", "Vand_Move_Pole_Rest",
					 "Vand_Move_Pole_TurnLeft", "Vand_Move_Pole_Rest", "Vand_Move_Pole_TurnLeft", "Vand_Move_Pole_Rest",
					 "Vand_Move_Pole_SlideDown", "Vand_Move_Pole_ExitBottom", "-"}))
		<< Dump(*pxPlayer);
	const std::vector<int>& aiStarts = pxPlayer->m_aiStarts;
	ASSERT_EQ(aiStarts, (std::vector<int>{0, 32, 94, 95, 217, 218, 280, 281, 343, 344, 368, 430}));
	// Where the player is round the pole: at the rest after the mount, after the first turn and after
	// the second, 0.4 m off the axis at 225, 270 and 315 degrees (facing 45, 90 and 135).
	const f32 fRoot = 0.2828427f;
	const V axRound[] = {V(-fRoot, 0, -fRoot), V(-0.4f, 0, 0), V(-fRoot, 0, fRoot)};
	const int aiAt[] = {aiStarts[2], aiStarts[6], aiStarts[8]};
	for (int i = 0; i < 3; ++i)
	{
		const V xOff = pxPlayer->m_axPlaces[size_t(aiAt[i])] - V(C::kfPoleX, 0, C::kfPoleZ);
		EXPECT_NEAR(xOff.x, axRound[i].x, 1e-4f) << i;
		EXPECT_NEAR(xOff.z, axRound[i].z, 1e-4f) << i;
	}
	// The climb raised it; the slide brought it to the bottom zone, and the drop-off onto the ground.
	EXPECT_LT(pxPlayer->m_axPlaces[size_t(aiStarts[4])].y, -0.9f);
	EXPECT_GE(pxPlayer->m_axPlaces[size_t(aiStarts[10])].y, -0.4f - 0.05f);
	EXPECT_NEAR(pxPlayer->m_axPlaces.back().y, 0.0f, 0.01f);
}

// A standing jump at the wall under a ledge catches it at the hang target. Under the free top the player
// shimmies right to the reach margin before the ledge's end and climbs up onto the top; under the low
// ceiling pushing forward climbs nothing, and the player hangs on.
TEST_F(Vand_ClimbingLevel, ALedgeIsCaughtShimmiedAndClimbedWhereTheTopIsFree)
{
	typedef std::vector<std::string> Names;
	for (const bool bCeiling : {false, true})
	{
		SCOPED_TRACE(bCeiling ? "under the ceiling" : "free top");
		Climber* pxPlayer = Load(V(bCeiling ? 4.5f : -1.0f, 0, 3.6f), 0.0f);
		ASSERT_NE(pxPlayer, nullptr);
		pxPlayer->m_pfnScript = [](Climber& rxPlayer, int iFrame) {
			const std::string xNow = rxPlayer.m_axTimeline.empty() ? "-" : rxPlayer.m_axTimeline.back();
			rxPlayer.SetActorFlag(Vand_ClientEntity_Actor::kuJumpRequested, iFrame == 5);
			const bool bShimmied = rxPlayer.StartOf("Vand_Move_LedgeMove") >= 0 && xNow != "Vand_Move_LedgeMove";
			if (xNow == "Vand_Move_LedgeRest" && !bShimmied && rxPlayer.GetCurrentPosition().x < 0.0f)
				rxPlayer.Stick(1, 0, V(1, 0, 0)); // along the ledge to the right
			else if (xNow == "Vand_Move_LedgeMove" && !bShimmied)
				rxPlayer.Stick(1, 0, V(1, 0, 0));
			else if (xNow == "Vand_Move_LedgeRest")
				rxPlayer.Stick(0, 1, V(0, 0, 1)); // into the wall: up
			else
				rxPlayer.Stick(0, 0);
		};
		Frames(360);
		const std::vector<int>& aiStarts = pxPlayer->m_aiStarts;
		if (!bCeiling)
		{
			EXPECT_EQ(pxPlayer->m_axTimeline, (Names{"-", "Vand_Move_StartJump", "Vand_Move_LedgeEnterJump", "Vand_Move_LedgeRest",
													 "Vand_Move_LedgeMove", "Vand_Move_LedgeRest", "Vand_Move_LedgeExitTop", "-"}))
				<< Dump(*pxPlayer);
			ASSERT_EQ(aiStarts.size(), 8u);
			// The shimmy stops with the reach marker at the ledge's end: the grip 0.25 short of it.
			EXPECT_NEAR(pxPlayer->m_axPlaces[size_t(aiStarts[5])].x, F_ClimbingLevel::kfReachX, 0.02f);
			// Climbed up: on the top, 0.8 m on.
			const V xUp = pxPlayer->m_axPlaces[size_t(aiStarts[7] - 1)];
			EXPECT_NEAR(xUp.y, C::kfWallTop - 0.0f, 0.25f);
			EXPECT_GT(xUp.z, C::kfWallFront);
		}
		else
		{
			EXPECT_EQ(pxPlayer->m_axTimeline, (Names{"-", "Vand_Move_StartJump", "Vand_Move_LedgeEnterJump", "Vand_Move_LedgeRest"}))
				<< Dump(*pxPlayer);
			ASSERT_EQ(aiStarts.size(), 4u);
		}
		pxPlayer->m_pfnScript = nullptr;
		// Caught falling, at the hang target: the grip on the ledge, 0.3 m before it.
		const V xHang = pxPlayer->m_axPlaces[size_t(aiStarts[3])];
		EXPECT_NEAR(xHang.y, C::kfWallTop - F_ClimbingLevel::kfGrabY, 1e-3f);
		EXPECT_NEAR(xHang.z, C::kfWallFront - F_ClimbingLevel::kfGrabZ, 1e-3f);
		EXPECT_NEAR(xHang.x, bCeiling ? 4.5f : -1.0f, 1e-3f);
	}
}

// The way onto the ladder from its top: walking off the top towards the edge, the player turns half
// round and drops onto the ladder (the mount's clip), slides with the stick held down (at half the
// slide's speed half a second in), lets go and stops with its grip on a rung of the 0.25 m grid, rests,
// and on a jump leaves the ladder by the exit jump and takes off; with the stick let go it jumps
// straight up and catches the ladder again on its way down.
TEST_F(Vand_ClimbingLevel, ALadderIsMountedFromTheTopSlidStoppedOnARungAndJumpedFrom)
{
	Climber* pxPlayer = Load(V(C::kfLadderX, C::kfWallTop, C::kfWallFront + 1.2f), 3.14159265f);
	ASSERT_NE(pxPlayer, nullptr);
	f32 fMountedHeading = -1.0f, fHalfSecondSpeed = -1.0f;
	pxPlayer->m_pfnScript = [&fMountedHeading, &fHalfSecondSpeed](Climber& rxPlayer, int iFrame) {
		const int iSlide = rxPlayer.StartOf("Vand_Move_LadderSlideDown"), iRest = rxPlayer.StartOf("Vand_Move_LadderRest");
		rxPlayer.SetActorFlag(Vand_ClientEntity_Actor::kuJumpRequested, iRest >= 0 && iFrame == iRest + 10);
		if (iFrame == iSlide + 1) // the facing the slide took over from the mount
			fMountedHeading = rxPlayer.GetCurrentOrientation().Heading();
		if (iSlide >= 0 && iFrame == iSlide + 31) // the velocity of the slide's 30th update (its first frame starts it)
			fHalfSecondSpeed = rxPlayer.m_pxMovementSystem->GetMoveVelocity().y;
		if (rxPlayer.StartOf("Vand_Move_LadderEnterTop") < 0)
			rxPlayer.Stick(0, 1, V(0, 0, -1)); // walking to the edge
		else if (iSlide < 0 || iFrame <= iSlide + 30)
			rxPlayer.Stick(0, -1); // down the ladder
		else
			rxPlayer.Stick(0, 0);
	};
	Frames(180);
	typedef std::vector<std::string> Names;
	ASSERT_EQ(pxPlayer->m_axTimeline, (Names{"-", "Vand_Move_LadderEnterTop", "Vand_Move_LadderSlideDown", "Vand_Move_LadderSlideStop",
											 "Vand_Move_LadderRest", "Vand_Move_Attractor_ExitJump", "Vand_Move_StartJump"}))
		<< Dump(*pxPlayer);
	const std::vector<int>& aiStarts = pxPlayer->m_aiStarts;
	EXPECT_EQ(aiStarts, (std::vector<int>{0, 6, 68, 99, 161, 171, 172})) << Dump(*pxPlayer);
	// Mounted: turned half round to face the ladder (+Z), the grip on its axis 2 m below the top.
	const V xOn = pxPlayer->m_axPlaces[size_t(aiStarts[2] - 1)];
	EXPECT_NEAR(xOn.x, C::kfLadderX, 1e-3f);
	EXPECT_NEAR(xOn.z, C::kfLadderZ - F_ClimbingLevel::kfLadderZ, 1e-3f);
	EXPECT_NEAR(xOn.y, C::kfWallTop - F_ClimbingLevel::kfLadderTopY + F_ClimbingLevel::kfTopMountDrop, 1e-3f);
	EXPECT_NEAR(std::fabs(fMountedHeading), 0.0f, 1e-3f);
	// Half a second into the slide it goes down at half the clip's speed.
	EXPECT_NEAR(fHalfSecondSpeed, F_ClimbingLevel::kfSlideSpeed * 0.5f, 1e-3f);
	// At rest the grip is on a rung: a whole number of quarter metres above the ladder's bottom.
	const V xRest = pxPlayer->m_axPlaces[size_t(aiStarts[4])];
	const f32 fRungs = (0.0f - (xRest.y + F_ClimbingLevel::kfLadderY)) / 0.25f;
	EXPECT_NEAR(fRungs, std::round(fRungs), 1e-3f) << xRest.y;
	EXPECT_GT(xRest.y, pxPlayer->m_axPlaces[size_t(aiStarts[3] - 1)].y) << "stopped on the next rung down";
	// Taken off: gravity back, rising.
	EXPECT_TRUE(pxPlayer->m_pxDynamicObject->FeelsGravity());
	EXPECT_LT(pxPlayer->m_axPlaces.back().y, xRest.y - 0.2f);

	Frames(60);
	EXPECT_EQ(pxPlayer->m_axTimeline, (Names{"-", "Vand_Move_LadderEnterTop", "Vand_Move_LadderSlideDown", "Vand_Move_LadderSlideStop",
											 "Vand_Move_LadderRest", "Vand_Move_Attractor_ExitJump", "Vand_Move_StartJump",
											 "Vand_Move_LadderEnterJump", "Vand_Move_LadderRest"}))
		<< Dump(*pxPlayer);
}

// Hanging from the climbing wall's front ledge, the player shimmies right to its end and, with the
// stick still pushed right, turns the corner (a quarter turn, not to be broken off) onto the ledge
// along the wall's right side, where it rests facing that side.
TEST_F(Vand_ClimbingLevel, ALedgeCornerIsTurnedOntoTheNextLedge)
{
	Climber* pxPlayer = Load(V(-1.0f, 0, 3.6f), 0.0f);
	ASSERT_NE(pxPlayer, nullptr);
	pxPlayer->m_pfnScript = [](Climber& rxPlayer, int iFrame) {
		rxPlayer.SetActorFlag(Vand_ClientEntity_Actor::kuJumpRequested, iFrame == 5);
		if (rxPlayer.StartOf("Vand_Move_LedgeRest") >= 0 && rxPlayer.StartOf("Vand_Move_LedgeCorner") < 0)
			rxPlayer.Stick(1, 0, V(1, 0, 0)); // along the ledge to the right
		else
			rxPlayer.Stick(0, 0);
	};
	Frames(300);
	typedef std::vector<std::string> Names;
	EXPECT_EQ(pxPlayer->m_axTimeline, (Names{"-", "Vand_Move_StartJump", "Vand_Move_LedgeEnterJump", "Vand_Move_LedgeRest",
											 "Vand_Move_LedgeMove", "Vand_Move_LedgeRest", "Vand_Move_LedgeCorner", "Vand_Move_LedgeRest"}))
		<< Dump(*pxPlayer);
	// The player's own body set-up runs again in every frame of a position-driven ledge move, which ends
	// the shimmy three frames later than a body left alone would.
	EXPECT_EQ(pxPlayer->m_aiStarts, (std::vector<int>{0, 5, 38, 100, 101, 198, 199, 261})) << Dump(*pxPlayer);
	// The corner starts from the shimmy's end, the grip at the reach margin before the corner, and
	// takes the player round it by the clip's motion: on the side ledge (x = 0), facing -X, the grip
	// just in front of that side, 0.4 m along it.
	const std::vector<V>& axPlaces = pxPlayer->m_axPlaces;
	const V xFrom = axPlaces[size_t(pxPlayer->m_aiStarts[5])], xSide = axPlaces[size_t(pxPlayer->m_aiStarts[7])];
	EXPECT_NEAR(xFrom.x, F_ClimbingLevel::kfReachX, 0.02f);
	EXPECT_NEAR(xSide.x, F_ClimbingLevel::kfGrabZ, 0.02f);
	EXPECT_NEAR(xSide.y, C::kfWallTop - F_ClimbingLevel::kfGrabY, 1e-3f);
	EXPECT_NEAR(xSide.z - xFrom.z, F_ClimbingLevel::kfCornerForward, 1e-3f);
	EXPECT_NEAR(pxPlayer->GetCurrentOrientation().Heading(), -1.5707963f, 1e-3f);
}

// The level's attractor controller switches the ladder off under a climbing player: message 4 to the
// controller sends 140 to the clients, the ladder is disabled, and the climb, which kept the grip on the
// ladder's axis, ends at once; gravity takes the player back to the floor.
TEST_F(Vand_ClimbingLevel, ALadderSwitchedOffByItsControllerEndsTheClimb)
{
	Climber* pxPlayer = Load(V(C::kfLadderX, 0, 1.5f), 0.0f);
	ASSERT_NE(pxPlayer, nullptr);
	pxPlayer->m_pfnScript = [](Climber& rxPlayer, int) { rxPlayer.Stick(0, 1, V(0, 0, 1)); };
	int iFrames = 0;
	while (pxPlayer->StartOf("Vand_Move_LadderClimbUp") < 0 || pxPlayer->m_iFrame < pxPlayer->StartOf("Vand_Move_LadderClimbUp") + 60)
	{
		Frames(1);
		ASSERT_LT(++iFrames, 300) << Dump(*pxPlayer);
	}
	const int iClimb = pxPlayer->StartOf("Vand_Move_LadderClimbUp");
	for (size_t i = size_t(iClimb); i < pxPlayer->m_axPlaces.size(); ++i)
	{
		EXPECT_NEAR(pxPlayer->m_axPlaces[i].x, C::kfLadderX, 1e-4f) << "frame " << i;
		EXPECT_NEAR(pxPlayer->m_axPlaces[i].z, C::kfLadderZ - F_ClimbingLevel::kfLadderZ, 1e-4f) << "frame " << i;
	}
	ASSERT_LT(pxPlayer->m_axPlaces.back().y, -0.2f) << "off the floor";
	const Kelvo_Attractor_Compiled* pxLadder = Kelvo_Attractor_System::s_pxInstance->FindCompiledAttractor(C::kuLadder);
	ASSERT_NE(pxLadder, nullptr);
	ASSERT_TRUE(pxLadder->IsEnabled());

	Kelvo_Message* pxOff = Kelvo_Network::CreateMessage(4, 0, 0, nullptr);
	ASSERT_NE(pxOff, nullptr);
	pxOff->SetToGuid(kuLadderSwitch);
	Kelvo_Network::Send(pxOff, true, true);
	const size_t uBefore = pxPlayer->m_axTimeline.size();
	Frames(2);
	EXPECT_FALSE(pxLadder->IsEnabled()) << "message 140 from the controller";
	ASSERT_GT(pxPlayer->m_axTimeline.size(), uBefore) << Dump(*pxPlayer);
	EXPECT_EQ(pxPlayer->m_axTimeline[uBefore - 1], "Vand_Move_LadderClimbUp");
	EXPECT_NE(pxPlayer->m_axTimeline[uBefore], "Vand_Move_LadderRest") << Dump(*pxPlayer);
	EXPECT_TRUE(pxPlayer->m_pxDynamicObject->FeelsGravity());
	Frames(60);
	EXPECT_NEAR(pxPlayer->m_axPlaces.back().y, 0.0f, 0.01f) << "back on the floor";
	EXPECT_EQ(pxPlayer->m_axTimeline.back().find("Vand_Move_Ladder"), std::string::npos) << Dump(*pxPlayer);
}
