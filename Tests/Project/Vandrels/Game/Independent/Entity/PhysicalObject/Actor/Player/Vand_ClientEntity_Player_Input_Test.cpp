// The client player's input: the owner's control data turned into requests, directions and speeds,
// the switch permission, the use target's request and hint, the turn on the spot, the air-control
// override, strafing, the client frame's order and the dance mini-game's stick crossings reaching the
// server's interaction triggers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ClientEntity_Interactive.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ClientEntity_UsableObject.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Generic_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_ThoughtBubble.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Server.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_AnimRecordingPlayer.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
typedef Vand_Player_ControlData CD;
typedef Vand_ClientEntity_Player P;
constexpr f32 kfFrame = 1.0f / 60.0f;
constexpr u32 kuCharacter_ClientEntityPlayerInput = 2000, kuUsable = 3000, kuAutoUsable = 3001, kuInteractive = 3002, kuPartner = 3003;

// A move of a given ID whose velocity, velocity basis and melee kind the test sets.
class TestMove_ClientEntityPlayerInput : public Vand_Move
{
public:
	TestMove_ClientEntityPlayerInput(Vand_Movement_System* pxParent, const char* szName) : Vand_Move(pxParent, Kelvo_GetHashID(szName)) {}
	void GetVelocity(Kelvo_Vector_3& v) const override { v = m_xVelocity; }
	bool IsMeleeMove() const override { return m_bMelee; }
	Kelvo_Vector_3 m_xVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	bool m_bMelee = false;
};

typedef std::vector<std::string> Calls;

// The moves' update, recorded instead of run, so that the test's current move stays.
class RecordingSystem : public Vand_Movement_System
{
public:
	RecordingSystem(Vand_ClientEntity_Actor* pxOwner, Calls& raxCalls) : Vand_Movement_System(pxOwner), m_raxCalls(raxCalls) {}
	void Update() override { m_raxCalls.push_back("Moves"); }
	Calls& m_raxCalls;
};

class RecordingHUD : public Vand_Generic_HUD
{
public:
	explicit RecordingHUD(Calls& raxCalls) : Vand_Generic_HUD(nullptr), m_raxCalls(raxCalls) {}
	void Update() override { m_raxCalls.push_back("HUD"); }
	Calls& m_raxCalls;
};

// A character whose input is the shared routine (with or without tilt), whose frame steps are
// recorded and whose animations are recorded instead of played.
class InputPlayer : public Vand_AnimRecordingPlayer
{
public:
	explicit InputPlayer(u32 uGuid)
		: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_AnimRecordingPlayer(uGuid)
	{
		m_pxMovementSystem = new RecordingSystem(this, m_axCalls);
	}
	void UpdateCommandData() override
	{
		m_axCalls.push_back("CommandData");
		UpdatePlayerCommandData(m_bTilt);
	}
	void UpdateMotionAnims() override { m_axCalls.push_back("MotionAnims"); }
	void UpdateAnimFlagEvents() override { m_axCalls.push_back("AnimFlagEvents"); }
	void UpdateOnModelAnim() override { m_axCalls.push_back("OnModelAnim"); }
	void UpdatePosing() override { m_axCalls.push_back("Posing"); }
	void MakeCommandMessageForServer() override { m_axCalls.push_back("CommandMessage"); }
	// The bubble's point in view wherever the character stands (it has no model to place it over).
	bool GetThoughtBubbleSourceScreenPosition(Kelvo_Vector_2& rxOutPosition, f32& rfDistanceFromCamera) override
	{
		rxOutPosition = Kelvo_Vector_2(100.0f, 100.0f);
		rfDistanceFromCamera = 5.0f;
		return true;
	}

	// The move of the name made current (its velocity basis as given); null clears the current move.
	TestMove_ClientEntityPlayerInput* SetMove(const char* szName, bool bVelocityBased = true)
	{
		TestMove_ClientEntityPlayerInput* pxMove = nullptr;
		if (szName)
		{
			pxMove = new TestMove_ClientEntityPlayerInput(m_pxMovementSystem, szName);
			pxMove->SetMoveFlag(Vand_Move::kuUseVelocity, bVelocityBased);
		}
		m_pxMovementSystem->m_pxCurrentMove = pxMove;
		return pxMove;
	}
	void SetCameraYaw(f32 fYaw, f32 fPitch = 0.0f)
	{
		Kelvo_Euler_3(fPitch, fYaw, 0.0f).ToMatrix(m_pxGameCamera->m_xFinalOrientation);
	}

	bool m_bTilt = false;
	Calls m_axCalls;
};

// A downed partner to revive: any client actor.
class Partner : public Vand_ClientEntity_Actor
{
public:
	explicit Partner(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid) {}
};

