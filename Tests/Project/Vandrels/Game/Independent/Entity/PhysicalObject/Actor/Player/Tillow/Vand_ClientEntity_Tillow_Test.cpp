// The fifth character's client half: made by the factory from a client update of 0x800C; he cannot
// switch, start moves or fight; a use starts no use move but triggers the object at once; the crawl
// (the stick bent by the head's turn into a forward speed and a turn), the self-righting of a body left
// tilted, the hop on the floor, the head easing towards the look control, and the fixed bubble point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tillow/Vand_ClientEntity_Tillow.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Message_Player_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_Owner.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

namespace
{
typedef Vand_ClientEntity_Tillow Tillow;
constexpr f32 kfPi = 3.14159265f;
constexpr f32 kfStep = 1.0f / 60.0f;
constexpr u32 kuTillow = 2004, kuOwner_Tillow = 1000, kuLever = 950;

class Vand_ClientTillow : public Kelvo_PhysicalObjectTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectTest::SetUp();
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		Kelvo_Timers::s_fGameTime = kfStep;
		m_pxTillow = std::make_unique<Tillow>(kuTillow);
	}
	void TearDown() override
	{
		m_pxTillow.reset();
		m_pxLocal.reset();
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Kelvo_PhysicalObjectTest::TearDown();
	}
	// A body with the unit cube's volume (his to delete), at rest and turned as given: a dynamic one,
	// whose velocity reads back as set (an actor body keeps it as the next step's push).
	Kelvo_Physics_Object* GiveBody(const Kelvo_Matrix_3x3& xOrientation)
	{
		Kelvo_Physics_Object*& rpxBody = m_pxTillow->m_pxDynamicObject;
		if (!rpxBody)
		{
			rpxBody = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC);
			rpxBody->SetCollisionObject(&Kelvo_PhysicalObjectTest_Object::s_xCube);
			rpxBody->TeleportTo(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		}
		rpxBody->SetOrientation(xOrientation);
		rpxBody->SetLinVelocity(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		return rpxBody;
	}
	// Owned by a local player whose controls the test sets.
	Vand_Player_ControlData& Own()
	{
		m_pxLocal = std::make_unique<Vand_Player>(kuOwner_Tillow);
		m_pxTillow->m_uOwnerGUID = kuOwner_Tillow;
		return m_pxLocal->m_xControlData;
	}
	static Kelvo_Matrix_3x3 Angles(f32 x, f32 y, f32 z)
	{
		Kelvo_Matrix_3x3 m;
		Kelvo_Euler_3(x, y, z).ToMatrix(m);
		return m;
	}
	static Kelvo_Vector_3 Velocity(const Kelvo_Physics_Object& rxBody)
	{
		Kelvo_Vector_3 xLinear, xAngular;
		rxBody.GetVelocities(xLinear, xAngular);
		return xLinear;
	}

	std::unique_ptr<Tillow> m_pxTillow;
	std::unique_ptr<Vand_Player> m_pxLocal;
	f32 m_fSavedGameTime = 0.0f;
};
} // namespace

// The factory's row for 0x800C makes him from the update; his skin and class; he cannot switch, start
// moves or fight; his head angles are the posing's; the bubble sits at a fixed point of the screen.
TEST_F(Vand_ClientTillow, TheFactoryMakesHimAndHeNeitherSwitchesNorFights)
{
	m_pxTillow.reset();
	// A twin is made only from a first update that holds the player's whole record.
	Kelvo_Message* pxUpdate = Kelvo_Network::CreateMessage(90, sizeof(Vand_Message_Player_ClientUpdate), 0, nullptr);
	ASSERT_NE(pxUpdate, nullptr);
	std::memset(pxUpdate->GetData(), 0, sizeof(Vand_Message_Player_ClientUpdate));
	pxUpdate->SetFromGuid(kuTillow);
	const auto fnCreate = Vand_Entity_System::s_xClientCreatorsFromUpdate.Get(0x800C);
	ASSERT_NE(fnCreate, nullptr);
	std::unique_ptr<Kelvo_Entity_Client> pxMade(fnCreate(pxUpdate));
	Kelvo_Network::DestroyMessage(pxUpdate);
	auto* pxTillow = dynamic_cast<Tillow*>(pxMade.get());
	ASSERT_NE(pxTillow, nullptr);
	EXPECT_EQ(pxTillow->GetGuid(), kuTillow);
	EXPECT_EQ(pxTillow->GetClassification(), 0x800C);
	EXPECT_EQ(Tillow::s_xList.Find(kuTillow), pxTillow);
	EXPECT_FALSE(pxTillow->CanSwitch());
	EXPECT_FALSE(pxTillow->CanCurrentlyUseMoves());
	EXPECT_FALSE(pxTillow->IsMeleeing());
	EXPECT_EQ(pxTillow->GetHeight(), 0.5f);
	pxTillow->m_fHeadPitch = 0.25f;
	pxTillow->m_fHeadTwist = -0.5f;
	Kelvo_Vector_3 xHead(0.0f, 0.0f, 7.0f);
	EXPECT_TRUE(pxTillow->GetHeadEuler(xHead));
	EXPECT_EQ(xHead.x, 0.25f);
	EXPECT_EQ(xHead.y, -0.5f);
	EXPECT_EQ(xHead.z, 7.0f) << "untouched";
	Kelvo_Vector_2 xAt;
	f32 fScale = 0.0f;
	EXPECT_TRUE(pxTillow->GetThoughtBubbleSourceScreenPosition(xAt, fScale));
	EXPECT_EQ(xAt.x, 0.5f * f32(Kelvo_Viewport::Width));
	EXPECT_EQ(xAt.y, 0.3f * f32(Kelvo_Viewport::Height));
	EXPECT_EQ(fScale, 3.0f);
	pxMade.reset();
	EXPECT_EQ(Tillow::s_xList.Find(kuTillow), nullptr);
}

