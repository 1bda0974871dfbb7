// The control manager: which maps hear their controllers frame by frame, as players register,
// menus push and pop overrides in either order, and maps come and go.
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"

#include <gtest/gtest.h>

#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Kelvo/Independent/Input/Kelvo_UserInput.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Tests/Support/Test_Controller.h"

namespace
{
// Control 0 follows key 0 (A); control 1 is its press edge.
void BuildMap(Kelvo_ControlMap& rxMap, u32 uController)
{
	rxMap.CreateMappings(2);
	rxMap.m_uControllerIndex = uController;
	rxMap.AddKeyMapping(0, 0, Kelvo_ControlMapping::ON_PRESS, 1.0f);
	rxMap.AddKeyMapping(1, 0, Kelvo_ControlMapping::ON_DEBOUNCED_PRESS, 1.0f);
}

// Two players on controllers 0 and 1, a menu map and a debug-menu map on controller 0.
struct ControlManagerFixture : ::testing::Test
{
	void SetUp() override
	{
		BuildMap(m_xPlayer0, 0);
		BuildMap(m_xPlayer1, 1);
		BuildMap(m_xMenu, 0);
		BuildMap(m_xDebugMenu, 0);
		Kelvo_ControlManager::AddDefaultControls(&m_xPlayer0);
		Kelvo_ControlManager::AddDefaultControls(&m_xPlayer1);
	}
	void TearDown() override
	{
		Kelvo_ControlManager::RemoveDefaultControls(&m_xPlayer0);
		Kelvo_ControlManager::RemoveDefaultControls(&m_xPlayer1);
		Kelvo_ControlManager::PopOverrideControls(&m_xMenu);
		Kelvo_ControlManager::PopOverrideControls(&m_xDebugMenu);
	}
	// A frame with A at these values on controllers 0 and 1.
	void Frame(f32 fA0, f32 fA1 = 0.0f)
	{
		m_xController0.m_afNext[0] = fA0;
		m_xController1.m_afNext[0] = fA1;
		Kelvo_Input::Update();
		Kelvo_ControlManager::Update();
	}
	Test_Controller m_xController0{0, 4};
	Test_Controller m_xController1{1, 4};
	Kelvo_ControlMap m_xPlayer0, m_xPlayer1, m_xMenu, m_xDebugMenu;
};
} // namespace

TEST_F(ControlManagerFixture, EveryPlayerHearsItsOwnController)
{
	Frame(1.0f, 0.25f);
	EXPECT_EQ(m_xPlayer0.GetValue(0), 1.0f);
	EXPECT_EQ(m_xPlayer1.GetValue(0), 0.25f);
	Frame(0.0f, 1.0f);
	EXPECT_EQ(m_xPlayer0.GetValue(0), 0.0f);
	EXPECT_EQ(m_xPlayer1.GetValue(1), 1.0f);
}

// A page takes focus while A is held: neither the menu nor a player sees a new press next frame,
// and the players read 0.0 while the menu is on the stack.
TEST_F(ControlManagerFixture, PushingWhileAButtonIsHeldGivesNoPress)
{
	Frame(1.0f, 1.0f);
	EXPECT_EQ(m_xPlayer0.GetValue(1), 1.0f);
	Kelvo_ControlManager::PushOverrideControls(&m_xMenu);
	EXPECT_EQ(m_xMenu.GetValue(1), 0.0f);
	for (int i = 0; i < 3; ++i)
	{
		Frame(1.0f, 1.0f);
		EXPECT_EQ(m_xMenu.GetValue(0), 1.0f);
		EXPECT_EQ(m_xMenu.GetValue(1), 0.0f);
		EXPECT_EQ(m_xPlayer0.GetValue(0), 0.0f);
		EXPECT_EQ(m_xPlayer1.GetValue(0), 0.0f);
	}
	Frame(0.0f);
	Frame(1.0f);
	EXPECT_EQ(m_xMenu.GetValue(1), 1.0f);
	// The pop updates twice as well: the held A gives the players no press either.
	EXPECT_EQ(Kelvo_ControlManager::PopOverrideControls(&m_xMenu), nullptr);
	Frame(1.0f, 1.0f);
	EXPECT_EQ(m_xPlayer0.GetValue(0), 1.0f);
	EXPECT_EQ(m_xPlayer0.GetValue(1), 0.0f);
	EXPECT_EQ(m_xMenu.GetValue(0), 0.0f);
}

