// The damage rules: the damage message a blow sends, and the fan's reach measured to the target's
// box, its cone, the sides it spares, line of sight for single targets, blocking, and the hit list.
#include <cmath>
#include <memory>

#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
typedef Vand_ServerEntity_Actor Actor;
typedef Vand_PhysicalObjectTest_Object Object;
typedef Kelvo_Vector_3 V;
typedef Vand_Damage_System DS;

constexpr u32 kuBoth = Vand_Msg_Damage::kuHurtPeaceful | Vand_Msg_Damage::kuHurtNeutral;

class Vand_DamageRules : public Vand_ActorTest
{
protected:
	// A destructible unit cube of 100 health at the place.
	static Object* Target(u32 uGuid, const V& xPosition)
	{
		Object* pxObject = new Object(uGuid);
		pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, xPosition);
		pxObject->SetUpHealth(100.0f, 100.0f);
		return pxObject;
	}
	// A fan from the origin facing +Z.
	static bool Single(u32 uTarget, f32 fRange, f32 fHeight, f32 fAngle, u32 uFlags = kuBoth, bool bLOS = false,
					   u32 uSource = 999, const V& xFrom = V(0, 0, 0))
	{
		return DS::FanSingleTarget(uTarget, uSource, xFrom, fRange, fHeight, 0.0f, fAngle, 10.0f, VAND_DT_NORMAL, uFlags,
								   true, bLOS);
	}
};
} // namespace

TEST_F(Vand_DamageRules, ABlowIsTheDamageMessageToTheVictimFromNoOne)
{
	Object* pxTarget = Target(50, V(0, 0, 0));
	DS::DealDamage(7, 50, V(0, 0, 3), 12.5f, VAND_DT_CRUSH, 4, 5, V(1, 2, 3), 0x41);
	ASSERT_EQ(pxTarget->m_axDamage.size(), 1u);
	const Vand_Msg_Damage& rx = pxTarget->m_axDamage[0];
	EXPECT_EQ(rx.m_xDirection.Get(), V(0, 0, 3));
	EXPECT_EQ(u32(rx.m_uFlags), 0x41u);
	EXPECT_EQ(f32(rx.m_fDamage), 12.5f);
	EXPECT_EQ(u32(rx.m_eType), u32(VAND_DT_CRUSH));
	EXPECT_EQ(u32(rx.m_uSourceEntity), 7u);
	EXPECT_EQ(s32(rx.m_iHitLocation), 4);
	EXPECT_EQ(u32(rx.m_uHitAttachment), 5u);
	EXPECT_EQ(rx.m_xPosition.Get(), V(1, 2, 3));
	EXPECT_EQ(pxTarget->m_fHealth, 87.5f);
}

