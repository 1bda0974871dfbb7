#pragma once
// Projectiles on the server. They come with the game objects; the level start already asks the class
// for its console variables, and the physical objects hand it their projectile-creation messages.
class Kelvo_Message;
class Vand_ServerEntity_PhysicalObject;

class Vand_ServerEntity_Projectile
{
public:
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}
	// A projectile from a creation message (0x8043) on behalf of its owner; none are made yet.
	static void CreateFromMessage(const Kelvo_Message*, const Vand_ServerEntity_PhysicalObject*) {}
};