class Vand_PlayerInput : public Kelvo_EntityTest
{
protected:
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		Kelvo_Network::s_pfnProject_ServerMessageHandler = Vand_Server::MessageHandler;
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		Kelvo_Timers::s_fGameTime = kfFrame;
		P::s_bFlyCamera = false;
		Vand_Player_HUD::s_bShowNoSwitchIcon = false;
		Vand_ServerEntity_HandOfZantor::m_uHoZActiveCount = 0;
		m_pxLocal = std::make_unique<Vand_Player>(1000);
		m_pxLocal->SetLocalPlayerIndex(0);
		m_pxPlayer = std::make_unique<InputPlayer>(kuCharacter_ClientEntityPlayerInput);
		m_pxPlayer->m_uOwnerGUID = 1000;
	}
	void TearDown() override
	{
		m_pxPlayer.reset();
		m_pxLocal.reset();
		P::s_bFlyCamera = false;
		Vand_Player_HUD::s_bShowNoSwitchIcon = false;
		Vand_ServerEntity_HandOfZantor::m_uHoZActiveCount = 0;
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Kelvo_EntityTest::TearDown();
	}

	CD& Control() { return m_pxLocal->m_xControlData; }
	void Press(u32 uButtons) { Control().m_uControlFlags = uButtons; }
	void Input() { m_pxPlayer->UpdatePlayerCommandData(m_pxPlayer->m_bTilt); }
	bool ActorFlag(u32 uFlag) const { return m_pxPlayer->HasActorFlag(uFlag); }
	bool PlayerFlag(u32 uFlag) const { return m_pxPlayer->HasPlayerFlag(uFlag); }

	std::unique_ptr<Vand_Player> m_pxLocal;
	std::unique_ptr<InputPlayer> m_pxPlayer;
	f32 m_fSavedGameTime = 0.0f;
};
} // namespace

// Without the owner's control data (an AI-driven character, or a local player that is gone) nothing
// changes: the requests of the last frame stay for the moves the messages drive.
TEST_F(Vand_PlayerInput, ACharacterWithoutControlDataKeepsLastFramesRequests)
{
	for (const u32 uOwner : {999u, 1001u})
	{
		SCOPED_TRACE(uOwner);
		m_pxPlayer->m_uOwnerGUID = uOwner;
		EXPECT_EQ(m_pxPlayer->GetControlData(), nullptr);
		m_pxPlayer->m_uFlags = P::kuJumpRequested | P::kuUseRequested | P::kuPlayerSwitchRequested;
		m_pxPlayer->m_uPlayerFlags = P::kuPlayerPunch1Requested | P::kuBerserkRequested;
		m_pxPlayer->m_fControlSpeed = 0.5f;
		m_pxPlayer->m_uUseGuid = kuPartner;
		Press(0);
		Control().m_xDirection = Kelvo_Vector_2(1.0f, 0.0f);
		Input();
		EXPECT_EQ(m_pxPlayer->m_uFlags, P::kuJumpRequested | P::kuUseRequested | P::kuPlayerSwitchRequested);
		EXPECT_EQ(m_pxPlayer->m_uPlayerFlags, P::kuPlayerPunch1Requested | P::kuBerserkRequested);
		EXPECT_EQ(m_pxPlayer->m_fControlSpeed, 0.5f);
		EXPECT_EQ(m_pxPlayer->m_uUseGuid, kuPartner);
	}
	m_pxPlayer->m_uOwnerGUID = 1000;
	EXPECT_EQ(m_pxPlayer->GetControlData(), &m_pxLocal->GetControlData());
}

// A switch is refused under the fly camera, during any move but the melee idle and while a hand power
// is active; pressing switch then raises the no-switch icon instead of a request.
TEST_F(Vand_PlayerInput, SwitchIsRequestedOnlyWhenAllowedAndARefusalRaisesTheIcon)
{
	struct Row
	{
		bool bFly;
		const char* szMove;
		u32 uHands;
		bool bCanSwitch;
	};
	static constexpr Row kaxRows[] = {
		{false, nullptr, 0, true},
		{false, "Vand_Move_Melee_Idle", 0, true},
		{true, nullptr, 0, false},
		{false, "Vand_Move_Punch", 0, false},
		{false, "Vand_Move_Use", 0, false},
		{false, nullptr, 1, false},
		{false, "Vand_Move_Melee_Idle", 2, false},
	};
	for (const Row& r : kaxRows)
	{
		SCOPED_TRACE(testing::Message() << r.bFly << " " << (r.szMove ? r.szMove : "no move") << " " << r.uHands);
		P::s_bFlyCamera = r.bFly;
		m_pxPlayer->SetMove(r.szMove);
		Vand_ServerEntity_HandOfZantor::m_uHoZActiveCount = r.uHands;
		EXPECT_EQ(m_pxPlayer->CanSwitch(), r.bCanSwitch);

		m_pxPlayer->SetActorFlag(P::kuPlayerSwitchRequested, !r.bCanSwitch);
		Vand_Player_HUD::s_bShowNoSwitchIcon = false;
		Press(CD::kuTogglePlayer);
		Input();
		EXPECT_EQ(ActorFlag(P::kuPlayerSwitchRequested), r.bCanSwitch);
		EXPECT_EQ(Vand_Player_HUD::s_bShowNoSwitchIcon, !r.bCanSwitch);

		// Released, the request goes; the icon is the HUD's to lower.
		Press(0);
		Input();
		EXPECT_FALSE(ActorFlag(P::kuPlayerSwitchRequested));
		EXPECT_EQ(Vand_Player_HUD::s_bShowNoSwitchIcon, !r.bCanSwitch);
	}
}

