// The player fixture itself: the characters of its start points on both sides with their owners, the
// scripted control data reaching the owner's character, the time step, the recorders and the floor.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"

#include <cmath>
#include <typeinfo>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tools/Lib/Tool_CharacterFixture.h"

namespace
{
typedef Vand_Player_ControlData CD;
typedef Kelvo_Vector_3 V;
} // namespace

class Vand_PlayerLevel : public Vand_PlayerLevelTest
{
};

// Two local players: Tovik (index 0) goes to 1000 and Jorv (index 1) to 1001, each standing at its
// start point on both sides; the control data the test sets is what the owner reports to its
// character each frame, the direction of the frame before kept as the last frame's.
TEST_F(Vand_PlayerLevel, TheCharactersStandAtTheirStartPointsAndReadTheScriptedControls)
{
	StartPlayers({{0, kusTovik, V(0.0f, 0.0f, 0.0f)}, {1, kusJorv, V(3.0f, 0.0f, 2.0f), 3.14159265f}}, 2);
	Frames(1);
	ASSERT_TRUE(Server(2000) && Server(2001));
	EXPECT_EQ(Server(2000)->GetClassification(), kusTovik);
	EXPECT_EQ(Server(2000)->m_uOwnerGUID, 1000u);
	EXPECT_EQ(Server(2001)->m_uOwnerGUID, 1001u);
	EXPECT_EQ(Server(2001)->GetPosition(), V(3.0f, 0.0f, 2.0f));
	EXPECT_NEAR(Server(2001)->GetOrientation().e33, -1.0f, 1e-6f);
	ASSERT_TRUE(dynamic_cast<Vand_ClientEntity_Tovik*>(Client(2000)));
	ASSERT_TRUE(dynamic_cast<Vand_ClientEntity_Jorv*>(Client(2001)));
	EXPECT_EQ(Client(2001)->GetCurrentPosition(), V(3.0f, 0.0f, 2.0f));
	for (u32 uGuid : {2000u, 2001u})
	{
		EXPECT_EQ(Client(uGuid)->m_uOwnerGUID, uGuid - 1000) << "from the owner message of the level start";
		EXPECT_TRUE(Server(uGuid)->IsActive()) << uGuid;
		EXPECT_TRUE(Client(uGuid)->IsActive()) << uGuid;
	}

	Controls(0).m_uControlFlags = CD::kuJump;
	Controls(0).m_xDirection = Kelvo_Vector_2(0.5f, 0.0f);
	Controls(1).m_uControlFlags = CD::kuPunch;
	Frames(1);
	Controls(0).m_xDirection = Kelvo_Vector_2(0.0f, 1.0f);
	Frames(1);
	for (u32 uGuid : {2000u, 2001u})
	{
		const CD* pxData = Client(uGuid)->GetControlData();
		ASSERT_NE(pxData, nullptr) << uGuid;
		EXPECT_EQ(pxData, &Vand_Player::FindPlayer(uGuid - 1000)->GetControlData()) << uGuid;
	}
	const CD& rxTovik = *Client(2000)->GetControlData();
	EXPECT_EQ(rxTovik.m_uControlFlags, CD::kuJump);
	EXPECT_EQ(rxTovik.m_xDirection.y, 1.0f);
	EXPECT_EQ(rxTovik.m_xDirectionLastFrame.x, 0.5f);
	EXPECT_EQ(Client(2001)->GetControlData()->m_uControlFlags, CD::kuPunch);
}

// Frames run at the step set, and the recorders see each frame: the client characters' HUD
// updates and thought bubbles, and an interaction the client reports through the server's message.
// Every character registers a HUD of its own, which the recorder leaves in place: Halda's is taken
// away after her first frame, so that the recorder's takes its place.
TEST_F(Vand_PlayerLevel, FramesRunAtTheStepAndAreRecorded)
{
	StartPlayers({{0, kusHalda}});
	Frames(1);
	Vand_ClientEntity_Player* pxHalda = Client(2000);
	ASSERT_NE(pxHalda, nullptr);
	Vand_HUD_System::UnregisterHUD(pxHalda->m_pxHUD);
	pxHalda->m_pxHUD = nullptr;
	Frames(1);
	EXPECT_NEAR(Kelvo_Timers::s_fFrameTime, 1.0f / 60.0f, 1e-6f);
	SetTimeStep(1.0f / 30.0f);
	Frames(1);
	EXPECT_NEAR(Kelvo_Timers::s_fFrameTime, 1.0f / 30.0f, 1e-6f);
	EXPECT_NEAR(Kelvo_Timers::s_fGameTime, 1.0f / 30.0f, 1e-6f);

	Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_PLAYER_JUMP);
	Frames(1);
	EXPECT_EQ(Records("interaction"), (std::vector<Record>{{4, "interaction 3"}}));
	// The HUD is the recorder's from the second frame's end on.
	EXPECT_EQ(Records("HUD 2000"), (std::vector<Record>{{3, "HUD 2000"}, {4, "HUD 2000"}}));
	const std::vector<Record> axBubbles = Records("bubble 2000");
	ASSERT_EQ(axBubbles.size(), 4u);
	EXPECT_EQ(axBubbles.back().m_xWhat, "bubble 2000 state 3 picture 0");
	EXPECT_TRUE(Records("no-switch icon").empty());
}

