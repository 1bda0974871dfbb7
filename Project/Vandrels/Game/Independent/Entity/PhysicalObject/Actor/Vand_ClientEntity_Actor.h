#pragma once
// The client half of every actor (characters and non-player characters). The actor itself comes with
// the actors and moves; the level start already asks it for its console variables.
class Vand_ClientEntity_Actor
{
public:
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}
};
