#pragma once
// The shape registry's owner: one handler with the tree of shapes by name hash, emptied before every
// level and at shutdown.
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Handler.h"

class Kelvo_Shape_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	static Kelvo_Shape_Handler s_xHandler;
};
