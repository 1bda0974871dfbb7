#pragma once
// Animation: the store of every loaded skin and animation (emptied before every level and at
// shutdown), and the lifecycle of the hierarchy system and the animation tables, which animation
// depends on. The module also owns the bone workspaces: world-space bones of the instance being
// processed, shared by all instances, as long as the longest skin.
#include "Kelvo/Independent/Animation/Kelvo_Animation_Handler.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"

class Kelvo_Animation_System
{
public:
	// The hierarchy system, then the animation tables.
	static void Initialise();
	// Empty the store, then reset (or shut down) the hierarchy system and then the tables.
	static void Reset();
	static void Shutdown();

	static Kelvo_Animation_Handler s_xHandler;
};

extern Kelvo_Vector_3 g_xBonePositionWorkspace[Kelvo_Hierarchy_Skin::kiMaxBones];
extern Kelvo_Matrix_3x3 g_xBoneOrientationWorkspace[Kelvo_Hierarchy_Skin::kiMaxBones];
