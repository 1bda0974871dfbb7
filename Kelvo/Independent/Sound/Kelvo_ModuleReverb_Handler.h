#pragma once
// The level's reverb table: a type per module (the level's module count when the table was made), and
// the default type for places outside every module and for modules without a type of their own.
#include "Kelvo/Independent/Sound/Kelvo_ModuleReverb.h"

class Kelvo_ModuleReverb_Handler
{
public:
	Kelvo_ModuleReverb_Handler() = default;
	~Kelvo_ModuleReverb_Handler() { FreeModuleData(); }
	Kelvo_ModuleReverb_Handler(const Kelvo_ModuleReverb_Handler&) = delete;
	Kelvo_ModuleReverb_Handler& operator=(const Kelvo_ModuleReverb_Handler&) = delete;

	// Any table freed (the default type back to 0), then one of iModules entries, all -1; none for 0.
	void AllocateModuleData(s32 iModules);
	// The table freed, the count 0 and the default type 0.
	void FreeModuleData();
	// Ignored without a table or for an index outside it.
	void SetModuleReverbType(s32 iModule, s32 iType);

	Kelvo_ModuleReverb m_xDefaultReverb{0};
	s32 m_iNumberOfModules = 0;
	Kelvo_ModuleReverb* m_pxModuleReverbArray = nullptr;
};