// The use target the server names: a usable object is used on a press, or without one when it is
// auto-use and the use move is not already running; a downed partner on a press unless the revive
// already runs; an interactive object or a partner without a press shows the use hint. A use lasts
// one frame, clears the target, and holds back the jump that the same button asks for.
TEST_F(Vand_PlayerInput, TheUseTargetIsUsedRevivedOrHintedAndHoldsTheJumpBack)
{
	Vand_ClientEntity_UsableObject xUsable(kuUsable);
	Vand_ClientEntity_UsableObject xAutoUsable(kuAutoUsable);
	xAutoUsable.SetAutoUse(true);
	Vand_ClientEntity_Interactive xInteractive(kuInteractive);
	Partner xPartner(kuPartner);

	struct Row
	{
		const char* szCase;
		u32 uTarget;
		u32 uButtons;
		const char* szMove;
		bool bFly;
		bool bUse;	   // use requested (and so no jump)
		u32 uAnim;	   // the use animation started, 0 none
		bool bHint;	   // the use hint shown
	};
	const u32 kuA = CD::kuJump | CD::kuUse;
	const Row axRows[] = {
		{"usable, pressed", kuUsable, kuA, nullptr, false, true, 124, false},
		{"usable, second use button", kuUsable, CD::kuJump | CD::kuTillowUse, nullptr, false, true, 124, false},
		{"usable, not pressed", kuUsable, CD::kuJump, nullptr, false, false, 0, false},
		{"auto-use, not pressed", kuAutoUsable, CD::kuJump, nullptr, false, true, 124, false},
		{"auto-use while using", kuAutoUsable, CD::kuJump, "Vand_Move_Use", false, false, 0, false},
		{"auto-use, pressed while using", kuAutoUsable, kuA, "Vand_Move_Use", false, true, 124, false},
		{"auto-use during another move", kuAutoUsable, CD::kuJump, "Vand_Move_Punch", false, true, 124, false},
		{"interactive, pressed", kuInteractive, kuA, nullptr, false, true, 0, false},
		{"interactive, not pressed", kuInteractive, CD::kuJump, nullptr, false, false, 0, true},
		{"partner, pressed", kuPartner, kuA, nullptr, false, true, 0, false},
		{"partner, pressed while reviving", kuPartner, kuA, "Vand_Move_ReviveBuddy", false, false, 0, false},
		{"partner, not pressed", kuPartner, CD::kuJump, nullptr, false, false, 0, true},
		{"usable under the fly camera", kuUsable, kuA, nullptr, true, false, 0, false},
		{"nothing with that GUID", 4242, kuA, nullptr, false, false, 0, false},
		{"no use target", 999, kuA, nullptr, false, false, 0, false},
	};
	for (const Row& r : axRows)
	{
		SCOPED_TRACE(r.szCase);
		P::s_bFlyCamera = r.bFly;
		m_pxPlayer->SetMove(r.szMove);
		m_pxPlayer->m_uFlags = 0;
		m_pxPlayer->m_uPlayerFlags = 0;
		m_pxPlayer->m_axAnims.clear();
		m_pxPlayer->m_pxThoughtBubble->SetBubbleTextureIndex(0, m_pxPlayer.get());
		m_pxPlayer->m_uUseGuid = r.uTarget;
		Press(r.uButtons);
		Input();
		EXPECT_EQ(ActorFlag(P::kuUseRequested), r.bUse);
		EXPECT_EQ(ActorFlag(P::kuJumpRequested), !r.bUse);
		EXPECT_EQ(m_pxPlayer->m_uUseGuid, r.bUse ? 999u : r.uTarget);
		ASSERT_EQ(m_pxPlayer->m_axAnims.size(), r.uAnim ? 1u : 0u);
		if (r.uAnim)
		{
			const Vand_PlayedAnim& a = m_pxPlayer->m_axAnims[0];
			EXPECT_EQ(a.m_uAnimID, r.uAnim);
			EXPECT_EQ(a.m_uFlags, 0u);
			EXPECT_EQ(a.m_fTweenTime, 0.2f);
			EXPECT_FALSE(a.m_bActualHash);
			EXPECT_EQ(a.m_uPriority, 1u);
			EXPECT_TRUE(a.m_bForceStart);
			EXPECT_FALSE(a.m_bPrimary);
			EXPECT_EQ(a.m_fTweenOut, -1.0f);
			EXPECT_TRUE(a.m_bAnimatedTween);
			EXPECT_EQ(a.m_fStart, -1.0f);
			EXPECT_EQ(a.m_fEnd, -1.0f);
			EXPECT_EQ(a.m_fDuration, -1.0f);
			EXPECT_FALSE(a.m_bMultiple);
		}
		EXPECT_EQ(PlayerFlag(P::kuUsingThoughtBubble), r.bHint);
		EXPECT_EQ(m_pxPlayer->m_pxThoughtBubble->GetBubbleTextureIndex(1000), r.bHint ? 3 : 0);

		// The next frame: a use has cleared its target, and a press alone asks for nothing more.
		Input();
		EXPECT_FALSE(ActorFlag(P::kuUseRequested));
	}
}

