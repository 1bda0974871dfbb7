#pragma once
// Objects a character picks up. They come with the game objects; the level start already asks the
// class for its console variables.
class Vand_ServerEntity_PickupObject
{
public:
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}
};
