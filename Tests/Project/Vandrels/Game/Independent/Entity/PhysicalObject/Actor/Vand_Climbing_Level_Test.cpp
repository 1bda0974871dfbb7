// Climbing end to end, in process over the real loader: a level file from the writers holding the
// climbing course's static world and a player character's server half; its client half comes through a
// test row of the client-creation table as a player of the least class with the character fixture's
// model and table, an actor body, and the ladder, ledge and pole moves, the exit jump and the take-off
// as the player's move set will build them. The course's attractors are in the attractor system. Stick
// and jump are scripted per frame at 60 Hz of virtual time; each frame the player's model is posed where
// it stands, as drawing would, its moves run, and it takes the place the current move publishes (or
// walks by its velocity). Each run pins its timeline of current moves.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"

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
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor_ExitJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_StartJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClimbingMoveSet.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_CharacterFixture.h"
#include "Tools/Lib/Tool_ClimbingCourse.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

namespace
{
typedef Vand_ServerEntity_Actor ServerActor;
typedef Kelvo_Vector_3 V;
typedef Tool_PhysicalObjectWriter Writer;
typedef Tool_BlueprintChunkWriter BW;
typedef Tool_CharacterFixture F;
typedef Tool_ClimbingCourse C;

constexpr u32 kuClimber = 2600;
constexpr f32 kfWalkSpeed = 2.0f;
// The player's body: 0.8 m wide and deep, 1.8 m tall, standing on its origin; it falls at three times
// the world's gravity, as the player's does.
const Kelvo_Collision_Box g_xBody(-0.4f, 0.4f, -1.8f, 0.0f, -0.4f, 0.4f);

// The client half: a player with the climbing move set, the exit jump leading its lists and the
// take-off after it.
class Climber : public Vand_ClientEntity_Player
{
public:
	typedef std::function<void(Climber&, int)> Script;

	explicit Climber(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK)
	{
		m_bClientControlsShapeSkinAndAnim = true;
		m_pxMovementSystem = new Vand_Movement_System(this);
		m_pxExitJump = new Vand_Move_Attractor_ExitJump(m_pxMovementSystem);
		m_pxTakeOff = new Vand_Move_StartJump(m_pxMovementSystem);
		m_pxExitJump->SetNextMoves({m_pxTakeOff});
		m_pxMovementSystem->AddInitialMove(m_pxTakeOff);
		m_pxSet = std::make_unique<Vand_ClimbingMoveSet>(m_pxMovementSystem, m_pxExitJump);
		// In the air the catches are offered.
		m_pxTakeOff->SetNextMoves({m_pxSet->m_pxLedgeEnterJump, m_pxSet->m_pxLadderEnterJump, m_pxSet->m_pxPoleEnterJump});
	}
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg)
	{
		auto* pxPlayer = new Climber(pxMsg->GetFromGuid());
		pxPlayer->InitialiseFromUpdateMsg(pxMsg);
		pxPlayer->SetSkin(Kelvo_GetHashID(F::kszSkin));
		pxPlayer->m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID(F::kszTable));
		if (!pxPlayer->m_pxDynamicObject)
			pxPlayer->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		pxPlayer->m_pxDynamicObject->SetCollisionObject(&g_xBody);
		pxPlayer->m_pxDynamicObject->SetGravityScale(3.0f);
		s_pxLast = pxPlayer;
		return pxPlayer;
	}
	// Puts the player there facing the heading (0 faces +Z), out of any move.
	void Stand(const V& xAt, f32 fHeading)
	{
		Kelvo_Matrix_3x3 m;
		Kelvo_Euler_3(0.0f, fHeading, 0.0f).ToMatrix(m);
		Kelvo_Entity_Renderable::TeleportTo(xAt, m);
		m_pxDynamicObject->TeleportTo(xAt);
		m_fControlOrientY = fHeading;
	}
	// The stick as the player's input sets it: its direction (y forward) and push, and the world
	// direction it steers along.
	void Stick(f32 x, f32 y, const V& xWorld = V(0, 0, 0))
	{
		const f32 fPush = std::sqrt(x * x + y * y);
		m_xControlDirection = Kelvo_Vector_2(x, y);
		m_xMovementStickDirection = Kelvo_Vector_2(x, y);
		m_fControlSpeed = fPush > 1.0f ? 1.0f : fPush;
		m_xWorldspaceControlDir = xWorld;
	}
	void Update() override
	{
		if (m_pfnScript)
			m_pfnScript(*this, m_iFrame);
		if (m_bBodyMoves)
			Kelvo_Entity_Renderable::TeleportTo(m_pxDynamicObject->GetPosition(), Kelvo_Entity_Renderable::GetCurrentOrientation());
		if (Kelvo_Animation* pxModel = GetModelAnimation())
		{
			pxModel->UpdateTimers(-1.0f, false);
			pxModel->UpdateBoundingBox(GetCurrentPosition(), GetCurrentOrientation());
			Pose(*pxModel);
		}
		const Vand_Move* pxBefore = m_pxMovementSystem->GetCurrentMove();
		Vand_ClientEntity_Player::Update();
		// The ladder climb's reference height, each time it moves.
		const Vand_Move_LadderClimbUp* pxClimb = m_pxSet->m_pxLadderClimbUp;
		if ((pxBefore == pxClimb || m_pxMovementSystem->GetCurrentMove() == pxClimb) &&
			(m_afClimbHeights.empty() || m_afClimbHeights.back() != pxClimb->m_xInitialPosition.y))
			m_afClimbHeights.push_back(pxClimb->m_xInitialPosition.y);
		Follow();
		const Vand_Move* pxMove = m_pxMovementSystem->GetCurrentMove();
		const std::string xName = pxMove ? pxMove->GetName() : "-";
		if (m_axTimeline.empty() || m_axTimeline.back() != xName)
		{
			m_axTimeline.push_back(xName);
			m_aiStarts.push_back(m_iFrame);
		}
		m_axPlaces.push_back(GetCurrentPosition());
		++m_iFrame;
	}
	// The server's first update sets the player up; later ones do not move it.
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg->GetMsgID() == MSG_CLIENT_UPDATE && m_bHadFirstUpdate)
			return true;
		m_bHadFirstUpdate = m_bHadFirstUpdate || pxMsg->GetMsgID() == MSG_CLIENT_UPDATE;
		return Vand_ClientEntity_Player::HandleMessage(pxMsg);
	}
	// The frame the move first became current, or -1.
	int StartOf(const std::string& xName) const
	{
		for (size_t i = 0; i < m_axTimeline.size(); ++i)
			if (m_axTimeline[i] == xName)
				return m_aiStarts[i];
		return -1;
	}

	Script m_pfnScript;
	std::vector<std::string> m_axTimeline;
	std::vector<int> m_aiStarts;
	std::vector<V> m_axPlaces; // after each frame
	std::vector<f32> m_afClimbHeights;
	int m_iFrame = 0;
	bool m_bHadFirstUpdate = false;
	Vand_Move_Attractor_ExitJump* m_pxExitJump;
	Vand_Move_StartJump* m_pxTakeOff;
	std::unique_ptr<Vand_ClimbingMoveSet> m_pxSet;
	static inline Climber* s_pxLast = nullptr;

