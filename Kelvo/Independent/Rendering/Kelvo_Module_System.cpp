/*
 * Runs the visibility update and the world render on the one shared handler. Update marks modules
 * in the current camera's bit and then culls them, so the camera must be made current first.
 */
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

Kelvo_Module_Handler Kelvo_Module_System::s_xHandler;
bool Kelvo_Module_System::UseModLinks = true;

void Kelvo_Module_System::Update(const Kelvo_Vector_3* pxViewPosition, const int* piModule)
{
	// Both flags must be set afresh for each search: a leftover interior flag would make it ignore
	// exterior modules, and without the first-module flag the camera's old marks could stay.
	Kelvo_Module_Handler::s_bInNonExteriorModuleForUpdate = false;
	Kelvo_Module_Handler::s_bFirstModuleFound = true;
	if (UseModLinks)
		s_xHandler.Update(pxViewPosition, piModule);
	else if (s_xHandler.HasLists())
	{
		for (s32 i = 0; i < s_xHandler.NumberOfModules; ++i)
			s_xHandler.RenderList[i] |= Kelvo_Camera::s_ucCameraIndexBitFlag;
	}
	s_xHandler.CullRenderListForCurCam();
}

void Kelvo_Module_System::Render()
{
	if (!Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_ENV])
		return;
	Kelvo_Profiling_System::Platform_RegisterLabel(kuProfileSlotWorldRender, "World Render");
	Kelvo_Profiling_System::Platform_StartProfile(kuProfileSlotWorldRender);
	// A replacement function takes over the begin and end steps too.
	if (!Kelvo_Module_Handler::s_pfnRenderFunction)
	{
		s_xHandler.Platform_BeginRender();
		s_xHandler.Platform_Render();
		s_xHandler.Platform_EndRender();
	}
	else
		Kelvo_Module_Handler::s_pfnRenderFunction(&s_xHandler);
	Kelvo_Profiling_System::Platform_StopProfile(kuProfileSlotWorldRender);
}
