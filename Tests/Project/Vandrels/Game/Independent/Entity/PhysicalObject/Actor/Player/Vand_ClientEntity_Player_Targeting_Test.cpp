// The client player's aim: the target chosen without the button (health, damage types, range, cone,
// sight), the lock taken, held, suspended and released, the cycle soon after a release, the look
// stick's flicks and their repeat, and the melee target with its alternation during a melee move.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ClientEntity_DestructibleObject.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_StaticWorld.h"

namespace
{
typedef Vand_ClientEntity_Player P;
typedef Kelvo_Vector_3 V;
constexpr u32 kuNone = 999;
constexpr u32 kuCharacter_ClientEntityPlayerTargeting = 2000;
constexpr f32 kfDegrees = kfTestPi / 180.0f;

// A point fDistance away at the heading (degrees), fRise above the player's feet (Y points down).
V At(f32 fHeadingDegrees, f32 fDistance, f32 fRise = 0.0f)
{
	return V(std::sin(fHeadingDegrees * kfDegrees) * fDistance, -fRise, std::cos(fHeadingDegrees * kfDegrees) * fDistance);
}

class TestMove_ClientEntityPlayerTargeting : public Vand_Move
{
public:
	TestMove_ClientEntityPlayerTargeting(Vand_Movement_System* pxParent, const char* szName) : Vand_Move(pxParent, Kelvo_GetHashID(szName)) {}
	bool IsMeleeMove() const override { return m_bMelee; }
	bool m_bMelee = false;
};

// The moves are the test's: the current move stays as set.
class StillSystem : public Vand_Movement_System
{
public:
	using Vand_Movement_System::Vand_Movement_System;
	void Update() override {}
};

class AimingPlayer : public Vand_ClientEntity_Player
{
public:
	explicit AimingPlayer(u32 uGuid)
		: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK)
	{
		m_pxMovementSystem = new StillSystem(this);
	}
	u32 GetTargettingDamageTypes() const override { return m_uDamageTypes; }
	void Place(const V& xPosition) { m_xCurrentPosition = xPosition; }
	// The move of the name (the movement system's to keep) made current; null clears it.
	void SetMove(const char* szName, bool bMelee = false, u32 uFlags = 0)
	{
		TestMove_ClientEntityPlayerTargeting* pxMove = szName ? new TestMove_ClientEntityPlayerTargeting(m_pxMovementSystem, szName) : nullptr;
		if (pxMove)
		{
			pxMove->m_bMelee = bMelee;
			// A move prevents targeting unless it says otherwise; these moves say so unless asked.
			pxMove->SetMoveFlag(Vand_Move::kuPreventTarget, false);
			pxMove->SetMoveFlag(uFlags, true);
		}
		m_pxMovementSystem->m_pxCurrentMove = pxMove;
	}

	u32 m_uDamageTypes = 1;
};

// A targetable object of the target list: alive, resisting nothing, at its place.
class Target : public Vand_ClientEntity_PhysicalObject
{
public:
	Target(u32 uGuid, const V& xPosition) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_PhysicalObject(uGuid)
	{
		m_fHealth = 100.0f;
		Place(xPosition);
		SetTargetable(true);
	}
	void Place(const V& xPosition) { m_xCurrentPosition = xPosition; }
};

// A destructible object filed in the target list as the game objects will file it.
class Destructible : public Vand_ClientEntity_DestructibleObject
{
public:
	Destructible(u32 uGuid, const V& xPosition) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_DestructibleObject(uGuid)
	{
		m_fHealth = 100.0f;
		m_xCurrentPosition = xPosition;
		SetTargetable(true);
	}
};

