#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"

Kelvo_Hierarchy_Skin* Kelvo_Hierarchy_System::s_pxSkin = nullptr;

void Kelvo_Hierarchy_System::Initialise()
{
	Project_Initialise();
	Platform_Initialise();
}

void Kelvo_Hierarchy_System::Reset()
{
	Project_Reset();
	Platform_Reset();
}

void Kelvo_Hierarchy_System::Shutdown()
{
	Project_Shutdown();
	Platform_Shutdown();
}
