/*
 * Takes the game's render callbacks, copy clear and line rendering out of global state and puts
 * them back on destruction. The saved values live in the object, but what they describe is shared
 * by the whole program, so two overlapping objects must end in reverse order of creation.
 */
#include "Tests/Support/Test_EngineLook.h"

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXState.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

// The initialisers run before the body, so they save the state while it still holds what start-up
// installed.
Test_EngineLook::Test_EngineLook()
	: m_pfnEnvironment(Kelvo_Module_Handler::s_pfnRenderFunction), m_pfnStrip(Kelvo_GX_Env_Tristrip::s_pfnRenderStripCB),
	  m_pfnHierarchy(Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction),
	  m_pfnSkin(Kelvo_Hierarchy_System::s_pfnSkinRenderFunction), m_pfnLists(Kelvo_GX_Hierarchy::s_pfnCalcDisplayList),
	  m_pfnVertexFormats(Kelvo_GX::s_pfnVertexFormatSetupCB), m_xClear(g_xHostGX.m_xCopy.m_xClearColour),
	  m_uClearZ(g_xHostGX.m_xCopy.m_uClearZ), m_bLines(Vand_SpecialFX::s_bLineRenderingEnabled)
{
	Vand_SpecialFX::s_bLineRenderingEnabled = false;
	Kelvo_Module_Handler::s_pfnRenderFunction = nullptr;
	Kelvo_GX_Env_Tristrip::s_pfnRenderStripCB = nullptr;
	Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = nullptr;
	Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = nullptr;
	Kelvo_GX_Hierarchy::s_pfnCalcDisplayList = nullptr;
	Kelvo_GX::s_pfnVertexFormatSetupCB = nullptr;
	// Run after the callback is cleared, so that the game's additions stay out of the rebuilt
	// formats.
	Kelvo_GX::InitVertexFormats();
	GXSetCopyClear(GXColor{0, 0, 0, 0}, 0xFFFFFF);
}

Test_EngineLook::~Test_EngineLook()
{
	Kelvo_Module_Handler::s_pfnRenderFunction = m_pfnEnvironment;
	Kelvo_GX_Env_Tristrip::s_pfnRenderStripCB = m_pfnStrip;
	Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = m_pfnHierarchy;
	Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = m_pfnSkin;
	Kelvo_GX_Hierarchy::s_pfnCalcDisplayList = m_pfnLists;
	Kelvo_GX::s_pfnVertexFormatSetupCB = m_pfnVertexFormats;
	// Needs the callback restored first, for the same reason in reverse.
	Kelvo_GX::InitVertexFormats();
	GXSetCopyClear(m_xClear, m_uClearZ);
	Vand_SpecialFX::s_bLineRenderingEnabled = m_bLines;
}
