#pragma once
// The audio interface: the output stage behind the DSP. Here it only records its set-up; the output
// rate is always the console's 32,000 frames a second (Host_AudioSink.h).
#include "Host/OS/OSTypes.h"

constexpr u32 AI_SAMPLERATE_32KHZ = 0;
constexpr u32 AI_SAMPLERATE_48KHZ = 1;

// The stack argument is the console's DMA stack; it is not used here.
void AIInit(u8* pucStack);
bool AIIsInitialised();
// The DSP's output rate setting (AI_SAMPLERATE_*): recorded only.
void AISetDSPSampleRate(u32 uRate);
u32 AIGetDSPSampleRate();