class Vand_PlayerTargeting : public Kelvo_EntityTest
{
protected:
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		m_fSavedServerTime = Kelvo_Timers::s_fServerAbsoluteTime;
		Kelvo_Timers::s_fServerAbsoluteTime = 100.0f;
		m_pxPlayer = std::make_unique<AimingPlayer>(kuCharacter_ClientEntityPlayerTargeting);
		m_pxPlayer->m_pxGameCamera->m_xFinalPosition = V(0.0f, -2.0f, -4.0f);
	}
	void TearDown() override
	{
		m_apxTargets.clear();
		m_pxPlayer.reset();
		Kelvo_Timers::s_fServerAbsoluteTime = m_fSavedServerTime;
		Kelvo_EntityTest::TearDown();
	}

	Target& Add(u32 uGuid, const V& xPosition)
	{
		m_apxTargets.push_back(std::make_unique<Target>(uGuid, xPosition));
		return *m_apxTargets.back();
	}
	// One call at the server time given, with the button as given.
	void Aim(bool bButton, f32 fNow)
	{
		Kelvo_Timers::s_fServerAbsoluteTime = fNow;
		m_pxPlayer->UpdateTargetGuid(bButton);
	}
	void Aim(bool bButton) { m_pxPlayer->UpdateTargetGuid(bButton); }
	P& Player() { return *m_pxPlayer; }

	std::unique_ptr<AimingPlayer> m_pxPlayer;
	std::vector<std::unique_ptr<Target>> m_apxTargets;
	f32 m_fSavedServerTime = 0.0f;
};
} // namespace

// Without the button the target is the best candidate that is alive, not immune to every damage type
// the character deals, nearer than the range and in front. Exactly at the range is too far; health
// 0.1 is dead and 0.11 alive. Nothing found leaves the angles at the character's heading.
TEST_F(Vand_PlayerTargeting, WithoutTheButtonTheTargetIsALiveReachableCandidateInFront)
{
	struct Row
	{
		const char* szCase;
		V xPosition;
		f32 fHealth;
		u32 uResistance, uDamageTypes;
		bool bTargeted;
	};
	const Row axRows[] = {
		{"ahead", At(0, 5), 100.0f, 0, 1, true},
		{"health 0.11", At(0, 5), 0.11f, 0, 1, true},
		{"health 0.1", At(0, 5), 0.1f, 0, 1, false},
		{"just inside the range", At(0, 9.99f), 100.0f, 0, 1, true},
		{"exactly at the range", V(0, 0, 10), 100.0f, 0, 1, false},
		{"89 degrees aside", At(89, 5), 100.0f, 0, 1, true},
		{"91 degrees aside", At(91, 7), 100.0f, 0, 1, false},
		{"normal damage resisted", At(0, 5), 100.0f, 1, 1, false},
		{"another type resisted", At(0, 5), 100.0f, 2, 1, true},
		{"projectile not resisted", At(0, 5), 100.0f, 1, 0x201, true},
		{"every type resisted", At(0, 5), 100.0f, 0x201, 0x201, false},
	};
	for (const Row& r : axRows)
	{
		SCOPED_TRACE(r.szCase);
		Target xTarget(7, r.xPosition);
		xTarget.m_fHealth = r.fHealth;
		xTarget.m_uResistance = r.uResistance;
		m_pxPlayer->m_uDamageTypes = r.uDamageTypes;
		Player().m_fOrientY = 0.0f;
		Player().m_uTargetGuid = 5;
		Aim(false);
		EXPECT_EQ(Player().m_uTargetGuid, r.bTargeted ? 7u : kuNone);
		if (r.bTargeted)
			EXPECT_NEAR(Player().m_fTargetAngle, std::atan2(r.xPosition.x, r.xPosition.z), 1e-6f);
		else
		{
			EXPECT_EQ(Player().m_fTargetAngle, 0.0f);
			EXPECT_EQ(Player().m_fTargetPitch, 0.0f);
		}
	}
	// No candidate at all.
	Player().m_fOrientY = 1.25f;
	Player().m_uTargetGuid = Player().m_uMeleeGuid = 5;
	Aim(false);
	EXPECT_EQ(Player().m_uTargetGuid, kuNone);
	EXPECT_EQ(Player().m_uMeleeGuid, kuNone);
	EXPECT_EQ(Player().m_fTargetAngle, 1.25f);
	EXPECT_EQ(Player().m_fMeleeAngle, 1.25f);
	EXPECT_EQ(Player().m_fTargetPitch, 0.0f);
}