private:
	// The model where the player stands, its bones at rest, as the last render would leave it.
	void Pose(Kelvo_Animation& rxModel) const
	{
		Kelvo_Hierarchy_Tween& rxStore = *rxModel.GetTweenStore();
		const s32 iBones = rxModel.GetSkin() ? rxModel.GetSkin()->NumberOfBones : 0;
		if (rxStore.GetNumberOfBones() != u32(iBones))
			rxStore.SetNumberOfBones(u32(iBones));
		for (s32 i = 0; i < iBones; ++i)
			rxStore.m_pxPosition[i] = rxModel.GetSkin()->BoneRestPose[i];
		rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid, true);
		rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace, false);
		rxModel.m_xPosition = GetCurrentPosition();
		rxModel.m_xOrient.FromMatrix(GetCurrentOrientation());
	}
	// The body follows the move: to the place a move publishes, with its velocity zero; under a
	// velocity move, or walking by the stick when no move runs (the player's dynamics, in the least
	// form), the body's step moves it, gravity and the static world included, and the player stands
	// where the step left it.
	void Follow()
	{
		const Vand_Move* pxMove = m_pxMovementSystem->GetCurrentMove();
		Kelvo_Matrix_3x3 xFacing = Kelvo_Entity_Renderable::GetCurrentOrientation();
		if (pxMove && !pxMove->GetUseOwnerOri())
			xFacing = m_pxMovementSystem->GetMoveOrientation();
		if (pxMove && !pxMove->IsVelocityBased())
		{
			const V xAt = m_pxMovementSystem->m_xMovePosition;
			Kelvo_Entity_Renderable::TeleportTo(xAt, xFacing);
			m_pxDynamicObject->TeleportTo(xAt);
			m_pxDynamicObject->SetLinVelocity(V(0, 0, 0));
			m_bBodyMoves = false;
			return;
		}
		Kelvo_Entity_Renderable::TeleportTo(Kelvo_Entity_Renderable::GetCurrentPosition(), xFacing);
		m_pxDynamicObject->SetLinVelocity(pxMove ? m_pxMovementSystem->GetMoveVelocity()
												 : m_xWorldspaceControlDir * (kfWalkSpeed * m_fControlSpeed));
		m_bBodyMoves = true;
	}
	bool m_bBodyMoves = false;
};

