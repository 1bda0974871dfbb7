#pragma once
// The client half of the third character's giant hand. The hand comes with the characters; the level
// start already asks it for its console variables.
class Vand_ClientEntity_HandOfZantor
{
public:
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}
};
