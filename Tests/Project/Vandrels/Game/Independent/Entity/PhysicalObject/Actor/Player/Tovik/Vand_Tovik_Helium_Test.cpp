// The helium balloon in a running level: the puff and its helium, the stick's drift, fast flight's
// turn toward the stick that never sinks, the dash, the body's turn, the updrafts' lift, the drawn lean
// and the form model's animation rows with the dash's one-shot.
#include <cmath>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimationController.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Msg_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Updraft/Vand_ServerEntity_Updraft.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_TovikballLevelTest.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
constexpr u32 kuRows_TovikHelium = 13;
constexpr u32 kuDashRow = 6;

// The resource messages the server twin received: amount and form.
std::vector<std::pair<f32, u32>> g_axTovikHeliumCosts;
bool RecordCosts(const Kelvo_Message* pxMsg)
{
	if (pxMsg->GetMsgID() == Vand_Msg_TovikResource::MSG_ID && pxMsg->GetDataSize() == sizeof(Vand_Msg_TovikResource) &&
		pxMsg->To == 2000)
	{
		const auto* pxCost = static_cast<const Vand_Msg_TovikResource*>(pxMsg->GetData());
		g_axTovikHeliumCosts.push_back({pxCost->m_fAmount, pxCost->m_eBallState});
	}
	return false;
}

std::string Clip_TovikHelium(u32 uRow, u32 uLayer) { return Vand_TovikballLevel::FormClip("helium", uRow, uLayer); }
} // namespace

class Vand_TovikHelium : public Vand_Tovikball
{
protected:
	void TearDown() override
	{
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = m_pfnSavedHook;
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Vand_Tovikball::TearDown();
	}
	// Tovik filled with helium, floating at the origin with the form model and its table, the costs he
	// reports recorded.
	ClientTovik& Float()
	{
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		ClientTovik& rxTovik = StartTovik(V(0.0f, 0.0f, 0.0f), Vand_TovikballLevel::WriteFormModels);
		m_pxServer->ChangeBallState(VAND_TOVIK_HELIUM_BALL, true);
		m_pxServer->m_fHelium = 1.0f;
		Frames(3);
		EXPECT_EQ(rxTovik.m_eBallState, VAND_TOVIK_HELIUM_BALL);
		EXPECT_NE(rxTovik.m_pxHeliumBall, nullptr);
		g_axTovikHeliumCosts.clear();
		m_pfnSavedHook = Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity;
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = RecordCosts;
		return rxTovik;
	}
	// One call of the frame's dynamics at dt with the body's heading, velocity, stick and buttons given.
	void Step(f32 dt, f32 fHeading, const V& L, const V& xStick = V(0, 0, 0), bool bPuff = false, bool bDash = false)
	{
		ClientTovik& rxTovik = *m_pxClient;
		Kelvo_Timers::s_fGameTime = dt;
		Kelvo_Matrix_3x3 xTurn;
		Kelvo_Euler_3(0.0f, fHeading, 0.0f).ToMatrix(xTurn);
		rxTovik.m_pxDynamicObject->SetOrientation(xTurn);
		rxTovik.m_pxDynamicObject->SetVelocities(L, V(0.0f, 0.0f, 0.0f));
		rxTovik.m_xWorldspaceControlDir = xStick;
		rxTovik.m_xWorldspaceControlDir.Normalise();
		rxTovik.m_fControlSpeed = xStick.Magnitude();
		rxTovik.SetActorFlag(ClientTovik::kuJumpRequested, bPuff);
		rxTovik.SetTovikFlag(ClientTovik::kuChargeRequested, bDash);
		rxTovik.UpdateHeliumballDynamics();
	}
	f32 BodyHeading() const
	{
		Kelvo_Euler_3 E;
		E.FromMatrix(m_pxClient->m_pxDynamicObject->GetOrientation());
		return E.y;
	}
	// The layer-0 controller of a row's clip, or null.
	Kelvo_AnimationController_Animation* Playing(u32 uRow) const
	{
		auto* const* ppx = m_pxClient->m_pxHeliumBall->m_xControllerAnimationContainer.GetDataByHash(
			Kelvo_GetHashID(Clip_TovikHelium(uRow, 0).c_str()), true);
		return ppx ? *ppx : nullptr;
	}