// Pushed menu, then debug menu: pops in the order pushed and in the other order leave the stack as
// each owner expects.
TEST_F(ControlManagerFixture, OverridePushAndPopOrders)
{
	Kelvo_ControlManager::PushOverrideControls(&m_xMenu);
	Kelvo_ControlManager::PushOverrideControls(&m_xDebugMenu);
	Frame(1.0f);
	EXPECT_EQ(m_xDebugMenu.GetValue(0), 1.0f);
	EXPECT_EQ(m_xMenu.GetValue(0), 0.0f);
	EXPECT_EQ(m_xPlayer0.GetValue(0), 0.0f);

	// Last in, first out: the menu hears again, from reset values (no press edge for a held A).
	EXPECT_EQ(Kelvo_ControlManager::PopOverrideControls(&m_xDebugMenu), &m_xMenu);
	Frame(1.0f);
	EXPECT_EQ(m_xMenu.GetValue(0), 1.0f);
	EXPECT_EQ(m_xMenu.GetValue(1), 0.0f);
	EXPECT_EQ(m_xDebugMenu.GetValue(0), 0.0f);

	// Out of order: the menu pops its own map from under the debug menu, which stays on top.
	Kelvo_ControlManager::PushOverrideControls(&m_xDebugMenu);
	EXPECT_EQ(Kelvo_ControlManager::PopOverrideControls(&m_xMenu), &m_xDebugMenu);
	Frame(1.0f);
	EXPECT_EQ(m_xDebugMenu.GetValue(0), 1.0f);
	EXPECT_EQ(m_xMenu.GetValue(0), 0.0f);
	// A second pop of the menu finds nothing of its own and changes nothing.
	EXPECT_EQ(Kelvo_ControlManager::PopOverrideControls(&m_xMenu), &m_xDebugMenu);
	EXPECT_EQ(m_xDebugMenu.GetValue(0), 1.0f);
	EXPECT_EQ(Kelvo_ControlManager::PopOverrideControls(&m_xDebugMenu), nullptr);
	EXPECT_EQ(Kelvo_ControlManager::PopOverrideControls(&m_xDebugMenu), nullptr); // empty stack
	Frame(1.0f);
	EXPECT_EQ(m_xPlayer0.GetValue(0), 1.0f);
}

TEST_F(ControlManagerFixture, ResetAllControlMapValuesSwallowsTheHeldPress)
{
	Frame(0.0f);
	m_xController0.m_afNext[0] = 1.0f;
	Kelvo_Input::Update();
	Kelvo_ControlManager::ResetAllControlMapValues();
	EXPECT_EQ(m_xPlayer0.GetValue(0), 1.0f);
	EXPECT_EQ(m_xPlayer0.GetValue(1), 0.0f);
}

TEST_F(ControlManagerFixture, RemovingOnePlayerLeavesTheOther)
{
	Kelvo_ControlManager::RemoveDefaultControls(&m_xPlayer0);
	Frame(1.0f, 1.0f);
	EXPECT_EQ(m_xPlayer0.GetValue(0), 0.0f);
	EXPECT_EQ(m_xPlayer1.GetValue(0), 1.0f);
	Kelvo_ControlManager::RemoveDefaultControls(&m_xPlayer0); // no longer registered: nothing
	Frame(1.0f, 0.5f);
	EXPECT_EQ(m_xPlayer1.GetValue(0), 0.5f);
}

// A map registered twice is removed from both stacks, so destroying it leaves nothing behind (the
// sanitizer build would catch a stale pointer in the next update).
TEST_F(ControlManagerFixture, AMapInTwoStacksIsRemovedFromBoth)
{
	Kelvo_ControlMap* pxMap = new Kelvo_ControlMap;
	BuildMap(*pxMap, 0);
	Kelvo_ControlManager::AddDefaultControls(pxMap);
	Kelvo_ControlManager::AddDefaultControls(pxMap);
	Frame(1.0f);
	EXPECT_EQ(pxMap->GetValue(0), 1.0f);
	Kelvo_ControlManager::RemoveDefaultControls(pxMap);
	delete pxMap;
	Frame(0.5f, 0.25f);
	EXPECT_EQ(m_xPlayer0.GetValue(0), 0.5f);
	EXPECT_EQ(m_xPlayer1.GetValue(0), 0.25f);
}

namespace
{
// The console's key going down (the game's toggle hook reads it), as one console update sees it.
void ToggleConsole()
{
	Kelvo_UserInput::CurrentInput[Kelvo_UserInput::KEY_CONSOLE_TOGGLE] = 1;
	Kelvo_CommandConsole::Update();
	Kelvo_UserInput::CurrentInput[Kelvo_UserInput::KEY_CONSOLE_TOGGLE] = 0;
}
} // namespace

// With the console down no map hears anything, an override included; once it is up again the top
// map hears afresh (no press edge for a button held all along).
TEST_F(ControlManagerFixture, WhileTheConsoleIsDownEveryMapReadsZero)
{
	Kelvo_CommandConsole::EarlyInitialise();
	Kelvo_ControlManager::PushOverrideControls(&m_xMenu);
	ToggleConsole();
	ASSERT_TRUE(Kelvo_CommandConsole::IsConsoleDown());
	for (int i = 0; i < 2; ++i)
	{
		Frame(1.0f, 1.0f);
		for (Kelvo_ControlMap* pxMap : {&m_xPlayer0, &m_xPlayer1, &m_xMenu})
			EXPECT_EQ(pxMap->GetValue(0), 0.0f);
	}
	ToggleConsole();
	ASSERT_FALSE(Kelvo_CommandConsole::IsConsoleDown());
	Frame(1.0f, 1.0f);
	EXPECT_EQ(m_xMenu.GetValue(0), 1.0f);
	EXPECT_EQ(m_xMenu.GetValue(1), 1.0f); // reset while the console was down: the held A is new to it
	EXPECT_EQ(m_xPlayer0.GetValue(0), 0.0f);
	Kelvo_CommandConsole::Shutdown();
}
