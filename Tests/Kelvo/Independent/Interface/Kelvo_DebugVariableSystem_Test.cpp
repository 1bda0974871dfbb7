// The debug-variable menu's navigation over the sorted variable names, its value and step editing, and
// its opening and closing with the control map pushed once and popped once.
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"
#include "Kelvo/Independent/Input/Kelvo_UserInput.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Wii/Input/Kelvo_Wii_Controller.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_RemoteInput.h"

namespace
{
typedef Kelvo_DebugVariableSystem DVS;
typedef Kelvo_CommandConsole_VarRepository Repository;
constexpr auto kRemove_DebugVariableSystem = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;

void Select(const std::string& xPath)
{
	const std::u16string xWide = Test_Widen(xPath);
	std::copy(xWide.begin(), xWide.end(), DVS::s_wszSelectedPath);
	DVS::s_wszSelectedPath[xWide.size()] = 0;
}

std::string Selected() { return Test_Narrow(DVS::s_wszSelectedPath); }

// The console with only this test's variables; nothing selected and the first steps.
class Kelvo_DebugVariableSystemTest : public ::testing::Test
{
protected:
	Kelvo_DebugVariableSystemTest()
	{
		Kelvo_CommandConsole::EarlyInitialise();
		Kelvo_CommandConsole::LateInitialise();
		Repository::RemoveAll();
		Select("");
		DVS::s_fFloatIncrement = 0.1f;
		DVS::s_uIntIncrement = 1;
	}
	~Kelvo_DebugVariableSystemTest() override
	{
		Kelvo_CommandConsole::Shutdown();
		Select("");
		DVS::s_fFloatIncrement = 0.1f;
		DVS::s_uIntIncrement = 1;
	}

	f32 m_fJump = 1.5f, m_fLadder = 2.0f;
	int m_iPlayer1 = 3;
};

class Kelvo_DebugVariableSystemNavigation : public Kelvo_DebugVariableSystemTest
{
protected:
	Kelvo_DebugVariableSystemNavigation()
	{
		// Registered out of order and in mixed case: the registry sorts them ignoring case.
		EXPECT_TRUE(Kelvo_CommandConsole::AddVar(u"HUD.Score.Player1", &m_iPlayer1, 0, 10, kRemove_DebugVariableSystem, 0));
		EXPECT_TRUE(Kelvo_CommandConsole::AddVar(u"ai.Ladder Node Radius", &m_fLadder, 0.0f, 10.0f, kRemove_DebugVariableSystem, 0));
		EXPECT_TRUE(Kelvo_CommandConsole::AddVar(u"AI.Jump Node Radius", &m_fJump, 0.0f, 10.0f, kRemove_DebugVariableSystem, 0));
	}
};
} // namespace

// The menu's own example, then the edges: the first and last entries of a level stay selected, a
// variable has nothing to its right, and the top level has no parent.
TEST_F(Kelvo_DebugVariableSystemNavigation, MovesThroughTheLevelsOfTheNames)
{
	const struct
	{
		void (*m_pfnMove)();
		const char* m_szMove;
		const char* m_szSelected;
	} axSteps[] = {
		{DVS::MoveRight, "right", "AI"},
		{DVS::MoveDown, "down", "HUD"},
		{DVS::MoveRight, "right", "HUD.Score"},
		{DVS::MoveRight, "right", "HUD.Score.Player1"},
		{DVS::MoveLeft, "left", "HUD.Score"},
		{DVS::MoveLeft, "left", "HUD"},
		{DVS::MoveUp, "up", "AI"},
		{DVS::MoveUp, "up", "AI"},
		{DVS::MoveRight, "right", "AI.Jump Node Radius"},
		{DVS::MoveDown, "down", "ai.Ladder Node Radius"},
		{DVS::MoveDown, "down", "ai.Ladder Node Radius"},
		{DVS::MoveRight, "right", "ai.Ladder Node Radius"},
		{DVS::MoveUp, "up", "AI.Jump Node Radius"},
		{DVS::MoveLeft, "left", "AI"},
		{DVS::MoveDown, "down", "HUD"},
		{DVS::MoveDown, "down", "HUD"},
		{DVS::MoveLeft, "left", ""},
		{DVS::MoveDown, "down", "AI"},
	};
	for (const auto& rxStep : axSteps)
	{
		const std::string xFrom = Selected();
		rxStep.m_pfnMove();
		EXPECT_EQ(Selected(), rxStep.m_szSelected) << rxStep.m_szMove << " from \"" << xFrom << "\"";
	}
}

