#pragma once
// The shape registry: the tree of shapes by name hash.

class Kelvo_Shape_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
