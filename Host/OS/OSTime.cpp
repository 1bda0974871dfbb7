/*
 * Supplies the tick count from the steady clock or from a virtual counter, and closes each frame.
 * In virtual time a retrace wait moves the counter one frame on, and the end of the frame does so
 * only if no wait came. The frame-end hooks then run, and the frame is counted last.
 */
#include "Host/OS/OSTime.h"

#include <atomic>
#include <cassert>
#include <chrono>

#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"

namespace
{
std::atomic<s64> s_iVirtualTicks{0};
std::atomic<int> s_iVirtualMode{-1}; // -1: not decided yet (taken from the options on first use)
bool s_bRetraceWaitedThisFrame = false;
u32 s_uFramesCompleted = 0;

constexpr int kiMostFrameEndHooks = 4;
// Constant-initialised, so a hook added by another file's static initialiser is not wiped later.
constinit Host_FrameEndHook s_apfnFrameEndHooks[kiMostFrameEndHooks] = {};
constinit int s_iNumFrameEndHooks = 0;

const std::chrono::steady_clock::time_point s_xStart = std::chrono::steady_clock::now();

bool IsVirtual()
{
	int iMode = s_iVirtualMode.load(std::memory_order_relaxed);
	if (iMode < 0)
	{
		iMode = Host_GetOptions().m_bVirtualTime ? 1 : 0;
		s_iVirtualMode.store(iMode, std::memory_order_relaxed);
	}
	return iMode != 0;
}
} // namespace

OSTime OSGetTime()
{
	if (IsVirtual())
		return s_iVirtualTicks.load(std::memory_order_relaxed);
	const auto xElapsed = std::chrono::steady_clock::now() - s_xStart;
	// One second is 250,000 * 243 = 60,750,000 ticks. Multiplying first would overflow 64 bits
	// after about 439 days.
	const s64 iNs = std::chrono::duration_cast<std::chrono::nanoseconds>(xElapsed).count();
	// ns * 60.75e6 / 1e9 = ns * 243 / 4000, split to stay in range for centuries.
	return (iNs / 4000) * 243 + ((iNs % 4000) * 243) / 4000;
}

OSTick OSGetTick() { return static_cast<OSTick>(OSGetTime()); }

bool Host_TimeIsVirtual() { return IsVirtual(); }
void Host_TimeSetVirtual(bool bVirtual) { s_iVirtualMode.store(bVirtual ? 1 : 0); }

void Host_TimeAdvance(s64 iTicks)
{
	// Does nothing in realtime, so callers need not check the mode.
	if (IsVirtual())
		s_iVirtualTicks.fetch_add(iTicks);
}

void Host_TimeSetVirtualTicks(s64 iTicks) { s_iVirtualTicks.store(iTicks); }

void Host_TimeRetraceWait()
{
	Host_TimeAdvance(HOST_TICKS_PER_FRAME);
	s_bRetraceWaitedThisFrame = true;
}

void Host_TimeEndOfFrame()
{
	const bool bRetraceCame = s_bRetraceWaitedThisFrame;
	if (!bRetraceCame)
		Host_TimeAdvance(HOST_TICKS_PER_FRAME);
	// Cleared before the hooks run, so a retrace wait made inside one counts towards the next
	// frame.
	s_bRetraceWaitedThisFrame = false;
	for (int i = 0; i < s_iNumFrameEndHooks; ++i)
		s_apfnFrameEndHooks[i](bRetraceCame);
	// Hooks still see the count without this frame.
	++s_uFramesCompleted;
}

void Host_AddFrameEndHook(Host_FrameEndHook pfnHook)
{
	assert(s_iNumFrameEndHooks < kiMostFrameEndHooks);
	if (s_iNumFrameEndHooks < kiMostFrameEndHooks)
		s_apfnFrameEndHooks[s_iNumFrameEndHooks++] = pfnHook;
}

u32 Host_TimeFramesCompleted() { return s_uFramesCompleted; }
