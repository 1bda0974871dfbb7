#pragma once
// The frames at which Tovik's run on the demo disc (the level started by "Menu.LoadNamedEpisode Demo",
// the disc's input script "Input/tovik.txt", "TovikBall.UnlimitedCalories 1" from frame 2) is looked
// at, shared by the executable's run and the same script played in process: what the player
// statistics' row 14 prints for Tovik at each.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Test_TovikRunShot
{
	u32 m_uFrame;			// the main-loop frame whose shown picture is taken
	const char* m_szGolden; // the picture's golden
	const char* m_szRow14;
};

// The frame from which the run's calories are unlimited.
inline constexpr u32 kuTest_TovikRunUnlimitedFrom = 2;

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
};
