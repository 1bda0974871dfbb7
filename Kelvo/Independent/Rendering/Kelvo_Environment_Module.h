#pragma once
// What an environment knows of one of its modules: its region, the regions it needs while a camera is
// inside it, and its flags (2 scenery: passed over by visibility, culling lists and the plain search
// for a position's module; 4 exterior: interior modules take precedence wherever both are found).
// All zero when made.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Environment_Module
{
public:
	static constexpr u32 kuFlagScenery = 2;
	static constexpr u32 kuFlagExterior = 4;
	// Region r stands for bit r of the region masks; a region beyond them stands for no bit.
	static constexpr u32 kuNumberOfRegions = 32;

	u32 m_uRegion = 0;
	u32 m_uReqdRegions = 0;
	u32 m_uModuleFlags = 0;

	bool IsScenery() const { return (m_uModuleFlags & kuFlagScenery) != 0; }
	bool IsExterior() const { return (m_uModuleFlags & kuFlagExterior) != 0; }
	u32 GetRegionBit() const { return m_uRegion < kuNumberOfRegions ? 1u << m_uRegion : 0u; }
};
