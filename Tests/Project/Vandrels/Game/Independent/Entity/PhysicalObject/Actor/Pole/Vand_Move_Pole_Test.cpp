// The pole moves over a client player at a pole from (0, 0, 2) up to (0, -5, 2) whose front faces
// (0, 0, -1): the reach, the height limits, the mount's eight headings and its move onto the pole over
// the first fifth of its animation, the rest's bottom zone, the slide, and the turns round the pole.
#include <cmath>
#include <set>

#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_ClimbUp.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_EnterBottom.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_ExitBottom.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_Rest.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_SlideDown.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_SlideStop.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_TurnLeft.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_TurnRight.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_TraversalTest.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
constexpr u32 kuPoleID = 30, kuBare = 31;
typedef Vand_Move_Pole Pole;

class Vand_MovePole : public Vand_TraversalTest
{
protected:
	void SetUp() override
	{
		Vand_TraversalTest::SetUp();
		SetTable({Tool_AttractorBuilder::Make(kuPoleID, Pole::kuPoleType, V(0, 0, 2), V(0, -5, 2), 0.3f, V(0, 0, -1)),
				  Tool_AttractorBuilder::Make(kuBare, Pole::kuPoleType, V(0, 0, 2), V(0, -5, 2), 0.3f)});
	}
	// The player facing the heading with its climb marker o from the axis, horizontally.
	static V Around(f32 fHeading, const V& o = V(0, 0, 0), f32 y = 0.0f)
	{
		return V(0, y, 2) + o - V(kfPoleZ * std::sin(fHeading), 0, kfPoleZ * std::cos(fHeading));
	}
	Player AtPole(f32 fHeading = 0.0f, const V& o = V(0, 0, 0), f32 y = 0.0f, u32 uPole = kuPoleID)
	{
		Player xPlayer = MakePlayer();
		Place(xPlayer, Around(fHeading, o, y), Facing(fHeading));
		Cache(xPlayer, {uPole});
		return xPlayer;
	}
	static f32 Heading(const Kelvo_Quat& q)
	{
		Kelvo_Matrix_3x3 m;
		q.ToMatrix(m);
		return std::atan2(m.e13, m.e33);
	}
};
} // namespace

// The climb marker reaches a pole within 0.6 of its axis horizontally, bound included, whatever the
// facing or height; the limits are the bottom node less 0.4 and the top node less the marker's height.
TEST_F(Vand_MovePole, TheFilterReachesPolesWithinSixTenthsAndSetsTheLimits)
{
	Player xPlayer = MakePlayer();
	const struct
	{
		V o;
		f32 m_fHeading, y;
		bool m_bReached;
	} axCases[] = {{V(0.6f, 0, 0), 0, 0, true}, {V(0.61f, 0, 0), 0, 0, false}, {V(0, 0, -0.6f), kfTestPi, -20.0f, true}, {V(0.43f, 0, 0.43f), 2.0f, 0, false}};
	for (const auto& rxCase : axCases)
	{
		Place(xPlayer, Around(rxCase.m_fHeading, rxCase.o, rxCase.y), Facing(rxCase.m_fHeading));
		Cache(xPlayer, {kuPoleID});
		EXPECT_EQ(xPlayer.Moves().GetBestCachedAttractor(Pole::kuPoleType, Pole::AttractorCanBeUsed_Front, nullptr) != nullptr,
				  rxCase.m_bReached)
			<< rxCase.o.x << ", " << rxCase.o.z;
	}
	Player xAt = AtPole();
	auto* pxRest = new Vand_Move_Pole_Rest(&xAt.Moves());
	ASSERT_TRUE(pxRest->ShouldStart(nullptr));
	EXPECT_FLOAT_EQ(pxRest->m_fLowerHeightLimit, -0.4f);
	EXPECT_FLOAT_EQ(pxRest->m_fUpperHeightLimit, -5.0f - kfPoleY);
	Player xBare = MakePlayer(false);
	Place(xBare, Around(0));
	Cache(xBare, {kuPoleID});
	EXPECT_FALSE((new Vand_Move_Pole_Rest(&xBare.Moves()))->ShouldStart(nullptr)) << "no climb marker";
}

