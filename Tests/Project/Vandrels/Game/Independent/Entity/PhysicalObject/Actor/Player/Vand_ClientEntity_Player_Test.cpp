// The client player's metrics, request queries, air-control override, input accessors and the
// clamped turn the falling and flung moves steer with.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Tests/Support/Test_Maths.h"

namespace
{

class Vand_ClientPlayer : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		m_pxPlayer = std::make_unique<Vand_ClientEntity_Player>(2000, VAND_CHARACTER_TYPE_TOVIK);
	}
	void TearDown() override
	{
		m_pxPlayer.reset();
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
	}
	std::unique_ptr<Vand_ClientEntity_Player> m_pxPlayer;
	f32 m_fSavedGameTime = 0.0f;
};
} // namespace

// The metrics are 42 floats in a fixed order (other tables copy them as a block); each character starts
// with its own copy of the defaults, so tuning one leaves the defaults and the others alone.
TEST_F(Vand_ClientPlayer, MetricsHoldTheDefaultsInOrderAsAPerCharacterCopy)
{
	static constexpr f32 kafExpected[42] = {
		2.0f,  3.0f,  0.5f,	 2.0f,	3.0f,  0.8f,  3.6f,	 0.9f,	1.75f, 5.6f,  17.0f,	  0.2f,		 3.0f,	1.8f,
		360.0f, 0.2f, 0.1f,	 720.0f, 100.0f, 125.0f, 150.0f, 175.0f, 30.0f, 2.0f,  2.0f,	  0.7853982f, 75.0f, 2.0f,
		2.0f,  0.7853982f, 45.0f, 2.0f, 2.0f, 0.7853982f, 75.0f, 2.0f, 2.0f, 15.0f, 45.0f,	  2.0f,		 2.0f,	0.7853982f};
	f32 afActual[42];
	std::memcpy(afActual, &Vand_ClientEntity_Player::s_xDefaultPlayerMetrics, sizeof(afActual));
	for (int i = 0; i < 42; ++i)
		EXPECT_EQ(afActual[i], kafExpected[i]) << "float " << i;

	const Vand_Player_Metrics& rxMetrics = m_pxPlayer->GetMetrics();
	EXPECT_EQ(std::memcmp(&rxMetrics, &Vand_ClientEntity_Player::s_xDefaultPlayerMetrics, sizeof(Vand_Player_Metrics)), 0);
	Vand_ClientEntity_Player xOther(2001, VAND_CHARACTER_TYPE_JORV);
	m_pxPlayer->m_xMetrics.m_fJumpHeight = 5.0f;
	EXPECT_EQ(m_pxPlayer->GetMetrics().m_fJumpHeight, 5.0f);
	EXPECT_EQ(xOther.GetMetrics().m_fJumpHeight, 2.0f);
	EXPECT_EQ(Vand_ClientEntity_Player::s_xDefaultPlayerMetrics.m_fJumpHeight, 2.0f);
}

// Each request query reads its own bit of the player flags and no other; the camera locks stay
// readable beside them.
TEST_F(Vand_ClientPlayer, EachRequestQueryReadsItsOwnFlag)
{
	using P = Vand_ClientEntity_Player;
	struct Row
	{
		u32 uFlag;
		bool bPunch1, bPunch2, bPunch3, bRadial, bLock, bHardLock;
	};
	static constexpr Row kaxRows[] = {
		{P::kuPlayerPunch1Requested, true, false, false, false, false, false},
		{P::kuPlayerPunch2Requested, false, true, false, false, false, false},
		{P::kuPlayerPunch3Requested, false, false, true, false, false, false},
		{P::kuRadialAttackRequested, false, false, false, true, false, false},
		{P::kuLockCameraBehind, false, false, false, false, true, false},
		{P::kuHardLockCameraBehind, false, false, false, false, false, true},
		{P::kuBerserkRequested, false, false, false, false, false, false},
		{P::kuAirbourneControlOverride, false, false, false, false, false, false},
	};
	for (const Row& r : kaxRows)
	{
		m_pxPlayer->m_uPlayerFlags = r.uFlag;
		SCOPED_TRACE(r.uFlag);
		EXPECT_EQ(m_pxPlayer->IsPlayerPunch1Requested(), r.bPunch1);
		EXPECT_EQ(m_pxPlayer->IsPlayerPunch2Requested(), r.bPunch2);
		EXPECT_EQ(m_pxPlayer->IsPlayerPunch3Requested(), r.bPunch3);
		EXPECT_EQ(m_pxPlayer->IsPlayerRadialAttackRequested(), r.bRadial);
		EXPECT_EQ(m_pxPlayer->GetLockCameraBehind(), r.bLock);
		EXPECT_EQ(m_pxPlayer->GetHardLockCameraBehind(), r.bHardLock);
	}
}

// The override stores its direction and sets both flags; reading it writes the direction only while it
// is set and only through a given pointer. A later override without the attractor clears that flag.
TEST_F(Vand_ClientPlayer, AirbourneControlOverrideStoresDirectionAndFlags)
{
	Kelvo_Vector_2 xDirection(9.0f, 9.0f);
	EXPECT_FALSE(m_pxPlayer->GetAirbourneControlOverride(&xDirection));
	EXPECT_EQ(xDirection.x, 9.0f) << "left alone without an override";

	m_pxPlayer->SetAirbourneControlOverride(Kelvo_Vector_2(0.6f, -0.8f), true);
	EXPECT_TRUE(m_pxPlayer->GetAirbourneControlOverride(nullptr));
	EXPECT_TRUE(m_pxPlayer->GetAirbourneControlOverride(&xDirection));
	EXPECT_EQ(xDirection.x, 0.6f);
	EXPECT_EQ(xDirection.y, -0.8f);
	EXPECT_TRUE(m_pxPlayer->HasPlayerFlag(Vand_ClientEntity_Player::kuJumpingUpAttractor));

	m_pxPlayer->SetAirbourneControlOverride(Kelvo_Vector_2(1.0f, 0.0f), false);
	EXPECT_FALSE(m_pxPlayer->HasPlayerFlag(Vand_ClientEntity_Player::kuJumpingUpAttractor));
	EXPECT_TRUE(m_pxPlayer->HasPlayerFlag(Vand_ClientEntity_Player::kuAirbourneControlOverride));
}

