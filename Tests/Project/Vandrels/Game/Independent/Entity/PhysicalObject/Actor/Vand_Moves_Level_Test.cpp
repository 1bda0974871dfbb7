// Moves end to end, in process over the real loader: a level file from the writers holding a floor, a
// walker blueprint and one active actor; the server half stands in its actor body, the client half comes
// through a test row of the client-creation table as a client actor that builds a small move graph as
// the player builders will and applies the published pose to itself each frame. Frames of virtual time
// run the entity update, the physics step and the client updates; the test records the current move
// per frame by name.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"

#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Dynamic_Extents.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientActorTwin.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorLevelFile.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_MoveClips.h"

namespace
{
typedef Vand_ServerEntity_Actor ServerActor;
typedef Kelvo_Vector_3 V;
typedef Tool_BlueprintChunkWriter BW;

constexpr u32 kuWalker_MovesLevel = 510;
constexpr u32 kuTable_MovesLevel = 0x7AB1E200;
constexpr u32 kuEntryIdle = 0, kuEntryWalk = 1;

// A walk to a target 3 units ahead (+Z) driven by velocity; the root motion of the walking clip; an
// initial move that starts while the test wants it, with the root-motion move as its follow-up.
class WalkMove : public Vand_Move
{
public:
	explicit WalkMove(Vand_Movement_System* pxSystem) : Vand_Move(pxSystem, Kelvo_GetHashID("Test_Walk")) {}
	bool Start(const Vand_Msg_Move_Start* pxMsg) override
	{
		Vand_ClientEntity_Actor* pxOwner = GetOwner();
		SetTargetPosAndOri(pxOwner->GetCurrentPosition() + V(0, 0, 3), pxOwner->GetCurrentOrientation());
		return Vand_Move::Start(pxMsg);
	}
};
class RootMove : public Vand_Move
{
public:
	explicit RootMove(Vand_Movement_System* pxSystem) : Vand_Move(pxSystem, Kelvo_GetHashID("Test_Root"))
	{
		m_uAnimID = kuEntryWalk;
		m_fAnimTweenInDuration = 0.0f;
		SetMoveFlag(kuUseVelocity, false);
	}
};
class WishMove : public Vand_Move
{
public:
	explicit WishMove(Vand_Movement_System* pxSystem) : Vand_Move(pxSystem, Kelvo_GetHashID("Test_Wish")) {}
	bool ShouldStart(const Vand_Msg_Move_Start*) override { return s_bWanted; }
	static inline bool s_bWanted = false;
};

// The client half: the rig's model, the table and the move graph. Each frame it advances its model and
// its root pass as drawing would, runs its moves and follows the current one.
class MovingActor : public Vand_MovingClientActorTwin
{
public:
	explicit MovingActor(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_MovingClientActorTwin(uGuid)
	{
		new WalkMove(m_pxMovementSystem);
		auto* pxRoot = new RootMove(m_pxMovementSystem);
		auto* pxWish = new WishMove(m_pxMovementSystem);
		pxWish->SetNextMoves({pxRoot});
		m_pxMovementSystem->AddInitialMove(pxWish);
	}
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg)
	{
		auto* pxActor = new MovingActor(pxMsg->GetFromGuid());
		pxActor->InitialiseFromUpdateMsg(pxMsg);
		pxActor->SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
		pxActor->m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(kuTable_MovesLevel);
		pxActor->AddToUpdateableList();
		return pxActor;
	}
	void Update() override
	{
		if (Kelvo_Animation* pxModel = GetModelAnimation())
		{
			pxModel->UpdateTimers(-1.0f, false);
			pxModel->UpdateBoundingBox(GetCurrentPosition(), GetCurrentOrientation());
		}
		Vand_MovingClientActorTwin::Update();
		const Vand_Move* pxMove = m_pxMovementSystem->GetCurrentMove();
		m_axFrames.push_back(pxMove ? pxMove->GetName() : "-");
		if (pxMove)
			m_afSpeeds.push_back(m_pxMovementSystem->GetMoveVelocity().Magnitude());
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg->GetMsgID() == Vand_Move::MSG_MOVE_START || pxMsg->GetMsgID() == Vand_Move::MSG_MOVE_ABORT)
		{
			const auto* pxHead = pxMsg->GetPayload<Vand_Msg_Move>();
			m_axMoveMessages.push_back(std::to_string(pxMsg->GetMsgID()) +
									   (pxHead && (u32(pxHead->m_uMsgFlags) & Vand_Msg_Move::kuFromPlayerSystem) ? " own" : ""));
		}
		return Vand_MovingClientActorTwin::HandleMessage(pxMsg);
	}
	std::vector<std::string> m_axFrames;
	std::vector<std::string> m_axMoveMessages;
	std::vector<f32> m_afSpeeds;
};

