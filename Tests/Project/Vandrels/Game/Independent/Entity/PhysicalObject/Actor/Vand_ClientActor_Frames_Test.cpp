// The client actor as a player sees it, end to end: the demo disc's own level (Envs/Demo.wii and its
// textures, as the build makes them) started by the level start and run through the in-game frame and
// its render pass on virtual time. The level's walker (GUID 4000, its blueprint naming the
// "demo_walker" table and eyelids) gets its twin through the test's row of the client-creation table;
// a test player places the camera in front of it. Golden frames: the walker standing in its idle
// (table entry 0) with its sleeve on the arm (its eyelids linked, hidden between blinks), and half way
// through its wave, each started by message 8 naming the entry's animation; its eyes closed at a blink
// and open after; split screen, the level's on-model clip played for each camera, and Wenn's hair on
// it posed for each camera. And the walker walking by its moves: started by its server twin, it walks 3 m
// along +X while turning to face its target, seen at the start, half way and at the end. And the walker
// killed by a designer's blow: standing, lying dazed, half faded and gone. And the walker as the level
// test player, its body of gravity scale 3 on the level's floor: standing, at the apex of a standing
// jump at full stick (2 m up) and landed 2 m on. And the walker as a climbing player in the level's
// yard, with the climbing wall's ladder and ledge in the attractor system: mid-climb on the ladder and
// hanging from the ledge at its hang target.
#include <cmath>
#include <memory>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_HeavyFlinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownDazed.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownGetUp.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownLand.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_LevelTestPlayer.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientActorTwin.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClimbingTestPlayer.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment_Effects.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_OnModel_Names.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"
#include "Tools/Lib/Tool_AttractorBuilder.h"
#include "Tools/Lib/Tool_ClimbingCourse.h"
#include "Tools/Lib/Tool_HierarchySamples.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Animation/Vand_AnimationAttachment_PFX.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_ParticleObject.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Particles.h"
#include "Tests/Support/Test_WorldFrames.h"

namespace
{
typedef Vand_ClientEntity_Actor Actor_ClientActorFrames;
typedef Kelvo_Vector_3 V;
constexpr u32 kuWalker = 4000;
// A looping effect the tests attach to the walker.
constexpr u32 kuHaloLikeTemplate = 0x7E57E0F1;

class Vand_ClientActor_Frames : public Vand_Game_CoreTest
{
protected:
	Vand_ClientActor_Frames()
	{
		Test_UseDemoLevel(m_xDisc);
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
	static void ChangeAnimation(Actor_ClientActorFrames& rxActor, u32 uAnimHash)
	{
		Kelvo_Message_PhysicalObject_ChangeAnimation xChange{};
		xChange.m_uAnimID = uAnimHash;
		xChange.m_fTweenDuration = 0.0f;
		xChange.m_fStartTime = -1.0f;
		xChange.m_fEndTime = -1.0f;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Actor_ClientActorFrames::MSG_CHANGE_ANIMATION, sizeof(xChange), 0, &xChange);
		ASSERT_NE(pxMsg, nullptr);
		EXPECT_TRUE(rxActor.HandleMessage(pxMsg));
		Kelvo_Network::DestroyMessage(pxMsg);
		ASSERT_NE(rxActor.GetCurrentAnimationController(), nullptr);
		EXPECT_EQ(rxActor.GetCurrentAnimationController()->m_uControllerHash, uAnimHash);
	}

	std::unique_ptr<Test_WorldPlayer> m_pxCamera;
};

// The demo walker's twin with one move: a walk playing the walking clip (named by its hash), looping,
// to a target 3 m along +X facing it.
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
		m_xWalkingRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Actor_ClientActorFrames::CLASSIFICATION, &WalkingTwin::Create};
};

// The demo walker's twin with the damage reactions a heavy blow runs: the heavy flinch, the landing,
// lying dazed and getting up, each playing its table entry. Unlike the walking twin it takes its
// server's later updates (its health and whether it can die), keeping its own place.
class ReactingTwin : public Vand_MovingClientActorTwin
{
public:
	explicit ReactingTwin(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_MovingClientActorTwin(uGuid)
	{
		auto* pxFlinch = new Vand_Move_HeavyFlinch(m_pxMovementSystem);
		auto* pxLand = new Vand_Move_KnockdownLand(m_pxMovementSystem);
		auto* pxDazed = new Vand_Move_KnockdownDazed(m_pxMovementSystem);
		auto* pxGetUp = new Vand_Move_KnockdownGetUp(m_pxMovementSystem);
		pxFlinch->SetNextMoves({pxLand});
		pxLand->SetNextMoves({pxDazed});
		pxDazed->SetNextMoves({pxGetUp});
	}
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg)
	{
		auto* pxActor = new ReactingTwin(pxMsg->GetFromGuid());
		pxActor->AddToUpdateableList();
		pxActor->InitialiseFromUpdateMsg(pxMsg);
		return pxActor;
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg->GetMsgID() != MSG_CLIENT_UPDATE || !m_bPlaced)
		{
			m_bPlaced = m_bPlaced || pxMsg->GetMsgID() == MSG_CLIENT_UPDATE;
			return Vand_MovingClientActorTwin::HandleMessage(pxMsg);
		}
		const V xAt = GetCurrentPosition();
		const Kelvo_Matrix_3x3 xFacing = GetCurrentOrientation();
		const bool bHandled = Vand_ClientEntity_Actor::HandleMessage(pxMsg);
		Kelvo_Entity_Renderable::TeleportTo(xAt, xFacing);
		return bHandled;
	}

private:
	bool m_bPlaced = false;
};

class Vand_Reactions_Frames : public Vand_ClientActor_Frames
{
protected:
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xReactingRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Actor_ClientActorFrames::CLASSIFICATION, &ReactingTwin::Create};
};
} // namespace