// The input accessors report the stored input through any non-null pointer; the actor-relative input
// is the world input along the character's own forward and side axes, so it turns with the heading.
TEST_F(Vand_ClientPlayer, InputAccessorsReportTheInputInWorldAndActorSpace)
{
	m_pxPlayer->m_xWorldspaceControlDir = Kelvo_Vector_3(0.0f, 0.0f, 1.0f);
	m_pxPlayer->m_xControlDirection = Kelvo_Vector_2(0.0f, 0.7f);
	m_pxPlayer->m_fControlSpeed = 0.7f;
	Kelvo_Vector_3 xWorld(5, 5, 5);
	Kelvo_Vector_2 xStick(5, 5);
	f32 fSpeed = 5.0f;
	m_pxPlayer->GetInputMovement(&xWorld, nullptr, nullptr);
	EXPECT_EQ(xWorld.z, 1.0f);
	EXPECT_EQ(fSpeed, 5.0f);
	m_pxPlayer->GetInputMovement(nullptr, &xStick, &fSpeed);
	EXPECT_EQ(xStick.y, 0.7f);
	EXPECT_EQ(fSpeed, 0.7f);

	struct Row
	{
		f32 fHeading, fForwards, fRight;
	};
	// Facing +Z the input is straight ahead; turned a quarter either way it lies to one side.
	static constexpr Row kaxRows[] = {{0.0f, 1.0f, 0.0f}, {kfTestPi * 0.5f, 0.0f, -1.0f},
									  {-kfTestPi * 0.5f, 0.0f, 1.0f}, {kfTestPi, -1.0f, 0.0f}};
	for (const Row& r : kaxRows)
	{
		Kelvo_Matrix_3x3 xFacing;
		Kelvo_Euler_3(0.0f, r.fHeading, 0.0f).ToMatrix(xFacing);
		m_pxPlayer->TeleportTo(Kelvo_Vector_3(0, 0, 0), xFacing);
		f32 fForwards = 9.0f, fRight = 9.0f;
		m_pxPlayer->GetActorRelativeInput(&fForwards, &fRight);
		EXPECT_NEAR(fForwards, r.fForwards, 1e-5f) << r.fHeading;
		EXPECT_NEAR(fRight, r.fRight, 1e-5f) << r.fHeading;
		m_pxPlayer->GetActorRelativeInput(nullptr, nullptr);
	}
}

// The turn goes the short way round (wrapping across +-pi), by at most the speed times the game step;
// it lands exactly on the direction once within one step, and reports the difference before the turn.
TEST_F(Vand_ClientPlayer, ClampRotationSpeedTurnsTheShortWayByAtMostOneStep)
{
	struct Row
	{
		f32 fEuler, fDirection, fSpeed, fStep;
		f32 fEulerAfter, fDiff;
		bool bClamped;
	};
	static constexpr Row kaxRows[] = {
		{0.0f, 1.0f, 2.0f * kfTestPi, 0.1f, 0.2f * kfTestPi, 1.0f, true},			   // cut short
		{0.0f, -1.0f, 2.0f * kfTestPi, 0.1f, -0.2f * kfTestPi, -1.0f, true},		   // the other way
		{0.0f, 0.5f, 2.0f * kfTestPi, 0.1f, 0.5f, 0.5f, false},				   // within a step: lands on it
		{3.0f, -3.0f, 1.0f, 0.1f, 3.1f, 2.0f * kfTestPi - 6.0f, true},		   // across +pi, not back through 0
		{-3.0f, 3.0f, 100.0f, 0.1f, 3.0f, -(2.0f * kfTestPi - 6.0f), false},	   // across -pi, reached
		{0.0f, 4.0f * kfTestPi + 0.25f, 1.0f, 0.1f, 0.1f, 0.25f, true},		   // whole turns dropped
		{1.0f, 1.0f, 0.0f, 0.1f, 1.0f, 0.0f, false},						   // already there
	};
	for (const Row& r : kaxRows)
	{
		Kelvo_Timers::s_fGameTime = r.fStep;
		f32 fEuler = r.fEuler;
		f32 fDiff = 99.0f;
		const bool bClamped = m_pxPlayer->ClampRotationSpeed(fEuler, r.fDirection, r.fSpeed, &fDiff);
		SCOPED_TRACE(testing::Message() << r.fEuler << " -> " << r.fDirection);
		EXPECT_EQ(bClamped, r.bClamped);
		EXPECT_NEAR(fEuler, r.fEulerAfter, 1e-4f);
		EXPECT_NEAR(fDiff, r.fDiff, 1e-4f);
		f32 fNoDiff = r.fEuler;
		EXPECT_EQ(m_pxPlayer->ClampRotationSpeed(fNoDiff, r.fDirection, r.fSpeed, nullptr), r.bClamped);
	}
}