// A start of the use move triggers the object at once (message 5 from him, guaranteed) and starts no
// move; another move's start goes on to the player's handling.
TEST_F(Vand_ClientTillow, AUseTriggersTheObjectAtOnceWithoutAUseMove)
{
	new Kelvo_EntityTest_Server(kuLever, 0x8013);
	g_axEntityTestLog.clear();
	Vand_Msg_Move_Usable_Start xStart{};
	xStart.m_uID = Kelvo_GetHashID("Vand_Move_Use");
	xStart.m_uUsableGuid = kuLever;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(0x8034, sizeof(xStart), 0, &xStart);
	ASSERT_NE(pxMsg, nullptr);
	pxMsg->SetToGuid(kuTillow);
	EXPECT_TRUE(m_pxTillow->HandleMessage(pxMsg));
	Kelvo_Network::DestroyMessage(pxMsg);
	ASSERT_EQ(g_axEntityTestLog.size(), 1u);
	EXPECT_EQ(g_axEntityTestLog[0].m_cWhat, 'M');
	EXPECT_EQ(g_axEntityTestLog[0].m_uGuid, kuLever);
	EXPECT_EQ(g_axEntityTestLog[0].m_usMsgID, 5);
	EXPECT_EQ(m_pxTillow->GetMovementSystem()->GetCurrentMove(), nullptr);

	// A jump's start: not his to answer, and no trigger.
	Vand_Msg_Move_Start xJump{};
	xJump.m_uID = Kelvo_GetHashID("Vand_Move_StartJump");
	pxMsg = Kelvo_Network::CreateMessage(0x8034, sizeof(xJump), 0, &xJump);
	ASSERT_NE(pxMsg, nullptr);
	m_pxTillow->HandleMessage(pxMsg);
	Kelvo_Network::DestroyMessage(pxMsg);
	EXPECT_EQ(g_axEntityTestLog.size(), 1u);
	EXPECT_EQ(m_pxTillow->GetMovementSystem()->GetCurrentMove(), nullptr) << "he starts no moves";
}

