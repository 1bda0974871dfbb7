// The moves a non-player character's server orders through its client update: the animation it names
// with the play-once (0x80) or play-until-cleared (0x100) flag, and the mob's attack (0x20) and build
// (0x40) with the carried items' animations.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_MobAttack.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_MobBuild.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Play_Anim.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_NPCMoveTest.h"

namespace
{
class Vand_NPCOrders : public Vand_NPCMoveTest
{
};
} // namespace

// The order starts from idle with either flag and an animation named, and plays the named animation.
// Once (0x80, winning over 0x100) it ends with its half-second clip; until cleared it runs on past the
// clip until the name goes; with the flags gone it ends at once. Its end spends the order. Without a
// flag, without a name, or for an owner that is no NPC, nothing starts.
TEST_F(Vand_NPCOrders, PlaysTheNamedAnimationOnceOrUntilCleared)
{
	NPCOwner* pxNPC = MakeNPC();
	auto* pxPlay = new Vand_NPC_Move_Play_Anim(&pxNPC->Moves());
	pxNPC->Moves().AddInitialMove(pxPlay);
	const u32 uClip = Clip(30);
	const struct
	{
		const char* m_szWhat;
		u32 m_uFlags;
		u32 m_uAnim;
		bool m_bStarts;
		int m_iFramesToEnd; // 0: ends only when the name goes
	} axCases[] = {
		{"once", 0x80, uClip, true, 6},
		{"once and until cleared", 0x180, uClip, true, 6},
		{"until cleared", 0x100, uClip, true, 0},
		{"other flags", 0x7F, uClip, false, 0},
		{"no name", 0x80, 0, false, 0},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szWhat);
		pxNPC->Moves().AbortCurrentMove(true);
		pxNPC->m_uCodeAnimFlags = rxCase.m_uFlags;
		pxNPC->m_uAnimToPlay = rxCase.m_uAnim;
		NPCFrames(*pxNPC, 1);
		if (!rxCase.m_bStarts)
		{
			EXPECT_STREQ(NPCCurrent(*pxNPC), "-");
			continue;
		}
		ASSERT_STREQ(NPCCurrent(*pxNPC), "Vand_NPC_Move_Play_Anim");
		EXPECT_EQ(pxPlay->m_uAnimID, uClip);
		ASSERT_NE(pxNPC->GetCurrentAnimationController(), nullptr);
		EXPECT_EQ(pxNPC->GetCurrentAnimationController()->m_uAnimationHash, uClip);
		if (rxCase.m_iFramesToEnd)
		{
			NPCFrames(*pxNPC, rxCase.m_iFramesToEnd - 2);
			EXPECT_STREQ(NPCCurrent(*pxNPC), "Vand_NPC_Move_Play_Anim") << "the clip plays";
			NPCFrames(*pxNPC, 2);
		}
		else
		{
			NPCFrames(*pxNPC, 10);
			EXPECT_STREQ(NPCCurrent(*pxNPC), "Vand_NPC_Move_Play_Anim") << "past the clip's end";
			pxNPC->m_uAnimToPlay = 0;
			NPCFrames(*pxNPC, 1);
		}
		EXPECT_STREQ(NPCCurrent(*pxNPC), "-");
		EXPECT_EQ(pxNPC->m_uAnimToPlay, 0u) << "the order is spent";
	}

	pxNPC->m_uCodeAnimFlags = 0x100;
	pxNPC->m_uAnimToPlay = uClip;
	NPCFrames(*pxNPC, 1);
	ASSERT_STREQ(NPCCurrent(*pxNPC), "Vand_NPC_Move_Play_Anim");
	pxNPC->m_uCodeAnimFlags = 0;
	EXPECT_TRUE(pxPlay->HasFinished()) << "no flag left";

	Owner* pxPlain = MakeOwner(true, kuOwner + 1);
	pxPlain->m_uCodeAnimFlags = 0x80;
	auto* pxNotAnNPC = new Vand_NPC_Move_Play_Anim(&pxPlain->Moves());
	EXPECT_FALSE(pxNotAnNPC->ShouldStart(nullptr));
	Vand_NPC_Move_Play_Anim xLone(nullptr);
	EXPECT_FALSE(xLone.ShouldStart(nullptr));
	EXPECT_TRUE(xLone.HasFinished());
}

