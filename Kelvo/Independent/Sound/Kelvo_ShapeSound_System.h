#pragma once
// Shape sounds: the tree of sounds by shape.

class Kelvo_ShapeSound_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
