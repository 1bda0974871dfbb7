// The moves a non-player character's server orders through its client update: the animation it names
// with the play-once (0x80) or play-until-cleared (0x100) flag.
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
