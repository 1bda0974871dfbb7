#pragma once
// Animation: hierarchies, skins and animation tables. The store of loaded skins is emptied before
// every level and at shutdown.
#include "Kelvo/Independent/Animation/Kelvo_Animation_Handler.h"

class Kelvo_Animation_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	static Kelvo_Animation_Handler s_xHandler;
};
