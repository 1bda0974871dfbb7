#pragma once
// The first character's ball form. It comes with the characters; the level start already asks it for
// its console variables.
class Vand_Tovik_Tovikball
{
public:
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}
};
