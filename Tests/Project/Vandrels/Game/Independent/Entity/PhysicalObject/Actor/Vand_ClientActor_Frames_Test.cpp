// The client actor as a player sees it, end to end: the demo disc's own level (Envs/Demo.wii and its
// textures, as the build makes them) started by the level start and run through the in-game frame and
// its render pass on virtual time. The level's walker (GUID 4000, its blueprint naming the
// "demo_walker" table and eyelids) gets its twin through the test's row of the client-creation table;
// a test player places the camera in front of it. Golden frames: the walker standing in its idle
// (table entry 0) with its eyelids and its sleeve on the arm, and half way through its wave, each started by message 8 naming
// the entry's animation. And the walker walking by its moves: started by its server twin, it walks 3 m
// along +X while turning to face its target, seen at the start, half way and at the end.
#include <filesystem>
#include <memory>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientActorTwin.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_WorldFrames.h"

namespace
{
typedef Vand_ClientEntity_Actor Actor;
typedef Kelvo_Vector_3 V;
constexpr u32 kuWalker = 4000;

class Vand_ClientActor_Frames : public Vand_Game_CoreTest
{
protected:
	Vand_ClientActor_Frames()
	{
		// The level and every picture of the built disc.
		const std::filesystem::path xDemo = std::filesystem::path(VANDRELS_BINARY_DIR) / "disc";
		std::vector<std::string> axFiles = {"Envs/Demo.wii"};
		for (const auto& rxEntry : std::filesystem::recursive_directory_iterator(xDemo / "graphics"))
			if (rxEntry.is_regular_file() && rxEntry.path().extension() == ".tpl")
				axFiles.push_back(std::filesystem::relative(rxEntry.path(), xDemo).generic_string());
		for (const std::string& xFile : axFiles)
		{
			const std::string xBytes = Test_ReadFile((xDemo / xFile).string());
			EXPECT_FALSE(xBytes.empty()) << xFile;
			m_xDisc.Write(xFile, std::vector<u8>(xBytes.begin(), xBytes.end()));
		}
		Vand_Settings::SetLevelName("Envs\\Demo.wii");
		StartLevel();
		m_pxCamera = std::make_unique<Test_WorldPlayer>(2000, 0);
		m_pxCamera->m_fHeading = 3.14159265f; // looking along -Z
	}
	~Vand_ClientActor_Frames() override
	{
		m_pxCamera.reset();
		EndLevel();
		// The hierarchy system keeps the last drawn model's place and skin; the walker drew from its own.
		Kelvo_Hierarchy_System::s_pxPos = nullptr;
		Kelvo_Hierarchy_System::s_pxSkin = nullptr;
	}

	// Message 8 naming the animation, at once and without a tween.
	static void ChangeAnimation(Actor& rxActor, u32 uAnimHash)
	{
		Kelvo_Message_PhysicalObject_ChangeAnimation xChange{};
		xChange.m_uAnimID = uAnimHash;
		xChange.m_fTweenDuration = 0.0f;
		xChange.m_fStartTime = -1.0f;
		xChange.m_fEndTime = -1.0f;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Actor::MSG_CHANGE_ANIMATION, sizeof(xChange), 0, &xChange);
		ASSERT_NE(pxMsg, nullptr);
		EXPECT_TRUE(rxActor.HandleMessage(pxMsg));
		Kelvo_Network::DestroyMessage(pxMsg);
		ASSERT_NE(rxActor.GetCurrentAnimationController(), nullptr);
		EXPECT_EQ(rxActor.GetCurrentAnimationController()->m_uControllerHash, uAnimHash);
	}

	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xTwinRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Actor::CLASSIFICATION, &Vand_MakeClientActorTwin};
	std::unique_ptr<Test_WorldPlayer> m_pxCamera;
};

// The demo walker's twin with one move: a walk playing the walking clip (named by its hash: the demo
// table holds its clips as one entry's states), looping, to a target 3 m along +X facing it.
class DemoWalk : public Vand_Move
{
public:
	explicit DemoWalk(Vand_Movement_System* pxSystem) : Vand_Move(pxSystem, Kelvo_GetHashID("Demo_Walk"))
	{
		m_uAnimID = Kelvo_GetHashID("demo_walker_walk");
		SetMoveFlag(kuUsingActualHashID | kuLoopAnim, true);
	}
	bool Start(const Vand_Msg_Move_Start* pxMsg) override
	{
		Kelvo_Matrix_3x3 xFacingX;
		Kelvo_Euler_3(0.0f, 1.5707963f, 0.0f).ToMatrix(xFacingX);
		SetTargetPosAndOri(GetOwner()->GetCurrentPosition() + V(3.0f, 0.0f, 0.0f), xFacingX);
		return Vand_Move::Start(pxMsg);
	}
};
class WalkingTwin : public Vand_MovingClientActorTwin
{
public:
	explicit WalkingTwin(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_MovingClientActorTwin(uGuid)
	{
		new DemoWalk(m_pxMovementSystem);
	}
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg)
	{
		auto* pxActor = new WalkingTwin(pxMsg->GetFromGuid());
		pxActor->AddToUpdateableList();
		pxActor->InitialiseFromUpdateMsg(pxMsg);
		return pxActor;
	}
};

class Vand_Moves_Frames : public Vand_ClientActor_Frames
{
protected:
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xWalkingRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Actor::CLASSIFICATION, &WalkingTwin::Create};
};
} // namespace