// The crawl: the stick's forward part drives him along his facing at 4.0 a second, its sideways part
// turns him at 2.0 a second, and the head's turn bends the stick: looking fully aside (pi/8) with the
// stick ahead he crawls at 4.0 cos(pi/8) and turns at 2.0 sin(pi/8). Pulling back crawls backwards.
TEST_F(Vand_ClientTillow, TheStickBentByTheHeadDrivesAndTurnsHim)
{
	const struct
	{
		Kelvo_Vector_2 m_xStick;
		f32 m_fTwist;
		f32 m_fSpeed; // along the facing
		f32 m_fTurn;  // per second
	} axCases[] = {
		{{0.0f, 1.0f}, 0.0f, 4.0f, 0.0f},
		{{1.0f, 0.0f}, 0.0f, 0.0f, 2.0f},
		{{-1.0f, 0.0f}, 0.0f, 0.0f, -2.0f},
		{{0.0f, 1.0f}, kfPi / 8.0f, 4.0f * std::cos(kfPi / 8.0f), 2.0f * std::sin(kfPi / 8.0f)},
		{{0.0f, -0.5f}, 0.0f, -2.0f, 0.0f},
		{{0.0f, 0.0f}, kfPi / 8.0f, 0.0f, 0.0f},
	};
	for (const auto& rxCase : axCases)
	{
		const f32 fHeading = 0.5f;
		Kelvo_Physics_Object* pxBody = GiveBody(Angles(0.0f, fHeading, 0.0f));
		m_pxTillow->m_xMovementStickDirection = rxCase.m_xStick;
		m_pxTillow->m_fHeadTwist = rxCase.m_fTwist;
		m_pxTillow->m_xTillowControlDirection = Kelvo_Vector_2(0.0f, 0.0f);
		m_pxTillow->UpdateTillowDynamics();
		const Kelvo_Vector_3 xVelocity = Velocity(*pxBody);
		EXPECT_NEAR(xVelocity.x, rxCase.m_fSpeed * std::sin(fHeading), 1e-4f) << rxCase.m_xStick.x << " " << rxCase.m_xStick.y;
		EXPECT_NEAR(xVelocity.z, rxCase.m_fSpeed * std::cos(fHeading), 1e-4f) << rxCase.m_xStick.x << " " << rxCase.m_xStick.y;
		EXPECT_NEAR(m_pxTillow->m_fOrientY, fHeading + rxCase.m_fTurn * kfStep, 1e-5f) << rxCase.m_xStick.x << " " << rxCase.m_xStick.y;
		// The layers' input closes a sixth of its gap at 60 frames a second.
		EXPECT_NEAR(m_pxTillow->m_xTillowControlDirection.y, rxCase.m_fSpeed / 4.0f / 6.0f, 1e-5f);
	}
}

// A body resting tilted and turned by nothing else: the first still frame seeds the righting at
// 0.0001; once a physics step has passed it turns back at a speed equal to the tilt left; a turn from
// outside stops it.
TEST_F(Vand_ClientTillow, ATiltedBodyRightsItselfOnceAPhysicsStepHasPassed)
{
	const f32 fTilt = 0.2f;
	Kelvo_Physics_Object* pxBody = GiveBody(Angles(fTilt, 0.0f, 0.0f));
	m_pxTillow->m_xLastEuler = Kelvo_Euler_3(fTilt, 0.0f, 0.0f);
	const u32 uSteps = Kelvo_Physics_System::s_uPhysicsUpdateCount;
	m_pxTillow->UpdateTillowDynamics();
	EXPECT_EQ(m_pxTillow->m_xRestoreSpeed.x, 0.0001f);
	EXPECT_EQ(m_pxTillow->m_uXRestoreStamp, uSteps);
	const f32 fSeeded = fTilt - 0.0001f * kfStep;
	EXPECT_NEAR(m_pxTillow->m_xLastEuler.x, fSeeded, 1e-6f);
	EXPECT_EQ(m_pxTillow->m_xRestoreSpeed.z, 0.0f) << "no roll to right";

	// The same physics step: seeded again, no faster.
	m_pxTillow->UpdateTillowDynamics();
	EXPECT_EQ(m_pxTillow->m_xRestoreSpeed.x, 0.0001f);

	++Kelvo_Physics_System::s_uPhysicsUpdateCount;
	const f32 fBefore = m_pxTillow->m_xLastEuler.x;
	m_pxTillow->UpdateTillowDynamics();
	EXPECT_NEAR(m_pxTillow->m_xRestoreSpeed.x, fBefore, 1e-5f);
	EXPECT_NEAR(m_pxTillow->m_xLastEuler.x, fBefore - fBefore * kfStep, 1e-5f);
	Kelvo_Euler_3 xNow;
	xNow.FromMatrix(pxBody->GetOrientation());
	EXPECT_NEAR(xNow.x, m_pxTillow->m_xLastEuler.x, 1e-5f) << "the body turned with it";

	// Tipped from outside: the righting stops.
	pxBody->SetOrientation(Angles(0.4f, 0.0f, 0.0f));
	m_pxTillow->UpdateTillowDynamics();
	EXPECT_EQ(m_pxTillow->m_xRestoreSpeed.x, 0.0f);
	EXPECT_NEAR(m_pxTillow->m_xLastEuler.x, 0.4f, 1e-5f);
	Kelvo_Physics_System::s_uPhysicsUpdateCount = uSteps;
}

