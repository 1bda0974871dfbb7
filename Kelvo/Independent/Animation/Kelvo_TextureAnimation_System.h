#pragma once
// Texture animation: the tree of UV and flipbook animations.

class Kelvo_TextureAnimation_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
