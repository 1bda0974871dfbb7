#pragma once
// The debug-variable menu: an on-screen cascade of menus over the dotted names of the console's
// variables, navigated and edited with the remote. It opens from the game's hook (holding button 1),
// the console's "DVS" command or the GUI menus, closes on button 1 and whenever the console comes
// down. While it is shown its control map (nine controls on the first remote, built by the console's
// late start-up) is the control manager's top override map: each opening pushes it once and each
// closing pops it once.
//
// The selection is a path: empty, a category (the first parts of some variable names, "HUD.Score")
// or a variable's full name. Moving right enters the selected entry, left goes to its parent, up and
// down step between the entries of a level (names compared ignoring case, in the registry's sorted
// order). Plus and minus change the selected variable by its type's step within its limit on the side
// moved towards (booleans toggle); A and B change the step. The selection and the steps are kept
// between openings. The console display draws the menu (Render) as the first thing it draws.
// Main thread only.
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

	static constexpr u32 SELECTED_PATH_CHARS = 1024;
	// A selection is built and drawn in a buffer of this many characters, terminator included: a name
	// longer than 255 characters is never selected.
	static constexpr u32 PATH_BUFFER_CHARS = 256;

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
	// Hides the menu when it is shown (the console's shutdown), so that its map leaves the control
	// manager with it.
	static void Close();

	// Navigation and editing, as the controls run them.
	static void MoveRight();
	static void MoveLeft();
	static void MoveUp();
	static void MoveDown();
	static void IncreaseValue();
	static void DecreaseValue();
	static void IncreaseValueIncrement();
	static void DecreaseValueIncrement();

	// Draws the menu while it is shown, in font slot iFontHandle at the console's text scale.
	static void Render(s32 iFontHandle);

	// The game's hook: whether its player asks for the menu.
	static bool Project_ShouldOpen();

	static char16_t s_wszSelectedPath[SELECTED_PATH_CHARS];
	static f32 s_fFloatIncrement;
	static u32 s_uIntIncrement;
	static Kelvo_ControlMap s_xControlMap;

private:
	static void Show();
	static void Hide();
	static void ChangeValue(bool bIncrease);
	static void ChangeIncrement(bool bIncrease);
	// Draws menu level uLevel with its top-left corner at or after (rfX, rfY); leaves there the right
	// edge of the menu and the top of its highlighted row (0.0 when none was drawn).
	static void RenderMenu(u32 uLevel, f32& rfX, f32& rfY);

	static bool s_bShowDVS;
};