TEST_F(Vand_ClientActor_Frames, TheWalkerStandsWithItsEyelidsAndWaves)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	for (int i = 0; i < 10; ++i)
		Frame();
	Actor_ClientActorFrames* pxWalker = Actor_ClientActorFrames::FindEntity(kuWalker);
	ASSERT_NE(pxWalker, nullptr) << "the twin from the first client update";
	ASSERT_NE(pxWalker->m_pxAnimTable, nullptr) << "the blueprint's table";
	const Kelvo_Animation* pxModel = pxWalker->GetModelAnimation();
	ASSERT_NE(pxModel, nullptr);
	for (int iLinked : {50000, 50001, 50047}) // the eyelids and the sleeve
		ASSERT_NE(pxModel->GetAttachmentByID(iLinked), nullptr) << iLinked;
	// The camera 2.5 m in front of the walker (which faces +Z), at its chest's height, looking back at
	// it where the level places it, (0, 0, 4).
	m_pxCamera->m_xEye = pxWalker->GetCurrentPosition() + V(0.0f, -1.5f, 2.5f);
	const u32 uIdle = pxWalker->m_pxAnimTable->GetAnimationHash(0, 0, 0);
	const u32 uWave = pxWalker->m_pxAnimTable->GetAnimationHash(0, 1, 0);
	ChangeAnimation(*pxWalker, uIdle);
	for (int i = 0; i < 30; ++i) // a quarter of the sway
		Frame();
	EXPECT_TRUE(Test_MatchesGolden("client_actor_idle", Test_ShownFrame()));

	ChangeAnimation(*pxWalker, uWave);
	for (int i = 0; i < 30; ++i) // half of the wave's second: the arm at its highest
		Frame();
	EXPECT_TRUE(Test_MatchesGolden("client_actor_waving", Test_ShownFrame()));
}

// A particle object of 8 points on the demo fountain's spark, held by the game's particle attachment
// on the walker's hand marker while the walker waves: for 60 in-game frames its particles sit on the
// points turned and carried to wherever the wave has taken the marker, keep their age and seeds, and
// are drawn in the frame's particle pass.
TEST_F(Vand_ClientActor_Frames, AParticleObjectFollowsTheHandMarkerWithoutAgeing)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	for (int i = 0; i < 10; ++i)
		Frame();
	Actor_ClientActorFrames* pxWalker = Actor_ClientActorFrames::FindEntity(kuWalker);
	ASSERT_NE(pxWalker, nullptr);
	Kelvo_Animation* pxModel = pxWalker->GetModelAnimation();
	ASSERT_NE(pxModel, nullptr);
	m_pxCamera->m_xEye = pxWalker->GetCurrentPosition() + V(0.0f, -1.5f, 2.5f);
	static const V axRing[8] = {V(0.1f, 0, 0), V(0.07f, 0.07f, 0), V(0, 0.1f, 0), V(-0.07f, 0.07f, 0),
								V(-0.1f, 0, 0), V(-0.07f, -0.07f, 0), V(0, -0.1f, 0), V(0.07f, -0.07f, 0.05f)};
	const u32 uID = Vand_PFX_ParticleObject::Create(axRing, 8, Kelvo_GetHashID("demo_fountain"));
	ASSERT_NE(uID, 0xFFFFFFFFu);
	auto* pxObject = dynamic_cast<Vand_PFX_ParticleObject*>(Kelvo_PFX_System::s_xHandler.GetEffect(uID));
	ASSERT_NE(pxObject, nullptr);
	ASSERT_NE(pxObject->m_pxParticleTemplate, nullptr) << "the spark of the fountain's first emitter";
	auto* pxLink = new Vand_AnimationAttachment_PFX(uID, true);
	ASSERT_TRUE(pxLink->LinkAttachment(pxModel, "hand", true));
	ChangeAnimation(*pxWalker, pxWalker->m_pxAnimTable->GetAnimationHash(0, 1, 0));
	f32 afSeeds[8];
	for (u32 i = 0; i < 8; ++i)
		afSeeds[i] = pxObject->m_pxParticles[i].m_fSeed;

	V xFirst;
	f32 fFarthest = 0.0f;
	for (int f = 0; f < 60; ++f)
	{
		Frame();
		ASSERT_EQ(Kelvo_PFX_System::s_xHandler.GetEffect(uID), pxObject) << "frame " << f;
		V xAt;
		Kelvo_Matrix_3x3 m;
		ASSERT_TRUE(pxLink->GetWorldRelativePosition(&xAt, &m));
		for (u32 i = 0; i < 8; ++i)
		{
			const V& p = axRing[i];
			const V xWanted = xAt + V(m.e11 * p.x + m.e12 * p.y + m.e13 * p.z, m.e21 * p.x + m.e22 * p.y + m.e23 * p.z,
									  m.e31 * p.x + m.e32 * p.y + m.e33 * p.z);
			EXPECT_LT((pxObject->m_pxParticles[i].m_xPosition - xWanted).Magnitude(), 1e-4f) << "frame " << f << " point " << i;
			EXPECT_EQ(pxObject->m_pxParticles[i].m_fAge, 0.5f) << "frame " << f;
			EXPECT_EQ(pxObject->m_pxParticles[i].m_fSeed, afSeeds[i]);
		}
		if (f == 0)
			xFirst = xAt;
		fFarthest = std::max(fFarthest, (xAt - xFirst).Magnitude());
	}
	EXPECT_GT(fFarthest, 0.3f) << "the wave carries the hand";
	// Drawn with the frame's other particles: 8 more than with the object switched off.
	const auto Drawn = [] {
		Kelvo_Render::s_uNumParticlesRendered = 0;
		Vand_Game_Core::Render();
		return Kelvo_Render::s_uNumParticlesRendered;
	};
	const u32 uWith = Drawn();
	pxObject->m_bActive = false;
	const u32 uWithout = Drawn();
	pxObject->m_bActive = true;
	EXPECT_EQ(uWith, uWithout + 8);
}

