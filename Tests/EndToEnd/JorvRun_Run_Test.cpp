// The executable on the demo disc with Jorv's input script: his slingshot and his costume as they
// are seen.
#include <gtest/gtest.h>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_JorvRun.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
// The share of the frame's pixels inside the box that are the floor's green (the cape is drawn in the
// floor's material, the body in the walls').
double GreenShare(const Test_Picture& rxFrame, u32 uLeft, u32 uTop, u32 uRight, u32 uBottom)
{
	u32 uGreen = 0;
	for (u32 y = uTop; y < uBottom; ++y)
		for (u32 x = uLeft; x < uRight; ++x)
		{
			const u8* puc = rxFrame.Pixel(x, y);
			uGreen += puc[1] > 120 && puc[1] > puc[0] + 60 && puc[1] > puc[2] + 60;
		}
	return double(uGreen) / double((uRight - uLeft) * (uBottom - uTop));
}

// The shots of a table shared with the run played in process, as the executable's run takes them.
template <class Shot, size_t N> std::vector<Test_Shot> Shots(const Shot (&axShots)[N])
{
	std::vector<Test_Shot> axRunShots;
	for (const Shot& rxShot : axShots)
		axRunShots.push_back({rxShot.m_uFrame, rxShot.m_szGolden});
	return axRunShots;
}
} // namespace

// Headless, virtual time, the level started by "Menu.LoadNamedEpisode", Input/jorv.txt and the run's
// console lines: after PLUS Jorv walks away from the enemies and turns round; Z held locks the enemy
// ahead, B pressed draws the slingshot at his hand and aims it, pressed again shoots; with pine cones
// chosen the press puts the cape and belt on him; 30 s of game time after it (time sped up threefold)
// both are gone and the slingshot is put away. The shots themselves are checked in the same script
// played in process (Vand_DemoScript_Run.JorvsScriptShootsAStoneThenAPineConeInTheCostume).
TEST(JorvRun, TheSlingshotIsDrawnAndAimedAndTheCostumeComesAndGoes)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/jorv.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	std::vector<std::string> axLines;
	for (const Test_JorvRunLine& rxLine : kaxTest_JorvRunLines)
	{
		axLines.push_back("--exec-at");
		axLines.push_back(std::to_string(rxLine.m_uFrame) + ":" + rxLine.m_szLine);
	}
	Test_ProgramResult x;
	const std::vector<Test_Picture> axFrames =
		Test_RunLevelWithScript(xDir, "Demo", xScript, kuTest_JorvRunFrames, Shots(kaxTest_JorvRunShots), x, axLines);
	ASSERT_EQ(axFrames.size(), std::size(kaxTest_JorvRunShots));
	EXPECT_EQ(x.m_xStdout.find("Invalid command"), std::string::npos) << x.m_xStdout;
	EXPECT_NE(x.m_xStdout.find("Timescale set to 3.00"), std::string::npos) << x.m_xStdout;
	// Jorv's back from the shoulders down, in the middle of the frame in front of the enemies: the
	// walls' beige of his body, covered by the cape's strips while the costume is on.
	EXPECT_LT(GreenShare(axFrames[0], 308, 270, 332, 330), 0.05) << "no cape while he shoots stones";
	EXPECT_GT(GreenShare(axFrames[1], 308, 270, 332, 330), 0.3) << "the cape's strips down his back";
	EXPECT_LT(GreenShare(axFrames[2], 308, 270, 332, 330), 0.05) << "the cape gone";
}

// Headless, virtual time, the level started by "Menu.LoadNamedEpisode" and Input/jorv_course.txt:
// Jorv on the course behind the hall's near wall, pictured pressed to the wall's face, gliding down
// from the landing with the cape streaming and the contrails glowing, sliding along the zip wire in a
// spray of sparks and pulled across the pit by the grapple's beam. The moves at those frames, the
// sounds, the effects and where he ends are checked in the same script played in process
// (Vand_DemoScript_Run.JorvsCourseClimbsOutGlidesOntoTheWireSlidesAndGrapplesOverThePit).
TEST(JorvRun, TheCourseIsClimbedGlidedSlidAndGrappled)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/jorv_course.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	Test_ProgramResult x;
	EXPECT_EQ(Test_RunLevelWithScript(xDir, "Demo", xScript, kuTest_JorvCourseFrames, Shots(kaxTest_JorvCourseShots), x).size(),
			  std::size(kaxTest_JorvCourseShots));
}