std::vector<u8> Level_MovesLevel()
{
	BW::ActorSettings xWalker;
	xWalker.m_xName = "walker";
	xWalker.m_xSkin = Test_AnimationRig::kszSkin;
	return Vand_ActorLevelFile::Write(Vand_ActorLevelFile::Floor(), {xWalker}, {{kuWalker_MovesLevel, "walker"}});
}

class Vand_MovesLevel : public Kelvo_PhysicalObjectLevelTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectLevelTest::SetUp();
		m_pfnSavedExtents = Kelvo_Dynamic_Extents::s_pfnProjectHandler;
		Kelvo_Dynamic_Extents::SetExtentsHandler(Vand_Dynamic_Extents::GetCollisionObject_ExtentsHandler);
		m_pxRig = new Test_AnimationRig;
		m_pxRig->Load({Test_AnimationRig::Clip("idle", {{{0, 0}}}), Tool_MoveClips::Walk("walk", Test_AnimationRig::kiBones)});
		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.AddNewTable(kuTable_MovesLevel, 4, 1);
		pxTable->WriteEntry(0, kuEntryIdle, 0, Kelvo_GetHashID("idle"));
		pxTable->WriteEntry(0, kuEntryWalk, 0, Kelvo_GetHashID("walk"));
		pxTable->m_uNoOfWeaponStates = 1;
		WishMove::s_bWanted = false;
	}
	void TearDown() override
	{
		Vand_Game_Core::s_bRequestPause = false;
		Kelvo_PhysicalObjectLevelTest::TearDown();
		Kelvo_Blueprint_System::Shutdown();
		Kelvo_AnimTable_System::Reset();
		Kelvo_Dynamic_Extents::SetExtentsHandler(m_pfnSavedExtents);
		delete m_pxRig;
	}
	static void Frames(int iFrames)
	{
		for (int i = 0; i < iFrames; ++i)
			RunFrame(HOST_TICKS_PER_FRAME);
	}
	// A move message from the server actor to its client half.
	static void FromServer(u16 usID, u32 uMoveID)
	{
		Vand_Msg_Move_Start xStart{};
		xStart.m_uMsgFlags = 0u;
		xStart.m_uID = uMoveID;
		xStart.m_uStartFlags = Vand_Msg_Move_Start::kuForceAbort;
		Kelvo_Message* pxMsg =
			Kelvo_Network::CreateMessage(usID, usID == Vand_Move::MSG_MOVE_START ? sizeof(xStart) : sizeof(Vand_Msg_Move), 0, &xStart);
		pxMsg->SetToGuid(Kelvo_Network::TO_CLIENT_ENTITY);
		pxMsg->SetFromGuid(kuWalker_MovesLevel);
		Kelvo_Network::Send(pxMsg, true, true);
	}
	static MovingActor* Client() { return dynamic_cast<MovingActor*>(Kelvo_Entity_Client::s_xList.Find(kuWalker_MovesLevel)); }
	// Frames until the client's current move is none; their count.
	static int FramesUntilIdle(int iMost)
	{
		int i = 0;
		while (i < iMost && Client()->GetMovementSystem()->GetCurrentMove())
		{
			Frames(1);
			++i;
		}
		return i;
	}

	Kelvo_Dynamic_Extents::ExtentsHandler m_pfnSavedExtents = nullptr;
	Test_AnimationRig* m_pxRig = nullptr;
	Test_StaticWorld m_xWorld;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xClientRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, ServerActor::CLASSIFICATION, &MovingActor::Create};
};
} // namespace