// A variable whose name continues another's ("HUD.Score" and "HUD.ScoreBoard.Size") is not entered
// from it; a name of 256 characters or more is never selected, a shorter one is.
TEST_F(Kelvo_DebugVariableSystemTest, OnlyNamesBelowTheSelectionAndWithinTheBufferAreEntered)
{
	int iScore = 0, iSize = 0, iLong = 0, iFits = 0;
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"HUD.Score", &iScore, 0, 10, kRemove_DebugVariableSystem, 0));
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"HUD.ScoreBoard.Size", &iSize, 0, 10, kRemove_DebugVariableSystem, 0));
	Select("HUD.Score");
	DVS::MoveRight();
	EXPECT_EQ(Selected(), "HUD.Score");
	DVS::MoveDown();
	EXPECT_EQ(Selected(), "HUD.ScoreBoard");

	const std::u16string xLong = u"Long." + std::u16string(300, u'x');
	const std::u16string xFits = u"Mid." + std::u16string(251, u'y'); // 255 characters
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(xLong.c_str(), &iLong, 0, 10, kRemove_DebugVariableSystem, 0));
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(xFits.c_str(), &iFits, 0, 10, kRemove_DebugVariableSystem, 0));
	Select("Long");
	DVS::MoveRight();
	EXPECT_EQ(Selected(), "Long");
	Select("Mid");
	DVS::MoveRight();
	EXPECT_EQ(Selected().size(), 255u);
}

// Integers and floats move by their step and stop at the limit on the side they move towards; the
// modified flag is set only by a change; booleans toggle; strings, categories, unknown names and
// read-only variables are left alone.
TEST_F(Kelvo_DebugVariableSystemTest, ValuesChangeByTheStepWithinTheirLimits)
{
	int iInt = 0;
	f32 fFloat = 0.0f;
	bool bBool = false;
	char16_t wszText[8] = u"abc";
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"T.Int", &iInt, 0, 10, kRemove_DebugVariableSystem, 0));
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"T.Float", &fFloat, -1.0f, 1.0f, kRemove_DebugVariableSystem, 0));
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"T.Bool", &bBool, kRemove_DebugVariableSystem, 0));
	Kelvo_CommandConsole_VarRepository::Var::Data xText{};
	xText.wszData = wszText;
	xText.uBfrSize = 8;
	ASSERT_TRUE(Repository::Add(u"T.Text", Repository::Var::TYPE_STRING, xText, kRemove_DebugVariableSystem, false));
	bool bModified = false;
	for (const char* szName : {"T.Int", "T.Float", "T.Bool", "T.Text"})
		Repository::Find(szName)->m_pbModified = &bModified;

	const struct
	{
		const char* m_szName;
		bool m_bIncrease;
		f32 m_fStep;
		u32 m_uStep;
		f32 m_fBefore, m_fAfter; // the value (booleans 0 or 1)
		bool m_bModified;
	} axCases[] = {
		{"T.Int", true, 0, 5, 9, 10, true},
		{"T.Int", true, 0, 5, 10, 10, false},
		{"T.Int", false, 0, 5, 10, 5, true},
		{"T.Int", false, 0, 5, 3, 0, true},
		{"T.Int", true, 0, 5, 12, 10, true}, // above the limit: brought down to it
		{"T.Int", false, 0, 5, -3, 0, true},   // the other limit applies moving down
		{"T.Int", true, 0, 0x80000000u, 1, 10, true}, // a step past the type's range still lands on the limit
		{"T.Float", true, 0.25f, 1, 0.5f, 0.75f, true},
		{"T.Float", true, 0.25f, 1, 0.9f, 1.0f, true},
		{"T.Float", false, 0.25f, 1, -0.9f, -1.0f, true},
		{"T.Float", false, 0.25f, 1, -1.0f, -1.0f, false},
		{"T.Bool", true, 0, 1, 0, 1, true},
		{"T.Bool", false, 0, 1, 1, 0, true},
		{"T.Bool", false, 0, 1, 0, 1, true},
	};
	for (const auto& rxCase : axCases)
	{
		const std::string xName = rxCase.m_szName;
		if (xName == "T.Int")
			iInt = int(rxCase.m_fBefore);
		else if (xName == "T.Float")
			fFloat = rxCase.m_fBefore;
		else
			bBool = rxCase.m_fBefore != 0.0f;
		DVS::s_fFloatIncrement = rxCase.m_fStep;
		DVS::s_uIntIncrement = rxCase.m_uStep;
		bModified = false;
		Select(xName);
		rxCase.m_bIncrease ? DVS::IncreaseValue() : DVS::DecreaseValue();
		const f32 fAfter = xName == "T.Int" ? f32(iInt) : xName == "T.Float" ? fFloat : f32(bBool);
		EXPECT_FLOAT_EQ(fAfter, rxCase.m_fAfter) << xName << (rxCase.m_bIncrease ? " up from " : " down from ")
												 << rxCase.m_fBefore;
		EXPECT_EQ(bModified, rxCase.m_bModified) << xName << " from " << rxCase.m_fBefore;
	}

	bModified = false;
	iInt = 4;
	for (const char* szSelection : {"T.Text", "T", "T.Missing"})
	{
		Select(szSelection);
		DVS::IncreaseValue();
		DVS::DecreaseValue();
	}
	EXPECT_EQ(std::u16string(wszText), u"abc");
	Repository::Find("T.Int")->m_bReadOnly = true;
	Select("T.Int");
	DVS::IncreaseValue();
	EXPECT_EQ(iInt, 4);
	EXPECT_FALSE(bModified);
}