// The head eases towards the look control (an eighth of a turn aside and a quarter down at full look)
// at twice the gap a second; without a local player nothing changes. The jump button asks for a hop
// and never for an in-air jump.
TEST_F(Vand_ClientTillow, TheHeadFollowsTheLookAndTheJumpAsksForAHop)
{
	m_pxTillow->m_uOwnerGUID = 999;
	m_pxTillow->UpdateCommandData();
	EXPECT_EQ(m_pxTillow->m_fHeadTwist, 0.0f);

	Vand_Player_ControlData& rxControls = Own();
	rxControls.m_fLookHorizontal = 1.0f;
	rxControls.m_fLookVertical = 1.0f;
	rxControls.m_uControlFlags = Vand_Player_ControlData::kuJump;
	m_pxTillow->m_uJumpCount = 1;
	m_pxTillow->UpdateCommandData();
	EXPECT_NEAR(m_pxTillow->m_fHeadTwist, 2.0f * (kfPi / 8.0f) * kfStep, 1e-6f);
	EXPECT_NEAR(m_pxTillow->m_fHeadPitch, 2.0f * (-kfPi / 4.0f) * kfStep, 1e-6f);
	EXPECT_TRUE(m_pxTillow->HasActorFlag(Vand_ClientEntity_Actor::kuJumpRequested));
	EXPECT_FALSE(m_pxTillow->HasActorFlag(Vand_ClientEntity_Actor::kuInAirJumpRequested)) << "after one jump too";
}

// Handed the fourth character's owner while set down and released on pick-up, he registers no melee
// variables and removes none: hers stay registered and keep pointing at her metrics.
TEST_F(Vand_ClientTillow, TakingAndLosingHerOwnerLeavesHerMeleeVariables)
{
	Vand_ClientEntity_Halda xHalda(2003);
	xHalda.AddActivePlayerCommands(kuOwner_Tillow);
	const auto Owner = [this](u32 uOwner) {
		Vand_Msg_Owner xOwner{};
		xOwner.m_uOwnerGuid = uOwner;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_Owner::MSG_ID, sizeof(xOwner), 0, &xOwner);
		EXPECT_TRUE(m_pxTillow->HandleMessage(pxMsg));
		Kelvo_Network::DestroyMessage(pxMsg);
	};
	Owner(kuOwner_Tillow);
	EXPECT_EQ(m_pxTillow->m_uOwnerGUID, kuOwner_Tillow);
	EXPECT_EQ(m_pxTillow->m_uActivePlayerCommandsGuid, Kelvo_Entity::NO_GUID);
	Owner(Kelvo_Entity::NO_GUID);
	EXPECT_EQ(m_pxTillow->m_uOwnerGUID, Kelvo_Entity::NO_GUID);
	Test_ConsoleRun("Player1.Melee.NormalAttackDamage 42");
	EXPECT_FLOAT_EQ(xHalda.m_xMetrics.m_fNormalPunchDamage, 42.0f) << "still hers";
	EXPECT_EQ(xHalda.m_uActivePlayerCommandsGuid, kuOwner_Tillow);
}

namespace
{
typedef Tool_HierarchyWriter H;

// His model (his own skin): one bone, the camera marker 0.4 up (Y down) and 0.2 ahead, turned a quarter about Y,
// and his four crawl layers, a second each.
class Vand_ClientTillowModel : public Vand_ClientTillow
{
protected:
	void SetUp() override
	{
		Vand_ClientTillow::SetUp();
		Tool_ChunkWriter xFile;
		H::Skin xBody;
		xBody.m_xName = SkinName();
		xBody.m_axBones = {H::Bone{}};
		H::WriteSkin(xFile, xBody);
		H::Marker xCamera;
		xCamera.m_iBone = 0;
		xCamera.m_xName = "tillow_fp_cam";
		xCamera.m_xPosition = Kelvo_Vector_3(0.0f, -0.4f, 0.2f);
		xCamera.m_xMatrix = Kelvo_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0);
		H::WriteMarkerPoints(xFile, SkinName().c_str(), {xCamera});
		for (u32 uHash : {Tillow::kuBaseAnim, Tillow::kuCrawlAnim, Tillow::kuTurnNegativeAnim, Tillow::kuTurnPositiveAnim})
		{
			H::Anim xClip;
			xClip.m_xName = H::NameWithHash("a_", uHash);
			xClip.m_fDuration = 1.0f;
			xClip.m_axTracks = {H::Track{{{0.0f, Kelvo_Quat(0, 0, 0, 1), Kelvo_Vector_3(0, 0, 0)}}}};
			H::WriteAnim(xFile, 14, xClip);
		}
		// The log also holds the bubble's layout, which this test has no need of.
		m_xLoad.Load(xFile);
		// Made again, now that his skin is loaded: his model is made with him.
		m_pxTillow = std::make_unique<Tillow>(kuTillow);
		ASSERT_NE(m_pxTillow->GetModelAnimation(), nullptr);
		ASSERT_NE(m_pxTillow->GetModelAnimation()->GetSkin(), nullptr);
	}
	void TearDown() override
	{
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetPosition(Kelvo_Vector_3(0, 0, 0));
		Kelvo_Camera::SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		Vand_ClientTillow::TearDown();
	}
	static std::string SkinName() { return H::NameWithHash("s_", Tillow::kuSkin); }
	Kelvo_AnimationController_Animation* Layer(u32 uHash) const
	{
		Kelvo_AnimationController_Animation* const* ppx =
			m_pxTillow->GetModelAnimation()->m_xControllerAnimationContainer.GetDataByHash(uHash, true);
		return ppx ? *ppx : nullptr;
	}
	f32 Weight(u32 uHash) const
	{
		const Kelvo_AnimationController_Animation* pxLayer = Layer(uHash);
		return pxLayer && pxLayer->m_pxBlendToPreviousController ? pxLayer->m_pxBlendToPreviousController->GetWeight() : -1.0f;
	}