// The eight headings: the front's heading stepped by the approach's place in pole space, the step's sign
// from x with sign(0) = 0 (so from straight behind the player still faces the front, and a hair to the
// side turns it by pi), the sum wrapped from pi to -pi.
TEST_F(Vand_MovePole, TheMountChoosesOneOfEightHeadings)
{
	const struct
	{
		f32 h, x, z, m_fHeading;
	} axCases[] = {
		{0, 0, 1, 0},
		{0, 0.866f, 0.5f, kfTestPi / 4},
		{0, -0.866f, 0.5f, -kfTestPi / 4},
		{0, 1, 0, kfTestPi / 2},
		{0, 0.7f, -0.7f, 3 * kfTestPi / 4},
		{0, 0, -1, 0},
		{0, 1e-6f, -1, -kfTestPi},
		{0, -1e-6f, -1, -kfTestPi},
		{kfTestPi / 2, 1, 0, -kfTestPi},
		{kfTestPi, 0, 1, -kfTestPi},
		{-kfTestPi / 2, -1, 0.01f, -kfTestPi},
	};
	for (const auto& rxCase : axCases)
		EXPECT_NEAR(Vand_Move_Pole_EnterBottom::GetGrabHeading(rxCase.h, rxCase.x, rxCase.z), rxCase.m_fHeading, 1e-5f)
			<< rxCase.h << ": " << rxCase.x << ", " << rxCase.z;
}

// Walking at the pole from 45 degrees off its front: the player is set at the heading of pi/4 with its
// marker on the axis at its own height, moved there over the first fifth of the mount animation,
// reports the pole and ignores pole polygons. Refused when rising, walking away, standing on the axis,
// pushing too little, or with the marker outside the limits; an air-control override of length 0.5
// steers it, 0.49 does not.
TEST_F(Vand_MovePole, TheMountGrabsThePoleFromTheApproach)
{
	const V xToPole = V(1, 0, 1) * 0.70710678f;
	Player xPlayer = MakePlayer();
	auto* pxMount = new Vand_Move_Pole_EnterBottom(&xPlayer.Moves(), Kelvo_GetHashID("Vand_Move_PoleEnterBottom"));
	// Facing the pole with the climb marker 0.1 short of its axis.
	Place(xPlayer, V(0, 0, 2) - xToPole * (kfPoleZ + 0.1f), Facing(kfTestPi / 4));
	Cache(xPlayer, {kuPoleID});
	Stick(xPlayer, 0, 1, 0.5f, xToPole);
	ASSERT_TRUE(pxMount->ShouldStart(nullptr));
	EXPECT_NEAR(Heading(pxMount->m_xTargetOrient), kfTestPi / 4, 1e-5f);
	EXPECT_TRUE(Test_Near(pxMount->m_xTargetPosition, V(0, 0, 2) - xToPole * kfPoleZ, 1e-5f));

	Stick(xPlayer, 0, 1, 0.49f, xToPole);
	EXPECT_FALSE(pxMount->ShouldStart(nullptr)) << "too little push";
	Stick(xPlayer, 0, 1, 1.0f, xToPole * -1.0f);
	EXPECT_FALSE(pxMount->ShouldStart(nullptr)) << "walking away";
	Stick(xPlayer, 0, 1, 1.0f, xToPole);
	xPlayer.m_pxEntity->m_pxDynamicObject->SetActorJumpVelocity(V(0, -0.1f, 0));
	EXPECT_FALSE(pxMount->ShouldStart(nullptr)) << "rising";
	xPlayer.m_pxEntity->m_pxDynamicObject->SetActorJumpVelocity(V(0, 0, 0));
	Place(xPlayer, V(0, -4.0f, 2) - xToPole * (kfPoleZ + 0.1f), Facing(kfTestPi / 4));
	EXPECT_FALSE(pxMount->ShouldStart(nullptr)) << "the marker above the top limit";
	Place(xPlayer, V(0, 0, 2), Facing(kfTestPi / 4));
	EXPECT_FALSE(pxMount->ShouldStart(nullptr)) << "on the axis";

	Place(xPlayer, V(0, 0, 2) - xToPole * (kfPoleZ + 0.1f), Facing(kfTestPi / 4));
	ASSERT_TRUE(pxMount->ShouldStart(nullptr));
	ASSERT_TRUE(pxMount->Start(nullptr));
	EXPECT_EQ(s_auInteractions, std::vector<u32>{VAND_INTERACTION_PLAYER_POLE});
	EXPECT_EQ(xPlayer.m_pxEntity->m_pxDynamicObject->GetFlagsOfPolysToIgnore() & Pole::kusPolePolyFlag, Pole::kusPolePolyFlag);
	Kelvo_AnimationController_Animation* c = xPlayer.m_pxEntity->GetCurrentAnimationController();
	ASSERT_NE(c, nullptr);
	V p;
	Kelvo_Matrix_3x3 m;
	const struct
	{
		f32 m_fTime, m_fShare;
	} axTimes[] = {{0.0f, 0.0f}, {0.1f, 0.5f}, {0.2f, 1.0f}, {0.7f, 1.0f}};
	for (const auto& rxTime : axTimes)
	{
		c->m_fParametricTimer = rxTime.m_fTime;
		pxMount->GetPosition(p);
		EXPECT_TRUE(Test_Near(p, pxMount->m_xInitialPosition + (pxMount->m_xTargetPosition - pxMount->m_xInitialPosition) * rxTime.m_fShare,
							  1e-5f))
			<< rxTime.m_fTime;
		pxMount->GetOrient(m);
		EXPECT_NEAR(std::atan2(m.e13, m.e33), kfTestPi / 4, 1e-4f) << "already facing that way";
	}

	// In the air the override steers instead of the stick, from a length of 0.5.
	for (f32 fLength : {0.49f, 0.5f})
	{
		Player xJumper = MakePlayer();
		Place(xJumper, V(0, 0, 2) - xToPole * (kfPoleZ + 0.1f), Facing(kfTestPi / 4));
		Cache(xJumper, {kuPoleID});
		xJumper.m_pxEntity->SetAirbourneControlOverride(Kelvo_Vector_2(fLength, 0), false);
		auto* pxCatch = new Vand_Move_Pole_EnterBottom(&xJumper.Moves(), Kelvo_GetHashID("Vand_Move_PoleEnterBottom"));
		EXPECT_EQ(pxCatch->ShouldStart(nullptr), fLength >= 0.5f) << "an override of " << fLength << ", the stick idle";
	}
}