// The hint shows while the player stands at the partner and goes once the server clears the target,
// or once the fly camera takes over.
TEST_F(Vand_PlayerInput, TheUseHintGoesWhenTheTargetDoes)
{
	Partner xPartner(kuPartner);
	Vand_ThoughtBubble& rxBubble = *m_pxPlayer->m_pxThoughtBubble;
	for (const bool bFly : {false, true})
	{
		SCOPED_TRACE(bFly);
		P::s_bFlyCamera = false;
		m_pxPlayer->m_uUseGuid = kuPartner;
		Input();
		ASSERT_TRUE(PlayerFlag(P::kuUsingThoughtBubble));
		EXPECT_NE(rxBubble.m_eState, Vand_ThoughtBubble::VAND_THOUGHTBUBBLE_DISABLED);

		P::s_bFlyCamera = bFly;
		if (!bFly)
			m_pxPlayer->m_uUseGuid = 999;
		Input();
		EXPECT_FALSE(PlayerFlag(P::kuUsingThoughtBubble));
		EXPECT_EQ(rxBubble.m_eState, Vand_ThoughtBubble::VAND_THOUGHTBUBBLE_DISABLING);
	}

	// A picture other than the use hint (a server hint) is left to whoever set it.
	P::s_bFlyCamera = false;
	m_pxPlayer->m_uUseGuid = 999;
	m_pxPlayer->SetPlayerFlag(P::kuUsingThoughtBubble, true);
	rxBubble.SetBubbleTextureIndex(5, m_pxPlayer.get());
	Input();
	EXPECT_TRUE(PlayerFlag(P::kuUsingThoughtBubble));
}

// A jump press asks for a jump, and for the in-air jump after exactly one jump; no press clears both.
// Both punch requests follow the one punch button; the others follow their own.
TEST_F(Vand_PlayerInput, ButtonsSetTheJumpMeleeAndBerserkRequests)
{
	struct JumpRow
	{
		bool bPressed;
		u32 uJumpCount;
		bool bJump, bInAir;
	};
	static constexpr JumpRow kaxJumps[] = {{false, 1, false, false}, {true, 0, true, false}, {true, 1, true, true}, {true, 2, true, false}};
	for (const JumpRow& r : kaxJumps)
	{
		SCOPED_TRACE(testing::Message() << r.bPressed << " after " << r.uJumpCount);
		m_pxPlayer->m_uFlags = P::kuJumpRequested | P::kuInAirJumpRequested;
		m_pxPlayer->m_uJumpCount = r.uJumpCount;
		Press(r.bPressed ? CD::kuJump : 0);
		Input();
		EXPECT_EQ(ActorFlag(P::kuJumpRequested), r.bJump);
		EXPECT_EQ(ActorFlag(P::kuInAirJumpRequested), r.bInAir);
	}
	m_pxPlayer->m_uFlags = P::kuJumpRequested;
	m_pxPlayer->UpdateJumpRequest(nullptr);
	EXPECT_FALSE(ActorFlag(P::kuJumpRequested));

	struct ButtonRow
	{
		u32 uButtons;
		u32 uRequests;
	};
	static constexpr ButtonRow kaxButtons[] = {
		{CD::kuPunch, P::kuPlayerPunch1Requested | P::kuPlayerPunch2Requested},
		{CD::kuPunch3, P::kuPlayerPunch3Requested},
		{CD::kuRadialAttack, P::kuRadialAttackRequested},
		{CD::kuGoBerserk, P::kuBerserkRequested},
		{0, 0},
	};
	const u32 kuAll = P::kuPlayerPunch1Requested | P::kuPlayerPunch2Requested | P::kuPlayerPunch3Requested |
					  P::kuRadialAttackRequested | P::kuBerserkRequested;
	for (const ButtonRow& r : kaxButtons)
	{
		SCOPED_TRACE(r.uButtons);
		m_pxPlayer->m_uPlayerFlags = kuAll & ~r.uRequests;
		Press(r.uButtons);
		Input();
		EXPECT_EQ(m_pxPlayer->m_uPlayerFlags & kuAll, r.uRequests);
		EXPECT_EQ(m_pxPlayer->IsPlayerPunch1Requested(), (r.uRequests & P::kuPlayerPunch1Requested) != 0);
		EXPECT_EQ(m_pxPlayer->IsBerserkRequested(), (r.uRequests & P::kuBerserkRequested) != 0);
	}
}

