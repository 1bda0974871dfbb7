#pragma once
// Plain structures of the graphics library that its callers fill and other libraries share (the
// fatal screen takes its colours as GXColor, the video interface its mode as GXRenderModeObj).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct GXColor
{
	u8 r, g, b, a;
};

struct GXColorS10
{
	s16 r, g, b, a;
};

// A video mode: the frame-buffer sizes, the video interface's placement, the sample pattern and the
// vertical filter of the display copy. The video interface's TV mode values are in Host/VI/vi.h.
struct GXRenderModeObj
{
	u32 viTVmode;
	u16 fbWidth;   // pixels per line of the embedded and the display frame buffers
	u16 efbHeight; // lines drawn into the embedded frame buffer
	u16 xfbHeight; // lines of the display frame buffer
	u16 viXOrigin;
	u16 viYOrigin;
	u16 viWidth;
	u16 viHeight;
	u32 xFBmode;
	u8 field_rendering;
	u8 aa;
	u8 sample_pattern[12][2];
	u8 vfilter[7];
};

// The command FIFO's descriptor: 128 bytes that the caller owns and the library fills. Here commands
// run when they are issued, so a FIFO is only a ring of bytes whose write position moves by the size
// of every command (profiling reads it).
struct GXFifoObj
{
	u8* m_pucBase;
	u32 m_uSize;
	u32 m_uWriteOffset;
	u8 m_aucPad[128 - sizeof(u8*) - 2 * sizeof(u32)];
};
static_assert(sizeof(GXFifoObj) == 128);
