/*
 * Finds the reverb for a position by asking the module system which module holds it and looking
 * that index up in the table. The result points into s_xHandler, so a module's entry is gone once
 * the table is freed or made again.
 */
#include "Kelvo/Independent/Sound/Kelvo_ModuleReverb_System.h"

#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"

Kelvo_ModuleReverb_Handler Kelvo_ModuleReverb_System::s_xHandler;

const Kelvo_ModuleReverb* Kelvo_ModuleReverb_System::GetReverbSettings(const Kelvo_Vector_3* pxPosition)
{
	if (!pxPosition)
		return nullptr;
	const Kelvo_ModuleReverb_Handler& rxHandler = s_xHandler;
	Kelvo_Module_Handler& rxModules = Kelvo_Module_System::s_xHandler;
	if (!rxHandler.m_pxModuleReverbArray || rxHandler.m_iNumberOfModules != rxModules.NumberOfModules)
		return &rxHandler.m_xDefaultReverb;
	const int iModule = rxModules.GetModuleIndexFromPosition(*pxPosition, -1, false);
	// The range tests must run before the array is read.
	if (iModule < 0 || iModule >= rxHandler.m_iNumberOfModules ||
		rxHandler.m_pxModuleReverbArray[iModule].m_iReverbType == -1)
		return &rxHandler.m_xDefaultReverb;
	return &rxHandler.m_pxModuleReverbArray[iModule];
}
