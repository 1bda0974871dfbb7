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
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_BehaviourManager_Grunt.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Melee.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Hearing.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"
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
constexpr u32 kuSecondEnemy = 4611;
constexpr u32 kuTovik = 2000;
// The frames pinned: from the level's start until after the script switches to Jorv (frame 615).
constexpr int kiFrames = 655;

// A debug script's lines without those of its first 100 frames, which in the executable step through
// the debug-variable menu (holding the remote's buttons) and here, without the menu, would press them
// in the game; the script's "on" line at frame 0 stays.
std::string WithoutMenuLines(const std::string& rxFile)
{
	std::string xScript;
	for (size_t uAt = 0; uAt < rxFile.size();)
	{
		const size_t uEnd = std::min(rxFile.find('\n', uAt), rxFile.size());
		const std::string xLine = rxFile.substr(uAt, uEnd - uAt);
		uAt = uEnd + 1;
		if (xLine.empty() || xLine[0] == '#' || std::atoi(xLine.c_str()) == 0 || std::atoi(xLine.c_str()) >= 100)
			xScript += xLine + "\n";
	}
	return xScript;
}

// Appends "value x count" runs: one entry for each change, so the pinned text reads as the timeline.
void AppendRun_GruntDemoLevel(std::string& rxOut, const std::string& rxValue, std::string& rxLast, int& riCount)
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

	// What an enemy did over a run: its manager's state and its melee child's (one entry a frame,
	// as "value x count" runs), the waypoints its walk-up heads for, and the frames of its strikes
	// (the melee timer restarting as it starts an attack).
	struct Record
	{
		std::string m_xStates, m_xRoute;
		std::vector<int> m_aiStrikes;
		// The run's bookkeeping.
		std::string m_xLastState, m_xLastWaypoint;
		int m_iStateCount = 0, m_iRouteCount = 0;
		bool m_bWasStriking = false;
	};
	// One record for each of the enemies, all from the same run.
	std::vector<Record> Play(const std::string& rxScript, int iFrames, const std::vector<u32>& auEnemies = {kuEnemy})
	{
		std::vector<Record> axRecords(auEnemies.size());
		EXPECT_EQ("", m_xDisc.LoadLog());
		UseInputScript(rxScript);
		std::vector<const Grunt*> apxGrunts;
		for (const u32 uGuid : auEnemies)
		{
			Vand_ServerActor_NPC* pxNPC = Vand_ServerActor_NPC::s_xList.Find(uGuid);
			Quor_Behaviour* pxTop = pxNPC && pxNPC->m_pxBrain ? pxNPC->m_pxBrain->m_pxFirstBehaviour : nullptr;
			if (!pxTop || pxTop->GetType() != Grunt::TYPE)
			{
				ADD_FAILURE() << "enemy " << uGuid << "'s brain has no grunt manager";
				return axRecords;
			}
			apxGrunts.push_back(static_cast<Grunt*>(pxTop));
		}
		for (int iFrame = 0; iFrame < iFrames; ++iFrame)
		{
			Frame();
			for (size_t i = 0; i < apxGrunts.size(); ++i)
				Note(*apxGrunts[i], iFrame, axRecords[i]);
		}
		for (Record& rxRecord : axRecords)
		{
			AppendRun_GruntDemoLevel(rxRecord.m_xStates, "", rxRecord.m_xLastState, rxRecord.m_iStateCount);
			AppendRun_GruntDemoLevel(rxRecord.m_xRoute, "", rxRecord.m_xLastWaypoint, rxRecord.m_iRouteCount);
		}
		return axRecords;
	}

	static void Note(const Grunt& rxGrunt, int iFrame, Record& rxRecord)
	{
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
				AppendRun_GruntDemoLevel(rxRecord.m_xRoute,
						  std::to_string(rxGetTo.m_usCurrentWaypoint) + ">" + std::to_string(rxGetTo.m_usDestWaypoint),
						  rxRecord.m_xLastWaypoint, rxRecord.m_iRouteCount);
			}
		}
		if (bStriking && !rxRecord.m_bWasStriking)
			rxRecord.m_aiStrikes.push_back(iFrame);
		rxRecord.m_bWasStriking = bStriking;
		AppendRun_GruntDemoLevel(rxRecord.m_xStates, xState, rxRecord.m_xLastState, rxRecord.m_iStateCount);
	}
};
} // namespace

