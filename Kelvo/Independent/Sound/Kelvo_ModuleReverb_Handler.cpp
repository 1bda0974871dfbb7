/*
 * Keeps the array of reverb types and its count in step, so an index below the count is valid
 * whenever the array exists. AllocateModuleData frees first, which also resets the default, so
 * types are set after it.
 */
#include "Kelvo/Independent/Sound/Kelvo_ModuleReverb_Handler.h"

#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

void Kelvo_ModuleReverb_Handler::AllocateModuleData(s32 iModules)
{
	FreeModuleData();
	if (iModules <= 0)
		return;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_MODULE_REVERB);
	m_pxModuleReverbArray = new Kelvo_ModuleReverb[size_t(iModules)];
	Kelvo_ResourceAllocator::PopResource();
	m_iNumberOfModules = iModules;
}

void Kelvo_ModuleReverb_Handler::FreeModuleData()
{
	delete[] m_pxModuleReverbArray;
	m_pxModuleReverbArray = nullptr;
	m_iNumberOfModules = 0;
	// 0 here, not the struct's own -1.
	m_xDefaultReverb.m_iReverbType = 0;
}

void Kelvo_ModuleReverb_Handler::SetModuleReverbType(s32 iModule, s32 iType)
{
	if (m_pxModuleReverbArray && iModule >= 0 && iModule < m_iNumberOfModules)
		m_pxModuleReverbArray[iModule].m_iReverbType = iType;
}
