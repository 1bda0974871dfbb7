// The frame: the bracket with the rendering lock, the buffer swap with its pacing and the reset
// button, the copy to the display buffer, and the callbacks that count frames rendered and shown.
#include "Host/GX/GX.h"
#include "Host/OS/OS.h"
#include "Host/VI/vi.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Debugging/Kelvo_Wii_Profiling.h"
#include "Kelvo/Wii/HomeButton/Kelvo_Wii_HomeButtonMenu.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_Wii_Screenshot.h"

void Kelvo_GX::BeginFrame()
{
	g_xRenderingMutex.Lock();
	GXSetZScaleOffset(1.0f, 0.0f);
	s_fCurrentZOffset = 0.0f;
	const GXRenderModeObj& rxMode = s_xRenderModeObj;
	if (rxMode.field_rendering)
		GXSetViewportJitter(0.0f, 0.0f, rxMode.fbWidth, rxMode.efbHeight, 0.0f, 1.0f, VIGetNextField());
	else
		GXSetViewport(0.0f, 0.0f, rxMode.fbWidth, rxMode.efbHeight, 0.0f, 1.0f);
	GXInvalidateVtxCache();
	GXSetNumChans(1);
	Set3DProjection(false, true);
	VIFlush();
	GXFlush();
	// Last, so that the HOME-button menu sees this frame's input.
	Kelvo_Wii_HomeButtonMenu::ProcessController();
}

// The HOME-button menu is drawn over the finished frame.
void Kelvo_GX::EndFrame()
{
	Kelvo_Wii_HomeButtonMenu::Render();
	SwapBuffers();
	CopyBuffer();
	g_xRenderingMutex.Unlock();
}

void Kelvo_GX::SwapBuffers()
{
	// At most one frame in flight: every frame queued must have been drawn and shown.
	while (s_uFramesShown != s_uFramesRendered || s_uFramesRendered != s_uFramesQueued)
		OSYieldThread();
	AddDrawSyncCallback(kusTokenFrameStart);
	GXFlush();
	AddDrawSyncCallback(kusTokenFrameEnd);
	s_uFramesQueued = s_uFramesQueued + 1;
	if (s_bFirstFrame)
	{
		VISetBlack(FALSE);
		s_bFirstFrame = false;
	}
	RestartIfResetPressed();
}

// Only at the end of a frame, and never over a fatal error's screen.
void Kelvo_GX::RestartIfResetPressed()
{
	if (!s_bResetHasBeenPressed || s_bFatalError)
		return;
	VISetBlack(TRUE);
	VIFlush();
	VIWaitForRetrace();
	OSRestart(0);
}

void Kelvo_GX::CopyBuffer()
{
	Kelvo_Wii_Profiling::StopProfile(0);
	Kelvo_Wii_Profiling::Render();
	Kelvo_Wii_Profiling::ClearValues();
	Kelvo_Wii_Profiling::RegisterLabel(0, "Total frame");
	Kelvo_Wii_Profiling::StartProfile(0);
	SCREENSHOTService(s_pvCurrentBuffer, g_axScreenshotWorkingBuffer, sizeof(g_axScreenshotWorkingBuffer));
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestZBufferEnabled(true);
	rxStates.RequestZBufferWriteEnabled(true);
	rxStates.RequestZBufferCompareMode(KELVO_ZBUFFERCMP_LESSEQUAL);
	GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
	GXSetColorUpdate(GX_TRUE);
	GXCopyDisp(s_pvCurrentBuffer, Kelvo_Render::s_bEnableScreenClear ? GX_TRUE : GX_FALSE);
	s_pvCurrentBuffer = OtherBuffer(s_pvCurrentBuffer);
	GXSetDrawDone();
	if (s_bSyncEndOfFrame)
		GXWaitDrawDone();
}

void Kelvo_GX::FlushFrame() { GXFlush(); }

void* Kelvo_GX::OtherBuffer(const void* pvBuffer)
{
	return pvBuffer == s_pvFrameBuffer1 ? s_pvFrameBuffer2 : s_pvFrameBuffer1;
}

void Kelvo_GX::DrawDoneCallback() { s_uFramesRendered = s_uFramesRendered + 1; }

// Shows the buffer copied last once the GPU has finished it.
void Kelvo_GX::RetraceCallback(u32)
{
	if (s_uFramesRendered == s_uFramesShown)
		return;
	VISetNextFrameBuffer(OtherBuffer(s_pvCurrentBuffer));
	VIFlush();
	s_uFramesShown = s_uFramesShown + 1;
}

// The token is the ring position just after the entry the GPU reached: every entry up to it is
// handed to the profiler.
void Kelvo_GX::DrawSyncCallback(u16 usToken)
{
	while (s_uDrawSyncTokenGPUCnt != usToken)
	{
		const u32 uEntry = s_auDrawSyncTokenBuffer[s_uDrawSyncTokenGPUCnt];
		if (uEntry >= kuTokenProfileStart && uEntry < kuTokenProfileStart + kuNumProfileSlots)
			Kelvo_Wii_Profiling::StartGPUProfile(uEntry - kuTokenProfileStart);
		else if (uEntry >= kuTokenProfileStop && uEntry < kuTokenProfileStop + kuNumProfileSlots)
			Kelvo_Wii_Profiling::StopGPUProfile(uEntry - kuTokenProfileStop);
		s_uDrawSyncTokenGPUCnt = static_cast<u16>((s_uDrawSyncTokenGPUCnt + 1) % s_uDrawSyncTokenBufferMAX);
	}
}

void Kelvo_GX::AddDrawSyncCallback(u32 uToken)
{
	s_auDrawSyncTokenBuffer[s_uDrawSyncTokenCPUCnt] = uToken;
	s_uDrawSyncTokenCPUCnt = static_cast<u16>((s_uDrawSyncTokenCPUCnt + 1) % s_uDrawSyncTokenBufferMAX);
	GXSetDrawSync(s_uDrawSyncTokenCPUCnt);
}
