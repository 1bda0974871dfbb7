/*
 * Runs the decals' life cycle and drawing. Reset and Shutdown destroy the shared handler's buffer
 * before the platform's own step, and Render does nothing while decals are switched off.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Decal_System.h"

#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

Kelvo_Decal_Handler Kelvo_Decal_System::s_xHandler;

void Kelvo_Decal_System::Initialise()
{
	Project_SetupTemplates();
	Platform_Initialise();
}

void Kelvo_Decal_System::Reset()
{
	s_xHandler.DestroyBuffer();
	Platform_Reset();
}

void Kelvo_Decal_System::Shutdown()
{
	s_xHandler.DestroyBuffer();
	Platform_Shutdown();
}

void Kelvo_Decal_System::Render()
{
	if (Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_DECALS])
		s_xHandler.Platform_Render();
}
