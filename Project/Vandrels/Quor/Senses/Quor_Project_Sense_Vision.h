#pragma once
// The game's sight sense of the non-player characters' brains. It comes with the AI; the level start
// already asks it for its console variables.
class Quor_Project_Sense_Vision
{
public:
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}
};
