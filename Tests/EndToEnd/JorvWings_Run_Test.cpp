// The executable on the demo disc with its script "Input/wings.txt": from the development front end
// the game type is set to Jorv's wings mini-game and its level started; Jorv flies west through the
// ring course with the wings, through the first two rings, past the third (its miss bursts flak in
// front of him, and the flak's two seconds steer him) and through the fourth. The flight display
// shows his icon on the strip at the screen's right edge throughout, and the arrow at the lower left
// while the next ring (the third, 8 m off his line) is out of view. The player statistics (on from
// frame 150) name where he is (row 14) and his move (row 22); the score is read from the console at
// four frames; each shot matches its golden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_StatsRow.h"

namespace
{
struct WingsShot
{
	u32 m_uFrame;
	const char* m_szGolden;
	const char* m_szPosition; // row 14
	bool m_bArrow;			  // the arrow towards the next ring drawn
	bool m_bFlak;			  // the flak's burst in view
};
constexpr WingsShot kaxShots_JorvWingsRun[] = {
	// Flying west 4 m up, the first ring ahead with the second behind it.
	{200, "jorv_wings_run_course_ahead", "Player pos (-6.8, -4.0, 0.0)", false, false},
	// Past the second ring: the third is off his line, out of view, and the arrow points to it.
	{360, "jorv_wings_run_arrow_to_the_third_ring", "Player pos (-47.0, -4.0, 0.0)", true, false},
	// The third ring missed: the flak bursts ahead of him and steers him south towards the fourth.
	{410, "jorv_wings_run_flak", "Player pos (-58.3, -4.0, -2.7)", false, true},
	// Through the fourth ring, the course behind him.
	{490, "jorv_wings_run_through_the_fourth_ring", "Player pos (-78.2, -4.0, -3.1)", false, false},
};
// The score after each ring: the first two give 10 each, the missed third nothing, the fourth 20.
constexpr struct
{
	u32 m_uFrame;
	const char* m_szLine;
} kaxScores[] = {{300, "HUD.Score.ActivePlayer: 10\n"},
				 {380, "HUD.Score.ActivePlayer: 20\n"},
				 {460, "HUD.Score.ActivePlayer: 20\n"},
				 {499, "HUD.Score.ActivePlayer: 40\n"}};

// The arrow's yellow, the player icon's blue and the flak's orange (the rings' discs are red, about
// (255, 64, 48)).
bool Yellow_JorvWingsRun(const u8* puc) { return puc[0] > 200 && puc[1] > 180 && puc[2] < 100; }
bool Blue(const u8* puc) { return puc[2] > 200 && puc[2] > puc[0] + 60; }
bool Orange_JorvWingsRun(const u8* puc) { return puc[0] > 200 && puc[1] > 100 && puc[1] < 170 && puc[2] < 80; }
} // namespace

TEST(JorvWingsRun, JorvFliesTheRingCourseUnderTheFlightDisplay)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/wings.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	std::vector<Test_Shot> axShots;
	for (const WingsShot& rx : kaxShots_JorvWingsRun)
		axShots.push_back({rx.m_uFrame, rx.m_szGolden});
	std::vector<std::string> axExtra = {"--exec-at", "150:Player.ShowStats 1"};
	for (const auto& rx : kaxScores)
		axExtra.insert(axExtra.end(), {"--exec-at", std::to_string(rx.m_uFrame) + ":HUD.Score.ActivePlayer"});
	Test_ProgramResult x;
	const std::vector<Test_Picture> axFrames =
		Test_RunLevelWithScript(Test_ScratchDir(Test_CurrentTestName()), nullptr, xScript, 500, axShots, x, axExtra);
	size_t uAt = 0;
	for (const auto& rx : kaxScores)
	{
		const size_t uFound = x.m_xStdout.find(rx.m_szLine, uAt);
		EXPECT_NE(uFound, std::string::npos) << "frame " << rx.m_uFrame << ": " << rx.m_szLine << x.m_xStdout;
		uAt = uFound == std::string::npos ? uAt : uFound + 1;
	}
	ASSERT_EQ(axFrames.size(), std::size(kaxShots_JorvWingsRun));
	for (size_t i = 0; i < axFrames.size(); ++i)
	{
		const WingsShot& rxShot = kaxShots_JorvWingsRun[i];
		const Test_Picture& rxFrame = axFrames[i];
		if (rxShot.m_szPosition)
		{
			EXPECT_TRUE(Test_StatsRow14Shows(rxFrame, rxShot.m_szPosition)) << "frame " << rxShot.m_uFrame;
		}
		EXPECT_TRUE(Test_StatsRowShows(rxFrame, 22, "Move: Vand_Jorv_Move_Wings")) << "frame " << rxShot.m_uFrame;
		// His icon on the strip at x 543, (1940 - (900 + x)) / 5 from the top: 209 to 225 over the course.
		EXPECT_GT(Test_PixelShare(rxFrame, 560, 225, 590, 260, Blue), 0.1) << "frame " << rxShot.m_uFrame;
		// The arrow, 128 pixels square round (100, 380).
		const double fArrow = Test_PixelShare(rxFrame, 36, 316, 164, 444, Yellow_JorvWingsRun);
		if (rxShot.m_bArrow)
			EXPECT_GT(fArrow, 0.3) << "frame " << rxShot.m_uFrame;
		else
			EXPECT_LT(fArrow, 0.01) << "frame " << rxShot.m_uFrame;
		const double fFlak = Test_PixelShare(rxFrame, 0, 0, 640, 480, Orange_JorvWingsRun);
		if (rxShot.m_bFlak)
			EXPECT_GT(fFlak, 0.002) << "frame " << rxShot.m_uFrame;
		else
			EXPECT_LT(fFlak, 0.0005) << "frame " << rxShot.m_uFrame;
	}
}