// Standing still, a stick away from the heading turns the character on the spot at the metrics' 720
// degrees per second (about 12 degrees a frame at 60 fps) with speed 0; it moves in the frame it comes
// to face the stick. The stick is camera-relative: the same world direction from a turned or tilted
// camera turns alike.
TEST_F(Vand_PlayerInput, AStandingCharacterTurnsOnTheSpotBeforeItMoves)
{
	struct Row
	{
		const char* szCase;
		f32 fCameraYaw, fCameraPitch;
		Kelvo_Vector_2 xStick;
	};
	const Row axRows[] = {
		{"stick right", 0.0f, 0.0f, {1.0f, 0.0f}},
		{"camera turned right, stick forwards", kfTestPi * 0.5f, 0.0f, {0.0f, 1.0f}},
		{"camera turned right and looking down, half a push", kfTestPi * 0.5f, 0.4f, {0.0f, 0.5f}},
		{"tilt", 0.0f, 0.0f, {1.0f, 0.0f}},
	};
	// Seven steps of 720 x pi / 180 / 60 leave less than one more step of the quarter turn: the eighth
	// frame reaches it.
	const f32 fStep = 720.0f * 0.017453292f * kfFrame;
	ASSERT_GT(kfTestPi * 0.5f - 7.0f * fStep, 0.0f);
	ASSERT_LE(kfTestPi * 0.5f - 7.0f * fStep, fStep);
	for (const Row& r : axRows)
	{
		SCOPED_TRACE(r.szCase);
		const bool bTilt = std::string(r.szCase) == "tilt";
		m_pxPlayer->m_bTilt = bTilt;
		m_pxPlayer->SetCameraYaw(r.fCameraYaw, r.fCameraPitch);
		m_pxPlayer->m_fControlOrientY = 0.0f;
		m_pxPlayer->m_fControlSpeed = 0.0f;
		Control().m_xDirection = bTilt ? Kelvo_Vector_2(0.0f, -1.0f) : r.xStick;
		Control().m_xTiltDirection = bTilt ? r.xStick : Kelvo_Vector_2(0.0f, -1.0f);
		int iStillFrames = 0;
		for (int iFrame = 1; iFrame <= 7; ++iFrame)
		{
			Input();
			iStillFrames += m_pxPlayer->m_fControlSpeed == 0.0f;
			EXPECT_NEAR(m_pxPlayer->m_fControlOrientY, iFrame * fStep, 1e-4f) << iFrame;
			EXPECT_EQ(m_pxPlayer->m_xWorldspaceControlDir.MagnitudeSquared(), 0.0f) << iFrame;
		}
		EXPECT_EQ(iStillFrames, 7);
		Input();
		EXPECT_NEAR(m_pxPlayer->m_fControlOrientY, kfTestPi * 0.5f, 1e-5f);
		EXPECT_NEAR(m_pxPlayer->m_fControlSpeed, r.xStick.Magnitude(), 1e-6f);
		EXPECT_NEAR(m_pxPlayer->m_xWorldspaceControlDir.x, 1.0f, 1e-5f);
		EXPECT_NEAR(m_pxPlayer->m_xWorldspaceControlDir.y, 0.0f, 1e-6f);
		EXPECT_NEAR(m_pxPlayer->m_xWorldspaceControlDir.z, 0.0f, 1e-5f);
		// The control direction is the raw stick, not normalised.
		EXPECT_EQ(m_pxPlayer->m_xControlDirection.x, r.xStick.x);
		EXPECT_EQ(m_pxPlayer->m_xControlDirection.y, r.xStick.y);
	}
}