// The server twin starts the walk (0x8034); the walker turns towards +X as it goes, slows within a
// metre of its target and stops a little short of it, facing it.
TEST_F(Vand_Moves_Frames, TheWalkerWalksToItsTargetAndFacesIt)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	// Only the frames that may come before a picture are drawn: the others would be most of the test's time.
	Test_LeaveOutDraws xLeftOut;
	for (int i = 0; i < 10; ++i)
		Frame();
	auto* pxWalker = dynamic_cast<WalkingTwin*>(Actor_ClientActorFrames::FindEntity(kuWalker));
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
	xLeftOut.Drawing(true);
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
	{
		xLeftOut.Drawing(pxWalker->GetCurrentPosition().x - xStart.x >= 1.4f);
		Frame();
	}
	ASSERT_NE(rxMoves.GetCurrentMove(), nullptr);
	const f32 fHalfWayHeading = pxWalker->GetCurrentOrientation().Heading();
	EXPECT_GT(fHalfWayHeading, 1.2f) << "mostly turned";
	EXPECT_LT(fHalfWayHeading, 1.5707963f);
	EXPECT_TRUE(Test_MatchesGolden("moves_walk_half_way", Test_ShownFrame()));

	iFrames = 0;
	while (rxMoves.GetCurrentMove() && iFrames++ < 600)
	{
		// It ends creeping up to 3 m.
		xLeftOut.Drawing(pxWalker->GetCurrentPosition().x - xStart.x >= 2.75f);
		Frame();
	}
	ASSERT_EQ(rxMoves.GetCurrentMove(), nullptr) << "the walk gives up creeping";
	const V xWalked = pxWalker->GetCurrentPosition() - xStart;
	EXPECT_GT(xWalked.x, 2.8f);
	EXPECT_LE(xWalked.x, 3.0f);
	EXPECT_NEAR(xWalked.z, 0.0f, 1e-3f);
	EXPECT_NEAR(pxWalker->GetCurrentOrientation().Heading(), 1.5707963f, 1e-3f);
	EXPECT_TRUE(Test_MatchesGolden("moves_walk_end", Test_ShownFrame()));
}

// The walker blinks: from the seeded generator its first blink after the idle starts closes its
// eyelids for a tenth of a second, then they hide again. Its blob shadow lies on the floor below it at
// the scale of an actor standing on the ground (1.3) times its skin's size; the shadow goes with the
// camera 41 m away, and when the walker is dead.
TEST_F(Vand_ClientActor_Frames, TheWalkerBlinksAndCastsItsShadow)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	ASSERT_NE(Test_AddEffectTemplate(Actor_ClientActorFrames::kuShadowTemplate, 1.0f, true), nullptr);
	for (int i = 0; i < 10; ++i)
		Frame();
	Actor_ClientActorFrames* pxWalker = Actor_ClientActorFrames::FindEntity(kuWalker);
	ASSERT_NE(pxWalker, nullptr);
	ASSERT_TRUE(pxWalker->HasActorFlag(Actor_ClientActorFrames::kuHasEyelids));
	m_pxCamera->m_xEye = pxWalker->GetCurrentPosition() + V(0.0f, -1.5f, 2.5f);
	ChangeAnimation(*pxWalker, pxWalker->m_pxAnimTable->GetAnimationHash(0, 0, 0));
	Kelvo_Random::s_xSharedGenerator.Seed(-1, 0);
	pxWalker->m_fEyelidTimer = 0.0f;
	pxWalker->m_fDelayBeforeBlink = 0.5f;
	int iFrames = 0;
	while (!pxWalker->HasActorFlag(Actor_ClientActorFrames::kuEyesClosed) && iFrames++ < 60)
		Frame();
	ASSERT_TRUE(pxWalker->HasActorFlag(Actor_ClientActorFrames::kuEyesClosed));
	EXPECT_TRUE(Test_MatchesGolden("client_actor_eyes_closed", Test_ShownFrame()));
	iFrames = 0;
	while (pxWalker->HasActorFlag(Actor_ClientActorFrames::kuEyesClosed) && iFrames++ < 60)
		Frame();
	EXPECT_EQ(iFrames, 7) << "closed for more than 0.1 s of 60 Hz frames";
	EXPECT_GE(pxWalker->m_fDelayBeforeBlink, 2.0f);
	EXPECT_LT(pxWalker->m_fDelayBeforeBlink, 5.0f);
	EXPECT_TRUE(Test_MatchesGolden("client_actor_eyes_open", Test_ShownFrame()));

	const Kelvo_PFX_Entity_Effect* pxShadow = Kelvo_PFX_System::s_xHandler.GetEntityEffect(pxWalker->m_uShadowPFXID);
	ASSERT_NE(pxShadow, nullptr);
	const V xFeet = pxWalker->GetCurrentPosition();
	EXPECT_NEAR(pxShadow->m_xPosition.x, xFeet.x, 1e-4f);
	EXPECT_NEAR(pxShadow->m_xPosition.z, xFeet.z, 1e-4f);
	EXPECT_NEAR(pxShadow->m_xPosition.y, -0.001f, 1e-4f) << "on the floor at y = 0";
	// Standing on the ground: the largest scale (1.3) times half its skin's box diagonal times 1.4.
	const Kelvo_Bounding_Box& rxBox = pxWalker->GetModelAnimation()->GetSkin()->m_xBB;
	const f32 fDiagonal = V(rxBox.MaxX - rxBox.MinX, rxBox.MaxY - rxBox.MinY, rxBox.MaxZ - rxBox.MinZ).Magnitude();
	EXPECT_GT(fDiagonal, 0.5f);
	EXPECT_NEAR(pxShadow->m_fSizeScale, 1.3f * 0.5f * fDiagonal * 1.4f, 1e-3f);

	const V xNear = m_pxCamera->m_xEye;
	m_pxCamera->m_xEye = xFeet + V(0.0f, -1.5f, 41.0f);
	Frame();
	EXPECT_EQ(pxWalker->m_uShadowPFXID, 0u) << "41 m away";
	m_pxCamera->m_xEye = xNear;
	Frame();
	ASSERT_NE(pxWalker->m_uShadowPFXID, 0u);
	Vand_ServerEntity_Actor* pxServer = Vand_ServerEntity_Actor::FindEntity(kuWalker);
	ASSERT_NE(pxServer, nullptr);
	pxServer->m_fHealth = 0.0f; // the next client update carries it
	Frame();
	Frame();
	ASSERT_LE(pxWalker->m_fHealth, 0.0f);
	EXPECT_EQ(pxWalker->m_uShadowPFXID, 0u) << "dead";
}

