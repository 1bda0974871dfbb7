#pragma once
// Our own controls of the host's time source. In virtual time the tick count moves only here: by one
// 60 Hz frame whenever the engine waits for a video retrace, or, in a frame that never waits for one,
// at the end of the main-loop frame (never both in one frame). The same input then gives the same
// frames, sounds and saves.
#include "Host/OS/OSTypes.h"

constexpr s64 HOST_TICKS_PER_FRAME = 60750000 / 60; // 1,012,500: exactly one 60 Hz frame

bool Host_TimeIsVirtual();
void Host_TimeSetVirtual(bool bVirtual);

// Moves virtual time on by the given ticks (realtime: nothing).
void Host_TimeAdvance(s64 iTicks);
// Sets the virtual tick count (tests: e.g. just before the 32-bit wrap).
void Host_TimeSetVirtualTicks(s64 iTicks);

// The video layer calls this when the engine waits for a retrace: one frame of virtual time passes.
void Host_TimeRetraceWait();

// The main loop calls this once at the end of every frame: advances virtual time by one frame unless
// a retrace wait already did in this frame, runs the frame-end hooks, and counts the frame.
void Host_TimeEndOfFrame();

// Our own hooks run at the end of every main-loop frame, after its time has passed and before the
// frame is counted (so Host_TimeFramesCompleted is still the frame's number). bRetraceCame tells
// whether the engine waited for a retrace in the frame: the video layer delivers the frame's retrace
// through its hook when none came, and the audio output catches up with the clock. Hooks are added
// by the host libraries' static initialisers, in no particular order between libraries.
typedef void (*Host_FrameEndHook)(bool bRetraceCame);
void Host_AddFrameEndHook(Host_FrameEndHook pfnHook);

// Frames completed (calls of Host_TimeEndOfFrame) since start.
u32 Host_TimeFramesCompleted();
