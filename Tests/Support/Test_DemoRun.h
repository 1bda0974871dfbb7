#pragma once
// The frames at which the demo disc's run (the level started by "Menu.LoadNamedEpisode Demo", the
// demo input script) is looked at, shared by the executable's run and the same script played in
// process: what the player statistics' row 14 prints for the owned character at each, and what the
// character's lock holds then (999: none).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Test_DemoRunShot
{
	u32 m_uFrame;			// the main-loop frame whose shown picture is taken
	const char* m_szGolden; // the picture's golden
	const char* m_szRow14;
	u32 m_uLockedGuid;
};

inline constexpr Test_DemoRunShot kaxTest_DemoRunShots[] = {
	// Tovik at start point 0, seen from behind.
	{60, "demo_run_tovik_at_the_start", "Player pos (-5.0, 0.0, 0.0)", 999},
	// Walked, then run 7.1 m along +Z, the camera's forward, the companion following.
	{205, "demo_run_tovik_running", "Player pos (-5.0, -0.0, 7.1)", 999},
	// Stood for a second, then turned right, 2 m up in his jump (+Y down), the enemy coming at him.
	{351, "demo_run_tovik_jumping", "Player pos (-2.7, -2.0, 7.4)", 999},
	// Z held: the lock on the enemy ahead (4010), the camera turned to it, Tovik strafing round it,
	// the guarding enemy that has walked up to him beside him with its club.
	{450, "demo_run_tovik_strafing_round_the_lock", "Player pos (-2.1, -0.0, 9.1)", 4010},
	// Z released and pressed again within 0.75 s: the lock on the other enemy in view (4011), never
	// the one behind the screen (4012); Tovik flinching from the club's blow.
	{500, "demo_run_tovik_lock_moved_on", "Player pos (-1.0, -0.0, 8.2)", 4011},
	// After PLUS: Jorv under control at his start point, the camera behind him.
	{655, "demo_run_jorv_switched_to", "Player pos (5.0, 0.0, 0.0)", 999},
};