// Every frame of the demo script's run: the manager's state, its melee child's state, the waypoints its
// walk-up heads for, and the frames at which it strikes. On its first walk, from the zone's centre north
// to its first guard point, the guard steps round the second guard standing beside its way; Tovik, who
// has run north along the zone's east side, stands there for a second before he turns right, and the
// guard, at its point by then, turns to investigate what it sees, finds him, walks up along the ring
// and strikes him with its club, the blow landing as he strafes round the enemy he has locked; when he
// walks off out of reach it walks after him until it is 2 m out of its zone (the blueprint's guard zone
// distance), where it forgets him and guards again. The second guard, whose zone he never enters,
// guards throughout.
TEST_F(Quor_GruntDemoLevel, DemoScriptStatesWaypointsAndPunchesArePinned)
{
	const std::string xScript = Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/Input/demo.txt");
	ASSERT_NE(xScript, "");
	const Vand_ServerEntity_Player* pxTovik = Vand_ServerEntity_Player::FindPlayer(kuTovik);
	ASSERT_NE(pxTovik, nullptr);
	const f32 fHealthBefore = pxTovik->m_fHealth;
	const std::vector<Record> axRecords = Play(xScript, kiFrames, {kuEnemy, kuSecondEnemy});
	ASSERT_EQ(axRecords.size(), 2u);
	const Record& rxRecord = axRecords[0];
	// One entry a frame: the manager's state (0 unset, 2 guarding, 3 investigating, 4 found target,
	// 6 melee attacking) and the melee child's (0 unset, 1 walking up, 2 striking). The brain thinks
	// every 0.1 s, so a state lasts six frames or more; the second guard's brain, the newer, thinks first.
	EXPECT_EQ(rxRecord.m_xStates, "0x2 2x246 3x36 4x6 6/0x6 6/1x66 6/2x76 6/0x7 6/1x49 6/2x7 0x7 2x147 ");
	// The walk-up heads for the ring's second waypoint, then for the one before the ramp's foot where
	// Tovik stands (the destination from then on); the walk after him stays within that one.
	EXPECT_EQ(rxRecord.m_xRoute, "2>1x32 1>1x10 1>10x59 10>10x14 ");
	EXPECT_EQ(rxRecord.m_aiStrikes, (std::vector<int>{424}));
	EXPECT_LT(Vand_ServerEntity_Player::FindPlayer(kuTovik)->m_fHealth, fHealthBefore) << "the club's blow landed";
	EXPECT_EQ(axRecords[1].m_xStates, "0x1 2x654 ");
	// Back within 2 m of its zone (a sphere of 4 m round (-7, 0, 5)).
	Vand_ServerActor_NPC* pxNPC = Vand_ServerActor_NPC::s_xList.Find(kuEnemy);
	ASSERT_NE(pxNPC, nullptr);
	EXPECT_LT((pxNPC->GetPosition() - Kelvo_Vector_3(-7.0f, 0.0f, 5.0f)).Magnitude(), 6.0f);
}