// A moving character turns by at most a step and keeps moving; the exactly opposite stick wraps to
// -pi and turns the negative way. Under the fly camera the stick moves nothing, though the control
// direction still reports it.
TEST_F(Vand_PlayerInput, AMovingCharacterTurnsAsItGoesAndTheOppositeStickTurnsNegatively)
{
	const f32 fStep = 720.0f * 0.017453292f * kfFrame;
	m_pxPlayer->m_fControlSpeed = 1.0f;
	m_pxPlayer->m_fControlOrientY = 0.0f;
	Control().m_xDirection = Kelvo_Vector_2(0.0f, -1.0f);
	Input();
	EXPECT_NEAR(m_pxPlayer->m_fControlOrientY, -fStep, 1e-6f);
	EXPECT_EQ(m_pxPlayer->m_fControlSpeed, 1.0f);
	EXPECT_NEAR(m_pxPlayer->m_xWorldspaceControlDir.z, -1.0f, 1e-6f);

	P::s_bFlyCamera = true;
	Control().m_xDirection = Kelvo_Vector_2(0.3f, 0.4f);
	Input();
	EXPECT_EQ(m_pxPlayer->m_fControlSpeed, 0.0f);
	EXPECT_EQ(m_pxPlayer->m_xWorldspaceControlDir.MagnitudeSquared(), 0.0f);
	EXPECT_EQ(m_pxPlayer->m_xControlDirection.x, 0.3f);
	EXPECT_EQ(m_pxPlayer->m_xControlDirection.y, 0.4f);

	// The look inputs are copied as they are.
	Control().m_fLookHorizontal = 0.25f;
	Control().m_fLookVertical = -0.5f;
	Input();
	EXPECT_EQ(m_pxPlayer->m_fControlLookHorizontal, 0.25f);
	EXPECT_EQ(m_pxPlayer->m_fControlLookVertical, -0.5f);
}

// The attractor exit jump's override steers the air velocity until the stick moves on the ground, or,
// for a jump up an attractor, until the stick drops below 0.8 forwards.
TEST_F(Vand_PlayerInput, TheAirControlOverrideLastsUntilTheStickEndsIt)
{
	struct Row
	{
		const char* szCase;
		bool bJumpingUp;
		Kelvo_Vector_2 xStick;
		bool bKept;
	};
	const Row axRows[] = {
		{"jumping up, stick straight ahead", true, {0.0f, 0.9f}, true},
		{"jumping up, stick at 0.8", true, {0.3f, 0.8f}, true},
		{"jumping up, stick just below 0.8", true, {0.0f, 0.79f}, false},
		{"jumping up, stick at rest", true, {0.0f, 0.0f}, false},
		{"exit jump, stick at rest", false, {0.0f, 0.0f}, true},
		{"exit jump, stick pushed", false, {0.0f, 0.9f}, false},
	};
	m_pxPlayer->SetMove("Vand_Move_Attractor_ExitJump");
	for (const Row& r : axRows)
	{
		SCOPED_TRACE(r.szCase);
		m_pxPlayer->m_fControlOrientY = 0.0f;
		m_pxPlayer->m_fControlSpeed = 1.0f;
		m_pxPlayer->m_xRequestedAirVel = Kelvo_Vector_2(9.0f, 9.0f);
		m_pxPlayer->SetAirbourneControlOverride(Kelvo_Vector_2(3.0f, 4.0f), r.bJumpingUp);
		Control().m_xDirection = r.xStick;
		Input();
		EXPECT_EQ(m_pxPlayer->GetAirbourneControlOverride(nullptr), r.bKept);
		EXPECT_EQ(PlayerFlag(P::kuJumpingUpAttractor), r.bJumpingUp && r.bKept);
		if (r.bKept)
		{
			// The override vector itself, and a turn towards its heading.
			const f32 fHeading = std::atan2(3.0f, 4.0f);
			EXPECT_NEAR(m_pxPlayer->m_xRequestedAirVel.x, 3.0f, 1e-5f);
			EXPECT_NEAR(m_pxPlayer->m_xRequestedAirVel.y, 4.0f, 1e-5f);
			EXPECT_NEAR(m_pxPlayer->m_fRequestedAirOrientY, fHeading, 1e-6f);
			EXPECT_NEAR(m_pxPlayer->m_fControlOrientY, 720.0f * 0.017453292f * kfFrame, 1e-6f);
			// While jumping up the ground input stays zero.
			if (r.bJumpingUp)
			{
				EXPECT_EQ(m_pxPlayer->m_xWorldspaceControlDir.MagnitudeSquared(), 0.0f);
			}
		}
		else
			EXPECT_EQ(m_pxPlayer->m_xRequestedAirVel.x, 0.0f);
	}
}

