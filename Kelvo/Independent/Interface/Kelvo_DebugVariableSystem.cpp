#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"

#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

bool Kelvo_DebugVariableSystem::s_bShowDVS = false;
Kelvo_ControlMap Kelvo_DebugVariableSystem::s_xControlMap;

void Kelvo_DebugVariableSystem::InitialiseControlMap()
{
	s_xControlMap.DeleteMappings();
	s_xControlMap.CreateMappings(NUM_CONTROLS);
	Platform_InitialiseDefaultControlMapping();
}

void Kelvo_DebugVariableSystem::Update()
{
	if (Kelvo_CommandConsole::IsConsoleDown())
	{
		s_bShowDVS = false;
		return;
	}
	if (!s_bShowDVS && Project_ShouldOpen())
		s_bShowDVS = true;
}

void Kelvo_DebugVariableSystem::OpenDisplayDVS() { s_bShowDVS = true; }
