#pragma once
// The video sink (ours): where the frames the video interface shows go. Every frame goes to the window
// when there is one (Host/Window/Host_Window.h), and the sink writes PNG files when the options ask
// for them, with or without a window; headless, frames that no file wants are dropped unconverted.
//
// Frame numbers: a shown frame is numbered by the main-loop frames completed when its retrace came
// (Host_TimeFramesCompleted), so the picture on screen during main-loop frame N is frame N, the first
// being 0. "--dump-frames DIR" writes DIR/frame_NNNNNN.png (six digits) for every frame, making DIR
// when it is missing; "--screenshot N:FILE" writes FILE at frame N. When several retraces fall in one
// main-loop frame, each rewrites the file, so the last picture of the frame stands.
//
// A file that cannot be written is reported on standard error: each screenshot that fails, and the
// first frame of the dump that fails, after which the dump stops (a run of thousands of frames gives
// one line, not one a frame).
#include "Host/OS/Host_Types.h"

// Whether a frame of this number is wanted (so that the interface converts it only then).
bool Host_VideoSinkWants(u32 uFrame);
// Whether what is drawn now may be seen: in a window or a dump every frame may, and with
// "--draw-every-frame" every frame is drawn as if it might (so that drawn frames can be timed
// headless, nothing converted or written); else only a frame
// drawn at most HOST_VIDEO_SINK_DRAW_AHEAD main-loop frames before a screenshot's frame (the picture
// shown at frame N is drawn by frame N - 1). The executable leaves out the draws of the other frames
// (Host/GX/Host_GXLeftOut.h), which stops it should a screenshot need one of them after all.
bool Host_VideoSinkMaySee();
constexpr u32 HOST_VIDEO_SINK_DRAW_AHEAD = 3;
// Hands over a shown frame: packed RGB, uWidth x uHeight pixels.
void Host_VideoSinkFrame(const u8* pucRGB, u32 uWidth, u32 uHeight, u32 uFrame);
// Back to the start (tests): the dump is tried again.
void Host_VideoSinkReset();
