// The debug-variable menu's controls on the remote: the cross pad moves through the menus, plus and
// minus change the value, A and B its step, button 1 closes the menu.
#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"
#include "Kelvo/Wii/Input/Kelvo_Wii_Controller.h"

void Kelvo_DebugVariableSystem::Platform_InitialiseDefaultControlMapping()
{
	static const KELVO_WII_KEY s_aeKeys[NUM_CONTROLS] = {
		KELVO_WII_KEY_RIGHT, KELVO_WII_KEY_LEFT, KELVO_WII_KEY_UP, KELVO_WII_KEY_DOWN, KELVO_WII_KEY_PLUS,
		KELVO_WII_KEY_MINUS, KELVO_WII_KEY_A,	  KELVO_WII_KEY_B,	  KELVO_WII_KEY_1,
	};
	s_xControlMap.m_uControllerIndex = 0;
	for (u32 uControl = 0; uControl < NUM_CONTROLS; ++uControl)
		s_xControlMap.AddKeyMapping(uControl, s_aeKeys[uControl], Kelvo_ControlMapping::ON_DEBOUNCED_PRESS, 1.0f);
}