namespace
{
// Entry 127 of the actor's table: the on-model clip, as a table named after one of the four characters
// that have one gives it to the actor.
u32 OnModelClipOfTable(const Actor_ClientActorFrames& rxActor)
{
	return rxActor.m_pxAnimTable ? rxActor.m_pxAnimTable->GetAnimationHash(rxActor.m_uCurrentAnimTablePage, Actor_ClientActorFrames::kuEntryOnModel, 0) : 0;
}

// The walker's twin playing the demo disc's on-model clip as a character with such a table does.
class OnModelTwin : public Vand_ClientEntity_Actor
{
public:
	explicit OnModelTwin(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
	{
		m_bClientControlsShapeSkinAndAnim = true;
	}
	void InitOnModelAnim() override
	{
		m_uOnModelAnimHash = OnModelClipOfTable(*this);
		Vand_ClientEntity_Actor::InitOnModelAnim();
	}
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg)
	{
		auto* pxActor = new OnModelTwin(pxMsg->GetFromGuid());
		pxActor->AddToUpdateableList();
		pxActor->InitialiseFromUpdateMsg(pxMsg);
		return pxActor;
	}
};

// The walker's twin wearing Wenn's hair, as her character classes set it up.
class HairedTwin : public Vand_ClientEntity_Actor
{
public:
	explicit HairedTwin(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
	{
		m_bClientControlsShapeSkinAndAnim = true;
	}
	// Wenn's table names her on-model clip at entry 127; the walker's table, whose entry 127 is its own
	// on-model clip, stands in for hers. Her set-up plays her faces and hair rather than that clip.
	void InitOnModelAnim() override
	{
		m_uOnModelAnimHash = OnModelClipOfTable(*this);
		InitWennOnModelAnim();
	}
	void SetOnModelAnimPosition(const Kelvo_Euler_3& xEuler, u32 uCamera) override { SetWennOnModelAnimPosition(xEuler, uCamera); }
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg)
	{
		auto* pxActor = new HairedTwin(pxMsg->GetFromGuid());
		pxActor->AddToUpdateableList();
		pxActor->InitialiseFromUpdateMsg(pxMsg);
		return pxActor;
	}
};

// A player whose camera also looks down by a pitch, one of two views.
class PitchedPlayer : public Test_WorldPlayer
{
public:
	PitchedPlayer(u32 uGuid, u32 uCamera) : Kelvo_ClientEntity_PhysicalObject(uGuid), Test_WorldPlayer(uGuid, uCamera) {}
	void UpdateCamera() override
	{
		Test_WorldPlayer::UpdateCamera();
		Kelvo_Camera::SetOrientation(Kelvo_Euler_3(m_fPitch, m_fHeading, 0.0f));
	}
	f32 m_fPitch = 0.0f;
};

class Vand_ClientActorHair_Frames : public Vand_ClientActor_Frames
{
protected:
	Vand_ClientActorHair_Frames()
	{
		// The hair from the writers, in the walls' material: five poses bending it sideways.
		typedef Vand_OnModel_Names N;
		Tool_ChunkWriter xFile;
		Tool_HierarchySamples::WriteHairModel(xFile, N::kszWennHairSkin, {std::begin(N::kaszHairPoses), std::end(N::kaszHairPoses)}, 1);
		EXPECT_TRUE(m_xDisc.LoadChunkFile("hair.wii", xFile.EndID().Data()));
	}
	~Vand_ClientActorHair_Frames() override { Vand_Settings::s_uNumberOfLocalPlayers = m_uLocalPlayers; }
	u32 m_uLocalPlayers = Vand_Settings::s_uNumberOfLocalPlayers;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xHairedRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Actor_ClientActorFrames::CLASSIFICATION, &HairedTwin::Create};
};
} // namespace

namespace
{
class Vand_ClientActorOnModel_Frames : public Vand_ClientActor_Frames
{
protected:
	~Vand_ClientActorOnModel_Frames() override { Vand_Settings::s_uNumberOfLocalPlayers = m_uLocalPlayers; }
	u32 m_uLocalPlayers = Vand_Settings::s_uNumberOfLocalPlayers;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xOnModelRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Actor_ClientActorFrames::CLASSIFICATION, &OnModelTwin::Create};
};
} // namespace

// Split screen over the demo disc's on-model clip: camera 0 level in front of the walker (the top
// half), camera 1 level at its side (the bottom half), placed by two test players (the level's own
// characters give up their cameras). Each camera's model plays the clip at the
// camera's heading round the head: upright from in front, the head leaning from the side.
TEST_F(Vand_ClientActorOnModel_Frames, SplitScreenPlaysTheOnModelClipForEachCamera)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	m_pxCamera.reset();
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	auto* pxFront = new PitchedPlayer(2003, 0);
	auto* pxSide = new PitchedPlayer(2004, 1);
	std::unique_ptr<PitchedPlayer> xFront(pxFront), xSide(pxSide);
	pxFront->m_xArea = Kelvo_ViewingArea{1.0f, 0.5f, 0.0f, 0.0f};
	pxSide->m_xArea = Kelvo_ViewingArea{1.0f, 0.5f, 0.0f, 0.5f};
	pxFront->m_fHeading = 3.14159265f;
	for (int i = 0; i < 10; ++i)
		Frame();
	Test_WorldPlayer::TakeTheCamerasFromTheCharacters();
	auto* pxWalker = dynamic_cast<OnModelTwin*>(Actor_ClientActorFrames::FindEntity(kuWalker));
	ASSERT_NE(pxWalker, nullptr);
	const u32 uClip = Kelvo_GetHashID("demo_walker_onmodel");
	EXPECT_EQ(pxWalker->m_uOnModelAnimHash, uClip) << "entry 127 of the demo disc's table";
	ASSERT_NE(pxWalker->m_pxAnimForOtherCamera, nullptr);
	const V xAt = pxWalker->GetCurrentPosition();
	pxFront->m_xEye = xAt + V(0.0f, -1.6f, 4.0f);
	pxSide->m_xEye = xAt + V(-4.0f, -1.6f, 0.0f);
	pxSide->m_fHeading = 3.14159265f / 2.0f; // looking along +X, away from the level's effects
	ChangeAnimation(*pxWalker, pxWalker->m_pxAnimTable->GetAnimationHash(0, 0, 0));
	for (int i = 0; i < 3; ++i)
		Frame();
	const auto Clip = [&](const Kelvo_Animation* pxModel) {
		Kelvo_AnimationController_Animation* const* ppx = pxModel->m_xControllerAnimationContainer.GetDataByHash(uClip, true);
		return ppx ? *ppx : nullptr;
	};
	const Kelvo_AnimationController_Animation* pxFrontClip = Clip(pxWalker->GetModelAnimation());
	const Kelvo_AnimationController_Animation* pxSideClip = Clip(pxWalker->m_pxAnimForOtherCamera);
	ASSERT_NE(pxFrontClip, nullptr);
	ASSERT_NE(pxSideClip, nullptr);
	ASSERT_NE(pxFrontClip, pxSideClip);
	EXPECT_NEAR(pxFrontClip->m_fParametricTimer, 0.5f, 0.02f) << "seen from in front";
	EXPECT_NEAR(std::fabs(pxSideClip->m_fParametricTimer - 0.5f), 0.25f, 0.02f) << "seen from the side";
	EXPECT_TRUE(Test_MatchesGolden("client_actor_split_screen_onmodel", Test_ShownFrame()));
}

