// The damage rules: the damage message a blow sends, and the fan's reach measured to the target's
// box, its cone, the sides it spares, line of sight for single targets, blocking, and the hit list.
#include <cmath>
#include <memory>

#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"

namespace
{
typedef Vand_ServerEntity_Actor Actor;
typedef Vand_PhysicalObjectTest_Object Object;
typedef Kelvo_Vector_3 V;
typedef Vand_Damage_System DS;

constexpr f32 kfPi = 3.14159274f;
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
		{"behind, half angle pi", V(0, 0, -2), 3.0f, 2.0f, kfPi, true},
		{"beside, half angle pi", V(2, 0, 0), 3.0f, 2.0f, kfPi, true},
		{"top 1 m above, height 2", V(0, -1.5f, 1.5f), 3.0f, 2.0f, 0.5f, false},
		{"top 0.9 m above, height 2", V(0, -1.4f, 1.5f), 3.0f, 2.0f, 0.5f, true},
		{"inside the box, 89 degrees", V(0, 0, 0.2f), 3.0f, 2.0f, 1.553f, false},
		{"inside the box, 90 degrees", V(0, 0, 0.2f), 3.0f, 2.0f, kfPi / 2, true},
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
	EXPECT_FALSE(Single(61, 3, 2, kfPi));
	EXPECT_FALSE(Single(62, 3, 2, kfPi));
	EXPECT_FALSE(Single(99, 3, 2, kfPi)) << "no such target";

	Actor* pxAttacker = MakeActor(70, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 0));
	Actor* pxVictim = MakeActor(71, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 1.5f));
	EXPECT_FALSE(DS::FanSingleTarget(70, 70, V(0, -1, 0), 3, 2, 0, kfPi, 10, VAND_DT_NORMAL, kuBoth, true, false))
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
	DS::Fan(999, V(0, 0, 0), 3, 2, 0, kfPi, 10, VAND_DT_NORMAL, kuBoth, true, &iCount, auList, 3);
	EXPECT_EQ(iCount, 4) << "three new hits counted";
	EXPECT_EQ(apxTargets[1]->m_fHealth, 100.0f) << "listed: passed over";
	EXPECT_EQ(apxTargets[0]->m_fHealth, 90.0f);
	EXPECT_NE(auList[1], 999u);
	EXPECT_NE(auList[2], 999u);
	DS::Fan(999, V(0, 0, 0), 3, 2, 0, kfPi, 10, VAND_DT_NORMAL, kuBoth, true, &iCount, auList, 3);
	EXPECT_EQ(iCount, 5) << "the one not listed is hit again";
	s32 iLoose = 0;
	DS::Fan(999, V(0, 0, 0), 3, 2, 0, kfPi, 10, VAND_DT_NORMAL, kuBoth, true, &iLoose, nullptr, 0);
	EXPECT_EQ(iLoose, 4) << "a count without a list";
	DS::Fan(999, V(0, 0, 0), 3, 2, 0, kfPi, 10, VAND_DT_NORMAL, kuBoth, true, nullptr, nullptr, 0);
}

// A single target behind a static object is hidden; within 0.1 m no ray is cast.
TEST_F(Vand_DamageRules, ASingleTargetNeedsALineOfSightBeyondATenthOfAMetre)
{
	Object* pxTarget = Target(90, V(0, 0, 2.5f));
	auto pxWall = std::make_unique<Vand_ServerEntity_PhysicsObject>(0); // classification 0: the test's to free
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