// Range and height are measured to the nearest point of the target's box, the cone in the flat.
TEST_F(Vand_DamageRules, TheFanReachesTheNearestPointOfTheBoxWithinItsConeAndHeight)
{
	const struct
	{
		const char* m_szCase;
		V m_xTarget;
		f32 m_fRange, m_fHeight, m_fAngle;
		bool m_bHit;
	} axCases[] = {
		{"box face 1.5 m ahead, range 2", V(0, 0, 2), 2.0f, 2.0f, 0.5f, true},
		{"box face exactly at the range", V(0, 0, 2.5f), 2.0f, 2.0f, 0.5f, false},
		{"just inside the range", V(0, 0, 2.49f), 2.0f, 2.0f, 0.5f, true},
		{"behind, narrow cone", V(0, 0, -2), 3.0f, 2.0f, 0.5f, false},
		{"behind, half angle pi", V(0, 0, -2), 3.0f, 2.0f, kfTestPi, true},
		{"beside, half angle pi", V(2, 0, 0), 3.0f, 2.0f, kfTestPi, true},
		{"top 1 m above, height 2", V(0, -1.5f, 1.5f), 3.0f, 2.0f, 0.5f, false},
		{"top 0.9 m above, height 2", V(0, -1.4f, 1.5f), 3.0f, 2.0f, 0.5f, true},
		{"inside the box, 89 degrees", V(0, 0, 0.2f), 3.0f, 2.0f, 1.553f, false},
		{"inside the box, 90 degrees", V(0, 0, 0.2f), 3.0f, 2.0f, kfTestPi / 2, true},
	};
	u32 uGuid = 60;
	for (const auto& c : axCases)
	{
		Object* pxTarget = Target(++uGuid, c.m_xTarget);
		EXPECT_EQ(Single(uGuid, c.m_fRange, c.m_fHeight, c.m_fAngle), c.m_bHit) << c.m_szCase;
		EXPECT_EQ(pxTarget->m_axDamage.size(), c.m_bHit ? 1u : 0u) << c.m_szCase;
		if (c.m_bHit)
		{
			EXPECT_EQ(f32(pxTarget->m_axDamage[0].m_fDamage), 10.0f) << "no falloff";
			EXPECT_EQ(pxTarget->m_axDamage[0].m_xPosition.Get(), V(0, 0, 0));
		}
		pxTarget->SetAsDestroyed();
	}
}

// Dead, indestructible and marked objects are never hit, nor the attacker itself; actors downed or
// switched off are spared; the attacker's reaction to the target's side needs 0x04 for peaceful and
// 0x08 for neutral.
TEST_F(Vand_DamageRules, TheFanSparesTheDeadTheAttackerAndTheSidesItsFlagsDoNotAllow)
{
	Object* pxDead = Target(61, V(0, 0, 1.5f));
	pxDead->m_fHealth = 0.0f;
	Object* pxSolid = Target(62, V(0, 0, 1.5f));
	pxSolid->SetUpHealth(100.0f, 100.0f, false);
	EXPECT_FALSE(Single(61, 3, 2, kfTestPi));
	EXPECT_FALSE(Single(62, 3, 2, kfTestPi));
	EXPECT_FALSE(Single(99, 3, 2, kfTestPi)) << "no such target";

	Actor* pxAttacker = MakeActor(70, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 0));
	Actor* pxVictim = MakeActor(71, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 1.5f));
	EXPECT_FALSE(DS::FanSingleTarget(70, 70, V(0, -1, 0), 3, 2, 0, kfTestPi, 10, VAND_DT_NORMAL, kuBoth, true, false))
		<< "the attacker itself";
	const struct
	{
		u32 m_uReaction;
		u32 m_uFlags;
		bool m_bHit;
	} axSides[] = {
		{VAND_ALLEGIANCE_REACTION_PEACEFUL, 0, false},	{VAND_ALLEGIANCE_REACTION_PEACEFUL, 0x04, true},
		{VAND_ALLEGIANCE_REACTION_NEUTRAL, 0x04, false}, {VAND_ALLEGIANCE_REACTION_NEUTRAL, 0x08, true},
		{VAND_ALLEGIANCE_REACTION_HOSTILE, 0, true},
	};
	for (const auto& c : axSides)
	{
		pxAttacker->m_aeAllegianceReaction[pxVictim->m_eAllegiance] = c.m_uReaction;
		EXPECT_EQ(Single(71, 3, 2, 0.5f, c.m_uFlags, false, 70, V(0, -1, 0)), c.m_bHit) << c.m_uReaction << " " << c.m_uFlags;
	}
	pxVictim->SetActorFlag(Actor::kuIsDazed, true);
	EXPECT_FALSE(Single(71, 3, 2, 0.5f, 0, false, 70, V(0, -1, 0))) << "downed";
	pxVictim->SetActorFlag(Actor::kuIsDazed, false);
	pxVictim->SetChunkedFlag(Actor::kuIsActive, false);
	EXPECT_FALSE(Single(71, 3, 2, 0.5f, 0, false, 70, V(0, -1, 0))) << "switched off";
}

