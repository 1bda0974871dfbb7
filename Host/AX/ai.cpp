/*
 * Keeps the set-up values its callers give it and hands them back; no sound passes through here.
 */
#include "Host/AX/ai.h"

namespace
{
bool s_bInitialised = false;
u32 s_uDSPSampleRate = AI_SAMPLERATE_32KHZ;
} // namespace

void AIInit(u8*) { s_bInitialised = true; }
bool AIIsInitialised() { return s_bInitialised; }
void AISetDSPSampleRate(u32 uRate) { s_uDSPSampleRate = uRate; }
u32 AIGetDSPSampleRate() { return s_uDSPSampleRate; }
