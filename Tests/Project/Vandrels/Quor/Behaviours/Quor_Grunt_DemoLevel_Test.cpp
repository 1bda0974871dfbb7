// The demo level's enemy (4610) over a run of the level played in process, as the executable starts
// it, driven by one of the disc's input scripts: its grunt manager (the blueprint's behaviour manager)
// guards its zone until it notices Tovik (2000), then walks up to him along the waypoints and strikes
// with its club.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_BehaviourManager_Grunt.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Melee.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
typedef Quor_Project_BehaviourManager_Grunt Grunt;
typedef Quor_Project_Behaviour_Melee Melee;
typedef Quor_Project_Behaviour_Shared_GetToPosition GetTo;
constexpr u32 kuEnemy = 4610;
constexpr u32 kuTovik = 2000;
// The frames pinned: from the level's start until after the script switches to Jorv (frame 560).
constexpr int kiFrames = 600;

// Appends "value x count" runs: one entry for each change, so the pinned text reads as the timeline.
void AppendRun(std::string& rxOut, const std::string& rxValue, std::string& rxLast, int& riCount)
{
	if (rxValue == rxLast)
	{
		++riCount;
		return;
	}
	if (riCount)
		rxOut += rxLast + "x" + std::to_string(riCount) + " ";
	rxLast = rxValue;
	riCount = 1;
}

class Quor_GruntDemoLevel : public Vand_Game_CoreTest
{
protected:
	Test_LeaveOutDraws m_xLeftOut;

	Quor_GruntDemoLevel()
	{
		Test_UseDemoLevel(m_xDisc);
		Kelvo_Random::Initialise();
		Kelvo_Timers::HandlePrimaryTimer();
		StartLevel();
		Kelvo_Timers::HandlePrimaryTimer();
	}
	~Quor_GruntDemoLevel() override { EndLevel(); }

	// What the enemy did over a run: its manager's state and its melee child's (one entry a frame,
	// as "value x count" runs), the waypoints its walk-up heads for, and the frames of its strikes
	// (the melee timer restarting as it starts an attack).
	struct Record
	{
		std::string m_xStates, m_xRoute;
		std::vector<int> m_aiStrikes;
	};
	Record Play(const std::string& rxScript, int iFrames)
	{
		Record xRecord;
		EXPECT_EQ("", m_xDisc.LoadLog());
		UseInputScript(rxScript);
		Vand_ServerActor_NPC* pxNPC = Vand_ServerActor_NPC::s_xList.Find(kuEnemy);
		Quor_Behaviour* pxTop = pxNPC && pxNPC->m_pxBrain ? pxNPC->m_pxBrain->m_pxFirstBehaviour : nullptr;
		if (!pxTop || pxTop->GetType() != Grunt::TYPE)
		{
			ADD_FAILURE() << "the enemy's brain has no grunt manager";
			return xRecord;
		}
		const Grunt& rxGrunt = *static_cast<Grunt*>(pxTop);
		std::string xLastState, xLastWaypoint;
		int iStateCount = 0, iRouteCount = 0;
		bool bWasStriking = false;
		for (int iFrame = 0; iFrame < iFrames; ++iFrame)
		{
			Frame();
			std::string xState = std::to_string(rxGrunt.m_eState);
			const Quor_Behaviour* pxChild = rxGrunt.m_pxChild;
			bool bStriking = false;
			if (pxChild && pxChild->GetType() == Melee::TYPE)
			{
				const Melee& rxMelee = *static_cast<const Melee*>(pxChild);
				EXPECT_EQ(rxMelee.m_uTargetThreatGuid, kuTovik) << "frame " << iFrame;
				xState += "/" + std::to_string(rxMelee.m_eState);
				bStriking = (rxMelee.m_uFlags & Melee::kuIsAttacking) && rxMelee.m_fMeleeTimer == 0.0f &&
							rxMelee.m_fAttackingTimer == 0.0f;
				if (rxMelee.m_pxChild && rxMelee.m_pxChild->GetType() == GetTo::TYPE)
				{
					const GetTo& rxGetTo = *static_cast<const GetTo*>(rxMelee.m_pxChild);
					AppendRun(xRecord.m_xRoute,
							  std::to_string(rxGetTo.m_usCurrentWaypoint) + ">" + std::to_string(rxGetTo.m_usDestWaypoint),
							  xLastWaypoint, iRouteCount);
				}
			}
			if (bStriking && !bWasStriking)
				xRecord.m_aiStrikes.push_back(iFrame);
			bWasStriking = bStriking;
			AppendRun(xRecord.m_xStates, xState, xLastState, iStateCount);
		}
		AppendRun(xRecord.m_xStates, "", xLastState, iStateCount);
		AppendRun(xRecord.m_xRoute, "", xLastWaypoint, iRouteCount);
		return xRecord;
	}
};
} // namespace

