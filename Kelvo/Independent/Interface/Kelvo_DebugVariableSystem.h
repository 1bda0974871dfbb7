#pragma once
// The debug-variable menu: an on-screen cascade of menus over the dotted names of the console's
// variables, navigated and edited with the remote. It opens from the game's hook (holding button 1),
// the console's "DVS" command or the GUI menus, and closes while the console is down. Its control
// map, navigation and drawing arrive with the input and graphics systems; here it is shown, hidden
// and kept closed while the console is down.
class Kelvo_DebugVariableSystem
{
public:
	// Once per frame from the console's update.
	static void Update();
	// Opens the menu from elsewhere; nothing when it is already shown.
	static void OpenDisplayDVS();
	static bool IsShown() { return s_bShowDVS; }

	// The game's hook: whether its player asks for the menu.
	static bool Project_ShouldOpen();

private:
	static bool s_bShowDVS;
};
