// The debug-variable menu's control map, as the console's late start-up builds it: each button of
// the first remote gives its control one press, frame by frame, while the map is the override.
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Tests/Support/Test_RemoteInput.h"

typedef Kelvo_DebugVariableSystem DVS;

TEST(Kelvo_DebugVariableSystem, LateInitialiseBuildsTheMenusControlMap)
{
	Kelvo_CommandConsole::EarlyInitialise();
	Kelvo_CommandConsole::LateInitialise();
	Kelvo_CommandConsole::LateInitialise(); // again: rebuilt, not doubled
	Kelvo_ControlMap& rxMap = DVS::s_xControlMap;
	EXPECT_EQ(rxMap.m_uNumberOfMappings, 9u);
	EXPECT_EQ(rxMap.m_uControllerIndex, 0u);

	// One button a frame, each released before the next; button 1 is held for two frames and remote
	// 1's presses go nowhere.
	Test_RemoteInput xInput("0 0 buttons=RIGHT\n1 0 buttons=LEFT\n2 0 buttons=UP\n3 0 buttons=DOWN\n"
							"4 0 buttons=PLUS\n5 0 buttons=MINUS\n6 0 buttons=A\n7 0 buttons=B\n8 0 buttons=1\n"
							"10 0 buttons=none\n10 1 buttons=RIGHT,A,1\n");
	Kelvo_ControlManager::PushOverrideControls(&rxMap);
	const u32 auExpected[] = {DVS::CONTROL_MOVE_RIGHT, DVS::CONTROL_MOVE_LEFT, DVS::CONTROL_MOVE_UP,
		DVS::CONTROL_MOVE_DOWN, DVS::CONTROL_INCREASE_VALUE, DVS::CONTROL_DECREASE_VALUE,
		DVS::CONTROL_INCREASE_VALUE_INCREMENT, DVS::CONTROL_DECREASE_VALUE_INCREMENT, DVS::CONTROL_CLOSE,
		DVS::NUM_CONTROLS, DVS::NUM_CONTROLS};
	for (u32 uFrame = 0; uFrame < 11; ++uFrame)
	{
		xInput.Frame();
		std::string sControls;
		for (u32 uControl = 0; uControl <= DVS::NUM_CONTROLS; ++uControl)
			sControls += rxMap.GetValue(uControl) != 0.0f ? std::to_string(uControl) + " " : "";
		EXPECT_EQ(sControls, auExpected[uFrame] < DVS::NUM_CONTROLS ? std::to_string(auExpected[uFrame]) + " " : "")
			<< "frame " << uFrame;
	}
	Kelvo_ControlManager::PopOverrideControls(&rxMap);
	Kelvo_CommandConsole::Shutdown();
}
