#pragma once
// Profiling timers: 64 tick timers. The platform's profile bars time the engine's sections by slot
// (0 to 63); independent code marks its sections through the Platform_ functions here, which the
// platform layer forwards to its bars.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Profiling_System
{
public:
	static void Initialise();

	static void Platform_RegisterLabel(u32 uSlot, const char* szLabel);
	static void Platform_StartProfile(u32 uSlot);
	static void Platform_StopProfile(u32 uSlot);
};
