#pragma once
// The debug-variable menu: an on-screen cascade of menus over the dotted names of the console's
// variables, navigated and edited with the remote. It opens from the game's hook (holding button 1),
// the console's "DVS" command or the GUI menus, and closes while the console is down. Its control
// map (nine controls on the first remote, built by the console's late start-up) is here; navigation
// and drawing arrive with the graphics systems. So far it is shown, hidden and kept closed while the
// console is down.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_ControlMap;

class Kelvo_DebugVariableSystem
{
public:
	// The controls of the menu's map.
	enum CONTROL : u32
	{
		CONTROL_MOVE_RIGHT = 0,
		CONTROL_MOVE_LEFT = 1,
		CONTROL_MOVE_UP = 2,
		CONTROL_MOVE_DOWN = 3,
		CONTROL_INCREASE_VALUE = 4,
		CONTROL_DECREASE_VALUE = 5,
		CONTROL_INCREASE_VALUE_INCREMENT = 6,
		CONTROL_DECREASE_VALUE_INCREMENT = 7,
		CONTROL_CLOSE = 8,
		NUM_CONTROLS = 9,
	};

	// The console's late start-up: the map's controls with their default mappings (rebuilt when
	// called again).
	static void InitialiseControlMap();
	// The platform's mappings: every control a key's press edge on controller 0.
	static void Platform_InitialiseDefaultControlMapping();

	// Once per frame from the console's update.
	static void Update();
	// Opens the menu from elsewhere; nothing when it is already shown.
	static void OpenDisplayDVS();
	static bool IsShown() { return s_bShowDVS; }

	// The game's hook: whether its player asks for the menu.
	static bool Project_ShouldOpen();

	static Kelvo_ControlMap s_xControlMap;

private:
	static bool s_bShowDVS;
};
