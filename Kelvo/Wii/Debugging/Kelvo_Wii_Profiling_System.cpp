// The profiling timers' platform half: sections marked by independent code go to the profile bars.
#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"
#include "Kelvo/Wii/Debugging/Kelvo_Wii_Profiling.h"

void Kelvo_Profiling_System::Platform_RegisterLabel(u32 uSlot, const char* szLabel)
{
	Kelvo_Wii_Profiling::RegisterLabel(uSlot, szLabel);
}

void Kelvo_Profiling_System::Platform_StartProfile(u32 uSlot) { Kelvo_Wii_Profiling::StartProfile(uSlot); }
void Kelvo_Profiling_System::Platform_StopProfile(u32 uSlot) { Kelvo_Wii_Profiling::StopProfile(uSlot); }