// Every frame of the demo script's run: the manager's state, its melee child's state, the waypoints its
// walk-up heads for, and the frames at which it strikes. The run guards, turns to investigate what it
// sees, finds Tovik, walks up along the ring and strikes him with its club; when he strafes out of
// reach it walks after him until it is 2 m out of its zone (the blueprint's guard zone distance),
// where it forgets him and guards again.
TEST_F(Quor_GruntDemoLevel, DemoScriptStatesWaypointsAndPunchesArePinned)
{
	const std::string xScript = Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/Input/demo.txt");
	ASSERT_NE(xScript, "");
	const Record xRecord = Play(xScript, kiFrames);
	const std::string& xStates = xRecord.m_xStates;
	const std::string& xRoute = xRecord.m_xRoute;
	const std::vector<int>& xStrikes = xRecord.m_aiStrikes;
	Vand_ServerActor_NPC* pxNPC = Vand_ServerActor_NPC::s_xList.Find(kuEnemy);
	ASSERT_NE(pxNPC, nullptr);
	// One entry a frame: the manager's state (0 unset, 2 guarding, 3 investigating, 4 found target,
	// 6 melee attacking) and the melee child's (0 unset, 1 walking up, 2 striking). The first frame's
	// update sets the manager guarding; the brain thinks every 0.1 s, so a state lasts six frames or more.
	EXPECT_EQ(xStates, "0x1 2x211 3x36 4x6 6/0x6 6/1x54 6/2x72 6/0x6 6/1x46 6/0x7 0x7 2x148 ");
	// The walk-up heads for the ring's third waypoint, then its second, then the one before the ramp's
	// foot where Tovik stops (the destination throughout); the walk after him stays within that one.
	EXPECT_EQ(xRoute, "2>10x25 1>10x29 10>10x46 ");
	EXPECT_EQ(xStrikes, (std::vector<int>{374}));
	// Back within 2 m of its zone (a sphere of 4 m round (-7, 0, 5)).
	EXPECT_LT((pxNPC->GetPosition() - Kelvo_Vector_3(-7.0f, 0.0f, 5.0f)).Magnitude(), 6.0f);
}

// The AI debug script's run ("Input/ai_debug.txt"): in the executable its first 96 frames step through
// the debug-variable menu, which holds the remote's buttons; here, without the menu, those lines are
// left out, and from frame 100 Tovik walks forward and right, bears left into the zone's east side
// towards the enemy's guard point (the camera, which the stick follows, turned a little left on the
// way) and stands still 4 m from it. Every frame (the brain thinks
// each 0.1 s tick, six frames): the manager guarding, investigating once it sees him, finding him and
// attacking, its melee child walking up and striking, the walk-up's waypoints and the strikes' frames.
TEST_F(Quor_GruntDemoLevel, AIDebugScriptStatesWaypointsAndPunchesArePinned)
{
	const std::string xFile = Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/Input/ai_debug.txt");
	ASSERT_NE(xFile, "");
	std::string xScript;
	for (size_t uAt = 0; uAt < xFile.size();)
	{
		const size_t uEnd = std::min(xFile.find('\n', uAt), xFile.size());
		const std::string xLine = xFile.substr(uAt, uEnd - uAt);
		uAt = uEnd + 1;
		if (xLine.empty() || xLine[0] == '#' || std::atoi(xLine.c_str()) == 0 || std::atoi(xLine.c_str()) >= 100)
			xScript += xLine + "\n";
	}
	const Record xRecord = Play(xScript, 480);
	// Guarding until Tovik, coming to a stop in its view as it reaches its guard point (frame 260), is
	// seen; investigating for 0.6 s; found; walking up along the ring (its waypoints 2 and 1, towards 0,
	// the one by Tovik) for 0.7 s, then striking once ready for the fire delay (1 s) and facing him, and
	// again a second later.
	EXPECT_EQ(xRecord.m_xStates, "0x1 2x259 3x36 4x6 6/0x6 6/1x42 6/2x130 ");
	EXPECT_EQ(xRecord.m_xRoute, "2>0x22 1>0x20 ");
	EXPECT_EQ(xRecord.m_aiStrikes, (std::vector<int>{410, 473}));
}
