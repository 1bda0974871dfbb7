#pragma once
// Profiling timers: 64 tick timers, each summing the ticks of its timings since its last reset with
// their count, shortest and longest. A timer handle is its index (0 to 63); -1 means none. The
// platform's profile bars time the engine's sections by slot (0 to 63) with these timers;
// independent code marks its sections through the Platform_ functions here, which the platform
// layer forwards to its bars. Main thread only.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Profiling_System
{
public:
	static constexpr s32 kiNumTimers = 64;

	struct Timer
	{
		u32 m_xTotalDuration; // ticks summed since the last reset
		u32 m_xMinDuration;	  // shortest single timing (kept across creation and resets)
		u32 m_xMaxDuration;	  // longest single timing (likewise)
		u32 m_uTriggerCount;  // timings since the last reset
		u8 m_ucInUse : 1;
		u8 m_ucTiming : 1;
	};

	// Marks every timer free.
	static void Initialise();
	// The first free timer, in use with total and count 0 and not timing; -1 when all are in use.
	static s32 CreateTimer();
	static void DestroyTimer(s32 iHandle);
	// Total and count 0, in use and not timing.
	static void ResetTimer(s32 iHandle);
	// For a timer in use and not timing: remembers the tick count and marks it timing.
	static void StartTiming(s32 iHandle);
	// For a timer that is timing: the ticks since its start, added to its total and count and
	// weighed against its minimum and maximum; 0 otherwise.
	static u32 StopTiming(s32 iHandle);
	// The total in seconds; 0 for a handle that names no timer.
	static f32 GetTotalDuration(s32 iHandle);
	// The timer of a handle, or null for one outside the table.
	static const Timer* GetTimer(s32 iHandle);

	static void Platform_RegisterLabel(u32 uSlot, const char* szLabel);
	static void Platform_StartProfile(u32 uSlot);
	static void Platform_StopProfile(u32 uSlot);

	static Timer s_axTimers[kiNumTimers];
	static u32 g_axStartTimes[kiNumTimers];
};
