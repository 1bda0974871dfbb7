#pragma once
// Shape sounds: the registry of each shape's sounds, emptied before every level and at shutdown.
#include "Kelvo/Independent/Sound/Kelvo_ShapeSound_Handler.h"

class Kelvo_ShapeSound_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	static Kelvo_ShapeSound_Handler s_xHandler;
};
