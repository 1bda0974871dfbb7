// Scripted input end to end: a script file, as "--input FILE" names it, through the remote
// libraries, the input update and the control manager to the control values of two players' maps,
// frame by frame; and the executable reporting a bad script line at start-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"
#include "Tests/Support/Test_RemoteInput.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
typedef Kelvo_ControlMapping M_InputScriptToControls;

enum CONTROL : u32
{
	CONTROL_FORWARD,   // stick up minus stick down
	CONTROL_JUMP,	   // A, press edge
	CONTROL_DEBUGMENU, // button 1 held for 2 s
	CONTROL_TAP,	   // button 1 tapped within 3 s
	CONTROL_LEAN,	   // remote tilt along -x
	CONTROL_SHAKE,	   // remote shake
	CONTROL_COUNT
};

// Controls of the kinds the game's player map uses.
void BuildPlayerMap(Kelvo_ControlMap& rxMap, u32 uController)
{
	rxMap.CreateMappings(CONTROL_COUNT);
	rxMap.m_uControllerIndex = uController;
	rxMap.AddAxisMapping(CONTROL_FORWARD, 40, 41, 1.0f, 0.0f, 0.0f, KELVO_CONTROLMAPPING_AXIS_MASK_ALL);
	rxMap.AddKeyMapping(CONTROL_JUMP, 0, M_InputScriptToControls::ON_DEBOUNCED_PRESS, 1.0f);
	rxMap.AddHoldKeyMapping(CONTROL_DEBUGMENU, 10, 2.0f, 1.0f, Kelvo_ControlMapping_HoldKey::NO_RAMPING, M_InputScriptToControls::ON_PRESS);
	rxMap.AddTapKeyMapping(CONTROL_TAP, 10, 3.0f, 1.0f);
	rxMap.AddAxisMapping(CONTROL_LEAN, 46, 47, 1.0f, 0.0f, 0.0f, KELVO_CONTROLMAPPING_AXIS_MASK_ALL);
	rxMap.AddKeyMapping(CONTROL_SHAKE, 27, M_InputScriptToControls::ON_PRESS, 1.0f);
}

// The script with its frames moved on to main-loop frame uStart (the file's frames are the main
// loop's, and this test program may have run frames before).
std::string OffsetScript(const char* szScript, u32 uStart)
{
	std::istringstream xIn(szScript);
	std::string sOut;
	for (std::string sLine; std::getline(xIn, sLine);)
	{
		const size_t uSpace = sLine.find(' ');
		sOut += std::to_string(uStart + std::stoul(sLine.substr(0, uSpace))) + sLine.substr(uSpace) + "\n";
	}
	return sOut;
}

const char* const kszScript_InputScriptToControls = "0 0 stick=0,0.5 buttons=A\n"
							  "0 1 stick=0.3,-0.25\n"
							  "1 0 stick=0,-1\n"
							  "2 0 buttons=none acc=-0.6,-0.8,0\n"
							  "3 0 buttons=1\n"
							  "124 0 buttons=none\n"
							  "125 0 acc=-0.6,-0.8,1.5\n"
							  "126 0 acc=-0.6,-0.8,0\n"
							  "127 0 acc=-0.6,-0.8,1.5\n"
							  "128 0 acc=-0.6,-0.8,0\n"
							  "129 0 acc=-0.6,-0.8,1.5\n"
							  "130 0 acc=-0.6,-0.8,0\n"
							  "131 0 acc=-0.6,-0.8,1.5\n"
							  "132 0 acc=-0.6,-0.8,0\n"
							  "133 1 off\n";
} // namespace

TEST(Input, ScriptFileToControlValuesFrameByFrame)
{
	const std::string sPath = Test_ScratchDir("input-script") + "/input.txt";
	std::ofstream(sPath) << OffsetScript(kszScript_InputScriptToControls, Host_TimeFramesCompleted());
	Test_RemoteInput xInput(sPath.c_str(), true);
	Kelvo_ControlMap xPlayer0, xPlayer1;
	BuildPlayerMap(xPlayer0, 0);
	BuildPlayerMap(xPlayer1, 1);
	Kelvo_ControlManager::AddDefaultControls(&xPlayer0);
	Kelvo_ControlManager::AddDefaultControls(&xPlayer1);

	struct Row
	{
		u32 m_uFrame;
		f32 m_afPlayer0[CONTROL_COUNT];
		f32 m_fPlayer1Forward;
	};
	// Lean: the tilt of the four-sample average of -x, which fills from 0 g to -0.6 g over the
	// frames from 2 (full lean from 5 on). The shake swings z; its fourth spike comes at frame 132.
	const f32 kfLean2 = 2.0f * 0.05f / 0.9f;
	const Row axRows[] = {
		{0, {0.5f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}, -0.25f},
		{1, {-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, -0.25f},
		{2, {-1.0f, 0.0f, 0.0f, 0.0f, kfLean2, 0.0f}, -0.25f},
		{5, {-1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}, -0.25f},
		{120, {-1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}, -0.25f},
		{123, {-1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f}, -0.25f},
		{124, {-1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f}, -0.25f},
		{131, {-1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}, -0.25f},
		{132, {-1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f}, -0.25f},
		{133, {-1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}, 0.0f},
	};
	for (const Row& rxRow : axRows)
	{
		while (xInput.m_uFrame <= rxRow.m_uFrame)
			xInput.Frame();
		for (u32 uControl = 0; uControl < CONTROL_COUNT; ++uControl)
			EXPECT_NEAR(xPlayer0.GetValue(uControl), rxRow.m_afPlayer0[uControl], 1e-6f)
				<< "frame " << rxRow.m_uFrame << ", control " << uControl;
		EXPECT_EQ(xPlayer1.GetValue(CONTROL_FORWARD), rxRow.m_fPlayer1Forward) << "frame " << rxRow.m_uFrame;
		EXPECT_EQ(xPlayer1.GetValue(CONTROL_JUMP), 0.0f);
	}
	Kelvo_ControlManager::RemoveDefaultControls(&xPlayer0);
	Kelvo_ControlManager::RemoveDefaultControls(&xPlayer1);
}

TEST(Input, TheExecutableReportsABadScriptLineAndRunsOn)
{
	const std::string sPath = Test_ScratchDir("input-bad-script") + "/input.txt";
	std::ofstream(sPath) << "0 0 buttons=A\n5 0 buttons=Q\n";
	const Test_ProgramResult x = Test_RunVandrels({"--frames", "2", "--input", sPath});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_THAT(x.m_xStderr, ::testing::HasSubstr("Input script " + sPath + " line 2: unknown button \"Q\"; line skipped\n"));
}