// The float step climbs and descends its ladder (never below 0); the integer step by one, not below
// 0; each only with a variable of its type selected.
TEST_F(Kelvo_DebugVariableSystemTest, StepsFollowTheirLadders)
{
	int iInt = 0;
	f32 fFloat = 0.0f;
	bool bBool = false;
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"T.Int", &iInt, 0, 10, kRemove_DebugVariableSystem, 0));
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"T.Float", &fFloat, -1.0f, 1.0f, kRemove_DebugVariableSystem, 0));
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"T.Bool", &bBool, kRemove_DebugVariableSystem, 0));
	const struct
	{
		f32 m_fFrom;
		bool m_bIncrease;
		f32 m_fTo;
	} axFloat[] = {
		{0.1f, true, 0.2f},	   {0.001f, false, 0.0f}, {0.0f, true, 0.001f},  {0.0f, false, 0.0f},
		{0.005f, true, 0.006f}, {0.05f, true, 0.06f},  {0.099f, true, 0.199f}, {1.0f, true, 2.0f},
		{2.0f, false, 1.0f},	   {1.0f, false, 0.9f},	  {0.1f, false, 0.09f},  {0.01f, false, 0.009f},
		{0.0005f, false, 0.0f},
	};
	Select("T.Float");
	for (const auto& rxCase : axFloat)
	{
		DVS::s_fFloatIncrement = rxCase.m_fFrom;
		rxCase.m_bIncrease ? DVS::IncreaseValueIncrement() : DVS::DecreaseValueIncrement();
		EXPECT_NEAR(DVS::s_fFloatIncrement, rxCase.m_fTo, 1e-6f) << rxCase.m_fFrom << (rxCase.m_bIncrease ? " up" : " down");
	}
	EXPECT_EQ(DVS::s_uIntIncrement, 1u) << "the float's step alone";

	Select("T.Int");
	const bool abIncrease[] = {false, false, true, true};
	const u32 auSteps[] = {0, 0, 1, 2};
	for (size_t i = 0; i < std::size(abIncrease); ++i)
	{
		abIncrease[i] ? DVS::IncreaseValueIncrement() : DVS::DecreaseValueIncrement();
		EXPECT_EQ(DVS::s_uIntIncrement, auSteps[i]) << i;
	}
	DVS::s_fFloatIncrement = 0.5f;
	for (const char* szSelection : {"T.Bool", "T", ""})
	{
		Select(szSelection);
		DVS::IncreaseValueIncrement();
	}
	EXPECT_EQ(DVS::s_uIntIncrement, 2u);
	EXPECT_EQ(DVS::s_fFloatIncrement, 0.5f);
}