std::vector<u8> Level(const V& xStart)
{
	Tool_PhysicsEnvironmentWriter xWorld;
	C::AddTo(xWorld);
	Tool_ChunkWriter xFile;
	xWorld.WriteMaterials(xFile);
	xWorld.Write(xFile);
	BW::ActorSettings xPlayer;
	xPlayer.m_xName = "climber";
	xPlayer.m_xSkin = F::kszSkin;
	BW::Write(xFile, {{BW::kuActorType, "actors", {BW::ActorBlueprint(xPlayer)}}});
	Writer::Record xRecord;
	xRecord.m_fHealth = 100.0f;
	xRecord.m_uFlags = 0x80000000u;
	xRecord.m_afPosition[0] = xStart.x;
	xRecord.m_afPosition[1] = xStart.y;
	xRecord.m_afPosition[2] = xStart.z;
	Writer::GameRecord xGame;
	xGame.m_fInitialHealth = 100.0f;
	Writer::ActorRecord xActor;
	xActor.m_uBlueprintHash = Kelvo_GetHashID("climber");
	xActor.m_uChunkedFlags = ServerActor::kuIsActive;
	Tool_EntityChunkWriter::WriteEntity(xFile, kuClimber, ServerActor::CLASSIFICATION, 0,
										Writer::WriteActorRecord(7, xActor, 17, xGame, 16, xRecord));
	return xFile.EndID().Data();
}

class Vand_ClimbingLevel : public Kelvo_PhysicalObjectLevelTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectLevelTest::SetUp();
		Tool_ChunkWriter xCharacter;
		F::Write(xCharacter);
		m_xCharacter.Load(xCharacter);
		ASSERT_NE(Test_HierarchyLoad::Skin(F::kszSkin), nullptr);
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
		EXPECT_TRUE(m_xWorld.LoadBytes(Level(xAt)));
		EXPECT_EQ(m_xWorld.LoadLog(), "");
		RunFrame(HOST_TICKS_PER_FRAME);
		RunFrame(HOST_TICKS_PER_FRAME);
		Climber* pxPlayer = Climber::s_pxLast;
		if (pxPlayer)
		{
			pxPlayer->Stand(xAt, fHeading);
			pxPlayer->m_axTimeline.clear();
			pxPlayer->m_aiStarts.clear();
			pxPlayer->m_axPlaces.clear();
			pxPlayer->m_iFrame = 0;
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
		m_xClientRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, ServerActor::CLASSIFICATION, &Climber::Create};
};
} // namespace

// The fixture's reach marker is found by its hash, left of the grip; the actor's eyelid, accessory,
// head and hair markers follow the climbing ones.
TEST_F(Vand_ClimbingLevel, TheCharacterCarriesTheClimbingMarkers)
{
	const Kelvo_Hierarchy_Skin* pxSkin = Test_HierarchyLoad::Skin(F::kszSkin);
	std::vector<u32> auHashes;
	for (s32 i = 0; i < pxSkin->NumberOfMarkerPoints; ++i)
		auHashes.push_back(pxSkin->MarkerPoint[i].uNameHash);
	EXPECT_EQ(auHashes, (std::vector<u32>{Kelvo_GetHashID("ladder"), Kelvo_GetHashID("ladder_top"), Kelvo_GetHashID("ledgegrab"),
										  F::kuReachMarker, Kelvo_GetHashID("poleclimb"), 0x27A109E9u, 0x96E81723u,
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
	EXPECT_NEAR(xMounted.z, C::kfLadderZ - F::kfLadderZ, 1e-4f);
	const std::vector<f32>& afHeights = pxPlayer->m_afClimbHeights;
	// Three loops: two wraps, and the third loop ends at the top limit before its wrap.
	ASSERT_EQ(afHeights.size(), 3u);
	for (size_t i = 1; i < afHeights.size(); ++i)
		EXPECT_NEAR(afHeights[i] - afHeights[i - 1], -F::kfClimbLoopRise, 1e-4f) << "wrap " << i;
	// At the end of the climb off, on the top 0.8 m on from the grip's place.
	const V xOff = pxPlayer->m_axPlaces[size_t(pxPlayer->m_aiStarts[5] - 1)];
	EXPECT_NEAR(xOff.y, C::kfWallTop, 0.01f);
	EXPECT_NEAR(xOff.z, C::kfLadderZ - F::kfLadderZ + F::kfClimbUpForward, 0.01f);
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
			EXPECT_NEAR(pxPlayer->m_axPlaces[size_t(aiStarts[5])].x, F::kfReachX, 0.02f);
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
		EXPECT_NEAR(xHang.y, C::kfWallTop - F::kfGrabY, 1e-3f);
		EXPECT_NEAR(xHang.z, C::kfWallFront - F::kfGrabZ, 1e-3f);
		EXPECT_NEAR(xHang.x, bCeiling ? 4.5f : -1.0f, 1e-3f);
	}
}
