#pragma once
// The frames at which Tovik's run on the demo disc (the level started by "Menu.LoadNamedEpisode Demo",
// the disc's input script "Input/tovik.txt", the calories and the gummi unlimited from frame 2) is
// looked at, shared by the executable's run and the same script played in process: what the player
// statistics' row 14 prints for Tovik at each.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Test_TovikRunShot
{
	u32 m_uFrame;			// the main-loop frame whose shown picture is taken
	const char* m_szGolden; // the picture's golden
	const char* m_szRow14;
};

// The frame from which the run's calories and gummi are unlimited ("TovikBall.UnlimitedCalories 1",
// "TovikBall.Gummi.UnlimitedGummiCalories 1"), and the frames the executable's run plays (the script
// goes on to the gummi ball's blast, which the run played in process looks at).
inline constexpr u32 kuTest_TovikRunUnlimitedFrom = 2;
inline constexpr u32 kuTest_TovikRunFrames = 820;

inline constexpr Test_TovikRunShot kaxTest_TovikRunShots[] = {
	// On foot, walking along +Z at half stick (2 m/s).
	{90, "tovik_run_walking", "Player pos (-5.0, -0.0, 0.8)"},
	// The ball rolling to the right at its limit (8 m/s), its centre 0.4 above the floor, past the
	// enemy ahead.
	{225, "tovik_run_rolling_at_the_limit", "Player pos (0.4, -0.4, -0.5)"},
	// The ball in the air after its jump.
	{250, "tovik_run_ball_in_the_air", "Player pos (2.4, -2.6, -3.0)"},
	// On foot again where the ball came to rest.
	{360, "tovik_run_on_foot_again", "Player pos (6.6, -0.0, -8.3)"},
	// In the helium box's air: the helium ball floating after its puff.
	{470, "tovik_run_helium_ball", "Player pos (14.4, -2.0, -8.1)"},
	// The fat ball formed again after a walk on foot: round, not squashed, with no slam before it.
	{618, "tovik_run_ball_formed_again", "Player pos (-0.2, -0.4, -4.4)"},
	// The fat ball charging at the locked enemy ahead.
	{641, "tovik_run_charging", "Player pos (0.0, -0.4, -0.5)"},
	// The soft ball squashed on the floor after its slam.
	{684, "tovik_run_squashed_after_the_slam", "Player pos (3.2, -0.4, 2.5)"},
	// The gummi ball shooting at the locked enemy ahead.
	{814, "tovik_run_gummi_shooting", "Player pos (4.0, -0.0, 4.7)"},
};