// Through the remote: the menu's controls act only while it is shown; button 1 closes it; the console
// coming down closes it. Each opening pushes its map once and each closing pops it once, so a default
// map on the same remote hears the A button again as soon as the menu is closed.
TEST_F(Kelvo_DebugVariableSystemNavigation, OpensAndClosesTakingTheRemoteWhileShown)
{
	Kelvo_ControlMap xGame;
	xGame.CreateMappings(1);
	xGame.m_uControllerIndex = 0;
	xGame.AddKeyMapping(0, KELVO_WII_KEY_A, Kelvo_ControlMapping::ON_DEBOUNCED_PRESS, 1.0f);
	Kelvo_ControlManager::AddDefaultControls(&xGame);

	// Frame by frame: what the remote does, what the console does, then the selection and the game's A.
	Test_RemoteInput xInput("1 0 buttons=RIGHT\n2 0 buttons=none\n3 0 buttons=DOWN,RIGHT\n4 0 buttons=none\n"
							"5 0 buttons=A\n6 0 buttons=none\n7 0 buttons=1\n8 0 buttons=A\n9 0 buttons=none\n"
							"11 0 buttons=RIGHT\n12 0 buttons=none\n14 0 buttons=A\n");
	enum ACTION
	{
		NONE,
		OPEN_TWICE,
		CONSOLE_DOWN,
		CONSOLE_UP,
	};
	const struct
	{
		ACTION m_eAction;
		bool m_bShown;
		const char* m_szSelected;
		bool m_bGameA;
	} axFrames[] = {
		{OPEN_TWICE, true, "", false},		 // 0: opened by "DVS" and again
		{NONE, true, "AI", false},			 // 1: right
		{NONE, true, "AI", false},			 // 2
		{NONE, true, "ai.Ladder Node Radius", false}, // 3: down and right: right runs first
		{NONE, true, "ai.Ladder Node Radius", false},
		{NONE, true, "ai.Ladder Node Radius", false}, // 5: A goes to the menu, not the game
		{NONE, true, "ai.Ladder Node Radius", false},
		{NONE, false, "ai.Ladder Node Radius", false}, // 7: button 1 closes it
		{NONE, false, "ai.Ladder Node Radius", true},	 // 8: the game hears A again
		{OPEN_TWICE, true, "ai.Ladder Node Radius", false},
		{CONSOLE_DOWN, false, "ai.Ladder Node Radius", false}, // 10: the console comes down
		{CONSOLE_UP, false, "ai.Ladder Node Radius", false},	 // 11: right does nothing while closed
		{NONE, false, "ai.Ladder Node Radius", false},
		{NONE, false, "ai.Ladder Node Radius", false},
		{NONE, false, "ai.Ladder Node Radius", true}, // 14: the map was popped with the console down
	};
	for (u32 uFrame = 0; uFrame < std::size(axFrames); ++uFrame)
	{
		xInput.Frame();
		Kelvo_UserInput::PreviousInput[Kelvo_UserInput::KEY_CONSOLE_TOGGLE] = 0;
		Kelvo_UserInput::CurrentInput[Kelvo_UserInput::KEY_CONSOLE_TOGGLE] = 0;
		switch (axFrames[uFrame].m_eAction)
		{
		case OPEN_TWICE:
			Test_ConsoleRun("DVS");
			DVS::OpenDisplayDVS();
			break;
		case CONSOLE_DOWN:
		case CONSOLE_UP:
			Kelvo_UserInput::CurrentInput[Kelvo_UserInput::KEY_CONSOLE_TOGGLE] = 1;
			break;
		default:
			break;
		}
		Kelvo_CommandConsole::Update();
		EXPECT_EQ(DVS::IsShown(), axFrames[uFrame].m_bShown) << "frame " << uFrame;
		EXPECT_EQ(Selected(), axFrames[uFrame].m_szSelected) << "frame " << uFrame;
		EXPECT_EQ(xGame.GetValue(0) != 0.0f, axFrames[uFrame].m_bGameA) << "frame " << uFrame;
	}
	Kelvo_UserInput::CurrentInput[Kelvo_UserInput::KEY_CONSOLE_TOGGLE] = 0;
	EXPECT_FALSE(Kelvo_CommandConsole::IsConsoleDown());
	Kelvo_ControlManager::RemoveDefaultControls(&xGame);
}
