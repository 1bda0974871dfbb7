#pragma once
// The static front of the module system: the one handler, the per-camera visibility update that the
// in-game render calls after making each camera current, and the world render, which draws the
// environment through the game's replacement render function when one is set (profile slot 5,
// "World Render").
#include "Kelvo/Independent/Rendering/Kelvo_Module_Handler.h"

class Kelvo_Module_System
{
public:
	static constexpr u32 kuProfileSlotWorldRender = 5;

	static void Initialise() {}
	static void Reset() { s_xHandler.Reset(); }
	static void Shutdown() { s_xHandler.Reset(); }
	// Visibility for the current camera: the modules that hold it and their links (or every module
	// when links are off), then the view test.
	static void Update(const Kelvo_Vector_3* pxViewPosition, const int* piModule);
	static void Render();
	static void CullingListModuleCallback(unsigned int uModule) { s_xHandler.CullingListModuleCallback(uModule); }
	static void VariableLengthCullingListCallback(unsigned int uModule)
	{
		s_xHandler.VariableLengthCullingListCallback(uModule);
	}

	static Kelvo_Module_Handler s_xHandler;
	static bool UseModLinks;
};