// The server actor starts the walk (0x8034), which slows into its target 3 units ahead; a second start
// and an abort (0x8035) from the server end it early. A wanted initial move starts on the client only
// while the game runs, tells the server, whose echo (marked as the movement system's own) is ignored,
// and hands over to the root-motion move, which carries the actor as far as the clip's end place.
TEST_F(Vand_MovesLevel, TheServerStartsAndAbortsMovesAndTheClientRunsItsGraph)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_MovesLevel()));
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	Frames(2);
	MovingActor* pxClient = Client();
	ASSERT_NE(pxClient, nullptr);
	ServerActor* pxServer = ServerActor::FindEntity(kuWalker_MovesLevel);
	ASSERT_NE(pxServer, nullptr);
	const V xStart = pxClient->GetCurrentPosition();

	// The walk: started by the server, slowing within a unit of its target 3 units ahead, never past it,
	// until it creeps too slowly and gives up.
	FromServer(Vand_Move::MSG_MOVE_START, Kelvo_GetHashID("Test_Walk"));
	Frames(1);
	EXPECT_EQ(pxClient->m_axMoveMessages, std::vector<std::string>{"32820"});
	ASSERT_NE(pxClient->GetMovementSystem()->GetCurrentMove(), nullptr);
	EXPECT_EQ(pxClient->GetMovementSystem()->GetCurrentMove()->GetHash(), Kelvo_GetHashID("Test_Walk"));
	const int iWalkFrames = FramesUntilIdle(600);
	EXPECT_LT(iWalkFrames, 600);
	const V xWalked = pxClient->GetCurrentPosition() - xStart;
	EXPECT_GT(xWalked.z, 2.8f);
	EXPECT_LE(xWalked.z, 3.0f);
	EXPECT_NEAR(xWalked.x, 0.0f, 1e-4f);
	const std::vector<f32>& afSpeeds = pxClient->m_afSpeeds;
	ASSERT_GT(afSpeeds.size(), 60u);
	EXPECT_NEAR(afSpeeds[1], 4.0f, 1e-3f) << "full speed far from the target";
	EXPECT_LT(afSpeeds.back(), 0.1f) << "creeping at the end";
	// Within a unit the speed is 4 (d + 0.01)^2: a touch above 4 at first, then falling every frame.
	size_t uSlowing = 0;
	while (uSlowing < afSpeeds.size() && afSpeeds[uSlowing] >= 4.0f - 1e-4f)
		++uSlowing;
	EXPECT_GT(uSlowing, 25u);
	EXPECT_LT(uSlowing, 40u) << "2 units at 4 a second, then the soft arrival";
	for (size_t i = uSlowing + 1; i < afSpeeds.size(); ++i)
		ASSERT_LE(afSpeeds[i], afSpeeds[i - 1] + 1e-4f) << "never faster on the way in, frame " << i;

	// Started again and aborted by the server two frames later.
	FromServer(Vand_Move::MSG_MOVE_START, Kelvo_GetHashID("Test_Walk"));
	Frames(2);
	ASSERT_NE(pxClient->GetMovementSystem()->GetCurrentMove(), nullptr);
	FromServer(Vand_Move::MSG_MOVE_ABORT, 0);
	Frames(1);
	EXPECT_EQ(pxClient->GetMovementSystem()->GetCurrentMove(), nullptr) << "0x8035 from the server aborts it";

	// Wanted while paused: nothing starts. Once the game runs the wish starts, tells the server and
	// hands over to the root-motion move.
	Frames(2);
	pxClient->m_axMoveMessages.clear();
	pxClient->m_axFrames.clear();
	WishMove::s_bWanted = true;
	Vand_Game_Core::s_bRequestPause = true;
	Frames(3);
	EXPECT_EQ(pxClient->m_axFrames, (std::vector<std::string>{"-", "-", "-"}));
	Vand_Game_Core::s_bRequestPause = false;
	Frames(1);
	WishMove::s_bWanted = false;
	ASSERT_NE(pxClient->GetMovementSystem()->GetCurrentMove(), nullptr);
	EXPECT_EQ(pxClient->GetMovementSystem()->GetCurrentMove()->GetHash(), Kelvo_GetHashID("Test_Wish"));
	const V xRootStart = pxClient->GetCurrentPosition();
	V xPredicted;
	pxClient->GetMovementSystem()->GetAnimEndPosition(xPredicted, kuEntryWalk, xRootStart, pxClient->GetCurrentOrientation(), 1.0f);
	EXPECT_NEAR(xPredicted.z - xRootStart.z, Tool_MoveClips::kfWalkDistance, 1e-4f);
	Frames(1);
	ASSERT_NE(pxClient->GetMovementSystem()->GetCurrentMove(), nullptr);
	EXPECT_EQ(pxClient->GetMovementSystem()->GetCurrentMove()->GetHash(), Kelvo_GetHashID("Test_Root"));
	EXPECT_EQ(pxClient->m_axMoveMessages, std::vector<std::string>{"32820 own"}) << "the server's echo, ignored";
	V xLast = pxClient->GetCurrentPosition();
	int iRootFrames = 0;
	while (pxClient->GetMovementSystem()->GetCurrentMove() && iRootFrames < 120)
	{
		xLast = pxClient->GetCurrentPosition();
		Frames(1);
		++iRootFrames;
	}
	EXPECT_LT(iRootFrames, 120);
	EXPECT_NEAR(xLast.z, xPredicted.z, 0.1f) << "the root motion ends where the table entry predicts";
	EXPECT_NEAR(xLast.x, xPredicted.x, 1e-3f);
}
