// The punch of a non-player character's twin over the real demo level, played in process: the guard
// (4610) patrols, its twin walking by the walk its brain's code flags ask for. A punch request its
// brain makes on the server reaches the twin in one client update and starts the twin's punch move
// from idle, which plays the walker table's punch (entry 30) once and takes the request; the walk does
// not cut it short and comes back after it, and nothing punches again until the brain asks again.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Punch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_DemoLevel.h"

namespace
{
typedef Vand_ClientActor_NPC ClientActorNPCPunchTwin;
constexpr u32 kuGuard = 4610;

class Vand_NPCPunch : public Vand_Game_CoreTest
{
protected:
	Test_LeaveOutDraws m_xLeftOut;

	Vand_NPCPunch()
	{
		Test_UseDemoLevel(m_xDisc);
		Kelvo_Random::Initialise();
		Kelvo_Timers::HandlePrimaryTimer();
		StartLevel();
		Kelvo_Timers::HandlePrimaryTimer();
	}
	~Vand_NPCPunch() override { EndLevel(); }

	// The frames run, counting the punches the twin starts (its current animation becoming the punch,
	// which every punch controller is named by) and the frames its current animation is the punch.
	void Run(u32 uFrames)
	{
		for (u32 i = 0; i < uFrames; ++i)
		{
			Frame();
			const ClientActorNPCPunchTwin* pxTwin = ClientActorNPCPunchTwin::FindNPC(kuGuard);
			const Kelvo_AnimationController_Animation* pxCurrent = pxTwin ? pxTwin->GetCurrentAnimationController() : nullptr;
			const bool bPunching = pxCurrent && pxCurrent->m_uAnimationHash == m_uPunchHash && !pxCurrent->IsFinished();
			m_uPunchFrames += bPunching;
			m_uPunches += bPunching && !m_bWasPunching;
			m_bWasPunching = bPunching;
		}
	}

	u32 m_uPunchHash = 0;
	u32 m_uPunches = 0, m_uPunchFrames = 0;
	bool m_bWasPunching = false;
};
} // namespace

// Asked once, the twin punches once; asked again two seconds later, once more. The server's request
// goes out in one update and is cleared after it; the twin's move takes its copy.
TEST_F(Vand_NPCPunch, EachPunchTheBrainAsksForPlaysTheTablesPunchOnce)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	Vand_ServerActor_NPC* pxGuard = Vand_ServerActor_NPC::s_xList.Find(kuGuard);
	ASSERT_NE(pxGuard, nullptr);
	Run(60); // the patrol under way: the twin walks
	const ClientActorNPCPunchTwin* pxTwin = ClientActorNPCPunchTwin::FindNPC(kuGuard);
	ASSERT_NE(pxTwin, nullptr);
	ASSERT_NE(pxTwin->m_pxAnimTable, nullptr);
	m_uPunchHash = pxTwin->m_pxAnimTable->GetAnimationHash(0, Vand_NPC_Move_Punch::kuAnim, 0);
	ASSERT_NE(m_uPunchHash, 0u);
	const Kelvo_AnimationController_Animation* pxWalking = pxTwin->GetCurrentAnimationController();
	ASSERT_NE(pxWalking, nullptr);
	const u32 uWalk = pxWalking->m_uAnimationHash;
	ASSERT_NE(uWalk, m_uPunchHash);

	for (int iAsked = 1; iAsked <= 2; ++iAsked)
	{
		pxGuard->RequestPunch(true);
		Run(2);
		EXPECT_FALSE(pxGuard->m_uActorFlags & Vand_ServerActor_NPC::kuPunchRequested) << "sent once";
		EXPECT_FALSE(pxTwin->IsPunchRequested()) << "taken by the move";
		Run(58);
		EXPECT_EQ(m_uPunches, u32(iAsked)) << "asked " << iAsked << " times";
		if (iAsked == 1)
		{
			// Two seconds in, the guard still on its way to its first point.
			ASSERT_NE(pxTwin->GetCurrentAnimationController(), nullptr);
			EXPECT_EQ(pxTwin->GetCurrentAnimationController()->m_uAnimationHash, uWalk) << "walking again";
		}
	}
	// The clip's 0.4 s, whole each time (the walk's code flag, set every frame, waits for it).
	EXPECT_GE(m_uPunchFrames, 2u * 22u);
	EXPECT_LE(m_uPunchFrames, 2u * 26u);
	Run(120);
	EXPECT_EQ(m_uPunches, 2u) << "no punch unasked";
}