// Every frame of the fight script's run ("Input/fight.txt"), as above. The guard, on its patrol, sees
// Tovik standing in its zone and investigates; it finds him, walks up to him along the ring (its
// waypoints 2 and 1 towards 0, the one by him) and strikes him with its club at 424; when he runs off
// to the right and turns back it walks after him and stands ready to strike again as his punch and its
// combo kill it: the manager goes unset at its death. The second guard, whose zone he never enters,
// guards throughout.
TEST_F(Quor_GruntDemoLevel, FightScriptStatesWaypointsAndPunchesArePinned)
{
	const std::string xScript = Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/Input/fight.txt");
	ASSERT_NE(xScript, "");
	const std::vector<Record> axRecords = Play(xScript, 700, {kuEnemy, kuSecondEnemy});
	ASSERT_EQ(axRecords.size(), 2u);
	EXPECT_EQ(axRecords[0].m_xStates, "0x2 2x270 3x36 4x6 6/0x6 6/1x42 6/2x111 6/0x7 6/1x21 6/2x63 0x136 ");
	EXPECT_EQ(axRecords[0].m_xRoute, "2>0x26 1>0x33 0>0x4 ");
	EXPECT_EQ(axRecords[0].m_aiStrikes, (std::vector<int>{424}));
	EXPECT_EQ(axRecords[1].m_xStates, "0x1 2x699 ");
	Vand_ServerActor_NPC* pxNPC = Vand_ServerActor_NPC::s_xList.Find(kuEnemy);
	ASSERT_NE(pxNPC, nullptr);
	EXPECT_EQ(pxNPC->m_fHealth, 0.0f) << "killed";
}