// Split screen: camera 0 level in front of the walker (the top half), camera 1 in front and above it
// looking down (the bottom half). Each half draws its own model, posed for its camera: the hair stands
// in its base pose for camera 0 and bends to its up-45 and top poses for camera 1. An effect attached
// to the walker by 0x8022 keeps its ID through 120 frames of the second model's copies, and the
// coronas do not grow.
TEST_F(Vand_ClientActorHair_Frames, SplitScreenPosesEachCamerasHair)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	m_pxCamera.reset();
	Vand_Settings::s_uNumberOfLocalPlayers = 2; // a camera each
	auto* pxFront = new PitchedPlayer(2003, 0);
	auto* pxAbove = new PitchedPlayer(2004, 1);
	std::unique_ptr<PitchedPlayer> xFront(pxFront), xAbove(pxAbove);
	pxFront->m_xArea = Kelvo_ViewingArea{1.0f, 0.5f, 0.0f, 0.0f};
	pxAbove->m_xArea = Kelvo_ViewingArea{1.0f, 0.5f, 0.0f, 0.5f};
	pxFront->m_fHeading = 3.14159265f;
	// Only the last two frames before the picture are drawn: the others would be most of the test's time.
	Test_LeaveOutDraws xLeftOut;
	for (int i = 0; i < 10; ++i)
		Frame();
	Test_WorldPlayer::TakeTheCamerasFromTheCharacters();
	auto* pxWalker = dynamic_cast<HairedTwin*>(Actor_ClientActorFrames::FindEntity(kuWalker));
	ASSERT_NE(pxWalker, nullptr);
	Kelvo_Animation* pxModel = pxWalker->GetModelAnimation();
	ASSERT_NE(pxModel->GetAttachmentByID(Actor_ClientActorFrames::kiWennHairAttachID), nullptr) << "the hair on its marker";
	ASSERT_NE(pxWalker->m_pxAnimForOtherCamera, nullptr);
	const V xAt = pxWalker->GetCurrentPosition();
	pxFront->m_xEye = xAt + V(0.0f, -1.9f, 4.0f);
	pxAbove->m_xEye = xAt + V(0.0f, -4.2f, 1.8f);
	pxAbove->m_fHeading = 3.14159265f;
	pxAbove->m_fPitch = -1.0f; // looking down at the head
	ChangeAnimation(*pxWalker, pxWalker->m_pxAnimTable->GetAnimationHash(0, 0, 0));

	Vand_MsgData_PlayPFX xPlay{};
	xPlay.m_uPFXHashID = kuHaloLikeTemplate;
	xPlay.m_uMarkerHashID = Actor_ClientActorFrames::kuHairMarker;
	xPlay.m_uFlags = Vand_MsgData_PlayPFX::kuAttach;
	ASSERT_NE(Test_AddEffectTemplate(kuHaloLikeTemplate, 1.0f, true), nullptr);
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_ServerEntity_PhysicalObject::MSG_PLAY_PFX, sizeof(xPlay), 0, &xPlay);
	ASSERT_NE(pxMsg, nullptr);
	pxWalker->HandleMessage(pxMsg);
	Kelvo_Network::DestroyMessage(pxMsg);
	Frame();
	const Kelvo_AnimationAttachment_PFX* pxEffect = nullptr;
	for (const Kelvo_AnimationAttachment* px = pxModel->m_pxFirstAttachment; px; px = px->m_pxNextAttachment)
		if (const auto* pxPFX = dynamic_cast<const Kelvo_AnimationAttachment_PFX*>(px))
			pxEffect = pxPFX;
	ASSERT_NE(pxEffect, nullptr) << "attached to the model";
	const u32 uEffect = pxEffect->m_uEffectGuid;
	ASSERT_NE(uEffect, 0u);
	const u32 uCoronas = Kelvo_Corona_System::s_xHandler.GetNumberOfCoronas();
	for (int i = 0; i < 120; ++i)
	{
		xLeftOut.Drawing(i >= 118);
		Frame();
	}
	const Kelvo_PFX_Effect* pxLive = Kelvo_PFX_System::s_xHandler.GetEffect(uEffect);
	ASSERT_NE(pxLive, nullptr) << "kept its ID";
	EXPECT_NE(pxLive->m_eState, KELVO_PFX_EFFECT_DESTROYED);
	EXPECT_EQ(Kelvo_Corona_System::s_xHandler.GetNumberOfCoronas(), uCoronas);

	const Kelvo_Animation* pxOtherHair =
		pxWalker->m_pxAnimForOtherCamera->GetAttachmentByID(Actor_ClientActorFrames::kiWennHairAttachID)->GetAttachedAnimation();
	const Kelvo_Animation* pxHair = pxModel->GetAttachmentByID(Actor_ClientActorFrames::kiWennHairAttachID)->GetAttachedAnimation();
	ASSERT_NE(pxOtherHair, pxHair);
	const auto Weight = [](const Kelvo_Animation* pxPosed, int iPose) {
		const Kelvo_AnimationController_Animation* pxPose =
			*pxPosed->m_xControllerAnimationContainer.GetDataByHash(Kelvo_GetHashID(Vand_OnModel_Names::kaszHairPoses[iPose]), false);
		return pxPose->m_pxBlendToPreviousController->GetWeight();
	};
	EXPECT_NEAR(Weight(pxOtherHair, 1), 1.0f, 1e-4f) << "camera 1 looks down on the head from 57 degrees";
	EXPECT_GT(Weight(pxOtherHair, 2), 0.1f);
	EXPECT_LT(Weight(pxHair, 1), 0.05f) << "camera 0 is nearly level";
	EXPECT_EQ(Weight(pxHair, 2), 0.0f);
	EXPECT_TRUE(Test_MatchesGolden("client_actor_split_screen_hair", Test_ShownFrame()));
}