// Without an override the second stick, turned by the camera and scaled by its push (at most 1), is
// the air velocity in a velocity-driven move; a push under the dead zone asks for none, and a
// position-driven move is left its own.
TEST_F(Vand_PlayerInput, TheSecondStickIsTheAirVelocityThroughTheCamera)
{
	struct Row
	{
		const char* szCase;
		bool bVelocityMove;
		f32 fCameraYaw;
		Kelvo_Vector_2 xStick;
		Kelvo_Vector_2 xAirVel;
	};
	const Row axRows[] = {
		{"forwards, half", true, 0.0f, {0.0f, 0.5f}, {0.0f, 0.25f}},
		{"camera turned right", true, kfTestPi * 0.5f, {0.0f, 0.5f}, {0.25f, 0.0f}},
		{"over-long push", true, 0.0f, {1.2f, 1.6f}, {1.2f, 1.6f}},
		{"inside the dead zone", true, 0.0f, {0.01f, 0.02f}, {0.0f, 0.0f}},
		{"position-driven move", false, 0.0f, {0.0f, 0.5f}, {9.0f, 9.0f}},
	};
	for (const Row& r : axRows)
	{
		SCOPED_TRACE(r.szCase);
		m_pxPlayer->SetMove("Vand_Move_Falling", r.bVelocityMove);
		m_pxPlayer->SetCameraYaw(r.fCameraYaw);
		m_pxPlayer->m_xRequestedAirVel = Kelvo_Vector_2(9.0f, 9.0f);
		m_pxPlayer->m_fRequestedAirOrientY = 9.0f;
		m_pxPlayer->m_fControlOrientY = 0.5f;
		Control().m_xTargetDirection = r.xStick;
		Input();
		EXPECT_EQ(m_pxPlayer->m_xMovementStickDirection.x, r.xStick.x);
		EXPECT_NEAR(m_pxPlayer->m_xRequestedAirVel.x, r.xAirVel.x, 1e-5f);
		EXPECT_NEAR(m_pxPlayer->m_xRequestedAirVel.y, r.xAirVel.y, 1e-5f);
		EXPECT_EQ(m_pxPlayer->m_fRequestedAirOrientY, r.bVelocityMove ? 0.5f : 9.0f);
	}
}

// A move that drives the character reports its own flat velocity as the control speed and direction;
// standing, it keeps the last direction.
TEST_F(Vand_PlayerInput, AMoveDrivingTheCharacterReportsItsVelocityAsTheInput)
{
	TestMove_ClientEntityPlayerInput* pxMove = m_pxPlayer->SetMove("Vand_Move_Use", false);
	pxMove->SetMoveFlag(Vand_Move::kuUpdateControlDataFromVelocity, true);
	pxMove->m_xVelocity = Kelvo_Vector_3(3.0f, 7.0f, 4.0f);
	Control().m_xDirection = Kelvo_Vector_2(1.0f, 0.0f);
	Input();
	EXPECT_NEAR(m_pxPlayer->m_fControlSpeed, 5.0f, 1e-5f);
	EXPECT_NEAR(m_pxPlayer->m_xControlDirection.x, 0.6f, 1e-6f);
	EXPECT_NEAR(m_pxPlayer->m_xControlDirection.y, 0.8f, 1e-6f);

	pxMove->m_xVelocity = Kelvo_Vector_3(0.0f, -2.0f, 0.0f);
	Input();
	EXPECT_EQ(m_pxPlayer->m_fControlSpeed, 0.0f);
	EXPECT_NEAR(m_pxPlayer->m_xControlDirection.x, 0.6f, 1e-6f);
}

// Strafing: a locked target; a melee target during a melee move; a position-driven move.
TEST_F(Vand_PlayerInput, StrafingFollowsTheLockTheMeleeTargetAndTheMove)
{
	struct Row
	{
		const char* szCase;
		u32 uLocked, uMelee;
		const char* szMove;
		bool bVelocityMove, bMeleeMove;
		bool bStrafing;
	};
	const Row axRows[] = {
		{"nothing", 999, 999, nullptr, true, false, false},
		{"locked", 5, 999, nullptr, true, false, true},
		{"melee target in a melee move", 999, 5, "Vand_Move_Punch", true, true, true},
		{"melee target, no melee move", 999, 5, "Vand_Move_Land", true, false, false},
		{"melee move, no target", 999, 999, "Vand_Move_Punch", true, true, false},
		{"position-driven move", 999, 999, "Vand_Move_Use", false, false, true},
		{"velocity-driven move", 999, 999, "Vand_Move_Land", true, false, false},
	};
	for (const Row& r : axRows)
	{
		SCOPED_TRACE(r.szCase);
		m_pxPlayer->m_uLockedGuid = r.uLocked;
		m_pxPlayer->m_uMeleeGuid = r.uMelee;
		if (TestMove_ClientEntityPlayerInput* pxMove = m_pxPlayer->SetMove(r.szMove, r.bVelocityMove))
			pxMove->m_bMelee = r.bMeleeMove;
		EXPECT_EQ(m_pxPlayer->IsStrafing(), r.bStrafing);
	}
}

