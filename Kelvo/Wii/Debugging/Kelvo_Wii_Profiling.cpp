#include "Kelvo/Wii/Debugging/Kelvo_Wii_Profiling.h"

// Labels are kept nowhere on this platform.
void Kelvo_Wii_Profiling::RegisterLabel(u32, const char*) {}

void Kelvo_Wii_Profiling::StartProfile(u32) {}
void Kelvo_Wii_Profiling::StopProfile(u32) {}

void Kelvo_Wii_Profiling::Initialise() {}
void Kelvo_Wii_Profiling::Shutdown() {}
void Kelvo_Wii_Profiling::Render() {}
void Kelvo_Wii_Profiling::ClearValues() {}
void Kelvo_Wii_Profiling::StartGPUProfile(u32) {}
void Kelvo_Wii_Profiling::StopGPUProfile(u32) {}