TEST_F(Vand_ClientActor_Frames, TheWalkerStandsWithItsEyelidsAndWaves)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	for (int i = 0; i < 10; ++i)
		Frame();
	Actor* pxWalker = Actor::FindEntity(kuWalker);
	ASSERT_NE(pxWalker, nullptr) << "the twin from the first client update";
	ASSERT_NE(pxWalker->m_pxAnimTable, nullptr) << "the blueprint's table";
	const Kelvo_Animation* pxModel = pxWalker->GetModelAnimation();
	ASSERT_NE(pxModel, nullptr);
	for (int iLinked : {50000, 50001, 50047}) // the eyelids and the sleeve
		ASSERT_NE(pxModel->GetAttachmentByID(iLinked), nullptr) << iLinked;
	// The camera 2.5 m in front of the walker (which faces +Z), at its chest's height, looking back at
	// it. (The level places it at (0, 0, 4), but an actor without a body answers the origin.)
	m_pxCamera->m_xEye = pxWalker->GetCurrentPosition() + V(0.0f, -1.5f, 2.5f);
	const u32 uIdle = pxWalker->m_pxAnimTable->GetAnimationHash(0, 0, 0);
	const u32 uWave = pxWalker->m_pxAnimTable->GetAnimationHash(0, 0, 1);
	ChangeAnimation(*pxWalker, uIdle);
	for (int i = 0; i < 30; ++i) // a quarter of the sway
		Frame();
	EXPECT_TRUE(Test_MatchesGolden("client_actor_idle", Test_ShownFrame()));

	ChangeAnimation(*pxWalker, uWave);
	for (int i = 0; i < 30; ++i) // half of the wave's second: the arm at its highest
		Frame();
	EXPECT_TRUE(Test_MatchesGolden("client_actor_waving", Test_ShownFrame()));
}

// The server twin starts the walk (0x8034); the walker turns towards +X as it goes, slows within a
// metre of its target and stops a little short of it, facing it.
TEST_F(Vand_Moves_Frames, TheWalkerWalksToItsTargetAndFacesIt)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	for (int i = 0; i < 10; ++i)
		Frame();
	auto* pxWalker = dynamic_cast<WalkingTwin*>(Actor::FindEntity(kuWalker));
	ASSERT_NE(pxWalker, nullptr) << "the walking twin from the first client update";
	const V xStart = pxWalker->GetCurrentPosition();
	// The camera 3.5 m in front of the path's middle, at the walker's chest, looking back along -Z (so +X
	// is to the left).
	m_pxCamera->m_xEye = xStart + V(1.5f, -1.2f, 3.5f);

	Vand_Msg_Move_Start xMsg{};
	xMsg.m_uID = Kelvo_GetHashID("Demo_Walk");
	Kelvo_Message* pxStart = Kelvo_Network::CreateMessage(Vand_Move::MSG_MOVE_START, sizeof(xMsg), 0, &xMsg);
	ASSERT_NE(pxStart, nullptr);
	pxStart->SetToGuid(Kelvo_Network::TO_CLIENT_ENTITY);
	pxStart->SetFromGuid(kuWalker);
	Kelvo_Network::Send(pxStart, true, true);
	Frame();
	const Vand_Movement_System& rxMoves = *pxWalker->GetMovementSystem();
	ASSERT_NE(rxMoves.GetCurrentMove(), nullptr);
	ASSERT_EQ(rxMoves.GetCurrentMove()->GetHash(), Kelvo_GetHashID("Demo_Walk"));
	ASSERT_NE(pxWalker->GetCurrentAnimationController(), nullptr);
	EXPECT_EQ(pxWalker->GetCurrentAnimationController()->m_uControllerHash, Kelvo_GetHashID("demo_walker_walk"));
	EXPECT_LT(pxWalker->GetCurrentPosition().x - xStart.x, 0.1f);
	EXPECT_TRUE(Test_MatchesGolden("moves_walk_start", Test_ShownFrame()));

	int iFrames = 0;
	while (pxWalker->GetCurrentPosition().x - xStart.x < 1.5f && iFrames++ < 60)
		Frame();
	ASSERT_NE(rxMoves.GetCurrentMove(), nullptr);
	const f32 fHalfWayHeading = pxWalker->GetCurrentOrientation().Heading();
	EXPECT_GT(fHalfWayHeading, 1.2f) << "mostly turned";
	EXPECT_LT(fHalfWayHeading, 1.5707963f);
	EXPECT_TRUE(Test_MatchesGolden("moves_walk_half_way", Test_ShownFrame()));

	iFrames = 0;
	while (rxMoves.GetCurrentMove() && iFrames++ < 600)
		Frame();
	ASSERT_EQ(rxMoves.GetCurrentMove(), nullptr) << "the walk gives up creeping";
	const V xWalked = pxWalker->GetCurrentPosition() - xStart;
	EXPECT_GT(xWalked.x, 2.8f);
	EXPECT_LE(xWalked.x, 3.0f);
	EXPECT_NEAR(xWalked.z, 0.0f, 1e-3f);
	EXPECT_NEAR(pxWalker->GetCurrentOrientation().Heading(), 1.5707963f, 1e-3f);
	EXPECT_TRUE(Test_MatchesGolden("moves_walk_end", Test_ShownFrame()));
}