// The client frame runs input, moves, animation, posing, the command message and the HUD in order;
// in dance mode it reads only the dance input.
TEST_F(Vand_PlayerInput, TheClientFrameRunsItsStepsInOrderOrOnlyTheDanceInput)
{
	RecordingHUD xHUD(m_pxPlayer->m_axCalls);
	m_pxPlayer->m_pxHUD = &xHUD;
	m_pxPlayer->Update();
	EXPECT_EQ(m_pxPlayer->m_axCalls, (Calls{"CommandData", "Moves", "MotionAnims", "AnimFlagEvents", "OnModelAnim", "Posing",
											"CommandMessage", "HUD"}));

	m_pxPlayer->m_axCalls.clear();
	m_pxPlayer->SetPlayerFlag(P::kuIsInDanceMode, true);
	Press(CD::kuPunch);
	m_pxPlayer->Update();
	EXPECT_TRUE(m_pxPlayer->m_axCalls.empty());
	EXPECT_FALSE(PlayerFlag(P::kuPlayerPunch1Requested));
	m_pxPlayer->m_pxHUD = nullptr;
}

// Dance input: each axis reports a crossing of 0.5 outwards once, as the first or second local
// player's move, through the server's interaction triggers; holding reports nothing more, and a
// diagonal crossing reports both axes in one frame.
TEST_F(Vand_PlayerInput, DanceStepsAreReportedOncePerCrossingForTheLocalPlayer)
{
	std::vector<std::unique_ptr<Vand_ServerEntity_InteractionTrigger>> axTriggers;
	for (u32 i = VAND_INTERACTION_PLAYER_0_MOVELEFT; i <= VAND_INTERACTION_PLAYER_1_MOVEBACKWARDS; ++i)
		axTriggers.emplace_back(new Vand_ServerEntity_InteractionTrigger(5000 + i, VAND_INTERACTION(i)));
	const auto Reported = [&] {
		std::vector<u32> auFired;
		for (auto& pxTrigger : axTriggers)
			if (pxTrigger->IsTriggered())
				auFired.push_back(pxTrigger->m_eInteraction);
		return auFired;
	};
	Vand_Player xSecond(1001);
	xSecond.SetLocalPlayerIndex(1);
	m_pxPlayer->SetPlayerFlag(P::kuIsInDanceMode, true);

	struct Row
	{
		const char* szCase;
		u32 uOwner;
		Kelvo_Vector_2 xLast, xNow;
		std::vector<u32> auReported;
	};
	const Row axRows[] = {
		{"right", 1000, {0.0f, 0.0f}, {0.8f, 0.0f}, {21}},
		{"held right", 1000, {0.8f, 0.0f}, {0.9f, 0.0f}, {}},
		{"right from the left", 1000, {-0.8f, 0.0f}, {0.5f, 0.0f}, {21}},
		{"left", 1000, {0.0f, 0.0f}, {-0.5f, 0.0f}, {20}},
		{"held left", 1000, {-0.5f, 0.0f}, {-0.6f, 0.0f}, {}},
		{"forwards", 1000, {0.0f, 0.49f}, {0.0f, 0.5f}, {22}},
		{"backwards", 1000, {0.0f, 0.0f}, {0.0f, -1.0f}, {23}},
		{"diagonal", 1000, {0.0f, 0.0f}, {0.7f, 0.7f}, {21, 22}},
		{"back to the middle", 1000, {0.7f, 0.7f}, {0.0f, 0.0f}, {}},
		{"second player diagonal", 1001, {0.0f, 0.0f}, {-0.7f, -0.7f}, {24, 27}},
		{"second player right and forwards", 1001, {0.0f, 0.0f}, {0.6f, 0.6f}, {25, 26}},
		{"no local player", 999, {0.0f, 0.0f}, {0.8f, 0.8f}, {}},
	};
	for (const Row& r : axRows)
	{
		SCOPED_TRACE(r.szCase);
		m_pxPlayer->m_uOwnerGUID = r.uOwner;
		for (Vand_Player* pxLocal : {m_pxLocal.get(), &xSecond})
		{
			pxLocal->m_xControlData.m_xDirectionLastFrame = r.xLast;
			pxLocal->m_xControlData.m_xDirection = r.xNow;
		}
		m_pxPlayer->Update();
		EXPECT_EQ(Reported(), r.auReported);
	}
	EXPECT_EQ(LiveMessages(), 0);
}
