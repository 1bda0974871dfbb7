// The game's hooks of the developer console and the debug-variable menu.
#include "Kelvo/Independent/Input/Kelvo_UserInput.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_IO_Default.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

Kelvo_CommandConsole_IO* Kelvo_CommandConsole::Project_CreateIO() { return new Kelvo_CommandConsole_IO_Default; }

// The console's key going down this frame. No keyboard fills the per-key input on this platform,
// so the console stays up.
bool Kelvo_CommandConsole::Project_IsConsoleToggled()
{
	const u32 uKey = Kelvo_UserInput::KEY_CONSOLE_TOGGLE;
	return Kelvo_UserInput::CurrentInput[uKey] && !Kelvo_UserInput::PreviousInput[uKey];
}

bool Kelvo_CommandConsole::Project_OnConsoleUp() { return true; }
bool Kelvo_CommandConsole::Project_OnConsoleDown() { return true; }
bool Kelvo_CommandConsole::Project_CheckRestrictions(u32, bool) { return true; }

// The quit takes effect at the start of the next main-loop pass.
bool Kelvo_CommandConsole::Project_RequestQuit()
{
	Vand_Core::RequestState(VAND_GAMESTATE_SHUTTING_DOWN);
	return true;
}

// The first local player holds button 1 (its control 73).
bool Kelvo_DebugVariableSystem::Project_ShouldOpen()
{
	const Vand_Player* pxPlayer = Vand_Player::FindPlayer(Vand_Game_Core::kuFirstLocalPlayerGuid);
	return pxPlayer && pxPlayer->IsControlOn(Vand_Player::CONTROL_DEBUG_VARIABLES);
}