// The score favours what is ahead and near; the reference heading is the movement input's, except
// while meleeing or with the camera locked behind, when it is the character's own. The pitch is up
// for a target above (Y points down).
TEST_F(Vand_PlayerTargeting, TheBestScoreWinsFromTheReferenceHeadingAndGivesAngleAndPitch)
{
	Add(3, At(-40, 3));
	Add(4, At(40, 3, 3.0f));
	Player().m_fOrientY = -40.0f * kfDegrees;
	Player().m_fControlOrientY = 40.0f * kfDegrees;
	Aim(false);
	EXPECT_EQ(Player().m_uTargetGuid, 4u) << "the movement input's heading";
	EXPECT_NEAR(Player().m_fTargetAngle, 40.0f * kfDegrees, 1e-5f);
	EXPECT_NEAR(Player().m_fTargetPitch, kfTestPi / 4.0f, 1e-5f);

	Player().SetPlayerFlag(P::kuLockCameraBehind, true);
	Aim(false);
	EXPECT_EQ(Player().m_uTargetGuid, 3u) << "the character's heading with the camera locked behind";
	EXPECT_EQ(Player().m_fTargetPitch, 0.0f);
	Player().SetPlayerFlag(P::kuLockCameraBehind, false);

	m_pxPlayer->SetMove("Vand_Move_Punch", true);
	Aim(false);
	EXPECT_EQ(Player().m_uTargetGuid, 3u) << "the character's heading while meleeing";
	m_pxPlayer->SetMove(nullptr);

	// Nearer beats more ahead when the score says so: (1 + facing) / (1 + distance).
	m_apxTargets.clear();
	Add(3, At(0, 8));
	Add(4, At(60, 1));
	Player().m_fControlOrientY = 0.0f;
	Aim(false);
	EXPECT_EQ(Player().m_uTargetGuid, 4u);
}

// A move that prevents targeting clears the target, the lock and the melee target, with or without
// the button.
TEST_F(Vand_PlayerTargeting, AMovePreventingTargetsClearsAllThree)
{
	Add(3, At(0, 3));
	for (const bool bButton : {false, true})
	{
		SCOPED_TRACE(bButton);
		m_pxPlayer->SetMove(nullptr);
		Aim(false);
		Aim(true);
		ASSERT_EQ(Player().m_uLockedGuid, 3u);
		Player().m_uMeleeGuid = 3;
		m_pxPlayer->SetMove("Vand_Move_Stunned", false, Vand_Move::kuPreventTarget);
		Aim(bButton);
		EXPECT_EQ(Player().m_uTargetGuid, kuNone);
		EXPECT_EQ(Player().m_uLockedGuid, kuNone);
		EXPECT_EQ(Player().m_uMeleeGuid, kuNone);
		Aim(false);
	}
}

