#include "Host/VI/vi.h"

#include <algorithm>
#include <cstring>

#include "Host/GX/Host_GXLeftOut.h"
#include "Host/OS/Host_Idle.h"
#include "Host/OS/Host_Time.h"
#include "Host/OS/OS.h"
#include "Host/VI/Host_VI.h"
#include "Host/VI/Host_VideoSink.h"
#include "Host/VI/Host_Xfb.h"

namespace
{
constexpr u32 MAX_WIDTH = 720;
constexpr u32 MAX_HEIGHT = 576;

struct Settings
{
	void* m_pFrameBuffer;
	bool m_bBlack;
};

struct VIState
{
	u32 m_uWidth = 640, m_uHeight = 480;
	Settings m_xPending{nullptr, true};
	Settings m_xFlushed{nullptr, true};
	Settings m_xShown{nullptr, true};
	VIRetraceCallback m_pfnPre = nullptr;
	VIRetraceCallback m_pfnPost = nullptr;
	u32 m_uRetraceCount = 0;
	s64 m_iLastBoundary = -1; // real time: the 1/60 s boundary of the last retrace delivered
};

VIState s_xState;
u32 s_uDTVStatus = 1;
u8 s_aucRGB[MAX_WIDTH * MAX_HEIGHT * 3];

void ShowFrame()
{
	const u32 uFrame = Host_TimeFramesCompleted();
	if (!Host_VideoSinkWants(uFrame))
		return;
	const Settings& rxShown = s_xState.m_xShown;
	const u32 uWidth = s_xState.m_uWidth, uHeight = s_xState.m_uHeight;
	if (rxShown.m_bBlack || !rxShown.m_pFrameBuffer)
		std::memset(s_aucRGB, 0, static_cast<size_t>(uWidth) * uHeight * 3);
	else if (Host_GXHoldsLeftOut(rxShown.m_pFrameBuffer))
		OSPanic(__FILE__, __LINE__, "VI: frame %u is wanted, but draws of its picture were left out\n", uFrame);
	else
		Host_XfbToRGB(static_cast<const u8*>(rxShown.m_pFrameBuffer), uWidth, uHeight, s_aucRGB);
	Host_VideoSinkFrame(s_aucRGB, uWidth, uHeight, uFrame);
}

void DeliverRetrace()
{
	const u32 uCount = ++s_xState.m_uRetraceCount;
	if (s_xState.m_pfnPre)
		s_xState.m_pfnPre(uCount);
	s_xState.m_xShown = s_xState.m_xFlushed;
	ShowFrame();
	if (s_xState.m_pfnPost)
		s_xState.m_pfnPost(uCount);
}

s64 CurrentBoundary() { return OSGetTime() / HOST_TICKS_PER_FRAME; }

// Real time: sleeps (other threads may run) until the next 1/60 s boundary.
void SleepToNextBoundary()
{
	const s64 iNext = (CurrentBoundary() + 1) * HOST_TICKS_PER_FRAME;
	const s64 iWait = iNext - OSGetTime();
	if (iWait > 0)
		OSSleepTicks(iWait);
}

// Virtual time: one frame passes, and its retrace comes.
void DeliverVirtualRetrace()
{
	Host_TimeRetraceWait();
	DeliverRetrace();
}

void DeliverAtBoundary()
{
	s_xState.m_iLastBoundary = CurrentBoundary();
	DeliverRetrace();
}

// Real time: the retrace at the next boundary, or at one that passed since the last retrace when
// bTakeDue.
void DeliverAtNextBoundary(bool bTakeDue)
{
	if (!bTakeDue || CurrentBoundary() <= s_xState.m_iLastBoundary)
		SleepToNextBoundary();
	DeliverAtBoundary();
}

void WaitAndDeliver(bool bTakeDue)
{
	if (Host_TimeIsVirtual())
		DeliverVirtualRetrace();
	else
		DeliverAtNextBoundary(bTakeDue);
}

// An idle processor waits for the next interrupt; for a waiting engine that is the retrace.
void IdleHook() { WaitAndDeliver(true); }

// A main-loop frame that never waited for a retrace still had one on screen: it is delivered as the
// frame ends, so that every frame is shown (black until a display buffer is handed over). In real time
// it falls on its 1/60 s boundary like every retrace, which also keeps such frames to 60 a second.
void FrameEndHook(bool bRetraceCame)
{
	if (bRetraceCame)
		return;
	if (Host_TimeIsVirtual())
		DeliverRetrace();
	else
		DeliverAtNextBoundary(true);
}

[[maybe_unused]] const bool s_bFrameEndHooked = (Host_AddFrameEndHook(FrameEndHook), true);
} // namespace

void VIInit()
{
	Host_SetIdleHook(IdleHook);
	Host_TimeIsVirtual(); // fixes the time source before the first retrace
}

void VIConfigure(const GXRenderModeObj* pxMode)
{
	s_xState.m_uWidth = std::min<u32>(pxMode->fbWidth & ~1u, MAX_WIDTH);
	s_xState.m_uHeight = std::min<u32>(pxMode->xfbHeight, MAX_HEIGHT);
}

void VISetNextFrameBuffer(void* pFrameBuffer) { s_xState.m_xPending.m_pFrameBuffer = pFrameBuffer; }
void* VIGetNextFrameBuffer() { return s_xState.m_xPending.m_pFrameBuffer; }
void* VIGetCurrentFrameBuffer() { return s_xState.m_xShown.m_pFrameBuffer; }
void VISetBlack(BOOL bBlack) { s_xState.m_xPending.m_bBlack = bBlack != FALSE; }
void VIFlush() { s_xState.m_xFlushed = s_xState.m_xPending; }
void VIWaitForRetrace() { WaitAndDeliver(false); }

VIRetraceCallback VISetPreRetraceCallback(VIRetraceCallback pfnCallback)
{
	const VIRetraceCallback pfnOld = s_xState.m_pfnPre;
	s_xState.m_pfnPre = pfnCallback;
	return pfnOld;
}

VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback pfnCallback)
{
	const VIRetraceCallback pfnOld = s_xState.m_pfnPost;
	s_xState.m_pfnPost = pfnCallback;
	return pfnOld;
}

void Host_VIDeliverDueRetrace()
{
	if (Host_TimeIsVirtual())
		DeliverVirtualRetrace();
	else if (CurrentBoundary() > s_xState.m_iLastBoundary)
		DeliverAtBoundary();
}

u32 VIGetRetraceCount() { return s_xState.m_uRetraceCount; }
u32 VIGetDTVStatus() { return s_uDTVStatus; }
u32 VIGetNextField() { return (s_xState.m_uRetraceCount & 1) ^ 1; }
void Host_VISetDTVStatus(u32 uStatus) { s_uDTVStatus = uStatus; }

void Host_VIReset()
{
	Host_SetIdleHook(nullptr);
	s_xState = VIState{};
	Host_VideoSinkReset();
}