	Test_HierarchyLoad m_xLoad;
};
} // namespace

// The four layers start once; the crawl layer weighs |y| and plays backwards while the stick pulls
// back, the turn layers weigh the push to their side.
TEST_F(Vand_ClientTillowModel, TheCrawlLayersFollowTheSmoothedStick)
{
	const struct
	{
		f32 x, y;
		f32 m_fCrawl, m_fLeft, m_fRight;
		bool m_bReversed;
	} axCases[] = {
		{0.0f, 1.0f, 1.0f, 0.0f, 0.0f, false},	 {0.0f, -1.0f, 1.0f, 0.0f, 0.0f, true},	{-0.5f, 0.25f, 0.25f, 0.5f, 0.0f, false},
		{0.7f, -0.5f, 0.5f, 0.0f, 0.7f, true},	 {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
		m_pxTillow->m_xTillowControlDirection = Kelvo_Vector_2(c.x, c.y);
		m_pxTillow->UpdateMotionAnims();
		ASSERT_NE(Layer(Tillow::kuBaseAnim), nullptr);
		ASSERT_NE(Layer(Tillow::kuCrawlAnim), nullptr);
		EXPECT_FLOAT_EQ(Weight(Tillow::kuCrawlAnim), c.m_fCrawl);
		EXPECT_FLOAT_EQ(Weight(Tillow::kuTurnNegativeAnim), c.m_fLeft);
		EXPECT_FLOAT_EQ(Weight(Tillow::kuTurnPositiveAnim), c.m_fRight);
		EXPECT_EQ(Layer(Tillow::kuCrawlAnim)->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED), c.m_bReversed);
	}
}

// Owned, his camera sits at the marker 0.05 higher, pitched down by 0.15 from the marker's turn; with
// no owner the camera is the player's alone.
TEST_F(Vand_ClientTillowModel, TheFirstPersonCameraSitsAtTheHeadMarker)
{
	m_pxTillow->TeleportTo(Kelvo_Vector_3(2, 0, 3), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	m_pxTillow->m_uOwnerGUID = Kelvo_Entity::NO_GUID;
	m_pxTillow->UpdateCamera();
	EXPECT_NE(Kelvo_Camera::GetPosition(), Kelvo_Vector_3(2.0f, -0.45f, 3.2f));

	Own();
	m_pxTillow->UpdateCamera();
	const Kelvo_Vector_3& xAt = Kelvo_Camera::GetPosition();
	EXPECT_NEAR(xAt.x, 2.0f, 1e-4f);
	EXPECT_NEAR(xAt.y, -0.35f, 1e-4f);
	EXPECT_NEAR(xAt.z, 3.2f, 1e-4f);
	// The marker looks along +X (its third column); the pitch turns that view about the marker's X.
	const Kelvo_Matrix_3x3& o = Kelvo_Camera::GetCurrentCamera().Orientation;
	const f32 c = std::cos(-0.15f), s = std::sin(-0.15f);
	EXPECT_NEAR(std::fabs(o.e13), c, 1e-4f);
	EXPECT_NEAR(std::fabs(o.e23), std::fabs(s), 1e-4f);
	EXPECT_NEAR(o.e33, 0.0f, 1e-4f);
}
