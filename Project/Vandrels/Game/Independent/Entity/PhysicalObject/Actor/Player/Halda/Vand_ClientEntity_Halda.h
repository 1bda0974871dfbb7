#pragma once
// The client half of the fourth playable character. The character comes with the characters; the
// level start already asks it for its console variables.
class Vand_ClientEntity_Halda
{
public:
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}
};