// A designer's message (a static message of the level's kind, 0x8040 to the walker) deals it a killing
// blow from the front: its server sends the heavy flinch, which hands over to the landing and lying
// dazed; lying dead it fades with the dazed loop's clock and, its two seconds over, is switched off.
TEST_F(Vand_Reactions_Frames, TheWalkerKilledByABlowFallsFadesAndIsGone)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	// Only the frames before a picture is taken are drawn: the others would be most of the test's time.
	Test_LeaveOutDraws xLeftOut;
	for (int i = 0; i < 10; ++i)
		Frame();
	auto* pxWalker = dynamic_cast<ReactingTwin*>(Actor_ClientActorFrames::FindEntity(kuWalker));
	ASSERT_NE(pxWalker, nullptr) << "the reacting twin from the first client update";
	const Vand_ServerEntity_Actor* pxServer = Vand_ServerEntity_Actor::FindEntity(kuWalker);
	ASSERT_NE(pxServer, nullptr);
	EXPECT_TRUE(pxWalker->HasActorFlag(Actor_ClientActorFrames::kuCanDie)) << "the level's walker can die";
	Kelvo_Animation* pxModel = pxWalker->GetModelAnimation();
	ASSERT_NE(pxModel, nullptr);
	m_pxCamera->m_xEye = pxWalker->GetCurrentPosition() + V(0.0f, -1.5f, 2.5f);
	for (int i = 0; i < 30; ++i)
	{
		xLeftOut.Drawing(i >= 28);
		Frame();
	}
	EXPECT_TRUE(Test_MatchesGolden("reactions_standing", Test_ShownFrame()));
	xLeftOut.Drawing(false);

	Vand_Msg_Damage xBlow{};
	xBlow.m_xDirection.Set(V(0.0f, 0.0f, -1.0f)); // from the camera's side
	xBlow.m_fDamage = 150.0f;
	xBlow.m_uSourceEntity = 999;
	Kelvo_StaticMessage xMessage;
	xMessage.m_usMsgID = Vand_Msg_Damage::MSG_ID;
	xMessage.m_uSendTo = kuWalker;
	xMessage.m_usDataSize = sizeof(xBlow);
	xMessage.m_pData = reinterpret_cast<u8*>(&xBlow);
	Kelvo_StaticMessage_System::s_xHandler.SendMessage(&xMessage, 3100);
	xMessage.m_pData = nullptr;
	xMessage.m_usDataSize = 0;
	EXPECT_LE(pxServer->m_fHealth, 0.0f);

	// Frame by frame: the moves it runs, until it lies dazed.
	const Vand_Movement_System& rxMoves = *pxWalker->GetMovementSystem();
	std::vector<std::string> axTimeline;
	const auto Step = [&] {
		Frame();
		const Vand_Move* pxMove = rxMoves.GetCurrentMove();
		const std::string xName = pxMove ? pxMove->GetName() : "-";
		if (axTimeline.empty() || axTimeline.back() != xName)
			axTimeline.push_back(xName);
		return pxMove;
	};
	int iFrames = 0;
	while (iFrames++ < 300)
	{
		// The landing hands over to lying dazed: its frames may be the one the picture is taken after.
		const Vand_Move* pxLanding = rxMoves.GetCurrentMove();
		xLeftOut.Drawing(pxLanding && pxLanding->GetHash() == Kelvo_GetHashID("Vand_Move_KnockdownLand"));
		const Vand_Move* pxMove = Step();
		if (pxMove && pxMove->GetHash() == Kelvo_GetHashID("Vand_Move_KnockdownDazed"))
			break;
	}
	EXPECT_EQ(axTimeline, (std::vector<std::string>{"Vand_Move_HeavyFlinch", "Vand_Move_KnockdownLand", "Vand_Move_KnockdownDazed"}));
	ASSERT_NE(pxWalker->GetCurrentAnimationController(), nullptr);
	EXPECT_EQ(pxWalker->GetCurrentAnimationController()->m_uControllerHash, Kelvo_GetHashID("demo_walker_idle")) << "entry 46";
	EXPECT_GT(pxModel->m_xRGBA.m_fA, 0.95f);
	EXPECT_TRUE(Test_MatchesGolden("reactions_dazed", Test_ShownFrame()));

	// A second of the two-second loop: half faded.
	for (int i = 0; i < 60; ++i)
	{
		xLeftOut.Drawing(i >= 58);
		Step();
	}
	EXPECT_NEAR(pxModel->m_xRGBA.m_fA, 0.5f, 0.03f);
	EXPECT_TRUE(Test_MatchesGolden("reactions_half_faded", Test_ShownFrame()));

	iFrames = 0;
	xLeftOut.Drawing(false);
	while (rxMoves.GetCurrentMove() && iFrames++ < 120)
		Step();
	EXPECT_EQ(rxMoves.GetCurrentMove(), nullptr) << "the dead do not get up";
	for (int i = 0; i < 5; ++i)
	{
		xLeftOut.Drawing(i >= 3);
		Step();
	}
	EXPECT_EQ(axTimeline.back(), "-");
	EXPECT_FALSE(pxServer->IsActive()) << "switched off";
	EXPECT_TRUE(Test_MatchesGolden("reactions_gone", Test_ShownFrame()));
}