// In the bottom zone the rest lasts until down is held; the slide accepts at the lower limit and is over
// there at once; the slide stop waits for the slide to end; the rest fidgets with 87 to 90.
TEST_F(Vand_MovePole, TheBottomZoneEndsTheSlideAndHoldsTheRest)
{
	Player xPlayer = AtPole(0, V(0, 0, 0), -1.0f);
	auto* pxRest = new Vand_Move_Pole_Rest(&xPlayer.Moves());
	auto* pxSlide = new Vand_Move_Pole_SlideDown(&xPlayer.Moves());
	auto* pxStop = new Vand_Move_Pole_SlideStop(&xPlayer.Moves());
	auto* pxClimb = new Vand_Move_Pole_ClimbUp(&xPlayer.Moves());
	ASSERT_TRUE(pxRest->ShouldStart(nullptr));
	ASSERT_TRUE(pxRest->Start(nullptr));
	Place(xPlayer, Around(0, V(0, 0, 0), -0.39f));
	Stick(xPlayer, 0, 0, 0);
	EXPECT_FALSE(pxRest->HasFinished()) << "in the bottom zone";
	Stick(xPlayer, 0, -1);
	EXPECT_TRUE(pxRest->HasFinished()) << "down held there";

	Place(xPlayer, Around(0, V(0, 0, 0), -0.4f));
	ASSERT_TRUE(pxSlide->ShouldStart(nullptr)) << "at the lower limit";
	ASSERT_TRUE(pxSlide->Start(nullptr));
	EXPECT_TRUE(pxSlide->HasFinished());
	Place(xPlayer, Around(0, V(0, 0, 0), -2.0f));
	EXPECT_FALSE(pxSlide->HasFinished());
	xPlayer.Moves().m_pxCurrentMove = pxSlide;
	EXPECT_FALSE(pxStop->ShouldStart(nullptr));
	Stick(xPlayer, 0, 0, 0);
	EXPECT_TRUE(pxSlide->HasFinished()) << "down released";
	EXPECT_TRUE(pxStop->ShouldStart(nullptr));
	xPlayer.Moves().m_pxCurrentMove = nullptr;
	m_axTable[0].m_uFlags = 0;
	Stick(xPlayer, 0, -1);
	EXPECT_TRUE(pxSlide->HasFinished()) << "the pole switched off";
	m_axTable[0].m_uFlags = Kelvo_Attractor_Data::kuFlagEnabled;

	Stick(xPlayer, 0, 1);
	Place(xPlayer, Around(0, V(0, 0, 0), pxRest->m_fUpperHeightLimit));
	EXPECT_FALSE(pxClimb->ShouldStart(nullptr)) << "at the top limit";
	Place(xPlayer, Around(0, V(0, 0, 0), -2.0f));
	ASSERT_TRUE(pxClimb->ShouldStart(nullptr));
	// The fidget: 87 to 90 by the low two bits of the drawn value (the step's value shifted once).
	std::set<u32> xSeen;
	for (int i = 0; i < 16; ++i)
	{
		Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
		const u32 uFidget = pxRest->GetFidgetAnim();
		EXPECT_EQ(uFidget, 87 + ((xCopy.NextRaw() >> 1) & 3));
		xSeen.insert(uFidget);
	}
	EXPECT_EQ(xSeen, (std::set<u32>{87, 88, 89, 90}));
}