// A press with a target locks it in the same frame without a scan; the lock holds (no scan while the
// button is held without a flick) though a better candidate comes; it is kept while out of the lock
// range (no target then, the angle the movement input's) and taken up again when it comes back; the
// lock range is the target range plus 5 m, and exactly at it the lock stays. The lock makes the
// character strafe; the release frees it.
TEST_F(Vand_PlayerTargeting, ALockIsTakenAtOnceHeldSuspendedOutOfReachAndFreedOnRelease)
{
	Target& rxLocked = Add(3, At(20, 6));
	const u32 uBefore = Kelvo_LOS::s_uLOSTestCount;
	Aim(false, 10.0f);
	ASSERT_EQ(Player().m_uTargetGuid, 3u);
	const u32 uTests = Kelvo_LOS::s_uLOSTestCount;
	ASSERT_EQ(uTests, uBefore + 1) << "a scan looks once at each candidate in range and cone";
	Aim(true, 10.1f);
	EXPECT_EQ(Player().m_uLockedGuid, 3u);
	EXPECT_EQ(Kelvo_LOS::s_uLOSTestCount, uTests) << "locked without a scan";
	EXPECT_TRUE(Player().IsStrafing());
	EXPECT_EQ(Player().GetLockedGuid(), 3u);

	Add(4, At(0, 1));
	Player().m_fControlOrientY = 0.5f;
	struct Step
	{
		const char* szCase;
		V xPosition;
		u32 uTarget;
	};
	const Step axSteps[] = {
		{"a better candidate comes", At(20, 6), 3},
		{"just beyond the target range", At(20, 12), 3},
		{"exactly at the lock range", V(0, 0, 15), 3},
		{"beyond the lock range", V(0, 0, 15.01f), kuNone},
		{"far away", At(-90, 40), kuNone},
		{"back within reach", At(-30, 8), 3},
	};
	for (const Step& s : axSteps)
	{
		SCOPED_TRACE(s.szCase);
		rxLocked.Place(s.xPosition);
		Aim(true);
		EXPECT_EQ(Player().m_uLockedGuid, 3u);
		EXPECT_EQ(Player().m_uTargetGuid, s.uTarget);
		EXPECT_NEAR(Player().m_fTargetAngle, s.uTarget == 3 ? std::atan2(s.xPosition.x, s.xPosition.z) : 0.5f, 1e-6f);
	}
	EXPECT_EQ(Kelvo_LOS::s_uLOSTestCount, uTests) << "no scan while the lock is held";

	// Gone from the list: suspended too, until the release.
	rxLocked.SetTargetable(false);
	Aim(true);
	EXPECT_EQ(Player().m_uLockedGuid, 3u);
	EXPECT_EQ(Player().m_uTargetGuid, kuNone);
	Aim(false, 20.0f);
	EXPECT_EQ(Player().m_uLockedGuid, kuNone);
	EXPECT_EQ(Player().m_fLastTargetFlickTime, 20.0f);
	EXPECT_EQ(Player().m_uTargetGuid, 4u);
	EXPECT_FALSE(Player().IsStrafing());
}

// Released and pressed again within 0.75 s with a target, the lock moves on from the one released to
// the next candidate in score order, wrapping to the best; later, the current target is locked.
TEST_F(Vand_PlayerTargeting, APressSoonAfterAReleaseCyclesTheLockInScoreOrder)
{
	Add(3, At(0, 2));
	Add(4, At(0, 4));
	Add(5, At(0, 6));
	struct Row
	{
		f32 fGap;
		u32 uFrom, uTo;
	};
	const Row axRows[] = {{0.74f, 3, 4}, {0.74f, 4, 5}, {0.74f, 5, 3}, {0.76f, 4, 3}};
	f32 fNow = 50.0f;
	for (const Row& r : axRows)
	{
		SCOPED_TRACE(testing::Message() << r.fGap << " from " << r.uFrom);
		// Locked on uFrom, then released.
		Player().m_uTargetGuid = r.uFrom;
		Aim(true, fNow);
		ASSERT_EQ(Player().m_uLockedGuid, r.uFrom);
		Aim(false, fNow + 1.0f);
		ASSERT_EQ(Player().m_uTargetGuid, 3u) << "without the button the best is the target";
		Aim(true, fNow + 1.0f + r.fGap);
		EXPECT_EQ(Player().m_uLockedGuid, r.uTo);
		EXPECT_EQ(Player().m_uTargetGuid, r.uTo);
		Aim(false, fNow + 5.0f);
		fNow += 10.0f;
	}
}