// A blocking actor facing the blow stops it: no damage, its brain shows the blocked hit, and it
// counts as hit. Unblockable blows and blows from behind go through.
TEST_F(Vand_DamageRules, ABlockingActorFacingTheBlowStopsItButCountsAsHit)
{
	Actor* pxBlocker = MakeActor(71, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 1.5f));
	Vand_ActorTest_Brain* pxBrain = GiveBrain(*pxBlocker);
	pxBlocker->SetOrientation(Kelvo_Matrix_3x3(-1, 0, 0, 0, 1, 0, 0, 0, -1)); // facing -Z, at the attacker
	pxBlocker->SetIsBlocking(true);
	pxBrain->m_uCodeAnimFlags = 0;
	s32 iHits = 0;
	DS::Fan(999, V(0, -1, 0), 3, 2, 0, 0.5f, 10, VAND_DT_NORMAL, kuBoth, true, &iHits, nullptr, 0);
	EXPECT_EQ(iHits, 1);
	EXPECT_EQ(pxBlocker->m_fHealth, 100.0f);
	EXPECT_EQ(pxBrain->m_uCodeAnimFlags, 0x200u);
	EXPECT_TRUE(Single(71, 3, 2, 0.5f, kuBoth | Vand_Msg_Damage::kuUnblockable, false, 999, V(0, -1, 0)));
	EXPECT_EQ(pxBlocker->m_fHealth, 90.0f) << "unblockable";
	pxBlocker->SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	EXPECT_TRUE(Single(71, 3, 2, 0.5f, kuBoth, false, 999, V(0, -1, 0)));
	EXPECT_EQ(pxBlocker->m_fHealth, 80.0f) << "from behind";
}

// Listed victims are passed over; every hit is counted, only the first iMax are listed.
TEST_F(Vand_DamageRules, TheHitListCountsEveryHitAndKeepsAtMostItsMaximum)
{
	Object* apxTargets[4];
	for (u32 i = 0; i < 4; ++i)
		apxTargets[i] = Target(80 + i, V(-1.5f + f32(i), 0, 1.5f));
	u32 auList[3] = {81, 999, 999};
	s32 iCount = 1;
	DS::Fan(999, V(0, 0, 0), 3, 2, 0, kfTestPi, 10, VAND_DT_NORMAL, kuBoth, true, &iCount, auList, 3);
	EXPECT_EQ(iCount, 4) << "three new hits counted";
	EXPECT_EQ(apxTargets[1]->m_fHealth, 100.0f) << "listed: passed over";
	EXPECT_EQ(apxTargets[0]->m_fHealth, 90.0f);
	EXPECT_NE(auList[1], 999u);
	EXPECT_NE(auList[2], 999u);
	DS::Fan(999, V(0, 0, 0), 3, 2, 0, kfTestPi, 10, VAND_DT_NORMAL, kuBoth, true, &iCount, auList, 3);
	EXPECT_EQ(iCount, 5) << "the one not listed is hit again";
	s32 iLoose = 0;
	DS::Fan(999, V(0, 0, 0), 3, 2, 0, kfTestPi, 10, VAND_DT_NORMAL, kuBoth, true, &iLoose, nullptr, 0);
	EXPECT_EQ(iLoose, 4) << "a count without a list";
	DS::Fan(999, V(0, 0, 0), 3, 2, 0, kfTestPi, 10, VAND_DT_NORMAL, kuBoth, true, nullptr, nullptr, 0);
}