// The AI debug script's run ("Input/ai_debug.txt"), without its menu lines: from frame 100 Tovik walks forward and right, bears left into the first guard's zone
// (the camera, which the stick follows, turned a little left on the way) and walks on north-west into
// the part of it that the second guard's zone overlaps, where he stands still. Every frame (the brains
// think each 0.1 s tick, six frames), for both guards: the manager's state and its melee child's, the
// walk-ups' waypoints and the strikes' frames.
TEST_F(Quor_GruntDemoLevel, AIDebugScriptStatesWaypointsAndPunchesArePinned)
{
	const std::string xScript = WithoutMenuLines(Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/Input/ai_debug.txt"));
	ASSERT_NE(xScript, "");
	const std::vector<Record> axRecords = Play(xScript, 600, {kuEnemy, kuSecondEnemy});
	ASSERT_EQ(axRecords.size(), 2u);
	const Record& rxFirst = axRecords[0];
	const Record& rxSecond = axRecords[1];
	// The first guard (4610) guards, stepping round the second on its patrol, until Tovik walks into
	// its view; it investigates, finds him, walks up to him (from the ring's waypoint 2 towards 0) and
	// strikes him with its club at 417 and 480, a fire delay (1 s) apart.
	EXPECT_EQ(rxFirst.m_xStates, "0x2 2x282 3x36 4x6 6/0x6 6/1x24 6/2x244 ");
	EXPECT_EQ(rxFirst.m_xRoute, "2>0x22 1>0x2 ");
	// The second (4611) guards, its back to him, until it hears his steps in its zone (which the first's
	// zone overlaps there); it investigates, finds him, walks up and stands ready beside the first. While
	// one strikes, the registry of targets being attacked holds the other back: the second strikes at
	// 543, between the first's blows, and the first, due again a second after 480, strikes only at 578.
	EXPECT_EQ(rxSecond.m_xStates, "0x1 2x403 3x41 4x7 6/0x7 6/1x21 6/2x120 ");
	EXPECT_EQ(rxSecond.m_xRoute, "2>1x21 ");
	EXPECT_EQ(rxFirst.m_aiStrikes, (std::vector<int>{417, 480, 578}));
	EXPECT_EQ(rxSecond.m_aiStrikes, (std::vector<int>{543}));
}

// The hearing script's run ("Input/hearing.txt"), without its menu lines: from frame 100 Tovik walks north clear of the second guard's zone,
// then bears left into it behind the guard, which stands at its point looking out north-west, and
// stands still 2 m behind it. The guard notices him by his footsteps alone: when it leaves its guarding
// it knows him by hearing and not by sight, he is behind it (outside its 90 degree view) and it has not
// moved from its point; by frame 380 it has turned round to face him.
TEST_F(Quor_GruntDemoLevel, TheSecondGuardTurnsRoundToTovikFootstepsBehindIt)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	const std::string xScript = WithoutMenuLines(Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/Input/hearing.txt"));
	ASSERT_NE(xScript, "");
	UseInputScript(xScript);
	Vand_ServerActor_NPC* pxGuard = Vand_ServerActor_NPC::s_xList.Find(kuSecondEnemy);
	ASSERT_NE(pxGuard, nullptr);
	ASSERT_NE(pxGuard->m_pxBrain, nullptr);
	ASSERT_NE(pxGuard->m_pxBrain->m_pxKnowledgeSystem, nullptr);
	Quor_Behaviour* pxTop = pxGuard->m_pxBrain->m_pxFirstBehaviour;
	ASSERT_TRUE(pxTop && pxTop->GetType() == Grunt::TYPE);
	const Grunt& rxGrunt = *static_cast<Grunt*>(pxTop);
	Quor_Project_Sense_Hearing& rxHearing = *pxGuard->m_pxBrain->m_pxKnowledgeSystem->m_pxProjectHearing;
	Quor_Project_Sense_Vision& rxVision = *pxGuard->m_pxBrain->m_pxKnowledgeSystem->m_pxProjectVision;
	const Kelvo_Vector_3 xPoint(-8.05f, 0.0f, 7.55f);
	const auto ToTovik = [&]() {
		const Vand_ServerEntity_Player* pxTovik = Vand_ServerEntity_Player::FindPlayer(kuTovik);
		Kelvo_Vector_3 xTo = pxTovik ? pxTovik->GetPosition() - pxGuard->GetPosition() : Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
		xTo.y = 0.0f;
		return xTo * (1.0f / std::max(xTo.Magnitude(), 0.001f));
	};
	int iEntered = -1, iNoticed = -1;
	for (int iFrame = 0; iFrame < 380; ++iFrame)
	{
		Frame();
		const Vand_ServerEntity_Player* pxTovik = Vand_ServerEntity_Player::FindPlayer(kuTovik);
		ASSERT_NE(pxTovik, nullptr);
		const Kelvo_Vector_3 xFromZone = pxTovik->GetPosition() - Kelvo_Vector_3(-8.0f, 0.0f, 7.6f);
		if (iEntered < 0 && xFromZone.x * xFromZone.x + xFromZone.z * xFromZone.z <= 2.6f * 2.6f)
			iEntered = iFrame;
		if (iNoticed >= 0 || rxGrunt.m_eState == Grunt::UNSET || rxGrunt.m_eState == Grunt::GUARDING)
			continue;
		iNoticed = iFrame;
		EXPECT_EQ(rxGrunt.m_eState, Grunt::INVESTIGATING);
		EXPECT_NE(rxHearing.GetThreatKnowledgeOnGuid(kuTovik), nullptr) << "heard";
		EXPECT_EQ(rxVision.GetThreatKnowledgeOnGuid(kuTovik), nullptr) << "not seen";
		const Kelvo_Vector_3 xFacing = pxGuard->GetOrientation().GetColumn3();
		EXPECT_LT(xFacing.x * ToTovik().x + xFacing.z * ToTovik().z, 0.0f) << "behind it";
		EXPECT_LT((pxGuard->GetPosition() - xPoint).Magnitude(), 0.3f) << "at its guard point";
	}
	ASSERT_GE(iEntered, 0) << "Tovik walks into the guard's zone (2.6 m round (-8, 0, 7.6))";
	EXPECT_GE(iNoticed, iEntered) << "not before he comes into its zone";
	EXPECT_LE(iNoticed, iEntered + 60) << "within a second of his first steps in it (a step each half second)";
	const Kelvo_Vector_3 xFacing = pxGuard->GetOrientation().GetColumn3();
	EXPECT_GT(xFacing.x * ToTovik().x + xFacing.z * ToTovik().z, 0.9f) << "turned round to face him";
}

