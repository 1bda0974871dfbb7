#pragma once
// The demo disc's run as `make run` plays it, with no console line of a test's own: the level started
// by "Menu.LoadNamedEpisode Demo", the disc's demo input script, headless on virtual time, its sound
// written out and the frames that tests look at taken as screenshots. The end-to-end tests that look
// at it share one run of each length (Tests/Support/Test_SharedRun.h) instead of each making its own, and are
// named together in Tests/Costs/test_endtoend.txt so that one shard runs them. A test that looks at
// another frame adds it to the screenshots (kaxTest_TheDemoRunShots): they do not change the run.
#include <string>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Test_ProgramResult;

// A screenshot of the run: the frame and its file in the run's folder.
struct Test_TheDemoRunShot
{
	u32 m_uFrame;
	const char* m_szFile;
};
inline constexpr Test_TheDemoRunShot kaxTest_TheDemoRunShots[] = {
	{60, "d.png"}, {90, "a.png"}, {150, "c.png"}, {180, "b.png"}, {200, "e.png"}};

struct Test_TheDemoRun
{
	const Test_ProgramResult* m_pxResult;
	std::string m_xFolder; // its screenshots and its sound (out.wav)
};

// The run of uFrames frames, made by the first call for that length in the test program.
Test_TheDemoRun Test_RunTheDemo(u32 uFrames);