// The look stick pushed past 0.5 with the button held flicks the lock to the first candidate met
// turning from the character's heading that way (also with nothing locked); the lock itself and
// a candidate straight above never win; with the lock the only candidate it stays. A held push flicks
// again after 0.75 s; centring it lets the next push flick at once.
TEST_F(Vand_PlayerTargeting, TheLookStickFlicksTheLockRoundAndRepeatsWhileHeld)
{
	Add(3, At(30, 6));
	Add(4, At(70, 4));
	Add(5, At(-45, 5));
	Add(6, At(-100, 3));
	Add(7, At(0, 0, 3.0f)); // straight above
	Player().m_fControlOrientY = 2.0f;

	// Nothing locked: a right flick from the character's heading finds 3, a left one 5.
	Player().m_uTargetGuid = kuNone;
	Player().m_fControlLookHorizontal = 1.0f;
	Aim(true, 10.0f);
	EXPECT_EQ(Player().m_uLockedGuid, 3u);
	EXPECT_NEAR(Player().m_fTargetAngle, 30.0f * kfDegrees, 1e-5f);
	Aim(false, 11.0f);
	Player().m_uTargetGuid = kuNone;
	Player().m_fControlLookHorizontal = -1.0f;
	Aim(true, 20.0f);
	EXPECT_EQ(Player().m_uLockedGuid, 5u);

	// Held left: no flick within 0.75 s, then the next one round (6, behind at the left).
	Aim(true, 20.5f);
	EXPECT_EQ(Player().m_uLockedGuid, 5u);
	Aim(true, 20.76f);
	EXPECT_EQ(Player().m_uLockedGuid, 6u);
	// Right again, from the character's heading: 3; on from 3 once the heading turns to it: 4.
	Player().m_fControlLookHorizontal = 0.0f;
	Aim(true, 20.8f);
	EXPECT_EQ(Player().m_fLastTargetFlickTime, 0.0f);
	Player().m_fControlLookHorizontal = 0.6f;
	Aim(true, 20.85f);
	EXPECT_EQ(Player().m_uLockedGuid, 3u) << "a centred stick lets the next push flick at once";
	Player().m_fOrientY = 30.0f * kfDegrees;
	Aim(true, 21.7f);
	EXPECT_EQ(Player().m_uLockedGuid, 4u) << "the lock itself is passed over";
	// A push of exactly 0.5 is no flick.
	Player().m_fControlLookHorizontal = 0.5f;
	Aim(true, 23.0f);
	EXPECT_EQ(Player().m_uLockedGuid, 4u);
	Aim(false, 24.0f);

	// The lock as the only candidate: the flick leaves it.
	m_apxTargets.clear();
	Add(3, At(30, 6));
	Add(7, At(0, 0, 3.0f));
	Player().m_fOrientY = 0.0f;
	Player().m_uTargetGuid = 3;
	Player().m_fControlLookHorizontal = 0.0f;
	Aim(true, 30.0f);
	ASSERT_EQ(Player().m_uLockedGuid, 3u);
	for (const f32 fPush : {1.0f, -1.0f})
	{
		Player().m_fControlLookHorizontal = fPush;
		const f32 fNow = fPush > 0.0f ? 32.0f : 34.0f;
		Aim(true, fNow);
		EXPECT_EQ(Player().m_fLastTargetFlickTime, fNow) << "a flick";
		EXPECT_EQ(Player().m_uLockedGuid, 3u) << fPush;
		EXPECT_EQ(Player().m_uTargetGuid, 3u) << fPush;
	}
}

// A candidate straight above takes no heading angle (the character's stays) but a pitch when it is
// locked, and never wins a flick.
TEST_F(Vand_PlayerTargeting, ACandidateStraightAboveTakesAPitchButNoHeading)
{
	Add(7, At(0, 0, 3.0f));
	Player().m_fOrientY = 0.7f;
	Player().m_fControlLookHorizontal = 1.0f;
	Aim(true, 10.0f);
	EXPECT_EQ(Player().m_uLockedGuid, kuNone) << "a flick never chooses it";
	Aim(false, 11.0f);
	Player().m_uTargetGuid = 7;
	Player().m_fControlLookHorizontal = 0.0f;
	Aim(true, 20.0f);
	EXPECT_EQ(Player().m_uTargetGuid, 7u);
	EXPECT_EQ(Player().m_fTargetAngle, 0.7f);
	EXPECT_EQ(Player().m_fMeleeAngle, 0.7f);
	EXPECT_NEAR(Player().m_fTargetPitch, kfTestPi / 2.0f, 1e-6f);
}