// The attack takes the ranged weapon's animation (111 for a gun, 110 for a rock) when it attacks at
// range, else the hand weapon's (77 for a weapon of no kind): in the mob as the ranged request says,
// outside it whenever there is a ranged weapon. The build takes the tool's (82 for a saw, else 81).
// Each needs its code flag and an NPC owner.
TEST_F(Vand_NPCOrders, MobAttackAndBuildTakeTheCarriedItemsAnimation)
{
	NPCOwner* pxNPC = MakeNPC();
	auto* pxAttack = new Vand_NPC_Move_MobAttack(&pxNPC->Moves());
	auto* pxBuild = new Vand_NPC_Move_MobBuild(&pxNPC->Moves());
	constexpr u32 kuGun = 0x0033375Fu, kuRock = 0xC97840A1u, kuSaw = 0x0001BBE9u, kuHammer = 0xB7021AC6u;
	const struct
	{
		const char* m_szWhat;
		Vand_Move* m_pxMove;
		u32 m_uCodeFlags;
		bool m_bInMob, m_bRangedRequested;
		u32 m_uRanged, m_uTool;
		u32 m_uAnim; // 0: does not start
	} axCases[] = {
		{"outside the mob, a gun, no request", pxAttack, 0x20, false, false, kuGun, 0, 111},
		{"outside the mob, unarmed at range, request", pxAttack, 0x20, false, true, 0, 0, 77},
		{"in the mob, a rock, request", pxAttack, 0x20, true, true, kuRock, 0, 110},
		{"in the mob, a gun, no request", pxAttack, 0x20, true, false, kuGun, 0, 77},
		{"no attack flag", pxAttack, 0x40 | 0x10, false, false, kuGun, 0, 0},
		{"build with a saw", pxBuild, 0x40, true, false, 0, kuSaw, 82},
		{"build with a hammer", pxBuild, 0x60, true, false, 0, kuHammer, 81},
		{"no build flag", pxBuild, 0x20, true, false, 0, kuSaw, 0},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szWhat);
		pxNPC->m_uCodeAnimFlags = rxCase.m_uCodeFlags;
		pxNPC->SetActorFlag(Vand_ClientEntity_Actor::kuIsInMob, rxCase.m_bInMob);
		pxNPC->m_uNPCFlags = rxCase.m_bRangedRequested ? Vand_ClientActor_NPC::kuMobRangedAttackRequested : 0;
		pxNPC->m_uRangedWeapon = rxCase.m_uRanged;
		pxNPC->m_uTool = rxCase.m_uTool;
		rxCase.m_pxMove->m_uAnimID = Vand_Move::kuNoAnim;
		EXPECT_EQ(rxCase.m_pxMove->ShouldStart(nullptr), rxCase.m_uAnim != 0);
		EXPECT_EQ(rxCase.m_pxMove->m_uAnimID, rxCase.m_uAnim ? rxCase.m_uAnim : Vand_Move::kuNoAnim);
	}

	// From idle, as the NPC's initial moves.
	pxNPC->Moves().AddInitialMove(pxBuild);
	pxNPC->Moves().AddInitialMove(pxAttack);
	pxNPC->m_uCodeAnimFlags = 0x20;
	pxNPC->m_uRangedWeapon = kuGun;
	pxNPC->SetActorFlag(Vand_ClientEntity_Actor::kuIsInMob, false);
	NPCFrames(*pxNPC, 1);
	EXPECT_STREQ(NPCCurrent(*pxNPC), "Vand_NPC_Move_MobAttack");

	Owner* pxPlain = MakeOwner(true, kuOwner + 1);
	pxPlain->m_uCodeAnimFlags = 0x60;
	EXPECT_FALSE((new Vand_NPC_Move_MobAttack(&pxPlain->Moves()))->ShouldStart(nullptr));
	EXPECT_FALSE((new Vand_NPC_Move_MobBuild(&pxPlain->Moves()))->ShouldStart(nullptr));
}