// A single target behind a static object is hidden; within 0.1 m no ray is cast.
TEST_F(Vand_DamageRules, ASingleTargetNeedsALineOfSightBeyondATenthOfAMetre)
{
	Object* pxTarget = Target(90, V(0, 0, 2.5f));
	auto pxWall = std::make_unique<Vand_ServerEntity_PhysicsObject>(); // classification 0: the test's to free
	pxWall->m_uPhysicalObjectFlags = Kelvo_ServerEntity_PhysicalObject::kuFlagStatic;
	pxWall->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_STATIC);
	pxWall->m_pxDynamicObject->SetCollisionObject(&Kelvo_PhysicalObjectTest_Object::s_xCube);
	pxWall->m_pxDynamicObject->TeleportTo(V(0, 0, 1.0f));
	EXPECT_FALSE(Single(90, 3, 2, 0.5f, kuBoth, true));
	EXPECT_TRUE(Single(90, 3, 2, 0.5f, kuBoth, false)) << "no line-of-sight test";
	ASSERT_EQ(pxTarget->m_axDamage.size(), 1u);
	pxWall->m_pxDynamicObject->TeleportTo(V(0, 0, 2.0f));
	EXPECT_TRUE(Single(90, 3, 2, 0.5f, kuBoth, true, 999, V(0, 0, 1.95f))) << "0.05 m from the box: no ray";
	ASSERT_EQ(pxTarget->m_axDamage.size(), 2u);
	EXPECT_NEAR(f32(pxTarget->m_axDamage[1].m_xDirection.z), 0.05f, 1e-5f) << "not normalised without the ray";
}

// The explosion measures from the location to the nearest point of the box, less the box's half
// diagonal (a unit cube's is sqrt(3) / 2), and falls off quadratically to nothing at the range.
TEST_F(Vand_DamageRules, AnExplosionFallsOffFromTheNearestPointOfEachBox)
{
	const f32 kfHalfDiagonal = 0.5f * std::sqrt(3.0f);
	const f32 kfEdge = 2.5f - kfHalfDiagonal; // the surface of a cube at z = 3, after the half diagonal
	const struct
	{
		const char* m_szCase;
		V m_xTarget;
		f32 m_fRange;
		bool m_bHit;
		f32 m_fDamage;
		V m_xDirection;
	} axCases[] = {
		{"centre inside the box", V(0.2f, -0.1f, 0.3f), 5.0f, true, 100.0f, V(0, 0, 0)},
		{"half diagonal beyond the distance", V(0, 0, 1.2f), 5.0f, true, 100.0f, V(0, 0, 0.7f)},
		{"half way out", V(0, 0, 3.0f), 2.0f * kfEdge, true, 75.0f, V(0, 0, 2.5f)},
		{"surface exactly at the range", V(0, 0, 3.0f), kfEdge, false, 0.0f, V()},
		{"surface just inside the range", V(0, 0, 3.0f), std::nextafter(kfEdge, 10.0f), true, 0.0f, V(0, 0, 2.5f)},
		{"range 0", V(0, 0, 0), 0.0f, false, 0.0f, V()},
		{"negative range", V(0, 0, 0), -1.0f, false, 0.0f, V()},
		{"below and aside", V(-3.0f, -4.0f, 0), 10.0f, true,
		 100.0f * (1.0f - (std::sqrt(18.5f) - kfHalfDiagonal) * (std::sqrt(18.5f) - kfHalfDiagonal) / 100.0f),
		 V(-2.5f, -3.5f, 0)},
	};
	u32 uGuid = 100;
	for (const auto& c : axCases)
	{
		Object* pxTarget = Target(++uGuid, c.m_xTarget);
		DS::Explode(7, V(0, 0, 0), c.m_fRange, 100.0f, VAND_DT_GUMMI, true);
		ASSERT_EQ(pxTarget->m_axDamage.size(), c.m_bHit ? 1u : 0u) << c.m_szCase;
		if (c.m_bHit)
		{
			const Vand_Msg_Damage& rx = pxTarget->m_axDamage[0];
			EXPECT_NEAR(f32(rx.m_fDamage), c.m_fDamage, 0.05f) << c.m_szCase;
			const V xDirection = rx.m_xDirection.Get();
			EXPECT_NEAR(xDirection.x, c.m_xDirection.x, 1e-5f) << c.m_szCase;
			EXPECT_NEAR(xDirection.y, c.m_xDirection.y, 1e-5f) << c.m_szCase;
			EXPECT_NEAR(xDirection.z, c.m_xDirection.z, 1e-5f) << c.m_szCase;
			EXPECT_EQ(u32(rx.m_uFlags), Vand_Msg_Damage::kuPush) << c.m_szCase;
			EXPECT_EQ(u32(rx.m_eType), u32(VAND_DT_GUMMI));
			EXPECT_EQ(u32(rx.m_uSourceEntity), 7u);
			EXPECT_EQ(s32(rx.m_iHitLocation), 0);
			EXPECT_EQ(u32(rx.m_uHitAttachment), 0u);
			EXPECT_EQ(rx.m_xPosition.Get(), V(0, 0, 0));
		}
		pxTarget->SetAsDestroyed();
	}
}

