/*
 * Works out which modules a corona lies in; the module tree has to be tested before FillModuleList
 * can write the result to the corona's list.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona.h"

#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"

void Kelvo_Corona::CalculateModuleList()
{
	const Kelvo_Bounding_Box xPoint(m_xPosition.x, m_xPosition.x, m_xPosition.y, m_xPosition.y, m_xPosition.z, m_xPosition.z);
	Kelvo_Module_Handler& rxModules = Kelvo_Module_System::s_xHandler;
	rxModules.TestModuleTree(xPoint, Kelvo_Module_System::CullingListModuleCallback);
	rxModules.FillModuleList(m_ausModuleList);
}
