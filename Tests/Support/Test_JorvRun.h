#pragma once
// Jorv's run on the demo disc (the level started by "Menu.LoadNamedEpisode Demo", the disc's script
// Input/jorv.txt), shared by the executable's run and the same script played in process: the console
// lines the run gives at their frames, and the frames whose shown pictures are looked at.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Test_JorvRunLine
{
	u32 m_uFrame; // the main-loop frame the line runs at
	const char* m_szLine;
};

inline constexpr Test_JorvRunLine kaxTest_JorvRunLines[] = {
	// Pine cones from the next shot on.
	{210, "Player.AmmoType 5"},
	// Game time three times as fast, so that the costume's 30 s pass in 600 frames.
	{280, "TimeScale 3"},
};

struct Test_JorvRunShot
{
	u32 m_uFrame; // the main-loop frame whose shown picture is taken
	const char* m_szGolden;
};

inline constexpr Test_JorvRunShot kaxTest_JorvRunShots[] = {
	// Turned round with the lock on the enemy ahead, filmed from behind past him towards the enemies:
	// B pressed, the slingshot drawn at his hand and the arm aiming it.
	{190, "jorv_run_slingshot_aimed"},
	// The pine cone shot: the cape's strips down his back and the belt on.
	{260, "jorv_run_costume_on"},
	// 30 s of game time after the pine cone: the costume off, the slingshot put away.
	{920, "jorv_run_costume_off"},
};

// The run's length in frames.
inline constexpr u32 kuTest_JorvRunFrames = 930;

// Jorv's course (the disc's script Input/jorv_course.txt): the frames whose shown pictures are
// looked at, each with the move he is in when it is drawn.
struct Test_JorvCourseShot
{
	u32 m_uFrame; // the main-loop frame whose shown picture is taken
	const char* m_szGolden;
	const char* m_szMove; // the move's name, whose hash the move system files it under
};

inline constexpr Test_JorvCourseShot kaxTest_JorvCourseShots[] = {
	// Pressed to the near wall's face, half way up it, filmed from behind.
	{320, "jorv_course_on_the_wall", "Vand_Jorv_Move_WallClimb_Climb"},
	// Gliding down from the landing towards the zip wire, the cape streaming, the contrails glowing at
	// his feet and the cape's strips.
	{525, "jorv_course_gliding", "Vand_Jorv_Move_Glide"},
	// Sliding along the wire by the handle, the sparks flying from it.
	{660, "jorv_course_on_the_wire", "Vand_Jorv_Move_WireGrab_Forward"},
	// Pulled across the pit by the grapple's beam to the point over its far side.
	{945, "jorv_course_grapple_flying", "Vand_Jorv_Move_GrappleFly"},
};

// The course's length in frames: standing on the floor beyond the pit at the end.
inline constexpr u32 kuTest_JorvCourseFrames = 1060;
