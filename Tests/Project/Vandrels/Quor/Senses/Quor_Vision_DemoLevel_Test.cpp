// The demo level's guard (4610) watching Tovik over the demo run played in process: the disc's script
// "Input/demo.txt" over the real Demo.wii, started as the executable starts it. The guard (the level's
// enemy) guards its zone (a sphere of 4 m round (-7, 0, 5)), sees 20 m and is hostile to the players;
// its behaviours are taken away and it is set down 3 m west and 2 m ahead of Tovik's start facing +Z,
// along his way, so that it stays there while the test watches its eyes. The level's waypoint graph is the disc's: a ring of
// eight waypoints round the guard zone and a spur to each start position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_System.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Text.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_GuardZone.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
constexpr u32 kuGuard = 4610;
constexpr u32 kuTovik = 2000;

class Quor_VisionDemoLevel : public Vand_Game_CoreTest
{
protected:
	Test_LeaveOutDraws m_xLeftOut;

	Quor_VisionDemoLevel()
	{
		Test_UseDemoLevel(m_xDisc);
		Kelvo_Random::Initialise();
		Kelvo_Timers::HandlePrimaryTimer();
		StartLevel();
		Kelvo_Timers::HandlePrimaryTimer();
	}
	~Quor_VisionDemoLevel() override
	{
		Quor_Project_Brain::s_bRenderAIGuids = false;
		Quor_Project_Brain::RenderDebugInfo();
		EndLevel();
	}
	// The texts the AI's drawing left in the last frame.
	static std::vector<std::string> Texts()
	{
		std::vector<std::string> axTexts;
		for (auto* pxNode = Vand_DebugInfo_System::s_xUnhashedInfoList.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
			if (const auto* pxText = dynamic_cast<const Vand_DebugInfo_Text*>(pxNode->m_pxObject))
				axTexts.push_back(pxText->m_szText);
		return axTexts;
	}
};

// Whether the guard can see the position by the rules of its eyes: within 20 m, inside its 90° view
// facing +Z, inside its guard zone.
bool InView(const Kelvo_Vector_3& xGuard, const Kelvo_Vector_3& xTovik)
{
	const Kelvo_Vector_3 xOffset = xTovik - xGuard;
	const bool bInZone = (xTovik - Kelvo_Vector_3(-7, 0, 5)).Magnitude() < 4.0f;
	return xOffset.Magnitude() <= 20.0f && xOffset.z >= 0.0f && std::fabs(xOffset.x) <= xOffset.z && bInZone;
}
} // namespace

// Tovik walks along +Z into the guard's view (in its zone and ahead of it), stands there for a second
// and leaves it as he turns east out of the zone (and stays out over the 7 s): the record appears at the first knowledge update
// after he came into view (at most 0.2 s), lives while he is seen and goes 2.0 s (to the next update)
// after he left; the guard says its sighted line once, on the first sight.
// Moved 70 m from Tovik, the guard gets no debug text; back near, it does.
TEST_F(Quor_VisionDemoLevel, TheGuardSeesTovikUntilTwoSecondsAfterHeLeavesItsView)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	const std::string xScript = Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/Input/demo.txt");
	ASSERT_NE(xScript, "");
	UseInputScript(xScript);
	Vand_ServerActor_NPC* pxGuard = Vand_ServerActor_NPC::s_xList.Find(kuGuard);
	ASSERT_NE(pxGuard, nullptr);
	ASSERT_NE(pxGuard->m_pxBrain, nullptr);
	pxGuard->m_pxBrain->DestroyAllBehaviours();
	pxGuard->TeleportTo(Kelvo_Vector_3(-8, 0, 2), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), true);
	Quor_Project_Sense_Vision& rxVision = *pxGuard->m_pxBrain->m_pxKnowledgeSystem->m_pxProjectVision;
	EXPECT_EQ(rxVision.m_fRange, 20.0f) << "the blueprint's";
	EXPECT_EQ(pxGuard->m_pxBrain->m_uCurrentGuardZone, 4600u);
	EXPECT_NEAR(pxGuard->GetOrientation().GetColumn3().z, 1.0f, 1e-5f);

	constexpr int kiFrames = 60 * 7;
	int iFirstInView = -1, iLastInView = -1, iAppeared = -1, iGone = -1, iSighted = -1;
	for (int iFrame = 0; iFrame < kiFrames; ++iFrame)
	{
		Frame();
		const Vand_ServerEntity_Player* pxTovik = Vand_ServerEntity_Player::FindPlayer(kuTovik);
		ASSERT_NE(pxTovik, nullptr);
		const bool bInView = InView(pxGuard->GetPosition(), pxTovik->GetPosition());
		const bool bKnown = rxVision.GetThreatKnowledgeOnGuid(kuTovik) != nullptr;
		if (bInView && iFirstInView < 0)
			iFirstInView = iFrame;
		if (bInView)
		{
			ASSERT_TRUE(iLastInView < 0 || iLastInView == iFrame - 1) << "out of view and back in: the test assumes one stay, frame " << iFrame;
			iLastInView = iFrame;
		}
		if (bKnown && iAppeared < 0)
			iAppeared = iFrame;
		if (!bKnown && iAppeared >= 0 && iGone < 0)
			iGone = iFrame;
		if (bKnown && iGone >= 0)
			ADD_FAILURE() << "known again at frame " << iFrame;
		if (pxGuard->HasNPCFlag(Vand_ServerActor_NPC::kuPCSightedDialoguePlayed) && iSighted < 0)
			iSighted = iFrame;
	}
	ASSERT_GT(iFirstInView, 60) << "Tovik comes into the guard's view as he walks";
	ASSERT_GE(iAppeared, 0);
	EXPECT_GE(iAppeared, iFirstInView) << "not seen before";
	EXPECT_LE(iAppeared, iFirstInView + 12) << "the first knowledge update";
	ASSERT_GT(iLastInView, iFirstInView) << "seen for a while";
	ASSERT_LT(iLastInView, kiFrames - 120 - 13) << "he leaves the view as he turns east";
	ASSERT_GE(iGone, 0);
	// Seen last at the last update before he left; gone at the first update whose age reaches 2.0 s.
	EXPECT_GE(iGone, iLastInView + 120 - 12) << "last in view at frame " << iLastInView;
	EXPECT_LE(iGone, iLastInView + 120 + 13) << "last in view at frame " << iLastInView;
	EXPECT_EQ(iSighted, iAppeared) << "the sighted line with the first sight";
	EXPECT_FALSE(pxGuard->HasNPCFlag(Vand_ServerActor_NPC::kuTauntDialoguePlayed)) << "never within 1 m";

	// The debug texts: the guard's GUID near Tovik, none 70 m away.
	Quor_Project_Brain::s_bRenderAIGuids = true;
	Frame();
	std::vector<std::string> axTexts = Texts();
	EXPECT_EQ(std::count(axTexts.begin(), axTexts.end(), "4610"), 1) << "near Tovik";
	const Kelvo_Vector_3 xTovik = Vand_ServerEntity_Player::FindPlayer(kuTovik)->GetPosition();
	pxGuard->TeleportTo(xTovik + Kelvo_Vector_3(70.0f, 0.0f, 0.0f), pxGuard->GetOrientation(), true);
	Frame();
	ASSERT_GT((pxGuard->GetPosition() - xTovik).Magnitude(), 69.0f);
	Frame(); // a text of one frame goes at the second update after it was made
	axTexts = Texts();
	EXPECT_EQ(std::count(axTexts.begin(), axTexts.end(), "4610"), 0) << "70 m from Tovik";
}
