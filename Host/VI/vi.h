#pragma once
// The video interface: shows a display frame buffer at every vertical retrace, with callbacks just
// before and after each retrace.
//
// Retraces: in real time one falls on every 1/60 s boundary of the host clock; the interface
// delivers it when the engine waits for a retrace (VIWaitForRetrace) or idles (a thread yield with
// no other thread ready, Host/OS/Host_Idle.h), sleeping until the boundary when none is due yet. In
// virtual time a retrace happens whenever the engine waits for one in either way, and each advances
// virtual time by one frame (Host_TimeRetraceWait). A main-loop frame in which the engine waited for
// none gets its retrace as it ends (Host_TimeEndOfFrame), so every frame is shown. Callbacks run on
// the waiting thread, headless or not.
//
// At a retrace: the pre-retrace callback runs, then the frame buffer and black setting last flushed
// take effect, the frame on screen goes to the video sink (Host/VI/Host_VideoSink.h), and the
// post-retrace callback runs. The frame on screen is the display buffer, YUV converted to RGB, or
// black: the screen is black until a buffer has been handed over and the black setting cleared (the
// host draws nothing itself).
#include "Host/GX/GXStruct.h"
#include "Host/OS/OSTypes.h"

enum VITVMode
{
	VI_TVMODE_NTSC_INT = 0,
	VI_TVMODE_NTSC_DS = 1,
	VI_TVMODE_NTSC_PROG = 2
};

enum VIXFBMode
{
	VI_XFBMODE_SF = 0,
	VI_XFBMODE_DF = 1
};

typedef void (*VIRetraceCallback)(u32 uRetraceCount);

void VIInit();
// Takes the display buffer's size from the mode: fbWidth pixels by xfbHeight lines.
void VIConfigure(const GXRenderModeObj* pxMode);
void VISetNextFrameBuffer(void* pFrameBuffer);
void* VIGetNextFrameBuffer();
void* VIGetCurrentFrameBuffer();
void VISetBlack(BOOL bBlack);
// Makes the settings made since the last flush take effect at the next retrace.
void VIFlush();
void VIWaitForRetrace();
VIRetraceCallback VISetPreRetraceCallback(VIRetraceCallback pfnCallback);
VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback pfnCallback);
u32 VIGetRetraceCount();
// 1: the cable carries a digital (progressive) signal. Host displays are progressive: 1 unless a test
// plugs in a composite cable (Host/VI/Host_VI.h).
u32 VIGetDTVStatus();
// The field the next retrace shows: 1 after an odd count of retraces, else 0 (the second field of an
// interlaced frame is field 0).
u32 VIGetNextField();
