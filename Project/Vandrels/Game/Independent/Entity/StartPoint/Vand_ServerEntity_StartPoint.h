#pragma once
// The level's start points, where the player characters appear when a level starts. The start points
// and the characters come with the game objects and the characters; until then a level starts
// without characters.
class Vand_ServerEntity_StartPoint
{
public:
	// Creates the player characters at the level's start points.
	static void CreatePlayers() {}
};