// A turn swings the heading by pi/4 over its animation, left or right, with the climb marker kept on
// the axis; two turns left in a row make 90 degrees. Without ground within 0.7 below the drop-off is
// refused.
TEST_F(Vand_MovePole, TwoTurnsMakeNinetyDegreesRoundTheAxis)
{
	Player xPlayer = AtPole(0, V(0, 0, 0), -2.0f);
	auto* pxLeft = new Vand_Move_Pole_TurnLeft(&xPlayer.Moves());
	auto* pxRight = new Vand_Move_Pole_TurnRight(&xPlayer.Moves());
	Stick(xPlayer, -1, 0);
	EXPECT_FALSE(pxRight->ShouldStart(nullptr));
	f32 fHeading = 0.0f;
	for (int iTurn = 1; iTurn <= 2; ++iTurn)
	{
		ASSERT_TRUE(pxLeft->ShouldStart(nullptr)) << iTurn;
		ASSERT_TRUE(pxLeft->Start(nullptr));
		Kelvo_AnimationController_Animation* c = xPlayer.m_pxEntity->GetCurrentAnimationController();
		ASSERT_NE(c, nullptr);
		Kelvo_Matrix_3x3 m;
		V p;
		for (f32 t : {0.5f, 1.0f})
		{
			c->m_fParametricTimer = t;
			pxLeft->GetOrient(m);
			EXPECT_NEAR(std::atan2(m.e13, m.e33), fHeading + kfTestPi / 4 * t, 1e-4f) << iTurn << " at " << t;
			pxLeft->GetPosition(p);
			const V xMarker = p + V(0, kfPoleY, kfPoleZ) * m;
			EXPECT_NEAR(xMarker.x, 0.0f, 1e-4f);
			EXPECT_NEAR(xMarker.z, 2.0f, 1e-4f);
		}
		fHeading += kfTestPi / 4;
		Place(xPlayer, p, m);
		Cache(xPlayer, {kuPoleID});
	}
	EXPECT_NEAR(fHeading, kfTestPi / 2, 1e-6f);

	Stick(xPlayer, 1, 0);
	ASSERT_TRUE(pxRight->ShouldStart(nullptr));
	ASSERT_TRUE(pxRight->Start(nullptr));
	Kelvo_Matrix_3x3 m;
	xPlayer.m_pxEntity->GetCurrentAnimationController()->m_fParametricTimer = 1.0f;
	pxRight->GetOrient(m);
	EXPECT_NEAR(std::atan2(m.e13, m.e33), kfTestPi / 4, 1e-4f);

	auto* pxDrop = new Vand_Move_Pole_ExitBottom(&xPlayer.Moves());
	Place(xPlayer, Around(0, V(0, 0, 0), -0.3f));
	Cache(xPlayer, {kuPoleID});
	Stick(xPlayer, 0, -1);
	EXPECT_FALSE(pxDrop->ShouldStart(nullptr)) << "no ground below";
}