// The static world between the game camera and a candidate hides it from the target, though it stays
// a melee target within reach; a destructible object is seen through only when it is targetable and
// targetable while hidden.
TEST_F(Vand_PlayerTargeting, TheStaticWorldHidesCandidatesButNotTheDestructiblesMarkedSo)
{
	Test_StaticWorld xWorld;
	Tool_PhysicsEnvironmentWriter xWalls;
	xWalls.AddWall(-3.0f, 2.0f, 3.0f, 2.0f, -4.0f, 1.0f); // across +Z, 2 m ahead, facing the camera
	xWalls.AddWall(3.0f, 2.0f, -3.0f, 2.0f, -4.0f, 1.0f);
	ASSERT_TRUE(xWorld.Load(xWalls));

	Add(3, At(0, 3));
	Aim(false);
	EXPECT_EQ(Player().m_uTargetGuid, kuNone) << "behind the wall";
	EXPECT_EQ(Player().m_uMeleeGuid, 3u) << "the melee choice does not look";
	Add(4, At(60, 6));
	Aim(false);
	EXPECT_EQ(Player().m_uTargetGuid, 4u) << "round the wall's end";
	m_apxTargets.clear();

	struct Row
	{
		bool bTargetable, bIfHidden, bTargeted;
	};
	for (const Row& r : {Row{true, true, true}, Row{true, false, false}, Row{false, true, false}})
	{
		SCOPED_TRACE(testing::Message() << r.bTargetable << r.bIfHidden);
		Destructible xCrate(8, At(0, 3));
		xCrate.m_bIsTargetable = r.bTargetable;
		xCrate.m_bTargetIfHidden = r.bIfHidden;
		Aim(false);
		EXPECT_EQ(Player().m_uTargetGuid, r.bTargeted ? 8u : kuNone);
	}
}

// The melee target without the button: the candidate within 5 m that the character faces most.
// While a melee move runs, a frame with a melee target marks it attacked and the next frame's scan
// keeps none; the frame after picks again among those within 4 m in front, so the choice alternates.
// With the button the melee target is the lock when it is within 5 m.
TEST_F(Vand_PlayerTargeting, TheMeleeTargetIsTheMostFacedNearOneAndAlternatesDuringAPunch)
{
	Add(3, At(10, 4.5f));
	Add(4, At(-50, 2));
	Add(5, At(0, 5));
	Add(6, At(180, 2));
	Aim(false);
	EXPECT_EQ(Player().m_uMeleeGuid, 3u);
	EXPECT_NEAR(Player().m_fMeleeAngle, 10.0f * kfDegrees, 1e-6f);
	EXPECT_FALSE(Player().HasPlayerFlag(P::kuMeleedCurrent));

	m_pxPlayer->SetMove("Vand_Move_Punch", true);
	std::vector<u32> auMelee;
	for (int i = 0; i < 4; ++i)
	{
		Aim(false);
		auMelee.push_back(Player().m_uMeleeGuid);
	}
	EXPECT_EQ(auMelee, (std::vector<u32>{kuNone, 4u, kuNone, 4u})) << "only 4 is within 4 m in front";
	EXPECT_TRUE(Player().IsStrafing());
	m_pxPlayer->SetMove(nullptr);
	Aim(false);
	EXPECT_EQ(Player().m_uMeleeGuid, 3u);

	// Marked attacked with no melee move: the same melee target is kept.
	Player().SetPlayerFlag(P::kuMeleedCurrent, true);
	m_apxTargets[0]->Place(At(-60, 1));
	Aim(false);
	EXPECT_EQ(Player().m_uMeleeGuid, 3u);
	EXPECT_TRUE(Player().HasPlayerFlag(P::kuMeleedCurrent));

	// With the button: the lock within 5 m, else none.
	Player().m_uTargetGuid = 5;
	Aim(true);
	EXPECT_EQ(Player().m_uMeleeGuid, 5u);
	EXPECT_FALSE(Player().HasPlayerFlag(P::kuMeleedCurrent));
	m_apxTargets[2]->Place(At(0, 5.01f));
	Aim(true);
	EXPECT_EQ(Player().m_uMeleeGuid, kuNone);
}
