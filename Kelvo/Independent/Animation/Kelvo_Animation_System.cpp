/*
 * Holds the shared animation store and bone workspaces and passes lifecycle calls on to the two
 * systems beneath. Reset and Shutdown both release the store's contents while those systems are
 * still up; they differ only in the call passed on.
 */
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"

Kelvo_Animation_Handler Kelvo_Animation_System::s_xHandler;

Kelvo_Vector_3 g_xBonePositionWorkspace[Kelvo_Hierarchy_Skin::kiMaxBones];
Kelvo_Matrix_3x3 g_xBoneOrientationWorkspace[Kelvo_Hierarchy_Skin::kiMaxBones];

void Kelvo_Animation_System::Initialise()
{
	Kelvo_Hierarchy_System::Initialise();
	Kelvo_AnimTable_System::Initialise();
}

void Kelvo_Animation_System::Reset()
{
	s_xHandler.ReleaseAll();
	Kelvo_Hierarchy_System::Reset();
	Kelvo_AnimTable_System::Reset();
}

void Kelvo_Animation_System::Shutdown()
{
	s_xHandler.ReleaseAll();
	Kelvo_Hierarchy_System::Shutdown();
	Kelvo_AnimTable_System::Shutdown();
}