// The explosion's box is in the target's frame: a turned target is measured along its own axes and
// the direction comes back in world space.
TEST_F(Vand_DamageRules, AnExplosionMeasuresATurnedTargetInItsOwnFrame)
{
	Object* pxTarget = Target(120, V(0, 0, 3));
	pxTarget->SetOrientation(Kelvo_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0)); // a quarter turn about Y
	DS::Explode(999, V(0, 0, 0), 10.0f, 50.0f, VAND_DT_EXPLOSIVE, false);
	ASSERT_EQ(pxTarget->m_axDamage.size(), 1u);
	const V xDirection = pxTarget->m_axDamage[0].m_xDirection.Get();
	EXPECT_NEAR(xDirection.x, 0.0f, 1e-5f);
	EXPECT_NEAR(xDirection.y, 0.0f, 1e-5f);
	EXPECT_NEAR(xDirection.z, 2.5f, 1e-5f);
	EXPECT_EQ(u32(pxTarget->m_axDamage[0].m_uSourceEntity), 999u);
}

// Explosions test no health or destructibility: the dead and the indestructible still get the message
// (their own handlers ignore it), and the push flag gives a hurt object its impulse.
TEST_F(Vand_DamageRules, AnExplosionReachesTheDeadAndTheIndestructibleAndPushes)
{
	Object* pxDead = Target(130, V(0, 0, 2));
	pxDead->m_fHealth = 0.0f;
	Object* pxSolid = Target(131, V(0, 0, -2));
	pxSolid->SetUpHealth(100.0f, 100.0f, false);
	Object* pxLive = Target(132, V(2, 0, 0));
	DS::Explode(999, V(0, 0, 0), 3.0f, 40.0f, VAND_DT_EXPLOSIVE, true);
	EXPECT_EQ(pxDead->m_axDamage.size(), 1u);
	EXPECT_EQ(pxSolid->m_axDamage.size(), 1u);
	EXPECT_EQ(pxSolid->m_fHealth, 100.0f);
	ASSERT_EQ(pxLive->m_axDamage.size(), 1u);
	const f32 fDamage = pxLive->m_axDamage[0].m_fDamage;
	EXPECT_NEAR(pxLive->m_fHealth, 100.0f - fDamage, 1e-4f);
	ASSERT_EQ(pxLive->m_axImpulses.size(), 1u);
	EXPECT_NEAR(pxLive->m_axImpulses[0].m_xVector.Get().x, 0.15f * fDamage, 1e-3f)
		<< "0.15 x damage along the unit direction";
}

