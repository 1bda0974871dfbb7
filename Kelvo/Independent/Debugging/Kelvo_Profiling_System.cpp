/*
 * Measures code sections with a fixed table of timers addressed by index. A caller takes a handle
 * from CreateTimer, brackets the section with StartTiming and StopTiming, and reads the sums
 * afterwards. Start ticks sit in a parallel array under the same index, and two flag bits decide
 * which calls take effect.
 */
#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"

Kelvo_Profiling_System::Timer Kelvo_Profiling_System::s_axTimers[kiNumTimers];
u32 Kelvo_Profiling_System::g_axStartTimes[kiNumTimers];

namespace
{
// Handles are range-checked here, so the -1 of a full table makes later calls do nothing.
Kelvo_Profiling_System::Timer* Find(s32 iHandle)
{
	return iHandle >= 0 && iHandle < Kelvo_Profiling_System::kiNumTimers ? &Kelvo_Profiling_System::s_axTimers[iHandle]
																		  : nullptr;
}
} // namespace

void Kelvo_Profiling_System::Initialise()
{
	for (Timer& rxTimer : s_axTimers)
		rxTimer.m_ucInUse = 0;
}

s32 Kelvo_Profiling_System::CreateTimer()
{
	for (s32 i = 0; i < kiNumTimers; ++i)
		if (!s_axTimers[i].m_ucInUse)
		{
			ResetTimer(i);
			return i;
		}
	return -1;
}

void Kelvo_Profiling_System::DestroyTimer(s32 iHandle)
{
	if (Timer* pxTimer = Find(iHandle))
		pxTimer->m_ucInUse = 0;
}

void Kelvo_Profiling_System::ResetTimer(s32 iHandle)
{
	Timer* pxTimer = Find(iHandle);
	if (!pxTimer)
		return;
	// CreateTimer claims a slot through this reset. Resetting during a timing discards that
	// timing, as the next StopTiming then returns 0.
	pxTimer->m_xTotalDuration = 0;
	pxTimer->m_uTriggerCount = 0;
	pxTimer->m_ucInUse = 1;
	pxTimer->m_ucTiming = 0;
}

void Kelvo_Profiling_System::StartTiming(s32 iHandle)
{
	Timer* pxTimer = Find(iHandle);
	// A repeated start is ignored, so the timing runs from the first one.
	if (!pxTimer || !pxTimer->m_ucInUse || pxTimer->m_ucTiming)
		return;
	g_axStartTimes[iHandle] = Kelvo_Timers::Platform_GetCurTicks();
	pxTimer->m_ucTiming = 1;
}

u32 Kelvo_Profiling_System::StopTiming(s32 iHandle)
{
	Timer* pxTimer = Find(iHandle);
	if (!pxTimer || !pxTimer->m_ucTiming)
		return 0;
	const u32 uTicks = Kelvo_Timers::Platform_GetElapsedTicks(g_axStartTimes[iHandle]);
	if (uTicks < pxTimer->m_xMinDuration)
		pxTimer->m_xMinDuration = uTicks;
	if (uTicks > pxTimer->m_xMaxDuration)
		pxTimer->m_xMaxDuration = uTicks;
	pxTimer->m_xTotalDuration += uTicks;
	++pxTimer->m_uTriggerCount;
	pxTimer->m_ucTiming = 0;
	return uTicks;
}

f32 Kelvo_Profiling_System::GetTotalDuration(s32 iHandle)
{
	const Timer* pxTimer = Find(iHandle);
	return pxTimer ? Kelvo_Timers::Platform_TicksToSeconds(pxTimer->m_xTotalDuration) : 0.0f;
}

const Kelvo_Profiling_System::Timer* Kelvo_Profiling_System::GetTimer(s32 iHandle) { return Find(iHandle); }