	Kelvo_Entity_System::DeliverHook m_pfnSavedHook = nullptr;
	f32 m_fSavedGameTime = 0.0f;
};

// The puff lifts by 5 m/s and reports 0.01 helium only with more than 0.01 left; the dash adds 30 m/s
// along the stick, or at rest with the stick let go along the body's heading, and reports its 0.01
// without asking what is left.
TEST_F(Vand_TovikHelium, PuffAndDashSpendAHundredthOfHelium)
{
	ClientTovik& rxTovik = Float();
	const struct
	{
		const char* m_szCase;
		f32 m_fHelium;
		bool m_bPuff, m_bDash;
		V m_xStick;
		V m_xAfter;
		u32 m_uCosts;
	} axCases[] = {
		{"puff with 0.01", 0.01f, true, false, V(0, 0, 0), V(0.0f, 0.0f, 0.0f), 0},
		{"puff with 0.0101", 0.0101f, true, false, V(0, 0, 0), V(0.0f, -5.0f, 0.0f), 1},
		{"dash at rest", 0.0f, false, true, V(0, 0, 0), V(30.0f * std::sin(1.0f), 0.0f, 30.0f * std::cos(1.0f)), 1},
		{"dash along the stick", 0.0f, false, true, V(-1, 0, 0), V(-30.0f, 0.0f, 0.0f), 1},
		{"puff and dash", 0.5f, true, true, V(0, 0, 1), V(0.0f, -5.0f, 30.0f), 2},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szCase);
		rxTovik.m_fHelium = rxCase.m_fHelium;
		g_axTovikHeliumCosts.clear();
		// A tiny step: the stick's drift and the updrafts add nothing to see.
		Step(1e-6f, 1.0f, V(0, 0, 0), rxCase.m_xStick, rxCase.m_bPuff, rxCase.m_bDash);
		EXPECT_TRUE(Test_Near(Velocity(), rxCase.m_xAfter, 1e-3f));
		rxTovik.m_pxDynamicObject->SetVelocities(V(0, 0, 0), V(0, 0, 0));
		rxTovik.SetActorFlag(ClientTovik::kuJumpRequested, false);
		rxTovik.SetTovikFlag(ClientTovik::kuChargeRequested, false);
		Frames(1);
		ASSERT_EQ(g_axTovikHeliumCosts.size(), rxCase.m_uCosts);
		for (const auto& rx : g_axTovikHeliumCosts)
		{
			EXPECT_FLOAT_EQ(rx.first, 0.01f);
			EXPECT_EQ(rx.second, u32(VAND_TOVIK_HELIUM_BALL));
		}
	}
	// No dash while faster than 5 m/s.
	g_axTovikHeliumCosts.clear();
	Step(1e-6f, 0.0f, V(0, 0, 6), V(0, 0, 0), false, true);
	EXPECT_NEAR(Flat(Velocity()), 6.0f, 1e-3f);
	Frames(1);
	EXPECT_TRUE(g_axTovikHeliumCosts.empty());
}