namespace
{
class Vand_Jumps_Frames : public Vand_ClientActor_Frames
{
protected:
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xPlayerRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Actor_ClientActorFrames::CLASSIFICATION, &Vand_LevelTestPlayer::Create};
};
} // namespace

// Seen from the side, the walker takes off along +X from a standstill with the stick pushed fully: at
// the top of its climb its feet are 2 m above the floor, and it lands 2 m on.
TEST_F(Vand_Jumps_Frames, TheWalkerJumpsUpAndLandsTwoMetresOn)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	for (int i = 0; i < 10; ++i)
		Frame();
	auto* pxWalker = dynamic_cast<Vand_LevelTestPlayer*>(Actor_ClientActorFrames::FindEntity(kuWalker));
	ASSERT_NE(pxWalker, nullptr) << "the test player from the first client update";
	ASSERT_NE(pxWalker->m_pxAnimTable, nullptr);
	ASSERT_TRUE(pxWalker->m_pxDynamicObject->IsInContactWithFloor());
	const V xStart = pxWalker->BodyPosition();
	EXPECT_NEAR(xStart.y, 0.0f, 0.01f);
	m_pxCamera->m_xEye = xStart + V(1.0f, -2.0f, 4.5f); // level with the climb's middle, +X to the left
	pxWalker->m_fOrientY = 1.5707963f; // facing +X
	Frame();
	EXPECT_TRUE(Test_MatchesGolden("moves_jump_standing", Test_ShownFrame()));

	pxWalker->m_axTimeline.clear();
	pxWalker->m_fnScript = [](Vand_LevelTestPlayer& rxPlayer)
	{
		const bool bLanded = rxPlayer.m_axTimeline.size() > 1;
		rxPlayer.SetStick(bLanded ? 0.0f : 1.0f, 0.0f);
		rxPlayer.RequestJump(rxPlayer.m_axTimeline.empty());
	};
	int iFrames = 0;
	while (pxWalker->m_pxDynamicObject->GetActorJumpVelocity().y < 0.0f || iFrames == 0)
	{
		Frame();
		ASSERT_LT(++iFrames, 60);
	}
	EXPECT_EQ(pxWalker->m_axTimeline, std::vector<std::string>{"Vand_Move_StartJump"});
	// 2.1 m less the share of the physics step (w dt / 2)
	EXPECT_NEAR(xStart.y - pxWalker->BodyPosition().y, 2.1f - 11.224972f * Kelvo_Physics_System::kfDefaultTimeSlice / 2.0f, 0.03f)
		<< "the apex";
	EXPECT_NEAR(pxWalker->BodyPosition().x - xStart.x, 1.0f, 0.1f) << "half way";
	EXPECT_TRUE(Test_MatchesGolden("moves_jump_apex", Test_ShownFrame()));

	iFrames = 0;
	while (pxWalker->m_axTimeline.back() != "-")
	{
		Frame();
		ASSERT_LT(++iFrames, 120);
	}
	EXPECT_EQ(pxWalker->m_axTimeline, (std::vector<std::string>{"Vand_Move_StartJump", "Vand_Move_Land", "-"}));
	const V xLanded = pxWalker->BodyPosition();
	EXPECT_NEAR(xLanded.y, 0.0f, 0.01f);
	EXPECT_NEAR(xLanded.x - xStart.x, 2.0f, 0.15f);
	EXPECT_NEAR(pxWalker->m_fLastJumpDistance, 2.0f, 0.15f);
	EXPECT_TRUE(Test_MatchesGolden("moves_jump_landed", Test_ShownFrame()));
}

namespace
{
// The walker as a climbing player (the default move graph, its body following its moves) in the demo
// level's yard, where a climbing wall 3 m high stands with its front at z 2 facing -Z: its ladder up
// the front at x 15 and its ledge along the top's front edge from x 16.2 to 18, in the attractor
// system as the level's attractor data would put them.
class Vand_Climbing_Frames : public Vand_ClientActor_Frames
{
protected:
	static constexpr u32 kuLadder = 1, kuLedge = 2;
	static constexpr f32 kfWallFront = 2.0f, kfWallTop = -3.0f, kfLadderX = 15.0f;
	Vand_Climbing_Frames()
	{
		const V xOut(0.0f, 0.0f, -1.0f);
		m_axAttractors = {Tool_AttractorBuilder::Make(kuLadder, Tool_ClimbingCourse::kuLadderType, V(kfLadderX, 0.0f, kfWallFront - 0.1f),
													  V(kfLadderX, kfWallTop, kfWallFront - 0.1f), 0.5f, xOut),
						  Tool_AttractorBuilder::Make(kuLedge, Tool_ClimbingCourse::kuLedgeType, V(16.2f, kfWallTop, kfWallFront),
													  V(18.0f, kfWallTop, kfWallFront), 0.5f, xOut)};
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axAttractors.data(), u32(m_axAttractors.size()));
	}
	~Vand_Climbing_Frames() override { Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(nullptr, 0); }

	// The walker standing in the yard at xAt facing +Z, drawn as the frame poses it.
	Vand_ClimbingTestPlayer* Walker(const V& xAt)
	{
		for (int i = 0; i < 10; ++i)
			Frame();
		auto* pxWalker = dynamic_cast<Vand_ClimbingTestPlayer*>(Actor_ClientActorFrames::FindEntity(kuWalker));
		if (!pxWalker)
			return nullptr;
		pxWalker->m_bPoseAtRest = false;
		pxWalker->Stand(xAt, 0.0f);
		pxWalker->ClearRecord();
		return pxWalker;
	}

	std::vector<Kelvo_Attractor_Compiled> m_axAttractors;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xPlayerRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Actor_ClientActorFrames::CLASSIFICATION, &Vand_ClimbingTestPlayer::Create};
};
} // namespace