// The floor is in the real physics world: a box dropped from 1 m comes to rest on it.
TEST_F(Vand_PlayerLevel, TheFloorStopsABody)
{
	StartPlayers({{0, kusTovik}});
	const Kelvo_Collision_Box xBox(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
	Kelvo_Physics_Object* pxBody = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC);
	ASSERT_NE(pxBody, nullptr);
	pxBody->SetCollisionObject(&xBox);
	pxBody->TeleportTo(V(1.0f, -1.5f, 1.0f));
	pxBody->WakeUp();
	Frames(90);
	EXPECT_NEAR(pxBody->GetPosition().y, -0.5f, 0.05f) << "its centre half a metre above the floor (+Y is down)";
	Kelvo_Physics_Object::Destroy(pxBody);
}

// A plain actor placed in the level comes with its client twin and stands in a body: the server half
// gets an actor body with the fat adult's box where its record puts it (here 1 m above the floor) and
// falls onto the floor; the twin, made from the first client update, wears the blueprint's skin (whose
// box the sight tests aim at), is filed as a target for its enemy allegiance and shows the actor
// standing on the floor.
TEST_F(Vand_PlayerLevel, APlainActorPlacedInTheLevelStandsOnTheFloorWithItsTwin)
{
	constexpr u32 kuEnemy = 600;
	StartPlayers({{0, kusTovik}}, {{kuEnemy, V(2.0f, -1.0f, 3.0f)}}, 1, WriteSkinBoxes);
	Vand_ServerEntity_Actor* pxServer = Vand_ServerEntity_Actor::FindEntity(kuEnemy);
	ASSERT_NE(pxServer, nullptr);
	Kelvo_Physics_Object* pxBody = pxServer->m_pxDynamicObject;
	ASSERT_NE(pxBody, nullptr);
	EXPECT_EQ(pxBody->m_eType, KELVO_PHYSICS_OBJECT_ACTOR);
	EXPECT_EQ(pxBody->GetPosition(), V(2.0f, -1.0f, 3.0f)) << "placed by its record";
	EXPECT_EQ(pxServer->m_iBBIndex, 3) << "the fat adult's extents";
	EXPECT_EQ(pxBody->m_pxCollisionObject, Kelvo_Dynamic_Extents::GetCollisionObject(3, 0, 999));
	ASSERT_NE(pxBody->m_pxCollisionObject, nullptr);

	Frames(60);
	EXPECT_NEAR(pxBody->GetPosition().y, 0.0f, 0.02f) << "its feet on the floor (+Y is down)";
	Vand_ClientEntity_Actor* pxTwin = Vand_ClientEntity_Actor::FindEntity(kuEnemy);
	ASSERT_NE(pxTwin, nullptr);
	EXPECT_EQ(typeid(*pxTwin), typeid(Vand_ClientEntity_Actor)) << "the plain actor's own twin";
	EXPECT_EQ(pxTwin->GetGuid(), kuEnemy);
	EXPECT_EQ(pxTwin->GetClassification(), Vand_ClientEntity_Actor::CLASSIFICATION);
	EXPECT_TRUE(pxTwin->IsOnUpdateableList());
	const Kelvo_Animation* pxModel = pxTwin->GetModelAnimation();
	ASSERT_NE(pxModel, nullptr);
	ASSERT_EQ(pxModel->GetSkin(), Kelvo_Animation_System::s_xHandler.GetSkin(Tool_CharacterFixture::kszSkin));
	const Kelvo_Bounding_Box& rxBox = pxModel->GetSkin()->m_xBB;
	EXPECT_NEAR(rxBox.MinY, -2.2f, 1e-4f) << "the skin's box, to aim at";
	EXPECT_NEAR(rxBox.MaxY, -0.8f, 1e-4f);
	EXPECT_NE(Vand_ClientEntity_PhysicalObject::s_xTargetList.Find(kuEnemy), nullptr) << "an enemy is a target";
	const V xShown = pxTwin->GetCurrentPosition();
	EXPECT_NEAR(xShown.x, 2.0f, 1e-3f);
	EXPECT_NEAR(xShown.y, 0.0f, 0.02f);
	EXPECT_NEAR(xShown.z, 3.0f, 1e-3f);
}
