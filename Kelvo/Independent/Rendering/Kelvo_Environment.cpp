/*
 * Manages the two arrays an environment owns: modules are swapped whole, start positions only
 * grow, and the destructor and move constructor see that each array is freed once.
 */
#include "Kelvo/Independent/Rendering/Kelvo_Environment.h"

#include <utility>

Kelvo_Environment_StartPosition Kelvo_Environment_StartPosition::Fresh()
{
	Kelvo_Environment_StartPosition xEntry;
	xEntry.Position.Set(0.0f, -0.2f, 0.0f);
	xEntry.Orientation.Identity();
	xEntry.TeamNumber = 0;
	return xEntry;
}

Kelvo_Environment::~Kelvo_Environment()
{
	ReplaceModules(nullptr, 0);
	delete[] StartPositions;
}

// The source is left with null arrays and zero counts, so its destructor frees nothing that now
// belongs to this object.
Kelvo_Environment::Kelvo_Environment(Kelvo_Environment&& rxOther) noexcept
	: Name(rxOther.Name), NumberOfModules(std::exchange(rxOther.NumberOfModules, 0)),
	  Modules(std::exchange(rxOther.Modules, nullptr)),
	  NumberOfStartPositions(std::exchange(rxOther.NumberOfStartPositions, 0)),
	  StartPositions(std::exchange(rxOther.StartPositions, nullptr)), Valid(rxOther.Valid),
	  m_uReqdRegionsThisFrame(rxOther.m_uReqdRegionsThisFrame), m_uVisRegionsThisFrame(rxOther.m_uVisRegionsThisFrame)
{
}

void Kelvo_Environment::ReplaceModules(Kelvo_Environment_Module* pxModules, s32 iCount)
{
	// The old array goes first, so pxModules must not be the array already held.
	delete[] Modules;
	Modules = pxModules;
	NumberOfModules = iCount;
}

void Kelvo_Environment::GrowStartPositions(u32 uCount)
{
	if (uCount <= u32(NumberOfStartPositions))
		return;
	Kelvo_Environment_StartPosition* pxTable = new Kelvo_Environment_StartPosition[uCount];
	// Growing from 2 entries to 5 copies 0 and 1 and makes 2 to 4 fresh.
	for (u32 i = 0; i < uCount; ++i)
		pxTable[i] = i < u32(NumberOfStartPositions) ? StartPositions[i] : Kelvo_Environment_StartPosition::Fresh();
	// Freed only after the copy; pointers to earlier entries end here.
	delete[] StartPositions;
	StartPositions = pxTable;
	NumberOfStartPositions = s32(uCount);
}