// Faster than 5 m/s flat the speed is kept and turned toward the stick at 5 x the wrapped difference a
// second (3.0 to -3.0 the short way, +0.283), a downward speed is zeroed and an upward one kept; slower,
// the stick pushes at 5 x drag / step. The body turns toward the travel heading at most 3.5 rad/s.
TEST_F(Vand_TovikHelium, FastFlightTurnsTowardTheStickAndNeverSinks)
{
	Float();
	const f32 dt = 0.01f;
	const struct
	{
		const char* m_szCase;
		f32 m_fTravel;
		f32 m_fVertical;
		V m_xStick;
		f32 m_fTravelAfter, m_fVerticalAfter;
	} axCases[] = {
		{"across the seam", 3.0f, 2.0f, V(std::sin(-3.0f), 0, std::cos(-3.0f)), 3.0f + 5.0f * 0.28319f * dt, 0.0f},
		{"back across it", -3.0f, -2.0f, V(std::sin(3.0f), 0, std::cos(3.0f)), -3.0f - 5.0f * 0.28319f * dt, -2.0f},
		{"no stick", 0.5f, 0.0f, V(0, 0, 0), 0.5f, 0.0f},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szCase);
		Step(dt, rxCase.m_fTravel, V(8.0f * std::sin(rxCase.m_fTravel), rxCase.m_fVertical, 8.0f * std::cos(rxCase.m_fTravel)),
			 rxCase.m_xStick);
		const V L = Velocity();
		EXPECT_NEAR(L.Magnitude(), std::sqrt(64.0f + rxCase.m_fVerticalAfter * rxCase.m_fVerticalAfter), 1e-3f);
		EXPECT_NEAR(L.y, rxCase.m_fVerticalAfter, 1e-5f);
		EXPECT_NEAR(std::atan2(L.x, L.z), rxCase.m_fTravelAfter, 1e-4f);
	}

	// Slow: the stick's push, gravity left alone.
	const f32 a = 5.0f * m_pxClient->m_pxDynamicObject->GetDrag() / 0.02f;
	Step(dt, 0.0f, V(0.0f, 1.0f, 2.0f), V(1, 0, 0));
	EXPECT_TRUE(Test_Near(Velocity(), V(a * dt, 1.0f, 2.0f), 1e-4f));

	// The body's turn: at most 3.5 x dt, or all of a smaller difference, the short way.
	const struct
	{
		f32 m_fBody, m_fTravel, m_fAfter;
	} axTurns[] = {{0.0f, 1.0f, 0.035f}, {0.0f, 0.02f, 0.02f}, {3.1f, -3.1f, 3.1f + 0.035f}};
	for (const auto& rxTurn : axTurns)
	{
		Step(dt, rxTurn.m_fBody, V(2.0f * std::sin(rxTurn.m_fTravel), 0.0f, 2.0f * std::cos(rxTurn.m_fTravel)));
		f32 fTurned = BodyHeading() - rxTurn.m_fAfter;
		fTurned -= std::round(fTurned / 6.2831853f) * 6.2831853f;
		EXPECT_NEAR(fTurned, 0.0f, 1e-4f) << rxTurn.m_fBody << " toward " << rxTurn.m_fTravel;
	}
}

// Over frames the stick alone drifts the balloon at about 5 m/s.
TEST_F(Vand_TovikHelium, TheStickAloneDriftsAtAboutFiveMetresASecond)
{
	ClientTovik& rxTovik = Float();
	Controls(0).m_xDirection = Kelvo_Vector_2(0.0f, 1.0f);
	Frames(180);
	EXPECT_EQ(rxTovik.m_eBallState, VAND_TOVIK_HELIUM_BALL);
	EXPECT_NEAR(Flat(Velocity()), 5.0f, 0.3f);
}

// Within an updraft column the balloon climbs by half the influence a second (a column 1 m below
// him, 6 m high, of speed 24: 20 at his place); a column of no height or beside him lifts nothing.
TEST_F(Vand_TovikHelium, UpdraftsLiftByHalfTheirInfluence)
{
	ClientTovik& rxTovik = Float();
	const V p = rxTovik.m_pxDynamicObject->GetPosition();
	const struct
	{
		V m_xFoot;
		f32 m_fHeight;
		f32 m_fLift;
	} axCases[] = {
		{V(p.x, p.y + 1, p.z), 6.0f, 0.5f * 20.0f * 0.1f},
		{V(p.x, p.y, p.z), 0.0f, 0.0f},
		{V(p.x + 2.5f, p.y + 1, p.z), 6.0f, 0.0f},
	};
	for (const auto& rxCase : axCases)
	{
		auto* pxColumn = new Vand_ServerEntity_Updraft;
		pxColumn->m_pxDynamicObject->TeleportTo(rxCase.m_xFoot);
		pxColumn->m_fHeight = rxCase.m_fHeight;
		pxColumn->m_fSpeed = 24.0f;
		Step(0.1f, 0.0f, V(0, 0, 0));
		EXPECT_NEAR(Velocity().y, -rxCase.m_fLift, 1e-5f);
		pxColumn->m_uUpdraftFlags = 0; // switched off for the next case
	}
}

