#pragma once
// Profile bars: the engine's sections timed per slot (0 to 63) and drawn as three bars over a band of
// sixtieths of a second. Sections are marked with StartProfile and StopProfile around the work; each
// slot gets a profiling timer on its first start and keeps it until Shutdown. Per frame a slot sums
// its processor time, the command-buffer bytes it wrote (read from the graphics FIFO's write
// position) and its graphics-processor time, measured between the draw-sync tokens that its start and
// stop queue (the graphics layer hands them back through StartGPUProfile and StopGPUProfile). Slot 0
// is the whole frame: the graphics layer stops it at each buffer copy, draws the bars while
// "Wii.RenderProfileBars" is on, clears the frame's values and starts slot 0 again.
//
// Bars (Render): the band from x = 48, y = 48, 544 pixels wide and 30 high, in divisions of 1/60 s
// (at most 12, a shrinking scale held for 8 frames) in alternating greys; at y = 50 the processor
// times of slots 1 to 63 side by side in their colours, then the rest of the frame in green; at
// y = 60 their graphics-processor times; at y = 72 their command-buffer bytes as shares of the FIFO,
// then the rest of slot 0's in green. Main thread only, but for the GPU callbacks.
#include <array>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Wii_Profiling
{
public:
	static constexpr u32 kuNumSlots = 64;
	static constexpr s32 kiMaxDivisions = 12;
	static constexpr s32 kiHoldFrames = 8;
	static constexpr u32 kuRestColour = 0xFF80FF00;

	static void Initialise();
	static void Shutdown();
	static void RegisterLabel(u32 uSlot, const char* szLabel);
	static void Render();
	static void ClearValues();
	static void StartGPUProfile(u32 uSlot);
	static void StopGPUProfile(u32 uSlot);
	static void StartProfile(u32 uSlot);
	static void StopProfile(u32 uSlot);

	static s32 g_aiProfileTimerHandles[kuNumSlots];
	static u32 g_aiProfileFifoBufs[kuNumSlots];		 // write position (bytes from the FIFO's base) at the start
	static u32 g_aiProfileFifoSizes[kuNumSlots];		 // command-buffer bytes this frame
	static u32 g_aiProfileGPUStarts[kuNumSlots];		 // ticks
	static u32 g_aiProfileGPUDurations[kuNumSlots];	 // ticks this frame
	static const std::array<u32, kuNumSlots> g_auProfileColours;
	static bool s_bRenderingEnabled; // "Wii.RenderProfileBars"
	static s32 ls_iLastDivisions;	 // the scale drawn last; 0 before the first
	static s32 ls_iClampCount;		 // frames the scale has been held

private:
	// The frame's divisions of 1/60 s from slot 0's total, held and limited.
	static s32 UpdateDivisions(f32 fTotal);
};
