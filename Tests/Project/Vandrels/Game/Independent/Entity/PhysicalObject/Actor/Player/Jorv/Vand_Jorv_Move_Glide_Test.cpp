// The second character's glide: its start on a fall with the button and the costume upgrade, the
// forward speed held to the level's largest and steered back by the stick, the fall cap and the
// updraft's climb, the animation chosen by turn and updraft, and the end on the button's release.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Glide.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"
#include "Tests/Support/Test_SoundRequests.h"

namespace
{
typedef Vand_ClientEntity_Jorv Jorv;
typedef Vand_Jorv_Move_Glide Glide;
typedef Kelvo_Vector_3 V;
constexpr u32 kuGlideJorvGuid = 2001;

// He, with the velocity the last frame gave him set by the test.
class TestJorv : public Jorv
{
public:
	explicit TestJorv(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Jorv(uGuid) {}
	void SetVelocity(const V& xVelocity) { m_xTestVelocity = xVelocity; }
	void GetCurrentVelocity(V& rxOut) const override { rxOut = m_xTestVelocity; }

private:
	V m_xTestVelocity = V(0, 0, 0);
};

class Vand_JorvGlide : public Vand_MoveTest
{
protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		m_uSavedUpgrades = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
		m_uSavedLevel = Vand_PlayerUpgrades::m_uJorvGlideLevel;
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags |= PlayerUpgradeFlagsUnion::kuJorvmanPermitted;
		Vand_PlayerUpgrades::m_uJorvGlideLevel = 1;
		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.AddNewTable(kuTable + 2, 208, 1);
		ASSERT_NE(pxTable, nullptr);
		pxTable->m_uNoOfWeaponStates = 1;
		for (u32 i = 0; i < 208; ++i)
			pxTable->WriteEntry(0, i, 0, Kelvo_GetHashID("idle"));
		m_pxJorv = std::make_unique<TestJorv>(kuGlideJorvGuid);
		m_pxJorv->m_bClientControlsShapeSkinAndAnim = true;
		m_pxJorv->SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
		m_pxJorv->m_pxAnimTable = pxTable;
		m_pxJorv->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		ASSERT_NE(m_pxJorv->m_pxDynamicObject, nullptr);
		m_pxJorv->TeleportTo(V(0, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		Kelvo_Timers::s_fGameTime = 0.1f;
		m_pxGlide = dynamic_cast<Glide*>(m_pxJorv->m_pxMovementSystem->GetMove(Glide::GetClassHash()));
		ASSERT_NE(m_pxGlide, nullptr);
	}
	void TearDown() override
	{
		if (m_pxJorv)
		{
			Kelvo_Physics_Object::Destroy(m_pxJorv->m_pxDynamicObject);
			m_pxJorv->m_pxDynamicObject = nullptr;
		}
		m_pxJorv.reset();
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = m_uSavedUpgrades;
		Vand_PlayerUpgrades::m_uJorvGlideLevel = m_uSavedLevel;
		Vand_MoveTest::TearDown();
	}
	Kelvo_Physics_Object& Body() { return *m_pxJorv->m_pxDynamicObject; }
	// Falling at the speed (down) with the button held and no stick.
	void Falling(f32 fFall, const V& xLevel = V(0, 0, 0))
	{
		m_pxJorv->SetJorvFlag(Jorv::kuGlideRequested, true);
		Body().SetActorJumpVelocity(V(0, fFall, 0));
		m_pxJorv->SetVelocity(V(xLevel.x, fFall, xLevel.z));
		m_pxJorv->m_fControlSpeed = 0.0f;
		m_pxJorv->m_xWorldspaceControlDir = V(0, 0, 0);
	}
	// One frame of the glide as the current move.
	Vand_Move* Frame()
	{
		m_pxJorv->m_pxMovementSystem->m_pxCurrentMove = m_pxGlide;
		return m_pxGlide->Update();
	}

	std::unique_ptr<TestJorv> m_pxJorv;
	Glide* m_pxGlide = nullptr;
	Test_SoundRequests m_xSounds;
	u32 m_uSavedUpgrades = 0, m_uSavedLevel = 0;
};
} // namespace

// The glide opens on a fall of 0.1 m/s or more with the button held and the costume's upgrade; a jump
// still rising, or falling slower, does not start it.
TEST_F(Vand_JorvGlide, ItOpensOnAFallWithTheButtonAndTheUpgrade)
{
	const u32 uGranted = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
	const struct
	{
		const char* m_szCase;
		f32 m_fFall;
		bool m_bButton, m_bUpgrade, m_bStarts;
	} axCases[] = {
		{"falling at 0.1", 0.1f, true, true, true},
		{"falling at 0.09", 0.09f, true, true, false},
		{"rising", -3.0f, true, true, false},
		{"no button", 2.0f, false, true, false},
		{"no upgrade", 2.0f, true, false, false},
	};
	for (const auto& c : axCases)
	{
		Falling(c.m_fFall);
		m_pxJorv->SetJorvFlag(Jorv::kuGlideRequested, c.m_bButton);
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags =
			c.m_bUpgrade ? uGranted : uGranted & ~PlayerUpgradeFlagsUnion::kuJorvmanPermitted;
		EXPECT_EQ(m_pxGlide->ShouldStart(nullptr), c.m_bStarts) << c.m_szCase;
	}
}

// Opening at 10 m/s across the level at level 1: the cape on, the open sound, the opening animation,
// gravity at 3 x 0.3; the first frame holds the forward speed to 5, and the stick pulled back takes it
// down at 5 m/s^2 to -5. At level 2 the cap is 8 and the gravity 3 x 0.2.
TEST_F(Vand_JorvGlide, TheForwardSpeedIsHeldToTheLevelsLargestAndTheStickSteersIt)
{
	Falling(2.0f, V(0, 0, 10));
	ASSERT_TRUE(m_pxGlide->Start(nullptr));
	EXPECT_TRUE(m_pxJorv->IsJorvman());
	ASSERT_FALSE(m_xSounds.m_axPlayed.empty());
	EXPECT_EQ(m_xSounds.m_axPlayed.front().m_uID, Glide::kuOpenSound);
	EXPECT_EQ(m_pxGlide->m_uAnimID, 194u);
	EXPECT_TRUE(m_pxGlide->m_bGrabbing);
	EXPECT_FLOAT_EQ(m_pxGlide->m_fForwardSpeed, 10.0f);
	EXPECT_FLOAT_EQ(Body().GetGravityScale(), 0.9f);
	EXPECT_NEAR(Body().GetActorJumpVelocity().z, 10.0f, 1e-4f) << "the jump velocity takes the velocity he had";
	EXPECT_EQ(Frame(), m_pxGlide);
	EXPECT_FLOAT_EQ(m_pxGlide->m_fForwardSpeed, 5.0f);
	EXPECT_EQ(Body().GetActorJumpVelocity().z, 0.0f) << "the level motion is the glide's own";
	V xVelocity;
	m_pxGlide->GetVelocity(xVelocity);
	EXPECT_NEAR(xVelocity.z, 5.0f, 1e-5f);

	m_pxJorv->m_xWorldspaceControlDir = V(0, 0, -1); // pulled back
	Frame();
	EXPECT_NEAR(m_pxGlide->m_fForwardSpeed, 4.5f, 1e-5f) << "5 m/s^2 for 0.1 s";
	for (int i = 0; i < 30; ++i)
		Frame();
	EXPECT_FLOAT_EQ(m_pxGlide->m_fForwardSpeed, -5.0f) << "backwards, no faster than forwards";
	m_pxGlide->Abort();

	Vand_PlayerUpgrades::m_uJorvGlideLevel = 2;
	Falling(2.0f, V(0, 0, 10));
	ASSERT_TRUE(m_pxGlide->Start(nullptr));
	EXPECT_EQ(m_pxGlide->m_uAnimID, 189u);
	EXPECT_FLOAT_EQ(Body().GetGravityScale(), 0.6f);
	Frame();
	EXPECT_FLOAT_EQ(m_pxGlide->m_fForwardSpeed, 8.0f);
}

// Without an updraft the fall is held to 0.3 x his largest fall speed at level 1; an updraft allowance
// lowers the cap, and one past it turns the fall into a climb.
TEST_F(Vand_JorvGlide, TheFallIsCappedAndAnUpdraftLiftsHim)
{
	const f32 fLargest = Vand_ClientEntity_Player::s_xDefaultPlayerMetrics.m_fMaximumFallSpeed;
	const struct
	{
		f32 m_fAllowance, m_fFall, m_fAfter;
	} axCases[] = {
		{0.0f, 20.0f, 0.3f * fLargest},
		{0.0f, 1.0f, 1.0f},
		{-2.0f, 20.0f, 0.3f * fLargest - 2.0f},
		{-0.3f * fLargest - 1.5f, 20.0f, -1.5f},
	};
	for (const auto& c : axCases)
	{
		Falling(2.0f);
		ASSERT_TRUE(m_pxGlide->Start(nullptr));
		m_pxJorv->m_fMaxCapeFallSpeed = c.m_fAllowance;
		Body().SetActorJumpVelocity(V(0, c.m_fFall, 0));
		Frame();
		EXPECT_NEAR(Body().GetActorJumpVelocity().y, c.m_fAfter, 1e-4f) << "allowance " << c.m_fAllowance;
		m_pxGlide->Abort();
	}
}

// Once the opening has played: the updraft loop in an updraft, the turning loop (mirrored for a turn
// to the other side) while more than 0.02 rad is left to turn, else the straight loop.
TEST_F(Vand_JorvGlide, TheLoopFollowsTheUpdraftAndTheTurn)
{
	const struct
	{
		const char* m_szCase;
		f32 m_fAllowance, m_fWanted;
		u32 m_uEntry;
		bool m_bMirrored;
	} axCases[] = {
		{"straight", 0.0f, 0.0f, 192, false},
		{"a turn one way", 0.0f, 1.0f, 193, true},
		{"a turn the other", 0.0f, -1.0f, 193, false},
		{"a small turn", 0.0f, 0.015f, 192, false},
		{"an updraft, turning", -0.5f, 1.0f, 196, false},
	};
	for (const auto& c : axCases)
	{
		Falling(2.0f);
		ASSERT_TRUE(m_pxGlide->Start(nullptr));
		m_pxGlide->m_bGrabbing = false;
		m_pxJorv->m_fMaxCapeFallSpeed = c.m_fAllowance;
		m_pxJorv->m_fControlSpeed = 1.0f;
		m_pxJorv->m_fRequestedAirOrientY = c.m_fWanted;
		Frame();
		EXPECT_EQ(m_pxGlide->m_uAnimID, c.m_uEntry) << c.m_szCase;
		EXPECT_EQ(m_pxGlide->HasMoveFlag(Vand_Move::kuMirrorAnim), c.m_bMirrored) << c.m_szCase;
		EXPECT_TRUE(m_pxGlide->HasMoveFlag(Vand_Move::kuLoopAnim)) << c.m_szCase;
		m_pxGlide->Abort();
		m_pxJorv->m_fMaxCapeFallSpeed = 0.0f;
	}
}

// Letting go of the button ends the glide that frame: the release animation, gravity back to 3.0 and
// the fall next.
TEST_F(Vand_JorvGlide, ReleasingTheButtonEndsItWithGravityBack)
{
	Falling(2.0f);
	ASSERT_TRUE(m_pxGlide->Start(nullptr));
	EXPECT_EQ(Frame(), m_pxGlide);
	m_pxJorv->SetJorvFlag(Jorv::kuGlideRequested, false);
	Vand_Move* pxNext = Frame();
	EXPECT_NE(pxNext, m_pxGlide);
	ASSERT_NE(pxNext, nullptr);
	EXPECT_EQ(pxNext->GetHash(), Kelvo_GetHashID("Vand_Jorv_Move_Falling"));
	EXPECT_FLOAT_EQ(Body().GetGravityScale(), 3.0f);
	EXPECT_EQ(m_pxGlide->m_uAnimID, 195u) << "the release";
}
