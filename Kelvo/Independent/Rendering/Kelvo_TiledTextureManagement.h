#pragma once
// Tiled textures.

class Kelvo_TiledTextureManagement
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
