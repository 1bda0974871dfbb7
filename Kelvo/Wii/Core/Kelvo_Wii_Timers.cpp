// The timers' tick source: the operating system's 32-bit tick count, at a quarter of the bus clock.
#include "Host/OS/OSTime.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"

namespace
{
// Read once when the program starts.
const f32 g_fFrequency = static_cast<f32>(OS_TIMER_CLOCK);
const f32 g_fTickLength = 1.0f / g_fFrequency;
// The tick count at the start of the current frame.
u32 g_uLastTickCount = 0;
} // namespace

void Kelvo_Timers::Platform_Initialise() {}

u32 Kelvo_Timers::Platform_GetCurTicks() { return OSGetTick(); }

u32 Kelvo_Timers::Platform_GetElapsedTicks(u32 uStartTicks) { return OSGetTick() - uStartTicks; }

f32 Kelvo_Timers::Platform_TicksToSeconds(u32 uTicks) { return static_cast<f32>(uTicks) * g_fTickLength; }

f32 Kelvo_Timers::Platform_GetTickFrequency() { return g_fFrequency; }

f32 Kelvo_Timers::Platform_GetDefaultFrameRate() { return 60.0f; }

u32 Kelvo_Timers::Platform_GetTicksInFrame() { return OSGetTick() - g_uLastTickCount; }

u32 Kelvo_Timers::Platform_GetTicksThisFrame()
{
	const u32 uNow = OSGetTick();
	const u32 uTicks = uNow - g_uLastTickCount;
	g_uLastTickCount = uNow;
	return uTicks;
}