// Without bIgnoreSource the attacker and its friends are hurt too; with it the attacker and the sides
// it is peaceful to are spared, the neutral ones not. Downed and switched-off actors are never hit.
TEST_F(Vand_DamageRules, AnExplosionSparesTheAttackerAndItsFriendsOnlyWhenAsked)
{
	Actor* pxAttacker = MakeActor(140, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 0));
	Actor* pxFriend = MakeActor(141, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(2, 0, 0));
	Actor* pxNeutral = MakeActor(142, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(-2, 0, 0));
	Actor* pxEnemy = MakeActor(143, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 2));
	Actor* pxDowned = MakeActor(144, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, -2));
	Actor* pxOff = MakeActor(145, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(2, 0, 2));
	pxFriend->m_eAllegiance = 1;
	pxNeutral->m_eAllegiance = 2;
	pxEnemy->m_eAllegiance = 3;
	pxAttacker->m_eAllegiance = 1;
	pxAttacker->m_aeAllegianceReaction[1] = VAND_ALLEGIANCE_REACTION_PEACEFUL;
	pxAttacker->m_aeAllegianceReaction[2] = VAND_ALLEGIANCE_REACTION_NEUTRAL;
	pxAttacker->m_aeAllegianceReaction[3] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	pxDowned->SetActorFlag(Actor::kuIsDazed, true);
	pxOff->SetChunkedFlag(Actor::kuIsActive, false);
	Actor* apxAll[] = {pxAttacker, pxFriend, pxNeutral, pxEnemy, pxDowned, pxOff};
	const struct
	{
		bool m_bIgnoreSource;
		bool m_abHurt[6];
	} axCases[] = {
		{false, {true, true, true, true, false, false}},
		{true, {false, false, true, true, false, false}},
	};
	for (const auto& c : axCases)
	{
		for (Actor* pxActor : apxAll)
			pxActor->m_fHealth = 100.0f;
		DS::Explode(140, V(0, 0, 0), 6.0f, 10.0f, VAND_DT_EXPLOSIVE, c.m_bIgnoreSource);
		for (int i = 0; i < 6; ++i)
			EXPECT_EQ(apxAll[i]->m_fHealth < 100.0f, c.m_abHurt[i]) << "actor " << i << " ignore " << c.m_bIgnoreSource;
	}
}

// A swing's list of 16 that is already full keeps counting hits without listing them, so the targets
// not listed are hit again by the next call.
TEST_F(Vand_DamageRules, AFullVictimListOfSixteenCountsButDoesNotList)
{
	Object* pxTarget = Target(150, V(0, 0, 1.5f));
	u32 auList[16];
	for (u32 i = 0; i < 16; ++i)
		auList[i] = 300 + i;
	s32 iCount = 16;
	for (int iCall = 1; iCall <= 2; ++iCall)
	{
		DS::Fan(999, V(0, 0, 0), 3, 2, 0, 0.5f, 10, VAND_DT_NORMAL, kuBoth, true, &iCount, auList, 16);
		EXPECT_EQ(iCount, 16 + iCall);
		EXPECT_EQ(pxTarget->m_axDamage.size(), size_t(iCall)) << "hit again: never listed";
		for (u32 i = 0; i < 16; ++i)
			EXPECT_EQ(auList[i], 300 + i);
	}
}

// With the message pool exhausted the hit's damage is lost, yet the target still counts as hit.
TEST_F(Vand_DamageRules, AnExhaustedMessagePoolLosesTheDamageButCountsTheHit)
{
	Object* pxTarget = Target(160, V(0, 0, 1.5f));
	s32 iCount = 0;
	{
		const Vand_ExhaustedMessagePool xPool;
		EXPECT_TRUE(Single(160, 3, 2, 0.5f));
		DS::Fan(999, V(0, 0, 0), 3, 2, 0, 0.5f, 10, VAND_DT_NORMAL, kuBoth, true, &iCount, nullptr, 0);
		DS::Explode(999, V(0, 0, 0), 3, 10, VAND_DT_NORMAL, false);
		DS::DealDamage(999, 160, V(0, 0, 1), 10, VAND_DT_NORMAL, 0, 0, V(0, 0, 0), 0);
	}
	EXPECT_EQ(iCount, 1);
	EXPECT_TRUE(pxTarget->m_axDamage.empty());
	EXPECT_EQ(pxTarget->m_fHealth, 100.0f);
}
