#pragma once
// Projectiles on the server. They come with the game objects; the level start already asks the class
// for its console variables.
class Vand_ServerEntity_Projectile
{
public:
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}
};
