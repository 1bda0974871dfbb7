#pragma once
// The engine's own renders for a test's length. Start-up installs the game's look, which replaces the
// engine's renders of the environment, its strips, hierarchy meshes and skins, builds hierarchy display
// lists its own way, adds its vertex formats and clears every frame to its code colour; tests of the
// engine's pictures undo that while they run. The constructor clears the hooks (before a level loads,
// so that meshes get the engine's display lists), puts back the engine's vertex formats and copy
// clear and switches the game's screen pass off ("Rendering.EnableLines"); the destructor installs
// again what was there.
#include "Host/GX/GXStruct.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_Handler.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Env_Tristrip.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Hierarchy.h"

class Test_EngineLook
{
public:
	Test_EngineLook();
	~Test_EngineLook();
	Test_EngineLook(const Test_EngineLook&) = delete;
	Test_EngineLook& operator=(const Test_EngineLook&) = delete;

private:
	Kelvo_Module_Handler::RenderFunction m_pfnEnvironment;
	Kelvo_GX_Env_RenderStripCB m_pfnStrip;
	Kelvo_Hierarchy_System::RenderFunction m_pfnHierarchy, m_pfnSkin;
	Kelvo_GX_Hierarchy::CalcDisplayListFunction m_pfnLists;
	void (*m_pfnVertexFormats)();
	GXColor m_xClear;
	u32 m_uClearZ;
	bool m_bLines;
};