// The timeline as "frame name" lines, to read a run.
std::string Timeline(const Vand_ClimbingTestPlayer& rxPlayer)
{
	std::string x;
	for (size_t i = 0; i < rxPlayer.m_axTimeline.size(); ++i)
		x += std::to_string(rxPlayer.m_aiStarts[i]) + " " + rxPlayer.m_axTimeline[i] + "\n";
	return x;
}

// A standing jump at the foot of the yard's ladder: the walker catches the ladder on its way down, and
// with the stick pushed up climbs, the demo's climb clip carrying it up. A few frames into the climb it
// is seen from its left along the wall's front, on the ladder's line, its chest at the grip; held up,
// it reaches the top and climbs out over it onto the wall.
TEST_F(Vand_Climbing_Frames, TheWalkerClimbsTheYardsLadder)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	// Only the frame before the picture is drawn: the others would be most of the test's time.
	Test_LeaveOutDraws xLeftOut;
	Vand_ClimbingTestPlayer* pxWalker = Walker(V(kfLadderX, 0.0f, kfWallFront - 0.4f));
	ASSERT_NE(pxWalker, nullptr) << "the climbing player from the first client update";
	ASSERT_NE(pxWalker->m_pxAnimTable, nullptr) << "the blueprint's table";
	pxWalker->m_pfnScript = [](Vand_ClimbingTestPlayer& rxPlayer, int iFrame) {
		rxPlayer.SetActorFlag(Vand_ClientEntity_Actor::kuJumpRequested, iFrame == 2);
		rxPlayer.Stick(0.0f, iFrame > 2 ? 1.0f : 0.0f);
	};
	int iFrames = 0;
	while (pxWalker->StartOf("Vand_Move_LadderClimbUp") < 0)
	{
		Frame();
		ASSERT_LT(++iFrames, 180) << Timeline(*pxWalker);
	}
	const f32 fCaught = pxWalker->GetCurrentPosition().y;
	for (int i = 0; i < 6; ++i)
		Frame();
	EXPECT_EQ(pxWalker->m_axTimeline.front(), "-");
	EXPECT_EQ(pxWalker->m_axTimeline.back(), "Vand_Move_LadderClimbUp") << Timeline(*pxWalker);
	const V xAt = pxWalker->GetCurrentPosition();
	EXPECT_NEAR(xAt.x, kfLadderX, 1e-3f) << "on the ladder's line";
	EXPECT_NEAR(xAt.z, kfWallFront - 0.4f, 0.1f) << "the grip on the ladder";
	EXPECT_NEAR(xAt.y - fCaught, -1.2f * 6.0f / 60.0f, 0.05f) << "climbing 1.2 m a second";
	m_pxCamera->m_xEye = V(kfLadderX - 3.0f, -1.8f, kfWallFront - 1.6f);
	m_pxCamera->m_fHeading = 1.2f; // from its left, along the wall's front
	xLeftOut.Drawing(true);
	Frame();
	EXPECT_TRUE(Test_MatchesGolden("climbing_ladder_mid_climb", Test_ShownFrame()));
	xLeftOut.Drawing(false);

	iFrames = 0;
	while (pxWalker->StartOf("Vand_Move_LadderExitTop") < 0 || pxWalker->m_axTimeline.back() != "-")
	{
		Frame();
		ASSERT_LT(++iFrames, 240) << Timeline(*pxWalker);
	}
	for (int i = 0; i < 20; ++i) // the last few centimetres down onto the top
		Frame();
	const V xOnTop = pxWalker->GetCurrentPosition();
	EXPECT_NEAR(xOnTop.y, kfWallTop, 0.02f) << "standing on the wall's top\n" << Timeline(*pxWalker);
	EXPECT_GT(xOnTop.z, kfWallFront + 0.3f) << "over its front edge";
}

// A standing jump under the yard's ledge catches it: the walker hangs by its hands at the hang target,
// its grip on the ledge, seen from its right along the wall's front.
TEST_F(Vand_Climbing_Frames, TheWalkerHangsFromTheYardsLedge)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	// Only the frame before the picture is drawn: the others would be most of the test's time.
	Test_LeaveOutDraws xLeftOut;
	Vand_ClimbingTestPlayer* pxWalker = Walker(V(17.1f, 0.0f, kfWallFront - 0.4f));
	ASSERT_NE(pxWalker, nullptr);
	pxWalker->m_pfnScript = [](Vand_ClimbingTestPlayer& rxPlayer, int iFrame) {
		rxPlayer.SetActorFlag(Vand_ClientEntity_Actor::kuJumpRequested, iFrame == 2);
		rxPlayer.Stick(0.0f, 0.0f);
	};
	int iFrames = 0;
	while (pxWalker->m_axTimeline.empty() || pxWalker->m_axTimeline.back() != "Vand_Move_LedgeRest")
	{
		Frame();
		ASSERT_LT(++iFrames, 120) << Timeline(*pxWalker);
	}
	for (int i = 0; i < 20; ++i) // the rest's idle under way
		Frame();
	EXPECT_EQ(pxWalker->m_axTimeline,
			  (std::vector<std::string>{"-", "Vand_Move_StartJump", "Vand_Move_LedgeEnterJump", "Vand_Move_LedgeRest"}))
		<< Timeline(*pxWalker);
	// The grip (2 m up and, in the catch's lean, 0.4 m ahead of the feet) on the ledge, where the walker
	// jumped.
	const V xHang = pxWalker->GetCurrentPosition();
	EXPECT_NEAR(xHang.x, 17.1f, 1e-3f);
	EXPECT_NEAR(xHang.y, kfWallTop + 2.0f, 1e-3f);
	EXPECT_NEAR(xHang.z, kfWallFront - 0.4f, 0.02f);
	m_pxCamera->m_xEye = V(19.6f, -2.0f, kfWallFront - 1.4f);
	m_pxCamera->m_fHeading = -1.2f; // from its right, along the wall's front
	xLeftOut.Drawing(true);
	Frame();
	EXPECT_TRUE(Test_MatchesGolden("climbing_ledge_hanging", Test_ShownFrame()));
}