// The drawn balloon leans forward by up to 0.262 rad at 5 m/s of slow forward flight, eased at 5 a
// second, back when it drifts backward (the body turned 0.35 toward its travel meanwhile), and rights
// itself in fast flight.
TEST_F(Vand_TovikHelium, TheDrawnBalloonLeansIntoSlowFlight)
{
	ClientTovik& rxTovik = Float();
	const Kelvo_Matrix_3x3 xUpright(1, 0, 0, 0, 1, 0, 0, 0, 1);
	const struct
	{
		f32 m_fSpeed, m_fLean;
	} axCases[] = {{5.0f, -0.262f * 5.0f * 0.1f}, {2.5f, -0.131f * 5.0f * 0.1f}, {-2.5f, 0.131f * std::cos(0.35f) * 5.0f * 0.1f}, {6.0f, 0.0f}};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_fSpeed);
		rxTovik.m_xShapeInstance.SetNewPosAndOri(rxTovik.m_pxDynamicObject->GetPosition(), xUpright);
		Step(0.1f, 0.0f, V(0.0f, 0.0f, rxCase.m_fSpeed));
		Kelvo_Euler_3 E;
		E.FromMatrix(rxTovik.m_xShapeInstance.m_xOri);
		EXPECT_NEAR(E.x, rxCase.m_fLean, 1e-4f);
		EXPECT_NEAR(E.z, 0.0f, 1e-5f);
		EXPECT_TRUE(Test_Near(rxTovik.Kelvo_Entity_Renderable::GetCurrentPosition(), rxTovik.m_pxDynamicObject->GetPosition()));
	}
}

// The movement row from the velocity against the body's heading, and the dash's one-shot: started
// from its beginning without looping, it holds the movement rows back until it finishes.
TEST_F(Vand_TovikHelium, TheAnimationRowFollowsTheFlightAndTheDashPlaysOnce)
{
	ClientTovik& rxTovik = Float();
	const struct
	{
		V m_xVelocity;
		u32 m_uRow;
	} axCases[] = {
		{V(0, 0, 0), 0},	 {V(0, -2, 0), 1}, {V(0, 2, 0), 2},		{V(-1, 0, 0), 3},	{V(1, 0, 0), 4},
		{V(0, 0, 3), 5},	 {V(0, 2, 3), 7},	{V(-3, 0, 3), 8},	{V(3, 0, 3), 9},	{V(0, -2, 3), 10},
		{V(0, 0, 1), 0},	{V(0, 1, 0), 0},	{V(0.2f, 0, -1), 0},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(testing::Message() << rxCase.m_xVelocity.x << "," << rxCase.m_xVelocity.y << "," << rxCase.m_xVelocity.z);
		rxTovik.m_pxHeliumBall->DestroyAllControllers();
		rxTovik.m_uHeliumOneShotAnim = 0;
		Step(1e-6f, 0.0f, rxCase.m_xVelocity);
		for (u32 uRow = 0; uRow < kuRows_TovikHelium; ++uRow)
			EXPECT_EQ(Playing(uRow) != nullptr, uRow == rxCase.m_uRow) << uRow;
	}
	ASSERT_NE(Playing(0), nullptr);
	EXPECT_EQ(Playing(0)->m_uFlags & (KELVO_ANIMATIONCONTROLLER_FLAG_VELOCITY | KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING),
			  KELVO_ANIMATIONCONTROLLER_FLAG_VELOCITY | KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING);

	rxTovik.m_pxHeliumBall->DestroyAllControllers();
	Step(1e-6f, 0.0f, V(0, 0, 0), V(0, 0, 0), false, true);
	Kelvo_AnimationController_Animation* pxDash = Playing(kuDashRow);
	ASSERT_NE(pxDash, nullptr);
	EXPECT_EQ(rxTovik.m_uHeliumOneShotAnim, pxDash->m_uControllerHash);
	EXPECT_EQ(pxDash->m_uFlags & KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING, 0u);
	// While it plays nothing else starts; once it ends the movement rows come back.
	for (u32 f = 0; f < 10; ++f)
		Frames(1);
	EXPECT_EQ(Playing(5), nullptr);
	EXPECT_EQ(Playing(0), nullptr);
	EXPECT_NE(rxTovik.m_uHeliumOneShotAnim, 0u);
	Frames(40);
	EXPECT_EQ(rxTovik.m_uHeliumOneShotAnim, 0u);
	EXPECT_TRUE(Playing(0) || Playing(5) || Playing(1) || Playing(2)) << "a movement row after the dash";
}
